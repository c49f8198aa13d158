/*
 * Shows the outcome of a finished backup action in one of two forms, chosen by WizardData's
 * AutoLog flag. After a backup it shows a full progress bar and a rich text list of the server's
 * figures; after a change of the automatic log backup it shows only a header for the new state and
 * the closing text. Both forms then reset the backup object and announce a refresh, so the result
 * has to be read before that point.
 */
#include "wizards/backup/ctlWPGBackupReady.h"

#include "controls/status/ProgressBar.h"
#include "objects/backup/AutoLog.h"
#include "objects/backup/Backup.h"
#include "objects/backup/BackupResult.h"
#include "objects/session/Database.h"
#include "platform/basic/Basic.h"
#include "platform/controls/RichTextBox.h"
#include "platform/ipc/InstanceNotifier.h"
#include "views/core/DateTimeText.h"
#include "wizards/backup/BackupPage_p.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/modResource.h"
#include "wizards/common/clsRichText.h"

#include <QLabel>
#include <QResizeEvent>

namespace zembackup {

namespace {
constexpr int BarHeight = 20;
constexpr int LabelHeight = 20;
constexpr int FullPercent = 100;

// A figure of the result as the server reported it, without grouping.
QString Figure(double value)
{
    return platform::basic::FormatNumber(value, 0, false);
}
} // namespace

ctlWPGBackupReady::ctlWPGBackupReady(zempagehost::Framework *framework, WizardData *data,
                                     platform::ipc::InstanceNotifier *notifier, QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
    , m_notifier(notifier)
{
    pgbState = new zemstatus::ProgressBar(this);
    lblState = BackupPage::NewBoldLabel(this);
    rtbReady = BackupPage::NewTextBox(this);
    lblText = new QLabel(this);
    lblText->setWordWrap(true);
}

// Writes one line per figure into the builder, which ShowPage must already have bound to the text
// box. Complete and incremental backups get the data lines; every other type is listed as a log
// backup.
void ctlWPGBackupReady::AddResult(zemwizcommon::clsRichText &oRichText)
{
    const auto result = m_data->Database()->Backup()->BackupResult();
    const bool data = result->BackupType() == zemobjects::zemBackupTypeComplete
                      || result->BackupType() == zemobjects::zemBackupTypeIncremental;
    // Wide enough for the widest bold label ("Last Savepoint:"), which 1500 twips are not.
    oRichText.AddTxt(QStringLiteral("\\tx2000 "));
    // In each line the label is bold up to \b0, and \tab moves the plain value to the tab stop set
    // above, so the values stand in one column.
    oRichText.AddPar(QStringLiteral("\\b Label:\\b0\\tab ") + result->Label());
    oRichText.AddPar(QStringLiteral("\\b Date:\\b0\\tab ")
                     + zemviews::DateTimeText(result->DateVal()));
    oRichText.AddPar(QStringLiteral("\\b Medium:\\b0\\tab ") + result->MediaName());
    if (data)
        oRichText.AddPar(QStringLiteral("\\b Volumes:\\b0\\tab ")
                         + Figure(result->Volumes()));
    // Both figures go into one arg call, which fills %1 and %2 in a single pass.
    oRichText.AddPar(QStringLiteral("\\b Size:\\b0\\tab %1 KB  |  %2 Pages")
                         .arg(Figure(result->TransferredKB()), Figure(result->TransferredPages())));
    if (data) {
        oRichText.AddPar(QStringLiteral("\\b Log Page:\\b0\\tab ")
                         + Figure(result->FirstLogPage()));
        oRichText.AddPar(QStringLiteral("\\b Last Savepoint:\\b0\\tab ")
                         + zemviews::DateTimeText(result->DBStamp1()));
        oRichText.AddTxt(QStringLiteral("\\b Is consistent:\\b0\\tab "));
        oRichText.AddPar(result->IsConsistent() ? QStringLiteral("Yes") : QStringLiteral("No"));
    } else {
        // A log backup is described by a range: first page 100 and last page 250 give "100 - 250".
        // DBStamp1 is the first commit here, while the branch above shows the same field as the
        // last savepoint.
        oRichText.AddPar(QStringLiteral("\\b Log Range:\\b0\\tab %1 - %2")
                             .arg(Figure(result->FirstLogPage()), Figure(result->LastLogPage())));
        oRichText.AddPar(QStringLiteral("\\b First Commit:\\b0\\tab ")
                         + zemviews::DateTimeText(result->DBStamp1()));
        oRichText.AddPar(QStringLiteral("\\b Last Commit:\\b0\\tab ")
                         + zemviews::DateTimeText(result->DBStamp2()));
    }
}

void ctlWPGBackupReady::ShowPage(bool &Cancel)
{
    Cancel = false;
    const auto database = m_data->Database();
    const bool autoLog = m_data->AutoLog;
    if (autoLog) {
        // The state is read from the database now, so the header tells what is in force and not
        // what was asked for: 2703 for off, 2702 for any other state.
        const bool off = database->AutoLog()->State() == zemobjects::zemAutoLogOff;
        SetHeader(modResource::LoadResString(3100),
                              modResource::LoadResString(off ? 2703 : 2702));
    } else {
        SetHeader(modResource::LoadResString(2700),
                              modResource::LoadResStringArg(2701, m_data->BackupTypeText));
        zemwizcommon::clsRichText builder;
        builder.SetControl(rtbReady);
        // The bar is set to 100 percent here instead of the result's own percentage, which the
        // replace page uses for an interrupted save.
        BackupPage::ShowTransferred(pgbState, lblState, *m_data, FullPercent,
                                    database->Backup()->BackupResult()->TransferredPages());
        AddResult(builder);
        // Refresh comes after AddResult, once all lines are in the builder.
        builder.Refresh();
    }
    // Set on every showing, in both directions, since the same page object can serve a backup
    // after an automatic log change.
    pgbState->setVisible(!autoLog);
    lblState->setVisible(!autoLog);
    rtbReady->setVisible(!autoLog);
    lblText->setText(modResource::LoadResString(1101));
    // Must stay below AddResult and ShowTransferred, which read the result of this backup object.
    database->Backup()->BackupReset();
    // The notifier is optional; without one the page works the same but announces nothing.
    if (m_notifier)
        m_notifier->AnnounceRefresh(database->Name());
    SetButtons(2, 1, 0, 0, 2);
}

void ctlWPGBackupReady::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    pgbState->setGeometry(0, 0, width(), BarHeight);
    lblState->setGeometry(0, BarHeight + 4, width(), LabelHeight);
    const int top = lblState->y() + LabelHeight + BackupPage::Gap;
    const int textHeight = 2 * LabelHeight;
    // The box takes the height left after the bar, the state label and two text rows, and never
    // less than 0. The closing text hangs on the box's lower edge, so the box is placed first.
    rtbReady->setGeometry(0, top, width(),
                          qMax(0, height() - top - textHeight - BackupPage::DoubleGap));
    lblText->setGeometry(0, rtbReady->y() + rtbReady->height() + BackupPage::Gap, width(),
                         textHeight);
}

} // namespace zembackup
