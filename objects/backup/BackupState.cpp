/*
 * Asks the server for the progress of a save or restore over a second session while the main
 * session is busy with the command itself. StateStart opens that session and registers the object
 * with the timer of modBackupState, which then runs Execute; each good answer goes into m_result
 * and raises a refresh on the Database. StateStop ends the timer before it closes the session, and
 * CleanUp calls it before it cuts the links. The getters for figures read m_result and give 0 once
 * CleanUp has dropped it.
 */
#include "objects/backup/BackupState.h"

#include "common/modDBName.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/modBackupState.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/ZEMServer.h"

#include "platform/win/Win.h"

#include <atomic>
#include <limits>

namespace zemobjects {

namespace {

// The next wait is a twelfth of the time run so far.
constexpr qint32 IntervalDivisor = 12;
std::atomic<qint32> shortestInterval{BackupState::FirstInterval};

// The cast makes the count negative after about 24.8 days of uptime; ElapsedTicks deals with that
// jump.
qint32 TickCount()
{
    return qint32(platform::win::GetTickCount());
}

QString QueryOf(ZEMBackupStateTypeConstants type)
{
    switch (type) {
    case zemBackupStateRestore:
        return QStringLiteral("backup_restore_state");
    case zemBackupStateCheck:
        return QStringLiteral("backup_restore_state_check");
    case zemBackupStateSave:
        break;
    }
    return QStringLiteral("backup_save_state");
}

} // namespace

BackupState::BackupState()
    : m_result(std::make_shared<BackupResult>())
{
    m_result->SetParent(this);
}

// The timer knows its poller by address, so it must end before this object goes, but only if it is
// serving this one.
BackupState::~BackupState()
{
    if (modBackupState::Poller() == this)
        modBackupState::EndTimer();
}

zemobjects::Database *BackupState::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

qint32 BackupState::ReturnCode() const
{
    return m_result ? m_result->ReturnCode() : 0;
}

qint32 BackupState::TransferredPages() const
{
    return m_result ? m_result->TransferredPages() : 0;
}

qint64 BackupState::TransferredKB() const
{
    return m_result ? m_result->TransferredKB() : 0;
}

qint32 BackupState::LeftPages() const
{
    return m_result ? m_result->LeftPages() : 0;
}

qint64 BackupState::LeftKB() const
{
    return m_result ? m_result->LeftKB() : 0;
}

qint32 BackupState::MaxPages() const
{
    return m_result ? m_result->MaxPages() : 0;
}

qint64 BackupState::MaxKB() const
{
    return m_result ? m_result->MaxKB() : 0;
}

qint16 BackupState::Percent() const
{
    return m_result ? m_result->Percent() : 0;
}

qint32 BackupState::RedoTransRead() const
{
    return m_result ? m_result->RedoTransRead() : 0;
}

qint32 BackupState::RedoTransDone() const
{
    return m_result ? m_result->RedoTransDone() : 0;
}

void BackupState::SetData(const QString &data)
{
    if (m_result)
        m_result->SetData(data);
}

// The session, query type and start tick are set before the timer starts, as Execute uses all
// three. If the session does not open, no start event is raised and no timer runs.
bool BackupState::StateStart(ZEMBackupStateTypeConstants StateType)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    m_session = std::make_shared<ZEMServer>();
    m_session->SetDatabase(database);
    // The same address as the main session: the server name alone would lose the port.
    const QString address = zemcommon::modDBName::MakeServerNameByPort(database->Servername(),
                                                                        database->Port());
    m_sessionOpen = m_session->OpenSession(address, database->DatabaseName(),
                                           database->UserName(), database->Password(), QString(),
                                           database->Encryption());
    if (!m_sessionOpen)
        return false;
    m_queryType = StateType;
    m_startTick = TickCount();
    database->RaiseBackupState(zemBSStart);
    modBackupState::StartTimer(this, ShortestInterval());
    return true;
}

bool BackupState::Execute()
{
    // Held here: a handler of the event may stop the poller while the query waits.
    const std::shared_ptr<ZEMServer> session = m_session;
    if (!session)
        return false;
    if (!session->IsOpen()) {
        // The second session broke: polling ends, the command it follows goes on.
        modBackupState::StopTimer();
        return false;
    }
    zemobjects::Result reply;
    const bool ok = session->Command(QueryOf(m_queryType), &reply, 0);
    zemobjects::Database *database = Database();
    // A failed query keeps the last figures and raises no refresh, yet polling goes on at the new
    // interval.
    if (ok) {
        SetData(reply.Data());
        if (database)
            database->RaiseBackupState(zemBSRefresh);
    }
    m_interval = NextInterval(ElapsedTicks(m_startTick, TickCount()));
    // If the session was replaced or released during the query, the timer no longer belongs to
    // this run and is left alone.
    if (m_session == session)
        modBackupState::SetInterval(m_interval);
    return ok;
}

void BackupState::StateStop()
{
    modBackupState::StopTimer();
    if (m_sessionOpen) {
        if (m_session)
            m_session->CloseSession();
        m_sessionOpen = false;
    }
    // A timer that meanwhile serves another poller is not ended here.
    if (modBackupState::Poller() == this || modBackupState::Poller() == nullptr)
        modBackupState::EndTimer();
    if (zemobjects::Database *database = Database())
        database->RaiseBackupState(zemBSStop);
    m_session.reset();
}

void BackupState::CleanUp()
{
    // Must come first: StateStop reaches the Database through m_parent to raise the stop event.
    StateStop();
    if (m_result)
        m_result->CleanUp();
    m_result.reset();
    m_parent = nullptr;
}

qint32 BackupState::ElapsedTicks(qint32 start, qint32 now)
{
    // Widened to 64 bits so the subtraction cannot overflow. From 2147483000 to -2147483000 after
    // the wrap, the difference is -4294966000, which gives 0 and so the shortest interval.
    const qint64 difference = qint64(now) - qint64(start);
    if (difference > std::numeric_limits<qint32>::max()
        || difference < std::numeric_limits<qint32>::min())
        return 0;
    return qint32(difference);
}

qint32 BackupState::NextInterval(qint32 elapsed)
{
    // With the default shortest interval, 6 seconds would give 500 ms and are raised to 1000, ten
    // minutes give 50 seconds, and from one hour on the 300 second limit holds.
    return qBound(ShortestInterval(), elapsed / IntervalDivisor, LongestInterval);
}

qint32 BackupState::ShortestInterval()
{
    return shortestInterval.load();
}

void BackupState::SetShortestInterval(qint32 interval)
{
    // A value can only shorten the interval: 50 is kept, while 5000 and 0 both end as 1000.
    shortestInterval.store(interval > 0 ? qMin(interval, FirstInterval) : FirstInterval);
}

} // namespace zemobjects
