#pragma once

// Helpers of the tests of automation objects and their clients.

#include "platform/com/AutomationError.h"
#include "platform/com/ClassRegistration.h"
#include "platform/registry/FileHiveStore.h"

#include <QString>

#include <functional>

namespace platform::com::testing {

// Registers a program for a ProgID in the hive the registry layer serves in a test (under
// the test's home), as the suite's install rules do for the installed programs.
inline bool RegisterTestProgram(const QString &progId, const QString &classId,
                                const QString &program)
{
    platform::registry::FileHiveStore hive(platform::registry::FileHiveStore::UserHivePath());
    QString error;
    return hive.Load(error) && RegisterLocalServer(hive, progId, classId, program);
}

// The number of the automation error the call raised; 0 when it raised none.
inline int ErrorNumberOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AutomationError &error) {
        return error.Number();
    }
    return 0;
}

} // namespace platform::com::testing
