// The hot standby task of the configuration wizard from the main window: its hot standby
// command starts the wizard with the task and the password line, the wizard enables hot
// standby on the offline instance, and the main window learns of the virtual server's
// registration; a standby instance added in a second run, the system connected through its
// virtual server name shows in the tree with its nodes.

#include "tests/e2e/E2ETesting_p.h"

#include "client/app/frmConnect.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "wizards/configurator/frmMain.h"
#include "wizards/configurator/pages/ctlWPGFinish.h"
#include "wizards/configurator/pages/ctlWPGHotStandby1.h"
#include "wizards/configurator/pages/ctlWPGHotStandby2.h"
#include "wizards/configurator/pages/ctlWPGHotStandbySettings.h"
#include "wizards/configurator/pages/frmPPGStandby.h"

#include "controls/label/Label.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidgetItemIterator>

namespace zemclient::e2e {
namespace {

TEST_F(DemoScenario, EnableHotStandbyFromTheHotStandbyCommandAndFindTheVirtualServerRegistered)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    const QString instance = Instance(1, QStringLiteral("PRODQA"));
    ASSERT_TRUE(Connect(window, QStringLiteral("Test"), instance));
    const AnnouncingTo announcements(window);

    // Hot standby is enabled and disabled only while the instance is OFFLINE.
    platform::win::ScriptedDialogs dialogs;
    for (int i = 0; i < 3; ++i)
        dialogs.Answer(platform::win::vbYes);
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Actions"), QStringLiteral("&Offline")}));
    ASSERT_TRUE(WaitFor([&] { return ListedState(window, instance).startsWith(u"Offline"); }))
        << ListedState(window, instance).toStdString();

    // The command starts the program of wizard 3 with the task; the wizard as it runs.
    ConfigurationWizardStart program(*m_application);
    auto wizard = program.Run([&] {
        return Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Confi&guration"),
                               QStringLiteral("&Hot Standby...")});
    });
    ASSERT_TRUE(wizard);
    EXPECT_EQ(program.Option(QStringLiteral("-configtype")), QStringLiteral("HSS"));
    zemconfigurator::frmMain *form = wizard->Form();
    ASSERT_TRUE(form);
    zempagehost::Framework *frame = wizard->Frame();
    ASSERT_EQ(frame->SelectedPage(), 10);
    QTest::mouseClick(frame->Button(zempagehost::wbtNext), Qt::LeftButton);
    ASSERT_EQ(frame->SelectedPage(), 11);
    EXPECT_FALSE(frame->Button(zempagehost::wbtNext)->isEnabled());
    QTest::mouseClick(form->pgcHotStandby1->chkHotStandby, Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(frame->Button(zempagehost::wbtNext)->isEnabled());
    QTest::mouseClick(frame->Button(zempagehost::wbtNext), Qt::LeftButton);
    ASSERT_EQ(frame->SelectedPage(), 17); // OFFLINE already: the start page
    QTest::mouseClick(frame->Button(zempagehost::wbtUser), Qt::LeftButton);
    ASSERT_EQ(frame->SelectedPage(), 19);
    EXPECT_EQ(frame->HeaderSubtitle(),
              QStringLiteral("Changes for the Hot Standby successfully finished."));
    EXPECT_TRUE(form->pgcFinish->lblInfo->Text().contains(u"Hot Standby System is enabled."))
        << form->pgcFinish->lblInfo->Text().toStdString();
    const QString official = wizard->Data()->Database()->HotStandby()->OfficialNode();
    ASSERT_FALSE(official.isEmpty());
    QTest::mouseClick(frame->Button(zempagehost::wbtClose), Qt::LeftButton);
    EXPECT_FALSE(wizard->Form());
    wizard.reset();

    // The main window keeps the virtual server with this instance and the logon.
    const QString registered = official + u':' + QStringLiteral("PRODQA");
    ASSERT_NE(registered.toUpper(), instance.toUpper()); // a new entry, not the connected one
    EXPECT_TRUE(WaitFor([&] {
        return m_application->Configuration()->GetDatabase(registered) != nullptr;
    })); // the announcement arrives after the call that made it
    const auto entry = m_application->Configuration()->GetDatabase(registered);
    ASSERT_TRUE(entry) << registered.toStdString();
    EXPECT_EQ(entry->Username().toUpper(), QStringLiteral("DBM"));
}

// The tree node with that key; nullptr when there is none.
QTreeWidgetItem *TreeNode(frmZEM *window, const QString &key)
{
    for (QTreeWidgetItemIterator it(window->Tree()); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == key)
            return *it;
    }
    return nullptr;
}

TEST_F(DemoScenario, AddAStandbyAndFindTheSystemUnderHotStandbysOnceConnectedByItsVirtualName)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    // The demo's local server answers on the default port, so a virtual server name without
    // a port reaches it.
    const QString instance = Instance(0, QStringLiteral("DEMO"));
    const QString virtualServer = QStringLiteral("127.0.0.1");
    ASSERT_TRUE(Connect(window, QStringLiteral("Test"), instance));
    const AnnouncingTo announcements(window);
    platform::win::ScriptedDialogs dialogs; // Yes to every question of the main window
    ConfigurationWizardStart program(*m_application);
    const auto startWizard = [&] {
        return program.Run([&] {
            return Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Confi&guration"),
                                   QStringLiteral("&Hot Standby...")});
        });
    };
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Actions"), QStringLiteral("&Offline")}));
    ASSERT_TRUE(WaitFor([&] { return ListedState(window, instance).startsWith(u"Offline"); }));

    // First run: enable with the virtual server name the user types.
    {
        auto wizard = startWizard();
        ASSERT_TRUE(wizard && wizard->Form());
        ASSERT_EQ(wizard->Shown(), 10);
        ASSERT_TRUE(wizard->Click(zempagehost::wbtNext));
        ASSERT_EQ(wizard->Shown(), 11);
        zemconfigurator::ctlWPGHotStandby1 *enable = wizard->Form()->pgcHotStandby1;
        QTest::mouseClick(enable->chkHotStandby, Qt::LeftButton, {}, QPoint(8, 8));
        enable->txtOfficialNode->setFocus();
        enable->txtOfficialNode->selectAll();
        QTest::keyClicks(enable->txtOfficialNode, virtualServer);
        ASSERT_TRUE(wizard->Click(zempagehost::wbtNext));
        ASSERT_EQ(wizard->Shown(), 17);
        ASSERT_TRUE(wizard->Click(zempagehost::wbtUser));
        ASSERT_EQ(wizard->Shown(), 19);
        EXPECT_EQ(wizard->Frame()->HeaderSubtitle(),
                  QStringLiteral("Changes for the Hot Standby successfully finished."));
        ASSERT_TRUE(wizard->Click(zempagehost::wbtClose));
    }
    const QString official = virtualServer + QStringLiteral(":DEMO");
    ASSERT_TRUE(WaitFor([&] {
        return m_application->Configuration()->GetDatabase(official) != nullptr;
    }));

    // Second run, on the ONLINE instance: a standby instance typed on its sheet.
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Actions"), QStringLiteral("&Online")}));
    ASSERT_TRUE(WaitFor([&] { return ListedState(window, instance).startsWith(u"Online"); }));
    {
        auto wizard = startWizard();
        ASSERT_TRUE(wizard && wizard->Form());
        QTest::mouseClick(wizard->Form()->pgcHotStandbySetting->optHotStandbySetting[1],
                          Qt::LeftButton, {}, QPoint(8, 8));
        ASSERT_TRUE(wizard->Click(zempagehost::wbtNext));
        ASSERT_EQ(wizard->Shown(), 12);
        zemconfigurator::ctlWPGHotStandby2 *standbys = wizard->Form()->pgcHotStandby2;
        WhenModal<zemconfigurator::frmPPGStandby> sheets([](zemconfigurator::frmPPGStandby &sheet) {
            // The General tab's picture, and the browse button beside its field.
            EXPECT_FALSE(sheet.imgStandby->pixmap().isNull());
            EXPECT_EQ(sheet.cmdInstallation->geometry().top(),
                      sheet.txtInstallation->geometry().top());
            EXPECT_GT(sheet.cmdInstallation->geometry().left(),
                      sheet.txtInstallation->geometry().right());
            QTest::keyClicks(sheet.txtNode, QStringLiteral("dbdemo02"));
            QTest::keyClicks(sheet.txtServerUser, QStringLiteral("dbm"));
            QTest::keyClicks(sheet.txtServerPassword, QStringLiteral("dbm"));
            sheet.txtDelay->selectAll();
            QTest::keyClicks(sheet.txtDelay, QStringLiteral("30"));
            ASSERT_TRUE(sheet.ButtonOK()->isEnabled());
            QTest::mouseClick(sheet.ButtonOK(), Qt::LeftButton);
        });
        QAction *add = nullptr;
        for (QAction *action : standbys->tbrHotStandby->actions())
            add = action->toolTip() == u"Add Standby Instance" ? action : add;
        ASSERT_TRUE(add);
        add->trigger();
        ASSERT_EQ(sheets.Seen(), 1);
        ASSERT_TRUE(standbys->lvwHotStandby->ListItems().Find(QStringLiteral("Kdbdemo02")));
        ASSERT_TRUE(wizard->Click(zempagehost::wbtNext));
        ASSERT_EQ(wizard->Shown(), 17); // ONLINE: the start page
        ASSERT_TRUE(wizard->Click(zempagehost::wbtUser));
        ASSERT_EQ(wizard->Shown(), 19);
        const QString finish = wizard->Form()->pgcFinish->lblInfo->Text();
        EXPECT_TRUE(finish.contains(QStringLiteral("Node #2 = dbdemo02 Standby")))
            << finish.toStdString();
        ASSERT_TRUE(wizard->Click(zempagehost::wbtClose));
    }

    // The user connects the registered virtual server; the system shows under Hot-Standbys.
    QTreeWidgetItem *server = TreeNode(window, QStringLiteral("SRV") + virtualServer);
    ASSERT_TRUE(server);
    window->Tree()->setCurrentItem(server);
    window->NodeClick(server);
    ASSERT_TRUE(ClickInstance(window, official));
    WhenModal<frmConnect> logon([](frmConnect &dialog) {
        dialog.txtPassword->setText(QStringLiteral("dbm"));
        dialog.cmdOK->click();
    });
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("C&onnect")}));
    ASSERT_TRUE(WaitFor([&] { return window->Context().LibDB() != nullptr; }));
    EXPECT_EQ(window->Context().LibDB()->HotStandby()->NodeType(0), zemobjects::zemHSNTOfficial);

    QTreeWidgetItem *systems = OpenFolder(window, QStringLiteral("Hot-Standbys"));
    ASSERT_TRUE(systems);
    ASSERT_EQ(systems->childCount(), 1);
    QTreeWidgetItem *system = systems->child(0);
    EXPECT_EQ(system->text(0), official);
    EXPECT_TRUE(window->DatabaseList()->ListItems().Find(QStringLiteral("DB") + official));
    window->Tree()->setCurrentItem(system);
    window->NodeClick(system);
    auto &members = window->DatabaseList()->ListItems();
    EXPECT_EQ(members.Count(), 2);
    EXPECT_TRUE(members.Find(QStringLiteral("DBlocalhost:DEMO")));
    EXPECT_TRUE(members.Find(QStringLiteral("DBdbdemo02:DEMO")));
    for (const auto &call : dialogs.Calls())
        EXPECT_NE(call.title, QStringLiteral("Error")) << call.prompt.toStdString();
}

} // namespace
} // namespace zemclient::e2e
