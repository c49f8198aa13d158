#pragma once

// The rules and texts of the installation pages that need no window: the desktop page's
// checks, the advanced page's gates, the log boxes of the settings page, the summary lines and
// the texts of the initialize and state pages.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zeminstaller::modPageRules {

// A refused entry: the message box text and title.
struct Refusal
{
    QString text;
    QString title;
};

constexpr qint32 PagesPerMB = 128;
constexpr qint32 MinDesktopSizeMB = 16;

// Pages as MB for the size box: a plain number, decimals only when not whole (2000 → 15.625).
QString DesktopSizeText(qint32 pages);
// exists: the local server has an instance of that name (any case).
std::optional<Refusal> CheckDesktopName(const QString &trimmedName, bool exists);
// The size text as whole MB (halves to even); refused below 16 MB or when not numeric.
std::optional<Refusal> CheckDesktopSize(const QString &sizeText, qint32 &pages);

// Release gates of the advanced page (Version.Number).
constexpr qint32 ServiceAccountVersion = 0x0705000B; // 7.5.00.11
constexpr qint32 ExtensionVersion = 0x0706000A;      // 7.6.00.10

struct AdvancedBoxes
{
    bool serviceAccountShown = false;
    bool serviceAccountEnabled = false;
    bool serviceAccountChecked = false;
    bool extensionShown = false; // extension and statistics boxes, shown and enabled
    bool autoExtendChecked = false;
    bool autoUpdStatChecked = false;
};
AdvancedBoxes AdvancedGates(qint32 versionNumber, bool hasServerLogin, bool serviceAccount,
                            bool autoVolumeExtension, bool autoStatisticsUpdate);
// What Next stores for the service account: False below its release.
bool StoredServiceAccount(qint32 versionNumber, bool checked);

// The overwrite and automatic log backup boxes of the settings page; each change runs the
// rule of its box, which may change the other box in turn.
struct LogBoxes
{
    bool overwriteChecked = false;
    bool overwriteEnabled = true;
    bool autoLogChecked = false;
    bool autoLogEnabled = true;
    bool mediaEnabled = true; // the medium fields and their "..." buttons
};
void SetLogOverwrite(LogBoxes &boxes, bool checked);
void SetAutoLogBackup(LogBoxes &boxes, bool checked);
// The boxes as the page fills them from the template: automatic log backup wins.
LogBoxes InitialLogBoxes(bool logOverwriteMode, bool autoLogBackup);
// Tutorial data load from 7.5.00.19 within 7.5 and from 7.6.00.02 on (Version.Number).
bool CanLoadTutorial(qint32 versionNumber);
bool SettingsNextEnabled(bool autoLogChecked, const QString &dataMediumName,
                         const QString &logMediumName);

// One line of the summary per entry, in order.
struct SummaryVolume
{
    bool data = true; // else log
    QString location;
    qint64 pages = 0;
};
struct SummaryInput
{
    QString databaseName;
    QString operatorName;
    // The operator is given the administrator's password (the desktop road), else its own.
    bool operatorHasAdministratorPassword = false;
    QString administrator;
    bool loadTutorial = false;
    std::vector<SummaryVolume> volumes; // the listed ones, in slot order
    bool autostartService = false;
    bool autoVolumeExtension = false;
    bool autoStatisticsUpdate = false;
    bool logOverwriteMode = false;
    bool autoLogBackup = false;
    QString dataMediumLocation;
    QString dataMediumName;
    QString logMediumLocation;
    QString logMediumName;
};
// Pages in whole MB with digit grouping and " MB" (32768 → "256 MB").
QString SummarySizeText(qint64 pages);
QStringList SummaryLines(const SummaryInput &input);

// The initialize page: the warning and the check box caption for the instance name.
QString ReinstallText(const QString &name, bool creating);
QString ReinstallCaption(const QString &name);

// The installer's state page: the information text for the instance name.
QString StateInfoText(const QString &name, bool offline);

} // namespace zeminstaller::modPageRules
