// The creation mode page and the progress and finish pages, without a server.

#include "assets/Resource.h"
#include "controls/label/Label.h"
#include "controls/label/LabelMarkup.h"
#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "objects/session/Database.h"
#include "objects/session/Version.h"
#include "platform/win/MsgBox.h"
#include "settings/InstallTemplate.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/WizardTesting_p.h"
#include "wizards/installer/ctlWPGFinished.h"
#include "wizards/installer/ctlWPGInstallMode.h"
#include "wizards/installer/ctlWPGState.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace zeminstaller {
namespace {

// Drives single pages in a bare page host, with the engine object as the only source of data. Each
// test builds its page, calls the handlers the frame would call and reads the buttons and the
// template.
class RunPagesTest : public testing::PageHostTest<::testing::Test>
{
protected:
    void SetUp() override { ShowHost(); }

    // Records the boxes the pages open and answers them from a queue, so that no test waits for a
    // user.
    platform::win::ScriptedDialogs dialogs;
};

// Follows the page through a refused name, an accepted one, the switch to recovery and two
// returns. The steps build on each other: text typed in an earlier step is still in the fields
// later.
TEST_F(RunPagesTest, CreationModeWantsTheAdministratorTwiceUnlessItIsForRecovery)
{
    wizard.Template()->SetZEMUsername(u"ZEM"_s);
    ctlWPGInstallMode page(framework, &wizard, &host);
    // Starts as true so that the check below proves the page itself writes false.
    bool cancel = true;
    page.ShowPage(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(framework->HeaderTitle(), u"Creation Mode"_s);
    EXPECT_TRUE(page.optMode[0]->isChecked());
    EXPECT_EQ(page.txtDBAUser->text(), u"DBADMIN"_s);
    // wbsVisible means shown but not enabled: no password has been typed yet.
    EXPECT_EQ(Next(), zempagehost::wbsVisible);
    struct Case
    {
        QString password;
        QString confirm;
        int next;
    };
    // In order: blanks alone do not count as a password, a trailing blank makes the two differ,
    // and so does case. The last pair is equal and not blank, so Next is enabled. It stays in the
    // fields and is used by the steps below.
    const Case cases[] = {{u"   "_s, u"   "_s, zempagehost::wbsVisible},
                          {u"Pw1"_s, u"Pw1 "_s, zempagehost::wbsVisible},
                          {u"Pw1"_s, u"pw1"_s, zempagehost::wbsVisible},
                          {u" Pw1"_s, u" Pw1"_s, zempagehost::wbsEnabled}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.confirm.toStdString());
        page.txtDBAPassword->setText(c.password);
        page.txtDBAConfirm->setText(c.confirm);
        EXPECT_EQ(Next(), c.next);
    }
    // The operator's name, blanks aside, is refused; another case is a different name.
    page.txtDBAUser->setText(u" ZEM "_s);
    page.NextClick(cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              u"The name of the Database System Administrator must be different to the name of "
              "the Zemwork Operator (ZEM)."_s);
    EXPECT_EQ(dialogs.Calls()[0].title, u"No valid Name"_s);
    // A refused name must leave the template unwritten, so the mode is still none.
    EXPECT_EQ(wizard.Template()->InstallMode(), zemsettings::intInstallModeNone);
    page.txtDBAUser->setText(u"zem"_s);
    page.NextClick(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(wizard.Template()->InstallMode(), zemsettings::intInstallModeInstall);
    // " Pw1" was typed with a leading blank; the template receives it trimmed.
    EXPECT_EQ(wizard.Template()->DBAPassword(), u"Pw1"_s);

    // Recovery: Next at once, the fields greyed, the administrator kept.
    wizard.Template()->SetLoadTutorial(true);
    // The click goes near the left edge because a radio button reacts only on its indicator and
    // text, and the middle of a wide one may lie outside both.
    QTest::mouseClick(page.optMode[1], Qt::LeftButton, {}, QPoint(8, page.optMode[1]->height() / 2));
    ASSERT_TRUE(page.optMode[1]->isChecked());
    // An empty password here proves that recovery does not depend on the password fields.
    page.txtDBAPassword->clear();
    EXPECT_EQ(Next(), zempagehost::wbsEnabled);
    EXPECT_FALSE(page.txtDBAUser->isEnabled());
    page.NextClick(cancel);
    EXPECT_EQ(wizard.Template()->InstallMode(), zemsettings::intInstallModeRestore);
    EXPECT_EQ(wizard.Template()->DBAUsername(), u"zem"_s);
    // Choosing recovery also switches off the tutorial that was set above.
    EXPECT_FALSE(wizard.Template()->LoadTutorial());

    // Coming back keeps what was typed; a fresh passage fills from the template again.
    page.ShowPage(cancel);
    EXPECT_TRUE(page.optMode[1]->isChecked());
    wizard.SetInitInstallMode(false);
    wizard.SetDatabaseReinstall(true);
    wizard.Template()->SetParamInitMode(zemsettings::intParamInitModeRestore);
    page.ShowPage(cancel);
    EXPECT_TRUE(page.optMode[1]->isChecked());
    // The field last held " Pw1" from the table of cases. Finding "Pw1" shows that it was filled
    // from the template and not merely kept.
    EXPECT_EQ(page.txtDBAConfirm->text(), u"Pw1"_s);
}

// The flag of an announcement speaks about the row before it, not about the row it adds. A row
// therefore stays open, with the clock, until the next announcement arrives.
TEST_F(RunPagesTest, ProgressRowsAreClosedByTheAnnouncementThatFollows)
{
    wizard.Template()->SetDatabaseName(u"TEST"_s);
    zemassets::Resource resource;
    ctlWPGState page(framework, &wizard, &resource, &host);
    bool cancel = true;
    page.ShowPage(cancel);
    // With no server name the instance is shown under <Local>. The bracket is swapped for whatever
    // Literal makes of it, so the test does not depend on how the label escapes it.
    EXPECT_EQ(page.lblStateTop->Text(), u"Creating database instance <b>&lt;Local>:TEST</b>."_s
                                            .replace(u"&lt;"_s, zemlabel::LabelMarkup::Literal(u"<")));
    EXPECT_EQ(framework->ButtonCancelState(), zempagehost::wbsEnabled);
    EXPECT_EQ(framework->ButtonBackState(), zempagehost::wbsHidden);
    // The signal passes its arguments by reference, so it needs variables; the parameters taken by
    // value provide them.
    const auto announce = [this](QString text, bool error) {
        Q_EMIT wizard.InstallStateChange(text, error);
    };
    announce(u"Setting parameters ..."_s, false);
    EXPECT_EQ(page.Rows(), QStringList{u"Setting parameters ..."_s});
    EXPECT_EQ(page.RowImage(0), zemassets::zemResImg16CLOCK);
    announce(u"Setting volumes ..."_s, false);
    // An empty text adds no row and only closes the last one, here with an error.
    announce(QString(), true);
    EXPECT_EQ(page.Rows(), (QStringList{u"Setting parameters ... OK"_s,
                                        u"Setting volumes ... ERROR"_s}));
    EXPECT_EQ(page.RowImage(0), zemassets::zemResImg16OK);
    EXPECT_EQ(page.RowImage(1), zemassets::zemResImg16ERROR);

    // The error notice replaces the list and enables Back.
    wizard.SetInstallError(true);
    // The angle brackets check that the message is shown as literal text and not read as label
    // markup.
    QString failure = u"-24988 volume <refused>"_s;
    Q_EMIT wizard.InstallError(failure);
    EXPECT_TRUE(page.lvwState->isHidden());
    EXPECT_FALSE(page.lblInfo->isHidden());
    EXPECT_EQ(page.lblInfo->Text(), u"<img 1><xm 12><ym 4><li>"_s
                                        + zemlabel::LabelMarkup::Literal(failure));
    EXPECT_EQ(framework->ButtonBackState(), zempagehost::wbsEnabled);
    EXPECT_EQ(Next(), zempagehost::wbsVisible);

    // Showing the page again starts an empty list.
    wizard.SetInstallError(false);
    page.ShowPage(cancel);
    EXPECT_TRUE(page.Rows().isEmpty());
    EXPECT_TRUE(page.lblInfo->isHidden());
}

// Covers only the answer No: the question is asked once and the cancel flag ends up false.
TEST_F(RunPagesTest, CancelQuestionNoLeavesTheRunGoing)
{
    wizard.Template()->SetDatabaseName(u"TEST"_s);
    wizard.Database()->SetDatabaseName(u"TEST"_s);
    ctlWPGState page(framework, &wizard, nullptr, &host);
    bool cancel = true;
    page.ShowPage(cancel);
    // The answer must be queued first, because the box is opened inside CancelClick.
    dialogs.Answer(platform::win::vbNo);
    page.CancelClick(cancel);
    EXPECT_FALSE(cancel);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              u"Cancel creation of database instance "_s + wizard.Database()->Name2() + u"?"_s);
    EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbExclamation | platform::win::vbYesNo);
}

// The page builds the command line from the session's database: server, name, user and the
// encryption switch. The password goes to the starter as a separate argument and must not appear
// among the others.
TEST_F(RunPagesTest, FinishPageStartsTheRecoveryWizardWithThePasswordOnStandardInput)
{
    const auto database = wizard.Database();
    database->SetServername(u"dbhost"_s);
    database->SetDatabaseName(u"SALES"_s);
    // User and password share one string, split at the comma. The blanks around the name check
    // that it is trimmed to "dbm".
    database->SetUserName(u" dbm ,Sec9pw"_s);
    database->SetEncryption(true);
    wizard.Template()->SetInstallMode(zemsettings::intInstallModeRestore);
    zemassets::Resource resource;
    ctlWPGFinished page(framework, &wizard, &resource, &host);
    struct Start
    {
        // Minus one is no wizard number, so a starter that is never called fails the test.
        int number = -1;
        QString arguments;
        QString password;
    } started;
    page.SetWizardStarter([&](int number, const QString &arguments, const QString &password) {
        started = {number, arguments, password};
    });
    const std::pair<QString, QString> versions[] = {
        {u"7.4.04.00"_s, u" -n dbhost -d SALES -u dbm -e"_s},
        {u"7.5.00.00"_s, u" -n dbhost -d SALES -u dbm -e -recoverymode INITNOMSG"_s}};
    for (const auto &[version, arguments] : versions) {
        SCOPED_TRACE(version.toStdString());
        database->Version()->SetText(version);
        bool cancel = true;
        page.UserClick(cancel);
        EXPECT_FALSE(cancel);
        EXPECT_EQ(started.number, 2);
        EXPECT_EQ(started.arguments, arguments);
        EXPECT_EQ(started.password, u"Sec9pw"_s);
        EXPECT_FALSE(started.arguments.contains(u"Sec9pw"_s));
    }
    bool cancel = true;
    page.ShowPage(cancel);
    // In restore mode the user button looks like an ordinary Next, although it starts another
    // wizard.
    EXPECT_EQ(framework->ButtonUserCaption(), u"&Next >"_s);
    EXPECT_EQ(framework->ButtonUserState(), zempagehost::wbsEnabled);
    EXPECT_TRUE(page.lblInfo->Text().contains(u"The Recovery Wizard will be started"_s));
    // A toolbar key other than the save key saves nothing.
    page.tbrTemplate_ButtonClick(u"OTHER"_s);
    // No file box was opened, so the key was ignored before any path was asked for.
    EXPECT_TRUE(dialogs.FileCalls().empty());
    page.CleanUp();
}

} // namespace
} // namespace zeminstaller
