#pragma once

#include "objects/configuration/Session.h"

#include "platform/com/Collection.h"

#include <QVariant>

#include <memory>
#include <vector>

namespace zemobjects {

class Database;
class Info;

// The sessions connected to the kernel, keyed by task id, read from the users section; Kill
// ends the ticked ones. The Database is not owned; CleanUp clears it and releases the reader.
class Sessions final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    qint16 Count() const { return qint16(m_items.Count()); }
    // Position from 1 or task id; a bad one throws AutomationError.
    std::shared_ptr<Session> Item(const QVariant &Index) const;
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    void Clear() { m_items.Clear(); }
    void CleanUp();
    void Remove(const QVariant &Index);
    bool Exists(const QVariant &Index) const;
    // Replaces the entries with the sessions of the users section; the ticks are lost.
    bool Refresh();
    // "db_cons kill <task id>" for every ticked entry in order; stops at the first failure.
    bool Kill();

    // Library-internal.
    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    std::shared_ptr<Info> GetUsersInfo();
    // Appends the entry under its task id; a task id listed twice keeps its first entry.
    void AddItem(std::shared_ptr<Session> session);

private:
    struct Column
    {
        qint16 position = 0;
        qint16 width = 0;
    };

    // Characters of the line in column number (from 1), trimmed; "" for a column the header
    // did not name.
    QString ColumnText(const QString &line, int number) const;

    zemobjects::Database *m_parent = nullptr;
    platform::com::Collection<std::shared_ptr<Session>> m_items;
    std::shared_ptr<Info> m_usersInfo;
    std::vector<Column> m_columns;
};

} // namespace zemobjects
