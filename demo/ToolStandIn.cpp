// A stand-in for the database product's tools in the demo and the launcher's tests: carries a
// file version, prints the arguments it was started with (the password after a user name
// masked) and whether a line came on its standard input. With $ZEM_TOOL_RECORD set it also
// writes its arguments, DBROOT, INSTROOT and the standard input line to that file, one per line.
#include "platform/shell/Shell.h"

#include <QFile>
#include <QStringList>

#include <cstdio>
#include <optional>

ZEM_FILE_VERSION_RECORD("7.6.0.25");

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const std::optional<QString> line = platform::shell::ReadStandardInputLine(2000);

    QStringList shown = arguments;
    for (qsizetype i = 1; i < shown.size(); ++i) {
        if (shown[i - 1] == QStringLiteral("-u") && shown[i].contains(u','))
            shown[i] = shown[i].section(u',', 0, 0) + QStringLiteral(",***");
    }
    std::printf("%s started with: %s\n", argv[0], qPrintable(shown.join(u' ')));
    std::printf("standard input: %s\n", line ? "one line" : "none");
    std::fflush(stdout);

    const QString record = qEnvironmentVariable("ZEM_TOOL_RECORD");
    if (record.isEmpty())
        return 0;
    QStringList lines;
    for (const QString &argument : arguments)
        lines << QStringLiteral("arg=") + argument;
    lines << QStringLiteral("DBROOT=") + qEnvironmentVariable("DBROOT");
    lines << QStringLiteral("INSTROOT=") + qEnvironmentVariable("INSTROOT");
    lines << QStringLiteral("stdin=") + line.value_or(QStringLiteral("<none>"));
    QFile part(record + QStringLiteral(".part"));
    if (!part.open(QIODevice::WriteOnly) || part.write((lines.join(u'\n') + u'\n').toUtf8()) < 0)
        return 3;
    part.close();
    QFile::remove(record);
    return part.rename(record) ? 0 : 4;
}
