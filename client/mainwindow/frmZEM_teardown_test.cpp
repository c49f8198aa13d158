// Closing the main window over many connected instances whose sessions still answer.

#include "client/mainwindow/ConnectTesting_p.h"
#include "objects/session/Database.h"
#include "settings/Configuration.h"
#include "settings/Document.h"
#include "settings/Node.h"
#include "settings/Nodes.h"
#include "settings/Settings.h"
#include "settings/Tree.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

namespace zemclient {
namespace {

constexpr int InstanceCount = 100;

class TeardownTest : public testing::SimWindowTest
{
public:
    const char *Profile() const override
    {
        static const std::string profile = [] {
            std::string xml = "<zemsim>\n  <server name=\"localhost\" release=\"7.6.00.12\" "
                              "instroot=\"/opt/zem/7.6.00\">\n";
            for (int i = 0; i < InstanceCount; ++i)
                xml += "    <instance name=\"DB" + std::to_string(1000 + i)
                       + "\" state=\"ONLINE\"><operator name=\"dbm\" "
                         "password=\"dbm\"/></instance>\n";
            return xml + "  </server>\n</zemsim>\n";
        }();
        return profile.c_str();
    }

    QString Name(int i) { return Sim().Address() + QStringLiteral(":DB%1").arg(1000 + i); }

    // The landscape of every instance of the simulator in the folder Many, with a stored
    // logon; autoConnect: the folder connects its instances when shown; onFolder: the window
    // starts on it, else on the root.
    bool WriteMany(bool autoConnect, bool onFolder)
    {
        std::vector<testing::LandscapeEntry> entries;
        for (int i = 0; i < InstanceCount; ++i)
            entries.push_back(
                {Name(i), QStringLiteral("Many"), QStringLiteral("7.6.00.12"), 0, true});
        if (!testing::WriteLandscape(File(), entries))
            return false;
        zemsettings::Document document;
        if (!document.Load(File()))
            return false;
        auto configuration = document.Configuration();
        configuration->Tree()
            ->Node()
            ->Nodes()
            ->ItemByName(QStringLiteral("Many"))
            ->SetAutoConnect(autoConnect);
        configuration->Settings()->SetSelectedNodeName(onFolder ? QStringLiteral("/*/Many")
                                                                : QString());
        return document.Save(File());
    }
    static QString File() { return platform::testing::TestHome() + QStringLiteral("/Many.zem"); }

    frmZEM *Start()
    {
        m_application = std::make_unique<Application>();
        return testing::StartMainWindow(*m_application, File());
    }
    QTreeWidgetItem *Folder(frmZEM *window) const
    {
        return window->Tree()->topLevelItem(0)->child(0);
    }
    // Shows the folder; connect: every instance connected too. False when one failed.
    bool ShowFolder(frmZEM *window, bool connect)
    {
        QTreeWidgetItem *folder = Folder(window);
        window->Tree()->setCurrentItem(folder);
        if (!window->CleanedUp())
            window->NodeClick(folder);
        if (!connect)
            return true;
        window->DBListConnectAll();
        return ConnectedCount() == InstanceCount;
    }
    int ConnectedCount()
    {
        int connected = 0;
        for (int i = 0; i < InstanceCount; ++i) {
            auto entry = m_application->Configuration()->GetDatabase(Name(i));
            connected += entry && entry->Object() && entry->Object()->Connected();
        }
        return connected;
    }
    // The library objects of the instances connected now.
    std::vector<std::shared_ptr<zemobjects::Database>> Sessions()
    {
        std::vector<std::shared_ptr<zemobjects::Database>> sessions;
        for (int i = 0; i < InstanceCount; ++i) {
            auto entry = m_application->Configuration()->GetDatabase(Name(i));
            if (entry && entry->Object() && entry->Object()->Connected())
                sessions.push_back(entry->Object());
        }
        return sessions;
    }
};

// Closes the window as the application does, from the first event delivered while a road of
// the window waits for a reply and when ready() says the road is underway.
class CloserInTheWait
{
public:
    explicit CloserInTheWait(Application &application, std::function<bool()> ready = {})
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, &application, ready] {
            frmZEM *window = testing::MainWindow();
            if (!window || !window->Waiting() || (ready && !ready()))
                return;
            m_timer.stop();
            m_closed = true;
            application.HideForm();
        });
        m_timer.start(0);
    }
    bool Closed() const { return m_closed; }

private:
    QTimer m_timer;
    bool m_closed = false;
};

// Runs the road from the event loop, as the user's action or an announcement runs it.
void FromTheEventLoop(const std::function<void()> &road)
{
    bool done = false;
    QTimer::singleShot(0, [&] {
        road();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST_F(TeardownTest, ClosingTheWindowOverManyLiveSessionsEndsEverySession)
{
    // Closed after a refresh, and closed by the application while a refresh of the whole list
    // waits for the sessions' replies: the window goes, the program goes on and every session
    // is closed.
    for (const bool duringRefresh : {false, true}) {
        SCOPED_TRACE(duringRefresh ? "during the refresh" : "after the refresh");
        ASSERT_TRUE(WriteMany(false, false));
        frmZEM *opened = Start();
        ASSERT_TRUE(opened);
        ASSERT_TRUE(ShowFolder(opened, true));
        QPointer<frmZEM> window = opened;
        const auto sessions = Sessions();
        std::optional<CloserInTheWait> closer;
        if (duringRefresh)
            closer.emplace(*m_application);
        FromTheEventLoop([&] {
            window->FocusSetType(2);
            window->Command(21);
        });
        if (closer) {
            EXPECT_TRUE(closer->Closed());
        } else {
            ASSERT_TRUE(testing::MainWindow());
            m_application->HideForm();
        }
        EXPECT_FALSE(testing::MainWindow());
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.isNull());
        m_application.reset();
        for (const auto &session : sessions)
            EXPECT_FALSE(session->Connected());
    }
}

TEST_F(TeardownTest, ClosedWhileAnyRoadWaitsForRepliesTheWindowGoesOnceTheRoadReturns)
{
    struct Road
    {
        const char *name;
        bool autoConnect; // the folder connects its instances when shown
        bool onFolder;    // the window starts on the folder
        bool connected;   // every instance connected before the road
        std::function<void(TeardownTest &, frmZEM *)> run;
    };
    const Road roads[] = {
        {"the automatic connect at the start", true, true, false, nullptr},
        {"a folder's automatic connect on a node click", true, false, false,
         [](TeardownTest &test, frmZEM *window) {
             FromTheEventLoop([&] { test.ShowFolder(window, false); });
         }},
        {"refreshes announced for every instance", false, false, true,
         [](TeardownTest &test, frmZEM *window) {
             FromTheEventLoop([&] {
                 for (int i = 0; i < InstanceCount; ++i)
                     window->DBRefresh(test.Name(i));
             });
         }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(WriteMany(road.autoConnect, road.onFolder));
        std::vector<std::shared_ptr<zemobjects::Database>> sessions;
        QPointer<frmZEM> window;
        if (!road.run) {
            // Closed once some instances are connected and while the next logon waits.
            m_application = std::make_unique<Application>();
            CloserInTheWait closer(*m_application, [&] {
                if (ConnectedCount() < 3)
                    return false;
                sessions = Sessions();
                window = testing::MainWindow();
                return true;
            });
            testing::StartMainWindow(*m_application, File());
            EXPECT_TRUE(closer.Closed());
        } else {
            frmZEM *opened = Start();
            ASSERT_TRUE(opened);
            window = opened;
            if (road.connected) {
                ASSERT_TRUE(ShowFolder(opened, true));
                sessions = Sessions();
            }
            CloserInTheWait closer(*m_application, [&] {
                if (road.connected)
                    return true;
                if (ConnectedCount() < 3)
                    return false;
                sessions = Sessions();
                return true;
            });
            road.run(*this, opened);
            EXPECT_TRUE(closer.Closed());
        }
        EXPECT_FALSE(sessions.empty());
        EXPECT_FALSE(testing::MainWindow());
        QCoreApplication::processEvents();
        // A start that closed its window has no event loop to run: the program's end deletes
        // the window, as here.
        if (!road.run)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        m_application.reset();
        for (const auto &session : sessions)
            EXPECT_FALSE(session->Connected());
    }
}

} // namespace
} // namespace zemclient
