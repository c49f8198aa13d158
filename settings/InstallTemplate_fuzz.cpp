// Fuzz target for installation templates: the input is read as a template file, every value
// and list of the template is read back, and the template is written again.

#include "platform/win/MsgBox.h"
#include "settings/Document.h"
#include "settings/InstallTemplate.h"
#include "settings/Media.h"
#include "settings/Medium.h"
#include "settings/Parameters.h"
#include "settings/Volumes.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// Failures are expected; their boxes are neither shown nor kept.
class SilentDialogs final : public platform::win::DialogService
{
public:
    int MsgBox(const QString &, int, const QString &) override { return platform::win::vbOK; }
};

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
    static QCoreApplication application(*argc, *argv);
    static SilentDialogs dialogs;
    platform::win::SetDialogService(&dialogs);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/input.dbi");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    zemsettings::Document document;
    document.Clear();
    if (!document.Load(path))
        return 0;
    ReadBack(*document.InstallTemplate());
    document.Save(folder.path() + QStringLiteral("/output.dbi"));
    return 0;
}
