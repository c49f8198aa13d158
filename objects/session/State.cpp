/*
 * Reads the operational state of a database and keeps it between reads. Refresh sends db_state,
 * maps the answered word to a constant in the shared StateValues and, unless a full instance stops
 * it, goes on to the figures and the hot standby nodes. ReportsFullFlags decides by server version
 * whether the full flags live here or in StateValues; getters and setters both ask it, so they
 * agree. Refresh needs a parent, which CleanUp drops again.
 */
#include "objects/session/State.h"

#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/Version.h"

namespace zemobjects {

namespace {

constexpr qint32 Version760003 = zemVersion760003;

// Compares exactly, so the caller passes upper case. COLD joins ADMIN and WARM joins ONLINE; an
// unlisted word gives unknown.
ZEMDatabaseStateConstants StateOfWord(const QString &word)
{
    if (word == u"STOPPED INCORRECTLY")
        return zemDBStateStoppedIncorrectly;
    if (word == u"OFFLINE")
        return zemDBStateOffline;
    if (word == u"COLD" || word == u"ADMIN")
        return zemDBStateAdmin;
    if (word == u"STANDBY")
        return zemDBStateStandby;
    if (word == u"WARM" || word == u"ONLINE")
        return zemDBStateOnline;
    return zemDBStateUnknown;
}

} // namespace

State::State() : m_values(std::make_shared<zemobjects::StateValues>())
{
    m_values->SetParent(this);
}

// Links the values again too, because CleanUp cut their way back to this object.
void State::SetParent(zemobjects::Database *parent)
{
    m_parent = parent;
    m_values->SetParent(this);
}

void State::CleanUp()
{
    m_values->CleanUp();
    m_parent = nullptr;
}

bool State::ReportsFullFlags() const
{
    return m_parent && m_parent->Version()->Number() >= Version760003;
}

bool State::DatabaseFull() const
{
    return ReportsFullFlags() ? m_databaseFull : m_values->DatabaseFull();
}

void State::SetDatabaseFull(bool full)
{
    if (ReportsFullFlags())
        m_databaseFull = full;
    else
        m_values->SetDatabaseFull(full);
}

bool State::LogFull() const
{
    return ReportsFullFlags() ? m_logFull : m_values->LogFull();
}

void State::SetLogFull(bool full)
{
    if (ReportsFullFlags())
        m_logFull = full;
    else
        m_values->SetLogFull(full);
}

void State::GetFillingLevels(qint32 &lDataCold, qint32 &lDataMedium, qint32 &lDataHot,
                             qint32 &lLogCold, qint32 &lLogMedium, qint32 &lLogHot,
                             qint32 &lSessionsCold, qint32 &lSessionsMedium, qint32 &lSessionsHot)
{
    m_values->GetFillingLevels(lDataCold, lDataMedium, lDataHot, lLogCold, lLogMedium, lLogHot,
                               lSessionsCold, lSessionsMedium, lSessionsHot);
}

bool State::Refresh(bool WithInfo)
{
    // This copy outlasts m_parent, which CleanUp may null while a command runs; the version check
    // and the event below still need the database.
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    // Handlers of the event may clean the database up; it must live to the end of this call.
    const std::shared_ptr<zemobjects::Database> keepAlive = database->weak_from_this().lock();

    bool result = false;
    // Cleared before sending, so a failed command leaves unknown instead of the previous state.
    m_values->SetValue(zemDBStateUnknown);
    m_values->SetInfoAvailable(false);
    // Fixed once, so the command sent and the parsing of its reply agree even if m_parent is
    // cleared in between.
    const bool verbose = ReportsFullFlags();
    Result reply;
    const bool stateRead = database->Command(
        verbose ? QStringLiteral("db_state -v") : QStringLiteral("db_state"), &reply);
    if (!stateRead) {
        detail::CopySessionError(*database);
    } else {
        m_databaseFull = false;
        m_logFull = false;
        QString word = QStringLiteral("UNKNOWN");
        // The heading line must be read before the word: "State" then "Online" gives ONLINE, while
        // another heading leaves UNKNOWN.
        if (reply.GetLine().toUpper() == u"STATE")
            word = reply.GetLine().toUpper();
        m_values->SetValue(StateOfWord(word));
        if (verbose) {
            // The reply is consumed in order, log flag first.
            m_logFull = reply.GetPropValueBoolean();
            m_databaseFull = reply.GetPropValueBoolean();
        }
        result = true;
    }

    // A full instance of 7.6 or later answers nothing more until it has room again.
    const bool fullGate = IsFull() && database->Version()->Number() >= zemVersion76;
    // Cleaned up during the wait: nothing more is read of it.
    if (!fullGate && m_parent) {
        if (stateRead && WithInfo)
            result = RefreshFigures(result);
        // Runs without WithInfo too, but not after failed figures; the outcome of RefreshNodes
        // then becomes the result.
        if (result && database->HSNodeIndex() == 0) {
            const auto hotStandby = database->HotStandby();
            if (hotStandby && hotStandby->NodeType(0) == zemHSNTOfficial)
                result = hotStandby->RefreshNodes();
        }
    }
    database->RaiseStateRefreshed();
    return result;
}

} // namespace zemobjects
