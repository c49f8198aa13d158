#pragma once

// The file type of settings documents in the classes branch of the registry: ".zem" names
// the class "ZEMConfigFile", whose icon and open command name the main program, which opens
// the file given with "-f". Keys or values that are missing are written (nothing into a store
// that keeps no change); a branch that is complete is left as it is, whatever it holds.

#include <QString>

namespace platform::registry {
class HiveStore;
}

namespace zemmigrate {

class RegShell final
{
public:
    // store: the registry the keys go to (not owned); nullptr: the user's hive.
    explicit RegShell(platform::registry::HiveStore *store = nullptr)
        : m_store(store)
    {}

    // The main program beside this one, unless set.
    QString Program() const;
    void SetProgram(const QString &program) { m_program = program; }
    void Init();

private:
    platform::registry::HiveStore *m_store;
    QString m_program;
};

} // namespace zemmigrate
