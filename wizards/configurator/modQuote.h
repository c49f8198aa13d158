#pragma once

#include <QString>

// Names that the user may give in double quotes.
namespace zemconfigurator::modQuote {

// A text in double quotes without them (empty when nothing stands between them); any other
// text as it is.
inline QString Unquote(const QString &text)
{
    if (!text.startsWith(u'"') || !text.endsWith(u'"'))
        return text;
    return text.size() < 3 ? QString() : text.mid(1, text.size() - 2);
}

} // namespace zemconfigurator::modQuote
