/*
 * Builds the texts that several wizard pages show and holds the program's entry object.
 * AddBackupSummary turns the wizard data into RTF paragraphs, with SizeOf adding size and
 * overwrite mark per device, and TransferredText gives an amount in two units. The functions keep
 * no state of their own apart from the entry; the summary goes to the caller's builder.
 */
#include "wizards/backup/modMain.h"

#include "common/clsCmdLine.h"
#include "common/clsSize.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "wizards/backup/Application.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/modResource.h"
#include "wizards/common/clsRichText.h"
#include "wizards/common/modDefaultConfig.h"
#include "wizards/common/WizardEntry.h"
#include "wizards/common/modWizardMain.h"

namespace zembackup::modMain {

namespace {

constexpr int PagesUnit = 4;
// Added to the preferred unit's number to get the matching format number of clsSize.
constexpr int FirstSizeFormat = 1;


// Returns an RTF fragment for one part of the medium, empty if there is neither a size nor an
// overwrite. The mark uses \cf1, the colour that AddBackupSummary adds to the table.
QString SizeOf(const zemobjects::Medium &medium, qint32 index)
{
    QString text;
    if (medium.SizeKB(index) > 0)
        text += QStringLiteral(" (%1KB)").arg(medium.SizeKB(index));
    if (medium.Overwrite(index) != zemobjects::zemOverwriteNo)
        text += QStringLiteral("\\cf1  OVERWRITE\\cf0");
    return text;
}

} // namespace

zemwizcommon::WizardEntry &Entry()
{
    // Built on the first call in each thread; later calls in that thread get the same object.
    thread_local zemwizcommon::WizardEntry entry(zemwizcommon::BackupWizard);
    return entry;
}

QString BackupForText(qint32 lBackupFor)
{
    switch (lBackupFor) {
    case zemobjects::zemSaveForRecovery:
        return modResource::LoadResString(2402);
    case zemobjects::zemSaveForMigration:
        return modResource::LoadResString(2403);
    default:
        return QString();
    }
}

void AddBackupSummary(zemwizcommon::clsRichText &oRichText, WizardData &data)
{
    const auto database = data.Database();
    // Red becomes colour 1 of the table, which SizeOf refers to as \cf1.
    oRichText.AddClr(255, 0, 0);
    oRichText.AddTxt(QStringLiteral("\\tx2000 "));
    oRichText.AddPar(QStringLiteral("\\b Database:\\b0\\tab ") + database->Name2());
    oRichText.AddPar(QStringLiteral("\\b Version:\\b0\\tab ") + database->Version()->Text());
    oRichText.AddTxt(QStringLiteral("\\b Rundirectory:\\b0\\tab "));
    // Paths go through AddPth, not AddPar, because their backslashes must be escaped to survive in
    // RTF.
    oRichText.AddPth(database->RunDirectory());
    oRichText.AddPar(QString());
    oRichText.AddPar(QStringLiteral("\\b Backup Type:\\b0\\tab ") + data.BackupTypeText);
    if (data.BackupForPage)
        oRichText.AddPar(QStringLiteral("\\b Backup For:\\b0\\tab ") + data.BackupForText);
    // Without a chosen medium the device lines are left out.
    if (const auto medium = data.Medium) {
        oRichText.AddPar(QStringLiteral("\\b Backup Device:\\b0\\tab ") + medium->Name());
        // A parallel medium lists each part, numbered from 1 while the index starts at 0. The
        // device type is taken from the first part for all of them.
        if (medium->IsParallel()) {
            oRichText.AddPar(QStringLiteral("\\b Device Type:\\b0\\tab ")
                             + medium->DeviceTypeText(0));
            for (qint32 index = 0; index < medium->ParallelCount(); ++index) {
                oRichText.AddTxt(QStringLiteral("\\b Device/File #%1:\\b0\\tab ").arg(index + 1));
                oRichText.AddPth(medium->Location(index));
                oRichText.AddTxt(SizeOf(*medium, index));
                oRichText.AddPar(QString());
            }
        } else {
            oRichText.AddTxt(QStringLiteral("\\b Device Type:\\b0\\tab "));
            oRichText.AddPar(medium->DeviceTypeText(0));
            oRichText.AddTxt(QStringLiteral("\\b Device/File:\\b0\\tab "));
            oRichText.AddPth(medium->Location(0));
            oRichText.AddTxt(SizeOf(*medium, 0));
            oRichText.AddPar(QString());
        }
    }
    // Resets the paragraph format, so the tab stop set above does not carry over into text the
    // caller appends.
    oRichText.AddTxt(QStringLiteral("\\pard "));
}

QString TransferredText(qint32 pageSize, qint32 transferredPages)
{
    zemcommon::clsSize size;
    // The page size is set along with the page count because pages convert to other units only
    // through it: 1000 pages of 8192 bytes are 8,000 KB.
    size.SetPageBytes(pageSize);
    size.SetValue(PagesUnit, transferredPages);
    const qint32 format = zemwizcommon::modDefaultConfig::GetPreferredUnit() + FirstSizeFormat;
    return size.ValueStr(format, true) + QStringLiteral(" | ") + size.ValueStr(PagesUnit, true)
           + QStringLiteral(" transferred.");
}

} // namespace zembackup::modMain
