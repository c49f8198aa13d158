/*
 * Runs the main window against the instance behind Sim() and checks its keyboard shortcuts in two
 * ways: by the key texts in the opened menus and by simulated key presses. Both tests start from
 * the settings file that Open writes, and they select nodes and rows first, because what a key
 * does depends on the selection and the focus. The press test listens to CommandRequested and
 * compares what arrived with a table of the places where each command's key is given.
 */
#include "client/mainwindow/frmZEM.h"

#include "client/mainwindow/ConnectTesting_p.h"
#include "pages/Browser.h"
#include "platform/controls/ListView.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/win/MsgBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <map>

namespace zemclient {
namespace {

// The texts of the entries of one menu of the menu bar, opened with the mouse.
QStringList MenuTexts(QWidget *window, const QString &menuText)
{
    auto *bar = window->findChild<QMenuBar *>();
    if (!bar)
        return {};
    for (QAction *top : bar->actions()) {
        if (top->text() != menuText)
            continue;
        // The menu is opened by a click before its actions are read, so the texts are those shown
        // at that moment. An empty list comes back when the menu is missing or does not open,
        // which makes the caller's contains check fail.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
        QMenu *menu = nullptr;
        if (!QTest::qWaitFor([&] {
                menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                return menu != nullptr;
            }))
            return {};
        QStringList texts;
        for (QAction *action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                texts << action->text();
        // The popup must be gone before the next call, which waits for an active popup and would
        // otherwise find this one.
        menu->close();
        QCoreApplication::processEvents();
        return texts;
    }
    return {};
}

class KeySchemeTest : public testing::SimWindowTest
{
protected:
    // Expectations are used here because the fatal ASSERT macros need a function returning void;
    // the tests check the returned window themselves.
    frmZEM *Open()
    {
        const QString path = platform::testing::TestHome() + QStringLiteral("/Keys.zem");
        EXPECT_TRUE(testing::WriteLandscape(path, testing::DefaultLandscape(Sim().Address())));
        m_application = std::make_unique<Application>();
        frmZEM *window = testing::StartMainWindow(*m_application, path);
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        }
        return window;
    }
    static void SelectFolder(frmZEM *window)
    {
        // Takes the first child of the first top-level node, so the landscape has to hold at least
        // one folder there.
        QTreeWidgetItem *folder = window->Tree()->topLevelItem(0)->child(0);
        window->Tree()->setCurrentItem(folder);
        window->NodeClick(folder);
    }
};

TEST_F(KeySchemeTest, MenuEntriesShowTheKeysOfTheirCommands)
{
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    const struct
    {
        const char *menu;
        const char *entry;
    } cases[] = {
        // A key without a letter, digit or function-key name shows as its code.
        {"&File", "S&ync Server\tCtrl+F5"},
        {"&File", "&Delete\t[46]"},
        {"&File", "Proper&ties...\tAlt+[13]"},
        {"&File", "E&xit"},
        {"&View", "&Refresh\tF5"},
        {"&Instance", "&State\t[13]"},
        {"&Instance", "Sho&w Console\tCtrl+D"},
        {"&Instance", "C&onnect"},
    };
    // Several cases share a menu; its texts are read once and kept, so three menus are opened for
    // the eight cases.
    std::map<QString, QStringList> shown;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.menu) + " " + c.entry);
        const QString menu = QString::fromUtf8(c.menu);
        if (!shown.count(menu))
            shown[menu] = MenuTexts(window, menu);
        EXPECT_TRUE(shown[menu].contains(QString::fromUtf8(c.entry)))
            << shown[menu].join(u'|').toStdString();
    }
    // Disconnect shows its key once it takes the place of Connect.
    SelectFolder(window);
    auto *item = window->DatabaseList()->ListItems().Find(QStringLiteral("DB") + Sim().Address()
                                                          + QStringLiteral(":PRODDB"));
    ASSERT_TRUE(item);
    window->DatabaseList()->setCurrentItem(item);
    window->DatabaseListItemClick(item);
    // Command 32 connects the selected instance, so the row has to be current first. The check of
    // LibDB() ends the test here if there is no connection, before the menu is read.
    window->Command(32);
    ASSERT_TRUE(window->Context().LibDB());
    EXPECT_TRUE(MenuTexts(window, QStringLiteral("&Instance"))
                    .contains(QStringLiteral("&Disconnect\t[27]")));
}

// Each key runs its command once where the tree and the lists give it, whichever list has the
// focus, and nothing where they do not give it or where a page has the focus.
TEST_F(KeySchemeTest, AKeyRunsItsCommandOnceWhereTheFocusIsAndNowhereElse)
{
    platform::win::ScriptedDialogs dialogs;
    QTemporaryDir noHive; // no console program registered: Show Console says so in a message
    const QByteArray hive = qgetenv("ZEM_MACHINE_HIVE");
    qputenv("ZEM_MACHINE_HIVE", noHive.filePath(QStringLiteral("machine.reg")).toLocal8Bit());
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    std::vector<qint32> requested;
    QObject::connect(window, &frmZEM::CommandRequested, window,
                     [&requested](qint32 key) { requested.push_back(key); });
    // The properties dialogs close as soon as they open.
    QTimer closer;
    // A modal dialog runs its own event loop inside keyClick, so the timer still fires there and
    // the press returns.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(10);

    // The values index names below, so both must keep the same order.
    enum Focus { Tree, Instances, Servers, Page, InstanceIcons };
    // Puts the window into one of the five states before a press, selection included, and returns
    // the widget that should have the focus. Null means that a row was not found or the window did
    // not become active.
    const auto focus = [&](Focus where) -> QWidget * {
        // A dialog that closed leaves the window to be activated again.
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        QTreeWidget *tree = window->Tree();
        if (where == Servers) {
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                if (NodeKeyOf(tree->topLevelItem(i)) == u"SER")
                    tree->setCurrentItem(tree->topLevelItem(i));
            window->NodeClick(tree->currentItem());
            platform::controls::ListView *servers = window->ServerList();
            auto *server = servers->ListItems().Find(QStringLiteral("SRVDBHOST01"));
            if (!server)
                return nullptr;
            servers->setCurrentItem(server);
            window->ServerListItemClick(server);
            servers->setFocus();
            return servers;
        }
        SelectFolder(window);
        if (where == Tree) {
            tree->setFocus();
            return tree;
        }
        if (where == InstanceIcons && window->DatabaseList()->View() != platform::controls::lvwIcon)
            window->Command(22); // Large Icons
        if (where == Instances || where == InstanceIcons) {
            platform::controls::ListView *list = window->DatabaseList();
            auto *item = list->ListItems().Find(QStringLiteral("DB") + Sim().Address()
                                                + QStringLiteral(":PRODDB"));
            if (!item)
                return nullptr;
            list->setCurrentItem(item);
            window->DatabaseListItemClick(item);
            list->setFocus();
            return list;
        }
        window->WebBrowser()->setFocus();
        return window->WebBrowser();
    };
    struct Press
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        qint32 command;
    };
    const Press presses[] = {
        {Qt::Key_F5, Qt::NoModifier, 21},      {Qt::Key_Delete, Qt::NoModifier, 9},
        {Qt::Key_F5, Qt::ControlModifier, 13}, {Qt::Key_Return, Qt::AltModifier, 11},
        {Qt::Key_Return, Qt::NoModifier, 97},  {Qt::Key_Escape, Qt::NoModifier, 33},
        {Qt::Key_D, Qt::ControlModifier, 84},
    };
    // Where each command's key runs it.
    const std::map<qint32, std::vector<Focus>> givenIn = {
        {21, {Tree, Instances, InstanceIcons, Servers}},
        {9, {Tree, Instances, InstanceIcons, Servers}},
        {13, {Tree, Servers}},
        {11, {Instances, InstanceIcons, Servers}},
        {97, {Instances, InstanceIcons}},
        {33, {Instances, InstanceIcons}},
        {84, {Instances, InstanceIcons}},
    };
    // The server list shows large icons, as a new settings file has it; the instance list its
    // details, then large icons.
    const char *names[] = {"tree", "instance list", "server list", "page", "instance icons"};
    // InstanceIcons comes last because nothing here switches the list back, and Instances needs
    // the details view.
    for (Focus where : {Tree, Instances, Servers, Page, InstanceIcons}) {
        for (const Press &press : presses) {
            SCOPED_TRACE(std::string(names[where]) + ", command " + std::to_string(press.command));
            // Set up anew for each press, as a command may have opened a dialog or moved the
            // focus.
            QWidget *target = focus(where);
            ASSERT_TRUE(target);
            // The page's focus may sit in a child widget, so a descendant of the target counts
            // too.
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return QApplication::focusWidget() == target
                       || target->isAncestorOf(QApplication::focusWidget());
            }));
            dialogs.Answer(platform::win::vbNo); // a question the command asks is answered No
            // Drops what the set-up may have requested, such as Command(22), so the press alone is
            // counted.
            requested.clear();
            QTest::keyClick(QApplication::focusWidget(), press.key, press.modifiers);
            const auto &places = givenIn.at(press.command);
            const bool given = std::find(places.begin(), places.end(), where) != places.end();
            // Comparing the whole list checks the number of runs too: for F5 in the tree it must
            // be {21}, and {21, 21} or an empty list fails; on the page it must be empty.
            EXPECT_EQ(requested,
                      given ? std::vector<qint32>{press.command} : std::vector<qint32>{});
        }
    }
    // A null value means the variable was not set, which is different from set to empty, so it is
    // removed again.
    if (hive.isNull())
        qunsetenv("ZEM_MACHINE_HIVE");
    else
        qputenv("ZEM_MACHINE_HIVE", hive);
}

} // namespace
} // namespace zemclient
