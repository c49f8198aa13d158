// Fuzz target for the launcher's command line: the input as the program's arguments (split at
// NUL bytes), read into key and route string, and the argument vectors they end up in: the
// router test's, and the server argument of every other tool. Key and route string each stay
// one argument, whatever blanks or quotes they hold.

#include "tools/launcher/Common.h"
#include "tools/launcher/ToolStart.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

using namespace zemlauncher;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

ProgramRow Row(int type)
{
    return ProgramRow{type, QStringLiteral("tool"), QStringLiteral("?"), QString(), QStringLiteral("/inst/bin"),
                      QStringLiteral("/inst/bin/tool")};
}

// The arguments of a tool started with the route string as its server, as the connect dialog
// answers it (trimmed).
QStringList ServerArguments(int type, const QString &server)
{
    ConnectData answers;
    answers.ApplicationType = type;
    answers.Server = server;
    answers.Database = QStringLiteral("DB1");
    answers.User = QStringLiteral("dbm");
    answers.Password = QStringLiteral("pw");
    return BuildToolCommand(Row(type), answers, QStringLiteral("/prog/")).arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList arguments;
    for (const QByteArray &argument : bytes.split('\0'))
        arguments << QString::fromUtf8(argument);
    const QString text = Common::CommandLineText(arguments);
    const QString trimmed = text.trimmed();
    const Common::LauncherCommandLine read = Common::ReadCommandLine(text);

    // The route string is the end of the line; a key is the word between "-K?" and it.
    Check(trimmed.endsWith(read.routeString));
    Check(!read.key.contains(u' '));
    if (!read.key.isEmpty()) {
        Check(trimmed.left(2).compare(QStringLiteral("-K"), Qt::CaseInsensitive) == 0);
        Check(trimmed.mid(3) == read.key + u' ' + read.routeString);
    } else if (read.routeString != trimmed) {
        Check(trimmed.left(2).compare(QStringLiteral("-K"), Qt::CaseInsensitive) == 0);
        Check(trimmed.mid(3) == u' ' + read.routeString);
    }

    // The router test: java -jar relaycheck.jar, then the key and the route string as read.
    const ToolCommand router = RouterTestCommand(Row(toolRouterTest), read.key, read.routeString);
    QStringList expected{QStringLiteral("-jar"), QStringLiteral("relaycheck.jar")};
    if (!read.key.isEmpty())
        expected << read.key;
    if (!read.routeString.isEmpty())
        expected << read.routeString;
    Check(router.program == QStringLiteral("java"));
    Check(router.arguments == expected);

    // Every other tool gets the route string as one argument, never split into several.
    const QString server = read.routeString.trimmed();
    if (server.isEmpty())
        return 0;
    for (const int type : {toolZemwork, toolQuerdesk, toolAnalyzer, toolCommandLine}) {
        const QStringList withRoute = ServerArguments(type, server);
        Check(withRoute.size() >= 2 && withRoute[0] == QStringLiteral("-n") && withRoute[1] == server);
        Check(withRoute.size() == ServerArguments(type, QStringLiteral("srv")).size());
    }
    for (const int type : {toolXProbe, toolSqlProbe}) {
        const QStringList withRoute = ServerArguments(type, server);
        Check(withRoute == QStringList{server});
    }
    return 0;
}
