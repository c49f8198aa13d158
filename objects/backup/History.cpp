/*
 * Reads the backup history from the server into a shared list of entries and searches that list.
 * Refresh opens, reads and closes in one call and remembers the server's history date, so that an
 * unchanged history is not read again. The chunked way is OpenHistory, then ReadHistory, then
 * CloseHistory, with the paging flag, the first-call flag and the counters kept between calls.
 * Session commands go through ZEMSRVHistory, and the database is reached through the parent, so
 * without a parent these calls return false.
 */
#include "objects/backup/History.h"

#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/ZEMSRVHistory.h"
#include "objects/session/Database.h"
#include "objects/session/ReplyParts_p.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServer.h"
#include "objects/session/ZEMServerConstants.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace {

// An invalid date and the zero date both stand for "no date known", so neither may take part in
// the cache comparison in Refresh.
bool IsZeroDate(const QDateTime &date)
{
    return !date.isValid() || date == platform::basic::FromOleDate(0);
}

bool NoHistory(zemobjects::Database &database)
{
    const std::shared_ptr<ZEMServer> session = database.GetZEMServer();
    return session && session->ReturnCode() == zemServerErrorNOHISTORY;
}

} // namespace

History::History()
    : m_layout(std::make_shared<HistoryLineLayout>())
{}

History::~History()
{
    CleanUp();
}

zemobjects::Database *History::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

// Made on first use and then shared with callers. The searches below read m_items directly, so
// they create no list and treat a missing one as having no entries.
std::shared_ptr<zemobjects::HistoryItems> History::HistoryItems()
{
    if (!m_items)
        m_items = std::make_shared<zemobjects::HistoryItems>();
    return m_items;
}

const HistoryLineLayout &History::StartLayout(QStringView firstLine)
{
    // Entries hold a pointer to the layout they were read with, so a copy is changed and not the
    // shared object. The copy also supplies the old values for columns that the new first line
    // does not reach.
    m_layout = std::make_shared<HistoryLineLayout>(*m_layout);
    m_layout->Set(firstLine);
    return *m_layout;
}

std::shared_ptr<HistoryItem> History::LastSaveData(bool bHistLost, bool bUntilDate,
                                                   const QDateTime &dUntilDate) const
{
    if (!m_items)
        return nullptr;
    // Walks from the highest position down, so the first match is the one nearest the end of the
    // list.
    for (qint32 position = m_items->Count(); position >= 1; --position) {
        const std::shared_ptr<HistoryItem> item = m_items->Item(position);
        const ZEMBackupActionConstants action = item->ActionType();
        // With bHistLost a history-lost mark ends the search, so a save that lies before the mark
        // is not returned. Without it the mark is passed over, as its action is not a save.
        if (action == zemBAHistLost && bHistLost)
            return nullptr;
        if (action == zemBASave && item->ReturnCode() == 0
            && item->BackupType() == zemBackupTypeComplete
            && (!bUntilDate || item->DBStamp1() <= dUntilDate))
            return item;
    }
    return nullptr;
}

std::shared_ptr<HistoryItem> History::ItemBySysKeyAndLabel(const QString &SysKey,
                                                           const QString &Label) const
{
    if (!m_items)
        return nullptr;
    for (qint32 position = m_items->Count(); position >= 1; --position) {
        const std::shared_ptr<HistoryItem> item = m_items->Item(position);
        if (item->SysKey() == SysKey && item->Label() == Label)
            return item;
    }
    return nullptr;
}

bool History::OpenHistory(qint32 lHistoryFor)
{
    // Empties the list in place, even if opening then fails; a caller that holds the list sees it
    // empty too.
    HistoryItems()->Clear();
    m_mode = lHistoryFor;
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    if (!ZEMSRVHistory::OpenHistory(*database, lHistoryFor)) {
        detail::CopySessionError(*database);
        return false;
    }
    m_lineCounter = 0;
    m_firstCall = true;
    m_paging = true;
    return true;
}

// With a server that can list newest first, one call reads one chunk. Otherwise the call loops
// until paging ends, and a further call returns false.
bool History::ReadHistory()
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    const bool inverted = InvertedPossible();
    if (!inverted && !m_paging)
        return false;
    do {
        if (!m_firstCall && !detail::MayReadNextPart(*database, m_parts, true)) {
            m_paging = false;
            return false;
        }
        if (!ZEMSRVHistory::ReadHistoryChunk(*database, m_mode, *this, m_firstCall, m_paging,
                                              m_lineCounter))
            return false;
        // The first reply sets the count to 1, which drops the count of an earlier read, since
        // OpenHistory does not reset it. Both values change only after a successful chunk.
        m_parts = m_firstCall ? 1 : m_parts + 1;
        m_firstCall = false;
    } while (!inverted && m_paging);
    // AddItemFirst leaves an entry without a position, so positions are given in one pass once the
    // last chunk is in.
    if (!inverted)
        HistoryItems()->RenumberItems();
    return true;
}

bool History::CloseHistory()
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    if (ZEMSRVHistory::CloseHistory(*database))
        return true;
    detail::CopySessionError(*database);
    return false;
}

bool History::Refresh(qint32 lHistoryFor, bool bAlways)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    // The zero date stays when bAlways is set or the server gives no date. It is then cached after
    // a good read, and the next Refresh cannot take the shortcut.
    QDateTime date = platform::basic::FromOleDate(0);
    if (!bAlways) {
        QDateTime serverDate;
        if (ZEMSRVHistory::GetHistoryDate(*database, serverDate)) {
            date = serverDate;
            // With a cached date of 10:00, a server date of 10:00 keeps the list, while 10:05 the
            // same day leads to a new read.
            if (!IsZeroDate(date) && !IsZeroDate(m_cachedDate) && m_cachedDate >= date)
                return true;
        }
    }
    HistoryItems()->Clear();
    if (!ZEMSRVHistory::OpenHistory(*database, lHistoryFor)) {
        // A server without any history counts as a successful read with an empty list, and its
        // date is cached as after any other read.
        if (NoHistory(*database)) {
            m_cachedDate = date;
            return true;
        }
        detail::CopySessionError(*database);
        return false;
    }
    const bool read = ZEMSRVHistory::ReadHistory(*database, lHistoryFor, *this);
    if (read)
        m_cachedDate = date;
    // Its own failure must not hide the read's error.
    const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*database);
    ZEMSRVHistory::CloseHistory(*database);
    error.Restore(*database);
    return read;
}

// The tests run in rising order, so each band starts where the one before ended. Number 0x07040300
// with patch 30 qualifies, but 0x07040200 with patch 30 does not, as its band asks for 43.
bool History::InvertedPossible() const
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    const std::shared_ptr<zemobjects::Version> version = database->Version();
    const qint32 number = version->Number();
    const qint32 patch = qint32(platform::basic::Val(version->Patch().toString()));
    if (number < 0x07030000)
        return false;
    if (number < 0x07040300)
        return patch >= 43;
    if (number < 0x07040400)
        return patch >= 30;
    if (number < 0x07050000)
        return patch >= 3;
    return true;
}

void History::CleanUp()
{
    // Entries may outlive this object in a caller's hands. Cleaning the list clears their raw
    // pointer back to it before the list is let go.
    if (m_items)
        m_items->CleanUp();
    m_items.reset();
    m_parent = nullptr;
}

} // namespace zemobjects
