#include "platform/registry/FileHiveStore.h"

#include "platform/shell/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform::registry {

bool FileHiveStore::Load(QString &error)
{
    m_roots = HiveRoots();
    m_warnings.clear();
    m_loadError.clear();
    QFile file(m_path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadError = QStringLiteral("%1: %2").arg(m_path, file.errorString());
        error = m_loadError;
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_loadError = QStringLiteral("%1: %2").arg(m_path, file.errorString());
        error = m_loadError;
        return false;
    }
    if (bytes.isEmpty())
        return true;
    HiveRoots roots;
    RegFileFormat format = m_format;
    QString reason;
    if (!ReadRegFile(bytes, roots, format, reason, &m_warnings)) {
        m_loadError = QStringLiteral("%1: %2").arg(m_path, reason);
        error = m_loadError;
        return false;
    }
    m_roots = std::move(roots);
    m_format = format;
    return true;
}

bool FileHiveStore::Commit(QString &error)
{
    if (!m_loadError.isEmpty()) {
        error = m_loadError;
        return false;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteRegFile(m_roots, m_format)) < 0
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

} // namespace platform::registry
