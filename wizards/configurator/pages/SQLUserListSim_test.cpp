// The database users page against the simulator: what it lists and how, which commands the
// logon and the selected entry allow, groups opened and closed by key and mouse, drops with
// their question, renames in place, the property sheet through its seam, and the wizard's road
// through the logon page to the users page and back.

#include "wizards/configurator/pages/ctlWPGSQLUser.h"
#include "wizards/configurator/pages/ctlWPGSQLUserConnect.h"
#include "wizards/configurator/pages/frmPPGSQLUser.h"
#include "wizards/configurator/pages/frmSQLUserDelete.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "controls/label/Label.h"
#include "objects/catalog/SQLUser.h"
#include "objects/catalog/SQLUsers.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "wizards/configurator/ConfiguratorWindowTesting_p.h"
#include "wizards/configurator/SQLUser.h"
#include "wizards/configurator/WizardData.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>

using namespace Qt::StringLiterals;

namespace zemconfigurator {
namespace {

using Entry = zemobjects::SQLUser;
using Page = ctlWPGSQLUser;

// MONA (DBA) owns users of every class and connect mode, the group STAFF with two members,
// an empty group, LEAD who owns a user of its own, and two users whose names differ in case
// only. MANY lists more users than one reply of the 1 KB packets holds.
QByteArray Profile()
{
    QByteArray many;
    // Two digits with a leading zero give MEMBER01 to MEMBER60, so the order by name is also the
    // order by number.
    for (int number = 1; number <= 60; ++number)
        many += QStringLiteral("<sqluser name=\"MEMBER%1\" password=\"pw\" owner=\"MANY\"/>\n")
                    .arg(number, 2, 10, QChar(u'0'))
                    .toUtf8();
    // The sixty users are put in as bytes before the closing tag of the instance. In the XML,
    // &quot; makes the quotes part of the name: "stan" in quotes keeps its lower case and is
    // another user than STAN. Several users have no connect attribute, which leaves them with the
    // default connect mode.
    return QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12" packetSize="1024">
    <instance name="USERS" state="ONLINE" sysdba="DBA" sysdbaPassword="dba">
      <operator name="dbm" password="dbm"/>
      <sqluser name="MONA" password="mona" mode="DBA"/>
      <sqluser name="SYS" password="sys" mode="DBA"/>
      <sqluser name="SYSINFO" password="sysinfo" mode="STANDARD"/>
      <sqluser name="MANY" password="many" mode="DBA"/>
      <sqluser name="RITA" password="rita" mode="RESOURCE" owner="MONA" connect="MULTIPLE"/>
      <sqluser name="STAN" password="stan" mode="STANDARD" owner="MONA"/>
      <sqluser name="&quot;stan&quot;" password="lower" mode="STANDARD" owner="MONA"/>
      <sqluser name="DORA" password="dora" mode="STANDARD" owner="MONA" connect="DISABLED"/>
      <sqluser name="ADMINA" password="admina" mode="ADMIN" owner="MONA"/>
      <sqluser name="LEAD" password="lead" mode="DBA" owner="MONA"/>
      <sqluser name="TEMP" password="temp" mode="STANDARD" owner="LEAD"/>
      <sqluser group="STAFF" mode="RESOURCE" owner="MONA"/>
      <sqluser name="BEN" password="ben" group="STAFF" mode="RESOURCE" owner="MONA"/>
      <sqluser name="CAL" password="cal" group="STAFF" mode="RESOURCE" owner="MONA"/>
      <sqluser group="EMPTY" mode="STANDARD" owner="MONA"/>
)") + many
           + QByteArrayLiteral(R"(    </instance>
  </server>
</zemsim>)");
}

// SetUp opens the operator's session, and Open then does the SQL logon and makes the page. The
// page is held by pointer so that a test can drop it and open another one under a different logon.
class SQLUserListSimTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = Profile();
        return options;
    }

    void SetUp() override
    {
        zemsim::testing::SimulatorTest::SetUp();
        // A fatal failure in the base's SetUp does not leave this function by itself. Without the
        // check the lines below would ask for a simulator that did not start.
        if (HasFatalFailure())
            return;
        const auto database = data.Database();
        database->SetServername(Sim().Address());
        database->SetDatabaseName(u"USERS"_s);
        database->SetUserName(u"dbm"_s);
        database->SetPassword(u"dbm"_s);
        // A fatal failure here makes the test framework skip the test body.
        ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
    }

    void TearDown() override
    {
        // The page has a pointer to the data, so it goes first, then the session, and the base
        // with the simulator last.
        page.reset();
        data.Database()->CleanUp();
        zemsim::testing::SimulatorTest::TearDown();
    }

    // The logon page's work: the check that sets the current user (checked, by default the
    // same), then the list of the administrator's users; then the page is shown.
    void Open(const QString &user, const QString &password, QString checked = {},
              QString checkedPassword = {})
    {
        // Without a name to check, the administrator is also the current user. With one, the two
        // differ: the list can be MONA's while the commands follow RITA.
        if (checked.isEmpty()) {
            checked = user;
            checkedPassword = password;
        }
        data.SQLUser()->Username = user;
        data.SQLUser()->Password = password;
        const auto users = data.Database()->SQLUsers();
        ASSERT_TRUE(users->CheckSQLUser(checked, checkedPassword));
        ASSERT_TRUE(users->OpenSQLUsers(user, password))
            << data.Database()->LastError()->Text().toStdString();
        // Made only after the list has been opened, since ShowPage below fills the rows from it.
        page = std::make_unique<Page>(nullptr, &data, &resource);
        page->resize(640, 420);
        // The page must really be on screen: isVisible() is false for every child of a window that
        // is not shown, and the mouse tests need rows with a position.
        page->show();
        bool cancel = true;
        page->ShowPage(cancel);
        EXPECT_FALSE(cancel);
    }

    // Gives the text of each row from top to bottom. Rows are counted from 1, and a member of a
    // group appears without the group's name.
    QStringList Names() const
    {
        QStringList names;
        const auto &rows = page->lvwSQLUser->ListItems();
        for (int i = 1; i <= rows.Count(); ++i)
            names.append(rows.Item(i).Text());
        return names;
    }
    // Looks a row up by its entry's full name, so a member is "STAFF:BEN" although its row shows
    // BEN. The result is null when the name is not listed, and many tests rely on that.
    platform::controls::ListItem *Row(const QString &name) const { return page->RowOf(name); }
    void Select(const QString &name)
    {
        platform::controls::ListItem *row = Row(name);
        ASSERT_NE(row, nullptr) << name.toStdString();
        page->lvwSQLUser->SetSelectedItem(row);
        // Sent by the test in place of the mouse click that would select the row.
        emit page->lvwSQLUser->ItemClick(row);
    }
    bool Enabled(int button) const { return page->Button(button)->isEnabled(); }
    // True only if the page is shown as well, because isVisible() looks at the parents too.
    bool Shown(int button) const { return page->Button(button)->isVisible(); }
    void Key(Qt::Key key) { QTest::keyClick(page->lvwSQLUser, key); }

    // The names the server lists for the administrator now, read on a session of its own.
    QStringList ServerNames(const QString &user, const QString &password)
    {
        // Two logons are needed: the operator's for the session, then the database user's for the
        // list. If either fails, the result is an empty list. The separate Database object keeps
        // the tested page and its cached entries out of the answer.
        zemobjects::Database other;
        other.SetServername(Sim().Address());
        other.SetDatabaseName(u"USERS"_s);
        other.SetUserName(u"dbm"_s);
        other.SetPassword(u"dbm"_s);
        QStringList names;
        if (other.OpenSession(true) && other.SQLUsers()->OpenSQLUsers(user, password)) {
            const auto users = other.SQLUsers();
            for (qint32 i = 1; i <= users->Count(); ++i)
                names.append(users->Item(i)->Name());
        }
        other.CleanUp();
        return names;
    }

    // Renames the selected row as the user does: the Rename button, the new text, Enter.
    void TypeNewName(const QString &text)
    {
        page->tbrSQLUser_ButtonClick(Page::btnRename);
        ASSERT_TRUE(page->lvwSQLUser->IsEditingLabel());
        // An item view makes its editor a child of the viewport, so the editor is looked for there
        // and not in the list itself.
        auto *editor = page->lvwSQLUser->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        // Selects the old name so that the typed text replaces it instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view finishes the edit in a later turn of the event loop, so the end is waited for
        // instead of being checked right after Enter.
        QTRY_VERIFY(!page->lvwSQLUser->IsEditingLabel());
    }

    zemassets::Resource resource;
    WizardData data;
    // Declared last so that it is destroyed before the data and the resource it points to;
    // TearDown normally drops it earlier.
    std::unique_ptr<Page> page;
};

// Compares the complete list of MONA in order, then the columns and icon of chosen rows, and
// finally logs on as the SYSDBA to see the icons of the system users.
TEST_F(SQLUserListSimTest, GroupsThenUsersAreListedWithTypeClassConnectionModeAndIcon)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"MONA"_s, u"mona"_s));
    // Groups first, then users in the server's order; ADMIN-class users never; members only
    // inside their group.
    EXPECT_EQ(Names(), (QStringList{u"STAFF"_s, u"EMPTY"_s, u"RITA"_s, u"STAN"_s, u"stan"_s,
                                    u"DORA"_s, u"LEAD"_s}));
    struct Case
    {
        const char *name;
        QString type, userClass, connect;
        int image;
    };
    // The last column is not simply the profile's text. RITA has connect="MULTIPLE" and shows an
    // empty column, STAN gives no mode and shows EXCLUSIVE, and only DORA's DISABLED appears as
    // written.
    const Case cases[] = {
        {"STAFF", u"User Group"_s, u"RESOURCE"_s, u"EXCLUSIVE"_s, zemassets::zemResImg16Usergroup},
        {"RITA", u"User"_s, u"RESOURCE"_s, QString(), zemassets::zemResImg16UserBlue},
        {"STAN", u"User"_s, u"STANDARD"_s, u"EXCLUSIVE"_s, zemassets::zemResImg16UserBlue},
        {"DORA", u"User"_s, u"STANDARD"_s, u"DISABLED"_s, zemassets::zemResImg16UserBlue},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const platform::controls::ListItem *row = Row(QString::fromLatin1(c.name));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Key(), u"K"_s + QString::fromLatin1(c.name));
        EXPECT_EQ(row->SubItems(1), c.type);
        EXPECT_EQ(row->SubItems(2), c.userClass);
        EXPECT_EQ(row->SubItems(3), c.connect);
        EXPECT_FALSE(row->SubItems(4).isEmpty());
        EXPECT_EQ(row->SmallIcon(), resource.Image16ID(c.image));
    }
    EXPECT_EQ(page->lblInfo->Text(),
              u"<img 0> <li>The user 'MONA' becomes the owner of the newly created database "
              u"user."_s);

    // The system users of the SYSDBA carry their own icon.
    page.reset();
    // The list is closed after its page is gone, so that Open can log on as somebody else and read
    // a new list.
    data.Database()->SQLUsers()->CloseSQLUsers();
    ASSERT_NO_FATAL_FAILURE(Open(u"DBA"_s, u"dba"_s));
    // DOMAIN is not in the profile and DBA is there only as the sysdba attribute, yet both are
    // expected in the list of the SYSDBA.
    for (const QString &name : {u"DBA"_s, u"DOMAIN"_s, u"SYS"_s, u"SYSINFO"_s}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(Row(name), nullptr);
        EXPECT_EQ(Row(name)->SmallIcon(), resource.Image16ID(zemassets::zemResImg16UserRed));
    }
    EXPECT_EQ(Row(u"MONA"_s)->SmallIcon(), resource.Image16ID(zemassets::zemResImg16UserBlue));
}

TEST_F(SQLUserListSimTest, UsersBeyondTheFirstReplyAreListedToo)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"MANY"_s, u"many"_s));
    // Sixty rows of about a hundred characters need several replies of 1 KB.
    const QStringList names = Names();
    // About 6,000 characters do not fit into fewer than six packets of 1,024 bytes. The first and
    // last names are checked as well, since the count alone would not show a row that was lost
    // while another came twice.
    ASSERT_EQ(names.size(), 60);
    EXPECT_EQ(names.first(), u"MEMBER01"_s);
    EXPECT_EQ(names.last(), u"MEMBER60"_s);
}

// Opens the page anew for each case, selects the entry and compares six buttons. The user checked
// at logon decides as much as the row does: the same list of MONA allows all commands to MONA but
// only Properties to RITA.
TEST_F(SQLUserListSimTest, TheCommandsFollowTheLogonAndTheSelectedEntry)
{
    struct Case
    {
        const char *name;
        QString user, password, checked, checkedPassword; // the logon and the current user
        QString group;                                     // opened first when not empty
        QString selected;                                  // empty: nothing selected
        // New User, New User Group, Properties, Copy, Delete, Rename
        std::array<bool, 6> enabled;
    };
    // Copy is the command that groups and members of a group lack, while the system users and the
    // SYSDBA itself lack Copy, Delete and Rename.
    const Case cases[] = {
        {"DBA, nothing selected", u"MONA"_s, u"mona"_s, {}, {}, {}, {}, {1, 1, 0, 0, 0, 0}},
        {"DBA, a user", u"MONA"_s, u"mona"_s, {}, {}, {}, u"RITA"_s, {1, 1, 1, 1, 1, 1}},
        {"DBA, a group", u"MONA"_s, u"mona"_s, {}, {}, {}, u"STAFF"_s, {1, 1, 1, 0, 1, 1}},
        // New User and New User Group are hidden in a group.
        {"DBA, a user in a group", u"MONA"_s, u"mona"_s, {}, {}, u"STAFF"_s, u"STAFF:BEN"_s,
         {0, 0, 1, 0, 1, 1}},
        {"RESOURCE current user", u"MONA"_s, u"mona"_s, u"RITA"_s, u"rita"_s, {}, u"STAN"_s,
         {0, 0, 1, 0, 0, 0}},
        // The logon worked, but the catalog has no row for the quoted name.
        {"no current user", u"MONA"_s, u"mona"_s, u"\"stan\""_s, u"lower"_s, {}, u"STAN"_s,
         {0, 0, 0, 0, 0, 0}},
        {"SYSDBA, SYS", u"DBA"_s, u"dba"_s, {}, {}, {}, u"SYS"_s, {1, 1, 1, 0, 0, 0}},
        {"SYSDBA, SYSINFO", u"DBA"_s, u"dba"_s, {}, {}, {}, u"SYSINFO"_s, {1, 1, 1, 0, 0, 0}},
        {"SYSDBA, DOMAIN", u"DBA"_s, u"dba"_s, {}, {}, {}, u"DOMAIN"_s, {1, 1, 1, 0, 0, 0}},
        {"SYSDBA, itself", u"DBA"_s, u"dba"_s, {}, {}, {}, u"DBA"_s, {1, 1, 1, 0, 0, 0}},
        {"SYSDBA, a DBA", u"DBA"_s, u"dba"_s, {}, {}, {}, u"MONA"_s, {1, 1, 1, 1, 1, 1}},
    };
    // Must stay in the order of Case::enabled, because the loop below pairs the two by index.
    const int buttons[] = {Page::btnNewUser, Page::btnNewUserGroup, Page::btnProperties,
                           Page::btnCopy,    Page::btnDelete,       Page::btnRename};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Open(c.user, c.password, c.checked, c.checkedPassword));
        // The group has to be opened first, as its members have rows only while it is open.
        if (!c.group.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(Select(c.group));
            page->OpenGroup();
        }
        if (!c.selected.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(Select(c.selected));
        }
        for (size_t at = 0; at < std::size(buttons); ++at) {
            SCOPED_TRACE(at);
            EXPECT_EQ(Enabled(buttons[at]), c.enabled[at]);
        }
        // Drops the page and then its list, so that the next case starts with its own logon.
        page.reset();
        data.Database()->SQLUsers()->CloseSQLUsers();
    }
}

// Opens and closes groups by key, double-click, button and the wizard's Back, and checks after
// each step the rows, the open group and the buttons that change with it.
TEST_F(SQLUserListSimTest, EnterOpensAGroupEscapeClosesItAndBackClosesItThenReleasesTheSession)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"MONA"_s, u"mona"_s));
    EXPECT_TRUE(Shown(Page::btnNewUser));
    EXPECT_FALSE(Shown(Page::btnCloseGroup));
    Key(Qt::Key_Escape); // nothing open: nothing happens
    EXPECT_EQ(Names().size(), 7);

    ASSERT_NO_FATAL_FAILURE(Select(u"STAFF"_s));
    Key(Qt::Key_Return);
    // Opening a group replaces the rows: only the two members are listed now, not the group or the
    // other users.
    EXPECT_EQ(Names(), (QStringList{u"BEN"_s, u"CAL"_s}));
    // The lookup needs the group's name in front, so that users of the same name in different
    // groups stay apart.
    EXPECT_EQ(Row(u"STAFF:BEN"_s)->SubItems(1), u"User in Group"_s);
    EXPECT_EQ(Row(u"STAFF:BEN"_s)->SmallIcon(), resource.Image16ID(zemassets::zemResImg16UserBlue));
    ASSERT_TRUE(page->OpenedGroup());
    EXPECT_EQ(page->OpenedGroup()->Groupname(), u"STAFF"_s);
    EXPECT_FALSE(Shown(Page::btnNewUser));
    EXPECT_FALSE(Shown(Page::btnNewUserGroup));
    EXPECT_TRUE(Shown(Page::btnCloseGroup));
    EXPECT_TRUE(Shown(Page::btnNewUserInGroup));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Names().size(), 7);
    // Closing a group selects its row again, so the user is back where the group was opened.
    EXPECT_EQ(page->lvwSQLUser->SelectedItem(), Row(u"STAFF"_s));
    EXPECT_TRUE(Shown(Page::btnNewUser));
    EXPECT_FALSE(Shown(Page::btnNewUserInGroup));

    // A double-click opens only when the press hit a row; an empty group lists nothing.
    ASSERT_NO_FATAL_FAILURE(Select(u"EMPTY"_s));
    QWidget *area = page->lvwSQLUser->viewport();
    // This point lies near the lower edge, below the seven rows. EMPTY is still selected, so the
    // group would open if the page went by the selection and not by the place of the click.
    QTest::mouseDClick(area, Qt::LeftButton, {}, QPoint(20, area->height() - 4));
    EXPECT_FALSE(page->OpenedGroup());
    const QRect rect = page->lvwSQLUser->visualItemRect(Row(u"EMPTY"_s));
    QTest::mouseDClick(area, Qt::LeftButton, {}, rect.center());
    ASSERT_TRUE(page->OpenedGroup());
    // An empty group does open: the rows are gone although there is nothing to show in their
    // place.
    EXPECT_TRUE(Names().isEmpty());
    // The button closes the group as Escape does.
    page->tbrSQLUser_ButtonClick(Page::btnCloseGroup);
    EXPECT_FALSE(page->OpenedGroup());

    ASSERT_NO_FATAL_FAILURE(Select(u"STAFF"_s));
    page->OpenGroup();
    // Makes sure that there is a session to release, so that the last check of this test means
    // something.
    ASSERT_TRUE(data.Database()->ConnectedSQL());
    bool cancel = true;
    page->BackClick(cancel);
    // Back in an open group does not stop at closing the group. It lets the wizard go on to the
    // previous page and ends the SQL session in the same step.
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(page->OpenedGroup());
    EXPECT_EQ(Names().size(), 7);
    EXPECT_FALSE(data.Database()->ConnectedSQL());
}

// Deletes a member, a user who owns another user, and a group. The member gets a message box, the
// other two get the dialog with the cascade choice, and the effects are checked in the list object
// and on the server.
TEST_F(SQLUserListSimTest, DeletesAskFirstAndTheChosenOptionReachesTheServer)
{
    platform::win::ScriptedDialogs dialogs;
    ASSERT_NO_FATAL_FAILURE(Open(u"MONA"_s, u"mona"_s));

    // A user in a group: a yes-or-no box, never the restrict choice.
    ASSERT_NO_FATAL_FAILURE(Select(u"STAFF"_s));
    page->OpenGroup();
    ASSERT_NO_FATAL_FAILURE(Select(u"STAFF:BEN"_s));
    // Queued before the key is pressed, as the box is asked and answered while the key is being
    // handled. The No comes by the Delete key and the Yes by the button, so both ways are covered.
    dialogs.Answer(platform::win::vbNo);
    Key(Qt::Key_Delete);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Confirm Database User Delete"_s);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              u"Are you sure you want to delete database user 'BEN' from user group 'STAFF'?"_s);
    EXPECT_EQ(Names().size(), 2);
    dialogs.Answer(platform::win::vbYes);
    page->tbrSQLUser_ButtonClick(Page::btnDelete);
    EXPECT_EQ(Names(), QStringList{u"CAL"_s});
    // The entry has to leave the list object as well as the rows. The next check asks the server
    // through another session.
    EXPECT_FALSE(data.Database()->SQLUsers()->Exists(u"STAFF:BEN"_s));
    EXPECT_FALSE(ServerNames(u"MONA"_s, u"mona"_s).contains(u"STAFF:BEN"_s));
    page->CloseGroup();

    // A user or a group: the dialog, with the default preselected; what the user chose there.
    struct Answer
    {
        bool restricted = false;
        bool ok = true;
    };
    std::vector<QString> questions;
    // DeleteEntry does not return while its dialog is open, so the answer has to be planned
    // beforehand. The timer fires in the dialog's own event loop, finds the dialog as the active
    // modal widget and presses its buttons. With the page as context, the timer is dropped if the
    // page goes first.
    const auto answerDialog = [&](Answer answer) {
        QTimer::singleShot(0, page.get(), [&questions, answer] {
            auto *dialog = qobject_cast<frmSQLUserDelete *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            questions.push_back(dialog->lblInfo->text());
            // Index 0 is the cascading choice and index 1 the restricted one.
            EXPECT_TRUE(dialog->optCascade[0]->isChecked());
            if (answer.restricted)
                dialog->optCascade[1]->click();
            (answer.ok ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
    };
    // Two boxes have been shown so far. Later checks count from here, since the delete dialog is
    // not one of the scripted boxes.
    const size_t boxes = dialogs.Calls().size();
    ASSERT_NO_FATAL_FAILURE(Select(u"LEAD"_s));
    // Restrict is chosen and the dialog then cancelled, so neither choice may have an effect.
    answerDialog({true, false}); // cancelled
    page->DeleteEntry();
    EXPECT_TRUE(Row(u"LEAD"_s));
    answerDialog({true, true}); // LEAD owns TEMP: the restricted drop is refused
    page->DeleteEntry();
    // Exactly one new box: the server's refusal. LEAD must remain in the rows and in the list
    // object after it.
    ASSERT_EQ(dialogs.Calls().size(), boxes + 1);
    EXPECT_EQ(dialogs.Calls().back().title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls().back().prompt.contains(u"Restrict"_s))
        << dialogs.Calls().back().prompt.toStdString();
    EXPECT_TRUE(Row(u"LEAD"_s));
    EXPECT_TRUE(data.Database()->SQLUsers()->Exists(u"LEAD"_s));
    answerDialog({false, true}); // the default cascades
    page->DeleteEntry();
    EXPECT_FALSE(Row(u"LEAD"_s));
    EXPECT_FALSE(data.Database()->SQLUsers()->Exists(u"LEAD"_s));

    ASSERT_NO_FATAL_FAILURE(Select(u"STAFF"_s));
    answerDialog({false, true});
    page->DeleteEntry();
    // LEAD was asked about three times, cancelled, refused and dropped, and STAFF once with the
    // wording for a group.
    EXPECT_EQ(questions,
              (std::vector<QString>{u"Are you sure you want to delete database user 'LEAD'?"_s,
                                    u"Are you sure you want to delete database user 'LEAD'?"_s,
                                    u"Are you sure you want to delete database user 'LEAD'?"_s,
                                    u"Are you sure you want to delete database user group "
                                    u"'STAFF'?"_s}));
    EXPECT_FALSE(Row(u"STAFF"_s));
    // The members went with the group, from the list object too.
    EXPECT_FALSE(data.Database()->SQLUsers()->Exists(u"STAFF:CAL"_s));
    const QStringList server = ServerNames(u"MONA"_s, u"mona"_s);
    EXPECT_FALSE(server.contains(u"LEAD"_s));
    EXPECT_FALSE(server.contains(u"STAFF"_s));
    EXPECT_FALSE(server.contains(u"STAFF:CAL"_s));
    // Still only the box of the refused drop, so the later drops went through without an error.
    EXPECT_EQ(dialogs.Calls().size(), boxes + 1);
}

// Types new names into the rows and compares what the row, its key, the list object and the server
// hold afterwards. Then come a refused name, a member of a group and a whole group.
TEST_F(SQLUserListSimTest, RenamesUpperCaseUnlessQuotedAndNamesWithQuotesRoundTrip)
{
    platform::win::ScriptedDialogs dialogs;
    ASSERT_NO_FATAL_FAILURE(Open(u"MONA"_s, u"mona"_s));
    struct Case
    {
        const char *name;
        QString from, typed, shown;
    };
    // The same name again sends nothing (the server would refuse it as a duplicate).
    ASSERT_NO_FATAL_FAILURE(Select(u"RITA"_s));
    // Without quotes "rita" becomes RITA, which is the name the user has already.
    ASSERT_NO_FATAL_FAILURE(TypeNewName(u"rita"_s));
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(page->lvwSQLUser->SelectedItem()->Text(), u"RITA"_s);
    // The order matters, as most cases start from the name the one before left: RITA, RITA2, Rita
    // and then DORA, O"NEIL, Mc"Coy, Dee. Unquoted text is trimmed and put into upper case, so "
    // rita2 " gives RITA2. Quoted text keeps its case and loses the outer quotes, and a doubled
    // quote inside stands for one, so "Mc""Coy" gives Mc"Coy.
    const Case cases[] = {
        {"lower case", u"RITA"_s, u" rita2 "_s, u"RITA2"_s},
        {"quoted keeps its case", u"RITA2"_s, u"\"Rita\""_s, u"Rita"_s},
        {"a quote inside", u"DORA"_s, u"o\"neil"_s, u"O\"NEIL"_s},
        {"quoted with a doubled quote", u"O\"NEIL"_s, u"\"Mc\"\"Coy\""_s, u"Mc\"Coy"_s},
        {"a quoted name whose quote is left open", u"Mc\"Coy"_s, u"\"Dee"_s, u"Dee"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Select(c.from));
        ASSERT_NO_FATAL_FAILURE(TypeNewName(c.typed));
        EXPECT_TRUE(dialogs.Calls().empty());
        const platform::controls::ListItem *row = page->lvwSQLUser->SelectedItem();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Text(), c.shown);
        EXPECT_EQ(row->Key(), u"K"_s + c.shown);
        // The row must lead to the very object that the list finds under the new name, otherwise
        // later commands on the row would work on a stale entry.
        EXPECT_EQ(page->EntryOf(row), data.Database()->SQLUsers()->ItemByName(c.shown));
        EXPECT_FALSE(Row(c.from));
        const QStringList server = ServerNames(u"MONA"_s, u"mona"_s);
        EXPECT_TRUE(server.contains(c.shown)) << server.join(u',').toStdString();
        EXPECT_FALSE(server.contains(c.from));
    }

    // A refused rename keeps the old name and shows why.
    ASSERT_NO_FATAL_FAILURE(Select(u"Dee"_s));
    // STAN exists already, so the server refuses the name and the row goes back to Dee.
    ASSERT_NO_FATAL_FAILURE(TypeNewName(u"STAN"_s));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_EQ(page->lvwSQLUser->SelectedItem()->Text(), u"Dee"_s);
    EXPECT_TRUE(data.Database()->SQLUsers()->Exists(u"Dee"_s));

    // A user in a group keeps its group.
    ASSERT_NO_FATAL_FAILURE(Select(u"STAFF"_s));
    page->OpenGroup();
    ASSERT_NO_FATAL_FAILURE(Select(u"STAFF:BEN"_s));
    ASSERT_NO_FATAL_FAILURE(TypeNewName(u"benny"_s));
    EXPECT_EQ(page->lvwSQLUser->SelectedItem()->Text(), u"BENNY"_s);
    // Name() has the group in front while the row shows the user alone, so only this check tells
    // whether the group was kept.
    EXPECT_EQ(page->EntryOf(page->lvwSQLUser->SelectedItem())->Name(), u"STAFF:BENNY"_s);
    EXPECT_TRUE(ServerNames(u"MONA"_s, u"mona"_s).contains(u"STAFF:BENNY"_s));
    page->CloseGroup();

    // A group: the whole list is read again, its members carry the new name.
    ASSERT_NO_FATAL_FAILURE(Select(u"STAFF"_s));
    ASSERT_NO_FATAL_FAILURE(TypeNewName(u"crew"_s));
    EXPECT_EQ(page->lvwSQLUser->SelectedItem()->Text(), u"CREW"_s);
    // Renaming the group changes the full name of each member, here from STAFF:BENNY to
    // CREW:BENNY.
    EXPECT_TRUE(data.Database()->SQLUsers()->Exists(u"CREW:BENNY"_s));
    Key(Qt::Key_Return);
    EXPECT_EQ(Names(), (QStringList{u"BENNY"_s, u"CAL"_s}));
    // The one box is that of the refused name; the two renames after it raised none.
    EXPECT_EQ(dialogs.Calls().size(), 1u);
}

// Looks up STAN and "stan" side by side and drops only the second one. A lookup or a drop that
// ignored case would hit the wrong row or both.
TEST_F(SQLUserListSimTest, NamesThatDifferInCaseOnlyAreTwoEntriesEachWithItsOwnRow)
{
    platform::win::ScriptedDialogs dialogs;
    ASSERT_NO_FATAL_FAILURE(Open(u"MONA"_s, u"mona"_s));
    platform::controls::ListItem *upper = Row(u"STAN"_s);
    platform::controls::ListItem *lower = Row(u"stan"_s);
    ASSERT_TRUE(upper && lower);
    EXPECT_NE(upper, lower);
    // Different rows are not enough: each must also lead to the entry with its own spelling.
    EXPECT_EQ(page->EntryOf(upper)->UserName(), u"STAN"_s);
    EXPECT_EQ(page->EntryOf(lower)->UserName(), u"stan"_s);

    // Dropping one leaves the other, on the server as in the list.
    ASSERT_NO_FATAL_FAILURE(Select(u"stan"_s));
    // Takes the place of the delete dialog. Returning true confirms the drop, and the bool
    // parameter is left as it comes, which keeps the default choice.
    page->SetDeleteAsker([](const Entry &, bool &) { return true; });
    page->DeleteEntry();
    EXPECT_FALSE(Row(u"stan"_s));
    ASSERT_TRUE(Row(u"STAN"_s));
    EXPECT_TRUE(data.Database()->SQLUsers()->Exists(u"STAN"_s));
    // Asks the server as well, since a drop sent without the quotes would have removed STAN there.
    const QStringList server = ServerNames(u"MONA"_s, u"mona"_s);
    EXPECT_TRUE(server.contains(u"STAN"_s));
    EXPECT_FALSE(server.contains(u"stan"_s));
    EXPECT_TRUE(dialogs.Calls().empty());
}

// Replaces the property sheet by a function that records how the page called it and then does the
// sheet's work on the entry. Each step sets what that work is, presses a button and looks at the
// rows.
TEST_F(SQLUserListSimTest, TheSheetCreatesChangesAndCopiesAndOnlyAnAppliedChangeShows)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"MONA"_s, u"mona"_s));
    struct Call
    {
        Page::SheetMode mode;
        std::shared_ptr<Entry> entry;
        qint32 itemType;
        std::shared_ptr<Entry> other;
    };
    std::vector<Call> calls;
    // The work of the next sheet. While it is empty the opener returns false, just like a
    // cancelled sheet.
    std::function<bool(Entry &)> apply;
    // Captures by reference, so changing apply later changes what the same opener does. The page
    // learns from the result of Create, Alter or Copy whether there is anything to show.
    page->SetSheetOpener([&](Page::SheetMode mode, const std::shared_ptr<Entry> &entry,
                             qint32 itemType, const std::shared_ptr<Entry> &other) {
        calls.push_back({mode, entry, itemType, other});
        return apply && apply(*entry);
    });

    // Cancelled: nothing is added.
    page->tbrSQLUser_ButtonClick(Page::btnNewUser);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mode, Page::SheetNew);
    // A plain new user is asked for with item type 0, and a new user in a group further below with
    // 2.
    EXPECT_EQ(calls[0].itemType, 0);
    EXPECT_FALSE(calls[0].other);
    EXPECT_EQ(Names().size(), 7);

    apply = [](Entry &entry) {
        entry.SetUserName(u"NEWBIE"_s);
        entry.SetPassword(u"newbie"_s);
        entry.SetUserMode(zemobjects::zemSQLUserModeStandard);
        entry.SetUserConnect(zemobjects::zemSQLUserConnectSingle);
        return entry.Create();
    };
    page->tbrSQLUser_ButtonClick(Page::btnNewUser);
    ASSERT_NE(Row(u"NEWBIE"_s), nullptr);
    EXPECT_EQ(page->lvwSQLUser->SelectedItem(), Row(u"NEWBIE"_s));
    // The single connect mode is listed under the server's word EXCLUSIVE.
    EXPECT_EQ(Row(u"NEWBIE"_s)->SubItems(3), u"EXCLUSIVE"_s);
    EXPECT_TRUE(Enabled(Page::btnCopy));

    // Properties from Enter: the changed columns show.
    apply = [](Entry &entry) {
        entry.SetUserConnect(zemobjects::zemSQLUserConnectMultiple);
        return entry.Alter();
    };
    // On a user's row Enter opens the properties; on a group's row it would open the group. The
    // row is still selected from its creation.
    Key(Qt::Key_Return);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].mode, Page::SheetEdit);
    // Editing works on the object in the list and not on a copy of it, so a change is there as
    // soon as it has been applied.
    EXPECT_EQ(calls[2].entry, data.Database()->SQLUsers()->ItemByName(u"NEWBIE"_s));
    // The multiple connect mode has no word in this column, so the text changes from EXCLUSIVE to
    // empty.
    EXPECT_EQ(Row(u"NEWBIE"_s)->SubItems(3), QString());

    apply = [](Entry &entry) {
        entry.SetUserName(u"TWIN"_s);
        entry.SetPassword(u"twin"_s);
        // The source is looked up again by name, through the list that the new entry belongs to.
        return entry.Copy(entry.Parent()->ItemByName(u"NEWBIE"_s).get());
    };
    page->tbrSQLUser_ButtonClick(Page::btnCopy);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].mode, Page::SheetCopy);
    EXPECT_EQ(calls[3].other->UserName(), u"NEWBIE"_s);
    ASSERT_NE(Row(u"TWIN"_s), nullptr);
    // No connect mode was set for TWIN, so the empty column shows that it took over NEWBIE's
    // multiple mode.
    EXPECT_EQ(Row(u"TWIN"_s)->SubItems(3), QString());

    // In the open group: a user of that group.
    ASSERT_NO_FATAL_FAILURE(Select(u"STAFF"_s));
    page->OpenGroup();
    // Needs the page for the open group that Create takes, hence the capture by reference.
    apply = [&](Entry &entry) {
        entry.SetUserName(u"DAN"_s);
        entry.SetGroupname(u"STAFF"_s);
        entry.SetPassword(u"dan"_s);
        return entry.Create(page->OpenedGroup().get());
    };
    page->tbrSQLUser_ButtonClick(Page::btnNewUserInGroup);
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[4].itemType, 2);
    // The last argument means something else here: for a copy it was the source user, for a new
    // member it is the group.
    EXPECT_EQ(calls[4].other, page->OpenedGroup());
    EXPECT_EQ(Names(), (QStringList{u"BEN"_s, u"CAL"_s, u"DAN"_s}));
    const QStringList server = ServerNames(u"MONA"_s, u"mona"_s);
    EXPECT_TRUE(server.contains(u"NEWBIE"_s));
    EXPECT_TRUE(server.contains(u"TWIN"_s));
    EXPECT_TRUE(server.contains(u"STAFF:DAN"_s));
}

// The page with its own sheet, typed into as a user does: the new user is created, listed and
// selected; a cancelled sheet adds nothing.
TEST_F(SQLUserListSimTest, ANewUserTypedOnTheSheetIsCreatedListedAndSelected)
{
    // The real sheet is modal, so its input comes from a timer that is started before the button
    // is pressed.
    ASSERT_NO_FATAL_FAILURE(Open(u"MONA"_s, u"mona"_s));
    const int before = int(Names().size());
    bool filled = false;
    // Looks for the sheet every 10 ms, up to 300 times after the first look, so for about three
    // seconds, and calls itself for the next try. The function and the flag are captured by
    // reference and have to live until the last timer has fired.
    std::function<void(int, bool)> whenShown = [&](int tries, bool ok) {
        QTimer::singleShot(10, [&, tries, ok] {
            auto *sheet = qobject_cast<frmPPGSQLUser *>(QApplication::activeModalWidget());
            if (!sheet) {
                if (tries > 0)
                    whenShown(tries - 1, ok);
                return;
            }
            if (!ok) {
                sheet->ButtonCancel()->click();
                return;
            }
            QTest::keyClicks(sheet->txtName, u"clerk"_s);
            QTest::keyClicks(sheet->txtPassword, u"secret"_s);
            QTest::keyClicks(sheet->txtConfirmPassword, u"secret"_s);
            // Remembers whether OK could be used after typing, as this can only be seen while the
            // sheet is open.
            filled = sheet->ButtonOK()->isEnabled();
            sheet->ButtonOK()->click();
            // A sheet still open after OK has not created the user. It is cancelled so that the
            // test fails on its checks instead of waiting in the modal loop.
            if (sheet->isVisible())
                sheet->ButtonCancel()->click();
        });
    };

    whenShown(300, false);
    page->tbrSQLUser_ButtonClick(Page::btnNewUser);
    EXPECT_EQ(Names().size(), before);

    whenShown(300, true);
    page->tbrSQLUser_ButtonClick(Page::btnNewUser);
    EXPECT_TRUE(filled);
    // Typed as "clerk" and listed as CLERK: the sheet, like the rename, puts an unquoted name into
    // upper case.
    ASSERT_NE(Row(u"CLERK"_s), nullptr);
    EXPECT_EQ(page->lvwSQLUser->SelectedItem(), Row(u"CLERK"_s));
    EXPECT_EQ(Row(u"CLERK"_s)->SubItems(2), u"STANDARD"_s);
    EXPECT_TRUE(ServerNames(u"MONA"_s, u"mona"_s).contains(u"CLERK"_s));
}

// Works without a server, since the dialog only needs an entry to ask about. It runs once with
// Cancel and once with the close box, because both must leave the caller's value alone.
TEST(frmSQLUserDeleteTest, ARestrictGivenPreselectsItAndCancelOrTheCloseBoxKeepIt)
{
    zemobjects::SQLUsers users;
    const auto group = users.NewItem();
    group->SetGroupname(u"STAFF"_s);
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        bool preselected = false;
        // Planned before Delete is called, because that call does not return until the dialog is
        // closed.
        QTimer::singleShot(0, [&preselected, closeBox] {
            auto *dialog = qobject_cast<frmSQLUserDelete *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            preselected = dialog->optCascade[1]->isChecked();
            // Switches to the other choice before leaving. If the dialog passed its state on when
            // cancelled, bRestrict would come back as false.
            dialog->optCascade[0]->click();
            if (closeBox)
                dialog->close();
            else
                dialog->cmdCancel->click();
        });
        bool bRestrict = true;
        EXPECT_FALSE(frmSQLUserDelete::Delete(*group, bRestrict));
        EXPECT_TRUE(preselected);
        EXPECT_TRUE(bRestrict);
    }
}

// The wizard's window as a user walks it: "-configtype SQLUSER" leads to the logon, Next to
// the users page, Back closes the open group and goes back, Close ends the wizard.
class SQLUserWizardSimTest : public testing::ConfiguratorWindowTest
{
protected:
    // The same profile as in the tests of the page alone, here reached through the wizard's own
    // window and logon page.
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = Profile();
        return options;
    }
    ctlWPGSQLUserConnect *Logon() const { return Form()->findChild<ctlWPGSQLUserConnect *>(); }
    // Whether the wizard's list object holds the entry.
    bool Held(const QString &name) const { return Data()->Database()->SQLUsers()->Exists(name); }
};

// Walks from the logon to the users page, back and forth again, and ends with Close. On the way it
// checks which of the two, page or frame, gets the Enter and Escape keys.
TEST_F(SQLUserWizardSimTest, TheLogonLeadsToTheUsersPageWhichBackAndCloseLeave)
{
    Start(Connection(u"USERS"_s) + u" -configtype SQLUSER"_s, u"dbm"_s);
    ASSERT_EQ(Shown(), 14);
    // Given in lower case although the profile has MONA, so the logon has to bring the name into
    // the server's form.
    Logon()->txtUser->setText(u"mona"_s);
    Logon()->txtPassword->setText(u"mona"_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 15);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Configure Database Users / User Groups"_s);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Create a new database user."_s);
    EXPECT_EQ(State(zempagehost::wbtBack), zempagehost::wbsEnabled);
    EXPECT_EQ(State(zempagehost::wbtNext), zempagehost::wbsVisible);
    EXPECT_EQ(State(zempagehost::wbtCancel), zempagehost::wbsHidden);
    EXPECT_EQ(State(zempagehost::wbtClose), zempagehost::wbsEnabled);
    ctlWPGSQLUser *users = Form()->pgcSQLUser;
    ASSERT_TRUE(Data()->Database()->ConnectedSQL());

    // Enter in the list reaches the page, not the frame.
    users->lvwSQLUser->setFocus();
    users->lvwSQLUser->SetSelectedItem(users->RowOf(u"STAFF"_s));
    QTest::keyClick(users->lvwSQLUser, Qt::Key_Return);
    ASSERT_TRUE(users->OpenedGroup());
    EXPECT_EQ(Shown(), 15);
    // Escape goes up from the group; the frame would close the wizard with it.
    QTest::keyClick(users->lvwSQLUser, Qt::Key_Escape);
    // The form is null once the wizard has closed, so this shows that Escape did not get through
    // to the frame.
    ASSERT_NE(app->Form(), nullptr);
    EXPECT_FALSE(users->OpenedGroup());
    EXPECT_EQ(users->lvwSQLUser->SelectedItem(), users->RowOf(u"STAFF"_s));
    // Escape while a name is edited ends the edit and keeps the name.
    users->tbrSQLUser_ButtonClick(ctlWPGSQLUser::btnRename);
    ASSERT_TRUE(users->lvwSQLUser->IsEditingLabel());
    auto *editor = users->lvwSQLUser->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"CREW"_s);
    // The typed text is given up by Escape and not sent. The check on the form before the wait
    // makes sure that this Escape did not close the wizard either.
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_NE(app->Form(), nullptr);
    QTRY_VERIFY(!users->lvwSQLUser->IsEditingLabel());
    EXPECT_EQ(users->lvwSQLUser->SelectedItem()->Text(), u"STAFF"_s);
    EXPECT_TRUE(Held(u"STAFF"_s));

    users->lvwSQLUser->SetSelectedItem(users->RowOf(u"STAFF"_s));
    QTest::keyClick(users->lvwSQLUser, Qt::Key_Return);
    ASSERT_TRUE(users->OpenedGroup());
    ASSERT_TRUE(Back());
    EXPECT_EQ(Shown(), 14);
    // Back leaves the group, the page and the SQL session in a single step, so the next visit
    // starts with a new logon.
    EXPECT_FALSE(users->OpenedGroup());
    EXPECT_FALSE(Data()->Database()->ConnectedSQL());

    // The logon page still has its name and password, so Next works without typing them again.
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 15);
    // Seven rows are the whole list. The group that was open at Back must not come back.
    EXPECT_EQ(users->lvwSQLUser->ListItems().Count(), 7);
    EXPECT_TRUE(dialogs.Calls().empty());
    // Close releases the SQL session; a release the server refuses is shown and still closes.
    ASSERT_TRUE(Sim().InjectFault(u"command=sql_release error=\"-24988,ERR_SQL:refused\""_s));
    ASSERT_TRUE(Click(zempagehost::wbtClose));
    EXPECT_EQ(app->Form(), nullptr);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
}


// A long list in the wizard's window: 300 groups and 1,500 users of MONA, the longest name
// last. The page lists the first rows at once and the rest between events.
class SQLUserLongListSimTest : public testing::ConfiguratorWindowTest
{
protected:
    // The expected row counts are worked out from these two numbers: 300 groups and 1,500 users
    // give 1,800 rows.
    static constexpr int Groups = 300;
    static constexpr int Users = 1500;
    zemsim::testing::ProcessOptions Options() const override
    {
        QByteArray entries;
        for (int number = 1; number <= Groups; ++number)
            entries += QStringLiteral("<sqluser group=\"TEAM%1\" mode=\"STANDARD\" owner=\"MONA\"/>\n")
                           .arg(number, 3, 10, QChar(u'0'))
                           .toUtf8();
        // LATE is a member of TEAM299 and has no row in the main list, so it does not count among
        // the users. It gives that group exactly one row when opened.
        entries += QByteArrayLiteral("<sqluser name=\"LATE\" password=\"pw\" group=\"TEAM299\" "
                                     "mode=\"STANDARD\" owner=\"MONA\"/>\n");
        // Stops at 1,499, because the user with the longest name, added after the loop, is number
        // 1,500.
        for (int number = 1; number < Users; ++number)
            entries += QStringLiteral("<sqluser name=\"USER%1\" password=\"pw\" owner=\"MONA\"/>\n")
                           .arg(number, 4, 10, QChar(u'0'))
                           .toUtf8();
        entries += QByteArrayLiteral("<sqluser name=\"THELONGESTNAMEOFTHEMALLBYFAR\" "
                                     "password=\"pw\" owner=\"MONA\"/>\n");
        zemsim::testing::ProcessOptions options;
        options.profileXml = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="MANYUSERS" state="ONLINE" sysdba="DBA" sysdbaPassword="dba">
      <operator name="dbm" password="dbm"/>
      <sqluser name="MONA" password="mona" mode="DBA"/>
)") + entries + QByteArrayLiteral(R"(    </instance>
  </server>
</zemsim>)");
        return options;
    }
    ctlWPGSQLUserConnect *Logon() const { return Form()->findChild<ctlWPGSQLUserConnect *>(); }
    int Rows() const { return Form()->pgcSQLUser->lvwSQLUser->ListItems().Count(); }
    // Can be used again after Back, as it fills in the logon each time. Its assertions leave only
    // this function, so the callers check for fatal failures.
    void ToUsersPage()
    {
        Logon()->txtUser->setText(u"mona"_s);
        Logon()->txtPassword->setText(u"mona"_s);
        ASSERT_TRUE(Next());
        ASSERT_EQ(Shown(), 15);
    }
};

// Looks at the list during the fill and after it, then leaves an open group near the end, and
// finally goes back while rows are still being added.
TEST_F(SQLUserLongListSimTest, ALongListFillsBetweenEventsAndBackStopsIt)
{
    Start(Connection(u"MANYUSERS"_s) + u" -configtype SQLUSER"_s, u"dbm"_s);
    ASSERT_EQ(Shown(), 14);
    ASSERT_NO_FATAL_FAILURE(ToUsersPage());
    ctlWPGSQLUser *users = Form()->pgcSQLUser;
    // The first rows show at once, the rest follow while the event loop runs.
    EXPECT_TRUE(users->Filling());
    // Some rows but not all 1,800: the page neither starts empty nor holds up the user until the
    // list is complete.
    EXPECT_GT(Rows(), 0);
    EXPECT_LT(Rows(), Groups + Users);
    EXPECT_EQ(users->lvwSQLUser->ListItems().Item(1).Text(), u"TEAM001"_s);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    // A timer of 0 ms fires in each free turn of the event loop. Ticks counted during the fill
    // therefore show that other events were handled in between.
    ticker.start(0);
    QTRY_VERIFY_WITH_TIMEOUT(!users->Filling(), 20000);
    EXPECT_GT(ticks, 0);
    ASSERT_EQ(Rows(), Groups + Users);
    // Groups come first, so row 300 is the last group and the users start at row 301.
    EXPECT_EQ(users->lvwSQLUser->ListItems().Item(Groups).Text(), u"TEAM300"_s);
    EXPECT_EQ(users->lvwSQLUser->ListItems().Item(Groups + Users).Text(),
              u"THELONGESTNAMEOFTHEMALLBYFAR"_s);
    // The columns fit the rows listed last too.
    EXPECT_GE(users->lvwSQLUser->columnWidth(0),
              users->lvwSQLUser->fontMetrics().horizontalAdvance(
                  u"THELONGESTNAMEOFTHEMALLBYFAR"_s));

    // Out of a group near the end of the groups: the group's row is selected once listed.
    users->lvwSQLUser->SetSelectedItem(users->RowOf(u"TEAM299"_s));
    QTest::keyClick(users->lvwSQLUser, Qt::Key_Return);
    ASSERT_TRUE(users->OpenedGroup());
    EXPECT_EQ(Rows(), 1);
    QTest::keyClick(users->lvwSQLUser, Qt::Key_Escape);
    // Closing the group fills the long list again. The row of TEAM299 is far down, so the
    // selection can be checked only after the fill.
    QTRY_VERIFY_WITH_TIMEOUT(!users->Filling(), 20000);
    ASSERT_TRUE(users->lvwSQLUser->SelectedItem());
    EXPECT_EQ(users->lvwSQLUser->SelectedItem()->Text(), u"TEAM299"_s);
    EXPECT_TRUE(users->Button(ctlWPGSQLUser::btnProperties)->isEnabled());

    // Back in the middle of a fill: the logon page, the list stops and the session is released.
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 14);
    ASSERT_NO_FATAL_FAILURE(ToUsersPage());
    // Going back proves something only while the fill is still running, so the test stops here if
    // it has already ended.
    ASSERT_TRUE(users->Filling());
    ASSERT_TRUE(Back());
    EXPECT_EQ(Shown(), 14);
    EXPECT_FALSE(users->Filling());
    const int stopped = Rows();
    EXPECT_LT(stopped, Groups + Users);
    // Turns of the event loop in which a fill would go on.
    const int before = ticks;
    // A check right after Back could miss rows added later. Five more ticks give a fill that was
    // not stopped the time to go on, and the count must still be the same.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= before + 5; }, 5000));
    EXPECT_EQ(Rows(), stopped);
    EXPECT_FALSE(Data()->Database()->ConnectedSQL());
    EXPECT_TRUE(dialogs.Calls().empty());
}

// The same interruption as with Back, but here the window goes away, so the page may be destroyed
// at some point during the checks.
TEST_F(SQLUserLongListSimTest, CloseInTheMiddleOfAFillStopsItAndReleasesTheSession)
{
    Start(Connection(u"MANYUSERS"_s) + u" -configtype SQLUSER"_s, u"dbm"_s);
    ASSERT_EQ(Shown(), 14);
    ASSERT_NO_FATAL_FAILURE(ToUsersPage());
    // A QPointer becomes null when the page is deleted, so the checks below can ask whether it is
    // still there.
    QPointer<ctlWPGSQLUser> users = Form()->pgcSQLUser;
    ASSERT_TRUE(users->Filling());
    const int before = users->lvwSQLUser->ListItems().Count();
    ASSERT_TRUE(Click(zempagehost::wbtClose));
    // The wizard has closed; its page, until it goes with the window, lists no more rows.
    EXPECT_FALSE(Form());
    EXPECT_TRUE(!users || !users->Filling());
    // If the page is already gone, the count taken before Close stands in, and the comparisons
    // below still have a value.
    const int stopped = users ? users->lvwSQLUser->ListItems().Count() : before;
    EXPECT_LT(stopped, Groups + Users);
    // Turns of the event loop in which a fill would go on.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);
    // Gives a fill that was not stopped the chance to add rows, or a deleted page's timer the
    // chance to fire.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 5; }, 5000));
    EXPECT_EQ(users ? users->lvwSQLUser->ListItems().Count() : stopped, stopped);
    // Read after the form has closed, so the wizard's data has to outlive the window and its
    // pages.
    EXPECT_FALSE(Data()->Database()->ConnectedSQL());
    EXPECT_TRUE(dialogs.Calls().empty());
}

} // namespace
} // namespace zemconfigurator
