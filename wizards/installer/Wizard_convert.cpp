// Conversions between the template's lists and the instance's parameters, volumes and media,
// and the location placeholders.

#include "wizards/installer/Wizard.h"

#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/configuration/Volume.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/Server.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMInfo.h"
#include "platform/win/MsgBox.h"
#include "settings/InstallTemplate.h"
#include "views/core/modScripting.h"
#include "views/core/modZEMError.h"
#include "wizards/common/modDefaultConfig.h"
#include "wizards/installer/modChecks.h"
#include "wizards/installer/modLocation.h"

#include <QDir>

namespace zeminstaller {

namespace {

// Each byte holds one part of the release, so a plain integer comparison puts releases in order:
// 0x07040000 < 0x07040400 < 0x07050000.
constexpr qint32 Release74 = 0x07040000;
constexpr qint32 Release7404 = 0x07040400;
constexpr qint32 Release75 = 0x07050000;
constexpr qint32 Release76 = 0x07060000;
const QString CrLf = QStringLiteral("\r\n");

// The unknown class leaves the switch and ends in intVolumeClassNone, as does any value without a
// case of its own.
zemsettings::InstallTemplateVolumeClassConstans TemplateClass(zemobjects::ZEMVolumeClassConstans c)
{
    switch (c) {
    case zemobjects::zemVolumeClassSys:
        return zemsettings::intVolumeClassSys;
    case zemobjects::zemVolumeClassData:
        return zemsettings::intVolumeClassData;
    case zemobjects::zemVolumeClassLog:
        return zemsettings::intVolumeClassLog;
    case zemobjects::zemVolumeClassUnknown:
        break;
    }
    return zemsettings::intVolumeClassNone;
}

// A type without a template counterpart becomes intVolumeDeviceTypeNone. VolumesToTemplate calls
// this for volumes other than system volumes, which it stores with no type at all.
zemsettings::InstallTemplateVolumeDeviceTypeConstants TemplateVolumeType(
    zemobjects::ZEMVolumeTypeConstants type)
{
    switch (type) {
    case zemobjects::zemVolumeTypeFile:
        return zemsettings::intVolumeDeviceTypeFile;
    case zemobjects::zemVolumeTypeRaw:
        return zemsettings::intVolumeDeviceTypeRaw;
    case zemobjects::zemVolumeTypeLink:
        return zemsettings::intVolumeDeviceTypeLink;
    default:
        return zemsettings::intVolumeDeviceTypeNone;
    }
}

// Anything that is neither tape nor pipe becomes a file, so a template medium stored with
// intMediumDeviceTypeNone is created as a file medium.
zemobjects::ZEMDeviceTypeConstants InstanceMediumType(
    zemsettings::InstallTemplateMediumDeviceTypeConstants type)
{
    switch (type) {
    case zemsettings::intMediumDeviceTypeTape:
        return zemobjects::zemDTTape;
    case zemsettings::intMediumDeviceTypePipe:
        return zemobjects::zemDTPipe;
    default:
        return zemobjects::zemDTFile;
    }
}

// Unlike InstanceMediumType, an unmatched type is kept as none here and not turned into a file.
// The two are therefore no exact inverses: none in a template becomes file on the instance and
// comes back as file.
zemsettings::InstallTemplateMediumDeviceTypeConstants TemplateMediumType(
    zemobjects::ZEMDeviceTypeConstants type)
{
    switch (type) {
    case zemobjects::zemDTFile:
        return zemsettings::intMediumDeviceTypeFile;
    case zemobjects::zemDTTape:
        return zemsettings::intMediumDeviceTypeTape;
    case zemobjects::zemDTPipe:
        return zemsettings::intMediumDeviceTypePipe;
    default:
        return zemsettings::intMediumDeviceTypeNone;
    }
}

// A template type without a match is passed on as zemBackupTypeUnknown; no backup type is assumed
// for it.
zemobjects::ZEMBackupTypeConstants InstanceBackupType(
    zemsettings::InstallTemplateMediumBackupTypeConstants type)
{
    switch (type) {
    case zemsettings::intMediumBackupTypeComplete:
        return zemobjects::zemBackupTypeComplete;
    case zemsettings::intMediumBackupTypeIncremental:
        return zemobjects::zemBackupTypeIncremental;
    case zemsettings::intMediumBackupTypeLog:
        return zemobjects::zemBackupTypeLog;
    default:
        return zemobjects::zemBackupTypeUnknown;
    }
}

zemsettings::InstallTemplateMediumBackupTypeConstants TemplateBackupType(
    zemobjects::ZEMBackupTypeConstants type)
{
    switch (type) {
    case zemobjects::zemBackupTypeComplete:
        return zemsettings::intMediumBackupTypeComplete;
    case zemobjects::zemBackupTypeIncremental:
        return zemsettings::intMediumBackupTypeIncremental;
    case zemobjects::zemBackupTypeLog:
        return zemsettings::intMediumBackupTypeLog;
    default:
        return zemsettings::intMediumbackupTypeNone;
    }
}

// Skip leaves the template's entry out, Only sends it through Parameter::PutOnly and Direct
// through Parameter::PutDirect.
enum class PutKind { Skip, Only, Direct };

// The name the server release knows, and how the value is put.
PutKind ParameterRule(QString &name, qint32 version, zemobjects::ZEMOSConstants os)
{
    // The log segment size is not carried over in either direction: ParametersToTemplate leaves it
    // out as well.
    if (name == u"LOG_SEGMENT_SIZE")
        return PutKind::Skip;
    // Either spelling is accepted and rewritten to the one for the server's release, so one
    // template serves both sides of the change. With 0x07040300 both names give MAXDATADEVSPACES,
    // with 0x07040400 both give MAXDATAVOLUMES. The log volume limit follows the same pattern.
    if (name == u"MAXDATADEVSPACES" || name == u"MAXDATAVOLUMES")
        name = version < Release7404 ? QStringLiteral("MAXDATADEVSPACES")
                                     : QStringLiteral("MAXDATAVOLUMES");
    else if (name == u"MAXARCHIVELOGS" || name == u"MAXLOGVOLUMES")
        name = version < Release7404 ? QStringLiteral("MAXARCHIVELOGS")
                                     : QStringLiteral("MAXLOGVOLUMES");
    else if (name == u"CACHE_SIZE")
        return version >= Release74 ? PutKind::Only : PutKind::Skip;
    else if (name == u"RESTART_SHUTDOWN")
        return os == zemobjects::zemOSWin32 && version < Release76 ? PutKind::Only
                                                                     : PutKind::Skip;
    else if (name == u"_UNICODE")
        return version >= Release75 ? PutKind::Direct : PutKind::Only;
    // The renamed volume limits and names without a rule of their own end here.
    return PutKind::Only;
}

} // namespace

// Puts the template's values on top of the parameter set that SetParameters has just initialised,
// copied or restored, and has the server check the whole set once at the end. The first refused
// value ends the loop. Closing the parameters is left to SetParameters, which does so only after a
// true result.
bool Wizard::ParametersFromTemplate()
{
    const auto database = Database();
    const auto parameters = database->Parameters();
    const auto list = Template()->Parameters();
    const qint32 version = database->Version()->Number();
    bool ok = true;
    // Stays false when the list is empty or every entry is skipped; CheckParams is then not called
    // and the result is true.
    bool changed = false;
    for (qint32 i = 1; i <= list->Count(); ++i) {
        const auto item = list->Item(i);
        QString name = item->Name();
        // The checks see the name as the template spells it, before ParameterRule may replace it.
        // A failed check leaves at once, past the error report at the end, and values put in
        // earlier rounds are not taken back here.
        if (!CheckName(QStringLiteral("parameter"), name)
            || !CheckValue(QStringLiteral("the parameter ") + name, item->Value()))
            return false;
        // The rule may rewrite name through its reference, so the parameter has to be looked up
        // after this call. Looking it up first would ask an older or newer server for a name of
        // the other release.
        const PutKind kind = ParameterRule(name, version, database->OS());
        if (kind == PutKind::Skip)
            continue;
        const auto parameter = parameters->Item(name);
        ok = kind == PutKind::Direct ? parameter->PutDirect(item->Value(), QString())
                                     : parameter->PutOnly(item->Value(), QString(), true, false);
        // With ok still false, CheckParams is passed over and control reaches the error report
        // below.
        if (!ok)
            break;
        changed = true;
    }
    if (ok && changed)
        ok = parameters->CheckParams();
    if (ok)
        return true;
    // A named bad parameter allows a detailed message with both values. Without one, only the
    // general last error is reported.
    if (!parameters->BadParam().isEmpty()) {
        // The rejected parameter with the value given and the value the server computed.
        const auto error = database->LastError();
        ReportError(zemviews::modZEMError::LastErrorText(*error) + CrLf
                    + QStringLiteral("Parameter ") + parameters->BadParam()
                    + QStringLiteral(": value ") + parameters->UserValue()
                    + QStringLiteral(", computed value ") + parameters->CompValue());
        return false;
    }
    ReportLastError(database->LastError().get());
    return false;
}

// Stores only what differs from the last value, so the template holds the changes and not the full
// set. A parameter with last value 100 and value 200 is added with 200; one with 100 in both is
// left out. The list is cleared first, so earlier entries do not survive.
void Wizard::ParametersToTemplate()
{
    const auto list = Template()->Parameters();
    list->Clear();
    for (const auto &parameter : *Database()->Parameters()) {
        if (parameter->Name() == u"LOG_SEGMENT_SIZE")
            continue;
        if (parameter->Value() != parameter->LastValue())
            list->Add(parameter->Name(), parameter->Value());
    }
}

// Makes the folder that is to hold the given location, not the location itself. True also covers
// the cases where nothing was done, so it is no proof that the folder exists.
bool Wizard::CreateParentFolder(const QString &location)
{
    // The locations of a remote server lie on another computer, so no folder is made for them
    // here.
    if (!IsLocalInstallation())
        return true;
    const QString indep = Server()->ZEMInfo()->IndepDataPath();
    // The separator is worked out from the server's data path and the location together, because
    // the path follows the server's conventions.
    const QString parent
        = modLocation::ParentFolderName(location, modLocation::Separator(indep, location));
    // Only folders of this computer's own form can be made here.
    if (parent.isEmpty() || !QDir::isAbsolutePath(parent) || parent.contains(u'\\'))
        return true;
    // The list of created folders is handed on so that Rollback can remove them again.
    return zemviews::modScripting::CreateFolderPath(parent, m_createdFolders);
}

// Adds the template's volumes to the instance in list order, numbered separately for each class.
// It stops at the first bad location or refused volume; those added before it stay.
bool Wizard::VolumesFromTemplate()
{
    const auto database = Database();
    const auto parameters = database->Parameters();
    const auto list = Template()->Volumes();
    // The next number for each class, starting at 1. The list data, data, log gives data volume 1,
    // data volume 2 and log volume 1.
    qint32 counters[4] = {1, 1, 1, 1};
    for (qint32 i = 1; i <= list->Count(); ++i) {
        const auto volume = list->Item(i);
        // The class value is the index, held within the array's bounds: a value of 5 would use
        // slot 3 and a value of -1 slot 0.
        const int slot = qBound(0, int(volume->Class()), 3);
        const qint32 number = counters[slot];
        if (!CheckValue(QStringLiteral("a volume location"), volume->Location()))
            return false;
        // Placeholders must be resolved first, since both the folder and the server need the real
        // path.
        const QString location = GetRealLocation(volume->Location());
        CreateParentFolder(location);
        QString classWord = volume->ClassStr();
        QString typeLetter = volume->DeviceTypeStr().left(1);
        QString size = QString::number(volume->SizePages());
        // For a system volume the class word, the type letter and the size are fixed, whatever the
        // template says. This fits VolumesToTemplate, which stores such volumes with no type and
        // size 0.
        if (volume->Class() == zemsettings::intVolumeClassSys) {
            classWord = QStringLiteral("SYS");
            typeLetter = QStringLiteral("F");
            size = QStringLiteral("0");
        }
        if (!parameters->AddVolume(number, classWord, location, typeLetter, size)) {
            ReportLastError(database->LastError().get());
            return false;
        }
        ++counters[slot];
    }
    return true;
}

// Replaces the template's volume list with the volumes that exist on the instance. Paths are
// turned into placeholder form, so that the template can be used for an instance with another name
// or data path.
void Wizard::VolumesToTemplate()
{
    const auto list = Template()->Volumes();
    list->Clear();
    for (const auto &volume : *Database()->Volumes()) {
        if (!volume->Exists())
            continue;
        const auto volumeClass = TemplateClass(volume->DeviceClass());
        const QString location = GetPlaceholderLocation(volume->Location());
        // Type and size of a system volume are not kept, because VolumesFromTemplate sets its own
        // values for them.
        if (volumeClass == zemsettings::intVolumeClassSys)
            list->Add(volumeClass, location, zemsettings::intVolumeDeviceTypeNone, 0);
        else
            list->Add(volumeClass, location, TemplateVolumeType(volume->DeviceType()),
                      volume->SizePages());
    }
}

// On Windows, turns complete volumes and their mirrors into file volumes; on other systems it
// changes nothing. It works on the list that SetVolumes refreshed. If a save fails, volumes saved
// before it keep their new type.
bool Wizard::CheckVolumesType()
{
    const auto database = Database();
    if (database->OS() != zemobjects::zemOSWin32)
        return true;
    for (const auto &volume : *database->Volumes()) {
        if (!volume->Complete())
            continue;
        // Only a volume that was really altered is saved, so a configuration that already uses
        // files causes no writes.
        bool changed = false;
        if (volume->DeviceType() != zemobjects::zemVolumeTypeFile) {
            volume->SetDeviceType(zemobjects::zemVolumeTypeFile);
            changed = true;
        }
        // The type of the mirror counts only when the volume has one.
        if (volume->Mirrored() && volume->MirroredDeviceType() != zemobjects::zemVolumeTypeFile) {
            volume->SetMirroredDeviceType(zemobjects::zemVolumeTypeFile);
            changed = true;
        }
        if (changed && !volume->Save(true)) {
            ReportLastError(database->LastError().get());
            return false;
        }
    }
    return true;
}

// Compares the data volumes' size in pages with the minimum. The user sees a message when the
// check objects, and the false result then ends the preparation.
bool Wizard::VolumesCheck()
{
    const auto database = Database();
    const auto volumes = database->Volumes();
    const auto message = modChecks::CheckDataSize(
        volumes->DataPages(), volumes->MinDataPages(), database->PageSize(),
        zemwizcommon::modDefaultConfig::GetPreferredUnit() + 1);
    if (!message)
        return true;
    platform::win::MsgBox(message->text, platform::win::vbExclamation | platform::win::vbOKOnly,
                          message->title);
    return false;
}

// Writes the template's backup media to the instance and stops at the first entry that fails a
// check or cannot be saved; media saved before it remain. The medium for the automatic log backup
// is recognised by its name, trimmed and without regard to case, and only if its backup type is
// log.
bool Wizard::MediaFromTemplate()
{
    const auto database = Database();
    const auto media = database->Backup()->Media();
    const auto tpl = Template();
    const auto list = tpl->Media();
    for (qint32 i = 1; i <= list->Count(); ++i) {
        const auto item = list->Item(i);
        if (!CheckName(QStringLiteral("backup medium"), item->Name())
            || !CheckValue(QStringLiteral("the location of ") + item->Name(), item->Location())
            || !CheckValue(QStringLiteral("the command of ") + item->Name(), item->OSCommand()))
            return false;
        // A medium that already has this name is updated in place, and only a missing one is
        // added. Its attributes are all set again below, so old settings do not show through.
        std::shared_ptr<zemobjects::Medium> medium = media->ItemByName(item->Name(), false);
        if (!medium)
            medium = media->Add(item->Name());
        const QString location = GetRealLocation(item->Location());
        medium->SetLocation(location);
        CreateParentFolder(location);
        medium->SetDeviceType(InstanceMediumType(item->DeviceType()));
        medium->SetBackupType(InstanceBackupType(item->Backuptype()));
        medium->SetSizePages(item->SizePages());
        medium->SetBlocksize(item->BlockSize());
        medium->SetOverwrite(item->Overwrite() ? zemobjects::zemOverwriteYes
                                               : zemobjects::zemOverwriteNo);
        medium->SetAutoLoader(item->AutoLoader() ? zemobjects::zemAutoLoaderYes
                                                 : zemobjects::zemAutoLoaderNo);
        medium->SetOSCommand(item->OSCommand());
        // The server keeps its automatic log backup on a medium marked for it.
        if (tpl->AutoLogBackup() && item->Backuptype() == zemsettings::intMediumBackupTypeLog
            && item->Name().trimmed().compare(tpl->AutoLogLogMediumName().trimmed(),
                                              Qt::CaseInsensitive)
                   == 0)
            medium->SetAutoLog(true);
        // Location, types, sizes and flags have to be set before this call, as nothing later in
        // the round saves them.
        if (!medium->Save()) {
            ReportLastError(database->LastError().get());
            return false;
        }
    }
    // Set only after the whole list went through. Install reads it to avoid writing the media a
    // second time, and Rollback resets it.
    m_mediaWritten = true;
    return true;
}

// Replaces the template's media list with that of the instance. Overwrite and autoloader become
// plain yes or no: any state other than yes is stored as no.
void Wizard::MediaToTemplate()
{
    const auto list = Template()->Media();
    list->Clear();
    for (const auto &medium : *Database()->Backup()->Media()) {
        list->Add(medium->Name(), GetPlaceholderLocation(medium->Location()),
                  TemplateMediumType(medium->DeviceType()),
                  TemplateBackupType(medium->BackupType()), medium->SizePages(),
                  medium->Blocksize(), medium->Overwrite() == zemobjects::zemOverwriteYes,
                  medium->AutoLoader() == zemobjects::zemAutoLoaderYes, medium->OSCommand());
    }
}

// For a remote installation the location comes back unchanged, with any placeholders still in it.
// Locally the data path and the template's database name are filled in.
QString Wizard::GetRealLocation(const QString &sLocation)
{
    if (!IsLocalInstallation())
        return sLocation;
    return modLocation::RealLocation(sLocation, Server()->ZEMInfo()->IndepDataPath(),
                                     Template()->DatabaseName());
}

// The counterpart of GetRealLocation, used when a template is filled from an instance. It relies
// on the same data path and database name, so both directions must keep using the same two values.
QString Wizard::GetPlaceholderLocation(const QString &sLocation)
{
    return modLocation::PlaceholderLocation(sLocation, Server()->ZEMInfo()->IndepDataPath(),
                                            Template()->DatabaseName());
}

} // namespace zeminstaller
