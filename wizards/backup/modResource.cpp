/*
 * Serves the wizard's texts from a constant table keyed by number, and one RTF document built into
 * the program. The string functions pass their number and arguments on to one shared table, while
 * the data function compares kind and number itself. All data is constant, so the calls need no
 * set-up and no order among themselves.
 */
#include "wizards/backup/modResource.h"

#include "wizards/common/StringTable.h"

namespace zembackup::modResource {

namespace {

// Callers know a text by its number alone, so a number has to keep its meaning when the wording
// changes. A "%s" marks where the caller's argument goes; a text that loses it no longer shows the
// argument. 3001 and 3002 carry the same wording under two numbers, so a change to one does not
// reach the other.
constexpr zemwizcommon::StringEntry Strings[] = {
    {1000, "Backup Wizard"},
    {1100, "Do you want to cancel this backup?"},
    {1101, "Choose 'Close' to close the Backup Wizard. Choose 'Back' to perform another backup "
           "action."},
    {2000, "Connect to Database Instance"},
    {2001, "Enter the necessary information to connect to a database instance."},
    {2100, "Operational State"},
    {2101, "Set the operational state for the database instance."},
    {2200, "Backup Type"},
    {2201, "Select which type of backup do you want to perform."},
    {2202, "Complete Data"},
    {2203, "Incremental Data"},
    {2204, "Log"},
    {2205, "Auto Log On/Off"},
    {2206, "No backup item in the history found. A complete data backup is required to perform "
           "an incremental data or log backup or activate the automatic log backup."},
    {2300, "Backup Medium"},
    {2301, "Create/select a medium for %s backup."},
    {2302, "Create/select a medium for automatic log backup."},
    {2400, "Select Backup Type"},
    {2401, "Select whether backup is performed for recovery or migration purposes."},
    {2402, "Recovery (without checkpoint)"},
    {2403, "Migration (with checkpoint)"},
    {2500, "Start Backup"},
    {2501, "Confirm your selection and start %s backup."},
    {2502, "You have completed the steps required to perform a %s backup."},
    {2600, "State of Backup"},
    {2601, "%s backup in progress."},
    {2700, "Backup Action Completed"},
    {2701, "%s backup successfully completed."},
    {2702, "Automatic log backup is activated."},
    {2703, "Automatic log backup is deactivated."},
    {2800, "Replace Backup Medium"},
    {2801, "Replace medium and continue %s backup."},
    {2802, "Tape is full. Replace tape or specify another location to continue %s backup."},
    {2803, "Medium is full. Specify another location to continue %s backup."},
    {2900, "Backup Error"},
    {2901, "An error during %s backup."},
    {2902, "Choose 'Back', check settings and repeat action."},
    {3000, "Backup Canceled"},
    {3001, "%s backup was canceled."},
    {3002, "%s backup was canceled."},
    {3100, "Automatic Log Backup"},
    {3101, "Confirm your selection and activate automatic log backup."},
    {3102, "Deactivate automatic log backup."},
    {3103, "You have completed the steps required to activate automatic log backup."},
    {3104, "Choose 'On' to activate automatic log backup."},
    {3105, "Automatic log backup is activated. Log backup uses the medium defined below:"},
    {3106, "Choose 'Off' to deactivate automatic log backup."},
};

constexpr char Welcome[]
    = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
      "{\\*\\generator Zemwork;}\\pard\\f0\\fs24\\b Welcome to the Backup Wizard.\\b0\\par\\par"
      "\\fs16 This Backup Wizard helps you perform a database backup. The wizard asks you what "
      "backup type you want to perform, and presents you with several backup options. You "
      "can:\\par\\par"
      "\\pard\\fi-200\\li400 \\u8226?\\tab Specify the backup medium\\par"
      "\\u8226?\\tab Specify the backup type (data/log backup)\\par"
      "\\u8226?\\tab Activate/deactivate automatic log backup\\par\\par"
      "\\pard To continue, choose 'Next'.\\par}";

// Being constexpr, the table is built at compile time and is ready before any code runs at
// start-up.
constexpr zemwizcommon::StringTable Table(Strings);

} // namespace

QString LoadResString(int id)
{
    return Table.LoadResString(id);
}

// Needs no number, so it also works on a text the caller already holds.
QString SubstituteArg(const QString &Text, const QString &Arg)
{
    return zemwizcommon::StringTable::SubstituteArg(Text, Arg);
}

// For example, 2801 with "Log" gives "Replace medium and continue Log backup."
QString LoadResStringArg(int id, const QString &Arg)
{
    return Table.LoadResString(id, Arg);
}

// The texts above hold at most one "%s" each, so a second argument finds a place only if the first
// one brings a "%s" with it.
QString LoadResStringArgs(int id, const QString &Arg1, const QString &Arg2)
{
    return Table.LoadResString(id, Arg1, Arg2);
}

QByteArray LoadResData(int id, const QString &type)
{
    // Kind and number must both match, and the kind is compared with case, so "custom" gives empty
    // bytes. Data numbers are separate from text numbers: 1000 is also the title in the string
    // table.
    if (type != u"CUSTOM" || id != 1000)
        return QByteArray();
    // The length is taken up to the terminating zero, which is not counted, and the caller gets
    // its own copy of the bytes.
    return QByteArray(Welcome);
}

} // namespace zembackup::modResource
