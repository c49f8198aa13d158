#pragma once

#include <QString>
#include <QStringList>

// The program's start: the wait cursor, the file-system object, the probe of the client
// library and then the application part, which is loaded only after the probe so that a
// missing or broken client library ends in a message box rather than a loader error.
namespace zemclient::modZEM {

// The client library's file in a program folder.
QString ClientLibraryFile(const QString &programFolder);
// Loads the library, finds zapiCmdCancel and calls it for session 0. False after the
// "Error <n>: <description>" box (critical, "Zemwork") when any of that fails.
bool CheckClientLibrary(const QString &libraryFile);
// The process's arguments as one command-line text; an argument with blanks is quoted.
QString CommandLineText(const QStringList &arguments);
// Runs the start from programFolder with the command-line text. True when a window stays
// open, so that the caller runs the event loop (then End afterwards). Started for an
// automation client, the application object is served instead of shown: true when it is.
bool Main(const QString &programFolder, const QString &commandLine, bool automation = false);
void End();

} // namespace zemclient::modZEM
