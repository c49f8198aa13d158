#pragma once

// The widget-free rules of the volume page: proposals for a new volume, the next location,
// the device types offered, which fields may be edited, and when OK may be pressed.

#include "objects/configuration/Volume.h"
#include "objects/session/Database.h"

#include <QString>

#include <vector>

namespace zemviews {

enum ZEMVolumesModeConstants : qint32 {
    zemVolumesModeDefault = 0,
    zemVolumesModeData = 1,
    zemVolumesModeLog = 2,
    zemVolumesModeInit = 3,
    zemVolumesModeLogMode = 4,
};

namespace volumepage {

// What the page reads of a volume slot; kept apart from Volume so that the rules can be tried
// on any combination.
struct VolumeFacts
{
    QString name;
    qint32 number = 0;
    zemobjects::ZEMVolumeClassConstans deviceClass = zemobjects::zemVolumeClassUnknown;
    bool exists = false;
    QString location;
    zemobjects::ZEMVolumeTypeConstants deviceType = zemobjects::zemVolumeTypeUnknown;
    qint32 sizePages = 0;
    bool mirrored = false;
    bool mirroredExists = false;
    QString mirroredLocation;
    zemobjects::ZEMVolumeTypeConstants mirroredType = zemobjects::zemVolumeTypeUnknown;
};

VolumeFacts FactsOf(const zemobjects::Volume &volume);

struct Proposals
{
    QString location;
    zemobjects::ZEMVolumeTypeConstants type = zemobjects::zemVolumeTypeFile;
    qint32 sizePages = 0;
    QString mirrorLocation;
    zemobjects::ZEMVolumeTypeConstants mirrorType = zemobjects::zemVolumeTypeFile;
};

// The location after a previous one: its last number counted up, else the text with "2".
QString NextLocation(const QString &location);
Proposals GetVolumeDefaults(const VolumeFacts &volume, const VolumeFacts *previous, qint32 mode);

struct TypeEntry
{
    QString caption;
    zemobjects::ZEMVolumeTypeConstants code;
};
std::vector<TypeEntry> TypeEntries(zemobjects::ZEMOSConstants os,
                                   zemobjects::ZEMDatabaseInstanceTypeConstants instanceType,
                                   zemobjects::ZEMVolumeClassConstans deviceClass);
// Position of the first entry with the code, -1 when none has it.
int TypeIndex(const std::vector<TypeEntry> &entries, zemobjects::ZEMVolumeTypeConstants code);

// How a type is shown: a list to choose from (when it holds more than one entry) or a text.
enum class TypeShown { Chooser, Text };

struct FieldStates
{
    bool sizeEditable = false;
    bool locationEditable = false;
    TypeShown type = TypeShown::Text;
    bool mirrorRowsShown = false;
    bool mirrorLocationEditable = false;
    TypeShown mirrorType = TypeShown::Text;
};

// offline: the instance's state is OFFLINE (2).
FieldStates VolumeFieldStates(const VolumeFacts &volume, qint32 mode, bool offline);

// Everything UpdateVolumeOKState compares; texts as typed.
struct EntryInput
{
    FieldStates fields;
    QString sizeText;
    double sizePages = 0;      // the typed size in the remembered unit, in pages
    bool sizeReadable = false; // the size text reads as a number in the user's locale
    QString location;
    zemobjects::ZEMVolumeTypeConstants typeCode = zemobjects::zemVolumeTypeUnknown; // 0: none
    QString mirrorLocation;
    zemobjects::ZEMVolumeTypeConstants mirrorTypeCode = zemobjects::zemVolumeTypeUnknown;
};

// The values the page remembered when it filled its fields.
struct StoredValues
{
    qint32 sizePages = 0;
    QString location;
    zemobjects::ZEMVolumeTypeConstants type = zemobjects::zemVolumeTypeUnknown;
    QString mirrorLocation;
    zemobjects::ZEMVolumeTypeConstants mirrorType = zemobjects::zemVolumeTypeUnknown;
};

// True when OK may be pressed: a first pass that looks for a change and for empty fields,
// then, only after a change, the checks of the values themselves.
bool VolumeEntryValid(const EntryInput &input, const StoredValues &stored);

// A location written the way a Windows server writes paths (a drive letter or a backslash):
// a path on the server, never one of this computer.
bool IsServerFormPath(const QString &location);

// Rounds half to even, as the page does for a size in pages.
qint32 RoundPages(double pages);

} // namespace volumepage
} // namespace zemviews
