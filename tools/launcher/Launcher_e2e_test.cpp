// The launcher as a user drives it against the simulator: the list shows the suite's main
// program, a double click asks for the connection, and OK starts the real main program, which
// logs on to the simulator's instance with the password it got on its standard input.

#include "platform/testing/TestEnvironment.h"
#include "tools/launcher/LauncherTesting_p.h"
#include "tools/launcher/frmConnect.h"
#include "tools/launcher/frmPeloxlink.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <signal.h>

namespace zemlauncher {
namespace {

namespace lt = zemlauncher::testing;

// Polls through qWait so that this process's events keep running while it waits. The condition is
// asked once more at the end, so one that comes true just at the deadline still counts.
bool WaitFor(const std::function<bool()> &done, int timeoutMs = 30000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(10);
    return done();
}

TEST(LauncherEndToEndTest, TheMainProgramStartsConnectedAndARoutedLauncherEndsAfterTheStart)
{
    QTemporaryDir folder;
    const QString portFile = folder.filePath(QStringLiteral("ports"));
    QProcess simulator;
    // The simulator is given port 0 and a port file, and the test reads the real port back from
    // that file, so no fixed port has to be free.
    simulator.start(qEnvironmentVariable("ZEMSIM_PROGRAM"),
                    {QStringLiteral("--verbose"), QStringLiteral("--port"), QStringLiteral("0"),
                     QStringLiteral("--port-file"), portFile});
    ASSERT_TRUE(simulator.waitForStarted(10000));
    // Collects the simulator's output over all polls, since each read returns just what is new and
    // the logon line may arrive in pieces.
    QByteArray log;
    // Waits for content and not for mere existence, as the file can be there before the port is
    // written.
    ASSERT_TRUE(WaitFor([&] { return QFileInfo(portFile).size() > 0; }));
    QFile ports(portFile);
    ASSERT_TRUE(ports.open(QIODevice::ReadOnly));
    const QString address = QStringLiteral("127.0.0.1:") + QString::fromLatin1(ports.readLine().trimmed());

    const QString bin = platform::testing::BinDir();
    ASSERT_TRUE(lt::WriteMachineHive(folder.filePath(QStringLiteral("machine.reg")), QString(), {},
                                     {QStringLiteral("zemclient.Application=") + bin + QStringLiteral("/zemclient")}));
    qputenv("ZEM_MACHINE_HIVE", folder.filePath(QStringLiteral("machine.reg")).toLocal8Bit());

    frmPeloxlink form;
    form.SetVARNRouterString(address);
    qint64 started = 0;
    // Really starts the tool, but keeps the process id so that the test can end the program
    // afterwards.
    form.SetStarter([&](const ToolCommand &command, QString &error) {
        const platform::shell::StartResult result = StartTool(command);
        started = result.processId;
        error = result.errorText;
        return result.started;
    });
    form.Load(bin);
    // Load has read the hive by now; clearing the variable here keeps it out of the environment of
    // the program started below.
    qunsetenv("ZEM_MACHINE_HIVE");
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeWidgetItem *main = nullptr;
    // The row is found by its label, because route checkers lying in the same folder would add
    // rows of their own.
    for (int row = 0; row < form.lvwPrograms->topLevelItemCount(); ++row) {
        if (form.lvwPrograms->topLevelItem(row)->text(0) == QStringLiteral("Zemwork Quenz"))
            main = form.lvwPrograms->topLevelItem(row);
    }
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->text(3), bin);

    QString server;
    // The double click does not return while the modal dialog is open, so the typing is queued
    // beforehand and runs in the dialog's event loop. The assertion inside leaves just this
    // lambda; the checks on server and started after the click then report the failure.
    QTimer::singleShot(0, &form, [&] {
        auto *dialog = qobject_cast<frmConnect *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        server = dialog->txtServer->text();
        QTest::keyClicks(dialog->txtDatabase, QStringLiteral("DEMO"));
        QTest::keyClicks(dialog->txtUser, QStringLiteral("dbm"));
        QTest::keyClicks(dialog->txtPassword, QStringLiteral("dbm"));
        dialog->cmdOK->click();
    });
    // The item's rectangle is in viewport coordinates, which is why the mouse events go to the
    // viewport and not to the tree itself.
    const QPoint centre = form.lvwPrograms->visualItemRect(main).center();
    QTest::mouseClick(form.lvwPrograms->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(form.lvwPrograms->viewport(), Qt::LeftButton, {}, centre);

    EXPECT_EQ(server, address);
    // Must stop the test here: kill with process id 0 would signal the test's whole process group.
    ASSERT_NE(started, 0);
    EXPECT_TRUE(WaitFor([&] {
        log += simulator.readAllStandardError();
        return log.contains("logon DEMO user \"dbm\": accepted");
    })) << log.toStdString();
    // Covers the output gathered up to the accepted logon, so a refused attempt before it fails
    // the test.
    EXPECT_FALSE(log.contains("rejected"));
    // With a router string set, the launcher closes its window once the tool has started.
    EXPECT_FALSE(form.isVisible());

    ::kill(static_cast<pid_t>(started), SIGTERM);
    simulator.terminate();
    simulator.waitForFinished(10000);
}

} // namespace
} // namespace zemlauncher
