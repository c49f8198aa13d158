/*
 * Decides what a volume page proposes, which fields can be edited and whether the entry may be
 * accepted, without touching a widget. FactsOf copies a Volume into plain values, and
 * GetVolumeDefaults and VolumeFieldStates work on that copy. The field states come back in through
 * EntryInput, because VolumeEntryValid checks sizes and locations according to what was editable
 * or shown. The functions keep no state between calls, so each result depends on the arguments
 * alone.
 */
#include "views/configuration/frmPPGVolumeRules.h"

#include <cmath>
#include <limits>

namespace zemviews::volumepage {

using namespace Qt::StringLiterals;
using namespace zemobjects;

namespace {

// Fifteen decimal digits plus one always fit in a qint64, so the counting in NextLocation cannot
// overflow.
constexpr int MaxCountedDigits = 15;

// Accepts ASCII digits only. QChar::isDigit would also take digits of other scripts.
bool IsDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

// "DAT_" with four digits, "LOG_" and "SYS_" with three; "_M_" for a mirror.
QString FirstLocation(ZEMVolumeClassConstans deviceClass, qint32 number, bool mirror)
{
    // Number 1 gives "DAT_0001" for data and "LOG_M_001" for a log mirror. The width is a minimum,
    // so larger numbers grow longer instead of being cut. A class outside the three cases gets an
    // empty text.
    QString prefix;
    int digits = 3;
    switch (deviceClass) {
    case zemVolumeClassSys:
        prefix = u"SYS_"_s;
        break;
    case zemVolumeClassLog:
        prefix = u"LOG_"_s;
        break;
    case zemVolumeClassData:
        prefix = u"DAT_"_s;
        digits = 4;
        break;
    default:
        return QString();
    }
    if (mirror)
        prefix += u"M_"_s;
    return prefix + u"%1"_s.arg(number, digits, 10, QLatin1Char('0'));
}

ZEMVolumeTypeConstants FileWhenUnknown(ZEMVolumeTypeConstants type)
{
    return type == zemVolumeTypeUnknown ? zemVolumeTypeFile : type;
}

// Case and outer blanks don't count, so retyping "DAT_0001" as " dat_0001 " is no change, and the
// two also clash as location and mirror.
bool SameText(const QString &left, const QString &right)
{
    return left.trimmed().compare(right.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

VolumeFacts FactsOf(const Volume &volume)
{
    VolumeFacts facts;
    facts.name = volume.Name();
    facts.number = volume.Number();
    facts.deviceClass = volume.DeviceClass();
    facts.exists = volume.Exists();
    facts.location = volume.Location();
    facts.deviceType = volume.DeviceType();
    facts.sizePages = volume.SizePages();
    facts.mirrored = volume.Mirrored();
    facts.mirroredExists = volume.MirroredExists();
    facts.mirroredLocation = volume.MirroredLocation();
    facts.mirroredType = volume.MirroredDeviceType();
    return facts;
}

QString NextLocation(const QString &location)
{
    // Searches backwards for the last digit of the file name, stepping over an extension:
    // "DAT_0009.dat" becomes "DAT_0010.dat". A separator ends the search, so digits in a folder
    // name are never counted up: "/vol1/data" becomes "/vol1/data2".
    qsizetype end = location.size();
    while (end > 0 && !IsDigit(location.at(end - 1))) {
        const QChar character = location.at(end - 1);
        if (character == u'\\' || character == u'/')
            return location + u'2';
        --end;
    }
    if (end == 0)
        return location + u'2';
    qsizetype begin = end;
    while (begin > 0 && end - begin < MaxCountedDigits && IsDigit(location.at(begin - 1)))
        --begin;
    const qsizetype digits = end - begin;
    // Padding to the old width keeps leading zeros, while a carry may widen the number: "99"
    // becomes "100".
    const qint64 next = location.mid(begin, digits).toLongLong() + 1;
    return location.left(begin) + u"%1"_s.arg(next, int(digits), 10, QLatin1Char('0'))
           + location.mid(end);
}

Proposals GetVolumeDefaults(const VolumeFacts &volume, const VolumeFacts *previous, qint32 mode)
{
    Proposals proposals;
    if (volume.location.isEmpty() && !volume.exists) {
        if (volume.number == 1) {
            proposals.location = FirstLocation(volume.deviceClass, 1, false);
        } else if (volume.number > 1 && previous) {
            // Type and location follow the previous volume only if that one exists, but its size
            // is taken over either way. Without a previous volume the defaults stay: no location,
            // type File, size 0.
            if (previous->exists) {
                proposals.type = FileWhenUnknown(previous->deviceType);
                proposals.location = NextLocation(previous->location);
            }
            proposals.sizePages = previous->sizePages;
        }
    }
    // Mirror values are proposed only for a mirrored volume, except in log mode, where they are
    // the whole point of the page.
    if (!volume.mirrored && mode != zemVolumesModeLogMode)
        return proposals;
    if (volume.mirroredLocation.isEmpty() && !volume.mirroredExists) {
        if (volume.number == 1) {
            proposals.mirrorLocation = FirstLocation(volume.deviceClass, 1, true);
        } else if (volume.number > 1 && previous
                   && (previous->mirroredExists || mode == zemVolumesModeLogMode)) {
            proposals.mirrorType = FileWhenUnknown(previous->mirroredType);
            proposals.mirrorLocation = NextLocation(previous->mirroredLocation);
        }
    }
    return proposals;
}

std::vector<TypeEntry> TypeEntries(ZEMOSConstants os, ZEMDatabaseInstanceTypeConstants instanceType,
                                   ZEMVolumeClassConstans deviceClass)
{
    std::vector<TypeEntry> entries{{u"File"_s, zemVolumeTypeFile}};
    if (os != zemOSWin32) {
        entries.push_back({u"Raw"_s, zemVolumeTypeRaw});
        entries.push_back({u"Link"_s, zemVolumeTypeLink});
    }
    if (deviceClass == zemVolumeClassData && instanceType == zemInstanceTypeArchive)
        entries.push_back({u"Archive"_s, zemVolumeTypeArchive});
    return entries;
}

int TypeIndex(const std::vector<TypeEntry> &entries, ZEMVolumeTypeConstants code)
{
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].code == code)
            return int(index);
    }
    return -1;
}

FieldStates VolumeFieldStates(const VolumeFacts &volume, qint32 mode, bool offline)
{
    const bool system = volume.deviceClass == zemVolumeClassSys;
    FieldStates states;
    // Log mode edits the mirror alone. Size, location and type keep their locked defaults,
    // whatever the volume's state.
    if (mode == zemVolumesModeLogMode) {
        states.mirrorRowsShown = true;
        states.mirrorLocationEditable = true;
        states.mirrorType = TypeShown::Chooser;
        return states;
    }
    states.mirrorRowsShown = volume.mirrored;
    if (mode == zemVolumesModeInit || !volume.exists) {
        states.sizeEditable = !system;
        states.locationEditable = true;
        states.type = TypeShown::Chooser;
    } else {
        // For an existing volume, size and type stay locked, and the location opens only while the
        // instance is offline.
        states.locationEditable = offline;
    }
    if (mode == zemVolumesModeInit || !volume.mirroredExists) {
        states.mirrorLocationEditable = true;
        states.mirrorType = TypeShown::Chooser;
    } else {
        states.mirrorLocationEditable = offline;
    }
    return states;
}

bool VolumeEntryValid(const EntryInput &input, const StoredValues &stored)
{
    // The first change found ends this pass, skipping the later comparisons and their empty
    // checks. The second pass therefore tests the locations again.
    bool changed = false;
    if (input.fields.sizeEditable) {
        if (input.sizeText.trimmed().isEmpty())
            return false;
        // Comparing doubles exactly is sound for the stored side, since every qint32 has an exact
        // double value.
        changed = input.sizePages != double(stored.sizePages);
    }
    if (!changed && input.fields.locationEditable) {
        if (input.location.trimmed().isEmpty())
            return false;
        changed = !SameText(input.location, stored.location);
    }
    if (!changed)
        changed = input.typeCode != stored.type;
    if (!changed && input.fields.mirrorLocationEditable) {
        if (input.mirrorLocation.trimmed().isEmpty())
            return false;
        changed = !SameText(input.mirrorLocation, stored.mirrorLocation);
    }
    if (!changed)
        changed = input.mirrorTypeCode != stored.mirrorType;
    if (!changed)
        return true;

    // An empty size can get this far only when the size is locked, so it is let through here.
    if (!input.sizeText.trimmed().isEmpty() && (!input.sizeReadable || input.sizePages == 0))
        return false;
    if (input.location.trimmed().isEmpty())
        return false;
    if (input.fields.mirrorRowsShown
        && (input.mirrorLocation.trimmed().isEmpty()
            || SameText(input.mirrorLocation, input.location)))
        return false;
    return true;
}

bool IsServerFormPath(const QString &location)
{
    const QString path = location.trimmed();
    if (path.contains(u'\\'))
        return true;
    // The length test must come before at(1). "C:/data" passes and "/data" does not. The limit of
    // 128 keeps out accented letters, which isLetter accepts.
    return path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter()
           && path.at(0).unicode() < 128;
}

qint32 RoundPages(double pages)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(pages);
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0. Together
    // with the upper limit this keeps the cast in range.
    if (!(rounded >= 0))
        return 0;
    if (rounded > double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return qint32(rounded);
}

} // namespace zemviews::volumepage
