#pragma once

#include <QString>

// Keys of the list items of named objects: a list key must not be a bare number.
namespace zemviews::modKey {

inline QString ItemKey(const QString &sText)
{
    return QStringLiteral("K") + sText;
}

} // namespace zemviews::modKey
