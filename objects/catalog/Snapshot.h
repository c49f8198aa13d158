#pragma once

#include <QDateTime>
#include <QString>

namespace zemobjects {

class Database;

// The snapshot of an instance (servers from 7.5): its identifier, creation time and used
// size, and the statements that create it, revert the instance to it and delete it. The
// Database is not owned; CleanUp clears the link.
class Snapshot final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    QString Name() const { return m_id; }
    QString ID() const { return m_id; }
    // The zero date while no snapshot is known.
    QDateTime Created() const { return m_created; }
    // As the server reports it.
    qint32 UsedSize() const { return m_usedSize; }
    bool Exists() const { return !m_id.isEmpty(); }
    // An instance without a snapshot, an older server or an instance that is not online
    // read as success with Exists false.
    bool Refresh();
    // None of these refreshes the values.
    bool Create() { return Execute(QStringLiteral("CREATE SNAPSHOT")); }
    bool Drop() { return Execute(QStringLiteral("DROP SNAPSHOT")); }
    bool Restore() { return Execute(QStringLiteral("RESTORE SNAPSHOT")); }
    void Clear();
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    // The creation time of the 14 digits YYYYMMDDHHMMSS; the zero date when they read as no
    // valid time.
    static QDateTime CreationTime(const QString &digits);

private:
    bool Execute(const QString &statement);

    zemobjects::Database *m_parent = nullptr;
    QString m_id;
    QDateTime m_created = CreationTime(QString());
    qint32 m_usedSize = 0;
};

} // namespace zemobjects
