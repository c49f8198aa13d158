#pragma once

#include <QString>

namespace zemobjects::GLB {

// The text without its enclosing pair of double quotes; unchanged when it is not enclosed.
QString StripQuotes(const QString &text);

} // namespace zemobjects::GLB
