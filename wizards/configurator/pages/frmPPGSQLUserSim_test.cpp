// The database user property sheet against the simulator: new users, groups and members, edits
// and copies land on the server as the sheet shows them, and refused or failed statements are
// shown on the sheet, which stays open.

#include "wizards/configurator/pages/frmPPGSQLUser.h"

#include "objects/catalog/SQLUser.h"
#include "objects/catalog/SQLUsers.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace zemconfigurator {
namespace {

using zemobjects::SQLUser;

using SheetStep = std::function<void(frmPPGSQLUser &sheet)>;

// Fills the sheet that the next entry point opens, presses OK and looks at it again (after);
// a sheet that stays open is then cancelled, so that no test waits on it.
void WhenShown(SheetStep fill, SheetStep after = {}, int tries = 500)
{
    // The first look is queued with 0 ms and runs as soon as the entry point under test starts the
    // modal loop of its sheet. Each later look waits 10 ms, so 500 retries give a slow sheet about
    // 5 seconds. The steps are captured by value because WhenShown has returned long before the
    // timer fires.
    QTimer::singleShot(tries == 500 ? 0 : 10, [fill, after, tries] {
        auto *sheet = qobject_cast<frmPPGSQLUser *>(QApplication::activeModalWidget());
        // The cast gives null while no modal widget is up and also when the modal widget is
        // something other than the sheet; both count as not yet open.
        if (!sheet) {
            if (tries > 0)
                WhenShown(fill, after, tries - 1);
            return;
        }
        fill(*sheet);
        // click() runs the OK handler before it returns, so after sees the finished result. This
        // callback runs inside the modal loop of the sheet, which is why the pointer can still be
        // used when OK has closed it.
        sheet->ButtonOK()->click();
        if (after)
            after(*sheet);
        // An accepted sheet is hidden by now. Only a refused one is cancelled, which ends the
        // modal loop and lets the entry point return false.
        if (sheet->isVisible())
            sheet->ButtonCancel()->click();
    });
}

// Runs the sheet against a simulator with three instances. A test calls Open first, which fills
// database and users for the other helpers; TearDown undoes it. Checks go through ReadBack or
// LogsOn rather than through the entry the sheet has just changed, so they see what the server
// holds.
class frmPPGSQLUserSimTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="USERS" state="ONLINE" sysdba="DBA" sysdbaPassword="dba" unicode="YES">
      <operator name="dbm" password="dbm"/>
      <sqluser name="MONA" password="mona" mode="DBA"/>
      <sqluser name="STAN" password="stan" mode="STANDARD" connect="MULTIPLE"/>
      <sqluser name="RITA" password="rita" mode="RESOURCE" connect="MULTIPLE"
               defaultCode="UNICODE"/>
    </instance>
    <instance name="OLD" release="7.3.00.30" state="ONLINE" sysdba="DBA" sysdbaPassword="dba">
      <operator name="dbm" password="dbm"/>
    </instance>
    <instance name="PLAIN" release="7.6.00.04" state="ONLINE" sysdba="DBA" sysdbaPassword="dba">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)");
        return options;
    }

    void TearDown() override
    {
        // users is still null when Open stopped before setting it. The list is closed before the
        // session it was read through.
        if (users)
            users->CloseSQLUsers();
        database->CleanUp();
        zemsim::testing::SimulatorTest::TearDown();
    }

    // ASSERT_TRUE returns from the function it stands in, so Open has to stay void. The steps
    // build on each other: the session as dbm, the check of the SQL logon, which sets the current
    // user, and then the read of the list.
    void Open(const QString &instance = u"USERS"_s, const QString &logon = u"DBA"_s,
              const QString &password = u"dba"_s)
    {
        database->SetServername(Sim().Address());
        database->SetDatabaseName(instance);
        database->SetUserName(u"dbm"_s);
        database->SetPassword(u"dbm"_s);
        ASSERT_TRUE(database->OpenSession(true)) << database->LastError()->Text().toStdString();
        users = database->SQLUsers();
        ASSERT_TRUE(users->CheckSQLUser(logon, password));
        ASSERT_TRUE(users->Current());
        ASSERT_TRUE(users->OpenSQLUsers(logon, password));
    }

    // The entry as a new read of the list finds it on the server.
    std::shared_ptr<SQLUser> ReadBack(const QString &name)
    {
        // An EXPECT and not an ASSERT, because this function returns a value. A name that is not
        // on the server gives null, which callers use to show that nothing was created. Entries
        // fetched before the refresh remain valid through their shared pointers but keep their old
        // values.
        EXPECT_TRUE(users->RefreshSQLUsers()) << database->LastError()->Text().toStdString();
        return users->ItemByName(name);
    }

    // Tries the logon over a Database of its own, so the SQL user of the test's session stays as
    // it is. It looks only at the instance USERS, whatever Open was given. False also means that
    // the session itself did not open, so a test that expects false pairs it with a logon that
    // must succeed.
    bool LogsOn(const QString &user, const QString &password)
    {
        zemobjects::Database other;
        other.SetServername(Sim().Address());
        other.SetDatabaseName(u"USERS"_s);
        other.SetUserName(u"dbm"_s);
        other.SetPassword(u"dbm"_s);
        const bool ok = other.OpenSession(true) && other.SQLUsers()->CheckSQLUser(user, password);
        // The result is kept in ok first, so that the session is cleaned up after a failed logon
        // too.
        other.CleanUp();
        return ok;
    }

    // Fills both boxes alike, as OK needs them to match. On an edit the boxes are hidden until
    // cmdPassword has been clicked, so that click has to come first.
    static void Passwords(frmPPGSQLUser &sheet, const QString &password)
    {
        sheet.txtPassword->setText(password);
        sheet.txtConfirmPassword->setText(password);
    }

    // Shared because each sheet takes a share of it, and replaceable: the test of the releases
    // puts a new Database here for each logon.
    std::shared_ptr<zemobjects::Database> database = std::make_shared<zemobjects::Database>();
    // Null until Open has opened the session; TearDown and the test of the releases check for
    // that.
    std::shared_ptr<zemobjects::SQLUsers> users;
};

TEST_F(frmPPGSQLUserSimTest, ANewUserLandsWithEveryOptionTheSheetShows)
{
    Open();
    auto entry = users->NewItem();
    // Has to be queued before NewSQLUser, since that call does not return until the sheet is
    // closed.
    WhenShown([](frmPPGSQLUser &sheet) {
        // Typed in small letters without quotes, so the sheet turns it into NEWBIE, the name
        // expected below.
        sheet.txtName->setText(u"newbie"_s);
        Passwords(sheet, u"secret"_s);
        sheet.comUsermode->setCurrentText(u"RESOURCE"_s);
        sheet.comConnectMode->setCurrentText(u"DISABLED"_s);
        sheet.txtTimeout->setText(u"600"_s);
        sheet.txtCostwarning->setText(u"100"_s);
        sheet.txtCostlimit->setText(u"200"_s);
        sheet.comDefaultCode->setCurrentText(u"UNICODE"_s);
        sheet.chkReplication->setChecked(true);
    });
    ASSERT_TRUE(frmPPGSQLUser::NewSQLUser(database, entry, 0, nullptr, nullptr));
    // The caller's own entry takes on the values too, not only the server.
    EXPECT_EQ(entry->Name(), u"NEWBIE"_s);
    const auto stored = ReadBack(u"NEWBIE"_s);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->ItemType(), zemobjects::zemSQLUserItemTypeUser);
    EXPECT_EQ(stored->UserModeString(), u"RESOURCE"_s);
    // The choice DISABLED on the sheet is stored as its own connect mode, beside multiple and
    // single.
    EXPECT_EQ(stored->UserConnect(), zemobjects::zemSQLUserConnectDisabled);
    EXPECT_EQ(stored->MaxTimeout(), 600);
    EXPECT_EQ(stored->CostWarning(), 100);
    EXPECT_EQ(stored->CostLimit(), 200);
    EXPECT_EQ(stored->DefaultCodeString(), u"UNICODE"_s);
    EXPECT_TRUE(stored->IsReplicationUser());

    // Quoted, a name keeps its case, and an inner quote reaches the server as one character.
    for (const auto &[typed, name] : {std::pair{u"\"Mixed Case\""_s, u"Mixed Case"_s},
                                      std::pair{u"\"Te\"st\""_s, u"Te\"st"_s}}) {
        SCOPED_TRACE(typed.toStdString());
        // Built directly and never shown, so no modal loop runs: the click below does its work at
        // once, and Canceled() tells whether the sheet accepted it.
        frmPPGSQLUser sheet(database, frmPPGSQLUser::ModeNew, 0, users->NewItem(), nullptr,
                            nullptr);
        sheet.txtName->setText(typed);
        Passwords(sheet, u"pw"_s);
        sheet.ButtonOK()->click();
        EXPECT_FALSE(sheet.Canceled()) << database->LastError()->Text().toStdString();
        const auto quoted = ReadBack(name);
        ASSERT_TRUE(quoted);
        // Nothing but name and password was entered, so these are the settings an untouched sheet
        // sends: STANDARD, several sessions, the code DEFAULT and no replication.
        EXPECT_EQ(quoted->UserModeString(), u"STANDARD"_s);
        EXPECT_EQ(quoted->UserConnect(), zemobjects::zemSQLUserConnectMultiple);
        EXPECT_EQ(quoted->DefaultCodeString(), u"DEFAULT"_s);
        EXPECT_FALSE(quoted->IsReplicationUser());
    }
    // The logon takes the name in quotes, as the sheet does, so that its small letters count.
    EXPECT_TRUE(LogsOn(u"\"Mixed Case\""_s, u"pw"_s));
}

TEST_F(frmPPGSQLUserSimTest, ANewGroupAndANewMemberLandAndTheMemberShowsWhatItInherits)
{
    Open();
    auto group = users->NewItem();
    {
        // Item type 1 is a group. It gets no password here, since a group does not log on itself.
        frmPPGSQLUser sheet(database, frmPPGSQLUser::ModeNew, 1, group, nullptr, nullptr);
        sheet.txtName->setText(u"clerks"_s);
        sheet.comUsermode->setCurrentText(u"RESOURCE"_s);
        sheet.comConnectMode->setCurrentText(u"EXCLUSIVE"_s);
        sheet.txtTimeout->setText(u"900"_s);
        sheet.txtCostlimit->setText(u"500"_s);
        sheet.ButtonOK()->click();
        ASSERT_FALSE(sheet.Canceled()) << database->LastError()->Text().toStdString();
    }
    users->Add(group); // as the page does
    auto member = users->NewItem();
    {
        frmPPGSQLUser sheet(database, frmPPGSQLUser::ModeNew, 2, member, group, nullptr);
        // For a member the class and the connect mode stand in plain text fields instead of lists,
        // filled from the group: RESOURCE, EXCLUSIVE, 900 and 500 as entered above.
        EXPECT_EQ(sheet.txtUsermode->text(), u"RESOURCE"_s);
        EXPECT_EQ(sheet.txtConnectMode->text(), u"EXCLUSIVE"_s);
        EXPECT_EQ(sheet.txtTimeout->text(), u"900"_s);
        EXPECT_EQ(sheet.txtCostlimit->text(), u"500"_s);
        sheet.txtName->setText(u"clara"_s);
        Passwords(sheet, u"clara"_s);
        sheet.ButtonOK()->click();
        ASSERT_FALSE(sheet.Canceled()) << database->LastError()->Text().toStdString();
    }
    // The name of a member is group, colon, user: CLERKS and clara, upper-cased, give
    // CLERKS:CLARA.
    EXPECT_EQ(member->Name(), u"CLERKS:CLARA"_s);
    EXPECT_EQ(member->MaxTimeout(), 900);

    const auto storedGroup = ReadBack(u"CLERKS"_s);
    ASSERT_TRUE(storedGroup);
    EXPECT_EQ(storedGroup->ItemType(), zemobjects::zemSQLUserItemTypeGroup);
    EXPECT_EQ(storedGroup->UserModeString(), u"RESOURCE"_s);
    // EXCLUSIVE on the sheet is the connect mode single in the entry; NOT EXCLUSIVE is multiple.
    EXPECT_EQ(storedGroup->UserConnect(), zemobjects::zemSQLUserConnectSingle);
    EXPECT_EQ(storedGroup->MaxTimeout(), 900);
    EXPECT_EQ(storedGroup->CostLimit(), 500);
    // ReadBack has just refreshed the whole list, so the member can be looked up in it without a
    // second read.
    const auto storedMember = users->ItemByName(u"CLERKS:CLARA"_s);
    ASSERT_TRUE(storedMember);
    EXPECT_EQ(storedMember->ItemType(), zemobjects::zemSQLuserItemTypeUserInGroup);
    EXPECT_EQ(storedMember->UserModeString(), u"RESOURCE"_s);
    EXPECT_EQ(storedMember->MaxTimeout(), 900);
    EXPECT_EQ(storedMember->CostLimit(), 500);
    // The member logs on with its user name alone, without the group in front.
    EXPECT_TRUE(LogsOn(u"CLARA"_s, u"clara"_s));

    // An edited group hands its settings on to its members.
    frmPPGSQLUser edit(database, frmPPGSQLUser::ModeEdit, 0, storedGroup, nullptr, nullptr);
    // A group has no password, so the boxes are disabled and the button to change one is not
    // offered.
    EXPECT_FALSE(edit.txtPassword->isEnabled());
    EXPECT_TRUE(edit.cmdPassword->isHidden());
    edit.txtTimeout->setText(u"1200"_s);
    edit.ButtonOK()->click();
    ASSERT_FALSE(edit.Canceled()) << database->LastError()->Text().toStdString();
    // One refresh serves both lookups below. Only the group was altered, from 900 to 1200, so a
    // member that reads 1200 got it from the group on the server.
    ASSERT_TRUE(ReadBack(u"CLERKS:CLARA"_s));
    EXPECT_EQ(users->ItemByName(u"CLERKS"_s)->MaxTimeout(), 1200);
    EXPECT_EQ(users->ItemByName(u"CLERKS:CLARA"_s)->MaxTimeout(), 1200);
}

TEST_F(frmPPGSQLUserSimTest, AnEditLandsAndChangeSetsTheNewPassword)
{
    Open();
    auto stan = users->ItemByName(u"STAN"_s);
    ASSERT_TRUE(stan);
    WhenShown([](frmPPGSQLUser &sheet) {
        // STAN is connect="MULTIPLE" in the profile, which the sheet calls NOT EXCLUSIVE.
        EXPECT_EQ(sheet.comConnectMode->currentText(), u"NOT EXCLUSIVE"_s);
        sheet.comUsermode->setCurrentText(u"RESOURCE"_s);
        sheet.comConnectMode->setCurrentText(u"EXCLUSIVE"_s);
        sheet.txtTimeout->setText(u"60"_s);
        sheet.txtCostwarning->setText(u"5"_s);
        sheet.txtCostlimit->setText(u"10"_s);
        sheet.comDefaultCode->setCurrentText(u"ASCII"_s);
        // Opens the hidden password boxes. Without this click an edit sends no new password, as
        // the second half of this test shows.
        sheet.cmdPassword->click();
        Passwords(sheet, u"newpw"_s);
    });
    ASSERT_TRUE(frmPPGSQLUser::EditSQLUser(database, stan, nullptr, nullptr));
    // Checked before the list is read again: the entry handed to the sheet has the new value
    // already.
    EXPECT_EQ(stan->MaxTimeout(), 60);
    const auto stored = ReadBack(u"STAN"_s);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->UserModeString(), u"RESOURCE"_s);
    EXPECT_EQ(stored->UserConnect(), zemobjects::zemSQLUserConnectSingle);
    EXPECT_EQ(stored->MaxTimeout(), 60);
    EXPECT_EQ(stored->CostWarning(), 5);
    EXPECT_EQ(stored->CostLimit(), 10);
    EXPECT_EQ(stored->DefaultCodeString(), u"ASCII"_s);
    EXPECT_TRUE(LogsOn(u"STAN"_s, u"newpw"_s));
    // Together with the line above this proves that the password was replaced: the new one logs on
    // and the old one no longer does.
    EXPECT_FALSE(LogsOn(u"STAN"_s, u"stan"_s));

    // Emptied fields take the settings away again; without "Change ..." the password stays.
    frmPPGSQLUser sheet(database, frmPPGSQLUser::ModeEdit, 0, stored, nullptr, nullptr);
    EXPECT_EQ(sheet.txtCostlimit->text(), u"10"_s);
    sheet.txtTimeout->clear();
    sheet.txtCostwarning->clear();
    sheet.txtCostlimit->clear();
    sheet.ButtonOK()->click();
    ASSERT_FALSE(sheet.Canceled()) << database->LastError()->Text().toStdString();
    const auto cleared = ReadBack(u"STAN"_s);
    ASSERT_TRUE(cleared);
    // A setting that was taken away reads back as 0, and the sheet shows 0 as an empty field.
    EXPECT_EQ(cleared->MaxTimeout(), 0);
    EXPECT_EQ(cleared->CostLimit(), 0);
    EXPECT_TRUE(LogsOn(u"STAN"_s, u"newpw"_s));
}

TEST_F(frmPPGSQLUserSimTest, ACopyLandsWithTheSourcesSettings)
{
    Open();
    auto rita = users->ItemByName(u"RITA"_s);
    ASSERT_TRUE(rita);
    auto copy = users->NewItem();
    WhenShown([](frmPPGSQLUser &sheet) {
        // The settings of a copy are fixed text taken from RITA; only the name and the password
        // remain to be entered.
        EXPECT_EQ(sheet.txtUsermode->text(), u"RESOURCE"_s);
        EXPECT_EQ(sheet.txtDefaultCode->text(), u"UNICODE"_s);
        sheet.txtName->setText(u"rita2"_s);
        Passwords(sheet, u"rita2"_s);
    });
    ASSERT_TRUE(frmPPGSQLUser::CopySQLUser(database, copy, rita, nullptr));
    // The new entry has received the class of its source, so the caller can use it without a
    // refresh.
    EXPECT_EQ(copy->UserModeString(), u"RESOURCE"_s);
    const auto stored = ReadBack(u"RITA2"_s);
    ASSERT_TRUE(stored);
    // The copy of a plain user is a plain user again, in no group.
    EXPECT_EQ(stored->ItemType(), zemobjects::zemSQLUserItemTypeUser);
    EXPECT_EQ(stored->UserModeString(), u"RESOURCE"_s);
    EXPECT_EQ(stored->UserConnect(), zemobjects::zemSQLUserConnectMultiple);
    EXPECT_EQ(stored->DefaultCodeString(), u"UNICODE"_s);
    EXPECT_TRUE(LogsOn(u"RITA2"_s, u"rita2"_s));
}

// Passwords typed as administrators choose them: each road of the sheet that carries one takes
// it whole to the server, and the user logs on with it; none adds to the statement.
TEST_F(frmPPGSQLUserSimTest, TypedPasswordsLandWholeOnEveryRoadAndLogOn)
{
    Open();
    platform::win::ScriptedDialogs dialogs; // a refusal would show its error here
    // Each value holds something that could break a statement put together from text: a full stop,
    // a hyphen, a blank, double quotes, an apostrophe, letters beyond ASCII. The last one reads
    // like an option of the statement and must arrive as nothing more than a password.
    const QString passwords[] = {
        u"Secret.1"_s, u"pa-ss"_s,           u"two words"_s,    u"say \"hi\""_s,
        u"it's"_s,     u"Gr\u00fc\u00dfe"_s, u"pw LIKE MONA"_s,
    };
    // Key by key, as typed; letters beyond ASCII come with their text alone.
    const auto keys = [](QLineEdit *box, const QString &text) {
        // Qt::Key_unknown stands for no key on the keyboard, so the line edit inserts just the
        // text of the event. The event goes straight to the given box.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    // Builds a step for WhenShown. The inner lambda copies name and password, because it runs from
    // the timer when the references given to type may be gone. An empty name means an edit, where
    // the name is not typed.
    const auto type = [keys](const QString &name, const QString &password) {
        return [keys, name, password](frmPPGSQLUser &sheet) {
            if (!name.isEmpty())
                keys(sheet.txtName, name);
            // Only an edit starts with hidden password boxes; a new user and a copy show them from
            // the beginning.
            if (sheet.txtPassword->isHidden())
                sheet.cmdPassword->click();
            keys(sheet.txtPassword, password);
            keys(sheet.txtConfirmPassword, password);
        };
    };
    // rita keeps its own share of the entry, so it still serves as the source of the copies after
    // ReadBack has refreshed the list in an earlier round.
    const auto rita = users->ItemByName(u"RITA"_s);
    ASSERT_TRUE(rita);
    int number = 0;
    for (const QString &password : passwords) {
        SCOPED_TRACE(password.toStdString());
        // The counter gives every password users of its own, NEW1 and COPY1, then NEW2 and COPY2,
        // so no round meets the names of the one before.
        const QString created = u"NEW%1"_s.arg(++number);
        auto entry = users->NewItem();
        WhenShown(type(created, password));
        ASSERT_TRUE(frmPPGSQLUser::NewSQLUser(database, entry, 0, nullptr, nullptr))
            << database->LastError()->Text().toStdString();
        // The sheet creates the user on the server but does not put the entry into the list; that
        // is the caller's part.
        users->Add(entry);
        EXPECT_TRUE(LogsOn(created, password));

        // The edit appends a 2, for example Secret.1 becomes Secret.12. The two passwords differ,
        // so the logons below can tell whether the change arrived.
        WhenShown(type({}, password + u"2"_s));
        ASSERT_TRUE(frmPPGSQLUser::EditSQLUser(database, entry, nullptr, nullptr))
            << database->LastError()->Text().toStdString();
        EXPECT_TRUE(LogsOn(created, password + u"2"_s));
        EXPECT_FALSE(LogsOn(created, password));

        const QString copied = u"COPY%1"_s.arg(number);
        auto copy = users->NewItem();
        WhenShown(type(copied, password));
        ASSERT_TRUE(frmPPGSQLUser::CopySQLUser(database, copy, rita, nullptr))
            << database->LastError()->Text().toStdString();
        EXPECT_TRUE(LogsOn(copied, password));
        EXPECT_EQ(ReadBack(copied)->UserModeString(), u"RESOURCE"_s);
    }
    // gtest evaluates the streamed text only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(dialogs.Calls().empty()) << dialogs.Calls().front().prompt.toStdString();
}

TEST_F(frmPPGSQLUserSimTest, RefusedAndFailedCreatesAreShownOnTheSheetWhichStaysOpen)
{
    Open();
    platform::win::ScriptedDialogs dialogs;
    // shown is a part of the message that has to appear in the dialog, not the whole text.
    struct Case
    {
        const char *name;
        QString user, password, shown;
    };
    const std::vector<Case> cases = {
        // A line break or tab would end or change the command: the library refuses the name.
        {"control character in the name", u"A\tB"_s, u"pw"_s, u"cannot be sent"_s},
        {"password with a tab", u"NEWBIE"_s, u"pw\tLIKE MONA"_s, u"The password cannot be sent"_s},
        {"duplicate name", u"mona"_s, u"pw"_s, u"Duplicate name: MONA"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // dialogs collects the calls of the whole test, so each case compares with the count
        // before it and expects exactly one more.
        const size_t before = dialogs.Calls().size();
        auto entry = users->NewItem();
        bool open = false;
        // Both steps capture by reference. That works because NewSQLUser does not return before
        // they have run, while c, open and entry are still in scope.
        WhenShown(
            [&c](frmPPGSQLUser &sheet) {
                sheet.txtName->setText(c.user);
                Passwords(sheet, c.password);
            },
            [&](frmPPGSQLUser &sheet) {
                open = sheet.isVisible();
                // The name field upper-cases what is not quoted, so mona is expected as MONA.
                EXPECT_EQ(sheet.txtName->text(), c.user.toUpper()); // the entries are kept
            });
        // False because WhenShown cancels the sheet after the refusal; open has recorded that it
        // was still up before that.
        EXPECT_FALSE(frmPPGSQLUser::NewSQLUser(database, entry, 0, nullptr, nullptr));
        EXPECT_TRUE(open);
        ASSERT_EQ(dialogs.Calls().size(), before + 1);
        EXPECT_EQ(dialogs.Calls().back().title, u"Error while create database user"_s);
        EXPECT_TRUE(dialogs.Calls().back().prompt.contains(c.shown))
            << dialogs.Calls().back().prompt.toStdString();
    }
    // The two refused names left nothing behind. The second lookup uses the list that ReadBack has
    // just refreshed.
    EXPECT_FALSE(ReadBack(u"NEWBIE"_s));
    EXPECT_FALSE(users->ItemByName(u"A\tB"_s));

    // After a failed OK the corrected sheet creates the user.
    WhenShown([](frmPPGSQLUser &sheet) {
        sheet.txtName->setText(u"mona"_s);
        Passwords(sheet, u"pw"_s);
        sheet.ButtonOK()->click();
        sheet.txtName->setText(u"mona3"_s);
    });
    EXPECT_TRUE(frmPPGSQLUser::NewSQLUser(database, users->NewItem(), 0, nullptr, nullptr));
    EXPECT_TRUE(ReadBack(u"MONA3"_s));
}

TEST_F(frmPPGSQLUserSimTest, ARefusedAlterLeavesTheEntryAsTheServerHoldsIt)
{
    Open();
    auto rita = users->ItemByName(u"RITA"_s);
    ASSERT_TRUE(rita);
    platform::win::ScriptedDialogs dialogs;
    frmPPGSQLUser sheet(database, frmPPGSQLUser::ModeEdit, 0, rita, nullptr, nullptr);
    ASSERT_EQ(sheet.comDefaultCode->currentText(), u"UNICODE"_s);
    sheet.comDefaultCode->setCurrentText(u"DEFAULT"_s); // an alter cannot go back to it
    // A timeout of 100 would be accepted by itself. It is refused along with the default code,
    // since both go in one statement.
    sheet.txtTimeout->setText(u"100"_s);
    sheet.ButtonOK()->click();
    // A refused OK leaves Canceled() true, the state a caller reads as not saved.
    EXPECT_TRUE(sheet.Canceled());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error while alter database user"_s);
    // 0 is the value RITA had before the sheet was opened, so the 100 from the field must not
    // remain in the entry after the refusal.
    EXPECT_EQ(rita->MaxTimeout(), 0);
    EXPECT_EQ(rita->DefaultCodeString(), u"UNICODE"_s);
    const auto stored = ReadBack(u"RITA"_s);
    ASSERT_TRUE(stored);
    // The same on the server: no part of the refused alter took effect.
    EXPECT_EQ(stored->MaxTimeout(), 0);
}

TEST_F(frmPPGSQLUserSimTest, UpTo73ThePermAndTempLimitsLand)
{
    Open(u"OLD"_s);
    frmPPGSQLUser sheet(database, frmPPGSQLUser::ModeNew, 0, users->NewItem(), nullptr, nullptr);
    ASSERT_TRUE(sheet.txtPermlimit->isEnabled());
    // This release has no default code, so the sheet has a fixed field for it and leaves it empty.
    EXPECT_TRUE(sheet.txtDefaultCode->text().isEmpty());
    sheet.txtName->setText(u"oldie"_s);
    Passwords(sheet, u"pw"_s);
    sheet.txtPermlimit->setText(u"500"_s);
    sheet.txtTemplimit->setText(u"250"_s);
    sheet.ButtonOK()->click();
    ASSERT_FALSE(sheet.Canceled()) << database->LastError()->Text().toStdString();
    const auto stored = ReadBack(u"OLDIE"_s);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->PermLimit(), 500);
    EXPECT_EQ(stored->TempLimit(), 250);
}

TEST_F(frmPPGSQLUserSimTest, TheServerTakesTheOptionsItsReleaseKnowsAndRefusesTheRest)
{
    // These statements go to the server directly and not through the sheet, so they show what the
    // simulator itself accepts. ok is the expected result of SQLExecute.
    struct Case
    {
        QString instance, logon, password, statement;
        bool ok;
    };
    // The order of the rows matters. The refused BIG leaves its name free for the next row, where
    // 2147483647, the largest signed 32-bit number, is accepted and one more was not. M1 has to be
    // created as STANDARD before the two alters can name it, the first refused for DBA and the
    // second accepted for RESOURCE.
    const std::vector<Case> cases = {
        {u"USERS"_s, u"DBA"_s, u"dba"_s,
         u"CREATE USER \"BIG\" PASSWORD pw STANDARD TIMEOUT 2147483648"_s, false},
        {u"USERS"_s, u"DBA"_s, u"dba"_s,
         u"CREATE USER \"BIG\" PASSWORD pw STANDARD TIMEOUT 2147483647"_s, true},
        {u"USERS"_s, u"DBA"_s, u"dba"_s, u"CREATE USER \"C1\" PASSWORD pw LIKE \"DBA\""_s, false},
        {u"USERS"_s, u"DBA"_s, u"dba"_s, u"CREATE USER \"C2\" PASSWORD pw STANDARD PERMLIMIT 5"_s,
         false},
        {u"USERS"_s, u"DBA"_s, u"dba"_s,
         u"ALTER USER \"STAN\" STANDARD TIMEOUT NULL EXCLUSIVE DISABLE CONNECT"_s, true},
        {u"USERS"_s, u"DBA"_s, u"dba"_s,
         u"CREATE USER \"U1\" PASSWORD pw STANDARD DEFAULTCODE UNICODE"_s, true},
        // A DBA makes no DBA, neither by a create nor by an alter.
        {u"USERS"_s, u"MONA"_s, u"mona"_s, u"CREATE USER \"M1\" PASSWORD pw DBA"_s, false},
        {u"USERS"_s, u"MONA"_s, u"mona"_s, u"CREATE USER \"M1\" PASSWORD pw STANDARD"_s, true},
        {u"USERS"_s, u"MONA"_s, u"mona"_s, u"ALTER USER \"M1\" DBA"_s, false},
        {u"USERS"_s, u"MONA"_s, u"mona"_s, u"ALTER USER \"M1\" RESOURCE"_s, true},
        {u"OLD"_s, u"DBA"_s, u"dba"_s, u"CREATE USER \"O1\" PASSWORD pw STANDARD PERMLIMIT 5"_s,
         true},
        {u"OLD"_s, u"DBA"_s, u"dba"_s,
         u"CREATE USER \"O2\" PASSWORD pw STANDARD DEFAULTCODE ASCII"_s, false},
        {u"OLD"_s, u"DBA"_s, u"dba"_s, u"CREATE USER \"O3\" PASSWORD pw STANDARD REPLICATION"_s,
         false},
        {u"PLAIN"_s, u"DBA"_s, u"dba"_s,
         u"CREATE USER \"P1\" PASSWORD pw STANDARD DEFAULTCODE UNICODE"_s, false},
        {u"PLAIN"_s, u"DBA"_s, u"dba"_s, u"CREATE USER \"P2\" PASSWORD pw STANDARD REPLICATION"_s,
         true},
        {u"PLAIN"_s, u"DBA"_s, u"dba"_s,
         u"CREATE USER \"P3\" PASSWORD pw STANDARD DISABLE CONNECT"_s, false},
    };
    // Instance and logon of the open session, such as USERSDBA. It starts empty, so the first row
    // always opens one.
    QString open;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement.toStdString());
        // Logs on again only when the instance or the user changes, so rows with the same pair
        // stand together.
        if (open != c.instance + c.logon) {
            // On the first row no list has been opened yet, and users is null.
            if (users)
                users->CloseSQLUsers();
            database->CleanUp();
            // A new Database for each logon, so that no release or user is carried over from the
            // session before. Open then sets users from it.
            database = std::make_shared<zemobjects::Database>();
            Open(c.instance, c.logon, c.password);
            open = c.instance + c.logon;
        }
        // SQLExecute runs as the user given to Open; that is what makes the rows of MONA differ
        // from those of DBA.
        EXPECT_EQ(database->SQLExecute(c.statement), c.ok)
            << database->LastError()->Text().toStdString();
    }
}

} // namespace
} // namespace zemconfigurator
