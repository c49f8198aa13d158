#pragma once

#include <QtGlobal>

#include <limits>

namespace zemobjects {

class Database;

// What the instance would restart from (restart information): the log pages that the log
// still holds. The Database is not owned; CleanUp clears it.
class RestartInfo final
{
public:
    static constexpr qint32 NoFirstLogPage = std::numeric_limits<qint32>::max();

    zemobjects::Database *Parent() const { return m_parent; }
    zemobjects::Database *Database() const { return m_parent; }
    qint32 FirstLogPage() const { return m_firstLogPage; }
    qint32 UsedLogPage() const { return m_usedLogPage; }
    bool LogEmpty() const { return m_usedLogPage < m_firstLogPage; }
    bool InitConfig() const { return m_initConfig; }
    bool Restartable() const { return m_restartable; }
    bool IOError() const { return m_ioError; }
    // The last Refresh read the information; false before it, after Clear and after a failure,
    // when Restartable holds only its default.
    bool Known() const { return m_known; }
    // Reads the restart information inside a utility session; an I/O error of the server
    // (SQL -902) counts as read, with IOError set.
    bool Refresh();
    // The values of no restart information.
    void Clear()
    {
        m_firstLogPage = NoFirstLogPage;
        m_usedLogPage = 0;
        m_restartable = true;
        m_initConfig = false;
        m_ioError = false;
        m_known = false;
    }
    void CleanUp() { m_parent = nullptr; }

    // Library-internal.
    void SetParent(zemobjects::Database *parent) { m_parent = parent; }
    void SetLogPages(qint32 firstLogPage, qint32 usedLogPage)
    {
        m_firstLogPage = firstLogPage;
        m_usedLogPage = usedLogPage;
    }

private:
    zemobjects::Database *m_parent = nullptr;
    qint32 m_firstLogPage = 0;
    qint32 m_usedLogPage = 0;
    bool m_restartable = false;
    bool m_initConfig = false;
    bool m_ioError = false;
    bool m_known = false;
};

} // namespace zemobjects
