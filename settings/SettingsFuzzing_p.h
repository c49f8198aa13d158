#pragma once

// Helpers of the settings fuzz targets: silent message boxes, and the input as a file.

#include "platform/win/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace zemsettings::fuzzing {

// Failures are expected; their boxes are neither shown nor kept.
class SilentDialogs final : public platform::win::DialogService
{
public:
    int MsgBox(const QString &, int, const QString &) override { return platform::win::vbOK; }
};

inline void InstallSilentDialogs()
{
    static SilentDialogs dialogs;
    platform::win::SetDialogService(&dialogs);
}

// Folder of the run's input and output files; in memory where the system has a memory file
// system, as a save syncs its file to the disk.
inline QString WorkFolder()
{
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/zemfuzz-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/zemfuzz-XXXXXX"));
    return folder.path();
}

// Writes the input to the file name in the work folder; its path, or "" on failure.
inline QString WriteInput(const uint8_t *data, size_t size, const QString &name)
{
    const QString path = WorkFolder() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    return path;
}

} // namespace zemsettings::fuzzing
