#include "tools/launcher/Common.h"

namespace zemlauncher::Common {

LauncherCommandLine ReadCommandLine(const QString &commandLine)
{
    const QString text = commandLine.trimmed();
    LauncherCommandLine result;
    result.routeString = text;
    if (text.left(2).toUpper() != QStringLiteral("-K"))
        return result;
    // The key starts at the fourth character; the third is the separator after "-K".
    const qsizetype blank = text.indexOf(u' ', 3);
    if (blank < 0)
        return result;
    result.key = text.mid(3, blank - 3);
    result.routeString = text.mid(blank + 1);
    return result;
}

QString CommandLineText(const QStringList &arguments)
{
    return arguments.join(u' ');
}

} // namespace zemlauncher::Common
