#pragma once

#include "objects/backup/BackupConstants.h"
#include "objects/backup/DatabaseOwner.h"

#include <QString>

#include <memory>

namespace zemobjects {

class Backup;
class BackupResult;
class ZEMServer;

enum ZEMBackupStateTypeConstants {
    zemBackupStateSave = 0,
    zemBackupStateRestore = 1,
    zemBackupStateCheck = 2,
};

// Follows a running save or restore over a second session of its own: a thread timer asks for
// the progress at growing intervals and the Database raises BackupState on each answer. The
// Backup is not owned; CleanUp clears it.
class BackupState final : public DatabaseOwner
{
public:
    static constexpr qint32 FirstInterval = 1000;    // ms
    static constexpr qint32 LongestInterval = 300000; // ms

    BackupState();
    ~BackupState() override;

    zemobjects::Backup *Parent() const { return m_parent; }
    zemobjects::Database *Database() const override;
    // Milliseconds; the let only stores the value, the next query overwrites it.
    qint32 Interval() const { return m_interval; }
    void SetInterval(qint32 interval) { m_interval = interval; }
    qint32 ReturnCode() const;
    qint32 TransferredPages() const;
    qint64 TransferredKB() const;
    qint32 LeftPages() const;
    qint64 LeftKB() const;
    qint32 MaxPages() const;
    qint64 MaxKB() const;
    qint16 Percent() const;
    qint32 RedoTransRead() const;
    qint32 RedoTransDone() const;
    void SetData(const QString &data);

    bool StateStart(ZEMBackupStateTypeConstants StateType = zemBackupStateSave);
    void StateStop();
    // One progress query; run by the timer.
    bool Execute();
    void CleanUp();

    // Library-internal.
    void SetParent(zemobjects::Backup *parent) { m_parent = parent; }
    // now - start of two 32-bit tick counts; 0 when the difference overflows.
    static qint32 ElapsedTicks(qint32 start, qint32 now);
    // The period after a query made elapsed ms after the start.
    static qint32 NextInterval(qint32 elapsed);
    // The first and shortest period, FirstInterval unless a test shortens it so that a simulated
    // save need not run for seconds; 0 restores the default.
    static qint32 ShortestInterval();
    static void SetShortestInterval(qint32 interval);
    std::shared_ptr<zemobjects::BackupResult> Result() const { return m_result; }

private:
    zemobjects::Backup *m_parent = nullptr;
    std::shared_ptr<zemobjects::BackupResult> m_result;
    std::shared_ptr<ZEMServer> m_session;
    bool m_sessionOpen = false;
    ZEMBackupStateTypeConstants m_queryType = zemBackupStateSave;
    qint32 m_startTick = 0;
    qint32 m_interval = FirstInterval;
};

} // namespace zemobjects
