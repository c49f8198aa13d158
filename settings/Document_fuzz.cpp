// Feeds arbitrary bytes to Document::Load. Built only with ZEM_BUILD_FUZZ (clang, libFuzzer);
// seed it with the files of testdata/.
#include "platform/win/MsgBox.h"
#include "settings/Document.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "zemsettings_fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static QTemporaryDir folder;
    static SilentDialogs dialogs;
    platform::win::SetDialogService(&dialogs);
    const QString path = folder.path() + QStringLiteral("/input.zem");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    zemsettings::Document document;
    if (document.Load(path)) {
        document.IsDirty();
        document.Save(folder.path() + QStringLiteral("/output.zem"));
    }
    return 0;
}
