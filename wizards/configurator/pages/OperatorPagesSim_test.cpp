// The operators page and the operator property sheet against the simulator: what each release
// lists, which rows may be deleted, the delete question, the sheet's OK rule, creating,
// refusing and cancelling new operators, and the announced password change.

#include "wizards/configurator/pages/ctlWPGZEMUser.h"
#include "wizards/configurator/pages/frmPPGUser.h"

#include "assets/Resource.h"
#include "objects/configuration/User.h"
#include "objects/configuration/UserRight.h"
#include "objects/configuration/UserRights.h"
#include "objects/configuration/Users.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "platform/controls/ListView.h"
#include "platform/ipc/InstanceNotifier.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "wizards/configurator/ConfiguratorWindowTesting_p.h"
#include "wizards/configurator/WizardData.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace zemconfigurator {
namespace {

// Keeps the announced password changes and ignores the other announcements, so a test can count
// them and look into them. Each entry is a list of name, user and password, so index 1 is the user
// and index 2 the new password.
class PasswordNotifier final : public platform::ipc::InstanceNotifier
{
public:
    void AnnounceInstalled(const QString &, const QString &, const QString &) override {}
    void AnnounceRefresh(const QString &) override {}
    void AnnounceRegister(const QString &, const QString &, const QString &) override {}
    void AnnouncePasswordChanged(const QString &name, const QString &user,
                                 const QString &password) override
    {
        changes.push_back({name, user, password});
    }
    void AnnounceRefreshed(const QString &) override {}
    void AnnounceWizardClose(qint32) override {}
    std::vector<QStringList> changes;
};

class OperatorPagesSimTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        // The odd entries are there for the list filters. NEW spells domain in lower case, so
        // leaving it out must not depend on case, and OLD has SQLONLY with zemUser="NO", which
        // must be missing from its list. OP1 alone has a comment and a second password.
        options.profileXml = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="NEW" state="OFFLINE">
      <operator name="dbm" password="dbm"/>
      <operator name="DBA" password="dba"/>
      <operator name="OP1" password="op1" comment="backup man" secondPassword="two"/>
      <operator name="domain" password="dom"/>
    </instance>
    <instance name="OLD" release="7.3.00.00" state="ONLINE">
      <operator name="dbm" password="dbm"/>
      <operator name="DBA" password="dba"/>
      <operator name="DOMAIN" password="dom"/>
      <operator name="SQLONLY" password="sql" zemUser="NO"/>
    </instance>
  </server>
</zemsim>)");
        return options;
    }

    void TearDown() override
    {
        // The session runs against the simulator that the base fixture provides, so it is closed
        // before the base is torn down.
        data.Database()->CleanUp();
        zemsim::testing::SimulatorTest::TearDown();
    }

    void Open(const QString &instance) { Open(data, instance); }
    // Takes the target so that a test can open a second WizardData beside the fixture's own. A
    // failed ASSERT leaves only this function, which is why callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    void Open(WizardData &target, const QString &instance)
    {
        const auto database = target.Database();
        database->SetServername(Sim().Address());
        database->SetDatabaseName(instance);
        database->SetUserName(u"dbm"_s);
        database->SetPassword(u"dbm"_s);
        ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
    }

    // Whether the operator can log on to the instance with the password.
    bool LogsOn(const QString &instance, const QString &user, const QString &password)
    {
        // A Database of its own leaves the session and the lists of the tested page alone, so the
        // answer comes from a fresh logon and not from what the page remembers. CleanUp runs
        // whether or not the logon worked.
        zemobjects::Database other;
        other.SetServername(Sim().Address());
        other.SetDatabaseName(instance);
        other.SetUserName(user);
        other.SetPassword(password);
        const bool ok = other.OpenSession(true);
        other.CleanUp();
        return ok;
    }

    static QStringList Names(ctlWPGZEMUser &page)
    {
        QStringList names;
        // ListItems counts from 1, so the loop runs from 1 up to and including Count().
        const auto &items = page.lvwZEMUser->ListItems();
        for (int i = 1; i <= items.Count(); ++i)
            names.append(items.Item(i).Text());
        return names;
    }

    static void Select(ctlWPGZEMUser &page, const QString &name)
    {
        // A row's key is the letter K followed by the name, for example KOP1 for OP1. Find gives
        // null for an unknown key, which the assertion turns into a failure naming the operator.
        platform::controls::ListItem *row = page.lvwZEMUser->ListItems().Find(u"K"_s + name);
        ASSERT_NE(row, nullptr) << name.toStdString();
        page.lvwZEMUser->SetSelectedItem(row);
        // The test sends ItemClick itself in place of the mouse click with which a user would
        // select the row.
        emit page.lvwZEMUser->ItemClick(page.lvwZEMUser->SelectedItem());
    }

    // The pages and sheets get pointers to these two members. They are locals of the test bodies,
    // so they are gone before the fixture's members are.
    zemassets::Resource resource;
    WizardData data;
};

// Shows the page once for each release and compares the complete list in order, so an operator too
// many fails as surely as a missing one.
TEST_F(OperatorPagesSimTest, EachReleaseListsItsOperators)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"NEW"_s));
    {
        ctlWPGZEMUser page(nullptr, &data, &resource, nullptr);
        // Starts as true, so the check after ShowPage proves that the page cleared it.
        bool cancel = true;
        page.ShowPage(cancel);
        EXPECT_FALSE(cancel);
        // Above 7.3 every user but DOMAIN, whatever its case.
        EXPECT_EQ(Names(page), (QStringList{u"dbm"_s, u"DBA"_s, u"OP1"_s}));
        const auto *row = page.lvwZEMUser->ListItems().Find(u"KOP1"_s);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->SubItems(1), u"Yes"_s);
        EXPECT_EQ(row->SubItems(2), u"No"_s);
        EXPECT_EQ(row->SubItems(3), u"backup man"_s);
    }
    // The page went out of scope with the block above, so no page is left on this session when it
    // is closed.
    data.Database()->CleanUp();
    // Fresh data for the second instance, so nothing read from NEW can turn up in the list of OLD.
    WizardData old;
    ASSERT_NO_FATAL_FAILURE(Open(old, u"OLD"_s));
    ctlWPGZEMUser page(nullptr, &old, &resource, nullptr);
    bool cancel = true;
    page.ShowPage(cancel);
    EXPECT_FALSE(cancel);
    // Up to 7.3 only the operators flagged as such, DOMAIN among them.
    EXPECT_EQ(Names(page), (QStringList{u"dbm"_s, u"DBA"_s, u"DOMAIN"_s}));
    old.Database()->CleanUp();
}

// First checks which buttons each row allows, then answers the delete question with No and with
// Yes, looking at the server or at a newly filled list after each answer.
TEST_F(OperatorPagesSimTest, TheFirstOperatorAndTheSysdbaCannotBeDeletedOthersAfterTheQuestion)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"NEW"_s));
    ctlWPGZEMUser page(nullptr, &data, &resource, nullptr);
    bool cancel = true;
    page.ShowPage(cancel);
    ASSERT_FALSE(cancel);
    for (const QString &name : {u"dbm"_s, u"DBA"_s}) {
        ASSERT_NO_FATAL_FAILURE(Select(page, name));
        EXPECT_TRUE(page.Button(u"PROPERTIES"_s)->isEnabled()) << name.toStdString();
        EXPECT_TRUE(page.Button(u"COPY"_s)->isEnabled()) << name.toStdString();
        EXPECT_FALSE(page.Button(u"DELETE"_s)->isEnabled()) << name.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(Select(page, u"OP1"_s));
    ASSERT_TRUE(page.Button(u"DELETE"_s)->isEnabled());

    platform::win::ScriptedDialogs dialogs;
    // The answer must be queued before DeleteOperator, because the question is asked and answered
    // inside that call.
    dialogs.Answer(platform::win::vbNo);
    page.DeleteOperator();
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Confirm ZEM Operator Delete"_s);
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"Are you sure you want to delete ZEM operator 'OP1'?"_s);
    // The logon with the old password shows that after No the operator still exists on the server,
    // not just in the list.
    EXPECT_TRUE(LogsOn(u"NEW"_s, u"OP1"_s, u"op1"_s));

    dialogs.Answer(platform::win::vbYes);
    page.DeleteOperator();
    EXPECT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(Names(page), (QStringList{u"dbm"_s, u"DBA"_s}));
    // The list was right straight after the delete. Filling it again shows that OP1 does not come
    // back with the next read.
    ASSERT_TRUE(page.InitPage());
    EXPECT_EQ(Names(page), (QStringList{u"dbm"_s, u"DBA"_s}));
}

// Sets the fields of a new sheet for each case and reads the state of OK without pressing it, then
// checks what an existing operator's sheet shows and hides.
TEST_F(OperatorPagesSimTest, TheSheetsOKNeedsANameConfirmedPasswordsAndForANewOperatorAPassword)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"NEW"_s));
    ASSERT_TRUE(data.Database()->Users()->OpenUsers());
    struct Case
    {
        const char *name;
        QString user, password, confirm, second, secondConfirm;
        bool ok;
    };
    // Passwords are compared with case but without outer blanks: "pw" against "pW" keeps OK
    // disabled, while " pw" against "pw " counts as confirmed. The blank name shows that a name of
    // spaces is treated as no name.
    const std::vector<Case> cases = {
        {"all given", u"new"_s, u"pw"_s, u"pw"_s, {}, {}, true},
        {"blank name", u"   "_s, u"pw"_s, u"pw"_s, {}, {}, false},
        {"confirmation differs", u"new"_s, u"pw"_s, u"pW"_s, {}, {}, false},
        {"blanks trimmed", u"new"_s, u" pw"_s, u"pw "_s, {}, {}, true},
        {"empty password", u"new"_s, {}, {}, {}, {}, false},
        {"second password differs", u"new"_s, u"pw"_s, u"pw"_s, u"a"_s, u"b"_s, false},
        {"second password confirmed", u"new"_s, u"pw"_s, u"pw"_s, u"a"_s, u"a"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmPPGUser sheet(data.Database(), frmPPGUser::ModeNew, nullptr, &resource, nullptr);
        EXPECT_EQ(sheet.windowTitle(), u"ZEM Operator Properties - New ZEM Operator"_s);
        sheet.txtName->setText(c.user);
        sheet.txtPassword->setText(c.password);
        sheet.txtConfirmPassword->setText(c.confirm);
        // The box is clicked in every case, also where both second fields stay empty. The first
        // case expects OK to be usable then, so an empty but matching second pair is no obstacle.
        sheet.chkSecondPwd->click();
        sheet.txtSecondPwd->setText(c.second);
        sheet.txtConfirmSecondPwd->setText(c.secondConfirm);
        EXPECT_EQ(sheet.ButtonOKState(), c.ok ? frmPPGUser::ButtonUsable : frmPPGUser::ButtonDisabled);
    }
    // An existing operator needs no password on the sheet: its own button changes it.
    auto op1 = data.Database()->Users()->ItemByName(u"OP1"_s);
    // Nothing is typed on this sheet: OK must be usable as it opens.
    frmPPGUser edit(data.Database(), frmPPGUser::ModeEdit, op1, &resource, nullptr);
    EXPECT_EQ(edit.windowTitle(), u"ZEM Operator Properties - OP1"_s);
    EXPECT_EQ(edit.ButtonOKState(), frmPPGUser::ButtonUsable);
    EXPECT_TRUE(edit.txtName->isReadOnly());
    // The sheet is not shown in this test, so isVisible() would be false for every child.
    // isHidden() tells whether the sheet itself has hidden the field.
    EXPECT_TRUE(edit.txtPassword->isHidden());
    EXPECT_FALSE(edit.cmdPassword->isHidden());
    // The box is checked from the start because OP1 has a second password in the profile.
    EXPECT_TRUE(edit.chkSecondPwd->isChecked());
    EXPECT_FALSE(edit.cmdSecondPwd->isHidden());
}

// Replaces the opening of the sheet, creates OP2 with one right taken away, and follows it through
// the row on the page, a logon of its own and a second read of the list.
TEST_F(OperatorPagesSimTest, ANewOperatorIsCreatedWithItsRightsAndCanLogOn)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"NEW"_s));
    ctlWPGZEMUser page(nullptr, &data, &resource, nullptr);
    bool cancel = true;
    page.ShowPage(cancel);
    ASSERT_FALSE(cancel);
    bool rightsShown = false;
    // The opener stands in for the modal sheet: it fills the fields, presses OK and returns at
    // once. Its result tells the page whether something was created, and the user parameter is a
    // reference through which the new operator gets back to the page.
    page.SetSheetOpener([&](frmPPGUser::Mode mode, std::shared_ptr<zemobjects::User> &user) {
        frmPPGUser sheet(data.Database(), mode, user, &resource, nullptr);
        // The template's rights: the first operator holds them all.
        rightsShown = sheet.lstServerRights->count() > 0
                      && sheet.lstServerRights->item(0)->checkState() == Qt::Checked;
        if (!rightsShown)
            return false;                 // the test fails on rightsShown below
        sheet.txtName->setText(u"op2"_s); // not typed: the new name is still upper case
        sheet.txtPassword->setText(u"secret"_s);
        sheet.txtConfirmPassword->setText(u"secret"_s);
        sheet.txtComment->setText(u"night shift"_s);
        // The first right is taken away so that the saved rights differ from the template. Row 0
        // of this list widget is Item(1) of ServerRights, which counts from 1 and is checked at
        // the end.
        sheet.lstServerRights->item(0)->setCheckState(Qt::Unchecked);
        sheet.ButtonOK()->click();
        // Has to be set before returning, since the sheet is a local and ends with this function.
        user = sheet.Operator();
        return !sheet.Canceled();
    });
    page.NewOperator();
    EXPECT_TRUE(rightsShown);
    ASSERT_TRUE(page.lvwZEMUser->SelectedItem());
    EXPECT_EQ(page.lvwZEMUser->SelectedItem()->Text(), u"OP2"_s);
    EXPECT_EQ(page.lvwZEMUser->SelectedItem()->SubItems(3), u"night shift"_s);
    EXPECT_TRUE(LogsOn(u"NEW"_s, u"OP2"_s, u"secret"_s));
    // Reads the operators again, so the comment and the right checked below are not just what the
    // sheet left in the objects.
    ASSERT_TRUE(page.InitPage());
    const auto op2 = data.Database()->Users()->ItemByName(u"OP2"_s);
    ASSERT_TRUE(op2);
    EXPECT_EQ(op2->Comment(), u"night shift"_s);
    EXPECT_FALSE(op2->ServerRights()->Item(1)->Value());
}

// Goes through three sheets: a name that exists already, a name the create command cannot carry,
// and that same name corrected on the open sheet. After the last one only the corrected operator
// may be left.
TEST_F(OperatorPagesSimTest, ADuplicateIsRefusedAndAFailedNewOperatorLeavesWithTheSheet)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"NEW"_s));
    ASSERT_TRUE(data.Database()->Users()->OpenUsers());
    platform::win::ScriptedDialogs dialogs;
    {
        frmPPGUser sheet(data.Database(), frmPPGUser::ModeNew, nullptr, &resource, nullptr);
        // Typed key by key, since only typing turns the name into upper case; setText leaves it as
        // given. So "op1" becomes OP1 and meets the existing operator.
        QTest::keyClicks(sheet.txtName, u"op1"_s);
        EXPECT_EQ(sheet.txtName->text(), u"OP1"_s);
        sheet.txtPassword->setText(u"pw"_s);
        sheet.txtConfirmPassword->setText(u"pw"_s);
        sheet.ButtonOK()->click();
        // Canceled() stays true until an OK has succeeded, so a refused OK counts like a sheet
        // that was cancelled.
        EXPECT_TRUE(sheet.Canceled());
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].title, u"Error Creating ZEM Operator"_s);
        EXPECT_EQ(dialogs.Calls()[0].prompt,
                  u"Cannot create 'OP1'. A ZEM operator with the name you specified already "
                  u"exists. Specify a different name."_s);
    }
    {
        // A comma would split the logon of the create command: the library refuses the name.
        frmPPGUser sheet(data.Database(), frmPPGUser::ModeNew, nullptr, &resource, nullptr);
        sheet.txtName->setText(u"A,B"_s);
        sheet.txtPassword->setText(u"pw"_s);
        sheet.txtConfirmPassword->setText(u"pw"_s);
        sheet.ButtonOK()->click();
        EXPECT_TRUE(sheet.Canceled());
        // The dialogs are counted over the whole test: the duplicate's box was number 1, so this
        // one is number 2 and has index 1.
        ASSERT_EQ(dialogs.Calls().size(), 2u);
        EXPECT_EQ(dialogs.Calls()[1].title, u"Error while Save ZEM Operator"_s);
        EXPECT_TRUE(dialogs.Calls()[1].prompt.contains(u"A,B"_s));
        // The failed operator is still in the list object while its sheet is open, and pressing
        // Cancel takes it out again.
        EXPECT_TRUE(data.Database()->Users()->ItemByName(u"A,B"_s));
        sheet.ButtonCancel()->click();
        EXPECT_FALSE(data.Database()->Users()->ItemByName(u"A,B"_s));
    }
    // A corrected name after a failed OK creates the operator under that name only.
    frmPPGUser sheet(data.Database(), frmPPGUser::ModeNew, nullptr, &resource, nullptr);
    sheet.txtName->setText(u"A,B"_s);
    sheet.txtPassword->setText(u"pw"_s);
    sheet.txtConfirmPassword->setText(u"pw"_s);
    sheet.ButtonOK()->click();
    sheet.txtName->setText(u"AB"_s);
    // The second OK has to drop the entry left by the first one. Otherwise "A,B" would stay in the
    // list beside AB.
    sheet.ButtonOK()->click();
    EXPECT_FALSE(sheet.Canceled());
    EXPECT_FALSE(data.Database()->Users()->ItemByName(u"A,B"_s));
    EXPECT_TRUE(data.Database()->Users()->ItemByName(u"AB"_s));
    EXPECT_TRUE(LogsOn(u"NEW"_s, u"AB"_s, u"pw"_s));
}

// Changes the passwords of the first operator and of OP1 with the same notifier, and checks after
// each that the server takes the new password. Only the first change may be announced.
TEST_F(OperatorPagesSimTest, TheFirstOperatorsChangedPasswordReachesTheMainProgram)
{
    ASSERT_NO_FATAL_FAILURE(Open(u"NEW"_s));
    ASSERT_TRUE(data.Database()->Users()->OpenUsers());
    // A precondition of the test: the first operator's password button is usable only in this
    // state, which the profile gives to NEW.
    ASSERT_EQ(data.Database()->State()->Value(), zemobjects::zemDBStateOffline);
    PasswordNotifier notifier;
    const auto dbm = data.Database()->Users()->ItemByName(u"dbm"_s);
    frmPPGUser sheet(data.Database(), frmPPGUser::ModeEdit, dbm, &resource, &notifier);
    EXPECT_TRUE(sheet.txtComment->isReadOnly());
    ASSERT_TRUE(sheet.cmdPassword->isEnabled()); // the first operator's: only while OFFLINE
    // Answers the question for the new password without a dialog. Returning true means that the
    // user confirmed it.
    sheet.SetPasswordAsker([](QString &password) {
        password = u"newpw"_s;
        return true;
    });
    sheet.cmdPassword->click();
    ASSERT_EQ(notifier.changes.size(), 1u);
    EXPECT_EQ(notifier.changes[0][1], u"dbm"_s);
    EXPECT_EQ(notifier.changes[0][2], u"newpw"_s);
    EXPECT_TRUE(LogsOn(u"NEW"_s, u"dbm"_s, u"newpw"_s));

    // The SYSDBA's password is changed only while ONLINE; another operator's is not announced.
    const auto dba = data.Database()->Users()->ItemByName(u"DBA"_s);
    frmPPGUser sysdba(data.Database(), frmPPGUser::ModeEdit, dba, &resource, &notifier);
    // Disabled because NEW is OFFLINE, the very state that enabled the button of dbm above.
    EXPECT_FALSE(sysdba.cmdPassword->isEnabled());
    const auto op1 = data.Database()->Users()->ItemByName(u"OP1"_s);
    frmPPGUser other(data.Database(), frmPPGUser::ModeEdit, op1, &resource, &notifier);
    other.SetPasswordAsker([](QString &password) {
        password = u"op1new"_s;
        return true;
    });
    other.cmdPassword->click();
    // Still the one entry of dbm, although this sheet got the notifier too. The logon below shows
    // that the password of OP1 did change.
    EXPECT_EQ(notifier.changes.size(), 1u);
    EXPECT_TRUE(LogsOn(u"NEW"_s, u"OP1"_s, u"op1new"_s));
}

} // namespace
} // namespace zemconfigurator

namespace zemconfigurator {
namespace {

// The operators page in the wizard's window on an ONLINE instance, as the user opens the sheets.
class OperatorWizardSimTest : public testing::ConfiguratorWindowTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        // op1 is in lower case here, so a sheet or a save that turned names into upper case would
        // show.
        options.profileXml = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="LIVE" state="ONLINE">
      <operator name="dbm" password="dbm"/>
      <operator name="DBA" password="dba"/>
      <operator name="op1" password="op1"/>
    </instance>
  </server>
</zemsim>)");
        return options;
    }
};

// Opens the property sheet of each operator from the page, compares it with the row, and saves it
// unchanged. The list is then shown again to see that no name was altered.
TEST_F(OperatorWizardSimTest, TheSheetShowsTheNameAsListedAndSaysWhyAPasswordMustWait)
{
    Start(Connection(u"LIVE"_s) + u" -configtype ZEMUSER"_s, u"dbm"_s);
    ASSERT_EQ(Shown(), 16);
    auto *page = Form()->findChild<ctlWPGZEMUser *>();
    ASSERT_TRUE(page);
    struct Case
    {
        QString name;
        bool changeable;
        QString why; // part of the tooltip; empty: none
    };
    // On an ONLINE instance only dbm has to wait, so only its disabled button needs a tooltip with
    // the reason. The other two expect no tooltip at all.
    for (const Case &c : {Case{u"dbm"_s, false, u"while the database instance is OFFLINE"_s},
                          Case{u"DBA"_s, true, {}}, Case{u"op1"_s, true, {}}}) {
        SCOPED_TRACE(c.name.toStdString());
        platform::controls::ListItem *row = page->lvwZEMUser->ListItems().Find(u"K"_s + c.name);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->Text(), c.name);
        page->lvwZEMUser->SetSelectedItem(row);
        emit page->lvwZEMUser->ItemClick(row);
        // Must exist before the click on Properties, because that call returns only after the
        // sheet has closed. The handler runs while the sheet is open, and its last step, pressing
        // OK, ends the sheet.
        testing::OnModal<frmPPGUser> sheets([&](frmPPGUser &sheet) {
            EXPECT_EQ(sheet.txtName->text(), c.name);
            EXPECT_EQ(sheet.cmdPassword->isEnabled(), c.changeable);
            if (c.why.isEmpty())
                EXPECT_TRUE(sheet.cmdPassword->toolTip().isEmpty());
            else
                EXPECT_TRUE(sheet.cmdPassword->toolTip().contains(c.why))
                    << sheet.cmdPassword->toolTip().toStdString();
            sheet.ButtonOK()->click();
        });
        page->tbrZEMUser_ButtonClick(u"PROPERTIES"_s);
        // Without this check a sheet that did not open would go unnoticed, as the expectations
        // inside the handler would not run.
        ASSERT_EQ(sheets.Seen(), 1);
    }
    // Saved as they were: the server lists each operator under its own name still.
    bool cancel = true;
    page->ShowPage(cancel);
    QStringList names;
    for (int i = 1; i <= page->lvwZEMUser->ListItems().Count(); ++i)
        names.append(page->lvwZEMUser->ListItems().Item(i).Text());
    EXPECT_EQ(names, (QStringList{u"dbm"_s, u"DBA"_s, u"op1"_s}));
    EXPECT_TRUE(dialogs.Calls().empty());
}

} // namespace
} // namespace zemconfigurator
