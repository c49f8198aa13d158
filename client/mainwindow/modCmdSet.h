#pragma once

#include <QtGlobal>

namespace zemcommands {
class CommandItems;
}

namespace zemclient::modCmdSet {

// What the enabling rules read, taken from the focus context and the connected instance at
// the moment of the pass.
struct CommandInputs
{
    qint32 focusType = 0; // 0 none, 1 folder combo, 2 tree, 3 instance list, 4 server list
    qint32 nodeType = 0;
    bool hasEntry = false; // a settings entry is current
    bool entrySysDD = false;
    bool connected = false;
    qint32 state = 0; // ZEMDatabaseStateConstants
    bool full = false;
    bool historyLost = false;
    qint32 nodeIndex = 0;
    bool indirect = false; // master or standby reached through its system
    qint32 version = 0; // Version.Number
    qint32 versionMain = 0; // Version.NumberMain
    qint32 instanceType = 0;
};

// The version and instance-type gate, then Enabled of the command.
void SetCommand(zemcommands::CommandItems &items, const CommandInputs &in, qint32 key,
                bool enabled);
// The whole enabling pass over the command items (the window adds the control states).
void UpdateCommands(zemcommands::CommandItems &items, const CommandInputs &in);
// Every default, check and group command off, Stop on.
void DisableCommandsBusy(zemcommands::CommandItems &items);
void EnableStateCommand(zemcommands::CommandItems &items, bool enabled);

bool CanLoadTutorial(qint32 version, qint32 versionMain);
bool HasAutoExtend(qint32 version, qint32 versionMain);

} // namespace zemclient::modCmdSet
