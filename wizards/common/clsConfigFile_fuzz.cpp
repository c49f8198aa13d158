// Fuzz target for the wizard settings file: the input is loaded as "<Name>.cfg" and saved again.

#include "platform/win/MsgBox.h"
#include "wizards/common/clsConfigFile.h"
#include "wizards/common/clsSettings.h"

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

QString WorkFolder()
{
    static QTemporaryDir folder;
    return folder.path();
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
    const QString path = WorkFolder() + QStringLiteral("/input.cfg");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    zemwizcommon::clsConfigFile config(WorkFolder());
    zemwizcommon::clsSettings settings(QStringLiteral("input"));
    config.Load(settings, path);
    config.Save(settings, WorkFolder() + QStringLiteral("/output.cfg"));
    return 0;
}
