#pragma once

// What the connect dialog is preset with and answers: the connection data and the options of
// the tool types.

#include <QString>

namespace zemlauncher {

struct ConnectData
{
    int ApplicationType = 0;
    QString VARNKey;
    QString VARNRouter;
    QString Server;
    QString Database;
    QString User;
    QString Password;
    bool SQLOracle = false;
    bool SQLAutoCommitOff = false;
    QString DCLArguments;
    QString DBAConfigPath;
    QString DBAConfigFile;
    QString DBAInterval;
    QString DBANumber;
    QString DBAOutDir;
    QString DBAOutLevel;
    bool DBAClearOut = false;
    QString PingArguments;
};

} // namespace zemlauncher
