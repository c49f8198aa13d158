/*
 * Finds a version record by its marker in a file's bytes and turns the dotted text behind it into
 * four 16-bit numbers. The file is loaded whole and handed to the parser, which looks at the first
 * marker only.
 */
#include "platform/shell/Shell.h"

#include <QFile>
#include <QList>

namespace platform::shell {

bool ReadFileVersion(const QString &path, std::array<quint16, 4> &version)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return ParseFileVersion(file.readAll(), version);
}

bool ParseFileVersion(const QByteArray &content, std::array<quint16, 4> &version)
{
    // Built in pieces, so that this library does not carry a record itself.
    QByteArray marker("\x7f");
    marker += "ZEMFILE";
    marker += "VERSION:";
    const qsizetype start = content.indexOf(marker);
    if (start < 0)
        return false;
    const qsizetype textStart = start + marker.size();
    const qsizetype end = content.indexOf('\n', textStart);
    // A record cut off before its line end is refused. Four five-digit numbers and three dots take
    // 23 characters, so 32 is enough.
    if (end < 0 || end - textStart > 32)
        return false;
    const QList<QByteArray> parts = content.mid(textStart, end - textStart).split('.');
    if (parts.size() != 4)
        return false;
    // Filled separately so that the caller's array stays unchanged when a later part fails.
    std::array<quint16, 4> read{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint value = parts[i].toUInt(&ok);
        if (!ok || value > 0xFFFF)
            return false;
        read[size_t(i)] = quint16(value);
    }
    version = read;
    return true;
}

} // namespace platform::shell
