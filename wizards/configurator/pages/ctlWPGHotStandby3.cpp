#include "wizards/configurator/pages/ctlWPGHotStandby3.h"

#include "assets/ResourceConstants.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "platform/controls/ListView.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/HotStandbyList_p.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"

#include <QAction>
#include <QResizeEvent>
#include <QToolBar>

namespace zemconfigurator {

namespace {

using platform::controls::ListItem;

const QString Subtitle = QStringLiteral("Start or stop standby instances.");
const QStringList Columns = {QStringLiteral("Node"), QStringLiteral("Current State"),
                             QStringLiteral("Action")};
const QString ToOffline = QStringLiteral("Set to state OFFLINE");
const QString ToStandby = QStringLiteral("Set to state STANDBY");

qint32 MarkOf(const ListItem &item)
{
    return item.Tag().toList().value(0).toInt();
}

qint32 NodeOf(const ListItem &item)
{
    return item.Tag().toList().value(1).toInt();
}

void KeepRow(ListItem &item, qint32 mark, qint32 node)
{
    item.SetTag(QVariantList{mark, node});
}

} // namespace

ctlWPGHotStandby3::ctlWPGHotStandby3(zempagehost::Framework *framework, WizardData *data,
                                     zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
    , m_resource(resource)
{
    lvwHotStandby = HotStandbyList::NewList(this, resource, Columns);
    tbrHotStandby = HotStandbyList::NewBar(this);
    btnOffline = HotStandbyList::AddButton(tbrHotStandby, resource, QStringLiteral("OFFLINE"),
                                           QStringLiteral("Mark standby node to stop (OFFLINE)"),
                                           zemassets::zemResImg16HSSToOffline);
    btnStandby = HotStandbyList::AddButton(tbrHotStandby, resource, QStringLiteral("STANDBY"),
                                           QStringLiteral("Mark standby node to start (STANDBY)"),
                                           zemassets::zemResImg16HSSToStandby);

    connect(btnOffline, &QAction::triggered, this, &ctlWPGHotStandby3::MarkOffline);
    connect(btnStandby, &QAction::triggered, this, &ctlWPGHotStandby3::MarkStandby);
    connect(lvwHotStandby, &platform::controls::ListView::ItemClick, this,
            [this](ListItem *) { SetFrameworkButtons(); });
    // Keys move the selection too; the toolbar follows it.
    connect(lvwHotStandby, &QTreeWidget::currentItemChanged, this, [this] { UpdateToolbar(); });
}

void ctlWPGHotStandby3::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework())
        SetHeader(QString(), Subtitle);
    if (!m_data->HotStandby()->Init3)
        InitPage();
    HotStandbyList::Arrange(lvwHotStandby, tbrHotStandby, width(), height());
    SetFocusTarget(lvwHotStandby);
    SetFrameworkButtons();
}

qint32 ctlWPGHotStandby3::NodeState(qint32 node) const
{
    const auto cluster = m_data->Database()->HotStandby();
    if (node < 1 || node > cluster->NodeCount())
        return 0;
    const auto view = cluster->NodeDatabase(node);
    return view ? qint32(view->State()->Value()) : 0;
}

bool ctlWPGHotStandby3::InitPage()
{
    lvwHotStandby->ListItems().Clear();
    const auto cluster = m_data->Database()->HotStandby();
    for (qint32 index = 1; index <= cluster->NodeCount(); ++index) {
        if (cluster->NodeType(index) != zemobjects::zemHSNTStandby)
            continue;
        const QString name = cluster->NodeName(index);
        const QString key = QStringLiteral("K") + name;
        if (lvwHotStandby->ListItems().Exists(key))
            continue;
        const auto view = cluster->NodeDatabase(index);
        ListItem &item = lvwHotStandby->ListItems().Add(
            key, name,
            HotStandbyList::IconOf(m_resource, HotStandbyList::StateImage(view.get(), true)));
        item.SetSubItems(1, view ? view->State()->Text() : QString());
        KeepRow(item, cgwHotStandbyActionNone, index);
    }
    HotStandbyList::SizeColumns(lvwHotStandby);
    // No row is chosen yet: nothing to mark.
    btnOffline->setEnabled(false);
    btnStandby->setEnabled(false);
    m_data->HotStandby()->Init3 = true;
    return true;
}

qint32 ctlWPGHotStandby3::RowMark(const ListItem &item)
{
    return MarkOf(item);
}

void ctlWPGHotStandby3::MarkOffline()
{
    Mark(cgwHotStandbyActionOffline);
}

void ctlWPGHotStandby3::MarkStandby()
{
    Mark(cgwHotStandbyActionStandby);
}

void ctlWPGHotStandby3::Mark(qint32 mark)
{
    ListItem *item = lvwHotStandby->SelectedItem();
    if (!item)
        return;
    const qint32 node = NodeOf(*item);
    const qint32 state = NodeState(node);
    const qint32 markable = mark == cgwHotStandbyActionOffline ? zemobjects::zemDBStateStandby
                                                               : zemobjects::zemDBStateOffline;
    if (MarkOf(*item) != cgwHotStandbyActionNone) {
        const auto cluster = m_data->Database()->HotStandby();
        const auto view = node >= 1 && node <= cluster->NodeCount() ? cluster->NodeDatabase(node)
                                                                    : nullptr;
        item->SetSmallIcon(
            HotStandbyList::IconOf(m_resource, HotStandbyList::StateImage(view.get(), true)));
        item->SetSubItems(2, QString());
        KeepRow(*item, cgwHotStandbyActionNone, node);
    } else if (state == markable) {
        const bool offline = mark == cgwHotStandbyActionOffline;
        item->SetSmallIcon(HotStandbyList::IconOf(
            m_resource, offline ? zemassets::zemResImg16HSSToOffline
                                : zemassets::zemResImg16HSSToStandby));
        item->SetSubItems(2, offline ? ToOffline : ToStandby);
        KeepRow(*item, mark, node);
    }
    HotStandbyList::SizeColumns(lvwHotStandby);
    SetFrameworkButtons();
}

void ctlWPGHotStandby3::UpdateToolbar()
{
    if (const ListItem *item = lvwHotStandby->SelectedItem()) {
        // An ADMIN node, like any state but OFFLINE and STANDBY, has nothing to mark.
        const qint32 state = NodeState(NodeOf(*item));
        btnOffline->setEnabled(state == zemobjects::zemDBStateStandby);
        btnStandby->setEnabled(state == zemobjects::zemDBStateOffline);
    }
}

void ctlWPGHotStandby3::SetFrameworkButtons()
{
    UpdateToolbar();
    bool marked = false;
    for (int index = 1; index <= lvwHotStandby->ListItems().Count(); ++index)
        marked = marked || MarkOf(lvwHotStandby->ListItems().Item(index)) != 0;
    SetButtons(Enabled, marked ? Enabled : Disabled, Hidden, Enabled, Hidden);
}

void ctlWPGHotStandby3::NextClick(bool &Cancel)
{
    Cancel = false;
    HotStandbyTask *task = m_data->HotStandby();
    task->ClearStandbys();
    for (int index = 1; index <= lvwHotStandby->ListItems().Count(); ++index) {
        const ListItem &item = lvwHotStandby->ListItems().Item(index);
        if (const qint32 mark = MarkOf(item); mark != cgwHotStandbyActionNone)
            task->AddStandby(mark, item.Text(), QString(), QString(), QString(), 0, false);
    }
}

void ctlWPGHotStandby3::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    HotStandbyList::Arrange(lvwHotStandby, tbrHotStandby, width(), height());
}

} // namespace zemconfigurator
