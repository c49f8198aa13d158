#pragma once

// A store whose trees live in one .reg file: read whole by Load, written whole (to a
// temporary file renamed over the old one) by every Commit, in the form it was read in (a
// new file takes the UTF-16 form). A Windows registry export can be loaded as it is. A file
// that exists but could not be read is never written over: until a later Load succeeds,
// every Commit fails with the reason the load failed, and the file stays as it is.

#include "platform/registry/HiveStore.h"
#include "platform/registry/RegFile.h"

#include <vector>

namespace platform::registry {

class FileHiveStore final : public HiveStore
{
public:
    explicit FileHiveStore(QString path)
        : m_path(std::move(path))
    {}

    QString Path() const { return m_path; }
    RegFileFormat Format() const { return m_format; }
    void SetFormat(RegFileFormat format) { m_format = format; }
    // Reads the file; a missing or empty file is an empty hive. A file that cannot be read
    // loads nothing: the trees stay empty and error names the file and the fault. Lines
    // the reader skipped are in Warnings.
    bool Load(QString &error);
    bool Commit(QString &error) override;
    // The lines of the file that the last Load skipped.
    const std::vector<RegFileWarning> &Warnings() const { return m_warnings; }

    // The current user's hive: plx/registry/user.reg in the configuration folder.
    static QString UserHivePath();
    // The machine's hive, which holds the local machine's branch and the classes branch: the
    // file named by $ZEM_MACHINE_HIVE, else machine.reg in the program folder.
    static QString MachineHivePath();

private:
    QString m_path;
    RegFileFormat m_format = RegFileFormat::Version5;
    QString m_loadError; // set while the file could not be read
    std::vector<RegFileWarning> m_warnings;
};

} // namespace platform::registry
