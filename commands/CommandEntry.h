#pragma once

// What every user-interface entry that shows a command offers its command: its unique key
// and the routines the command's pushes call. The command decides by the entry's class
// which routine a change calls; an entry overrides the ones it has.

#include <QtGlobal>

namespace zemcommands {

class CommandEntry
{
public:
    virtual ~CommandEntry() = default;

    virtual qint32 Key() const = 0;
    virtual void RefreshEnabled() {}
    virtual void RefreshVisible() {}
    virtual void RefreshValue() {}
    virtual void RefreshChecked() {}
    virtual void Refresh() {}
};

} // namespace zemcommands
