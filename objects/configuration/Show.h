#pragma once

#include <QString>

namespace zemobjects {

class Database;
class Shows;

// One console show of the kernel: its name as the server lists it, a built-in description and
// the text its last Refresh read. The holding list is not owned; CleanUp clears it.
class Show final
{
public:
    zemobjects::Shows *Parent() const { return m_parent; }
    zemobjects::Database *Database() const;
    qint32 Index() const { return m_index; }
    QString Name() const { return m_name; }
    QString Description() const { return m_description; }
    QString Text() const { return m_text; }
    // Reads the show's text, all parts of it; sends nothing while the instance is offline.
    bool Refresh();
    void CleanUp() { m_parent = nullptr; }

    // Library-internal.
    void SetParent(zemobjects::Shows *parent) { m_parent = parent; }
    void SetIndex(qint32 index) { m_index = index; }
    void SetName(const QString &name) { m_name = name; }
    void SetDescription(const QString &description) { m_description = description; }

private:
    zemobjects::Shows *m_parent = nullptr;
    qint32 m_index = 0;
    QString m_name;
    QString m_description;
    QString m_text;
};

} // namespace zemobjects
