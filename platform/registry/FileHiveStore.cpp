/*
 * Keeps a registry hive in one text file: Load parses it into m_roots, and Save writes the whole
 * file anew from them, in the format and with the kept lines that Load found. A failed load is
 * remembered in m_loadError, which CanCommit and Fault report. Save does not look at it, so
 * CanCommit has to be asked first.
 */
#include "platform/registry/FileHiveStore.h"

#include "platform/shell/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform::registry {

// Clears the earlier state before reading, so a failed reload leaves empty roots, not old ones. A
// missing or empty file is a success with empty roots.
bool FileHiveStore::Load(QString &error)
{
    m_roots = HiveRoots();
    m_warnings.clear();
    m_keptLines.clear();
    m_loadError.clear();
    m_loadedSize = 0;
    QFile file(m_path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadError = QStringLiteral("%1: %2").arg(m_path, file.errorString());
        error = m_loadError;
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even after a read error; without this check a cut-off file would
    // be parsed as if it were whole.
    if (file.error() != QFileDevice::NoError) {
        m_loadError = QStringLiteral("%1: %2").arg(m_path, file.errorString());
        error = m_loadError;
        return false;
    }
    m_loadedSize = bytes.size();
    if (bytes.isEmpty())
        return true;
    // Parsed into locals and moved over only on success, so a file that fails halfway leaves no
    // partial roots behind.
    HiveRoots roots;
    RegFileFormat format = m_format;
    QString reason;
    if (!ReadRegFile(bytes, roots, format, reason, &m_warnings, &m_keptLines)) {
        m_loadError = QStringLiteral("%1: %2").arg(m_path, reason);
        error = m_loadError;
        return false;
    }
    m_roots = std::move(roots);
    m_format = format;
    return true;
}

bool FileHiveStore::CanCommit(QString &error)
{
    // After a failed load the roots are empty, and writing them would replace the user's file with
    // an empty hive.
    if (m_loadError.isEmpty())
        return true;
    error = m_loadError;
    return false;
}

bool FileHiveStore::Save(QString &error)
{
    // Reports success without writing, so a read-only hive accepts a commit while its file stays
    // as it was.
    if (m_readOnly)
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves the old file whole. A folder that could not be made shows up as a failure of
    // open.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteRegFile(m_roots, m_format, m_keptLines)) < 0
        || !file.commit()) {
        error = QStringLiteral("%1: %2").arg(m_path, file.errorString());
        return false;
    }
    return true;
}

QString FileHiveStore::UserHivePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/plx/registry/user.reg");
}

QString FileHiveStore::MachineHivePath()
{
    const QString setting = qEnvironmentVariable("ZEM_MACHINE_HIVE");
    if (!setting.isEmpty())
        return setting;
    return platform::shell::ProgramFolder() + QStringLiteral("/machine.reg");
}

QString FileHiveStore::Fault() const
{
    if (!m_loadError.isEmpty())
        return m_loadError;
    if (m_warnings.empty())
        return QString();
    QString fault = QStringLiteral("%1: %2").arg(m_path, m_warnings.front().Text());
    // The first warning is quoted and the rest are counted: 2 warnings give "1 more line", 5 give
    // "4 more lines".
    if (m_warnings.size() == 2)
        fault += QStringLiteral(" (and 1 more line that could not be read)");
    else if (m_warnings.size() > 2)
        fault += QStringLiteral(" (and %1 more lines that could not be read)").arg(m_warnings.size() - 1);
    return fault;
}

QString FileHiveStore::MachineHiveFault()
{
    FileHiveStore machine(MachineHivePath());
    QString error;
    // Must come before Load, which treats a missing file as an empty hive; a missing machine hive
    // is no fault, an empty one is.
    if (!QFileInfo::exists(machine.Path()))
        return QString();
    if (machine.Load(error) && machine.LoadedSize() == 0)
        return QStringLiteral("%1: the file is empty").arg(machine.Path());
    return machine.Fault();
}

QString FileHiveStore::UserHiveExport()
{
    return qEnvironmentVariable("ZEM_REGISTRY_EXPORT");
}

std::unique_ptr<FileHiveStore> FileHiveStore::OpenUserHive(QString &error)
{
    const QString exported = UserHiveExport();
    auto store = std::make_unique<FileHiveStore>(exported.isEmpty() ? UserHivePath() : exported);
    if (!exported.isEmpty()) {
        store->SetReadOnly(true);
        // A missing or empty export would read as an empty hive; say so instead.
        const QFileInfo file(exported);
        if (!file.isFile() || file.size() == 0) {
            // Set here in place of Load, so that CanCommit refuses and Fault explains. The store
            // is still returned and is not null.
            store->m_loadError = (file.isFile() ? QStringLiteral("%1: the registry export is empty")
                                                : QStringLiteral("%1: the registry export does not exist"))
                                     .arg(exported);
            error = store->m_loadError;
            return store;
        }
    }
    // The result is not passed on: callers get a store either way and learn of a failure from the
    // error text or from Fault.
    store->Load(error);
    return store;
}

} // namespace platform::registry
