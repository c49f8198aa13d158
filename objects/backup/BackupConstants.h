/*
 * Gives the backup objects a shared set of plain integer codes for save types, devices, results
 * and history entries. BackupResult turns reply texts into the backup and result types, and
 * BackupManager compares the action and backup types of history entries. The enumerations are
 * unscoped, so their members are visible throughout the namespace and each name has to stay unique
 * there.
 */
#pragma once

// The enumerations that the backup objects share.

namespace zemobjects {

// BackupResult::BackupType yields one of the first three only, because a label without a known
// prefix counts as complete.
enum ZEMBackupTypeConstants {
    zemBackupTypeComplete = 0,
    zemBackupTypeIncremental = 1,
    zemBackupTypeLog = 2,
    zemBackupTypeUnknown = 3,
};
enum ZEMDeviceTypeConstants {
    zemDTFile = 0,
    zemDTTape = 1,
    zemDTPipe = 2,
    zemDTUnknown = 3,
    zemDTNoRewind = 4,
};
enum ZEMOverwriteConstants { zemOverwriteNo = 0, zemOverwriteYes = 1 };
enum ZEMAutoLoaderConstants { zemAutoLoaderNo = 0, zemAutoLoaderYes = 1 };
enum ZEMBackupForConstants { zemSaveForRecovery = 0, zemSaveForMigration = 1 };
enum ZEMBackupActionKindConstants {
    zemBAKUnknown = 0,
    zemBAKSingle = 1,
    zemBAKMultiple = 2,
    zemBAKReplace = 3,
};
enum ZEMExtIDStateConstants {
    zemExtIDStateNone = 0,
    zemExtIDStateAvailable = 1,
    zemExtIDStateUnavailable = 2,
    zemExtIDStateUnknown = 3,
};
// The same states under the name that Medium.Replace, Medium.Change and ExternalID use.
enum ZEMExternelIDStateConstants {
    // The numbers match ZEMExtIDStateConstants member for member; change both together.
    zemEBIDNone = 0,
    zemEBIDAvailable = 1,
    zemEBIDUnavailable = 2,
    zemEBIDUnknown = 3,
};
// BackupResult::ResultType uses zemBackupResultTypeError for any return code without an entry in
// its table.
enum ZEMBackupResultTypeConstants {
    zemBackupResultTypeOK = 0,
    zemBackupResultTypeNoLog = 1,
    zemBackupResultTypeIOError = 2,
    zemBackupResultTypeWrongVolume = 3,
    zemBackupResultTypeSkipped = 4,
    zemBackupResultTypeVolumeEnd = 5,
    zemBackupResultTypeWrongLog = 6,
    zemBackupResultTypeNextVolume = 7,
    zemBackupResultTypeError = 8,
};
enum ZEMMediumTypeConstants { zemMediumTypeSingle = 0, zemMediumTypeParallel = 1 };
// What a history read is for; it decides the options of the list commands.
enum ZEMHistoryForConstants {
    zemHFView = 0,
    zemHFViewExt = 1,
    zemHFBackup = 2,
    zemHFRestoreInit = 3,
    zemHFRestore = 4,
};
// The columns of HistoryItem.Text.
enum HistoryColumnConstants {
    // Columns count from 1, so 0 names no column.
    zemBHCSysKey = 1,
    zemBHCLabel = 2,
    zemBHCAction = 3,
    zemBHCLastSavePoint = 4,
    zemBHCFirstCommit = 5,
    zemBHCLastCommit = 6,
    zemBHCStartDate = 7,
    zemBHCStopDate = 8,
    zemBHCLogPage = 9,
    zemBHCFromPage = 10,
    zemBHCToPage = 11,
    zemBHCLogRequired = 12,
    zemBHCMediaName = 13,
    zemBHCSizePages = 14,
    zemBHCVolumes = 15,
    zemBHCResult = 16,
};
// zemBAHistLost ends the search in BackupManager for the last incremental or log save: entries
// older than it are not considered.
enum ZEMBackupActionConstants {
    zemBANone = 0,
    zemBASave = 1,
    zemBARestore = 2,
    zemBAHistLost = 3,
    zemBACheck = 4,
};
enum ZEMRestoreItemTypeConstants { zemRITHistory = 0, zemRITMedium = 1 };

} // namespace zemobjects
