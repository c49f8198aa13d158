/*
 * Carries the logic of one volume slot: it reads the slot's definition from the parameters, tells
 * whether a caller's edits are complete or differ from what was read, and writes them back or
 * sends them to the instance. Refresh fills the current fields and a loaded copy beside them, and
 * Dirty compares the two. Save picks its path by server version, instance state and whether the
 * slot already exists. Save, Delete and RealOnlineDelete finish with Refresh, so the fields then
 * show what the parameters hold. They reach the database through the parent and return false
 * without one.
 */
#include "objects/configuration/Volume.h"

#include "objects/configuration/CommandText_p.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/Volumes.h"
#include "objects/configuration/ZEMSRVParam.h"
#include "objects/session/Database.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"

#include <utility>

namespace zemobjects {

using namespace Qt::StringLiterals;

namespace {

struct ClassTexts
{
    const char16_t *name;
    const char16_t *shortName;
    // Width of the number in the slot key. Zero marks a class whose slots have no key, so Name()
    // returns an empty string for it.
    int digits;
};

// By ZEMVolumeClassConstans.
constexpr ClassTexts Classes[]
    = {{u"Unknown", u"", 0}, {u"System", u"SYS", 3}, {u"Log", u"LOG", 3}, {u"Data", u"DATA", 4}};

// Indexed by ZEMVolumeTypeConstants, so the order must follow that enum. The second text is the
// one written to the parameters and commands, and TypeFromLetter maps it back.
constexpr std::pair<const char16_t *, const char16_t *> Types[] = {
    {u"Unknown", u"Unknown"}, {u"File", u"F"}, {u"Raw", u"R"}, {u"Link", u"L"}, {u"Archive", u"A"}};

// The class value is used directly as the index, so the order of Classes must follow the enum, and
// the bound 4 must grow with the table. A value outside it gives null, which the callers turn into
// an empty text.
const ClassTexts *TextsOf(ZEMVolumeClassConstans deviceClass)
{
    const int index = deviceClass;
    return index >= 0 && index < 4 ? &Classes[index] : nullptr;
}

// An unknown version counts as 0, which sends Save down the path for servers below zemVersion7205.
qint32 VersionNumber(zemobjects::Database &database)
{
    const auto version = database.Version();
    return version ? version->Number() : 0;
}

} // namespace

zemobjects::Database *Volume::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

// Volumes::Add takes this as the key of the slot in its list, so number and class have to be set
// before the slot is added.
QString Volume::Name() const
{
    const ClassTexts *texts = TextsOf(m_class);
    if (!texts || texts->digits == 0)
        return QString();
    return QString::fromUtf16(texts->shortName)
           + platform::basic::FormatZeroPadded(m_number, texts->digits);
}

QString Volume::DeviceClassName() const
{
    const ClassTexts *texts = TextsOf(m_class);
    return texts ? QString::fromUtf16(texts->name) : QString();
}

// The parameters keep a mirror under its own class text, formed by a leading M: Log gives "LOG"
// for the slot and "MLOG" for its mirror.
QString Volume::GetDeviceClassShortName(ZEMVolumeClassConstans lClass, bool bMirrored)
{
    const ClassTexts *texts = TextsOf(lClass);
    if (!texts)
        return QString();
    return (bMirrored ? u"M"_s : QString()) + QString::fromUtf16(texts->shortName);
}

QString Volume::GetDeviceTypeName(ZEMVolumeTypeConstants lType)
{
    const int index = lType;
    return index >= 0 && index < 5 ? QString::fromUtf16(Types[index].first) : QString();
}

QString Volume::GetDeviceTypeShortName(ZEMVolumeTypeConstants lType)
{
    const int index = lType;
    return index >= 0 && index < 5 ? QString::fromUtf16(Types[index].second) : QString();
}

// For a system slot the stored m_sizePages is ignored and the size is computed by the parent from
// its data page limit; without a parent it is 0.
qint32 Volume::SizePages() const
{
    switch (m_class) {
    case zemVolumeClassSys: {
        qint32 pages = 0;
        if (m_parent)
            m_parent->SystemVolumeSize(pages);
        return pages;
    }
    case zemVolumeClassLog:
    case zemVolumeClassData:
        return m_sizePages;
    default:
        return 0;
    }
}

// A system slot keeps no size of its own, so the value passed in is dropped. For an unknown class
// the call changes nothing.
void Volume::SetSizePages(qint32 pages)
{
    if (m_class == zemVolumeClassSys)
        m_sizePages = 0;
    else if (m_class == zemVolumeClassLog || m_class == zemVolumeClassData)
        m_sizePages = pages;
}

qint32 Volume::FreePages() const
{
    // Subtracted in 64 bits and floored at zero: 100 pages with 120 reported as used give 0, not
    // -20.
    const qint64 free = qint64(SizePages()) - m_usedPages;
    return free > 0 ? qint32(free) : 0;
}

// Compares with the state of the last Refresh. Locations that differ only in case count as
// unchanged.
bool Volume::Dirty() const
{
    return m_location.compare(m_loadedLocation, Qt::CaseInsensitive) != 0
           || m_mirroredLocation.compare(m_loadedMirroredLocation, Qt::CaseInsensitive) != 0
           || m_type != m_loadedType || m_mirroredType != m_loadedMirroredType
           || m_sizePages != m_loadedSizePages;
}

// A system slot needs no size here because its size is computed; log and data slots need more than
// 0 pages.
bool Volume::CompleteSlot() const
{
    switch (m_class) {
    case zemVolumeClassSys:
        return !m_location.isEmpty() && m_type != zemVolumeTypeUnknown;
    case zemVolumeClassLog:
    case zemVolumeClassData:
        return !m_location.isEmpty() && m_type != zemVolumeTypeUnknown && m_sizePages > 0;
    default:
        return false;
    }
}

// Does not look at m_mirrored, so it can be asked of a slot whose mirroring is off. Complete() is
// the check that takes the flag into account.
bool Volume::CompleteMirrored() const
{
    return CompleteSlot() && !m_mirroredLocation.isEmpty()
           && m_mirroredType != zemVolumeTypeUnknown;
}

bool Volume::Complete() const
{
    return m_mirrored ? CompleteMirrored() : CompleteSlot();
}

// The match is case-sensitive and starts at File, so the text "Unknown" is never matched as a
// letter.
ZEMVolumeTypeConstants Volume::TypeFromLetter(const QString &letter) const
{
    for (int index = zemVolumeTypeFile; index <= zemVolumeTypeArchive; ++index) {
        if (letter == Types[index].second)
            return ZEMVolumeTypeConstants(index);
    }
    // An empty or unrecognised letter on a system slot is taken as a file; on other classes it
    // leaves the type unknown, and the slot then counts as incomplete.
    return m_class == zemVolumeClassSys ? zemVolumeTypeFile : zemVolumeTypeUnknown;
}

// Everything is cleared first, so a failed read leaves empty fields instead of stale ones. The
// same texts serve both reads; the slot's values are therefore stored before the mirror is read.
bool Volume::Refresh()
{
    m_type = zemVolumeTypeUnknown;
    m_sizePages = 0;
    m_mirroredType = zemVolumeTypeUnknown;
    m_location.clear();
    m_mirroredLocation.clear();
    zemobjects::Database *database = Database();
    bool ok = false;
    if (database) {
        QString location;
        QString type;
        QString size;
        ok = ZEMSRVParam::GetVolume(*database, m_number, GetDeviceClassShortName(m_class, false),
                                    location, type, size);
        if (ok) {
            m_location = location;
            m_type = TypeFromLetter(type);
            if (!size.isEmpty())
                m_sizePages = platform::basic::CLng(platform::basic::Val(size));
            if (m_mirrored) {
                ok = ZEMSRVParam::GetVolume(*database, m_number,
                                            GetDeviceClassShortName(m_class, true), location, type,
                                            size);
                if (ok) {
                    m_mirroredLocation = location;
                    m_mirroredType = TypeFromLetter(type);
                }
            }
        }
    }
    // Existence means that the parameters hold a location that is not blank. Save relies on this
    // flag to tell a changed slot from a new one.
    m_exists = !platform::basic::Trim(m_location).isEmpty();
    m_mirroredExists = !platform::basic::Trim(m_mirroredLocation).isEmpty();
    // The loaded copy is taken even after a failed read, so Dirty() is false right after each
    // Refresh.
    m_loadedType = m_type;
    m_loadedLocation = m_location;
    m_loadedSizePages = m_sizePages;
    m_loadedMirroredType = m_mirroredType;
    m_loadedMirroredLocation = m_mirroredLocation;
    return ok;
}

// The mirror is written only after the slot itself was accepted, and with the same size, since a
// slot has one page count for both.
bool Volume::PutIntoParameters(zemobjects::Database &database)
{
    const QString size = QString::number(m_sizePages);
    bool ok = ZEMSRVParam::AddVolume(database, m_number, GetDeviceClassShortName(m_class, false),
                                     m_location, DeviceTypeShortName(), size);
    if (ok && m_mirrored)
        ok = ZEMSRVParam::AddVolume(database, m_number, GetDeviceClassShortName(m_class, true),
                                    m_mirroredLocation, MirroredDeviceTypeShortName(), size);
    if (!ok)
        detail::CopySessionError(database);
    return ok;
}

// Adds a new slot through one server command, for example "db_adddevice DATA", then location, "F"
// and 1000 for a file of 1000 pages. The slot number is not part of the command.
bool Volume::AddDevice(zemobjects::Database &database)
{
    QString command = u"db_adddevice "_s + GetDeviceClassShortName(m_class, false) + u' '
                      + ZEMSRVParam::QuoteValue(database, m_location) + u' ' + DeviceTypeShortName()
                      + u' ' + QString::number(m_sizePages);
    if (m_mirrored)
        command += u' ' + detail::CommandValue(m_mirroredLocation, false) + u' '
                   + MirroredDeviceTypeShortName();
    if (!database.Command(command)) {
        detail::CopySessionError(database);
        return false;
    }
    return true;
}

// Expects the slot to be in the parameters already, as SaveBelow7205 arranges. It then adds the
// volume to the instance over a utility session, and a failure of either the connect or the
// statement takes the parameter file back.
bool Volume::AddDevspaceBelow7205(zemobjects::Database &database)
{
    QString statement = u"ADD "_s + (m_class == zemVolumeClassLog ? u"LOG"_s : u"DATA"_s)
                        + u" DEVSPACE "_s + platform::basic::SqlStringLiteral(m_location);
    if (m_mirrored)
        statement += u' ' + platform::basic::SqlStringLiteral(m_mirroredLocation);
    statement += u" PAGES "_s + QString::number(m_sizePages);
    bool ok = database.UtilConnect();
    if (ok) {
        ok = database.UtilExecute(statement);
        // Taken before the release, so that the error of the statement can be put back if the
        // release changes it.
        const auto error = detail::LastErrorSnapshot::Take(database);
        database.UtilRelease();
        if (!ok)
            error.Restore(database);
    }
    if (!ok) {
        // The slot is in the parameters but not in the instance: go back to the file before.
        const auto error = detail::LastErrorSnapshot::Take(database);
        database.Parameters()->FileRestore(1);
        // The caller should see why the add failed, not the outcome of restoring the file.
        error.Restore(database);
    }
    return ok;
}

bool Volume::SaveBelow7205(zemobjects::Database &database, bool parametersOnly)
{
    const ZEMDatabaseStateConstants state = database.State()->Value();
    const bool adminOrOnline = state == zemDBStateAdmin || state == zemDBStateOnline;
    const bool offline = state == zemDBStateOffline || state == zemDBStateStoppedIncorrectly;
    // A slot that exists may be rewritten in any state. A new one needs admin or online; offline
    // it is accepted only with parametersOnly, because there is no running instance to add it to.
    if (!m_exists && !adminOrOnline && !(offline && parametersOnly))
        return false;
    if (!PutIntoParameters(database))
        return false;
    // A system slot cannot be added to a running instance; it exists there anyway.
    if (adminOrOnline && !m_exists && !parametersOnly && m_class != zemVolumeClassSys)
        return AddDevspaceBelow7205(database);
    return true;
}

// Stores the edits if they are complete and pass the parameter checks. Whatever the outcome, the
// closing Refresh replaces the fields, so edits that were refused are gone afterwards and a caller
// who wants to retry must set them again.
bool Volume::Save(bool ParametersOnly)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    bool result = false;
    const bool textsOk
        = Complete()
          && ZEMSRVParam::CheckVolume(*database, GetDeviceClassShortName(m_class, true), m_location,
                                      DeviceTypeShortName(), QString())
          && (!m_mirrored
              || ZEMSRVParam::CheckVolume(*database, GetDeviceClassShortName(m_class, true),
                                          m_mirroredLocation, MirroredDeviceTypeShortName(),
                                          QString()));
    // The state is refreshed first because SaveBelow7205 decides by it.
    if (textsOk && database->State()->Refresh(false)) {
        const auto parameters = database->Parameters();
        // Remembered so that a parameter session the caller had open is closed for the write and
        // opened again once it succeeded.
        const bool reopen = parameters->IsOpen();
        if (reopen)
            parameters->CloseParams();
        // From zemVersion7205 on, a new slot goes through db_adddevice alone; an existing one, or
        // a parameters-only save, is written to the parameters.
        if (VersionNumber(*database) >= zemVersion7205)
            result
                = ParametersOnly || m_exists ? PutIntoParameters(*database) : AddDevice(*database);
        else
            result = SaveBelow7205(*database, ParametersOnly);
        if (result && reopen)
            result = parameters->OpenParams(zemPGNone);
    }
    Refresh();
    return result;
}

// With bMirroredOnly just the mirror's entry goes. Otherwise the slot's entry is deleted first,
// and the mirror's follows only if that worked and the slot is mirrored.
bool Volume::Delete(bool bMirroredOnly)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    bool ok;
    if (bMirroredOnly) {
        ok = ZEMSRVParam::DeleteVolume(*database, m_number, GetDeviceClassShortName(m_class, true));
    } else {
        ok = ZEMSRVParam::DeleteVolume(*database, m_number,
                                       GetDeviceClassShortName(m_class, false));
        if (ok && m_mirrored)
            ok = ZEMSRVParam::DeleteVolume(*database, m_number,
                                           GetDeviceClassShortName(m_class, true));
    }
    if (!ok)
        detail::CopySessionError(*database);
    Refresh();
    return ok;
}

// Unlike Delete, this asks the server to drop the volume and uses the long class name, as in
// "db_deletevolume Data 3".
bool Volume::RealOnlineDelete()
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    const bool ok = database->Command(u"db_deletevolume "_s + DeviceClassName() + u' '
                                      + QString::number(m_number));
    if (!ok)
        detail::CopySessionError(*database);
    Refresh();
    return ok;
}

} // namespace zemobjects
