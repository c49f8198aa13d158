/*
 * Holds one backup medium as a list of members, m_subs, and saves, renames, deletes and reads it
 * on the server. The methods here keep at least one member in the list, which the calls of front()
 * rely on. The database is reached through the parent collection, so a medium without a parent
 * fails its server calls. For a restore, m_replaceIndex selects what Change writes to: -1 is the
 * medium itself, 0 and up an entry of m_replacements. Label and result point back to the medium
 * and are detached by DropRunTimeState before they are released.
 */
#include "objects/backup/Medium.h"

#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/backup/NextKey.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/ZEMSRVMedia.h"
#include "objects/configuration/CommandText_p.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"

#include <QStringView>

#include <algorithm>
#include <limits>

namespace zemobjects {

namespace basic = platform::basic;

namespace {

constexpr qint32 Release72 = 0x07020000;

struct ToolPrefix
{
    QStringView prefix;
    QStringView toolType;
};
// A name that starts with one of these belongs to an external tool; ADSM1, for example, gives TSM.
// No prefix is the start of another, so the order does not matter.
constexpr ToolPrefix ToolPrefixes[] = {{u"BACK", u"BACK"}, {u"ADSM", u"TSM"}, {u"NSR", u"NSR"}};

// Ignores case. The pointer leads into the constant table and stays valid; null means no external
// tool.
const ToolPrefix *ToolPrefixOf(const QString &name)
{
    const QString upper = name.toUpper();
    for (const ToolPrefix &entry : ToolPrefixes) {
        if (upper.startsWith(entry.prefix))
            return &entry;
    }
    return nullptr;
}

} // namespace

// The key is drawn once. Clear leaves it alone, so it still identifies the medium after its
// definition is reset.
Medium::Medium()
    : m_key(GLB::NextKey())
{
    Clear();
}

Medium::~Medium()
{
    // A label or result that a caller still holds must not reach a medium that is gone.
    DropRunTimeState(false);
}

zemobjects::Database *Medium::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

// Reading past the end also grows the list: SubName(2) on a single medium leaves three members,
// which makes it parallel. A negative index adds nothing and throws in Sub.
QString Medium::SubName(qint32 i)
{
    if (i >= ParallelCount())
        m_subs.resize(size_t(i) + 1, DefaultSub());
    return Sub(i).subName;
}

void Medium::SetSubName(const QString &subName, qint32 i)
{
    if (i >= ParallelCount())
        m_subs.resize(size_t(i) + 1, DefaultSub());
    Sub(i).subName = subName;
}

// Name G with sub name M1 gives G\M1; without a sub name it is just G.
QString Medium::FullName(qint32 i) const
{
    const QString &subName = Sub(i).subName;
    return subName.isEmpty() ? m_name : m_name + u'\\' + subName;
}

QString Medium::DeviceTypeText(qint32 i) const
{
    return Backup::DeviceTypeText(DeviceType(i));
}

void Medium::SetDeviceTypeText(const QString &text, qint32 i)
{
    SetDeviceType(Backup::DeviceTypeConstant(text), i);
}

QString Medium::BackupTypeText(qint32 i) const
{
    return Backup::BackupTypeText(BackupType(i));
}

void Medium::SetBackupTypeText(const QString &text, qint32 i)
{
    SetBackupType(Backup::BackupTypeConstant(text), i);
}

// Widened to 64 bits before the multiplication, so a large page count cannot overflow. 100 pages
// of 4096 bytes give 400; without a database the result is 0.
qint64 Medium::SizeKB(qint32 i) const
{
    return qint64(SizePages(i)) * PageKB();
}

void Medium::SetSizeKB(qint64 kb, qint32 i)
{
    // Taken first so that a bad index throws even when the page size is not known.
    SubMedium &entry = Sub(i);
    const qint64 pageKB = PageKB();
    // Without a page size the stored value stays, and the division below cannot hit zero.
    if (pageKB <= 0)
        return;
    // Part pages are dropped: 10 KB at 4 KB a page gives 2. Clamping before the cast keeps huge
    // sizes at the 32-bit limit instead of wrapping round.
    entry.sizePages = qint32(std::clamp<qint64>(kb / pageKB, std::numeric_limits<qint32>::min(),
                                                std::numeric_limits<qint32>::max()));
}

QString Medium::OverwriteText(qint32 i) const
{
    return Backup::OverwriteText(Overwrite(i));
}

void Medium::SetOverwriteText(const QString &text, qint32 i)
{
    SetOverwrite(Backup::OverwriteConstant(text), i);
}

QString Medium::AutoLoaderText(qint32 i) const
{
    return Backup::AutoLoaderText(AutoLoader(i));
}

void Medium::SetAutoLoaderText(const QString &text, qint32 i)
{
    SetAutoLoader(Backup::AutoLoaderConstant(text), i);
}

// A stored tool type wins, then the one that the name prefix implies, then NONE.
QString Medium::ToolType(qint32 i) const
{
    const QString &stored = Sub(i).toolType;
    if (!stored.isEmpty())
        return stored;
    const ToolPrefix *prefix = ToolPrefixOf(m_name);
    return prefix ? prefix->toolType.toString() : QStringLiteral("NONE");
}

bool Medium::Extern() const
{
    return ToolPrefixOf(m_name) != nullptr;
}

// Tells whether one more part may be left out. A single medium may be when it holds log backups.
// Of a parallel one at least one member must remain: with three members and one ignored, 1 < 2
// allows another, with two ignored, 2 < 2 does not.
bool Medium::CanIgnore() const
{
    if (!IsParallel())
        return m_subs.front().backupType == zemBackupTypeLog;
    const auto ignored = std::count_if(m_subs.begin(), m_subs.end(),
                                       [](const SubMedium &entry) { return entry.ignored; });
    return ignored < qsizetype(m_subs.size()) - 1;
}

// One member with a sub name already counts as parallel, as a group may consist of a single
// member.
bool Medium::IsParallel() const
{
    return m_subs.size() > 1 || !m_subs.front().subName.isEmpty();
}

qint32 Medium::ParallelIndexBySubName(const QString &sSubName) const
{
    // The member of a single medium has an empty sub name, so an empty search text would match it.
    if (sSubName.isEmpty())
        return -1;
    for (size_t i = 0; i < m_subs.size(); ++i) {
        if (m_subs[i].subName.compare(sSubName, Qt::CaseInsensitive) == 0)
            return qint32(i);
    }
    return -1;
}

qint32 Medium::ParallelIndexByLocation(const QString &sLocation) const
{
    if (sLocation.isEmpty())
        return -1;
    for (size_t i = 0; i < m_subs.size(); ++i) {
        if (m_subs[i].location.compare(sLocation, Qt::CaseInsensitive) == 0)
            return qint32(i);
    }
    return -1;
}

ZEMMediumTypeConstants Medium::MediumType() const
{
    return IsParallel() ? zemMediumTypeParallel : zemMediumTypeSingle;
}

// A single medium needs a name and a location, and i is not looked at. A member of a parallel one
// needs a sub name as well, and a bad index throws.
bool Medium::Complete(qint32 i) const
{
    if (m_name.isEmpty())
        return false;
    if (!IsParallel())
        return !m_subs.front().location.isEmpty();
    const SubMedium &entry = Sub(i);
    return !entry.location.isEmpty() && !entry.subName.isEmpty();
}

qint32 Medium::NameLenMax() const
{
    zemobjects::Database *database = Database();
    const auto version = database ? database->Version() : nullptr;
    // The limit of 8 applies only to a version known to be below 7.2; without a database or
    // version it is 64.
    return version && version->Number() < Release72 ? 8 : 64;
}

QString Medium::AutoLogText() const
{
    return Backup::AutoLogText(m_autoLog);
}

void Medium::SetAutoLogText(const QString &text)
{
    m_autoLog = Backup::AutoLogValue(text);
}

void Medium::SetRestoreItem(std::shared_ptr<zemobjects::RestoreItem> item)
{
    m_restoreItem = std::move(item);
}

// Created on first use with a plain pointer back to this medium, which DropRunTimeState has to cut
// because a caller may keep the label longer.
std::shared_ptr<BackupResult> Medium::Label()
{
    if (!m_label) {
        m_label = std::make_shared<BackupResult>();
        m_label->SetParent(this);
    }
    return m_label;
}

std::shared_ptr<BackupResult> Medium::Result()
{
    if (!m_result) {
        m_result = std::make_shared<BackupResult>();
        m_result->SetParent(this);
    }
    return m_result;
}

QString Medium::ReplaceDeviceTypeText(qint32 n) const
{
    return Backup::DeviceTypeText(ReplaceDeviceType(n));
}

void Medium::SetReplaceDeviceTypeText(const QString &text, qint32 n)
{
    SetReplaceDeviceType(Backup::DeviceTypeConstant(text), n);
}

// Resets the definition and the restore state to one default member. Name, key and parent stay, so
// the medium keeps its place in the collection.
void Medium::Clear()
{
    m_subs.assign(1, DefaultSub());
    m_autoLog = false;
    m_oldDefinition = false;
    m_fromHistory = false;
    m_actionKind = zemBAKUnknown;
    m_first = true;
    DropRunTimeState(true);
    m_replacements.clear();
    m_replaceIndex = -1;
}

bool Medium::Save()
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    // Collected before the put, from the exists flags as they now stand. The chain below stops at
    // the first failure: old names are deleted only once the put has succeeded, and the medium is
    // read back last.
    const QStringList gone = NamesNotWritten();
    return detail::CallFillingError(*database, [&] {
        return ZEMSRVMedia::PutMedium(*database, *this)
               && ZEMSRVMedia::DeleteNames(*database, gone)
               && ZEMSRVMedia::GetMedium(*database, *this);
    });
}

bool Medium::Delete()
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    if (!detail::CallFillingError(*database,
                                  [&] { return ZEMSRVMedia::DeleteMedium(*database, *this); }))
        return false;
    // The collection drops its reference; keep the object alive until the call is done.
    const std::shared_ptr<Medium> self = weak_from_this().lock();
    // Reached only when the server has deleted the definitions, so a failure leaves the medium in
    // the collection.
    if (m_parent)
        m_parent->RemoveMedium(m_index);
    return true;
}

bool Medium::Rename(const QString &NewName)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    // Under a name that differs only in letter case the put overwrites the old definitions.
    const bool sameName = m_name.compare(NewName, Qt::CaseInsensitive) == 0;
    // These names are built from m_name and so must be collected before it changes. With the same
    // name only the members that are not written have to go. With a new one all existing
    // definitions go: renaming G with M1 and M2 to H deletes G\M1 and G\M2.
    QStringList oldNames = NamesNotWritten();
    if (!sameName) {
        oldNames.clear();
        for (qint32 i = 0; i < ParallelCount(); ++i) {
            if (m_subs[size_t(i)].exists)
                oldNames.append(FullName(i));
        }
    }
    const QString oldName = std::exchange(m_name, NewName);
    if (!detail::CallFillingError(*database,
                                  [&] { return ZEMSRVMedia::PutMedium(*database, *this); })) {
        // Nothing was saved under the new name, so the object goes back to the old one.
        m_name = oldName;
        return false;
    }
    // The new definitions are on the server by now, so the new name stays even if deleting the old
    // ones fails.
    return detail::CallFillingError(*database, [&] {
        return ZEMSRVMedia::DeleteNames(*database, oldNames)
               && ZEMSRVMedia::GetMedium(*database, *this);
    });
}

bool Medium::ReadLabel(qint32 Index)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    const QString fullName = FullName(Index);
    // Checked before the name is placed between the quotes of the command.
    if (!detail::CheckCommandTexts(*database, {{u"medium name", fullName}}))
        return false;
    const ZEMDatabaseStateConstants state = database->State()->Value();
    // In these two states the label is read over a utility connection, otherwise with the offline
    // command and without one.
    const bool running = state == zemDBStateAdmin || state == zemDBStateOnline;
    QString command = (running ? QStringLiteral("backup_label \"")
                               : QStringLiteral("backup_labeloffline \""))
                      + fullName + u'"';
    // The number is padded to three digits, so 7 is sent as 007; 0 means that none is given.
    if (m_fileNumber > 0)
        command += u' ' + basic::FormatZeroPadded(m_fileNumber, 3);
    if (running && !database->UtilConnect())
        return false;
    zemobjects::Result result;
    const bool ok = database->Command(command, &result);
    if (!ok)
        detail::CopySessionError(*database);
    if (running) {
        // The release must not overwrite the error of a failed read.
        const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*database);
        database->UtilRelease();
        if (!ok)
            error.Restore(*database);
    }
    // Set only after a successful read, so a failure keeps the label read earlier.
    if (ok)
        Label()->SetData(result.GetText());
    return ok;
}

// Steps through the existing replacements before adding any. With two entries and the index at -1,
// the first two calls move to 0 and 1 and ignore the arguments; the third appends entry 2. An
// empty name at that point returns false and leaves the index where it was.
bool Medium::Replace(const QString &sNewName, const QString &sLocation,
                     ZEMDeviceTypeConstants lDevicetype, qint32 lFileNumber,
                     const QString &sExtID, ZEMExternelIDStateConstants lExtIDState)
{
    if (m_replaceIndex + 1 < ReplaceCount()) {
        ++m_replaceIndex;
        return true;
    }
    if (sNewName.isEmpty())
        return false;
    ++m_replaceIndex;
    return Change(sNewName, sLocation, lDevicetype, lFileNumber, sExtID, lExtIDState);
}

bool Medium::Change(const QString &sNewName, const QString &sLocation,
                    ZEMDeviceTypeConstants lDevicetype, qint32 lFileNumber,
                    const QString &sExtID, ZEMExternelIDStateConstants lExtIDState)
{
    const auto state = ZEMExtIDStateConstants(lExtIDState);
    // No replacement is selected, so the medium itself changes, and of its members only the first.
    if (m_replaceIndex < 0) {
        m_name = sNewName;
        SubMedium &entry = m_subs.front();
        entry.location = sLocation;
        entry.deviceType = lDevicetype;
        m_fileNumber = lFileNumber;
        entry.extId = sExtID;
        entry.extIdState = state;
        return true;
    }
    // Comes first because Replace may have moved the index one past the end, where Replacement
    // throws unless the entry exists.
    SetReplaceName(sNewName, m_replaceIndex);
    ReplaceEntry &entry = Replacement(m_replaceIndex);
    entry.location = sLocation;
    entry.deviceType = lDevicetype;
    entry.fileNumber = lFileNumber;
    entry.extId = sExtID;
    entry.extIdState = state;
    return true;
}

// Cuts the medium off from its collection, after which Database() is null. One blank member
// remains so that front() stays valid for callers that still hold the object.
void Medium::CleanUp()
{
    DropRunTimeState(false);
    m_subs.assign(1, SubMedium());
    m_subs.front().blocksize = 0;
    m_subs.front().created = m_subs.front().modified = basic::FromOleDate(0);
    m_parent = nullptr;
}

Medium::SubMedium Medium::DefaultSub()
{
    SubMedium entry;
    // Unset times are OLE date 0, 30 December 1899, not a null date.
    entry.created = entry.modified = basic::FromOleDate(0);
    return entry;
}

QString Medium::StateText(ZEMExtIDStateConstants state)
{
    // Indexed by the state value, so the order must follow the constants; a value outside the
    // table gives an empty text.
    constexpr QStringView Texts[] = {u"None", u"Available", u"Unavailable", u"Unknown"};
    return state >= 0 && size_t(state) < std::size(Texts) ? Texts[state].toString() : QString();
}

const Medium::SubMedium &Medium::Sub(qint32 i) const
{
    if (i < 0 || i >= ParallelCount())
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return m_subs[size_t(i)];
}

Medium::SubMedium &Medium::Sub(qint32 i)
{
    // as_const selects the const overload with its range check; without it this method would call
    // itself endlessly. The cast is sound because the object here is not const.
    return const_cast<SubMedium &>(std::as_const(*this).Sub(i));
}

const Medium::ReplaceEntry &Medium::Replacement(qint32 n) const
{
    static const ReplaceEntry Empty;
    // Entry 0 can be read before any replacement exists and then gives default values. The
    // overload for writing has no such case, since the empty entry is shared by all media.
    if (n == 0 && m_replacements.empty())
        return Empty;
    if (n < 0 || n >= ReplaceCount())
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return m_replacements[size_t(n)];
}

Medium::ReplaceEntry &Medium::Replacement(qint32 n)
{
    if (n < 0 || n >= ReplaceCount())
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return m_replacements[size_t(n)];
}

// Enlarges the list when needed and never shrinks it: Grow(2) on an empty list adds three entries.
Medium::ReplaceEntry &Medium::Grow(qint32 n)
{
    if (n < 0)
        throw platform::com::AutomationError::SubscriptOutOfRange();
    if (n >= ReplaceCount())
        m_replacements.resize(size_t(n) + 1);
    return m_replacements[size_t(n)];
}

QStringList Medium::NamesNotWritten() const
{
    QStringList names;
    for (qint32 i = 0; i < ParallelCount(); ++i) {
        // A single medium always counts as written. A parallel member without location or sub name
        // does not, and if it exists on the server its name is listed for deletion.
        const bool written = !IsParallel() || Complete(i);
        if (m_subs[size_t(i)].exists && !written)
            names.append(FullName(i));
    }
    return names;
}

qint64 Medium::PageKB() const
{
    const zemobjects::Database *database = Database();
    // A page of 8192 bytes gives 8; 0 stands for no database.
    return database ? database->PageSize() / 1024 : 0;
}

// CleanUp runs before the pointers are released, because callers may share the objects and would
// keep a link to this medium. The restore item is cleaned up only when Clear asks for it; the
// destructor and CleanUp just let go of it.
void Medium::DropRunTimeState(bool cleanUpRestoreItem)
{
    if (m_label)
        m_label->CleanUp();
    if (m_result)
        m_result->CleanUp();
    if (m_restoreItem && cleanUpRestoreItem)
        m_restoreItem->CleanUp();
    m_label.reset();
    m_result.reset();
    m_restoreItem.reset();
}

} // namespace zemobjects
