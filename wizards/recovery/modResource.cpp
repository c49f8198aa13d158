/*
 * Serves the wizard's fixed texts from data compiled into the program. Short texts go through a
 * StringTable built over a constant array, with or without an argument put in; the two welcome
 * documents are separate RTF literals that LoadResData picks by number and type. A request that
 * finds nothing gets an empty result, and ModeString depends on this to notice that a text has no
 * wording of its own for the backup check.
 */
#include "wizards/recovery/modResource.h"

#include "wizards/common/StringTable.h"

namespace zemrecovery::modResource {

namespace {

// A page's title and description stand at neighbouring numbers, such as 2600 and 2601, with the
// backup check's wording 10 higher, at 2610 and 2611. ModeString relies on that distance, so a new
// text must not land 10 above an unrelated one: it would replace that one in check mode. A text
// without a check variant, such as 2400, serves both modes. The entries 2202 to 2205 are reached
// by adding the recovery type to 2202 and must keep their order.
constexpr zemwizcommon::StringEntry Strings[] = {
    {1000, "Restore Database Instance"},
    {1001, "Restore Database Instance with Initilization"},
    {1010, "Check Backup"},
    {1100, "Are you sure you want to cancel this recovery?"},
    {1101, "Choose 'Close' to end the Recovery Wizard."},
    {1110, "Are you sure you want to cancel this check backup?"},
    {1111, "Choose 'Close' to end the Check Backup."},
    {2000, "Connect to Database Instance"},
    {2001, "Enter the necessary information to connect to a database instance."},
    {2100, "Operational State"},
    {2101, "Set the operational state for the database instance."},
    {2200, "Type of Recovery"},
    {2201, "Select the type of recovery that you want to perform."},
    {2202, "Last"},
    {2203, "Selected"},
    {2204, "Medium"},
    {2205, "Continue"},
    {2210, "Type of Backup Check"},
    {2211, "Select the type of backup check that you want to perform."},
    {2300, "Select a Complete Data Backup"},
    {2301, "Select a complete data backup that you want to recover from the backup history."},
    {2311, "Select a complete data backup that you want to check from the backup history."},
    {2400, "Select Items for Recovery"},
    {2401, "Select items to specify the use of incremental backups."},
    {2450, "External Backup Media"},
    {2451, "Specify the use of external backup media."},
    {2500, "Medium for Recovery"},
    {2501, "Create/Select a medium for the recovery."},
    {2510, "Medium for Backup Check"},
    {2511, "Create/Select a medium for backup check."},
    {2550, "Log File Number"},
    {2551, "Specify the first log file number."},
    {2552, "You have selected the medium specified below:"},
    {2553, "You must enter the first log file number with which the recovery will be started."},
    {2563,
     "You must enter the first log file number with which the backup check will be started."},
    {2600, "Start Recovery"},
    {2601, "Check your selection and start the recovery."},
    {2610, "Start Backup Check"},
    {2611, "Check your selection and start the backup check."},
    {2700, "State of Recovery"},
    {2701, "Recovery is running."},
    {2710, "State of Backup Check"},
    {2711, "Check is running."},
    {2800, "Continue Recovery of Incremental/Log Backup"},
    {2801, "Recovery of complete data backup is finished. Continue with recovery of "
           "incremental/log backup."},
    {2810, "Continue Check of Incremental/Log Backup"},
    {2811, "The Check of complete data backup is finished. Continue with the check of "
           "incremental/log backup."},
    {2900, "Replace Medium"},
    {2901, "Replace the medium and continue the recovery."},
    {3100, "Recovery Ready"},
    {3101, "Recovery has completed successfully."},
    {3110, "Check Backup Ready"},
    {3111, "Check backup has completed successfully."},
    {3200, "Recovery Error"},
    {3201, "An error occured during the recovery."},
    {3210, "Check Backup Error"},
    {3211, "An error occured during the backup check."},
    {3300, "Recovery Canceled"},
    {3301, "The recovery has been canceled."},
    {3302, "<img 1> <li>The recovery has been canceled."},
    {3310, "Check Backup Canceled."},
    {3311, "The check backup has been canceled."},
    {3312, "<img 1> <li> The check backup has been canceled."},
};

// RTF, with each backslash doubled for C++. Font sizes count half points, so fs24 is 12 point and
// fs16 is 8. The space after a control word ends the word and is not shown, so it must survive
// when a literal is split differently. fi-200 with li400 makes a hanging indent: the text at 400
// twips, the bullet at 200. u8226 is the bullet, and the question mark after it is what a reader
// without Unicode shows instead.
constexpr char RecoveryWelcome[]
    = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
      "{\\*\\generator Zemwork;}\\pard\\f0\\fs24\\b Welcome to the Recovery Wizard.\\b0\\par\\par"
      "\\fs16 This Wizard helps you to perform a database recovery. The wizard asks you about "
      "what data you want to recover, and presents you with several recover options. With this "
      "wizard you can:\\par\\par"
      "\\pard\\fi-200\\li400 \\u8226?\\tab Choose a recovery procedure\\par"
      "\\u8226?\\tab Select backup history items for recovery.\\par"
      "\\u8226?\\tab Specify media to use for the recovery.\\par\\par"
      "\\pard To continue, choose 'Next'.\\par}";

// Laid out like the recovery document; the last pard drops the list's indent for the closing line.
// The text also gives the reason for a routing rule: a check may run while the instance is online
// or offline, whereas a recovery needs the admin state.
constexpr char CheckWelcome[]
    = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
      "{\\*\\generator Zemwork;}\\pard\\f0\\fs24\\b Welcome to the Backup Check Wizard.\\b0"
      "\\par\\par\\fs16 This Wizard helps you to check the backups of the database instance. "
      "This is done as simulation of a recovery. So the check of backup works like the recovery "
      "procedure only that there is nothinmg recovered. The backup check can be executed also "
      "while the database instance is in operational state online or offline whereas recovery "
      "can only be executed in operational state admin.\\par\\par"
      "Like in the case of recovery you have the possibility to check a backup by the help of "
      "the backup history or without. With this wizard you:\\par\\par"
      "\\pard\\fi-200\\li400 \\u8226?\\tab Choose a check procedure.\\par"
      "\\u8226?\\tab Select backup history items to check them.\\par"
      "\\u8226?\\tab Specify media to use for the check.\\par\\par"
      "\\pard To continue, choose 'Next'.\\par}";

// Built at compile time, so it does not depend on the order of static initialisation.
constexpr zemwizcommon::StringTable Table(Strings);

} // namespace

QString LoadResString(int id)
{
    return Table.LoadResString(id);
}

QString SubstituteArg(const QString &Text, const QString &Arg)
{
    return zemwizcommon::StringTable::SubstituteArg(Text, Arg);
}

QString LoadResStringArg(int id, const QString &Arg)
{
    const QString text = Table.LoadResString(id);
    // An empty Arg skips the replacement, so a "%s" in the text would stay visible instead of
    // vanishing.
    return Arg.isEmpty() ? text : SubstituteArg(text, Arg);
}

QByteArray LoadResData(int id, const QString &type)
{
    // The comparison is exact: "custom" finds nothing. The numbers below are separate from the
    // string table's, where 1000 is "Restore Database Instance", and the check document is 1
    // higher, not 10.
    if (type != u"CUSTOM")
        return QByteArray();
    if (id == 1000)
        return QByteArray(RecoveryWelcome);
    if (id == 1001)
        return QByteArray(CheckWelcome);
    return QByteArray();
}

} // namespace zemrecovery::modResource
