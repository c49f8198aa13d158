/*
 * Decides what the installation pages allow and say, working on the values passed in, without a
 * window. The checks return a refusal with its message or nothing, the gates turn a version number
 * into box states, and the text functions build the summary and the page texts. For the log boxes
 * the caller keeps a LogBoxes between calls; SetLogOverwrite and SetAutoLogBackup change it and
 * call each other, so that ticking one box unticks the other.
 */
#include "wizards/installer/modPageRules.h"

#include "platform/basic/Basic.h"

#include <limits>

namespace zeminstaller::modPageRules {

namespace {
const QString NameExistsText1 = QStringLiteral("A database with the name '");
const QString NameExistsText2 = QStringLiteral("' already exists.");
const QString NameExistsTitle = QStringLiteral("Database Already Exists");
const QString SizeText = QStringLiteral("Database size defined to small.\r\n\r\n"
                                        "The smallest possible database size is 16 MB.");
const QString SizeTitle = QStringLiteral("Database size to small");

QString OnOff(const QString &what, bool on)
{
    return what + (on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}
} // namespace

// Division by 128 leaves at most seven decimals, and a 32-bit count at most eight digits before
// the point, so 15 digits show each value exactly: 2000 / 128 = 15.625.
QString DesktopSizeText(qint32 pages)
{
    // 'g' with enough digits writes 256 and 15.625 and never groups digits.
    return QString::number(double(pages) / PagesPerMB, 'g', 15);
}

std::optional<Refusal> CheckDesktopName(const QString &trimmedName, bool exists)
{
    if (!exists)
        return std::nullopt;
    return Refusal{NameExistsText1 + trimmedName + NameExistsText2, NameExistsTitle};
}

std::optional<Refusal> CheckDesktopSize(const QString &sizeText, qint32 &pages)
{
    // Text that is not numeric becomes 0 and so fails the minimum below. Rounding comes before the
    // check, halves to even: "15.5" becomes 16 and passes, and "16.5" becomes 16 too.
    const qint64 size = platform::basic::IsNumeric(sizeText)
                            ? platform::basic::CLngLong(platform::basic::Val(sizeText))
                            : 0;
    // A page count beyond 32 bits would wrap around: such a size is refused as well.
    if (size < MinDesktopSizeMB || size > std::numeric_limits<qint32>::max() / PagesPerMB)
        return Refusal{SizeText, SizeTitle};
    // The largest size let through is 2147483647 / 128 = 16777215 MB, and 16777215 * 128 =
    // 2147483520 still fits. pages is written only here, so a refusal leaves the caller's value
    // alone.
    pages = qint32(size) * PagesPerMB;
    return std::nullopt;
}

AdvancedBoxes AdvancedGates(qint32 versionNumber, bool hasServerLogin, bool serviceAccount,
                            bool autoVolumeExtension, bool autoStatisticsUpdate)
{
    AdvancedBoxes boxes;
    if (versionNumber >= ServiceAccountVersion) {
        boxes.serviceAccountShown = true;
        boxes.serviceAccountEnabled = hasServerLogin;
        // Without a server login the box is shown but neither enabled nor ticked, whatever
        // serviceAccount says.
        boxes.serviceAccountChecked = hasServerLogin && serviceAccount;
    }
    if (versionNumber >= ExtensionVersion) {
        boxes.extensionShown = true;
        boxes.autoExtendChecked = autoVolumeExtension;
        boxes.autoUpdStatChecked = autoStatisticsUpdate;
    }
    return boxes;
}

// Uses the same bound as AdvancedGates, so no tick is stored for a release whose page does not
// show the box.
bool StoredServiceAccount(qint32 versionNumber, bool checked)
{
    return versionNumber >= ServiceAccountVersion && checked;
}

// The setters nest one level deep: the inner call passes false, and that branch calls nothing
// back. An unchanged value returns early and leaves the enabled flags as they are.
void SetLogOverwrite(LogBoxes &boxes, bool checked)
{
    if (boxes.overwriteChecked == checked)
        return;
    boxes.overwriteChecked = checked;
    if (checked) {
        boxes.autoLogEnabled = false;
        boxes.mediaEnabled = false;
        // Unticking the other box runs its rule too, which enables the overwrite box and switches
        // the media off.
        SetAutoLogBackup(boxes, false);
        boxes.mediaEnabled = false;
    } else {
        boxes.autoLogEnabled = true;
        boxes.mediaEnabled = true;
    }
}

void SetAutoLogBackup(LogBoxes &boxes, bool checked)
{
    if (boxes.autoLogChecked == checked)
        return;
    boxes.autoLogChecked = checked;
    if (checked) {
        boxes.overwriteEnabled = false;
        // If overwrite was ticked, its rule enables the automatic box and the media again, so this
        // box does not end up ticked but disabled.
        SetLogOverwrite(boxes, false);
        boxes.overwriteEnabled = false;
        boxes.mediaEnabled = true;
    } else {
        boxes.overwriteEnabled = true;
        // The media go off here, while unticking overwrite switches them on, so with both boxes
        // unticked mediaEnabled depends on the way there.
        boxes.mediaEnabled = false;
    }
}

// The order decides: a ticked overwrite is undone by the later automatic log backup, and the other
// way round overwrite would win. With both false each setter returns at once and the defaults
// stand, media enabled.
LogBoxes InitialLogBoxes(bool logOverwriteMode, bool autoLogBackup)
{
    LogBoxes boxes;
    SetLogOverwrite(boxes, logOverwriteMode);
    SetAutoLogBackup(boxes, autoLogBackup);
    return boxes;
}

// A newer release is not enough: 0x07050013 can load the data, but the later 0x07060001 cannot, as
// 7.6 has its own lower bound.
bool CanLoadTutorial(qint32 versionNumber)
{
    if (versionNumber < 0x07050000)
        return false;
    return versionNumber < 0x07060000 ? versionNumber >= 0x07050013 : versionNumber >= 0x07060002;
}

bool SettingsNextEnabled(bool autoLogChecked, const QString &dataMediumName,
                         const QString &logMediumName)
{
    return !autoLogChecked || (!dataMediumName.isEmpty() && !logMediumName.isEmpty());
}

QString SummarySizeText(qint64 pages)
{
    return platform::basic::FormatNumber(double(pages) / PagesPerMB, 0, true)
           + QStringLiteral(" MB");
}

QStringList SummaryLines(const SummaryInput &input)
{
    QStringList lines;
    lines << QStringLiteral("Database name: ") + input.databaseName
          << QStringLiteral("Zemwork operator: ") + input.operatorName
                 + (input.operatorHasAdministratorPassword
                        ? QStringLiteral(" (password of the database system administrator)")
                        : QStringLiteral(" (password of the authorization page)"))
          << QStringLiteral("Database system administrator: ") + input.administrator;
    if (input.loadTutorial)
        lines << QStringLiteral("Tutorial user: MONA (password VUQ)");
    // One pass for data volumes, then one for log volumes, each counting from 1. Slots in the
    // order data, log, data, log are listed as data 1 and 2, then log 1 and 2.
    for (const bool data : {true, false}) {
        int number = 0;
        for (const SummaryVolume &volume : input.volumes) {
            if (volume.data != data)
                continue;
            lines << (data ? QStringLiteral("Data volume #") : QStringLiteral("Log volume #"))
                         + QString::number(++number) + QStringLiteral(": ") + volume.location
                         + QStringLiteral(" (") + SummarySizeText(volume.pages)
                         + QStringLiteral(")");
        }
    }
    lines << OnOff(QStringLiteral("Automatic start on system reboot: "), input.autostartService)
          << OnOff(QStringLiteral("Automatic extension of data area: "), input.autoVolumeExtension)
          << OnOff(QStringLiteral("Automatic statistics update: "), input.autoStatisticsUpdate)
          << OnOff(QStringLiteral("Overwrite mode for the log area: "), input.logOverwriteMode)
          << OnOff(QStringLiteral("Automatic log backup: "), input.autoLogBackup);
    if (input.autoLogBackup) {
        // "location (name)", or what of it is known.
        const auto medium = [](const QString &location, const QString &name) -> QString {
            // With one part empty the sum is just the other one; with both empty it is empty.
            if (location.isEmpty() || name.isEmpty())
                return location + name;
            return location + QStringLiteral(" (") + name + u')';
        };
        lines << QStringLiteral("Initial complete data backup: ")
                     + medium(input.dataMediumLocation, input.dataMediumName)
              << QStringLiteral("Log backup: ")
                     + medium(input.logMediumLocation, input.logMediumName);
    }
    return lines;
}

QString ReinstallText(const QString &name, bool creating)
{
    QString text = QStringLiteral("<img 1><xm 12><ym 4><li><b>The database instance '") + name
                   + QStringLiteral("' already exists.</b><br><ym 6> ")
                   + QStringLiteral("If you initialize this database instance, all data will "
                                    "be lost.<br><ym 6>");
    if (creating)
        text += QStringLiteral("The settings in the selected installation template will not be "
                               "used.<br><ym 6>");
    return text + QStringLiteral("If you really want to initialize this database instance, ")
           + QStringLiteral("select the checkbox below and choose 'Next'.");
}

QString ReinstallCaption(const QString &name)
{
    return QStringLiteral("&Initialize the database instance '") + name + QStringLiteral("'");
}

// The text names the button that leads on: 'Next' once the instance is offline, otherwise
// 'Offline'. Any state the caller does not report as offline is described as running.
QString StateInfoText(const QString &name, bool offline)
{
    if (offline)
        return QStringLiteral("<img 2><xm 12><ym 4><li><b>The database instance '") + name
               + QStringLiteral("' is now OFFLINE.</b><br><ym 4>")
               + QStringLiteral("To continue the initialisation, choose 'Next'.");
    return QStringLiteral("<img 1><xm 12><ym 4><li><b>The database instance '") + name
           + QStringLiteral("' is running.</b><br><ym 4>")
           + QStringLiteral("To initialize the database instance '") + name
           + QStringLiteral("' you need to set its operational state to OFFLINE.<br><ym 4>")
           + QStringLiteral("Choose 'Offline' to set the database instance to the state "
                            "OFFLINE.");
}

} // namespace zeminstaller::modPageRules
