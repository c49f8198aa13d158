#pragma once

// How a tool of the list starts: its program, its arguments (each option and value one
// argument, never through a shell), the line on its standard input, its working folder and
// the environment it gets in addition to the launcher's.

#include "platform/shell/Shell.h"
#include "tools/launcher/ConnectData.h"
#include "tools/launcher/ProgramSearch.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zemlauncher {

struct ToolCommand
{
    QString program;
    QStringList arguments;
    QString stdinLine; // the main program's password, else empty
    QString workingDirectory;
    QList<QPair<QString, QString>> environment;
};

// The analyzer's root folder: the text before the last "/" of a row folder ending in "bin".
QString AnalyzerRoot(const QString &rowFolder);
// The analyzer's environment when the product folder is not registered: DBROOT and INSTROOT.
QList<QPair<QString, QString>> WriteAnalyzerEnv(const QString &folder, const QString &root);
// The router test: java -jar relaycheck.jar, then the key and the route string as given, each
// one argument; an empty one is left out.
ToolCommand RouterTestCommand(const ProgramRow &row, const QString &key, const QString &routeString);
// Every other type, from the dialog's answers.
ToolCommand BuildToolCommand(const ProgramRow &row, const ConnectData &answers, const QString &programFolder);
// Starts the tool without waiting for it, with the launcher's environment and the command's.
platform::shell::StartResult StartTool(const ToolCommand &command);

} // namespace zemlauncher
