// The page table of the window: which control serves which page number.

#include "wizards/maintenance/frmMain.h"

#include "controls/pagehost/Framework.h"
#include "wizards/common/DatabaseConnect.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/common/ctlWPGType.h"
#include "wizards/maintenance/CheckOptionsPage.h"
#include "wizards/maintenance/MaintenanceDBState.h"
#include "wizards/maintenance/WizardData.h"
#include "wizards/maintenance/ctlWPGCheckData.h"
#include "wizards/maintenance/ctlWPGCheckDataTable.h"
#include "wizards/maintenance/ctlWPGFinish.h"
#include "wizards/maintenance/ctlWPGState.h"
#include "wizards/maintenance/ctlWPGWelcome.h"

namespace zemmaintenance {

namespace {
const QString Caption = QStringLiteral("Maintenance Wizard");
const QString TypeTitle = QStringLiteral("Type of Maintenance");
const QString TypeSubtitle = QStringLiteral("Select the type of maintenance.");
const QString CheckDataType = QStringLiteral("&Check Database Structure");
} // namespace

// Builds the page controls and gives each its number. m_data and the context must be set before
// the call, because the controls receive them here. m_connectTarget and m_stateRule are created
// first, since two pages get raw pointers to them; both members must stay alive as long as those
// pages use them.
void frmMain::CreatePages()
{
    zempagehost::Framework *frame = frwMaintenance;
    WizardData *data = m_data;
    zemassets::Resource *resource = Context().resource;
    // The function asks the wizard state for its session at each call, so the connect page does
    // not hold on to the session that existed when the pages were built.
    m_connectTarget
        = std::make_unique<zemwizcommon::DatabaseConnect>([data] { return data->Database(); });
    m_stateRule = std::make_unique<MaintenanceDBState>(data, Context().refreshInstanceInfo);

    pgcDBState = new zemwizcommon::ctlWPGDBState(frame, m_stateRule.get(), resource,
                                                 Context().notifier, frame);
    pgcType = new zemwizcommon::ctlWPGType(frame, {CheckDataType}, frame);
    pgcType->SetTexts(Caption, TypeTitle, TypeSubtitle);
    // The type page comes from the common wizard code and knows nothing of WizardData. It reads
    // and writes the choice as a plain int through these two functions, and the cast back to the
    // enum happens only here.
    pgcType->SetTypeAccess([data] { return int(data->MaintenanceType); },
                           [data](int type) {
                               data->MaintenanceType = KTXMaintenanceTypeConstants(type);
                           });
    pgcCheckData = new ctlWPGCheckData(frame, data, frame);
    pgcCheckDataOnline = new ctlWPGCheckDataOnline(frame, data, frame);
    pgcCheckDataAdmin = new ctlWPGCheckDataAdmin(frame, data, frame);
    pgcCheckDataTable = new ctlWPGCheckDataTable(frame, data, frame);
    pgcState = new ctlWPGState(frame, data, frame);
    pgcFinish = new ctlWPGFinish(frame, data, resource, Context().refreshInstanceInfo, frame);

    // These numbers are the ones modRouter uses in its table and in OptionsPage, so a page can
    // only be renumbered in both places at once. Example: for ktxCheckDataAdmin, OptionsPage gives
    // 7, which must be pgcCheckDataAdmin.
    SetPage(1, new ctlWPGWelcome(frame, Context().settings, frame));
    SetPage(2, new zemwizcommon::ctlWPGConnect(frame, m_connectTarget.get(), frame));
    SetPage(3, pgcDBState);
    SetPage(4, pgcType);
    SetPage(5, pgcCheckData);
    SetPage(6, pgcCheckDataOnline);
    SetPage(7, pgcCheckDataAdmin);
    SetPage(8, pgcCheckDataTable);
    SetPage(9, pgcState);
    SetPage(10, pgcFinish);
}

} // namespace zemmaintenance
