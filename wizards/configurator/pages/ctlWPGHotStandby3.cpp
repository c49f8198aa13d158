/*
 * Lists the standby nodes with their state and lets the user mark a row to be stopped or started.
 * ShowPage fills the list through InitPage while the task's Init3 flag is false; as long as the
 * flag stays set, the rows and their marks are kept. Each row carries the page's data: its own Tag
 * holds the mark, the Tag of sub-item 1 the state value from the fill. Mark changes the first,
 * SetFrameworkButtons works out the buttons from both, and NextClick rebuilds the task's standby
 * list from the marks.
 */
#include "wizards/configurator/pages/ctlWPGHotStandby3.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "controls/pagehost/Framework.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "platform/controls/ListView.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ConfigPage_p.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"

#include <QAction>
#include <QResizeEvent>
#include <QToolBar>

namespace zemconfigurator {

namespace {

const QString Subtitle = QStringLiteral("Start or stop standby instances.");
const QString OfflineKey = QStringLiteral("OFFLINE");
const QString StandbyKey = QStringLiteral("STANDBY");
const QString OfflineTip = QStringLiteral("Mark standby node to stop (OFFLINE)");
const QString StandbyTip = QStringLiteral("Mark standby node to start (STANDBY)");
const QString ToOffline = QStringLiteral("Set to state OFFLINE");
const QString ToStandby = QStringLiteral("Set to state STANDBY");
// The row's Tag: the mark; the sub-item 1 Tag: the node's state value (-1: no state).
constexpr int NoState = -1;

} // namespace

ctlWPGHotStandby3::ctlWPGHotStandby3(zempagehost::Framework *framework, WizardData *data,
                                     zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent), m_data(data), m_resource(resource)
{
    lvwHotStandby = new platform::controls::ListView(this);
    lvwHotStandby->SetFullRowSelect(true);
    lvwHotStandby->SetHideSelection(false);
    // The order of the columns is fixed by the indices used below: the node is the row's text, the
    // state sub-item 1 and the action sub-item 2.
    lvwHotStandby->ColumnHeaders().Add(QStringLiteral("Node"));
    lvwHotStandby->ColumnHeaders().Add(QStringLiteral("Current State"));
    lvwHotStandby->ColumnHeaders().Add(QStringLiteral("Action"));
    if (m_resource)
        lvwHotStandby->SetSmallIcons(m_resource->ImageList16());

    tbrHotStandby = new QToolBar(this);
    tbrHotStandby->setIconSize(QSize(16, 16));
    tbrHotStandby->setToolButtonStyle(Qt::ToolButtonIconOnly);
    cmdOffline = tbrHotStandby->addAction(OfflineTip);
    // The key travels in the action's data, so that the one handler of actionTriggered can tell
    // the buttons apart.
    cmdOffline->setData(OfflineKey);
    cmdStandby = tbrHotStandby->addAction(StandbyTip);
    cmdStandby->setData(StandbyKey);
    if (m_resource) {
        cmdOffline->setIcon(m_resource->Image16(zemassets::zemResImg16HSSToOffline));
        cmdStandby->setIcon(m_resource->Image16(zemassets::zemResImg16HSSToStandby));
    }
    // No row is selected yet; SetFrameworkButtons sets both by the state of the row that gets
    // selected.
    cmdOffline->setEnabled(false);
    cmdStandby->setEnabled(false);
    connect(tbrHotStandby, &QToolBar::actionTriggered, this,
            [this](QAction *action) { tbrHotStandby_ButtonClick(action->data().toString()); });
    connect(lvwHotStandby, &platform::controls::ListView::itemSelectionChanged, this,
            &ctlWPGHotStandby3::SetFrameworkButtons);
}

ctlWPGHotStandby3::~ctlWPGHotStandby3()
{
    // The list is a child widget and is deleted by the base class, after this class's part is
    // gone. Without the disconnect a selection change during that teardown could still call
    // SetFrameworkButtons.
    lvwHotStandby->disconnect(this);
    // The pictures belong to the resource, which the page does not own, so the list lets go of
    // them first.
    lvwHotStandby->SetSmallIcons(nullptr);
}

void ctlWPGHotStandby3::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework())
        Framework()->SetHeaderSubtitle(Subtitle);
    // A new fill would drop the marks, so it happens only while the flag is false; a user who
    // comes back finds the rows as they were left.
    if (!m_data->HotStandby()->Init3)
        InitPage();
    ArrangeControls();
    SetFocusTarget(lvwHotStandby);
    SetFrameworkButtons();
}

bool ctlWPGHotStandby3::InitPage()
{
    auto &items = lvwHotStandby->ListItems();
    items.Clear();
    // The states of the standbys are read once per fill, as the rows need them.
    ConfigPage::OpenNodeViews(*m_data->Database());
    const auto cluster = m_data->Database()->HotStandby();
    // Nodes count from 1 up to and including NodeCount. Other node types are skipped, so a row's
    // position is not its node number: if node 1 is of another type and node 2 a standby, row 1
    // shows node 2.
    for (qint32 i = 1; i <= cluster->NodeCount(); ++i) {
        if (cluster->NodeType(i) != zemobjects::zemHSNTStandby)
            continue;
        const auto node = cluster->NodeDatabase(i);
        platform::controls::ListItem &row
            = items.Add(QStringLiteral("K") + cluster->NodeName(i), cluster->NodeName(i));
        row.SetTag(qint32(cgwHotStandbyActionNone));
        // Without a node object the row is still listed, with an empty state and NoState, so that
        // neither button is offered for it.
        row.SetSubItems(1, node ? node->State()->Text() : QString());
        row.ListSubItems(1).SetTag(node ? qint32(node->State()->Value()) : NoState);
        // StateIcon reads the Tag of sub-item 1, so this has to come after that Tag is set.
        row.SetSmallIcon(StateIcon(row));
    }
    AutoSize();
    m_data->HotStandby()->Init3 = true;
    return true;
}

qint32 ctlWPGHotStandby3::RowState(const platform::controls::ListItem &row) const
{
    // ListSubItems is called on a non-const row, hence the cast; the row is only read here.
    return const_cast<platform::controls::ListItem &>(row).ListSubItems(1).Tag().toInt();
}

int ctlWPGHotStandby3::StateIcon(const platform::controls::ListItem &row) const
{
    if (!m_resource)
        return 0;
    switch (RowState(row)) {
    case zemobjects::zemDBStateOffline:
        return m_resource->Image16ID(zemassets::zemResImg16HSSOffline);
    case zemobjects::zemDBStateAdmin:
        return m_resource->Image16ID(zemassets::zemResImg16HSSAdmin);
    case zemobjects::zemDBStateStandby:
        return m_resource->Image16ID(zemassets::zemResImg16HSSStandby);
    default:
        return 0;
    }
}

void ctlWPGHotStandby3::tbrHotStandby_ButtonClick(const QString &key)
{
    if (key == OfflineKey)
        Mark(cgwHotStandbyActionOffline);
    else if (key == StandbyKey)
        Mark(cgwHotStandbyActionStandby);
}

// Works as a toggle on the selected row. A row with a mark loses it, whichever mark was asked for;
// a row without one takes the mark only if its state is the opposite one. For example, OFFLINE on
// a STANDBY row sets the mark, the action text and the icon; a second OFFLINE clears the first two
// and brings back the state's icon.
void ctlWPGHotStandby3::Mark(qint32 mark)
{
    platform::controls::ListItem *row = lvwHotStandby->SelectedItem();
    if (!row)
        return;
    const bool toOffline = mark == cgwHotStandbyActionOffline;
    if (row->Tag().toInt() != cgwHotStandbyActionNone) {
        row->SetTag(qint32(cgwHotStandbyActionNone));
        row->SetSubItems(2, QString());
        row->SetSmallIcon(StateIcon(*row));
    } else if (RowState(*row)
               == (toOffline ? zemobjects::zemDBStateStandby : zemobjects::zemDBStateOffline)) {
        row->SetTag(mark);
        row->SetSubItems(2, toOffline ? ToOffline : ToStandby);
        if (m_resource)
            row->SetSmallIcon(m_resource->Image16ID(toOffline
                                                        ? zemassets::zemResImg16HSSToOffline
                                                        : zemassets::zemResImg16HSSToStandby));
    }
    AutoSize();
    // Marking does not change the selection, so no signal would bring the buttons up to date.
    SetFrameworkButtons();
}

bool ctlWPGHotStandby3::MarkedAny() const
{
    const auto &items = lvwHotStandby->ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        if (items.Item(i).Tag().toInt() != cgwHotStandbyActionNone)
            return true;
    }
    return false;
}

void ctlWPGHotStandby3::NextClick(bool &Cancel)
{
    Cancel = false;
    HotStandbyTask *task = m_data->HotStandby();
    // The list is built anew on each Next; otherwise going back and choosing Next again would add
    // the same nodes twice.
    task->ClearStandbys();
    const auto &items = lvwHotStandby->ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        const platform::controls::ListItem &row = items.Item(i);
        const qint32 mark = row.Tag().toInt();
        if (mark != cgwHotStandbyActionNone)
            task->AddStandby(CGWHotStandbyActionConstants(mark), row.Text());
    }
}

void ctlWPGHotStandby3::SetFrameworkButtons()
{
    if (const platform::controls::ListItem *row = lvwHotStandby->SelectedItem()) {
        // An ADMIN standby can be marked neither way, so both buttons are
        // off for it as for every state but OFFLINE and STANDBY.
        const qint32 state = RowState(*row);
        // The state Tag is not touched by a mark, so the button that set the mark stays enabled
        // and can take it back.
        cmdOffline->setEnabled(state == zemobjects::zemDBStateStandby);
        cmdStandby->setEnabled(state == zemobjects::zemDBStateOffline);
    }
    // Next, the second value, needs at least one marked row in the whole list, not just the
    // selected one.
    SetButtons(Enabled, MarkedAny() ? Enabled : Disabled, Hidden, Enabled, Hidden);
}

void ctlWPGHotStandby3::AutoSize()
{
    ConfigPage::AutoSizeList(lvwHotStandby);
}

void ctlWPGHotStandby3::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGHotStandby3::ArrangeControls()
{
    ConfigPage::PlaceListOverBar(this, lvwHotStandby, tbrHotStandby);
}

} // namespace zemconfigurator
