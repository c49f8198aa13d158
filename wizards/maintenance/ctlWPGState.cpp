/*
 * Tells the user which check is under way while it runs. ShowPage passes the shared setting and
 * table name to ProgressText and puts the sentence into the label; the page itself neither starts
 * nor watches the check.
 */
#include "wizards/maintenance/ctlWPGState.h"

#include "controls/label/Label.h"
#include "controls/label/LabelMarkup.h"
#include "controls/pagehost/Framework.h"
#include "wizards/maintenance/CheckData.h"
#include "wizards/maintenance/MaintenancePage_p.h"
#include "wizards/maintenance/WizardData.h"

#include <QResizeEvent>

namespace zemmaintenance {

namespace {
const QString Subtitle = QStringLiteral("Please wait...");
const QString StartCaption = QStringLiteral("Start");
const QString Waiting = QStringLiteral("Please wait while checking database structure ");
} // namespace

ctlWPGState::ctlWPGState(zempagehost::Framework *framework, WizardData *data, QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
{
    lblInfo = MaintenancePage::NewLabel(this);
}

QString ctlWPGState::ProgressText(qint32 setting, const QString &tableName)
{
    switch (setting) {
    case ktxCheckDataOnline:
        return Waiting + QStringLiteral("in ONLINE operational state.");
    case ktxCheckDataAdmin:
        return Waiting + QStringLiteral("and clear converter in ADMIN operational state.");
    case ktxCheckDataTable:
        // The name may hold characters that the label would read as markup, so it goes through
        // Literal first.
        return Waiting + QStringLiteral("for table '") + zemlabel::LabelMarkup::Literal(tableName)
               + QStringLiteral("' in ONLINE operational state.");
    // An unknown setting still gives the opening words, so the label is not left blank.
    default:
        return Waiting;
    }
}

void ctlWPGState::ShowPage(bool &Cancel)
{
    Cancel = false;
    // Without a frame there is no header to write to, and the label alone carries the message.
    if (Framework())
        Framework()->SetHeaderSubtitle(Subtitle);
    if (m_data->MaintenanceType == ktxMaintenanceTypeCheckData) {
        const CheckData *check = m_data->CheckData();
        lblInfo->SetText(ProgressText(check->Setting, check->Tablename));
    }
    SetFocusTarget(nullptr);
    // Placed once the new text is in the label; resizeEvent repeats this when the width changes.
    MaintenancePage::Place(lblInfo, 0, 0, width());
    SetButtons(Hidden, Hidden, Disabled, Enabled, Hidden, StartCaption);
}

void ctlWPGState::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    MaintenancePage::Place(lblInfo, 0, 0, width());
}

} // namespace zemmaintenance
