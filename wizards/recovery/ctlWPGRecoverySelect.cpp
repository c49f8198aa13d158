/*
 * Lists the incremental backups of the prepared restore plan with a checkbox each, so that the
 * user can choose which ones the recovery uses. The rows are built when the page is shown while
 * InitSelect is false, and each row's tag carries the index of its plan step. A tick goes to the
 * planner under that index, and the ticks of the rows are then read back from the planner.
 * m_filling keeps changes made by the code itself from being taken for the user's.
 */
#include "wizards/recovery/ctlWPGRecoverySelect.h"

#include "common/modListViewUtil.h"
#include "controls/label/Label.h"
#include "objects/backup/Backup.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/RestoreItem.h"
#include "objects/backup/RestoreItems.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"
#include "wizards/recovery/RecoveryPage_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/modResource.h"

#include <QResizeEvent>

namespace zemrecovery {

namespace {
using namespace zemobjects;

struct Column
{
    const char *header;
    qint32 history; // 0: the label
};
// The 0 of the first entry is not passed to Text(): InitPage fills that column from Label() and
// starts its loop over the history fields at the second entry.
constexpr Column Columns[]
    = {{"Label", 0},         {"Beginning", 7}, {"Medianame", 13}, {"Log Required", 12},
       {"Size (Pages)", 14}, {"Volumes", 15},  {"Log Page", 9},   {"Last Savepoint", 4}};

std::shared_ptr<RestoreManager2> Planner(WizardData &data)
{
    return data.Database()->Backup()->RestoreManager();
}
} // namespace

ctlWPGRecoverySelect::ctlWPGRecoverySelect(zempagehost::Framework *framework, WizardData *data,
                                           QWidget *parent)
    : WizardPage(framework, parent), m_data(data)
{
    lblInfo = new zemlabel::Label(this);
    lvwSelect = new platform::controls::ListView(this);
    lvwSelect->SetCheckboxes(true);
    lvwSelect->SetFullRowSelect(true);
    for (const Column &column : Columns)
        lvwSelect->ColumnHeaders().Add(QString::fromLatin1(column.header));
    connect(lvwSelect, &platform::controls::ListView::ItemCheck, this,
            &ctlWPGRecoverySelect::ItemChecked);
}

void ctlWPGRecoverySelect::InitPage()
{
    // ItemChecked returns at once while this is set; otherwise an ItemCheck raised by the filling
    // could change the plan and clear the flags of later pages.
    m_filling = true;
    lblInfo->SetText(
        QStringLiteral("Select the incremental backup items you want to use for recovery. "
                       "The use of incremental backups is much faster than the recovery of logs. "
                       "We recommend that you use the specified incremental backups."));
    lvwSelect->ListItems().Clear();
    const auto items = Planner(*m_data)->RestoreItems();
    for (qint32 index = 1; index <= items->Count(); ++index) {
        const auto step = items->Item(index);
        const auto entry = step->HistoryItem();
        // Steps left out here make row positions differ from plan indexes: with a complete backup
        // as step 1 and incrementals as steps 2 and 3, the first row gets tag 2.
        if (!entry || entry->BackupType() != zemBackupTypeIncremental)
            continue;
        auto &row = lvwSelect->ListItems().Add(QString(), entry->Label());
        for (int column = 1; column < int(std::size(Columns)); ++column)
            row.SetSubItems(column, entry->Text(Columns[column].history));
        row.SetTag(step->Index());
        row.SetChecked(step->Selected());
    }
    zemcommon::modListViewUtil::AutoSizeColumns(lvwSelect, true, false, 0);
    m_filling = false;
    ArrangeControls();
    m_data->InitSelect = true;
}

void ctlWPGRecoverySelect::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(modResource::LoadResString(2400), modResource::LoadResString(2401));
    if (!m_data->InitSelect)
        InitPage();
    SetFocusTarget(lvwSelect);
    SetButtons(Enabled, Enabled, Hidden, Enabled);
}

void ctlWPGRecoverySelect::ItemChecked(platform::controls::ListItem *row)
{
    if (m_filling || !row)
        return;
    const auto planner = Planner(*m_data);
    const qint32 index = row->Tag().toInt();
    const auto step = planner->RestoreItems()->Item(index);
    if (step && step->Selected() != row->Checked())
        planner->RestoreItemSelected(index, row->Checked());
    // The planner has the last word on the selection, so the rows follow its state, not the tick
    // just made.
    ShowSelection();
    // What the later pages prepared rests on the old selection; clearing their flags makes them
    // prepare again.
    m_data->InitExternal = false;
    m_data->InitStart = false;
}

void ctlWPGRecoverySelect::ShowSelection()
{
    m_filling = true;
    const auto items = Planner(*m_data)->RestoreItems();
    auto &rows = lvwSelect->ListItems();
    for (int position = 1; position <= rows.Count(); ++position) {
        auto &row = rows.Item(position);
        if (const auto step = items->Item(row.Tag().toInt()))
            row.SetChecked(step->Selected());
    }
    m_filling = false;
}

void ctlWPGRecoverySelect::ArrangeControls()
{
    const int labelHeight = RecoveryPage::Place(lblInfo, 0, 0, width(), 40);
    const int top = labelHeight + RecoveryPage::DoubleGap;
    lvwSelect->setGeometry(0, top, width(), qMax(0, height() - top));
}

void ctlWPGRecoverySelect::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

} // namespace zemrecovery
