#pragma once

// For tests that start a program and let the recorder (zemcommon_stdinrecorder, see
// StdinRecorder.cpp) stand in for it: reads what the recorder saw.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

namespace zemcommon::testing {

// What the recorder program saw: its arguments and its whole standard input.
struct Record
{
    QStringList arguments;
    QByteArray input;
};

inline std::optional<Record> ReadRecord(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    qsizetype position = 0;
    auto line = [&]() {
        const qsizetype end = data.indexOf('\n', position);
        const QByteArray text = data.mid(position, end < 0 ? -1 : end - position);
        position = end < 0 ? data.size() : end + 1;
        return text;
    };
    Record record;
    const QByteArray head = line();
    if (!head.startsWith("args "))
        return std::nullopt;
    const int count = head.mid(5).toInt();
    for (int i = 0; i < count; ++i) {
        const qsizetype length = line().toLongLong();
        record.arguments << QString::fromUtf8(data.mid(position, length));
        position += length + 1;
    }
    const QByteArray stdinHead = line();
    if (!stdinHead.startsWith("stdin "))
        return std::nullopt;
    record.input = data.mid(position, stdinHead.mid(6).toLongLong());
    return record;
}

} // namespace zemcommon::testing
