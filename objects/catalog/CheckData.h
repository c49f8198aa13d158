#pragma once

#include <QString>

#include <memory>

namespace zemobjects {

class Database;
class Result;

// Consistency checks of the data of an instance: the whole database online or in the admin
// state, or one table. Keeps the server's reply of the last check in Result. Opens no session
// of its own. The Database is not owned; CleanUp clears the link.
class CheckData final
{
public:
    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    // Created on first read; the reply of the last check (its error reply after a refusal).
    std::shared_ptr<zemobjects::Result> Result();
    // The server accepts the EXTENDED check of the whole database.
    bool ExtendedPossible();
    bool CheckDataOnline(bool extended, bool exceptIndex);
    bool CheckDataAdmin(bool extended);
    // tableName goes into the statement as the caller wrote it, owner and quotes included.
    bool CheckDataTable(const QString &tableName, bool extended, bool withLongCheck, bool catalog);
    void CleanUp() { m_parent = nullptr; }

    void SetParent(zemobjects::Database *parent) { m_parent = parent; }

private:
    // Whole-database checks go through the utility session below 7.5.
    bool Run(const QString &statement, bool wholeDatabase);

    zemobjects::Database *m_parent = nullptr;
    std::shared_ptr<zemobjects::Result> m_result;
};

} // namespace zemobjects
