#pragma once

// A store whose trees live in one .reg file: read whole by Load, written whole (to a
// temporary file renamed over the old one) by every Commit, in the form it was read in (a
// new file takes the UTF-16 form). A Windows registry export can be loaded as it is.

#include "platform/registry/HiveStore.h"
#include "platform/registry/RegFile.h"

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
    // Reads the file; a missing file is an empty hive. A damaged one loads nothing: the
    // trees stay empty and error names the file, the line and the fault.
    bool Load(QString &error);
    bool Commit(QString &error) override;

    // The current user's hive: plx/registry/user.reg in the configuration folder.
    static QString UserHivePath();

private:
    QString m_path;
    RegFileFormat m_format = RegFileFormat::Version5;
};

} // namespace platform::registry
