#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace zemobjects {

class Database;
class Result;
class SQLUser;

// The SQL users and user groups that a database administrator owns in an instance, keyed by
// display name + "USR", with the logon check of that administrator. The list holds its SQL
// session open from OpenSQLUsers to CloseSQLUsers; its entries' statements run on it.
// The Database is not owned; CleanUp clears it.
class SQLUsers final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    // As wide as Item's positions: a server can list more users than a 16-bit count holds.
    qint32 Count() const;
    // A position outside 1 to Count throws the subscript AutomationError.
    std::shared_ptr<SQLUser> Item(qint32 Index) const;
    std::shared_ptr<SQLUser> ItemByName(const QString &Name) const;
    // The user of the last check that found one; null when the last check found none.
    std::shared_ptr<SQLUser> Current() const { return m_current; }
    // A display name already held throws the duplicate-key AutomationError.
    void Add(std::shared_ptr<SQLUser> oSQLUser);
    std::shared_ptr<SQLUser> NewItem();
    void Remove(qint32 lIndex);
    // Keys the entry at lIndex again under its present display name, at the same position.
    void Rename(qint32 lIndex);
    void Clear();
    void CleanUp();
    bool Exists(const QString &sName) const;
    bool CheckSQLUser(const QString &sUsername = QString(), const QString &sPassword = QString());
    bool OpenSQLUsers(const QString &sUsername = QString(), const QString &sPassword = QString());
    // Reads the whole list, fetching every further part the server announces.
    bool RefreshSQLUsers();
    bool CloseSQLUsers();

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    QString SelectStatement() const;
    std::shared_ptr<SQLUser> ReadUser(Result &result) const;

private:
    struct Entry
    {
        QString key;
        std::shared_ptr<SQLUser> user;
    };

    qsizetype OffsetOf(qint32 index) const;
    qsizetype OffsetOfKey(const QString &key) const;
    void RenumberItems(qsizetype from);

    zemobjects::Database *m_parent = nullptr;
    std::vector<Entry> m_entries;
    // Each key's entry, whose Index gives its position: a read of many users checks each
    // name in constant time.
    QHash<QString, const SQLUser *> m_byKey;
    std::shared_ptr<SQLUser> m_current;
    QString m_loginUser;
};

} // namespace zemobjects
