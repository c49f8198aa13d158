#pragma once

// The scenarios' fixture: the simulator on the demo profile, the settings file that scripts/demo
// writes for it, the main window started on that file the way the program starts, and the
// user's means to reach things on screen (folders, instances, menu entries, the page text).

#include "client/app/Application.h"
#include "client/mainwindow/MainWindowTesting_p.h"
#include "client/mainwindow/frmZEM.h"
#include "demo/DemoLandscape.h"
#include "pages/Browser.h"
#include "platform/controls/ListView.h"
#include "platform/html/HtmlView.h"
#include "platform/testing/TestEnvironment.h"
#include "simulator/testing/SimulatorTest.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace zemclient::e2e {

inline constexpr int WaitMs = 20000;

// Runs the event loop until done() holds or the time is up; done() once more at the end.
inline bool WaitFor(const std::function<bool()> &done, int timeoutMs = WaitMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
    return done();
}

class DemoScenario : public zemsim::testing::SimulatorTest
{
protected:
    void SetUp() override
    {
        zemsim::testing::SimulatorTest::SetUp();
        std::vector<int> ports;
        for (int server = 0; server < int(zemdemo::DemoServers().size()); ++server)
            ports.push_back(Sim().Port(server));
        m_ports = ports;
        QString error;
        ASSERT_TRUE(zemdemo::WriteLandscape(LandscapeFile(), ports, error)) << error.toStdString();
    }

    void TearDown() override
    {
        if (m_application)
            m_application->HideForm();
        m_application.reset();
        SetTheApplication(nullptr);
        zemsim::testing::SimulatorTest::TearDown();
    }

    static QString LandscapeFile() { return platform::testing::TestHome() + QStringLiteral("/Demo.zem"); }

    // The main window on the file, as the program opens it.
    frmZEM *Start(const QString &file = LandscapeFile())
    {
        m_application = std::make_unique<Application>();
        frmZEM *window = testing::StartMainWindow(*m_application, file);
        if (window) {
            window->showNormal();
            window->resize(1280, 800);
        }
        return window;
    }

    // Closes the window as the user does; true when it closed.
    bool Close(frmZEM *window)
    {
        const bool closed = window->close();
        if (closed)
            m_application.reset();
        return closed;
    }

    QString Instance(int server, const QString &name) const
    {
        return zemdemo::InstanceName(m_ports[size_t(server)], name);
    }

    // The folder below "My Folders" of that name, clicked; nullptr when there is none.
    static QTreeWidgetItem *OpenFolder(frmZEM *window, const QString &name)
    {
        QTreeWidgetItem *root = window->Tree()->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i) {
            QTreeWidgetItem *folder = root->child(i);
            if (folder->text(0) == name) {
                window->Tree()->setCurrentItem(folder);
                window->NodeClick(folder);
                return folder;
            }
        }
        return nullptr;
    }

    // The instance's row of the list, clicked; nullptr when the list does not show it.
    static platform::controls::ListItem *ClickInstance(frmZEM *window, const QString &name)
    {
        auto *item = window->DatabaseList()->ListItems().Find(QStringLiteral("DB") + name);
        if (!item)
            return nullptr;
        window->DatabaseList()->setFocus();
        window->FocusSetType(3);
        window->DatabaseList()->setCurrentItem(item);
        window->DatabaseListItemClick(item);
        return item;
    }

    // The entry of a menu of the menu bar, by the texts the user reads (with their & marks).
    static QAction *MenuEntry(frmZEM *window, const QString &menu, const QString &entry)
    {
        for (QAction *top : window->menuBar()->actions()) {
            if (top->text() != menu || !top->menu())
                continue;
            emit top->menu()->aboutToShow();
            for (QAction *action : top->menu()->actions()) {
                if (action->text() == entry)
                    return action;
            }
        }
        return nullptr;
    }

    // Chooses the entry when it is there and enabled; false otherwise.
    static bool Choose(frmZEM *window, const QString &menu, const QString &entry)
    {
        QAction *action = MenuEntry(window, menu, entry);
        if (!action || !action->isEnabled() || !action->isVisible())
            return false;
        action->trigger();
        return true;
    }

    // The text of the page the window shows.
    static QString PageText(frmZEM *window)
    {
        zempages::Browser *browser = window->WebBrowser();
        const qint32 pane = browser->VisiblePane();
        return pane < 0 || !browser->isVisible() ? QString() : browser->WBR(pane)->toPlainText();
    }

    // The state the instance list shows for the instance.
    static QString ListedState(frmZEM *window, const QString &name)
    {
        auto *item = window->DatabaseList()->ListItems().Find(QStringLiteral("DB") + name);
        return item ? item->SubItems(4) : QString();
    }

    std::unique_ptr<Application> m_application;
    std::vector<int> m_ports;
};

} // namespace zemclient::e2e
