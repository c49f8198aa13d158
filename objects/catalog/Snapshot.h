#pragma once

#include <QDateTime>
#include <QString>

namespace zemobjects {

class Database;

// The snapshot of an instance (servers from 7.5): its identifier, creation time and used size.
// The Database is not owned; CleanUp clears it.
class Snapshot final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    QString ID() const { return m_id; }
    QDateTime CreateDate() const { return m_createDate; }
    // As the server gives it.
    QString UsedSize() const { return m_usedSize; }
    // An instance without a snapshot reads as success with empty data.
    bool Refresh();
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }

private:
    zemobjects::Database *m_parent = nullptr;
    QString m_id;
    QDateTime m_createDate;
    QString m_usedSize;
};

} // namespace zemobjects
