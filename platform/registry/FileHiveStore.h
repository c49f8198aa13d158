#pragma once

// A store whose trees live in one .reg file: read whole by Load, written whole (to a temporary file
// renamed over the old one) by every Commit outside a batch and once at the end of a batch, in the
// form it was read in (a new file takes the UTF-16 form). A Windows registry export can be loaded
// as it is. A file that exists but could not be read is never written over: until a later Load
// succeeds, every Commit fails with the reason the load failed, and the file stays as it is. Lines
// that Load skipped are written again by every write, after the values of the key they stood in
// (or, where they would read differently there, before the first key under a comment that names
// that key), so that a hand-edited file loses nothing. A read-only store never writes its file: its
// changes last as long as the store.

#include "platform/registry/HiveStore.h"
#include "platform/registry/RegFile.h"

#include <memory>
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
    bool Keeps() const override { return !m_readOnly; }
    // The lines of the file that the last Load skipped.
    const std::vector<RegFileWarning> &Warnings() const { return m_warnings; }
    // Why the last Load could not read the file whole ("<path>: line 3: <reason>", with the
    // number of further skipped lines); empty when it could.
    QString Fault() const;
    // The skipped lines as the next write puts them back.
    const std::vector<RegFileKeptLines> &KeptLines() const { return m_keptLines; }
    // The size in bytes of the file the last Load read.
    qint64 LoadedSize() const { return m_loadedSize; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // The current user's hive: plx/registry/user.reg in the configuration folder.
    static QString UserHivePath();
    // The machine's hive, which holds the local machine's branch and the classes branch: the
    // file named by $ZEM_MACHINE_HIVE, else machine.reg in the program folder.
    static QString MachineHivePath();
    // Why the machine's hive could not be read whole, as Fault gives it, an empty file
    // included (the build and the install always write it); empty when it could, or when
    // there is no such file.
    static QString MachineHiveFault();
    // The registry export that stands in for the current user's hive in this run, read
    // only: the file named by $ZEM_REGISTRY_EXPORT; empty when that is not set.
    static QString UserHiveExport();
    // The current user's hive as this run sees it (the export, read only, when one is
    // named), loaded: error and the warnings as Load gives them. A missing or empty export is
    // an error.
    static std::unique_ptr<FileHiveStore> OpenUserHive(QString &error);

protected:
    bool CanCommit(QString &error) override;
    bool Save(QString &error) override;

private:
    QString m_path;
    RegFileFormat m_format = RegFileFormat::Version5;
    QString m_loadError; // set while the file could not be read
    std::vector<RegFileWarning> m_warnings;
    std::vector<RegFileKeptLines> m_keptLines; // the skipped lines, written again
    qint64 m_loadedSize = 0;
    bool m_readOnly = false;
};

} // namespace platform::registry
