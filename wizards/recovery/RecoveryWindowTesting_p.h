#pragma once

// The recovery wizard's window as a user starts it, against a simulated server whose instance
// lost its data: a complete data backup and three log backups in the history and on media.

#include "objects/session/ZEMServer.h"
#include "platform/controls/ListView.h"
#include "platform/zemapi/ZemApiTable.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/core/modScripting.h"
#include "wizards/common/WizardWindowTesting_p.h"
#include "wizards/recovery/Application.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/frmMain.h"

#include <QStringList>
#include <QTemporaryDir>

namespace zemrecovery::testing {

// Every command text the sessions of this thread send, in order, passwords and all; tests only.
class CommandRecorder final
{
public:
    CommandRecorder()
    {
        m_table = zemapi::RealZemApi();
        m_table.zapiCmdRequest = &Request;
        Commands().clear();
        zemobjects::ZEMServer::SetDefaultZemApi(&m_table);
    }
    ~CommandRecorder() { zemobjects::ZEMServer::SetDefaultZemApi(nullptr); }
    CommandRecorder(const CommandRecorder &) = delete;
    CommandRecorder &operator=(const CommandRecorder &) = delete;

    static QStringList &Commands()
    {
        thread_local QStringList commands;
        return commands;
    }
    // The commands that begin with one of the words, in order.
    static QStringList Of(const QStringList &words)
    {
        QStringList found;
        for (const QString &command : Commands()) {
            for (const QString &word : words) {
                if (command == word || command.startsWith(word + u' '))
                    found.append(command);
            }
        }
        return found;
    }

private:
    static int32_t Request(int32_t handle, const char16_t *command, int32_t length,
                           char16_t *errbuf)
    {
        Commands().append(QString::fromUtf16(command, length));
        return zemapi::RealZemApi().zapiCmdRequest(handle, command, length, errbuf);
    }

    zemapi::ZemApiTable m_table{};
};

// The instance LOST (ADMIN, not restartable, its log lost), the same for a slow restore (SLOW),
// one that is ONLINE (LIVE), one to initialize (FRESH) and one whose log still holds pages
// (KEPT).
inline QByteArray RecoveryProfile(int restoreMs = 1300)
{
    QString instance = QStringLiteral(R"(
    <instance name="%1" state="%2" backupMs="%3" restartable="NO" restartFirstLogPage="%4" restartUsedLogPage="%5">
      <operator name="dbm" password="dbm"/>
      <medium name="DATA1" location="/backup/data1">
        <label file="1" label="DAT_000000001" pages="4000"/>
      </medium>
      <medium name="LOG1" location="/backup/log1" type="LOG">
        <label file="1" label="LOG_000000002" pages="600"/>
      </medium>
      <medium name="LOG2" location="/backup/log2" type="LOG">
        <label file="1" label="LOG_000000003" pages="600"/>
      </medium>
      <medium name="LOG3" location="/backup/log3" type="LOG">
        <label file="1" label="LOG_000000004" pages="600"/>
      </medium>
      <history date="20240201120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE COLD" stamp1="2024-01-30 10:00:00" page="1000" medium="DATA1" size="4000">
          <medium name="DATA1" location="/backup/data1"/>
        </entry>
        <entry key="7F0000000002" label="LOG_000000002" action="SAVE WARM" stamp1="2024-01-30 12:00:00" page="1000" topage="1200" medium="LOG1" size="600">
          <medium name="LOG1" location="/backup/log1"/>
        </entry>
        <entry key="7F0000000003" label="LOG_000000003" action="SAVE WARM" stamp1="2024-01-30 14:00:00" page="1200" topage="1400" medium="LOG2" size="600">
          <medium name="LOG2" location="/backup/log2"/>
        </entry>
        <entry key="7F0000000004" label="LOG_000000004" action="SAVE WARM" stamp1="2024-01-30 16:00:00" page="1400" topage="1600" medium="LOG3" size="600">
          <medium name="LOG3" location="/backup/log3"/>
        </entry>
      </history>
    </instance>)");
    const QString ms = QString::number(restoreMs);
    const QString lost = QStringLiteral("none");
    const QString empty = QStringLiteral("0");
    return (QStringLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">)")
            + instance.arg(QStringLiteral("LOST"), QStringLiteral("ADMIN"), ms, lost, empty)
            + instance.arg(QStringLiteral("SLOW"), QStringLiteral("ADMIN"), QStringLiteral("20000"),
                           lost, empty)
            + instance.arg(QStringLiteral("LIVE"), QStringLiteral("ONLINE"), ms, lost, empty)
            + instance.arg(QStringLiteral("FRESH"), QStringLiteral("ADMIN"), ms, lost, empty)
            + instance.arg(QStringLiteral("KEPT"), QStringLiteral("ADMIN"), ms,
                           QStringLiteral("1000"), QStringLiteral("1500"))
            + QStringLiteral(R"(
  </server>
</zemsim>)"))
        .toUtf8();
}

class RecoveryWindowTest
    : public zemwizcommon::testing::WizardWindowTest<zemsim::testing::SimulatorTest, Application>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = RecoveryProfile();
        return options;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_programFolder.isValid());
        WizardWindowTest::SetUp();
    }
    void PrepareProgram() override { ASSERT_TRUE(zemviews::modScripting::CreateFileSystem()); }

    // Starts the wizard as the main window does: the connection on the command line, the
    // password as a line on standard input.
    void Start(const QString &commandLine, bool showWelcome = false)
    {
        StartIn(m_programFolder.path(), commandLine, QStringLiteral("dbm"), showWelcome);
    }
    QString Connection(const QString &instance) const
    {
        return QStringLiteral("-n %1 -d %2 -u dbm").arg(const_cast<RecoveryWindowTest *>(this)
                                                             ->Sim()
                                                             .Address(),
                                                         instance);
    }
    bool User2() { return Click(zempagehost::wbtUser2); }

    // The item list's rows: label, device/file and state, one text each.
    QStringList Rows() const
    {
        QStringList rows;
        auto &items = Form()->pgcRecoveryItems->lvwItems->ListItems();
        for (int index = 1; index <= items.Count(); ++index) {
            auto &row = items.Item(index);
            rows.append(row.Text() + u' ' + row.SubItems(2) + u' ' + row.SubItems(4));
        }
        return rows;
    }

    CommandRecorder recorder;

private:
    QTemporaryDir m_programFolder;
};

} // namespace zemrecovery::testing
