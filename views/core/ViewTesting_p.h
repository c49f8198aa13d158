#pragma once

// Test helpers of the views: a host with the library-wide objects set, databases on the
// simulator, and a wait for a modal dialog that then gets handled.

#include "assets/Resource.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/core/ZEMDocEventHandler.h"
#include "views/core/ZEMDocState.h"
#include "views/core/modGlobal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace zemviews::testing {

// The host side of the library: one Resource and one relay, handed over through a state view.
struct ViewHost
{
    zemassets::Resource resource;
    ZEMDocEventHandler relay;
    ZEMDocState door;

    ViewHost()
    {
        door.SetResource(&resource);
        door.SetEventHandler(&relay);
    }
    ~ViewHost()
    {
        modGlobal::SetEventHandler(nullptr);
        modGlobal::SetResource(nullptr);
    }
};

// A view test against the simulator: the host's library-wide references, and databases on its
// instances that are cleaned up before it stops.
class SimViewTest : public zemsim::testing::SimulatorTest
{
protected:
    // A database on the instance of the nth server of the profile, not opened yet.
    std::shared_ptr<zemobjects::Database> NewDatabase(const QString &instance,
                                                      const QString &userName, int server = 0)
    {
        auto database = std::make_shared<zemobjects::Database>();
        database->SetName(Sim().Address(server) + u':' + instance);
        database->SetUserName(userName);
        m_databases.push_back(database);
        return database;
    }
    // The database after OpenSession; a failure to open fails the test with the error.
    static std::shared_ptr<zemobjects::Database>
    Opened(std::shared_ptr<zemobjects::Database> database, bool refresh = false)
    {
        if (!database->OpenSession(refresh))
            ADD_FAILURE() << database->LastError()->Text().toStdString();
        return database;
    }
    // A session as dbm on the instance of the nth server, opened with its state read.
    std::shared_ptr<zemobjects::Database> Connect(const QString &instance, int server = 0)
    {
        return Opened(NewDatabase(instance, QStringLiteral("dbm,dbm"), server), true);
    }
    void TearDown() override
    {
        for (const auto &database : m_databases)
            database->CleanUp();
        SimulatorTest::TearDown();
    }

    ViewHost viewHost;

private:
    std::vector<std::shared_ptr<zemobjects::Database>> m_databases;
};

// Runs handle on the next modal dialog of type T once it is shown (polled from the event loop
// that shows it). A dialog that does not come within the timeout fails the flag it sets.
template <class T> class ModalHandler final
{
public:
    explicit ModalHandler(std::function<void(T &)> handle, int timeoutMs = 10000)
        : m_handle(std::move(handle))
        , m_deadline(timeoutMs)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    bool Handled() const { return m_handled; }

private:
    void Poll()
    {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
            dialog && dialog->isVisible()) {
            m_timer.stop();
            m_handled = true;
            m_handle(*dialog);
        } else if (m_deadline.hasExpired()) {
            m_timer.stop();
        }
    }

    std::function<void(T &)> m_handle;
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    bool m_handled = false;
};

} // namespace zemviews::testing

namespace zemviews::testing {

// Runs step on the next popup menu once it is open.
inline void WhenPopupOpens(std::function<void(QWidget *)> step)
{
    auto *poll = new QTimer;
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step = std::move(step)] {
        QWidget *menu = QApplication::activePopupWidget();
        if (!menu || !menu->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        step(menu);
    });
    poll->start();
}

} // namespace zemviews::testing
