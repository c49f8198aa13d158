#pragma once

// Stand-in for the outside program zemgetf, which copies a file of the administration
// server to a local file: its command line and the copy itself.
//
//     zemgetf [-q] [-n <server>[:<port>]] -d <database> -u <user> -k <file> -f <destination>
//
// Contract
// - The operator's password is never an argument: "-u" takes the user alone (a comma in it is
//   refused), and the program reads the password as one line from its standard input when
//   that is not a terminal.
// - The copy opens a session of its own through zemapi, reads the file with "file_getfirst"
//   and "file_getnext" to the part that says END (at most MaxParts parts), and closes a file
//   it leaves early with "file_close". The copy is written to TemporaryCopyName (CopyName.h)
//   and renamed to the destination only when the whole file was read; otherwise it is removed
//   and the destination stays as it was. A program that stops zemgetf removes that file.
// - Texts are written as UTF-8, as the session delivers them.
// - Messages never carry the password. One thread; the calls block until the copy ends.

#include "platform/zemapi/ZemApiTable.h"

#include <QString>
#include <QStringList>

namespace platform::zemgetf {

enum ExitCode {
    ExitOk = 0,
    ExitUsage = 1,
    ExitConnect = 2,
    ExitServer = 3,
    ExitWrite = 4,
};

struct Options
{
    QString server;      // "host[:port]"; empty for the local server
    QString database;
    QString user;        // empty: a session without logon
    QString fileName;    // the server's full name of the file
    QString destination; // local path
    bool quiet = false;
};

// Reads the arguments (without the program name); false with a message for the user.
bool ParseArguments(const QStringList &arguments, Options &options, QString &error);
QString UsageText();

// A server that never says END is not followed further than this many parts.
constexpr int MaxParts = 100000;

// Copies the file through the given client library; ExitOk, or the exit code with a message.
// A reply that does not come within timeoutMs, or a file of more than maxParts parts, fails
// the copy.
int CopyServerFile(const zemapi::ZemApiTable &api, const Options &options, const QString &password,
                   QString &error, int timeoutMs = 300000, int maxParts = MaxParts);

} // namespace platform::zemgetf
