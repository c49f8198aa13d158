// What the main window makes of announcements of the wizards: an operator password for the
// logon it keeps, and a refresh that arrives while the instance's session is busy.

#include "client/mainwindow/frmZEM.h"

#include "client/app/frmConnect.h"
#include "client/mainwindow/ConnectTesting_p.h"
#include "client/mainwindow/modDBColumns.h"
#include "objects/session/Database.h"
#include "objects/session/ZEMServer.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/win/MsgBox.h"
#include "settings/Authorizations.h"
#include "settings/Database.h"
#include "simulator/testing/ZemApiClient.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace zemclient {
namespace {

class AnnouncementTest : public testing::WindowTest
{
};

// Cancels every connect dialog that opens while it lives, and counts them.
class ConnectDialogWatch
{
public:
    ConnectDialogWatch()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (auto *dialog = qobject_cast<frmConnect *>(QApplication::activeModalWidget())) {
                ++m_seen;
                dialog->cmdCancel->click();
            }
        });
        m_timer.start();
    }
    int Seen() const { return m_seen; }

private:
    QTimer m_timer;
    int m_seen = 0;
};

// The wizard changed the password of the instance's first operator on the server: the next
// logon of the main window takes the new one, with no question and no error box, whether or
// not the user has new logons stored. A stored logon is never kept in clear.
TEST_F(AnnouncementTest, NewPasswordOfTheRegisteredOperatorIsTheNextLogon)
{
    struct Case
    {
        const char *instance;
        bool storeLogons;
    };
    for (const Case &test : {Case{"OFFDB", false}, Case{"PRODDB", true}}) {
        const QString instance = QLatin1StringView(test.instance);
        SCOPED_TRACE(test.instance);
        frmZEM *window = Open([&](zemsettings::Document &document) {
            // The choice is kept only beside a default logon.
            auto logons = document.Configuration()->Settings()->Authorizations();
            logons->SetSaveUserPwd(test.storeLogons);
            logons->Add(QStringLiteral("other"),
                        platform::codec::PasswordCodec().Encode(QStringLiteral("pwd")), false);
        });
        ASSERT_EQ(m_application->Configuration()->Settings()->Authorizations()->SaveUserPwd(),
                  test.storeLogons);
        ASSERT_TRUE(window);
        ASSERT_TRUE(Connect(window, instance));
        zemsim::testing::ZemApiClient server(Sim().Address(), instance, QStringLiteral("dbm,dbm"));
        ASSERT_TRUE(server.Run(QStringLiteral("user_put dbm PASSWORD=fresh")).startsWith(u"OK"));

        platform::codec::PasswordCodec codec;
        window->DBPwdChanged(Name(instance), QStringLiteral("other"), QStringLiteral("x"));
        EXPECT_EQ(codec.Decode(Entry(instance)->Password()), QStringLiteral("dbm"));
        window->DBPwdChanged(Name(instance), QStringLiteral("DBM"), QStringLiteral("fresh"));
        EXPECT_EQ(Entry(instance)->Object()->Password(), QStringLiteral("fresh"));
        EXPECT_EQ(codec.Decode(Entry(instance)->Password()), QStringLiteral("fresh"));
        EXPECT_FALSE(Entry(instance)->Password().contains(QStringLiteral("fresh")));

        platform::win::ScriptedDialogs dialogs; // Yes to the disconnect question
        window->Command(33);
        ASSERT_FALSE(window->Context().LibDB());
        const size_t asked = dialogs.Calls().size();
        ConnectDialogWatch connectDialogs;
        EXPECT_TRUE(Connect(window, instance));
        EXPECT_EQ(connectDialogs.Seen(), 0);
        for (size_t call = asked; call < dialogs.Calls().size(); ++call)
            ADD_FAILURE() << dialogs.Calls()[call].title.toStdString() << ": "
                          << dialogs.Calls()[call].prompt.toStdString();
    }
}

// A wizard announces a change while a call of that instance's session still waits for its
// reply (a page reading, a command running): the announcement waits for the call to end and
// then refreshes the instance, with no "busy" error box.
TEST_F(AnnouncementTest, ARefreshAnnouncedWhileTheSessionWaitsRunsOnceTheCallEnded)
{
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    const QString instance = QStringLiteral("PRODDB");
    ASSERT_TRUE(Connect(window, instance));
    ASSERT_TRUE(Cell(window, instance, modDBColumns::colState).startsWith(u"Online"));
    zemsim::testing::ZemApiClient server(Sim().Address(), instance, QStringLiteral("dbm,dbm"));
    ASSERT_TRUE(server.Run(QStringLiteral("db_offline")).startsWith(u"OK"));
    ASSERT_TRUE(Sim().InjectFault(QStringLiteral("command=help delay=400")));

    platform::win::ScriptedDialogs dialogs;
    const auto session = Entry(instance)->Object()->GetZEMServer();
    ASSERT_TRUE(session);
    bool announcedWhileBusy = false;
    QTimer::singleShot(50, window, [&] {
        announcedWhileBusy = session->Busy();
        window->DBRefresh(Name(instance));
    });
    EXPECT_TRUE(session->Command(QStringLiteral("help")));
    EXPECT_TRUE(announcedWhileBusy);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return Cell(window, instance, modDBColumns::colState).startsWith(u"Offline");
    }, 5000)) << Cell(window, instance, modDBColumns::colState).toStdString();
    for (const auto &call : dialogs.Calls())
        ADD_FAILURE() << call.title.toStdString() << ": " << call.prompt.toStdString();
}

} // namespace
} // namespace zemclient
