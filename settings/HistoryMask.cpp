/*
 * Cuts a typed line into leading blanks, command word and arguments, lets the session's own rules
 * mask the arguments, and joins the pieces again.
 */
#include "settings/HistoryMask_p.h"

#include "objects/session/ZEMServer_p.h"

namespace zemsettings {

QString MaskPasswordCommand(const QString &command)
{
    // Split as the session splits a command, after any leading blanks.
    qsizetype start = 0;
    while (start < command.size() && command.at(start) == u' ')
        ++start;
    // For "  cmd a b" start is 2 and blank is 5, which gives the word "cmd" and the arguments "a
    // b".
    const qsizetype blank = command.indexOf(u' ', start);
    const QStringView word = blank < 0 ? QStringView(command).sliced(start)
                                       : QStringView(command).sliced(start, blank - start);
    const QStringView arguments
        = blank < 0 ? QStringView() : QStringView(command).sliced(blank + 1);
    const QString masked = zemobjects::detail::MaskArguments(word, arguments);
    if (masked == arguments)
        return command;
    return command.left(start) + word + u' ' + masked;
}

} // namespace zemsettings
