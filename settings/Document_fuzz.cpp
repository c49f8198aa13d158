// Fuzz target for the settings document reader: arbitrary bytes as a settings file, loaded and
// saved again. Seeded from testdata/.

#include "settings/Document.h"
#include "settings/SettingsFuzzing_p.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    zemsettings::fuzzing::InstallSilentDialogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zemsettings;
    const QString path = fuzzing::WriteInput(data, size, QStringLiteral("input.zem"));
    if (path.isEmpty())
        return 0;
    Document document;
    if (document.Load(path)) {
        document.IsDirty();
        document.Save(fuzzing::WorkFolder() + QStringLiteral("/output.zem"));
    }
    return 0;
}
