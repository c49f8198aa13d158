/*
 * Reads one line from a descriptor under a single time limit, alternating between waiting for data
 * and taking one byte. An interrupted system call is simply tried again.
 */
#include "platform/shell/Shell.h"

#include <QByteArray>
#include <QDeadlineTimer>

#include <cerrno>

#include <poll.h>
#include <unistd.h>

namespace platform::shell {

namespace {

// A password line is short; anything longer is not one.
constexpr qsizetype MaxLine = 4096;

} // namespace

std::optional<QString> ReadLineFromDescriptor(int descriptor, int timeoutMs)
{
    if (descriptor < 0 || ::isatty(descriptor))
        return std::nullopt;
    QDeadlineTimer deadline(timeoutMs);
    QByteArray line;
    bool ended = false;
    while (!ended) {
        pollfd request{descriptor, POLLIN, 0};
        // Passes the time still left, so slowly arriving bytes do not extend the total wait.
        const int ready = ::poll(&request, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt; // silent or broken: no line
        char c = 0;
        // One byte at a time, so that whatever follows the line end stays in the descriptor for
        // the next reader.
        const ssize_t got = ::read(descriptor, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // end of input
        if (c == '\n')
            ended = true;
        else
            line.append(c);
        // 4096 bytes are still accepted; the next one gives up without a result.
        if (line.size() > MaxLine)
            return std::nullopt;
    }
    if (line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty())
        return std::nullopt;
    QString text = QString::fromUtf8(line);
    // Overwrites the raw bytes before the buffer is released; text holds its own converted copy.
    line.fill('\0');
    return text;
}

std::optional<QString> ReadStandardInputLine(int timeoutMs)
{
    return ReadLineFromDescriptor(STDIN_FILENO, timeoutMs);
}

} // namespace platform::shell
