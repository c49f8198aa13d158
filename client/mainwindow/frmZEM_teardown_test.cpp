// Closing the main window over many connected instances whose sessions still answer.

#include "client/mainwindow/ConnectTesting_p.h"
#include "objects/session/Database.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <functional>

#include <string>

namespace zemclient {
namespace {

constexpr int InstanceCount = 100;

class TeardownTest : public testing::SimWindowTest
{
protected:
    const char *Profile() const override
    {
        static const std::string profile = [] {
            std::string xml = "<zemsim>\n  <server name=\"localhost\" release=\"7.6.00.12\" "
                              "instroot=\"/opt/zem/7.6.00\">\n";
            for (int i = 0; i < InstanceCount; ++i)
                xml += "    <instance name=\"DB" + std::to_string(1000 + i)
                    + "\" state=\"ONLINE\"><operator name=\"dbm\" password=\"dbm\"/></instance>\n";
            return xml + "  </server>\n</zemsim>\n";
        }();
        return profile.c_str();
    }

    // The window on every instance of the simulator, all connected; nullptr when one failed.
    frmZEM *OpenConnected()
    {
        const QString file = platform::testing::TestHome() + QStringLiteral("/Many.zem");
        std::vector<testing::LandscapeEntry> entries;
        for (int i = 0; i < InstanceCount; ++i)
            entries.push_back({Sim().Address() + QStringLiteral(":DB%1").arg(1000 + i),
                               QStringLiteral("Many"), QStringLiteral("7.6.00.12"), 0, true});
        if (!testing::WriteLandscape(file, entries))
            return nullptr;
        m_application = std::make_unique<Application>();
        frmZEM *window = testing::StartMainWindow(*m_application, file);
        if (!window)
            return nullptr;
        QTreeWidgetItem *folder = window->Tree()->topLevelItem(0)->child(0);
        window->Tree()->setCurrentItem(folder);
        window->NodeClick(folder);
        window->DBListConnectAll();
        for (const auto &entry : entries) {
            auto database = m_application->Configuration()->GetDatabase(entry.name);
            if (!database || !database->Object() || !database->Object()->Connected())
                return nullptr;
        }
        return window;
    }
};

// The sessions of the window's instances, as the library objects its entries hold.
std::vector<std::shared_ptr<zemobjects::Database>> Sessions(Application &application, const QString &address)
{
    std::vector<std::shared_ptr<zemobjects::Database>> sessions;
    for (int i = 0; i < InstanceCount; ++i)
        sessions.push_back(application.Configuration()
                               ->GetDatabase(address + QStringLiteral(":DB%1").arg(1000 + i))
                               ->Object());
    return sessions;
}

// Runs the refresh of the whole list from the event loop, as the user's command runs;
// whileWaiting runs once from an event delivered while the refresh waits for a reply.
void Refresh(frmZEM *window, const std::function<void()> &whileWaiting = {})
{
    window->FocusSetType(2);
    bool refreshed = false;
    QTimer::singleShot(0, window, [&] {
        // Delivered by the first wait of the refresh for a reply.
        if (whileWaiting)
            QTimer::singleShot(0, whileWaiting);
        window->Command(21);
        refreshed = true;
    });
    while (!refreshed)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST_F(TeardownTest, ClosingTheWindowOverManyLiveSessionsEndsEverySession)
{
    // Closed after a refresh, and closed by the application while a refresh waits for the
    // sessions' replies: the window goes, the program goes on and every session is closed.
    for (const bool duringRefresh : {false, true}) {
        SCOPED_TRACE(duringRefresh ? "during the refresh" : "after the refresh");
        frmZEM *opened = OpenConnected();
        ASSERT_TRUE(opened);
        QPointer<frmZEM> window = opened;
        const auto sessions = Sessions(*m_application, Sim().Address());
        if (duringRefresh) {
            Refresh(window, [this] { m_application->HideForm(); });
        } else {
            Refresh(window);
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

} // namespace
} // namespace zemclient
