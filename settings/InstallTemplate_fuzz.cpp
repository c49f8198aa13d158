// Fuzz target for installation templates: the input is read as a template file, every value
// and list of the template is read back, and the template is written again.

#include "settings/Document.h"
#include "settings/InstallTemplate.h"
#include "settings/Media.h"
#include "settings/Medium.h"
#include "settings/Parameters.h"
#include "settings/SettingsFuzzing_p.h"
#include "settings/Volumes.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

namespace {

// The returned values are dropped, since the run only needs each call to come back normally. The
// version and list getters create their object on first access, so the template may hold more
// objects afterwards than the input filled in.
void ReadBack(zemsettings::InstallTemplate &installTemplate)
{
    (void)installTemplate.Name();
    (void)installTemplate.Name2();
    (void)installTemplate.Servername2();
    (void)installTemplate.ParamInitModeStr();
    (void)installTemplate.InstanceTypeStr();
    (void)installTemplate.InstallModeStr();
    (void)installTemplate.AutoLogDataMedium();
    (void)installTemplate.AutoLogLogMedium();
    (void)installTemplate.Version();
    (void)installTemplate.MinVersion();
    const auto media = installTemplate.Media();
    // Positions start at 1, so the loop includes Count() itself.
    for (qint32 index = 1; index <= media->Count(); ++index) {
        (void)media->Item(index)->DeviceTypeStr();
        (void)media->Item(index)->BackupTypeStr();
    }
    (void)installTemplate.Parameters()->Count();
    (void)installTemplate.Volumes()->Count();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Static because Qt keeps a reference to argc and argv and the application object has to
    // outlive this call.
    static QCoreApplication application(*argc, *argv);
    zemsettings::fuzzing::InstallSilentDialogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zemsettings;
    const QString path = fuzzing::WriteInput(data, size, QStringLiteral("input.dbi"));
    // An empty path ends the run before a document is built.
    if (path.isEmpty())
        return 0;
    Document document;
    document.Clear();
    // Input that does not load is an ordinary outcome, so the run ends with 0 as well.
    if (!document.Load(path))
        return 0;
    ReadBack(*document.InstallTemplate());
    document.Save(fuzzing::WorkFolder() + QStringLiteral("/output.dbi"));
    return 0;
}
