/*
 * Builds and queries the list of volume slots of an instance. Refresh reads the limits from the
 * parameters, creates one slot for each possible number of each class, and on an online instance
 * adds usage and I/O figures by SQL. The sums, counts and searches then work on that list alone,
 * telling used slots from free ones by Exists(). Server version decides which parameters, tables
 * and columns are read and whether there is a system slot. Errors met on the way are saved around
 * the closing calls, so the caller sees the first cause.
 */
#include "objects/configuration/Volumes.h"

#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/StateValues.h"
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"

#include <algorithm>

namespace zemobjects {

using namespace Qt::StringLiterals;

namespace {

// Upper bounds for the limits read from servers below zemVersion72: a MAXDATADEVSPACES of 5000
// still gives 1024 slots.
constexpr qint32 MaxLogVolumesBelow72 = 32;
constexpr qint32 MaxDataVolumesBelow72 = 1024;
// Until the instance reports its page size.
constexpr qint32 DefaultPageSize = 8192;

qint32 WholeNumber(const QString &text)
{
    return platform::basic::CLng(platform::basic::Val(text));
}

// Brings a 64-bit sum or difference back into qint32: negative values become 0 and larger ones
// stop at INT32_MAX.
qint32 NonNegative(qint64 value)
{
    return value > 0 ? qint32(std::min<qint64>(value, INT32_MAX)) : 0;
}

} // namespace

// Returns the first match, ignoring case. An empty text matches the first slot that has no
// location, so callers looking for a real volume should pass a name.
std::shared_ptr<Volume> Volumes::ItemByLocation(const QString &sLocation) const
{
    for (const auto &volume : m_list) {
        if (volume->Location().compare(sLocation, Qt::CaseInsensitive) == 0)
            return volume;
    }
    return nullptr;
}

std::shared_ptr<Volume> Volumes::ItemByMirroredLocation(const QString &sLocation) const
{
    for (const auto &volume : m_list) {
        if (volume->MirroredLocation().compare(sLocation, Qt::CaseInsensitive) == 0)
            return volume;
    }
    return nullptr;
}

// Sums the pages of one class over either the existing slots or the new ones. With used set it
// adds the used pages instead of the sizes. New slots are those whose size a caller has set but
// whose location was not in the parameters at the last Refresh.
qint32 Volumes::SumPages(ZEMVolumeClassConstans deviceClass, bool existing, bool used) const
{
    qint64 sum = 0;
    for (const auto &volume : m_list) {
        if (volume->DeviceClass() == deviceClass && volume->Exists() == existing)
            sum += used ? volume->UsedPages() : volume->SizePages();
    }
    return NonNegative(sum);
}

qint32 Volumes::CountExisting(ZEMVolumeClassConstans deviceClass) const
{
    return qint32(std::count_if(m_list.begin(), m_list.end(), [deviceClass](const auto &volume) {
        return volume->DeviceClass() == deviceClass && volume->Exists();
    }));
}

qint32 Volumes::UsedDataVolumes() const
{
    return CountExisting(zemVolumeClassData);
}

qint32 Volumes::DataPages() const
{
    return SumPages(zemVolumeClassData, true);
}

qint32 Volumes::UsedDataPages() const
{
    return SumPages(zemVolumeClassData, true, true);
}

qint32 Volumes::NewDataPages() const
{
    return SumPages(zemVolumeClassData, false);
}

// Pages that may still be added under the data limit: a limit of 1000 with 600 in existing volumes
// leaves 400.
qint32 Volumes::LeftDataPages() const
{
    return NonNegative(qint64(m_maxDataPages) - DataPages());
}

// Also takes off what is planned in new slots: of 400 pages left, 300 planned leave 100, and 500
// planned leave 0.
qint32 Volumes::LeftNewDataPages() const
{
    return NonNegative(qint64(LeftDataPages()) - NewDataPages());
}

// Counts existing and new data slots alike and adds the largest one a second time: sizes of 100,
// 300 and 200 give 600 + 300 = 900.
qint32 Volumes::AfterRestartDataPages() const
{
    qint64 sum = 0;
    qint32 largest = 0;
    for (const auto &volume : m_list) {
        if (volume->DeviceClass() == zemVolumeClassData) {
            sum += volume->SizePages();
            largest = std::max(largest, volume->SizePages());
        }
    }
    return NonNegative(sum + largest);
}

qint32 Volumes::UsedLogVolumes() const
{
    return CountExisting(zemVolumeClassLog);
}

qint32 Volumes::LogPages() const
{
    return SumPages(zemVolumeClassLog, true);
}

qint32 Volumes::NewLogPages() const
{
    return SumPages(zemVolumeClassLog, false);
}

bool Volumes::Dirty() const
{
    return std::any_of(m_list.begin(), m_list.end(),
                       [](const auto &volume) { return volume->Dirty(); });
}

// True once at least one complete slot of each needed class is found; other slots may be
// incomplete.
bool Volumes::Complete() const
{
    const auto version = m_parent ? m_parent->Version() : nullptr;
    // From zemversion74 on Refresh builds no system slot, so that condition counts as met from the
    // start. With an unknown version a system slot is still required, which agrees with Refresh.
    bool system = version && version->Number() >= zemversion74;
    bool log = false;
    bool data = false;
    for (const auto &volume : m_list) {
        if (!volume->Complete())
            continue;
        switch (volume->DeviceClass()) {
        case zemVolumeClassSys:
            system = true;
            break;
        case zemVolumeClassLog:
            log = true;
            break;
        case zemVolumeClassData:
            data = true;
            break;
        default:
            break;
        }
        if (system && log && data)
            return true;
    }
    return false;
}

// Looks only at log slots that exist, and does so whether or not they are flagged as mirrored.
// Without any such slot the result is true.
bool Volumes::CompleteMirroredLog() const
{
    return std::none_of(m_list.begin(), m_list.end(), [](const auto &volume) {
        return volume->DeviceClass() == zemVolumeClassLog && volume->Exists()
               && !volume->CompleteMirrored();
    });
}

// The first free log slot in list order, or null when all are taken. The caller fills it in and
// saves it.
std::shared_ptr<Volume> Volumes::NextUnUsedLogDevSpace() const
{
    for (const auto &volume : m_list) {
        if (volume->DeviceClass() == zemVolumeClassLog && !volume->Exists())
            return volume;
    }
    return nullptr;
}

std::shared_ptr<Volume> Volumes::NextUnUsedDataDevSpace() const
{
    for (const auto &volume : m_list) {
        if (volume->DeviceClass() == zemVolumeClassData && !volume->Exists())
            return volume;
    }
    return nullptr;
}

// Finds the end of the unbroken run of used slots, not the highest used one: with slots 1, 2 and 4
// in use it returns slot 2. If the first slot of the class is free, the result is null.
std::shared_ptr<Volume> Volumes::LastUsed(ZEMVolumeClassConstans deviceClass, bool withMirror) const
{
    std::shared_ptr<Volume> last;
    for (const auto &volume : m_list) {
        if (volume->DeviceClass() != deviceClass)
            continue;
        // With withMirror set, a slot without a mirrored location ends the run just as a free slot
        // does.
        if (!volume->Exists() || (withMirror && volume->MirroredLocation().isEmpty()))
            break;
        last = volume;
    }
    return last;
}

std::shared_ptr<Volume> Volumes::LastUsedLogDevSpace() const
{
    return LastUsed(zemVolumeClassLog, false);
}

std::shared_ptr<Volume> Volumes::LastUsedMirroredLogDevSpace() const
{
    return LastUsed(zemVolumeClassLog, true);
}

std::shared_ptr<Volume> Volumes::LastUsedDataDevSpace() const
{
    return LastUsed(zemVolumeClassData, false);
}

// The order matters: Name() needs number and class to form the key, and the slot's Refresh needs
// the parent to reach the database and the mirror flag to know whether to read a mirror. The slot
// stays in the list even if that Refresh fails.
bool Volumes::Add(qint32 nNumber, ZEMVolumeClassConstans nClass, bool bMirrored)
{
    auto volume = std::make_shared<Volume>();
    volume->SetParent(this);
    volume->SetNumber(nNumber);
    volume->SetDeviceClass(nClass);
    volume->SetMirrored(bMirrored);
    m_list.Add(volume, volume->Name());
    return volume->Refresh();
}

void Volumes::CleanUp()
{
    Clear();
    m_parent = nullptr;
}

// Derives the size from the data page limit. A limit of 185500 gives k = 101, so 202 + (8 - 5) + 4
// = 209 pages; a limit of 0 gives k = 1 and 2 + 7 + 4 = 13.
void Volumes::SystemVolumeSize(qint32 &lPages) const
{
    const qint32 k = m_maxDataPages / 1855 + 1;
    lPages = 2 * k + (8 - k % 8) + 4;
}

// Reads limits and volume entries from a single reply with one "name value" pair per line. Outputs
// whose names do not occur keep the caller's value, except the two slot limits, which then come
// from the number of entries.
bool Volumes::ReadDevsAll(bool &mirroredLog, qint32 &maxLog, qint32 &maxData, qint32 &maxDataPages)
{
    Result result;
    if (!m_parent->Command(u"param_getdevsall"_s, &result))
        return false;
    qint32 logLimit = 0;
    qint32 dataLimit = 0;
    qint32 logLines = 0;
    qint32 dataLines = 0;
    while (!result.EndOfData()) {
        const QString name = result.GetField1(u" "_s);
        const QString value = result.GetField1(u" "_s);
        result.NextLine();
        // Eight characters are enough to tell the names apart and let old and new spellings share
        // a branch. MAXDATADEVSPACES becomes MAXDATAD and MAXDATAPAGES becomes MAXDATAP, so the
        // two stay distinct.
        const QString prefix = name.left(8).toUpper();
        const bool numeric = platform::basic::IsNumeric(value);
        if (prefix == u"LOG_MODE")
            mirroredLog = value.toUpper() == u"DUAL";
        else if (prefix == u"LOG_MIRR")
            mirroredLog = value.toUpper() == u"YES";
        else if ((prefix == u"MAXARCHI" || prefix == u"MAXLOGVO") && numeric)
            logLimit = WholeNumber(value);
        else if ((prefix == u"MAXDATAD" || prefix == u"MAXDATAV") && numeric)
            dataLimit = WholeNumber(value);
        else if (prefix == u"MAXDATAP" && numeric)
            maxDataPages = WholeNumber(value);
        else if (prefix == u"ARCHIVE_" || prefix == u"LOG_VOLU")
            ++logLines;
        else if (prefix == u"DATADEV_" || prefix == u"DATA_VOL")
            ++dataLines;
    }
    // Every configured volume must get a slot, even if the limit is lower or absent: a limit of 2
    // with 3 log entries gives 3.
    maxLog = std::max(logLimit, logLines);
    maxData = std::max(dataLimit, dataLines);
    return true;
}

// Expects open parameters and a parent, both ensured by Refresh. Below zemVersion72 each value is
// a parameter of its own and a missing one fails the read; later servers deliver the limits
// through ReadDevsAll.
bool Volumes::ReadLimits(bool &mirroredData, bool &mirroredLog, qint32 &maxLog, qint32 &maxData,
                         qint32 &maxDataPages)
{
    const auto parameters = m_parent->Parameters();
    const qint32 version = m_parent->Version() ? m_parent->Version()->Number() : 0;
    QString value;
    if (version < zemVersion72) {
        if (!parameters->GetParameter(u"MIRRORED_DATA"_s, value))
            return false;
        mirroredData = value.toUpper() == u"YES";
        if (!parameters->GetParameter(u"LOG_MODE"_s, value))
            return false;
        mirroredLog = value.toUpper() == u"DUAL";
        if (!parameters->GetParameter(u"MAXARCHIVELOGS"_s, value))
            return false;
        maxLog = std::min(WholeNumber(value), MaxLogVolumesBelow72);
        if (!parameters->GetParameter(u"MAXDATADEVSPACES"_s, value))
            return false;
        maxData = std::min(WholeNumber(value), MaxDataVolumesBelow72);
        if (!parameters->GetParameter(u"MAXDATAPAGES"_s, value))
            return false;
        maxDataPages = WholeNumber(value);
        return true;
    }
    // From zemversion74 on data mirroring is not read at all, and mirroredData keeps the value the
    // caller gave it, false in Refresh.
    if (version < zemversion74) {
        if (!parameters->GetParameter(u"_MIRRORED_DATA"_s, value))
            return false;
        mirroredData = value.toUpper() == u"YES";
    }
    return ReadDevsAll(mirroredLog, maxLog, maxData, maxDataPages);
}

// Creates a slot for each number up to the limits, used or not, so that free slots can be offered
// for new volumes. Numbers start at 1 in each class.
bool Volumes::BuildSlots()
{
    for (qint32 number = 1; number <= m_systemVolumes; ++number) {
        if (!Add(number, zemVolumeClassSys, m_mirroredData))
            return false;
    }
    for (qint32 number = 1; number <= m_maxDataVolumes; ++number) {
        if (!Add(number, zemVolumeClassData, m_mirroredData))
            return false;
    }
    for (qint32 number = 1; number <= m_maxLogVolumes; ++number) {
        if (!Add(number, zemVolumeClassLog, m_mirroredLog))
            return false;
    }
    return true;
}

// Rebuilds the list with new Volume objects. Unsaved edits are lost, and usage and I/O figures
// start again at 0 unless bUsage or bIO asks for them. If only the SQL part fails the result is
// false, but the slots are already in place.
bool Volumes::Refresh(bool bUsage, bool bIO)
{
    if (!m_parent)
        return false;
    zemobjects::Database &database = *m_parent;
    const auto parameters = database.Parameters();
    // Only a session opened here is closed again below; one the caller had open stays open.
    const bool opened = !parameters->IsOpen();
    if (opened && !parameters->OpenParams(zemPGNone))
        return false;

    bool mirroredData = false;
    bool mirroredLog = false;
    qint32 maxLog = 0;
    qint32 maxData = 0;
    qint32 maxDataPages = 0;
    const bool read = ReadLimits(mirroredData, mirroredLog, maxLog, maxData, maxDataPages);
    const auto version = database.Version();
    // The limits are stored before the slots are built, since BuildSlots runs up to them and the
    // size of a system slot is computed from m_maxDataPages.
    m_mirroredData = mirroredData;
    m_mirroredLog = mirroredLog;
    m_systemVolumes = version && version->Number() >= zemversion74 ? 0 : 1;
    m_maxLogVolumes = maxLog;
    m_maxDataVolumes = maxData;
    m_maxDataPages = maxDataPages;
    Clear();
    const bool ok = read && BuildSlots();
    if (!ok)
        detail::CopySessionError(database);
    if (opened) {
        // Closing the parameters may change the last error, so the cause of a failure is kept
        // across it.
        const auto error = detail::LastErrorSnapshot::Take(database);
        parameters->CloseParams();
        if (!ok)
            error.Restore(database);
    }
    if (!ok)
        return false;

    const auto state = database.State();
    // Usage and I/O come from SQL, so they are skipped when the instance is not online or is full.
    // That is not a failure, because the definitions have been read.
    if (state->Value() != zemDBStateOnline || !(bUsage || bIO) || state->IsFull())
        return true;
    if (!database.SQLConnect())
        return false;
    bool result = true;
    if (bUsage)
        result = ReadUsage();
    if (bIO && result)
        result = ReadIO();
    // Same care as with the parameters: the error of a failed query has to survive the release of
    // the session.
    const auto error = detail::LastErrorSnapshot::Take(database);
    database.SQLRelease();
    if (!result)
        error.Restore(database);
    return result;
}

// Finds the slot for a name reported by the server. The location is tried first; if it does not
// match, a name such as "DAT_0003" is turned into the key DATA0003, and with withLog "LOG_007"
// into LOG007. Other names give null, and the caller skips the row.
std::shared_ptr<Volume> Volumes::SlotOfRow(const QString &name, bool withLog) const
{
    if (auto volume = ItemByLocation(name))
        return volume;
    QString key;
    const double number = platform::basic::Val(platform::basic::Mid(name, 5));
    if (name.startsWith(u"DAT_"))
        key = u"DATA"_s + platform::basic::FormatZeroPadded(number, 4);
    else if (withLog && name.startsWith(u"LOG_"))
        key = u"LOG"_s + platform::basic::FormatZeroPadded(number, 3);
    return !key.isEmpty() && m_list.Exists(key) ? m_list.Item(key) : nullptr;
}

// Fills the used pages of the data slots. Servers below zemVersion76 report a name and a page
// count; later ones report the volume number and a size that has to be converted into pages.
bool Volumes::ReadUsage()
{
    const qint32 version = m_parent->Version() ? m_parent->Version()->Number() : 0;
    const QString statement
        = version < zemVersion75 ? u"SELECT DEVSPACENAME,USED_PAGES FROM SYSDD.DEVSPACESTATISTICS"_s
          : version < zemVersion76 ? u"SELECT VOLUMENAME,USED_PAGES FROM SYSDD.VOLUMESTATISTICS"_s
                                   : u"SELECT ID,USEDSIZE FROM SYSINFO.DATAVOLUMES"_s;
    Result result;
    if (!m_parent->SQLExecute(statement, &result))
        return false;
    // A page size that is not known yet must not divide by zero.
    const qint32 pageSize = m_parent->PageSize() >= 1024 ? m_parent->PageSize() : DefaultPageSize;
    while (!result.EndOfData()) {
        // The fields are read one after another, so the order of these calls must follow the
        // column order in the statement.
        const QString first = result.GetField2();
        const QString second = result.GetField2();
        result.NextLine();
        if (version < zemVersion76) {
            if (const auto volume = SlotOfRow(first, false))
                volume->SetUsedPages(WholeNumber(second));
        } else {
            const QString key
                = u"DATA"_s + platform::basic::FormatZeroPadded(platform::basic::Val(first), 4);
            // The size is divided by the kilobytes in a page: with 8192-byte pages a value of 800
            // gives 800 / 8 = 100 pages.
            if (m_list.Exists(key))
                m_list.Item(key)->SetUsedPages(
                    platform::basic::CLng(platform::basic::Val(second) / (pageSize / 1024.0)));
        }
    }
    return true;
}

// Fills the read and write counters. Unlike ReadUsage it passes withLog, so rows named "LOG_" can
// reach their log slots as well.
bool Volumes::ReadIO()
{
    const qint32 version = m_parent->Version() ? m_parent->Version()->Number() : 0;
    const QString statement
        = version < zemVersion75
              ? u"SELECT DEVNAME,READS,READPAGES,WRITES,WRITEPAGES FROM SYSMON_IOACCESS"_s
              : u"SELECT DEVICENAME,READS,READPAGES,WRITES,WRITEPAGES FROM SYSMON_IOACCESS"_s;
    Result result;
    if (!m_parent->SQLExecute(statement, &result))
        return false;
    while (!result.EndOfData()) {
        const QString name = result.GetField2();
        const qint32 reads = WholeNumber(result.GetField2());
        const qint32 readPages = WholeNumber(result.GetField2());
        const qint32 writes = WholeNumber(result.GetField2());
        const qint32 writePages = WholeNumber(result.GetField2());
        result.NextLine();
        if (const auto volume = SlotOfRow(name, true)) {
            volume->SetReads(reads);
            volume->SetReadPages(readPages);
            volume->SetWrites(writes);
            volume->SetWritePages(writePages);
        }
    }
    return true;
}

// The state value held on the client side is changed only after the server accepted the command,
// so a refused command leaves it as it was.
bool Volumes::SendAutoExtend(const QString &command, ZEMBooleanConstants value)
{
    if (!m_parent)
        return false;
    if (!m_parent->Command(command)) {
        detail::CopySessionError(*m_parent);
        return false;
    }
    m_parent->State()->StateValues()->SetAutoExtend(value);
    return true;
}

bool Volumes::SetAutoExtendOn(qint32 lPercent)
{
    return SendAutoExtend(u"auto_extend on "_s + QString::number(lPercent), zemBooleanTrue);
}

bool Volumes::SetAutoExtendOff()
{
    return SendAutoExtend(u"auto_extend off"_s, zemBooleanFalse);
}

// Gives a mirrored system slot a default mirror if it has none, for example the file SYS_M_001 for
// slot 1. Only the first system slot is looked at, and a list without one needs nothing and
// returns true.
bool Volumes::CheckSysVolume()
{
    for (const auto &volume : m_list) {
        if (volume->DeviceClass() != zemVolumeClassSys)
            continue;
        if (!volume->Mirrored() || volume->MirroredExists())
            return true;
        volume->SetMirroredLocation(u"SYS_M_"_s
                                    + platform::basic::FormatZeroPadded(volume->Number(), 3));
        volume->SetMirroredDeviceType(zemVolumeTypeFile);
        // Saved to the parameters only. Save still demands a complete slot, so this fails if the
        // system slot itself has no location.
        return volume->Save(true);
    }
    return true;
}

} // namespace zemobjects
