/*
 * Removes one enclosing pair of double quotes; a lone quote character gives an empty string.
 */
#include "objects/session/GLB.h"

namespace zemobjects::GLB {

QString StripQuotes(const QString &text)
{
    if (text.startsWith(u'"') && text.endsWith(u'"'))
        return text.size() >= 2 ? text.mid(1, text.size() - 2) : QString();
    return text;
}

} // namespace zemobjects::GLB
