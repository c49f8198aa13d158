/*
 * Reads the rows of USERS into an ordered list of user entries and keeps positions and keys in
 * step. The vector owns the entries and gives their order, while the hash finds an entry by key
 * and the entry's own Index leads back to its position, so each change must update all three.
 * SelectStatement and ReadUser depend on the same release checks in the same order, because fields
 * are read by place and not by name. OpenSQLUsers logs on, remembers the owner and fills the list
 * through RefreshSQLUsers; CheckSQLUser logs on, reads one user into m_current and releases the
 * session again.
 */
#include "objects/catalog/SQLUsers.h"

#include "objects/catalog/SQLUser.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServer.h"
#include "objects/session/modDateTime.h"

#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace zemobjects {

namespace {

namespace basic = platform::basic;

const QString EmptyPartText = u"The server announced further users but sent none."_s;
const QString DuplicateRowText = u"The server listed one user name twice."_s;

constexpr int OverflowError = 6;
// The standard SQL code for "no row found". NoRow uses it to tell an empty result from a real
// failure.
constexpr qint32 SqlNoRow = 100;
constexpr qint32 Version740300 = zemVersion7403;
constexpr qint32 Version760003 = zemVersion760003;

// The suffix must match the one that ItemByName and Exists append. A member ANN of STAFF has the
// key STAFF:ANNUSR.
QString KeyOf(const SQLUser &user)
{
    return user.Name() + u"USR"_s;
}

// Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
qint32 WholeNumber(const QString &field)
{
    return basic::CLng(basic::RoundHalfEven(basic::Val(field)));
}

// An OLE date counts days, with the time as the fraction, so the two parts can be added: 36526 for
// 1 January 2000 plus 0.75 is that day at 18:00.
QDateTime DateAndTime(const QString &date, const QString &time)
{
    return basic::FromOleDate(basic::ToOleDate(modDateTime::ParseDate(date))
                              + basic::ToOleDate(modDateTime::ParseTime(time)));
}

bool NoRow(zemobjects::Database &database)
{
    const auto session = database.GetZEMServer();
    return session && session->SQLErrorNumber() == SqlNoRow;
}

} // namespace

qint32 SQLUsers::Count() const
{
    // A larger size would turn into a wrong or negative number in the cast below.
    if (m_entries.size() > size_t(std::numeric_limits<qint32>::max()))
        throw platform::com::AutomationError(OverflowError, u"Overflow"_s);
    return qint32(m_entries.size());
}

qsizetype SQLUsers::OffsetOf(qint32 index) const
{
    // The first test must come before the cast and also catches 0, which the second would let
    // through as offset -1.
    if (index < 1 || size_t(index) > m_entries.size())
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return index - 1;
}

// Keys compare exactly: a name in double quotes keeps its case on the server, so "abc" and
// ABC are two users and both are listed.
qsizetype SQLUsers::OffsetOfKey(const QString &key) const
{
    const auto found = m_byKey.constFind(key);
    if (found == m_byKey.cend())
        return -1;
    // Index counts from 1, so an entry with Index 3 is looked for at offset 2.
    const qsizetype at = qsizetype(found.value()->Index()) - 1;
    // The position counts only if the very same object stands there. SetIndex is public, so the
    // number alone proves nothing.
    if (at >= 0 && size_t(at) < m_entries.size()
        && m_entries[size_t(at)].user.get() == found.value())
        return at;
    // An Index set from outside: the position the hard way.
    for (size_t other = 0; other < m_entries.size(); ++other) {
        if (m_entries[other].user.get() == found.value())
            return qsizetype(other);
    }
    return -1;
}

std::shared_ptr<SQLUser> SQLUsers::Item(qint32 Index) const
{
    return m_entries[size_t(OffsetOf(Index))].user;
}

// An unknown name gives null, whereas Item throws for a position out of range.
std::shared_ptr<SQLUser> SQLUsers::ItemByName(const QString &Name) const
{
    const qsizetype at = OffsetOfKey(Name + u"USR"_s);
    return at < 0 ? nullptr : m_entries[size_t(at)].user;
}

bool SQLUsers::Exists(const QString &sName) const
{
    return OffsetOfKey(sName + u"USR"_s) >= 0;
}

void SQLUsers::Add(std::shared_ptr<SQLUser> oSQLUser)
{
    // Both checks come before the first change, so an Add that throws leaves the list and the
    // entry as they were. RefreshSQLUsers relies on the second one to notice a repeated row.
    if (!oSQLUser)
        throw platform::com::AutomationError::InvalidProcedureCall();
    const QString key = KeyOf(*oSQLUser);
    if (OffsetOfKey(key) >= 0)
        throw platform::com::AutomationError::DuplicateKey();
    oSQLUser->SetParent(this);
    // The hash holds a bare pointer that lives only as long as the vector's shared one. The two
    // must be filled and emptied together.
    m_byKey.insert(key, oSQLUser.get());
    m_entries.push_back({key, oSQLUser});
    // After the push the size equals the new entry's position counted from 1.
    oSQLUser->SetIndex(qint32(m_entries.size()));
}

std::shared_ptr<SQLUser> SQLUsers::NewItem()
{
    auto user = std::make_shared<SQLUser>();
    user->SetParent(this);
    return user;
}

void SQLUsers::RenumberItems(qsizetype from)
{
    for (size_t at = size_t(from); at < m_entries.size(); ++at)
        m_entries[at].user->SetIndex(qint32(at + 1));
}

void SQLUsers::Remove(qint32 lIndex)
{
    const qsizetype at = OffsetOf(lIndex);
    // Holds the user while its entry is erased, which may drop the last other owner.
    const std::shared_ptr<SQLUser> user = m_entries[size_t(at)].user;
    user->CleanUp();
    // Uses the stored key, not the present name, which may have changed since the entry was added.
    // It must precede the erase, after which this offset belongs to the next entry.
    m_byKey.remove(m_entries[size_t(at)].key);
    m_entries.erase(m_entries.begin() + at);
    RenumberItems(at);
}

void SQLUsers::Rename(qint32 lIndex)
{
    const qsizetype at = OffsetOf(lIndex);
    Entry &entry = m_entries[size_t(at)];
    const QString key = KeyOf(*entry.user);
    // Finding the entry itself is fine: its name may not have changed. Only another entry under
    // the new key is a conflict, and it is detected before anything is altered.
    const qsizetype holder = OffsetOfKey(key);
    if (holder >= 0 && holder != at)
        throw platform::com::AutomationError::DuplicateKey();
    m_byKey.remove(entry.key);
    entry.key = key;
    m_byKey.insert(key, entry.user.get());
}

void SQLUsers::Clear()
{
    // The list is already empty when the entries clean up, so a call back into it finds no
    // half-removed state. The local vector keeps them alive until the loop ends.
    std::vector<Entry> entries = std::exchange(m_entries, {});
    m_byKey.clear();
    for (const Entry &entry : entries)
        entry.user->CleanUp();
}

void SQLUsers::CleanUp()
{
    // Clear leaves m_current alone, so it is dropped separately here.
    Clear();
    m_parent = nullptr;
    m_current.reset();
}

QString SQLUsers::SelectStatement() const
{
    if (!m_parent)
        return QString();
    const auto version = m_parent->Version();
    QString statement = u"SELECT GROUPNAME,USERNAME,USERMODE,CONNECTMODE"_s;
    // Each condition here has its twin in ReadUser. Changing only one of them would shift every
    // later field of the row by one or two places.
    if (version->NumberMain() <= zemversion73)
        statement += u",PERMLIMIT,TEMPLIMIT"_s;
    statement += u",MAXTIMEOUT,COSTWARNING,COSTLIMIT"_s;
    // The comparison is strict: the release equal to the constant does not get the column.
    if (version->Number() > Version740300)
        statement += u",DEFAULTCODE"_s;
    statement += u",CREATEDATE,CREATETIME,ALTERDATE,ALTERTIME,PWCREADATE,PWCREATIME"_s;
    if (version->Number() > Version760003)
        statement += u",ISREPLICATIONUSER"_s;
    return statement + u" FROM USERS"_s;
}

std::shared_ptr<SQLUser> SQLUsers::ReadUser(Result &result) const
{
    const auto version = m_parent->Version();
    auto user = std::make_shared<SQLUser>();
    user->SetGroupname(result.GetField2());
    user->SetUserName(result.GetField2());
    user->SetUserModeString(result.GetField2());
    user->SetUserConnectString(result.GetField2());
    if (version->NumberMain() <= zemversion73) {
        user->SetPermLimit(WholeNumber(result.GetField3()));
        user->SetTempLimit(WholeNumber(result.GetField3()));
    }
    user->SetMaxTimeout(WholeNumber(result.GetField3()));
    user->SetCostWarning(WholeNumber(result.GetField3()));
    user->SetCostLimit(WholeNumber(result.GetField3()));
    if (version->Number() > Version740300) {
        user->SetDefaultCodeString(result.GetField2());
        // Keeps the code as the server has it, so that Alter can later tell a change back to the
        // default from a user that never had a code.
        user->SetServerDefaultCode(user->DefaultCode());
    }
    // Three pairs of date and time, in the order of the SELECT: created, altered, password
    // changed.
    QString parts[6];
    for (QString &part : parts)
        part = result.GetField2();
    user->SetCreateDate(DateAndTime(parts[0], parts[1]));
    user->SetAlterDate(DateAndTime(parts[2], parts[3]));
    user->SetPwdCreateDate(DateAndTime(parts[4], parts[5]));
    if (version->Number() > Version760003)
        user->SetIsReplicationUser(result.GetField2().toUpper() == u"YES");
    // Moves on to the next row. Without it the reading loop would never reach the end of the data.
    result.NextLine();
    return user;
}

bool SQLUsers::CheckSQLUser(const QString &sUsername, const QString &sPassword)
{
    // A stale entry must never answer for this check.
    m_current.reset();
    zemobjects::Database *database = m_parent;
    if (!database || !database->SQLConnect(sUsername, sPassword))
        return false;
    Result result;
    // The name is compared in upper case, so a logon as mona finds the row of MONA.
    bool ok = database->SQLExecute(SelectStatement() + u" WHERE USERNAME="_s
                                       + basic::SqlStringLiteral(sUsername.toUpper()),
                                   &result);
    if (ok) {
        if (!result.EndOfData())
            m_current = ReadUser(result);
    } else {
        // The logon itself succeeded, so a missing row still counts as success, with Current left
        // null.
        ok = NoRow(*database);
    }
    // A copy by value, because releasing the session may overwrite the error that the caller is to
    // see.
    const LastError error = *database->LastError();
    database->SQLRelease();
    *database->LastError() = error;
    return ok;
}

bool SQLUsers::OpenSQLUsers(const QString &sUsername, const QString &sPassword)
{
    Clear();
    zemobjects::Database *database = m_parent;
    if (!database || !database->SQLConnect(sUsername, sPassword))
        return false;
    // Remembered so that a later refresh can select by the same owner without a new logon.
    m_loginUser = sUsername;
    return RefreshSQLUsers();
}

bool SQLUsers::RefreshSQLUsers()
{
    Clear();
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    Result result;
    bool more = false;
    bool ok = database->SQLExecute(SelectStatement() + u" WHERE OWNER="_s
                                       + basic::SqlStringLiteral(m_loginUser.toUpper()),
                                   &result, &more);
    try {
        while (ok) {
            // Compared after the part is read, to see whether it brought any entry.
            const qsizetype before = qsizetype(m_entries.size());
            while (!result.EndOfData())
                Add(ReadUser(result));
            if (!more)
                return true;
            // A server that announces more without sending any would be asked forever.
            if (qsizetype(m_entries.size()) == before) {
                database->LastError()->SetLibraryError(EmptyPartText);
                Clear();
                return false;
            }
            // A failed fetch ends the loop and goes on to the NoRow check, which decides between a
            // complete list and an error.
            ok = database->SQLFetch(result, &more);
        }
    } catch (const platform::com::AutomationError &) {
        database->LastError()->SetLibraryError(DuplicateRowText);
        Clear();
        return false;
    }
    // No further row ends the list as well.
    if (NoRow(*database))
        return true;
    // A partly read list is not kept, so a caller sees either all users or none.
    Clear();
    return false;
}

bool SQLUsers::CloseSQLUsers()
{
    return m_parent && m_parent->SQLRelease();
}

} // namespace zemobjects
