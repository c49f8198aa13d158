/*
 * Lists the operators in a table and runs the commands of a toolbar, the keyboard and double
 * clicks on the selected one. Showing the page reloads the users from the database; after that,
 * each command changes only the row it concerns. Rows and operators are tied by name alone: a
 * row's key is built from the operator's name, and the selected row's key leads back to the
 * operator. Creating, copying and editing go through a replaceable sheet opener, deletion through
 * a question on the page itself. Commands end by setting the buttons again for the current
 * selection.
 */
#include "wizards/configurator/pages/ctlWPGZEMUser.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "common/clsHourglass.h"
#include "common/modListViewUtil.h"
#include "controls/pagehost/Framework.h"
#include "objects/configuration/User.h"
#include "objects/configuration/Users.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/modKey.h"
#include "wizards/configurator/pages/ConfigPage_p.h"

#include <QAction>
#include <QResizeEvent>
#include <QToolBar>

namespace zemconfigurator {

namespace {

const QString Title = QStringLiteral("Configure ZEM Operators");
const QString Subtitle = QStringLiteral("Create new and edit existing ZEM operators.");
const QString DeleteTitle = QStringLiteral("Confirm ZEM Operator Delete");

QString YesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Operators of these two types cannot be deleted from the page; their properties and copying stay
// available.
bool Fixed(const zemobjects::User &user)
{
    return user.UserType() == zemobjects::zemUTZEM || user.UserType() == zemobjects::zemUTDBA;
}

} // namespace

ctlWPGZEMUser::ctlWPGZEMUser(zempagehost::Framework *framework, WizardData *data,
                             zemassets::Resource *resource,
                             platform::ipc::InstanceNotifier *notifier, QWidget *parent)
    : WizardPage(framework, parent), m_data(data), m_resource(resource)
{
    lvwZEMUser = new platform::controls::ListView(this);
    lvwZEMUser->SetFullRowSelect(true);
    // The selected row stays marked while the focus is elsewhere, so it is visible which operator
    // a toolbar button acts on.
    lvwZEMUser->SetHideSelection(false);
    for (const char *header : {"Name", "Second Password", "Disabled", "Comment"})
        lvwZEMUser->ColumnHeaders().Add(QString::fromLatin1(header));
    if (m_resource)
        lvwZEMUser->SetSmallIcons(m_resource->ImageList16());

    tbrZEMUser = new QToolBar(this);
    tbrZEMUser->setIconSize(QSize(16, 16));
    tbrZEMUser->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const struct
    {
        const char *key;
        const char *tip;
        int image;
    } buttons[] = {{"NEWUSER", "New User", zemassets::zemResImg16NEW},
                   {nullptr, nullptr, 0},
                   {"PROPERTIES", "Properties", zemassets::zemResImg16PROPERTIES},
                   {"COPY", "Copy", zemassets::zemResImg16COPY},
                   {"DELETE", "Delete", zemassets::zemResImg16DELETE}};
    for (const auto &button : buttons) {
        // An entry without a key stands for a separator.
        if (!button.key) {
            tbrZEMUser->addSeparator();
            continue;
        }
        QAction *action = tbrZEMUser->addAction(QString::fromLatin1(button.tip));
        // The key kept in the action is what both the click handler and Button go by, so it must
        // match the names used there.
        action->setData(QString::fromLatin1(button.key));
        if (m_resource)
            action->setIcon(m_resource->Image16(button.image));
    }
    connect(tbrZEMUser, &QToolBar::actionTriggered, this,
            [this](QAction *action) { tbrZEMUser_ButtonClick(action->data().toString()); });
    connect(lvwZEMUser, &platform::controls::ListView::ItemClick, this,
            [this](platform::controls::ListItem *) { SetFrameworkButtons(); });
    connect(lvwZEMUser, &platform::controls::ListView::MouseDown, this,
            [this](int, int, double x, double y) {
                // The double click handler gets no position, so the hit is remembered from the
                // mouse press before it. A double click on the empty part of the list then opens
                // nothing.
                m_mouseOnRow = lvwZEMUser->HitTest(x, y) != nullptr;
            });
    connect(lvwZEMUser, &platform::controls::ListView::DblClick, this, [this] {
        if (m_mouseOnRow && Button(QStringLiteral("PROPERTIES"))->isEnabled())
            EditOperator();
    });
    connect(lvwZEMUser, &platform::controls::ListView::KeyDown, this, [this](int &keyCode, int) {
        // Enter and Delete, whatever Shift, Ctrl or Alt.
        if (keyCode == 13 && Button(QStringLiteral("PROPERTIES"))->isEnabled())
            EditOperator();
        else if (keyCode == 46 && Button(QStringLiteral("DELETE"))->isEnabled())
            DeleteOperator();
    });
    // The notifier is held only by this closure, as a plain pointer, so it must live as long as
    // the opener is used. The user goes in by reference because the sheet hands back the created
    // or saved operator in it.
    m_openSheet = [this, notifier](frmPPGUser::Mode mode,
                                   std::shared_ptr<zemobjects::User> &user) {
        const auto database = m_data->Database();
        switch (mode) {
        case frmPPGUser::ModeNew:
            return frmPPGUser::NewUser(database, user, m_resource, notifier, this);
        case frmPPGUser::ModeCopy:
            return frmPPGUser::CopyUser(database, user, m_resource, notifier, this);
        case frmPPGUser::ModeEdit:
            break;
        }
        return frmPPGUser::EditUser(database, user, m_resource, notifier, this);
    };
}

ctlWPGZEMUser::~ctlWPGZEMUser()
{
    // The list is a child widget and is destroyed after this body, so its signals must no longer
    // reach handlers that use the page. The icons belong to the resource, which the page does not
    // own.
    lvwZEMUser->disconnect(this);
    lvwZEMUser->SetSmallIcons(nullptr);
}

// Returns null for an unknown key. The callers here use the result unchecked, so a key renamed in
// the constructor's table must be renamed there too.
QAction *ctlWPGZEMUser::Button(const QString &key) const
{
    for (QAction *action : tbrZEMUser->actions()) {
        if (action->data().toString() == key)
            return action;
    }
    return nullptr;
}

void ctlWPGZEMUser::ShowPage(bool &Cancel)
{
    Cancel = false;
    SetHeader(Title, Subtitle);
    // When the users cannot be opened the showing is cancelled, and focus and buttons are left as
    // they were.
    if (!InitPage()) {
        Cancel = true;
        return;
    }
    ArrangeControls();
    SetFocusTarget(lvwZEMUser);
    SetFrameworkButtons();
}

bool ctlWPGZEMUser::InitPage()
{
    // Emptied before the users are opened, so that a failure does not leave rows of an earlier
    // showing.
    lvwZEMUser->ListItems().Clear();
    zemobjects::Database &database = *m_data->Database();
    const bool ok = database.Users()->OpenUsers();
    if (ok)
        FillList();
    else
        ConfigPage::ShowError(database);
    zemcommon::modListViewUtil::AutoSizeColumns(lvwZEMUser, true, false, 0);
    return ok;
}

void ctlWPGZEMUser::FillList()
{
    lvwZEMUser->ListItems().Clear();
    zemobjects::Database &database = *m_data->Database();
    const bool allUsers = database.Version()->Number() > zemobjects::zemversion73;
    for (const auto &user : *database.Users()) {
        // Above zemversion73 each user is listed except DOMAIN, in whatever letter case; up to
        // that version only those with ZEMUser() set. A DOMAIN user with ZEMUser() set is listed
        // in both cases.
        if ((allUsers && user->Name().toUpper() != u"DOMAIN") || user->ZEMUser())
            AddListItem(*user);
    }
}

platform::controls::ListItem &ctlWPGZEMUser::AddListItem(zemobjects::User &user)
{
    int image = zemassets::zemResImg16USERS;
    if (user.UserType() == zemobjects::zemUTZEM)
        image = zemassets::zemResImg16USER_ZEM;
    else if (user.UserType() == zemobjects::zemUTDBA)
        image = zemassets::zemResImg16USER_DBA;
    // The key is K plus the name, so operator Anna has the key KAnna. EditOperator and
    // DeleteOperator build the same key to find the row, and SelectedOperator takes the name from
    // it.
    platform::controls::ListItem &row = lvwZEMUser->ListItems().Add(
        QStringLiteral("K") + user.Name(), user.Name(), m_resource ? m_resource->Image16ID(image) : 0);
    SetListItem(row, user);
    return row;
}

void ctlWPGZEMUser::SetListItem(platform::controls::ListItem &row, zemobjects::User &user)
{
    // Column 0 is the row's own text, the name; the indexes 1 to 3 follow the order of the headers
    // added in the constructor.
    row.SetSubItems(1, YesNo(user.SecondPwdEnabled()));
    row.SetSubItems(2, YesNo(user.Disabled()));
    row.SetSubItems(3, user.Comment());
}

// The operator is looked up afresh by name on each call. The result is null without a selected
// row, and callers also allow for a name that is not found.
std::shared_ptr<zemobjects::User> ctlWPGZEMUser::SelectedOperator() const
{
    const platform::controls::ListItem *row = lvwZEMUser->SelectedItem();
    if (!row)
        return nullptr;
    return m_data->Database()->Users()->ItemByName(modKey::KeyName(row->Key()));
}

void ctlWPGZEMUser::tbrZEMUser_ButtonClick(const QString &key)
{
    if (key == u"NEWUSER")
        NewOperator();
    else if (key == u"PROPERTIES")
        EditOperator();
    else if (key == u"COPY")
        CopyOperator();
    else if (key == u"DELETE")
        DeleteOperator();
}

void ctlWPGZEMUser::AddReturned(bool saved, const std::shared_ptr<zemobjects::User> &user)
{
    // Without a saved operator the list and its selection stay as they are; only the buttons are
    // set again.
    if (saved && user) {
        lvwZEMUser->SetSelectedItem(&AddListItem(*user));
        AutoSize();
    }
    SetFrameworkButtons();
}

void ctlWPGZEMUser::NewOperator()
{
    auto user = m_data->Database()->Users()->NewItem();
    const bool saved = m_openSheet(frmPPGUser::ModeNew, user);
    AddReturned(saved, user);
}

void ctlWPGZEMUser::CopyOperator()
{
    if (!lvwZEMUser->SelectedItem())
        return;
    auto user = SelectedOperator();
    // On success user no longer stands for the source but for the copy that the sheet created, and
    // that is what gets the new row.
    const bool saved = m_openSheet(frmPPGUser::ModeCopy, user);
    AddReturned(saved, user);
}

void ctlWPGZEMUser::EditOperator()
{
    auto user = SelectedOperator();
    if (!user)
        return;
    // The operator is tested again because the sheet may replace it. Its row is then sought by the
    // name it has after saving, and if there is none, no row is changed.
    if (m_openSheet(frmPPGUser::ModeEdit, user) && user) {
        if (platform::controls::ListItem *row = zemcommon::modListViewUtil::GetItemByKey(
                lvwZEMUser, QStringLiteral("K") + user->Name()))
            SetListItem(*row, *user);
        AutoSize();
    }
    SetFrameworkButtons();
}

void ctlWPGZEMUser::DeleteOperator()
{
    const auto user = SelectedOperator();
    if (!user)
        return;
    // Copied beforehand, since the row's key is still needed once the operator is deleted.
    const QString name = user->Name();
    if (platform::win::MsgBox(QStringLiteral("Are you sure you want to delete ZEM operator '")
                                  + name + QStringLiteral("'?"),
                              platform::win::vbQuestion | platform::win::vbYesNo, DeleteTitle)
        == platform::win::vbYes) {
        zemcommon::Hourglass().Show();
        // Frame and window are disabled while the server works, so no second command can start
        // meanwhile. Both outcomes run through the lines below that enable them again, in reverse
        // order.
        if (Framework())
            Framework()->SetEnabled(false);
        window()->setEnabled(false);
        // The row goes only after the server has deleted the operator; on failure it stays and the
        // error is shown.
        if (user->Delete()) {
            auto &items = lvwZEMUser->ListItems();
            items.Remove(QStringLiteral("K") + name);
            // If the list still has a current row after the removal, it is marked as selected, so
            // that the next command has a target.
            if (platform::controls::ListItem *row = lvwZEMUser->SelectedItem())
                row->SetSelected(true);
        } else {
            ConfigPage::ShowError(*m_data->Database());
        }
        window()->setEnabled(true);
        if (Framework())
            Framework()->SetEnabled(true);
        zemcommon::Hourglass().Hide();
    }
    SetFrameworkButtons();
}

void ctlWPGZEMUser::SetFrameworkButtons()
{
    if (lvwZEMUser->SelectedItem()) {
        Button(QStringLiteral("NEWUSER"))->setEnabled(true);
        const auto user = SelectedOperator();
        Button(QStringLiteral("PROPERTIES"))->setEnabled(bool(user));
        Button(QStringLiteral("COPY"))->setEnabled(bool(user));
        // Delete needs an operator that was found and is not of a fixed type; the other two need
        // only one that was found.
        Button(QStringLiteral("DELETE"))->setEnabled(user && !Fixed(*user));
    }
    SetButtons(Enabled, Disabled, Hidden, Hidden, Enabled);
    // The frame is left without a default button here, where Enter in the list opens the
    // properties.
    if (Framework())
        Framework()->ClearDefaultButton();
}

void ctlWPGZEMUser::AutoSize()
{
    zemcommon::modListViewUtil::AutoSizeColumns(lvwZEMUser, true, false, 0);
}

void ctlWPGZEMUser::resizeEvent(QResizeEvent *event)
{
    WizardPage::resizeEvent(event);
    ArrangeControls();
}

void ctlWPGZEMUser::ArrangeControls()
{
    const int barHeight = tbrZEMUser->sizeHint().height();
    // The toolbar lies along the bottom and the list fills the rest: at height 300 with a bar of
    // 24, the bar starts at 276 and the list is 276 high. On a page lower than the bar, the bounds
    // of 0 keep the bar at the top and the list without height.
    tbrZEMUser->setGeometry(0, std::max(0, height() - barHeight), width(), barHeight);
    lvwZEMUser->setGeometry(0, 0, width(), std::max(0, height() - barHeight));
}

} // namespace zemconfigurator
