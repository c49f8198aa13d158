#pragma once

#include <QString>

namespace zemobjects {

class Database;
class UserRights;

// One server right of an operator: its name, whether it is granted and its description.
// The owning collection is not owned; CleanUp clears it.
class UserRight final
{
public:
    zemobjects::UserRights *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    qint32 Index() const { return m_index; }
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    bool Value() const { return m_value; }
    void SetValue(bool value) { m_value = value; }
    QString Description() const { return m_description; }
    void SetDescription(const QString &description) { m_description = description; }
    // The name followed by "+" when granted, else by "-".
    QString Right() const { return m_name + (m_value ? u'+' : u'-'); }
    void CleanUp() { m_parent = nullptr; }

    // Library-internal.
    void SetParent(zemobjects::UserRights *parent) { m_parent = parent; }
    void SetIndex(qint32 index) { m_index = index; }

private:
    zemobjects::UserRights *m_parent = nullptr;
    qint32 m_index = 0;
    QString m_name;
    bool m_value = false;
    QString m_description;
};

} // namespace zemobjects
