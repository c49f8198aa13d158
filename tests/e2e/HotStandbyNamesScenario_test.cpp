// Hot standby systems found by their virtual server names, as scripts/demo runs the simulator:
// its hosts file lets the names reach the simulated servers. The demo's own pair shows under
// "Hot-Standbys" once its virtual server is connected, and so does a system that the wizard
// enables under a virtual server name the user makes up.

#include "tests/e2e/E2ETesting_p.h"

#include "client/app/frmConnect.h"
#include "controls/label/Label.h"
#include "demo/DemoLandscape.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "wizards/configurator/frmMain.h"
#include "wizards/configurator/pages/ctlWPGHotStandby1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>

namespace zemclient::e2e {
namespace {

class NamedDemoScenario : public DemoScenario
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options = DemoScenario::Options();
        options.extraArguments << QStringLiteral("--hosts-file") << HostsFile();
        return options;
    }

    void SetUp() override
    {
        qputenv("ZEM_HOSTS", QFile::encodeName(HostsFile()));
        DemoScenario::SetUp();
    }

    void TearDown() override
    {
        DemoScenario::TearDown();
        qunsetenv("ZEM_HOSTS");
    }

    QString HostsFile() const { return m_folder.filePath(QStringLiteral("hosts")); }

    // The systems under "Hot-Standbys", by their text.
    static QStringList Systems(frmZEM *window)
    {
        QStringList systems;
        for (QTreeWidgetItemIterator it(window->Tree()); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() != u"HSS")
                continue;
            for (int child = 0; child < (*it)->childCount(); ++child)
                systems << (*it)->child(child)->text(0);
        }
        return systems;
    }

    // The keys of the instance list after the system's node is clicked.
    static QStringList Members(frmZEM *window, const QString &system)
    {
        QTreeWidgetItem *node = nullptr;
        for (QTreeWidgetItemIterator it(window->Tree()); *it && !node; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == u"HS" + system.toUpper())
                node = *it;
        if (!node)
            return {QStringLiteral("<no node>")};
        window->Tree()->setCurrentItem(node);
        window->NodeClick(node);
        QStringList keys;
        auto &items = window->DatabaseList()->ListItems();
        for (int index = 1; index <= items.Count(); ++index)
            keys << items.Item(index).Key();
        keys.sort();
        return keys;
    }

    QTemporaryDir m_folder;
};

TEST_F(NamedDemoScenario, TheDemosPairShowsUnderHotStandbysOnceItsVirtualServerIsConnected)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    const QString official = zemdemo::DemoVirtualServer + u':' + zemdemo::DemoVirtualInstance;
    EXPECT_TRUE(Systems(window).isEmpty());
    platform::win::ScriptedDialogs dialogs;
    ASSERT_TRUE(Connect(window, QStringLiteral("Production"), official));
    EXPECT_EQ(window->Context().LibDB()->HotStandby()->NodeType(0), zemobjects::zemHSNTOfficial);
    EXPECT_EQ(Systems(window), QStringList{official});
    EXPECT_EQ(Members(window, official),
              (QStringList{"DBdbprod01:PRODDB", "DBdbprod02:PRODDB"}));
    for (const auto &call : dialogs.Calls())
        ADD_FAILURE() << call.title.toStdString() << ": " << call.prompt.toStdString();
}

TEST_F(NamedDemoScenario, ASystemEnabledUnderANewVirtualNameIsFoundByThatName)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    const QString instance = Instance(1, QStringLiteral("PRODQA"));
    ASSERT_TRUE(Connect(window, QStringLiteral("Test"), instance));
    const AnnouncingTo announcements(window);
    platform::win::ScriptedDialogs dialogs; // Yes to every question of the main window
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Actions"), QStringLiteral("&Offline")}));
    ASSERT_TRUE(WaitFor([&] { return ListedState(window, instance).startsWith(u"Offline"); }));

    ConfigurationWizardStart program(*m_application);
    auto wizard = program.Run([&] {
        return Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Confi&guration"),
                               QStringLiteral("&Hot Standby...")});
    });
    ASSERT_TRUE(wizard && wizard->Form());
    ASSERT_TRUE(wizard->Click(zempagehost::wbtNext));
    ASSERT_EQ(wizard->Shown(), 11);
    zemconfigurator::ctlWPGHotStandby1 *enable = wizard->Form()->pgcHotStandby1;
    // The page says what the name must be.
    EXPECT_TRUE(enable->lblInfo->Text().contains(
        u"the name service must resolve it to the computer of the master"))
        << enable->lblInfo->Text().toStdString();
    QTest::mouseClick(enable->chkHotStandby, Qt::LeftButton, {}, QPoint(8, 8));
    enable->txtOfficialNode->setFocus();
    QTest::keyClicks(enable->txtOfficialNode, QStringLiteral("qaha"));
    ASSERT_TRUE(wizard->Click(zempagehost::wbtNext));
    ASSERT_EQ(wizard->Shown(), 17);
    ASSERT_TRUE(wizard->Click(zempagehost::wbtUser));
    ASSERT_EQ(wizard->Shown(), 19);
    ASSERT_TRUE(wizard->Click(zempagehost::wbtClose));
    wizard.reset();

    const QString official = QStringLiteral("qaha:PRODQA");
    ASSERT_TRUE(WaitFor([&] {
        return m_application->Configuration()->GetDatabase(official) != nullptr;
    }));
    EXPECT_TRUE(Systems(window).isEmpty()); // registered, not connected yet
    // The user opens the new server and connects its instance with the logon kept for it.
    ASSERT_TRUE(OpenFolder(window, QStringLiteral("Servers")));
    QTreeWidgetItem *server = nullptr;
    for (QTreeWidgetItemIterator it(window->Tree()); *it && !server; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == u"SRVQAHA")
            server = *it;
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
    EXPECT_EQ(Systems(window), QStringList{official});
    EXPECT_EQ(Members(window, official), QStringList{"DBdbprod01:PRODQA"});
    for (const auto &call : dialogs.Calls())
        EXPECT_NE(call.title, QStringLiteral("Error")) << call.prompt.toStdString();
}

} // namespace
} // namespace zemclient::e2e
