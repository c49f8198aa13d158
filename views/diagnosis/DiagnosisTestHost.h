#pragma once

// Test host of the diagnosis views: sets the library-wide Resource and EventHandler through a
// ZEMDocState as the main program does, records the relay's events, opens a Database on the
// simulator and binds and unbinds views in the host's order. For GUI tests only.

#include "assets/Resource.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "views/core/ZEMDocEventHandler.h"
#include "views/core/ZEMDocState.h"
#include "views/diagnosis/DiagnosisView.h"
#include "views/diagnosis/frmFind.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace zemviews::testing {

class DiagnosisTestHost
{
public:
    DiagnosisTestHost()
    {
        m_state.SetResource(&m_resource);
        m_state.SetEventHandler(&m_eventHandler);
        QObject::connect(&m_eventHandler, &ZEMDocEventHandler::ActionBegin, &m_eventHandler,
                         [this] { events << QStringLiteral("ActionBegin"); });
        QObject::connect(&m_eventHandler, &ZEMDocEventHandler::ActionComplete, &m_eventHandler,
                         [this](bool refresh) {
                             events << (refresh ? QStringLiteral("ActionComplete(True)")
                                                : QStringLiteral("ActionComplete(False)"));
                         });
        commandList->SetImageList(m_resource.ImageList16());
        window.resize(760, 420);
    }
    ~DiagnosisTestHost()
    {
        m_state.SetEventHandler(nullptr);
        m_state.SetResource(nullptr);
        if (database)
            database->CleanUp();
    }

    // Opens the session; false with the error text in error.
    bool Connect(const QString &address, const QString &instance = QStringLiteral("DEMO"),
                 const QString &user = QStringLiteral("dbm"),
                 const QString &password = QStringLiteral("dbm"))
    {
        database = std::make_shared<zemobjects::Database>();
        database->SetName(address + u':' + instance);
        database->SetUserName(user);
        database->SetPassword(password);
        if (database->OpenSession(true))
            return true;
        error = database->LastError()->Text();
        return false;
    }

    // Places the view in the window and calls Init, as the host does once.
    void Place(DiagnosisView &view)
    {
        view.setParent(&window);
        view.setGeometry(0, 0, window.width(), window.height());
        view.Init();
        window.show();
        view.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("the test window did not become active");
    }

    // Database, CommandList (emptied before), then Refresh.
    void Bind(DiagnosisView &view)
    {
        commandList->CommandItems()->Clear();
        view.SetDatabase(database);
        view.SetCommandList(commandList);
        view.Refresh();
    }

    void Leave(DiagnosisView &view)
    {
        view.SetCommandList(nullptr);
        view.Reset();
        commandList->CommandItems()->Clear();
    }

    // Clicks the command of the key as a menu entry would.
    void Click(qint32 key) { commandList->EventItemClick(commandList->CommandItems()->Item(key).get()); }

    bool ItemEnabled(qint32 key) const { return commandList->CommandItems()->Item(key)->Enabled(); }

    QWidget window;
    std::shared_ptr<zemobjects::Database> database;
    std::shared_ptr<zemcommands::CommandList> commandList = std::make_shared<zemcommands::CommandList>();
    QStringList events;
    QString error;

private:
    zemassets::Resource m_resource;
    ZEMDocEventHandler m_eventHandler;
    ZEMDocState m_state;
};

// Runs act on the find dialog as soon as it is open (checked every 10 ms, for 5 s at most);
// opened, when given, tells whether it ever opened.
inline void WhenFindOpens(std::function<void(frmFind *)> act, bool *opened = nullptr)
{
    auto *poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, act, opened] {
        if (auto *dialog = qobject_cast<frmFind *>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            if (opened)
                *opened = true;
            act(dialog);
        } else if (++*tries > 500) {
            poll->deleteLater();
        }
    });
    poll->start(10);
}

} // namespace zemviews::testing
