// The database user property sheet without a server: the OK rule, what each release offers,
// the classes for each logon user, and the fields of each mode.

#include "wizards/configurator/pages/frmPPGSQLUser.h"

#include "controls/label/Label.h"
#include "objects/catalog/SQLUser.h"
#include "objects/catalog/SQLUsers.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "platform/win/MsgBox.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace zemconfigurator {
namespace {

using zemobjects::SQLUser;

// Returns the texts in list order, so a comparison also checks the order in which the choices are
// offered.
QStringList Choices(const QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

// Builds sheets on a Database that has no session. Release gives it the version and the unicode
// flag that a server would report, and Sheet hands the sheet its logon user, so each test can pick
// both freely. Only reading the fields and the state of OK works this way; a create has to fail.
class frmPPGSQLUserTest : public ::testing::Test
{
protected:
    // The starting point of each test is a release that has DISABLED, the default code and
    // replication. Tests about other releases call Release again.
    void SetUp() override { Release(u"7.6.00.12"_s, true); }
    void TearDown() override { database->CleanUp(); }

    // To be called before Sheet: the tests build a new sheet after each change of the release.
    void Release(const QString &version, bool unicode)
    {
        database->Version()->SetText(version);
        database->SetUNICODE(unicode);
    }

    // Makes the user the sheet treats as logged on. What counts in the tests is the mode; the name
    // just fits it, DBA for the SYSDBA and MONA for anyone else.
    static std::shared_ptr<SQLUser> Logon(zemobjects::ZEMSQLUserModeConstants mode)
    {
        auto user = std::make_shared<SQLUser>();
        user->SetUserName(mode == zemobjects::zemSQLUserModeSysDBA ? u"DBA"_s : u"MONA"_s);
        user->SetUserMode(mode);
        return user;
    }

    // The two names decide the kind of entry: only a user for a plain user, only a group for a
    // group, both for a member. The connect mode is multiple, shown as NOT EXCLUSIVE, until a test
    // changes it.
    std::shared_ptr<SQLUser> Entry(const QString &group, const QString &user,
                                   zemobjects::ZEMSQLUserModeConstants mode
                                   = zemobjects::zemSQLUserModeStandard)
    {
        auto entry = database->SQLUsers()->NewItem();
        entry->SetGroupname(group);
        entry->SetUserName(user);
        entry->SetUserMode(mode);
        entry->SetUserConnect(zemobjects::zemSQLUserConnectMultiple);
        return entry;
    }

    // Without an entry the sheet gets a new empty one, as a new user or a copy needs. other is the
    // group of a member or the source of a copy. The logon defaults to SYSDBA, who is offered the
    // class DBA and replication.
    std::unique_ptr<frmPPGSQLUser> Sheet(frmPPGSQLUser::Mode mode, qint32 itemType,
                                         std::shared_ptr<SQLUser> entry = nullptr,
                                         std::shared_ptr<SQLUser> other = nullptr,
                                         zemobjects::ZEMSQLUserModeConstants logon
                                         = zemobjects::zemSQLUserModeSysDBA)
    {
        if (!entry)
            entry = database->SQLUsers()->NewItem();
        auto sheet = std::make_unique<frmPPGSQLUser>(database, mode, itemType, entry, other,
                                                     nullptr);
        // With no session there is no current user to ask, so the logon user is set here before a
        // test looks at the sheet.
        sheet->SetLogonUser(Logon(logon));
        return sheet;
    }

    std::shared_ptr<zemobjects::Database> database = std::make_shared<zemobjects::Database>();
};

TEST_F(frmPPGSQLUserTest, OKNeedsANameAConfirmedPasswordATimeoutInRangeAndAWarningBelowTheLimit)
{
    // Empty strings stand for fields left blank; ok is whether the OK button may be used.
    struct Case
    {
        const char *name;
        QString user, password, confirm, timeout, warning, limit;
        bool ok;
    };
    // The rows stand on both sides of each border: a timeout from 30 to 32400, and a warning
    // strictly below the limit. 4294967326 is 2 to the power of 32 plus 30, so cut to 32 bits it
    // would become 30 and pass. A warning needs a limit above it, while a limit may stand alone.
    // The password pair is compared after trimming but with its case, so pw and pW differ.
    const std::vector<Case> cases = {
        {"all given", u"NEWBIE"_s, u"pw"_s, u"pw"_s, {}, {}, {}, true},
        {"blank name", u"   "_s, u"pw"_s, u"pw"_s, {}, {}, {}, false},
        {"quotes only", u"\"\""_s, u"pw"_s, u"pw"_s, {}, {}, {}, false},
        {"confirmation differs", u"NEWBIE"_s, u"pw"_s, u"pW"_s, {}, {}, {}, false},
        {"blanks trimmed", u"NEWBIE"_s, u" pw"_s, u"pw "_s, {}, {}, {}, true},
        {"no password", u"NEWBIE"_s, {}, {}, {}, {}, {}, false},
        {"timeout 29", u"NEWBIE"_s, u"pw"_s, u"pw"_s, u"29"_s, {}, {}, false},
        {"timeout 30", u"NEWBIE"_s, u"pw"_s, u"pw"_s, u"30"_s, {}, {}, true},
        {"timeout 32400", u"NEWBIE"_s, u"pw"_s, u"pw"_s, u"32400"_s, {}, {}, true},
        {"timeout 32401", u"NEWBIE"_s, u"pw"_s, u"pw"_s, u"32401"_s, {}, {}, false},
        {"timeout of ten digits", u"NEWBIE"_s, u"pw"_s, u"pw"_s, u"4294967326"_s, {}, {}, false},
        {"warning equals limit", u"NEWBIE"_s, u"pw"_s, u"pw"_s, {}, u"100"_s, u"100"_s, false},
        {"warning below limit", u"NEWBIE"_s, u"pw"_s, u"pw"_s, {}, u"99"_s, u"100"_s, true},
        {"warning above limit", u"NEWBIE"_s, u"pw"_s, u"pw"_s, {}, u"101"_s, u"100"_s, false},
        {"warning alone", u"NEWBIE"_s, u"pw"_s, u"pw"_s, {}, u"99"_s, {}, false},
        {"limit alone", u"NEWBIE"_s, u"pw"_s, u"pw"_s, {}, {}, u"100"_s, true},
        // Compared as numbers, not wrapped at 32 bits.
        {"ten-digit limit", u"NEWBIE"_s, u"pw"_s, u"pw"_s, {}, u"2147483647"_s,
         u"4294967295"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new sheet for each row, so no field keeps a value from the row before.
        auto sheet = Sheet(frmPPGSQLUser::ModeNew, zemobjects::zemSQLUserItemTypeUser);
        sheet->txtName->setText(c.user);
        sheet->txtPassword->setText(c.password);
        sheet->txtConfirmPassword->setText(c.confirm);
        sheet->txtTimeout->setText(c.timeout);
        sheet->txtCostwarning->setText(c.warning);
        sheet->txtCostlimit->setText(c.limit);
        // The state follows from the fields as they stand; OK is not pressed and no message comes
        // up.
        EXPECT_EQ(sheet->ButtonOKState(),
                  c.ok ? frmPPGSQLUser::ButtonUsable : frmPPGSQLUser::ButtonDisabled);
    }
}

TEST_F(frmPPGSQLUserTest, EachReleaseOffersItsFields)
{
    // limits stands for the perm and temp limits being enabled. codes is compared only where
    // defaultCodeChoice is true; the other rows have no list to compare.
    struct Case
    {
        QString version;
        bool unicode;
        zemobjects::ZEMSQLUserModeConstants logon;
        QStringList connectModes;
        bool limits, defaultCodeChoice;
        QStringList codes;
        bool replication;
    };
    const QStringList twoModes{u"NOT EXCLUSIVE"_s, u"EXCLUSIVE"_s};
    const QStringList threeModes{u"NOT EXCLUSIVE"_s, u"EXCLUSIVE"_s, u"DISABLED"_s};
    const QStringList allCodes{u"DEFAULT"_s, u"ASCII"_s, u"UNICODE"_s};
    const QStringList asciiCodes{u"DEFAULT"_s, u"ASCII"_s};
    const auto sysdba = zemobjects::zemSQLUserModeSysDBA;
    const auto dba = zemobjects::zemSQLUserModeDBA;
    const std::vector<Case> cases = {
        {u"7.3.00.30"_s, true, sysdba, twoModes, true, false, allCodes, false},
        {u"7.4.00.00"_s, true, sysdba, twoModes, false, false, allCodes, false},
        {u"7.4.02.20"_s, false, sysdba, twoModes, false, false, asciiCodes, false},
        {u"7.4.03.00"_s, false, sysdba, twoModes, false, true, asciiCodes, false},
        {u"7.6.00.03"_s, true, sysdba, twoModes, false, true, allCodes, false},
        {u"7.6.00.04"_s, true, sysdba, twoModes, false, true, allCodes, true},
        {u"7.6.00.04"_s, true, dba, twoModes, false, true, allCodes, false},
        {u"7.6.00.05"_s, false, sysdba, threeModes, false, true, asciiCodes, true},
        {u"7.7.01.00"_s, true, dba, threeModes, false, true, allCodes, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version.toStdString() + (c.logon == sysdba ? " SYSDBA" : " DBA"));
        Release(c.version, c.unicode);
        // 0 is a user and 1 a group; both are offered the same fields here.
        for (const qint32 itemType : {0, 1}) {
            SCOPED_TRACE(itemType);
            auto sheet = Sheet(frmPPGSQLUser::ModeNew, itemType, nullptr, nullptr, c.logon);
            EXPECT_EQ(Choices(sheet->comConnectMode), c.connectModes);
            EXPECT_EQ(sheet->comConnectMode->currentText(), u"NOT EXCLUSIVE"_s);
            // The limits stay on the sheet in every release and are only disabled, with no text,
            // where the release has none.
            for (QLineEdit *limit : {sheet->txtPermlimit, sheet->txtTemplimit}) {
                EXPECT_EQ(limit->isEnabled(), c.limits);
                EXPECT_TRUE(limit->text().isEmpty());
            }
            EXPECT_TRUE(sheet->txtTimeout->isEnabled());
            // The sheet is not shown in this test, so isVisible would be false for every field.
            // isHidden tells the fields that were hidden on purpose from those that would appear
            // with the sheet.
            EXPECT_EQ(sheet->comDefaultCode->isHidden(), !c.defaultCodeChoice);
            // The list and the fixed field share one place: exactly one of them is hidden.
            EXPECT_EQ(sheet->txtDefaultCode->isHidden(), c.defaultCodeChoice);
            if (c.defaultCodeChoice) {
                EXPECT_EQ(Choices(sheet->comDefaultCode), c.codes);
                EXPECT_EQ(sheet->comDefaultCode->currentText(), u"DEFAULT"_s);
            } else {
                // No code can be chosen in these releases, so the fixed field stands in for the
                // list and says nothing.
                EXPECT_TRUE(sheet->txtDefaultCode->text().isEmpty());
            }
            // The label has to go together with its box.
            EXPECT_EQ(sheet->chkReplication->isHidden(), !c.replication);
            EXPECT_EQ(sheet->lblReplication->isHidden(), !c.replication);
        }
    }
}

TEST_F(frmPPGSQLUserTest, OnlyASysdbaIsOfferedTheClassDBAAndOnlyForUsers)
{
    struct Case
    {
        const char *name;
        zemobjects::ZEMSQLUserModeConstants logon;
        qint32 itemType;
        QStringList classes;
    };
    // DBA stands first when it is offered, yet STANDARD is the class chosen at the start, as
    // checked below.
    const QStringList withDBA{u"DBA"_s, u"STANDARD"_s, u"RESOURCE"_s};
    const QStringList withoutDBA{u"STANDARD"_s, u"RESOURCE"_s};
    const std::vector<Case> cases = {
        {"SYSDBA, user", zemobjects::zemSQLUserModeSysDBA, 0, withDBA},
        {"SYSDBA, group", zemobjects::zemSQLUserModeSysDBA, 1, withoutDBA},
        {"DBA, user", zemobjects::zemSQLUserModeDBA, 0, withoutDBA},
        {"DBA, group", zemobjects::zemSQLUserModeDBA, 1, withoutDBA},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto sheet = Sheet(frmPPGSQLUser::ModeNew, c.itemType, nullptr, nullptr, c.logon);
        EXPECT_EQ(Choices(sheet->comUsermode), c.classes);
        // The same start for each row, so a new user does not become a DBA just because that class
        // heads the list.
        EXPECT_EQ(sheet->comUsermode->currentText(), u"STANDARD"_s);
        EXPECT_TRUE(sheet->txtUsermode->isHidden());
    }
    // A new group needs only its name: the password pair stays disabled and empty.
    auto group = Sheet(frmPPGSQLUser::ModeNew, zemobjects::zemSQLUserItemTypeGroup);
    EXPECT_EQ(group->windowTitle(), u"Database User Group Properties - New User Group"_s);
    EXPECT_FALSE(group->txtPassword->isEnabled());
    EXPECT_FALSE(group->txtConfirmPassword->isEnabled());
    // OK is still disabled because the name is empty, not because of the password: the name alone
    // makes it usable below.
    EXPECT_EQ(group->ButtonOKState(), frmPPGSQLUser::ButtonDisabled);
    group->txtName->setText(u"clerks"_s);
    EXPECT_EQ(group->txtName->text(), u"CLERKS"_s);
    EXPECT_EQ(group->ButtonOKState(), frmPPGSQLUser::ButtonUsable);
}

TEST_F(frmPPGSQLUserTest, EditShowsTheEntryAndAsksForAPasswordOnlyAfterChange)
{
    auto entry = Entry({}, u"STAN"_s);
    entry->SetMaxTimeout(600);
    // 0 means that no limit is set, so the sheet is expected to leave that field empty rather than
    // show a 0.
    entry->SetCostLimit(0);
    entry->SetDefaultCode(zemobjects::zemSQLUserDefaultCodeAscii);
    entry->SetIsReplicationUser(true);
    auto sheet = Sheet(frmPPGSQLUser::ModeEdit, 0, entry);
    EXPECT_EQ(sheet->windowTitle(), u"Database User Properties - STAN"_s);
    // isVisibleTo asks whether the label would appear if the sheet were shown. A plain user
    // inherits nothing, so there is nothing to tell.
    EXPECT_FALSE(sheet->lblInfo->isVisibleTo(sheet.get()));
    EXPECT_TRUE(sheet->txtName->isReadOnly());
    EXPECT_EQ(sheet->txtName->text(), u"STAN"_s);
    EXPECT_TRUE(sheet->txtPassword->isHidden());
    EXPECT_TRUE(sheet->txtConfirmPassword->isHidden());
    EXPECT_FALSE(sheet->cmdPassword->isHidden());
    EXPECT_EQ(sheet->comUsermode->currentText(), u"STANDARD"_s);
    // Entry() made the connect mode multiple, which reads NOT EXCLUSIVE on the sheet.
    EXPECT_EQ(sheet->comConnectMode->currentText(), u"NOT EXCLUSIVE"_s);
    EXPECT_EQ(sheet->txtTimeout->text(), u"600"_s);
    EXPECT_TRUE(sheet->txtCostlimit->text().isEmpty());
    EXPECT_EQ(sheet->comDefaultCode->currentText(), u"ASCII"_s);
    // In an edit the box only shows whether the entry is a replication user; it cannot be changed
    // there.
    EXPECT_FALSE(sheet->chkReplication->isEnabled());
    EXPECT_TRUE(sheet->chkReplication->isChecked());
    // An edit without a new password is complete, so the hidden empty boxes must not block OK.
    EXPECT_EQ(sheet->ButtonOKState(), frmPPGSQLUser::ButtonUsable);

    sheet->cmdPassword->click();
    EXPECT_EQ(sheet->lblPassword->text(), u"New &Password:"_s);
    EXPECT_FALSE(sheet->txtPassword->isHidden());
    EXPECT_FALSE(sheet->txtConfirmPassword->isHidden());
    EXPECT_TRUE(sheet->txtPassword->text().isEmpty());
    // Once the boxes are open the password is required: an empty pair disables OK, and so does a
    // password without its confirmation. Both have to match before OK comes back.
    EXPECT_EQ(sheet->ButtonOKState(), frmPPGSQLUser::ButtonDisabled);
    sheet->txtPassword->setText(u"new"_s);
    EXPECT_EQ(sheet->ButtonOKState(), frmPPGSQLUser::ButtonDisabled);
    sheet->txtConfirmPassword->setText(u"new"_s);
    EXPECT_EQ(sheet->ButtonOKState(), frmPPGSQLUser::ButtonUsable);

    // A system user's class is fixed; its connection mode stays a choice.
    auto sys = Entry({}, u"SYS"_s, zemobjects::zemSQLUserModeDBA);
    auto system = Sheet(frmPPGSQLUser::ModeEdit, 0, sys);
    EXPECT_TRUE(system->comUsermode->isHidden());
    EXPECT_FALSE(system->txtUsermode->isHidden());
    EXPECT_EQ(system->txtUsermode->text(), u"DBA"_s);
    EXPECT_FALSE(system->comConnectMode->isHidden());

    // The limits of a release up to 7.3 show their values; from 7.4 they stay empty.
    entry->SetPermLimit(500);
    Release(u"7.3.00.30"_s, false);
    EXPECT_EQ(Sheet(frmPPGSQLUser::ModeEdit, 0, entry)->txtPermlimit->text(), u"500"_s);
    Release(u"7.4.00.00"_s, false);
    auto later = Sheet(frmPPGSQLUser::ModeEdit, 0, entry);
    EXPECT_TRUE(later->txtPermlimit->text().isEmpty());
    EXPECT_FALSE(later->txtPermlimit->isEnabled());
}

TEST_F(frmPPGSQLUserTest, AMemberAndACopyShowWhatTheyInheritAsFixedOrDisabledFields)
{
    // A group is an entry with a group name and no user name.
    auto group = Entry(u"CLERKS"_s, {}, zemobjects::zemSQLUserModeResource);
    group->SetUserConnect(zemobjects::zemSQLUserConnectSingle);
    group->SetMaxTimeout(900);
    group->SetCostWarning(10);
    group->SetDefaultCode(zemobjects::zemSQLUserDefaultCodeUnicode);
    auto source = Entry({}, u"RITA"_s, zemobjects::zemSQLUserModeResource);
    source->SetMaxTimeout(120);
    // Set on the source to show that a copy does not offer it: the replication box is expected to
    // be hidden in all three rows.
    source->SetIsReplicationUser(true);
    // entry is null where the sheet starts with a new one; other is what the fields are filled
    // from.
    struct Case
    {
        const char *name;
        frmPPGSQLUser::Mode mode;
        std::shared_ptr<SQLUser> entry, other;
        QString caption, info, connect, timeout, code;
    };
    // The edited member is built by Entry() as STANDARD and multiple with no timeout of its own,
    // so RESOURCE, EXCLUSIVE, 900 and UNICODE can only come from the group. The copy takes 120
    // from RITA, and the code DEFAULT because none was set on her entry. The info texts differ in
    // wording: the user for an edit, the new user otherwise.
    const std::vector<Case> cases = {
        {"new member", frmPPGSQLUser::ModeNew, nullptr, group,
         u"Database User Properties - New User for User Group"_s,
         u"<img 0> <li>The new user inherits all properties from the user group 'CLERKS'."_s,
         u"EXCLUSIVE"_s, u"900"_s, u"UNICODE"_s},
        {"edited member", frmPPGSQLUser::ModeEdit, Entry(u"CLERKS"_s, u"CLARA_OF_THE_NIGHT"_s),
         group, u"Database User Properties - CLERKS:CLARA_OF_THE_NIGHT"_s,
         u"<img 0> <li>The user inherits all properties from the user group 'CLERKS'."_s,
         u"EXCLUSIVE"_s, u"900"_s, u"UNICODE"_s},
        {"copy", frmPPGSQLUser::ModeCopy, nullptr, source,
         u"Database User Properties - Copy User"_s,
         u"<img 0> <li>The new user inherits all properties from the existing user 'RITA'."_s,
         u"NOT EXCLUSIVE"_s, u"120"_s, u"DEFAULT"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The item type is the same for each row, the copy included. The caption and info expected
        // for the copy therefore follow from the mode.
        auto sheet = Sheet(c.mode, zemobjects::zemSQLuserItemTypeUserInGroup, c.entry, c.other);
        EXPECT_EQ(sheet->windowTitle(), c.caption);
        // Only the edited row has an entry to take the name from; in the other two c.entry is
        // null.
        if (c.mode == frmPPGSQLUser::ModeEdit) {
            EXPECT_EQ(sheet->txtName->text(), c.entry->Name());
        }
        EXPECT_EQ(sheet->lblInfo->Text(), c.info);
        EXPECT_TRUE(sheet->lblInfo->isVisibleTo(sheet.get()));
        // What is inherited cannot be changed on this sheet, so fixed text replaces the lists and
        // the number fields are disabled but still show their values.
        EXPECT_TRUE(sheet->comUsermode->isHidden());
        EXPECT_EQ(sheet->txtUsermode->text(), u"RESOURCE"_s);
        EXPECT_TRUE(sheet->comConnectMode->isHidden());
        EXPECT_EQ(sheet->txtConnectMode->text(), c.connect);
        EXPECT_FALSE(sheet->txtTimeout->isEnabled());
        EXPECT_EQ(sheet->txtTimeout->text(), c.timeout);
        EXPECT_FALSE(sheet->txtPermlimit->isEnabled());
        EXPECT_TRUE(sheet->comDefaultCode->isHidden());
        EXPECT_EQ(sheet->txtDefaultCode->text(), c.code);
        EXPECT_TRUE(sheet->chkReplication->isHidden());
    }
}

TEST_F(frmPPGSQLUserTest, NamesKeepTheirCaseOnlyInQuotesAndDigitFieldsTakeOnlyDigits)
{
    auto sheet = Sheet(frmPPGSQLUser::ModeNew, zemobjects::zemSQLUserItemTypeUser);
    // The sheet has to be on screen and active here, because closing the quote depends on a real
    // change of focus.
    sheet->show();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    sheet->txtName->setFocus();
    // Typed key by key, so the upper-casing is checked as it happens in the field and not only in
    // the applied name.
    QTest::keyClicks(sheet->txtName, u"mona"_s);
    EXPECT_EQ(sheet->txtName->text(), u"MONA"_s);
    EXPECT_EQ(sheet->AppliedName(), u"MONA"_s);
    sheet->txtName->clear();
    // An opening quote keeps the case of what follows, so Mixed is not turned into MIXED.
    QTest::keyClicks(sheet->txtName, u"\"Mixed"_s);
    EXPECT_EQ(sheet->txtName->text(), u"\"Mixed"_s);
    sheet->txtPassword->setFocus(); // leaving the field closes the quote
    EXPECT_EQ(sheet->txtName->text(), u"\"Mixed\""_s);
    // The applied name has lost its quotes; they only mark that the case counts.
    EXPECT_EQ(sheet->AppliedName(), u"Mixed"_s);
    // A quote left open when OK is pressed with the keyboard counts as closed.
    sheet->txtName->setText(u"  \"Open Case "_s);
    EXPECT_EQ(sheet->AppliedName(), u"Open Case"_s);

    // The number fields are on the second page, counted from 1, and a field on a page that is not
    // in front cannot take the focus.
    sheet->ShowPage(2);
    for (QLineEdit *field : {sheet->txtPermlimit, sheet->txtTimeout, sheet->txtCostwarning,
                             sheet->txtCostlimit}) {
        // The perm and temp limits are disabled in release 7.6, and a disabled field takes no
        // keys, so they are enabled just to test their input.
        field->setEnabled(true);
        field->setFocus();
        // The letters, the hyphen and the blank are dropped one by one, which leaves 1234.
        QTest::keyClicks(field, u"1a2-3 x4"_s);
        EXPECT_EQ(field->text(), u"1234"_s);
        QTest::keyClicks(field, u"5678901234"_s);
        // Four digits are there and ten more are typed, but the field stops at ten. Ten digits can
        // exceed 32 bits, which is why the sheet has to check the size of the number as well.
        EXPECT_EQ(field->text().size(), 10);
    }
    sheet->hide();
}

TEST_F(frmPPGSQLUserTest, ANumberBeyond32BitsIsRefusedWithAMessageNotWrapped)
{
    // The test keeps the entry itself, so it can see whether the sheet wrote to it.
    auto entry = database->SQLUsers()->NewItem();
    auto sheet = Sheet(frmPPGSQLUser::ModeNew, zemobjects::zemSQLUserItemTypeUser, entry);
    sheet->txtName->setText(u"NEWBIE"_s);
    sheet->txtPassword->setText(u"pw"_s);
    sheet->txtConfirmPassword->setText(u"pw"_s);
    // One more than the largest signed 32-bit number.
    sheet->txtCostlimit->setText(u"2147483648"_s);
    // The rule for OK does not look at this border, so the button is usable and the refusal comes
    // only with the click.
    ASSERT_EQ(sheet->ButtonOKState(), frmPPGSQLUser::ButtonUsable);
    platform::win::ScriptedDialogs dialogs;
    sheet->ButtonOK()->click();
    // The sheet counts as cancelled until a save succeeds, so a refused value must leave this
    // true.
    EXPECT_TRUE(sheet->Canceled());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Invalid Value"_s);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              u"The value of Cost Limit must not be greater than 2147483647."_s);
    // The sheet brings the page with the refused field to the front.
    EXPECT_EQ(sheet->CurrentPage(), 2);
    EXPECT_EQ(entry->CostLimit(), 0);
    EXPECT_TRUE(entry->UserName().isEmpty()); // nothing was applied

    // The largest 32-bit value is taken as it is.
    sheet->txtCostlimit->setText(u"2147483647"_s);
    sheet->ButtonOK()->click(); // no session: the create fails, but after applying the fields
    EXPECT_EQ(entry->CostLimit(), 2147483647);
    // dialogs still holds the first message, so the failed create is the second one.
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[1].title, u"Error while create database user"_s);
    EXPECT_TRUE(sheet->Canceled());
}

} // namespace
} // namespace zemconfigurator
