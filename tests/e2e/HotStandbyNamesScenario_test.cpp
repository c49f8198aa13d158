// Hot standby systems found by their virtual server names, as scripts/demo runs the simulator:
// its hosts file lets the names reach the simulated servers. The demo's own pair shows under
// "Hot-Standbys" once its virtual server is connected, and so does a system that the wizard
// enables under a virtual server name the user makes up.

#include "tests/e2e/E2ETesting_p.h"

#include "client/app/frmConnect.h"
#include "client/app/modZEM.h"
#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "controls/label/Label.h"
#include "demo/DemoLandscape.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "platform/ipc/DBusInstanceNotifier.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "simulator/testing/ZemApiClient.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/configurator/frmMain.h"
#include "wizards/configurator/pages/ctlWPGHotStandby1.h"
#include "wizards/recovery/Application.h"
#include "wizards/recovery/frmMain.h"

#include <QAction>
#include <QCheckBox>
#include <QDBusConnection>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QTreeWidgetItemIterator>

namespace zemclient::e2e {
namespace {

using namespace Qt::StringLiterals;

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


// The cells of the overview's row that starts with first, each with the number of lines its
// text takes on the page as shown; empty when the page has no such row.
struct ShownCell
{
    QString text;
    int lines = 0;
};
std::vector<ShownCell> OverviewRow(frmZEM *window, const QString &first)
{
    zempages::Browser *browser = window->WebBrowser();
    if (browser->VisiblePane() < 0)
        return {};
    platform::html::HtmlView *view = browser->WBR(browser->VisiblePane());
    QTextDocument *document = view->document();
    document->documentLayout(); // laid out at the view's width
    const QTextCursor found = document->find(first);
    QTextTable *table = found.isNull() ? nullptr : found.currentTable();
    if (!table)
        return {};
    const int row = table->cellAt(found).row();
    std::vector<ShownCell> cells;
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        if (cell.column() != column)
            continue; // spanned
        ShownCell shown;
        for (auto block = cell.begin(); !block.atEnd(); ++block) {
            const QTextBlock text = block.currentBlock();
            if (!text.isValid())
                continue;
            shown.text += text.text();
            if (!text.text().trimmed().isEmpty())
                shown.lines += text.layout()->lineCount();
        }
        shown.text = shown.text.trimmed();
        cells.push_back(shown);
    }
    while (!cells.empty() && cells.back().text.isEmpty())
        cells.pop_back(); // the columns the row leaves empty at its end
    return cells;
}

// The overview of the demo's pair: each node's name, role and state in their columns on one
// line each, and the master node's state following the instance through OFFLINE, ADMIN and
// ONLINE (the standby node's state is read from the master only while it is ONLINE).
TEST_F(NamedDemoScenario, TheOverviewListsTheNodesByNameWithTheMastersStateFollowingTheInstance)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    const QString official = zemdemo::DemoVirtualServer + u':' + zemdemo::DemoVirtualInstance;
    platform::win::ScriptedDialogs dialogs; // Yes to every question
    ASSERT_TRUE(Connect(window, QStringLiteral("Production"), official));
    // Node, name, role and state of each node row, a state that follows the master's.
    const auto nodesShow = [&](const QString &masterState, const QString &standbyState) {
        const QStringList expected[] = {{u"Node #1"_s, u"dbprod01"_s, u"Master"_s, masterState},
                                        {u"Node #2"_s, u"dbprod02"_s, u"Standby"_s, standbyState}};
        for (int node = 1; node <= 2; ++node) {
            const std::vector<ShownCell> cells = OverviewRow(window, expected[node - 1][0]);
            QStringList texts;
            bool oneLine = true;
            for (const ShownCell &cell : cells) {
                texts << cell.text;
                oneLine = oneLine && cell.lines == 1;
            }
            if (texts != expected[node - 1] || !oneLine)
                return false;
        }
        return true;
    };
    const auto shown = [&] {
        std::string text;
        for (int node = 1; node <= 2; ++node)
            for (const ShownCell &cell : OverviewRow(window, QStringLiteral("Node #%1").arg(node)))
                text += "[" + cell.text.toStdString() + " " + std::to_string(cell.lines) + "]";
        return text;
    };
    EXPECT_TRUE(WaitFor([&] { return nodesShow(u"ONLINE (ONLINE)"_s, u"STANDBY (STANDBY)"_s); }))
        << shown();

    const struct
    {
        QString entry, listed, master, standby;
    } steps[] = {{u"&Offline"_s, u"Offline"_s, u"OFFLINE"_s, u"STANDBY"_s},
                 {u"&Admin"_s, u"Admin"_s, u"ADMIN"_s, u"STANDBY"_s},
                 {u"&Online"_s, u"Online"_s, u"ONLINE (ONLINE)"_s, u"STANDBY (STANDBY)"_s}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.listed.toStdString());
        ASSERT_TRUE(Choose(window, {u"&Actions"_s, step.entry}));
        ASSERT_TRUE(WaitFor([&] { return ListedState(window, official).startsWith(step.listed); }))
            << ListedState(window, official).toStdString();
        EXPECT_TRUE(WaitFor([&] { return nodesShow(step.master, step.standby); })) << shown();
    }
    for (const auto &call : dialogs.Calls())
        EXPECT_NE(call.title, QStringLiteral("Error")) << call.prompt.toStdString();
}

// The demo without a session bus, as `xvfb-run scripts/demo` runs it on a machine without a
// desktop: the main window says it does not hear the wizards; a wizard it started takes
// PRODDB offline, says once that the main program is not told, and the list shows Offline as
// soon as the wizard's program ends, without F5. The demo's pair is then found under
// "Hot-Standbys" once its virtual server is connected.
TEST_F(NamedDemoScenario, WithoutASessionBusAWizardsChangeShowsWhenItEndsAndThePairIsFound)
{
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("nobus"));
    ASSERT_FALSE(none.isConnected());
    platform::ipc::SetAnnouncementBus(none);
    struct Restore
    {
        ~Restore()
        {
            platform::ipc::SetNoBusHandler({});
            platform::ipc::SetAnnouncementBus(std::nullopt);
            QDBusConnection::disconnectFromBus(QStringLiteral("nobus"));
        }
    } restore;

    frmZEM *window = Start();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->StatusText().startsWith(
        QStringLiteral("The wizards' announcements cannot be received: there is no session bus.")))
        << window->StatusText().toStdString();
    const QString instance = Instance(1, QStringLiteral("PRODDB"));
    ASSERT_TRUE(Connect(window, QStringLiteral("Production"), instance));
    ASSERT_TRUE(ListedState(window, instance).startsWith(u"Online"));

    // The wizard's program: it keeps what it was given and runs until the wizard closes.
    QTemporaryDir programs;
    const QString record = programs.filePath(QStringLiteral("arguments"));
    const QString input = programs.filePath(QStringLiteral("input"));
    const QString ended = programs.filePath(QStringLiteral("ended"));
    QFile script(programs.filePath(QStringLiteral("zemrecovery")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nhead -n 1 > \"" + QFile::encodeName(input) + "\"\nprintf '%s\\n' \"$@\" > \""
                 + QFile::encodeName(record) + ".part\"\nmv \"" + QFile::encodeName(record)
                 + ".part\" \"" + QFile::encodeName(record) + "\"\nwhile [ ! -e \""
                 + QFile::encodeName(ended) + "\" ]; do sleep 0.02; done\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_application->SetProgramFolder(programs.path());
    platform::win::ScriptedDialogs dialogs; // the default answer to every question
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("&Recovery"),
                                QStringLiteral("&Recovery...")}));
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(record); }));
    QFile arguments(record);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    QStringList given = QString::fromUtf8(arguments.readAll()).split(u'\n');
    given.removeAll(QString());
    QFile password(input);
    ASSERT_TRUE(password.open(QIODevice::ReadOnly));
    const QString passwordLine = QString::fromUtf8(password.readAll()).trimmed();

    {
        zemrecovery::Application recovery;
        recovery.SetStandardInputReader(
            [passwordLine] { return std::optional<QString>(passwordLine); });
        recovery.Settings()->SetShowWelcome(false);
        recovery.SetCommandLine(modZEM::CommandLineText(given));
        recovery.ShowForm();
        ASSERT_TRUE(recovery.Form());
        zemwizcommon::ctlWPGDBState *statePage = recovery.Form()->pgcDBState;
        ASSERT_TRUE(statePage);
        ASSERT_EQ(recovery.Framework()->SelectedPage(), 3); // ONLINE: the state page first
        QAction *offline = nullptr;
        for (QAction *action : statePage->tbrDBState->findChildren<QAction *>())
            if (QString(action->text()).remove(u'&') == u"Offline"
                || action->toolTip() == u"Offline")
                offline = action;
        ASSERT_TRUE(offline);
        offline->trigger();
        // The wizard says once, over its window, that the main program is not told.
        QMessageBox *box = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            for (QMessageBox *shown : recovery.Form()->findChildren<QMessageBox *>())
                if (shown->isVisible() && shown->text().contains(u"there is no session bus"))
                    box = shown;
            return box != nullptr;
        }));
        zemsim::testing::ZemApiClient server(Sim().Address(1), QStringLiteral("PRODDB"),
                                             QStringLiteral("dbm,dbm"));
        ASSERT_TRUE(WaitFor(
            [&] { return server.Run(QStringLiteral("db_state")).contains(u"OFFLINE"); }));
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        // Not yet in the main window: the wizard still runs.
        EXPECT_TRUE(ListedState(window, instance).startsWith(u"Online"))
            << ListedState(window, instance).toStdString();
        recovery.Form()->close();
    }
    QFile(ended).open(QIODevice::WriteOnly);
    EXPECT_TRUE(WaitFor([&] { return ListedState(window, instance).startsWith(u"Offline"); }))
        << ListedState(window, instance).toStdString();

    // The demo's hot standby pair, by its virtual server.
    const QString official = zemdemo::DemoVirtualServer + u':' + zemdemo::DemoVirtualInstance;
    ASSERT_TRUE(Connect(window, QStringLiteral("Production"), official));
    EXPECT_EQ(Systems(window), QStringList{official});
}

} // namespace
} // namespace zemclient::e2e
