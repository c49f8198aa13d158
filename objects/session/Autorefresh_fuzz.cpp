// Fuzz target for the replies that the automatic refreshes read: the automatic log backup
// switch ("autosave_show" in a utility session of its own) and a timer pass of the automatic
// state refresh. The same bytes answer every command, as a success or as an error (the first
// byte of the input picks which).

#include "objects/backup/AutoLog.h"
#include "objects/configuration/ConfigurationFuzzing_p.h"
#include "objects/session/Database.h"
#include "objects/session/modAutorefresh.h"
#include "platform/ipc/InstanceNotifier.h"
#include "platform/win/Win.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

uint32_t g_tick = 1000; // the tick count the refresh sees

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    platform::win::SetTickSource([] { return g_tick; });
    // No announcements on the session bus.
    platform::ipc::SetInstanceNotifierFactory(
        [] { return std::unique_ptr<platform::ipc::InstanceNotifier>(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zemobjects;
    const fuzzing::VariantInput input = fuzzing::SplitVariant(data, size, 2);
    const std::u16string status = input.variant == 0 ? u"OK\n" : u"ERR\n";
    {
        const fuzzing::FuzzInstance instance(u"7.6.00.12", {}, status + input.text);
        Database &database = *instance.database;
        database.AutoLog()->Refresh();
        (void)database.AutoLog()->State();
        g_tick = 1000;
        database.SetAutorefresh(10000);
        g_tick += 10000;
        modAutorefresh::TimerProc();
        database.SetAutorefresh(0);
    }
    return 0;
}
