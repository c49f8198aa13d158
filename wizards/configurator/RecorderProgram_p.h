#pragma once

// For tests: a stand-in for a wizard program in a program folder, which writes the arguments
// it was started with and what it read from standard input beside itself.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

namespace zemconfigurator::testing {

class RecorderProgram final
{
public:
    explicit RecorderProgram(const QString &folder,
                             const QString &program = QStringLiteral("zembackup"))
        : m_folder(folder)
    {
        QFile script(QDir(folder).filePath(program));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\n"
                     "here=$(dirname \"$0\")\n"
                     "printf '%s\\n' \"$@\" > \"$here/args.part\"\n"
                     "cat > \"$here/stdin.part\"\n"
                     "mv \"$here/stdin.part\" \"$here/stdin.txt\"\n"
                     "mv \"$here/args.part\" \"$here/args.txt\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Waits until the program ran; false after the timeout.
    bool WaitForRun(int timeoutMs = 10000) const
    {
        return QTest::qWaitFor([this] { return QFile::exists(Path("args.txt")); }, timeoutMs);
    }
    QStringList Arguments() const
    {
        QStringList lines = Read("args.txt").split(u'\n');
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
    QString Input() const { return Read("stdin.txt"); }

private:
    QString Path(const char *name) const
    {
        return QDir(m_folder).filePath(QString::fromLatin1(name));
    }
    QString Read(const char *name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString m_folder;
};

} // namespace zemconfigurator::testing
