/*
 * Collects the standby instances to add, change or remove. The list is the working copy: InitPage
 * loads the configured standbys, and each row carries in its Tag the action pending for it, which
 * the toolbar, the keys and a double click alter. Nothing reaches the task until NextClick, which
 * empties its standby list and hands over the rows with an action. The Init2 flag in the shared
 * task decides whether ShowPage reloads the list, which discards pending actions.
 */
#include "wizards/configurator/pages/ctlWPGHotStandby2.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "controls/pagehost/Framework.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "views/core/modZEMError.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/pages/ConfigPage_p.h"
#include "wizards/configurator/pages/frmPPGStandby.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"

#include <QAction>
#include <QResizeEvent>
#include <QToolBar>

namespace zemconfigurator {

namespace {

const QString Subtitle = QStringLiteral("Add or remove standby instances.");
const QString DuplicateTitle = QStringLiteral("Error add standby node");
const QString DuplicateText = QStringLiteral(
    "Can not add standby node '%1'. A standby node with this name already exists.");
// The row's Tag: action, node number, save-user flag, password.
enum RowField { FieldAction = 0, FieldNode = 1, FieldSaveUser = 2, FieldPassword = 3 };

// Returns a padded copy, so a row with a missing or short Tag can still be indexed by each
// RowField. Changes to the copy take effect only once written back with SetTag.
QVariantList Fields(const platform::controls::ListItem &row)
{
    QVariantList fields = row.Tag().toList();
    while (fields.size() < 4)
        fields.append(QVariant());
    return fields;
}

} // namespace

ctlWPGHotStandby2::ctlWPGHotStandby2(zempagehost::Framework *framework, WizardData *data,
                                     zemassets::Resource *resource, QWidget *parent)
    : WizardPage(framework, parent), m_data(data), m_resource(resource)
{
    lvwHotStandby = new platform::controls::ListView(this);
    lvwHotStandby->SetFullRowSelect(true);
    lvwHotStandby->SetHideSelection(false);
    // The first column is the row's text; the other three are SubItems 1 to 3, the indexes used
    // throughout this page.
    for (const char *header : {"Node", "Delay Time", "Installation Path", "System User"})
        lvwHotStandby->ColumnHeaders().Add(QString::fromLatin1(header));
    if (m_resource)
        lvwHotStandby->SetSmallIcons(m_resource->ImageList16());

    tbrHotStandby = new QToolBar(this);
    tbrHotStandby->setIconSize(QSize(16, 16));
    tbrHotStandby->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const struct
    {
        const char *key;
        const char *tip;
        int image;
    } buttons[] = {{"ADD", "Add Standby Instance", zemassets::zemResImg16NEW},
                   {"PROPERTIES", "Properties", zemassets::zemResImg16PROPERTIES},
                   {"DELETE", "Delete", zemassets::zemResImg16DELETE}};
    for (const auto &button : buttons) {
        QAction *action = tbrHotStandby->addAction(QString::fromLatin1(button.tip));
        // The handler is told the key, not the tip, so the tips can be reworded freely.
        action->setData(QString::fromLatin1(button.key));
        if (m_resource)
            action->setIcon(m_resource->Image16(button.image));
    }
    connect(tbrHotStandby, &QToolBar::actionTriggered, this,
            [this](QAction *action) { tbrHotStandby_ButtonClick(action->data().toString()); });
    // The double click brings no position along, so the preceding mouse press notes whether it hit
    // a row. Otherwise a double click on empty space would open the selected row.
    connect(lvwHotStandby, &platform::controls::ListView::MouseDown, this,
            [this](int, int, double x, double y) {
                m_mouseOnRow = lvwHotStandby->HitTest(x, y) != nullptr;
            });
    connect(lvwHotStandby, &platform::controls::ListView::DblClick, this, [this] {
        if (m_mouseOnRow)
            EditStandbyRow();
    });
    connect(lvwHotStandby, &platform::controls::ListView::KeyDown, this, [this](int &keyCode, int) {
        // Enter and Delete, whatever Shift, Ctrl or Alt.
        if (keyCode == 13)
            EditStandbyRow();
        else if (keyCode == 46)
            DeleteStandbyRow();
    });
    // Returns true when the sheet was accepted, with the entries in values. Both sheets go through
    // this one function, so the row handlers do not depend on the form itself.
    m_openSheet = [this](bool edit, StandbyValues &values) {
        return edit ? frmPPGStandby::EditStandby(m_data->Database(), values, this, m_resource)
                    : frmPPGStandby::AddStandby(m_data->Database(), values, this, m_resource);
    };
}

ctlWPGHotStandby2::~ctlWPGHotStandby2()
{
    // The list is a child widget, destroyed by the base class after this object's own members are
    // gone. Signals it sends on the way down must not reach the lambdas above.
    lvwHotStandby->disconnect(this);
    // The image list belongs to the resource, so the list lets go of it here.
    lvwHotStandby->SetSmallIcons(nullptr);
}

void ctlWPGHotStandby2::ShowPage(bool &Cancel)
{
    Cancel = false;
    if (Framework())
        Framework()->SetHeaderSubtitle(Subtitle);
    if (!m_data->HotStandby()->Init2)
        InitPage();
    ArrangeControls();
    SetFocusTarget(lvwHotStandby);
    // Needs the filled list, because ActionAny looks at its rows.
    SetFrameworkButtons();
}

qint32 ctlWPGHotStandby2::RowAction(const platform::controls::ListItem &row)
{
    return Fields(row)[FieldAction].toInt();
}

void ctlWPGHotStandby2::SetRow(platform::controls::ListItem &row, qint32 action, qint32 node,
                               bool saveUser, const QString &password)
{
    // The order must match RowField, since the values are read back by position.
    row.SetTag(QVariantList{action, node, saveUser, password});
}

// Returns 0, meaning no icon, for a node outside 1 to NodeCount, without a resource or database,
// and in states other than offline and standby. Rows added on this page have node 0 and so end up
// here as well.
int ctlWPGHotStandby2::StateIcon(qint32 node) const
{
    const auto cluster = m_data->Database()->HotStandby();
    if (!m_resource || node < 1 || node > cluster->NodeCount())
        return 0;
    const auto database = cluster->NodeDatabase(node);
    if (!database)
        return 0;
    switch (database->State()->Value()) {
    case zemobjects::zemDBStateOffline:
        return m_resource->Image16ID(zemassets::zemResImg16HSSOffline);
    case zemobjects::zemDBStateStandby:
        return m_resource->Image16ID(zemassets::zemResImg16HSSStandby);
    default:
        return 0;
    }
}

bool ctlWPGHotStandby2::InitPage()
{
    auto &items = lvwHotStandby->ListItems();
    items.Clear();
    // The states of the standbys are read once per fill, as the rows need them.
    ConfigPage::OpenNodeViews(*m_data->Database());
    const auto cluster = m_data->Database()->HotStandby();
    // Nodes count from 1, and those that are not standbys are skipped, so a row's position is not
    // its node number. With a master as node 1 and standbys 2 and 3, rows 1 and 2 carry nodes 2
    // and 3.
    for (qint32 i = 1; i <= cluster->NodeCount(); ++i) {
        if (cluster->NodeType(i) != zemobjects::zemHSNTStandby)
            continue;
        // The same prefix and name form the key that AddStandbyRow searches for duplicates.
        platform::controls::ListItem &row = items.Add(QStringLiteral("K") + cluster->NodeName(i),
                                                      cluster->NodeName(i), StateIcon(i));
        // Just the delay is loaded; path and system user stay blank for a configured node.
        row.SetSubItems(1, QString::number(cluster->NodeDelay(i)));
        SetRow(row, cgwHotStandbyActionNone, i, false, QString());
    }
    AutoSize();
    m_data->HotStandby()->Init2 = true;
    return true;
}

void ctlWPGHotStandby2::tbrHotStandby_ButtonClick(const QString &key)
{
    if (key == u"ADD")
        AddStandbyRow();
    else if (key == u"PROPERTIES")
        EditStandbyRow();
    else if (key == u"DELETE")
        DeleteStandbyRow();
}

void ctlWPGHotStandby2::AddStandbyRow()
{
    StandbyValues values;
    auto &items = lvwHotStandby->ListItems();
    // values lives outside the loop, so after a duplicate name the sheet opens again with
    // everything entered so far. Cancelling the sheet ends the loop without a row.
    while (m_openSheet(false, values)) {
        const QString key = QStringLiteral("K") + values.node;
        // A row marked for deletion is still in the list, so its name counts as taken too.
        if (!items.Find(key)) {
            platform::controls::ListItem &row
                = items.Add(key, values.node,
                            m_resource ? m_resource->Image16ID(zemassets::zemResImg16HSSNew) : 0);
            row.SetSubItems(1, QString::number(values.delay));
            row.SetSubItems(2, values.installation);
            row.SetSubItems(3, values.user);
            // Node 0, as the instance is not yet part of the system.
            SetRow(row, cgwHotStandbyActionAdd, 0, values.saveUser, values.password);
            lvwHotStandby->SetSelectedItem(&row);
            break;
        }
        // OK goes back to the sheet for another name; Cancel gives up the addition.
        if (platform::win::MsgBox(DuplicateText.arg(values.node),
                                  platform::win::vbExclamation | platform::win::vbOKCancel,
                                  DuplicateTitle)
            != platform::win::vbOK)
            break;
    }
    AutoSize();
    SetFrameworkButtons();
}

void ctlWPGHotStandby2::EditStandbyRow()
{
    platform::controls::ListItem *row = lvwHotStandby->SelectedItem();
    // A row marked for deletion has to be restored with Delete before it can be edited.
    if (!row || RowAction(*row) == cgwHotStandbyActionDelete)
        return;
    const QVariantList fields = Fields(*row);
    StandbyValues values;
    values.node = row->Text();
    values.user = row->SubItems(3);
    values.password = fields[FieldPassword].toString();
    values.installation = row->SubItems(2);
    values.delay = row->SubItems(1).toInt();
    values.saveUser = fields[FieldSaveUser].toBool();
    // Kept for the comparison below, as the sheet writes its entries into values.
    const StandbyValues given = values;
    if (m_openSheet(true, values)) {
        row->SetSubItems(1, QString::number(values.delay));
        row->SetSubItems(2, values.installation);
        row->SetSubItems(3, values.user);
        // An addition stays one; a row becomes a change only when a value did change (the
        // sheet of a configured node changes none).
        qint32 action = RowAction(*row);
        if (action != cgwHotStandbyActionAdd && values != given)
            action = cgwHotStandbyActionChange;
        // The node number is carried over unchanged; DeleteStandbyRow needs it to restore the
        // state icon.
        SetRow(*row, action, fields[FieldNode].toInt(), values.saveUser, values.password);
        lvwHotStandby->SetSelectedItem(row);
    }
    AutoSize();
    SetFrameworkButtons();
}

// Works as a toggle for configured nodes: the first Delete marks the row, the second takes the
// mark away. A row added here has no counterpart on the server and simply disappears.
void ctlWPGHotStandby2::DeleteStandbyRow()
{
    platform::controls::ListItem *row = lvwHotStandby->SelectedItem();
    if (!row)
        return;
    QVariantList fields = Fields(*row);
    switch (RowAction(*row)) {
    case cgwHotStandbyActionAdd:
        // The row pointer is no longer valid after this and is not used again below.
        lvwHotStandby->ListItems().Remove(row);
        break;
    case cgwHotStandbyActionDelete:
        fields[FieldAction] = qint32(cgwHotStandbyActionNone);
        row->SetTag(fields);
        // The delete icon replaced the state icon, so that one is determined anew from the node
        // number.
        row->SetSmallIcon(StateIcon(fields[FieldNode].toInt()));
        break;
    default:
        fields[FieldAction] = qint32(cgwHotStandbyActionDelete);
        row->SetTag(fields);
        if (m_resource)
            row->SetSmallIcon(m_resource->Image16ID(zemassets::zemResImg16HSSDelete));
        break;
    }
    AutoSize();
    SetFrameworkButtons();
}

// ListItems counts from 1, hence the bounds. One row with an action is enough to enable Next.
bool ctlWPGHotStandby2::ActionAny() const
{
    const auto &items = lvwHotStandby->ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        if (RowAction(items.Item(i)) != cgwHotStandbyActionNone)
            return true;
    }
    return false;
}

void ctlWPGHotStandby2::NextClick(bool &Cancel)
{
    Cancel = false;
    HotStandbyTask *task = m_data->HotStandby();
    // Next can be chosen more than once, after Back or after a refusal. Without clearing, the same
    // standbys would be added to the task again.
    task->ClearStandbys();
    const auto &items = lvwHotStandby->ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        const platform::controls::ListItem &row = items.Item(i);
        const qint32 action = RowAction(row);
        // Untouched rows are left out, so the task receives just the work to do.
        if (action == cgwHotStandbyActionNone)
            continue;
        const QVariantList fields = Fields(row);
        // An action the run could not do is refused here, and the page stays.
        if (!task->AddStandby(CGWHotStandbyActionConstants(action), row.Text(), row.SubItems(3),
                              fields[FieldPassword].toString(), row.SubItems(2),
                              row.SubItems(1).toInt(), fields[FieldSaveUser].toBool())) {
            zemviews::modZEMError::ShowLastError(m_data->Database()->LastError().get(),
                                                 QStringLiteral("Error"));
            // The loop goes on after a refusal, so each refused row shows its own error, and a
            // later success does not reset Cancel.
            Cancel = true;
        }
    }
}

void ctlWPGHotStandby2::SetFrameworkButtons()
{
    // Called after each row action, since adding, marking or restoring a row can change whether
    // anything is left to do. Restoring the only marked row disables Next again.
    SetButtons(Enabled, ActionAny() ? Enabled : Disabled, Hidden, Enabled, Hidden);
}

void ctlWPGHotStandby2::AutoSize()
{
    ConfigPage::AutoSizeList(lvwHotStandby);
}

void ctlWPGHotStandby2::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGHotStandby2::ArrangeControls()
{
    ConfigPage::PlaceListOverBar(this, lvwHotStandby, tbrHotStandby);
}

} // namespace zemconfigurator
