#include "platform/registry/FileHiveStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform::registry {

bool FileHiveStore::Load(QString &error)
{
    m_roots = HiveRoots();
    QFile file(m_path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1: %2").arg(m_path, file.errorString());
        return false;
    }
    HiveRoots roots;
    RegFileFormat format = m_format;
    QString reason;
    if (!ReadRegFile(file.readAll(), roots, format, reason)) {
        error = QStringLiteral("%1: %2").arg(m_path, reason);
        return false;
    }
    m_roots = std::move(roots);
    m_format = format;
    return true;
}

bool FileHiveStore::Commit(QString &error)
{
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

} // namespace platform::registry
