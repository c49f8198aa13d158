#pragma once

// Helpers of the tests of automation objects and their clients.

#include "platform/com/AutomationError.h"
#include "platform/com/ClassRegistration.h"
#include "platform/ipc/testing/PrivateBus.h"
#include "platform/registry/FileHiveStore.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <functional>

namespace platform::com::testing {

// Registers a program for a ProgID in a machine hive of the test's own (in the configuration
// folder, which tests keep in a temporary folder), as the suite's install rules do for the
// installed programs, and makes it the machine hive that the registry layer serves.
inline bool RegisterTestProgram(const QString &progId, const QString &classId,
                                const QString &program)
{
    const QString path = QFileInfo(platform::registry::FileHiveStore::UserHivePath()).path()
                         + QStringLiteral("/machine.reg");
    QDir().mkpath(QFileInfo(path).path());
    qputenv("ZEM_MACHINE_HIVE", path.toLocal8Bit());
    platform::registry::FileHiveStore hive(path);
    QString error;
    return hive.Load(error) && RegisterLocalServer(hive, progId, classId, program);
}

// One program registered for its ProgID on the shared private session bus of the process, as
// the console program is for the sessions. End(), and the end of the object, end the programs
// started on the bus.
class RegisteredProgram
{
public:
    RegisteredProgram() = default;
    RegisteredProgram(const RegisteredProgram &) = delete;
    RegisteredProgram &operator=(const RegisteredProgram &) = delete;
    ~RegisteredProgram() { End(); }

    // False when the bus did not start or the registration failed.
    bool Install(const QString &progId, const QString &classId, const QString &program)
    {
        if (Address().isEmpty())
            return false;
        return RegisterTestProgram(progId, classId, program);
    }
    void End() { platform::ipc::testing::PrivateBus::EndAutomationPrograms(); }
    QString Address() const { return platform::ipc::testing::SharedBus().Address(); }
};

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
