// A standby instance added from the main window while the instance is in ADMIN: the wizard's
// state page asks for ONLINE under the header of the standby page, the instance is set ONLINE
// there, the add runs and the finish page lists the nodes.

#include "tests/e2e/E2ETesting_p.h"

#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "controls/label/Label.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "simulator/testing/ZemApiClient.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/configurator/frmMain.h"
#include "wizards/configurator/pages/ctlWPGFinish.h"
#include "wizards/configurator/pages/ctlWPGHotStandby2.h"
#include "wizards/configurator/pages/ctlWPGHotStandbySettings.h"
#include "wizards/configurator/pages/frmPPGStandby.h"

#include <QLineEdit>
#include <QRadioButton>

namespace zemclient::e2e {
namespace {

// The button of a toolbar with that caption, without its & mark; nullptr when none.
QAction *BarButton(QWidget *bar, const QString &caption)
{
    // The search covers the bar's actions at any depth, and the first match wins. The caption may
    // match in either of two ways: the text once its & marks are gone, so "&Online" is found as
    // "Online", or the tooltip taken exactly as it stands.
    for (QAction *action : bar->findChildren<QAction *>()) {
        if (QString(action->text()).remove(u'&') == caption || action->toolTip() == caption)
            return action;
    }
    return nullptr;
}

// The pages come in the order 10, 12, 3, 17, 19. Page 3 appears only because the instance isn't
// ONLINE when Next is clicked on page 12, so the switch to ADMIN has to come first.
TEST_F(DemoScenario, AStandbyAddedOnAnAdminInstanceWaitsForOnlineOnTheStatePageThenRuns)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    const QString instance = Instance(1, QStringLiteral("PRODDB"));
    ASSERT_TRUE(Connect(window, QStringLiteral("Production"), instance));
    const AnnouncingTo announcements(window);
    platform::win::ScriptedDialogs dialogs; // Yes to every question
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Actions"), QStringLiteral("&Admin")}));
    // The list may show the new state only some time after the command, hence the wait. The prefix
    // is enough, so text behind "Admin" doesn't matter.
    ASSERT_TRUE(WaitFor([&] { return ListedState(window, instance).startsWith(u"Admin"); }))
        << ListedState(window, instance).toStdString();

    ConfigurationWizardStart program(*m_application);
    auto wizard = program.Run([&] {
        return Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Confi&guration"),
                               QStringLiteral("&Hot Standby...")});
    });
    ASSERT_TRUE(wizard && wizard->Form());
    zemconfigurator::frmMain *form = wizard->Form();
    zempagehost::Framework *frame = wizard->Frame();
    ASSERT_EQ(wizard->Shown(), 10);
    // A click without a position goes to the middle of the widget, which can lie beyond the
    // indicator and label of a wide radio button. A point near the left edge hits it. Index 1 is
    // the second option, as the array starts at 0.
    QTest::mouseClick(form->pgcHotStandbySetting->optHotStandbySetting[1], Qt::LeftButton, {},
                      QPoint(8, 8));
    ASSERT_TRUE(wizard->Click(zempagehost::wbtNext));
    ASSERT_EQ(wizard->Shown(), 12);
    // This must stand before the button is triggered: the sheet is modal, so its fields have to be
    // filled and OK clicked while the trigger is still running.
    WhenModal<zemconfigurator::frmPPGStandby> sheets([](zemconfigurator::frmPPGStandby &sheet) {
        QTest::keyClicks(sheet.txtNode, QStringLiteral("dbprod03"));
        QTest::keyClicks(sheet.txtServerUser, QStringLiteral("dbm"));
        QTest::keyClicks(sheet.txtServerPassword, QStringLiteral("dbm"));
        QTest::mouseClick(sheet.ButtonOK(), Qt::LeftButton);
    });
    QAction *add = BarButton(form->pgcHotStandby2->tbrHotStandby, QStringLiteral("Add Standby Instance"));
    ASSERT_TRUE(add);
    add->trigger();
    ASSERT_EQ(sheets.Seen(), 1);

    // ADMIN: the state page, under the header the standby page set.
    ASSERT_TRUE(wizard->Click(zempagehost::wbtNext));
    // From here the wizard can go on only through the state page; the same Next click leads to
    // page 17 once the instance is ONLINE.
    ASSERT_EQ(wizard->Shown(), 3);
    EXPECT_EQ(frame->HeaderTitle(), QStringLiteral("Hot Standby"));
    EXPECT_EQ(frame->HeaderSubtitle(), QStringLiteral("Add or remove standby instances."));
    const QString name = wizard->Data()->Database()->Name2();
    EXPECT_EQ(form->pgcDBState->lblInfo->Text(),
              QStringLiteral("<img 1><xm 12><ym 4><li><b>Database instance '") + name
                  + QStringLiteral("' is not in the operational state ONLINE.</b><br><ym 4>To "
                                   "add standby instances the database instance must be in the "
                                   "operational state ONLINE.<br><ym 4>Choose 'Online' to set "
                                   "the correct operational state."));
    EXPECT_FALSE(frame->Button(zempagehost::wbtNext)->isEnabled());
    // A session of its own to the same simulated server, address 1 as for the instance above,
    // shows what the server holds independently of what the wizard displays.
    zemsim::testing::ZemApiClient server(Sim().Address(1), QStringLiteral("PRODDB"),
                                         QStringLiteral("dbm,dbm"));
    // The sheet was confirmed but the server doesn't know the node yet. This makes the same query
    // after the run meaningful: dbprod03 can have come only from the add.
    EXPECT_FALSE(server.Run(QStringLiteral("hss_getnodes")).contains(u"dbprod03"));

    QAction *online = BarButton(form->pgcDBState->tbrDBState, QStringLiteral("Online"));
    ASSERT_TRUE(online);
    online->trigger();
    // Next becoming enabled is the sign that the state change is through; the page text and the
    // server's state are read after it without a further wait.
    ASSERT_TRUE(WaitFor([&] { return frame->Button(zempagehost::wbtNext)->isEnabled(); }));
    // The fragment starts at the quote before "is in", so the earlier text, "' is not in the
    // operational state", can't satisfy it.
    EXPECT_TRUE(form->pgcDBState->lblInfo->Text().contains(
        u"' is in the operational state ONLINE.</b><br><ym 4>To continue, choose 'Next'."));
    EXPECT_TRUE(server.Run(QStringLiteral("db_state")).contains(u"ONLINE"));

    ASSERT_TRUE(wizard->Click(zempagehost::wbtNext));
    ASSERT_EQ(wizard->Shown(), 17);
    EXPECT_EQ(frame->HeaderTitle(), QStringLiteral("Hot Standby"));
    // This button starts the add. The finish page is expected straight after the click, with no
    // wait in between.
    ASSERT_TRUE(wizard->Click(zempagehost::wbtUser));
    ASSERT_EQ(wizard->Shown(), 19);
    EXPECT_EQ(frame->HeaderTitle(), QStringLiteral("Hot Standby"));
    EXPECT_EQ(frame->HeaderSubtitle(),
              QStringLiteral("Changes for the Hot Standby successfully finished."));
    const QString finish = form->pgcFinish->lblInfo->Text();
    // Node 2 isn't entered by this test, so its state is left open, while nodes 1 and 3 must match
    // up to the line break. The trace names the line that failed.
    for (const QString &line : {QStringLiteral("Node #1 = dbprod01 Master - ONLINE<br>"),
                                QStringLiteral("Node #2 = dbprod02 Standby - "),
                                QStringLiteral("Node #3 = dbprod03 Standby - OFFLINE<br>")}) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(finish.contains(line)) << finish.toStdString();
    }
    EXPECT_TRUE(server.Run(QStringLiteral("hss_getnodes")).contains(u"dbprod03"));
    ASSERT_TRUE(wizard->Click(zempagehost::wbtClose));
    // The form and frame pointers were taken from the wizard, so nothing below may use them.
    wizard.reset();

    // The main window learns of the new state.
    EXPECT_TRUE(WaitFor([&] { return ListedState(window, instance).startsWith(u"Online"); }))
        << ListedState(window, instance).toStdString();
    // The calls cover the whole test since the dialogs were set up. Questions are expected and
    // pass; only a box titled "Error" fails.
    for (const auto &call : dialogs.Calls())
        EXPECT_NE(call.title, QStringLiteral("Error")) << call.prompt.toStdString();
}

} // namespace
} // namespace zemclient::e2e
