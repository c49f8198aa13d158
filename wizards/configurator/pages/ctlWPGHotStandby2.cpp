#include "wizards/configurator/pages/ctlWPGHotStandby2.h"

#include "assets/ResourceConstants.h"
#include "common/modListViewUtil.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "platform/basic/Basic.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/HotStandbyList_p.h"
#include "wizards/configurator/pages/frmPPGStandby.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"

#include <QAction>
#include <QResizeEvent>
#include <QToolBar>

namespace zemconfigurator {

namespace {

using platform::controls::ListItem;

const QString Subtitle = QStringLiteral("Add or remove standby instances.");
const QStringList Columns = {QStringLiteral("Node"), QStringLiteral("Delay Time"),
                             QStringLiteral("Installation Path"), QStringLiteral("System User")};
const QString DuplicateTitle = QStringLiteral("Error add standby node");
const QString DuplicateText
    = QStringLiteral("Can not add standby node '%1'. A standby node with this name already exists.");
constexpr int VK_RETURN = 0x0D;
constexpr int VK_DELETE = 0x2E;

// What a row keeps besides its texts.
struct RowState
{
    qint32 action = cgwHotStandbyActionNone;
    qint32 node = 0; // the number in the cluster's node list, 0 for a row added here
    bool saveUser = false;
    QString password;
};

RowState StateOf(const ListItem &item)
{
    const QVariantList values = item.Tag().toList();
    if (values.size() != 4)
        return {};
    return {values[0].toInt(), values[1].toInt(), values[2].toBool(), values[3].toString()};
}

void KeepRow(ListItem &item, const RowState &state)
{
    item.SetTag(QVariantList{state.action, state.node, state.saveUser, state.password});
}

QString ItemKey(const QString &name)
{
    return QStringLiteral("K") + name;
}

} // namespace

ctlWPGHotStandby2::ctlWPGHotStandby2(zempagehost::Framework *framework, WizardData *data,
                                     zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent)
    , m_data(data)
    , m_resource(resource)
{
    lvwHotStandby = HotStandbyList::NewList(this, resource, Columns);
    tbrHotStandby = HotStandbyList::NewBar(this);
    btnAdd = HotStandbyList::AddButton(tbrHotStandby, resource, QStringLiteral("ADD"),
                                       QStringLiteral("Add Standby Instance"),
                                       zemassets::zemResImg16NEW);
    btnProperties = HotStandbyList::AddButton(tbrHotStandby, resource, QStringLiteral("PROPERTIES"),
                                              QStringLiteral("Properties"),
                                              zemassets::zemResImg16PROPERTIES);
    btnDelete = HotStandbyList::AddButton(tbrHotStandby, resource, QStringLiteral("DELETE"),
                                          QStringLiteral("Delete"), zemassets::zemResImg16DELETE);

    connect(btnAdd, &QAction::triggered, this, &ctlWPGHotStandby2::AddStandbyRow);
    connect(btnProperties, &QAction::triggered, this, &ctlWPGHotStandby2::EditStandbyRow);
    connect(btnDelete, &QAction::triggered, this, &ctlWPGHotStandby2::DeleteStandbyRow);
    connect(lvwHotStandby, &platform::controls::ListView::KeyDown, this,
            [this](int &keyCode, int) {
                if (keyCode == VK_RETURN)
                    EditStandbyRow();
                else if (keyCode == VK_DELETE)
                    DeleteStandbyRow();
            });
    connect(lvwHotStandby, &platform::controls::ListView::MouseDown, this,
            [this](int, int, double x, double y) {
                m_mouseDownOnRow = lvwHotStandby->HitTest(x, y) != nullptr;
            });
    connect(lvwHotStandby, &platform::controls::ListView::DblClick, this, [this] {
        if (m_mouseDownOnRow)
            EditStandbyRow();
    });
}

void ctlWPGHotStandby2::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework())
        SetHeader(QString(), Subtitle);
    if (!m_data->HotStandby()->Init2)
        InitPage();
    HotStandbyList::Arrange(lvwHotStandby, tbrHotStandby, width(), height());
    SetFocusTarget(lvwHotStandby);
    SetFrameworkButtons();
}

int ctlWPGHotStandby2::StateIcon(qint32 node) const
{
    const auto cluster = m_data->Database()->HotStandby();
    if (node < 1 || node > cluster->NodeCount())
        return 0;
    return HotStandbyList::IconOf(
        m_resource, HotStandbyList::StateImage(cluster->NodeDatabase(node).get(), false));
}

bool ctlWPGHotStandby2::InitPage()
{
    lvwHotStandby->ListItems().Clear();
    const auto cluster = m_data->Database()->HotStandby();
    for (qint32 index = 1; index <= cluster->NodeCount(); ++index) {
        if (cluster->NodeType(index) != zemobjects::zemHSNTStandby)
            continue;
        const QString name = cluster->NodeName(index);
        // Names that differ only in case share a key; the first one is listed.
        if (lvwHotStandby->ListItems().Exists(ItemKey(name)))
            continue;
        ListItem &item = lvwHotStandby->ListItems().Add(ItemKey(name), name, StateIcon(index));
        item.SetSubItems(1, QString::number(cluster->NodeDelay(index)));
        KeepRow(item, {cgwHotStandbyActionNone, index, false, QString()});
    }
    HotStandbyList::SizeColumns(lvwHotStandby);
    m_data->HotStandby()->Init2 = true;
    return true;
}

qint32 ctlWPGHotStandby2::RowAction(const ListItem &item)
{
    return StateOf(item).action;
}

void ctlWPGHotStandby2::Finish()
{
    HotStandbyList::SizeColumns(lvwHotStandby);
    SetFrameworkButtons();
}

void ctlWPGHotStandby2::AddStandbyRow()
{
    QString node;
    QString user;
    QString password;
    QString installation;
    qint32 delay = 0;
    bool saveUser = false;
    for (;;) {
        frmPPGStandby sheet(m_resource, window());
        if (!sheet.AddStandby(m_data->Database().get(), node, user, password, installation, delay,
                              saveUser))
            break;
        if (zemcommon::modListViewUtil::GetItemByKey(lvwHotStandby, ItemKey(node))) {
            using namespace platform::win;
            if (MsgBox(DuplicateText.arg(node), vbExclamation | vbOKCancel, DuplicateTitle)
                == vbOK)
                continue;
            break;
        }
        ListItem &item = lvwHotStandby->ListItems().Add(
            ItemKey(node), node, HotStandbyList::IconOf(m_resource, zemassets::zemResImg16HSSNew));
        item.SetSubItems(1, QString::number(delay));
        item.SetSubItems(2, installation);
        item.SetSubItems(3, user);
        KeepRow(item, {cgwHotStandbyActionAdd, 0, saveUser, password});
        lvwHotStandby->SetSelectedItem(&item);
        break;
    }
    Finish();
}

void ctlWPGHotStandby2::EditStandbyRow()
{
    ListItem *item = lvwHotStandby->SelectedItem();
    if (!item)
        return;
    RowState state = StateOf(*item);
    if (state.action == cgwHotStandbyActionDelete)
        return;
    QString node = item->Text();
    QString user = item->SubItems(3);
    QString password = state.password;
    QString installation = item->SubItems(2);
    qint32 delay = platform::basic::CLng(platform::basic::Val(item->SubItems(1)));
    bool saveUser = state.saveUser;
    frmPPGStandby sheet(m_resource, window());
    // A configured node's sheet only shows its properties: there is nothing to change.
    if (sheet.EditStandby(m_data->Database().get(), node, user, password, installation, delay,
                          saveUser)
        && !sheet.Configured()) {
        item->SetSubItems(1, QString::number(delay));
        item->SetSubItems(2, installation);
        item->SetSubItems(3, user);
        state.saveUser = saveUser;
        state.password = password;
        state.action = state.action == cgwHotStandbyActionAdd ? cgwHotStandbyActionAdd
                                                              : cgwHotStandbyActionChange;
        KeepRow(*item, state);
        lvwHotStandby->SetSelectedItem(item);
    }
    Finish();
}

void ctlWPGHotStandby2::DeleteStandbyRow()
{
    ListItem *item = lvwHotStandby->SelectedItem();
    if (!item)
        return;
    RowState state = StateOf(*item);
    switch (state.action) {
    case cgwHotStandbyActionAdd:
        lvwHotStandby->ListItems().Remove(item);
        break;
    case cgwHotStandbyActionDelete:
        state.action = cgwHotStandbyActionNone;
        item->SetSmallIcon(StateIcon(state.node));
        KeepRow(*item, state);
        break;
    default:
        state.action = cgwHotStandbyActionDelete;
        item->SetSmallIcon(HotStandbyList::IconOf(m_resource, zemassets::zemResImg16HSSDelete));
        KeepRow(*item, state);
        break;
    }
    Finish();
}

void ctlWPGHotStandby2::SetFrameworkButtons()
{
    bool marked = false;
    for (int index = 1; index <= lvwHotStandby->ListItems().Count(); ++index)
        marked = marked || RowAction(lvwHotStandby->ListItems().Item(index)) != 0;
    SetButtons(Enabled, marked ? Enabled : Disabled, Hidden, Enabled, Hidden);
}

void ctlWPGHotStandby2::NextClick(bool &Cancel)
{
    Cancel = false;
    HotStandbyTask *task = m_data->HotStandby();
    task->ClearStandbys();
    for (int index = 1; index <= lvwHotStandby->ListItems().Count(); ++index) {
        const ListItem &item = lvwHotStandby->ListItems().Item(index);
        const RowState state = StateOf(item);
        if (state.action == cgwHotStandbyActionNone)
            continue;
        task->AddStandby(state.action, item.Text(), item.SubItems(3), state.password,
                         item.SubItems(2),
                         platform::basic::CLng(platform::basic::Val(item.SubItems(1))),
                         state.saveUser);
    }
}

void ctlWPGHotStandby2::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    HotStandbyList::Arrange(lvwHotStandby, tbrHotStandby, width(), height());
}

} // namespace zemconfigurator
