// Fuzz target for the wizard settings file: the input is loaded as "<Name>.cfg" and saved again.

#include "settings/SettingsFuzzing_p.h"
#include "wizards/common/clsConfigFile.h"
#include "wizards/common/clsSettings.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

using namespace zemsettings;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static, because the application object must outlive this call and serve the inputs that
    // follow.
    static QCoreApplication application(*argc, *argv);
    // Load reports broken input in a message box, so this has to run before the first input.
    fuzzing::InstallSilentDialogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzing::WriteInput(data, size, QStringLiteral("input.cfg"));
    if (path.isEmpty())
        return 0;
    zemwizcommon::clsConfigFile config(fuzzing::WorkFolder());
    zemwizcommon::clsSettings settings(QStringLiteral("input"));
    config.Load(settings, path);
    // Saved whatever Load returned, so half-read settings are written too.
    config.Save(settings, fuzzing::WorkFolder() + QStringLiteral("/output.cfg"));
    return 0;
}
