/*
 * Holds the fixed tables that say which theme icon, corner emblem and tint make up a picture, and
 * hands them out as read-only views. Position is what links an entry to its enumeration value, so
 * an entry put in or taken out shifts all that follow it. The tables are compile-time constants
 * and can be read from any thread, without setup or locking. Icon names are not checked here: a
 * name the theme lacks, as icon or as emblem, shows only when RenderThemePicture returns a null
 * image for it. No entry has both a tint and an emblem.
 */
#include "assets/ThemeIcons.h"

// The picture of every image name, in the order of the enumeration values. Variants of one
// thing (new, locked, changed, not enabled) share the icon and differ by their emblem.

namespace zemassets {

namespace {

// A left out fourth field means tint 0, the icon's own colours. The five BALL_ entries share one
// icon and differ only by tint, while variants such as WEB_REFRESH differ by emblem: at 16 pixels
// the globe fills the picture and view-refresh is drawn 10 x 10 with its top left corner at 6, 6.
// The emblem's design size of 10 leads to the same file as the icon size 16, so REFRESH and
// WEB_REFRESH share one parsed file. Different names may give the same picture, as PROPERTIES and
// Propertie do, so a picture does not tell which entry it came from.
constexpr ThemePicture Images16[] = {
    {"EMPTY", "draw-rectangle", nullptr},
    {"NEW", "document-new", nullptr},
    {"FOLDER_OPEN", "folder-open", nullptr},
    {"FOLDER_NEW", "folder-new", nullptr},
    {"FOLDER_CLOSED", "folder", nullptr},
    {"VIEW_SMALL", "view-list-icons", nullptr},
    {"VIEW_LARGE", "view-preview", nullptr},
    {"VIEW_LIST", "view-list-text", nullptr},
    {"VIEW_DETAILS", "view-list-details", nullptr},
    {"WEB_REFRESH", "globe", "view-refresh"},
    {"WEB_NEXT", "globe", "arrow-right"},
    {"WEB_PREV", "globe", "arrow-left"},
    {"WEB_HOME", "go-home", nullptr},
    {"DB", "application-vnd.oasis.opendocument.database", nullptr},
    {"BALL_GREY", "media-record", nullptr, 0x9A9A9A},
    {"BACKUP_MT_TAPE", "media-optical-data", nullptr},
    {"BACKUP_MT_PIPE", "format-connect-node", nullptr},
    {"BACKUP_MT_FILE", "application-x-tar", nullptr},
    {"BACKUP_ST_PAGES", "view-pages-overview", nullptr},
    {"BACKUP_ST_LOG", "backup", "text-x-changelog"},
    {"BACKUP_ST_DATA", "x-office-spreadsheet", nullptr},
    {"BACKUP_MT_UNKNOWN", "emblem-question", nullptr},
    {"DELETE", "edit-delete", nullptr},
    {"CUT", "edit-cut", nullptr},
    {"COPY", "edit-copy", nullptr},
    {"PASTE", "edit-paste", nullptr},
    {"REFRESH", "view-refresh", nullptr},
    {"FOLDER_UP", "go-parent-folder", nullptr},
    {"EDIT", "document-edit", nullptr},
    {"PROPERTIES", "document-properties", nullptr},
    {"BACKUP_MEDIAGROUP", "drive-multidisk", nullptr},
    {"BACKUP_MEDIUM_NEW", "drive-removable-media", "list-add"},
    {"BACKUP_MEDIAGROUP_NEW", "drive-multidisk", "list-add"},
    {"BACKUP_SAVE", "document-export", nullptr},
    {"BACKUP_RESTORE", "document-import", nullptr},
    {"FILE_SAVE", "document-save", nullptr},
    {"FILE_OPEN", "document-open", nullptr},
    {"DB_WIZARD", "server-database", "tools-wizard"},
    {"DB_REGISTER", "server-database", "list-add"},
    {"BALL_YELLOW", "media-record", nullptr, 0xF0C000},
    {"BALL_RED", "media-record", nullptr, 0xDA4453},
    {"BALL_GREEN", "media-record", nullptr, 0x27AE60},
    {"HelpContents", "help-contents", nullptr},
    {"HelpIndex", "format-list-ordered", nullptr},
    {"INFOS", "help-about", "view-list-details"},
    {"BACKUP_HISTORY", "deep-history", nullptr},
    {"BACKUP", "backup", nullptr},
    {"BACKUP_MEDIA", "drive-removable-media", nullptr},
    {"UNDO", "edit-undo", nullptr},
    {"REDO", "edit-redo", nullptr},
    {"PRINT", "document-print", nullptr},
    {"SMALL_ARROW_RIGHT", "arrow-right", nullptr},
    {"SMALL_CHECK", "emblem-checked", nullptr},
    {"SMALL_ARROW_LEFT", "arrow-left", nullptr},
    {"NONE", "emblem-unavailable", nullptr},
    {"DIAG_KNLTRACE", "tools-report-bug", nullptr},
    {"DIAG_KNLTRACEON", "tools-report-bug", "media-playback-start"},
    {"DIAG_KNLTRACEFLUSH", "tools-report-bug", "document-save"},
    {"DIAG_KNLTRACEOFF", "tools-report-bug", "media-playback-stop"},
    {"DIAG_KNLTRACECLEAR", "tools-report-bug", "edit-clear"},
    {"INFO_IO", "drive-harddisk", "document-swap"},
    {"INFO_LOCKS", "object-locked", nullptr},
    {"INFO_USERS", "system-users", "emblem-information"},
    {"INFO_INFO", "state-information", nullptr},
    {"INFO_DEVICES", "drive-harddisk", "emblem-information"},
    {"INFO_CACHE", "media-flash-memory-stick", nullptr},
    {"INFO_DATA", "x-office-spreadsheet", "dialog-information"},
    {"INFO_LOG", "text-x-changelog", "dialog-information"},
    {"INFO_VERSION", "help-about", nullptr},
    {"USERS", "system-users", nullptr},
    {"MAPCHARSETS", "character-set", nullptr},
    {"PARAMETERS", "document-properties", "configure"},
    {"TERMCHARSETS", "input-keyboard", nullptr},
    {"DEVSPACES", "drive-multipartition", nullptr},
    {"SYSTABLES", "insert-table", nullptr},
    {"CONFIGURATION", "preferences-system", nullptr},
    {"DIAGNOSE", "utilities-system-monitor", nullptr},
    {"BALL_BLUE", "media-record", nullptr, 0x3DAEE9},
    {"MAPCHARSET_NEW", "character-set", "list-add"},
    {"TERMCHARSET_NEW", "input-keyboard", "list-add"},
    {"USER_NEW", "list-add-user", nullptr},
    {"FILES", "folder-text", nullptr},
    {"FILE", "text-x-generic", nullptr},
    {"FILE_VIEW", "document-preview", nullptr},
    {"PARAM_GENERAL", "configure", nullptr},
    {"PARAM_EXTENDED", "adjustlevels", nullptr},
    {"PARAM_SUPPORT", "help-whatsthis", nullptr},
    {"DEVSPACE_SYS", "drive-harddisk-root", nullptr},
    {"DEVSPACE_DATA", "drive-harddisk", nullptr},
    {"DEVSPACE_LOG", "drive-partition", nullptr},
    {"DEVSPACE_DATA_NEW", "drive-harddisk", "list-add"},
    {"DEVSPACE_LOG_NEW", "drive-partition", "list-add"},
    {"HelpSearch", "help-contents", "edit-find"},
    {"SHOWS", "view-statistics", nullptr},
    {"SHOW", "office-chart-bar", nullptr},
    {"SHOW_VIEW", "office-chart-bar", "document-preview"},
    {"DEVSPACE_SYS_NE", "drive-harddisk-root", "list-add"},
    {"DEVSPACE_DATA_NE", "drive-harddisk", "emblem-error"},
    {"DEVSPACE_LOG_NE", "drive-partition", "emblem-error"},
    {"OK", "dialog-ok-apply", nullptr},
    {"CANCEL", "dialog-cancel", nullptr},
    {"COMMAND", "utilities-terminal", nullptr},
    {"INFO", "dialog-information", nullptr},
    {"INFOOK", "dialog-information", "emblem-checked"},
    {"WARNING", "dialog-warning", nullptr},
    {"QUESTION", "dialog-question", nullptr},
    {"ERROR", "dialog-error", nullptr},
    {"STOP", "process-stop", nullptr},
    {"CLOCK", "clock", nullptr},
    {"RENAME", "insert-text", nullptr},
    {"SEARCH", "edit-find", nullptr},
    {"NOTEPAD", "accessories-text-editor", nullptr},
    {"SEARCH_NEXT", "edit-find", "go-down"},
    {"PARAM_GENERAL_CHANGED", "configure", "document-edit"},
    {"PARAM_EXTENDED_CHANGED", "adjustlevels", "document-edit"},
    {"PARAM_SUPPORT_CHANGED", "help-whatsthis", "document-edit"},
    {"UPDSTAT", "view-statistics", "view-refresh"},
    {"INDEXES", "database-index", nullptr},
    {"SEARCH_PREV", "edit-find", "go-up"},
    {"DETAIL_SHOW", "view-visible", nullptr},
    {"DETAIL_HIDE", "view-hidden", nullptr},
    {"GREEN", "state-ok", nullptr},
    {"RED", "state-error", nullptr},
    {"SELECT_ALL", "edit-select-all", nullptr},
    {"SELECT_NONE", "edit-select-none", nullptr},
    {"COLUMN", "edit-table-insert-column-right", nullptr},
    {"COLUMNS", "view-file-columns", nullptr},
    {"CLEAR", "edit-clear", nullptr},
    {"MAINTENANCE", "tools", nullptr},
    {"REINTEGRATE_DEVSPACE", "drive-harddisk", "view-refresh"},
    {"VERIFY", "dialog-ok-apply", "document-preview"},
    {"KNLTRACE_ALL_OFF", "tools-report-bug", "process-stop"},
    {"QUERDESK", "format-text-code", nullptr},
    {"LOGMODE_DEMO", "text-x-changelog", "emblem-question"},
    {"LOGMODE_SINGLE", "text-x-changelog", nullptr},
    {"LOGMODE_DUAL", "document-multiple", "text-x-changelog"},
    {"Server", "network-server", nullptr},
    {"LOGMODE_DUALDEMO", "document-multiple", "emblem-question"},
    {"USER_ZEM", "user-identity", "network-server"},
    {"USER_DBA", "user-identity", "server-database"},
    {"CURRENT_WRITE_POS", "go-jump", nullptr},
    {"PARAMS_EXTSUP", "adjustlevels", "help-whatsthis"},
    {"REFRESH_EXT", "view-refresh", "list-add"},
    {"KNLTRACE_ONLEVEL", "tools-report-bug", "view-statistics"},
    {"SESSIONS", "system-users", "network-connect"},
    {"CONNECT", "network-connect", nullptr},
    {"DISCONNECT", "network-disconnect", nullptr},
    {"PARAM_GENERAL_LOCKED", "configure", "emblem-locked"},
    {"PARAM_EXTENDED_LOCKED", "adjustlevels", "emblem-locked"},
    {"PARAM_SUPPORT_LOCKED", "help-whatsthis", "emblem-locked"},
    {"DATABASES", "folder-database", nullptr},
    {"UserBlue", "im-user", nullptr},
    {"UserGreen", "user-online", nullptr},
    {"UserRed", "user-busy", nullptr},
    {"BoxBlue", "flag-blue", nullptr},
    {"BoxGreen", "flag-green", nullptr},
    {"Propertie", "document-properties", nullptr},
    {"InstanceOLTP", "server-database", nullptr},
    {"InstanceAMB", "server-database", "office-chart-line"},
    {"InstanceKVS", "application-x-archive", nullptr},
    {"InstanceQVB", "view-form", nullptr},
    {"WWW", "globe", nullptr},
    {"Servers", "folder-network", nullptr},
    {"SyncServer", "network-server", "folder-sync"},
    {"ConfigWizard", "preferences-system", "tools-wizard"},
    {"ReadMore", "go-next-skip", nullptr},
    {"ReadAll", "go-last", nullptr},
    {"Next", "media-skip-forward", nullptr},
    {"Previous", "media-skip-backward", nullptr},
    {"HSSNew", "network-server", "list-add"},
    {"HSSOffline", "network-server", "user-offline"},
    {"HSSAdmin", "network-server", "user-away"},
    {"HSSStandby", "network-server", "user-online"},
    {"HSSDelete", "network-server", "edit-delete"},
    {"HSSToOffline", "network-server", "media-playback-stop"},
    {"HSSToStandby", "network-server", "media-playback-start"},
    {"HSSNodes", "network-server", "network-workgroup"},
    {"InfoTable", "insert-table", "dialog-information"},
    {"InfoActivity", "office-chart-area", nullptr},
    {"NewUser", "list-add-user", nullptr},
    {"NewUsergroup", "group", "list-add"},
    {"Usergroup", "user-group-properties", nullptr},
    {"DBAnalyzer", "view-statistics", "system-search"},
    {"CheckBackup", "backup", "checkmark"},
    {"RecoveryInit", "document-import", "emblem-important"},
    {"Snapshot", "camera-photo", nullptr},
    {"SnapshotCreate", "camera-photo", "list-add"},
    {"SnapshotRevert", "camera-photo", "document-revert"},
    {"SnapshotDelete", "camera-photo", "edit-delete"},
};

// At 32 pixels an emblem is 20 x 20 and starts at 12, 12; its file is looked for at size 22 first,
// since 20 is not among the theme sizes. UserBlue is the one tinted entry: the tint turns the
// whole figure of user-identity into a single flat colour, where the 16 pixel table uses the icon
// im-user in its own colours. Usergroup differs between the two tables as well, so equal names do
// not promise equal icons, and a changed icon has to be considered in each table by itself.
constexpr ThemePicture Images32[] = {
    {"Folder", "folder", nullptr},
    {"Databases", "folder-database", nullptr},
    {"File", "text-x-generic", nullptr},
    {"Tape", "media-optical-data", nullptr},
    {"Pipe", "format-connect-node", nullptr},
    {"ParameterGeneral", "configure", nullptr},
    {"ParameterExtended", "adjustlevels", nullptr},
    {"ParameterSupport", "help-whatsthis", nullptr},
    {"ParameterGeneralLocked", "configure", "emblem-locked"},
    {"ParameterExtendedLocked", "adjustlevels", "emblem-locked"},
    {"ParameterSupportLocked", "help-whatsthis", "emblem-locked"},
    {"VolumeSystem", "drive-harddisk-root", nullptr},
    {"VolumeData", "drive-harddisk", nullptr},
    {"VolumeLog", "drive-partition", nullptr},
    {"User", "user-identity", nullptr},
    {"UserLocked", "user-identity", "emblem-locked"},
    {"MapcharSet", "character-set", nullptr},
    {"TermcharSet", "input-keyboard", nullptr},
    {"Server", "network-server", nullptr},
    {"Document", "x-office-document", nullptr},
    {"InstallTemplate", "document-new-from-template", nullptr},
    {"MessageBoxInfo", "dialog-information", nullptr},
    {"MessageBoxQuestion", "dialog-question", nullptr},
    {"MessageBoxExclamation", "dialog-warning", nullptr},
    {"MessageBoxCritical", "dialog-error", nullptr},
    {"Info", "help-about", nullptr},
    {"Exclamation1", "emblem-important", nullptr},
    {"Exclamation2", "data-warning", nullptr},
    {"Stop", "process-stop", nullptr},
    {"Question", "emblem-question", nullptr},
    {"Servers", "folder-network", nullptr},
    {"HSSNodes", "network-server", "network-workgroup"},
    {"UserBlue", "user-identity", nullptr, 0x3DAEE9},
    {"Usergroup", "group", nullptr},
};

// Four of the five use the same icon and emblem as an entry of the 16 pixel table:
// RegistrationWizard as DB_REGISTER, BackupWizard as BACKUP, RecoveryWizard as RecoveryInit, and
// ConfigWizard as its namesake. Changing one side alone makes a wizard's large and small pictures
// differ. At 48 pixels the emblem is 30 x 30 and starts at 18, 18, with size 32 tried first for
// its file.
constexpr ThemePicture Images48[] = {
    {"RegistrationWizard", "server-database", "list-add"},
    {"InstallationWizard", "system-software-install", nullptr},
    {"BackupWizard", "backup", nullptr},
    {"RecoveryWizard", "document-import", "emblem-important"},
    {"ConfigWizard", "preferences-system", "tools-wizard"},
};

// The white forms (2, 4, 6) take the icon of the instance before them and are washed out
// when the strip is made; the marks are drawn small into their corner of the cell.
constexpr ThemePicture Instances[] = {
    {"OLTP", "server-database", nullptr},
    {"OLTPWhite", "server-database", nullptr},
    {"AMB", "application-vnd.oasis.opendocument.database", nullptr},
    {"AMBWhite", "application-vnd.oasis.opendocument.database", nullptr},
    {"Archive", "application-x-archive", nullptr},
    {"ArchiveWhite", "application-x-archive", nullptr},
    {"Grey", "media-record", nullptr, 0x9A9A9A},
    {"Red", "media-record", nullptr, 0xDA4453},
    {"Yellow", "media-record", nullptr, 0xF0C000},
    {"Green", "media-record", nullptr, 0x27AE60},
    {"Wait", "clock", nullptr, 0x1D63B5},
    {"HotStandby", "state-sync", nullptr},
    {"InfoOK", "state-ok", nullptr},
    {"InfoWarning", "state-warning", nullptr},
};

// Same names in the same order as DialogMessages below, so an index means the same message in
// both. They differ in the last entry alone: Critical is process-stop here, which keeps it apart
// from Error, and dialog-error there. A message added to one table has to be added to the other at
// the same place.
constexpr ThemePicture Messages[] = {
    {"Info", "dialog-information", nullptr},
    {"Question", "dialog-question", nullptr},
    {"Warning", "dialog-warning", nullptr},
    {"Error", "dialog-error", nullptr},
    {"Critical", "process-stop", nullptr},
};

// The message images as the message dialog shows them: the theme's coloured dialog icons.
constexpr ThemePicture DialogMessages[] = {
    {"Info", "dialog-information", nullptr},
    {"Question", "dialog-question", nullptr},
    {"Warning", "dialog-warning", nullptr},
    {"Error", "dialog-error", nullptr},
    {"Critical", "dialog-error", nullptr},
};

} // namespace

// The enumeration starts at 1 and the span at 0, so value n is found at index n - 1: BALL_GREY,
// the 15th entry, is at index 14. A span does not check its index; n has to lie within 1 and 189.
std::span<const ThemePicture> Image16Pictures()
{
    // The length comes from the array's type, so a new entry is counted with no number to change
    // here. The view points into static storage: nothing is copied, and the caller has nothing to
    // free.
    return Images16;
}

// Values of this list mean nothing in the others: 3 is File here, but FOLDER_OPEN in the 16 pixel
// list and BackupWizard in the 48 pixel one. The valid range is 1 to 34, at indexes 0 to 33.
std::span<const ThemePicture> Image32Pictures()
{
    return Images32;
}

// Only values 1 to 5 exist, at indexes 0 to 4. A value taken from a larger list, such as 14 for
// DB, would lie past the end.
std::span<const ThemePicture> Image48Pictures()
{
    return Images48;
}

// Index 0 is the first cell. A form and its white form stand side by side, at 0 and 1, 2 and 3, 4
// and 5, and hold the same icon without a tint. Rendering OLTP and OLTPWhite from these entries
// therefore gives equal pictures; the difference has to be added by the code that makes the strip.
std::span<const ThemePicture> InstancePictures()
{
    // Grey, Red, Yellow and Green carry the tints of the matching BALL_ entries in the 16 pixel
    // table, 0x27AE60 for green for instance. A colour has to be changed in both tables for the
    // marks to stay alike.
    return Instances;
}

// Indexes run from 0 for information to 4 for critical. All five icons differ, so each kind can be
// told by its picture.
std::span<const ThemePicture> MessagePictures()
{
    return Messages;
}

// Error and critical, at indexes 3 and 4, name the same icon and so look alike at any size. Code
// that must tell these two apart by picture needs MessagePictures, which takes the same indexes.
std::span<const ThemePicture> DialogMessagePictures()
{
    return DialogMessages;
}

} // namespace zemassets
