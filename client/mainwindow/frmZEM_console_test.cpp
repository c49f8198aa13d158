// The console command of the main window against the console program on a private bus.

#include "client/mainwindow/ConnectTesting_p.h"
#include "client/mainwindow/frmZEM.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/ipc/testing/PrivateBus.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

namespace zemclient {
namespace {

using namespace Qt::StringLiterals;
using platform::ipc::testing::BusMonitor;
using platform::ipc::testing::PrivateBus;

const QString ConsoleProgID = u"zemconsole.Application"_s;
const QString Password = u"Vq9-trace-secret"_s;
const char Profile[] = R"(<zemsim>
  <server name="localhost" release="7.6.00.12" instroot="/opt/zem/7.6.00">
    <instance name="TYPED" state="ONLINE"><operator name="dbm" password="Vq9-trace-secret"/></instance>
  </server>
</zemsim>)";

// Puts the console program's registration around the window fixture: it is installed before the
// window fixture's set-up and ended after its tear-down, so a window under test has the program
// for its whole life.
class ConsoleCommandTest : public testing::WindowTest
{
protected:
    // The qualified name is needed because this member function hides the namespace's constant of
    // the same name.
    const char *Profile() const override { return zemclient::Profile; }
    void SetUp() override
    {
        // A failed ASSERT_TRUE returns from SetUp, so the window fixture is not set up without the
        // console program.
        ASSERT_TRUE(m_console.Install(ConsoleProgID, u"{6A3E2C71-0C9B-4E4B-9F40-5C1E0D2B7A21}"_s,
                                      platform::testing::BinDir() + u"/zemconsole"_s));
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        m_console.End();
    }

    // The window with the operator and password of TYPED stored in its entry.
    frmZEM *OpenWithStoredLogon()
    {
        const QString name = Name(u"TYPED"_s);
        return Open([name](zemsettings::Document &document) {
            // Inside the lambda ASSERT_NE leaves just the lambda; the failure is recorded, but
            // Open itself is not stopped by it.
            auto entry = document.Configuration()->GetDatabase(name);
            ASSERT_NE(entry, nullptr);
            platform::codec::PasswordCodec codec;
            entry->SetUsername(u"dbm"_s);
            // The entry takes the password in the codec's encoded form, not as plain text.
            entry->SetPassword(codec.Encode(Password));
        });
    }

    platform::com::testing::RegisteredProgram m_console;
};

TEST_F(ConsoleCommandTest, CtrlDOpensTheSessionsConsoleInTheOneConsoleProgram)
{
    // The monitor starts ahead of the first client, so the password check at the end searches the
    // traffic from that client on.
    BusMonitor monitor(m_console.Address());
    ASSERT_TRUE(monitor.Started());
    // Another client of the console program was there first.
    const platform::com::DispatchPtr other = platform::com::CreateObject(ConsoleProgID);
    ASSERT_NE(other, nullptr);
    // Console numbers count up from 1 within one program. This call takes 1, the window's session
    // takes 2, and the 3 expected further down shows that both clients share the program; with a
    // program of its own for the session, the answer there would be 2.
    EXPECT_EQ(other->Invoke(u"OpenConsole"_s).toInt(), 1);

    frmZEM *window = OpenWithStoredLogon();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, u"TYPED"_s));
    window->DatabaseList()->setFocus();
    window->FocusSetType(3);
    QTest::keyClick(window->DatabaseList(), Qt::Key_D, Qt::ControlModifier);
    const auto database = window->Context().LibDB();
    ASSERT_TRUE(database);
    ASSERT_TRUE(database->Console());
    EXPECT_TRUE(monitor.WaitFor(u":TYPED ("_s)) << monitor.Text().toStdString();

    // The level is set before the command, so that the trace holds both the command and the state
    // in its reply.
    database->SetConsoleLevel(1);
    zemobjects::Result result;
    ASSERT_TRUE(database->Command(u"db_state"_s, &result));
    EXPECT_TRUE(monitor.WaitFor(u"db_state"_s));
    EXPECT_TRUE(monitor.WaitFor(u"ONLINE"_s));
    // The session's console was number 2; the window set the folder of its documents.
    EXPECT_EQ(other->Invoke(u"OpenConsole"_s).toInt(), 3);
    EXPECT_EQ(other->Invoke(u"MyDocumentPath"_s).toString(), m_application->DocSavePath());
    EXPECT_FALSE(monitor.Text().contains(Password)) << monitor.Text().toStdString();
}

// A machine hive that cannot be read registers no console: the message names the file, the
// first line it could not read, and how many more there are.
TEST_F(ConsoleCommandTest, AnUnreadableMachineHiveIsNamedInTheMessageOfTheMissingConsole)
{
    const QString hive = qEnvironmentVariable("ZEM_MACHINE_HIVE");
    ASSERT_FALSE(hive.isEmpty());
    {
        // The inner block closes the file, which flushes it, before the window opens and the
        // console is asked for.
        QFile file(hive);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\zemconsole.Application\r\n@=\"cut short\"\r\n");
    }
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = OpenWithStoredLogon();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, u"TYPED"_s));
    window->DatabaseList()->setFocus();
    window->FocusSetType(3);
    QTest::keyClick(window->DatabaseList(), Qt::Key_D, Qt::ControlModifier);
    // Asserted rather than expected, because the checks below index Calls()[0].
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              u"The trace console (zemconsole) is not installed or could not be started.\r\n\r\n"
              u"No program is registered for \"zemconsole.Application\": the registry file "_s
                  + hive + u": line 3: the key name has no closing \"]\" (and 1 more line that could not be read)"_s);
    EXPECT_EQ(dialogs.Calls()[0].buttons, platform::win::vbExclamation);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Zemwork"_s);
    const auto database = window->Context().LibDB();
    ASSERT_TRUE(database);
    // The missing console does not cost the session: LibDB is still set, just without a console.
    EXPECT_FALSE(database->Console());
}

} // namespace
} // namespace zemclient
