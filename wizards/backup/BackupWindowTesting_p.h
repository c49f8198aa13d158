/*
 * Gives the backup wizard's tests a running wizard window and the steps a user takes in it. The
 * simulator runs the profile from Options, and Start opens the wizard in a program folder of the
 * test's own. The page helpers then choose by real mouse clicks or read back what the window
 * lists; they reach the pages through the open form, so Start has to come first. WalkToStart joins
 * the choosing helpers into the way from the type page to the start page.
 */
#pragma once

// The backup wizard's window as a user starts it, against a simulated server with a backup
// history, data, log and automatic log media.

#include "objects/backup/BackupState.h"
#include "platform/controls/ListView.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/backup/ZEMDocMedia.h"
#include "views/core/modScripting.h"
#include "wizards/backup/Application.h"
#include "wizards/backup/ctlWPGBackupMedia.h"
#include "wizards/backup/ctlWPGBackupType.h"
#include "wizards/backup/frmMain.h"
#include "wizards/common/WizardWindowTesting_p.h"

#include <QRadioButton>
#include <QTemporaryDir>

namespace zembackup::testing {

class BackupWindowTest
    : public zemwizcommon::testing::WizardWindowTest<zemsim::testing::SimulatorTest, Application>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        // Each instance stands for one situation. DB1 saves 4000 pages in 800 ms, and SMALL holds
        // 2000, so a complete save to it stops at 50 percent. SLOW takes 9000 ms, which leaves
        // time to cancel. NEWDB has no history, MAINT is ADMIN, COLD is OFFLINE, and OLDDB is on
        // the second server, index 1, with release 7.3.
        options.profileXml = QStringLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE" backupPages="4000" backupMs="800">
      <operator name="dbm" password="dbm"/>
      <medium name="WEEKLY" location="/backup/weekly"/>
      <medium name="SMALL" location="/backup/small" size="2000"/>
      <medium name="LOGS" location="/backup/logs" type="LOG" size="1000"/>
      <medium name="AUTOLOG" location="/backup/autolog" type="AUTO"/>
      <history date="20240201120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE WARM" stamp1="2024-01-30 10:00:00" page="100" medium="WEEKLY">
          <medium name="WEEKLY" location="/backup/weekly"/>
        </entry>
      </history>
    </instance>
    <instance name="SLOW" state="ONLINE" backupPages="8000" backupMs="9000">
      <operator name="dbm" password="dbm"/>
      <medium name="WEEKLY" location="/backup/weekly"/>
      <history date="20240201120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE WARM" stamp1="2024-01-30 10:00:00" page="100" medium="WEEKLY">
          <medium name="WEEKLY" location="/backup/weekly"/>
        </entry>
      </history>
    </instance>
    <instance name="NEWDB" state="ONLINE">
      <operator name="dbm" password="dbm"/>
      <medium name="WEEKLY" location="/backup/weekly"/>
    </instance>
    <instance name="MAINT" state="ADMIN">
      <operator name="dbm" password="dbm"/>
      <medium name="WEEKLY" location="/backup/weekly"/>
      <history date="20240201120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE WARM" stamp1="2024-01-30 10:00:00" page="100" medium="WEEKLY">
          <medium name="WEEKLY" location="/backup/weekly"/>
        </entry>
      </history>
    </instance>
    <instance name="COLD" state="OFFLINE">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
  <server name="legacy" release="7.3.00.20">
    <instance name="OLDDB" state="ONLINE">
      <operator name="dbm" password="dbm"/>
      <medium name="WEEKLY" location="/backup/weekly"/>
    </instance>
  </server>
</zemsim>)")
                                 .toUtf8();
        return options;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_programFolder.isValid());
        // Progress every 100 ms, so that the simulated saves can be short.
        zemobjects::BackupState::SetShortestInterval(100);
        WizardWindowTest::SetUp();
    }
    void TearDown() override
    {
        WizardWindowTest::TearDown();
        // The interval is static and outlasts the fixture, so it is set back once the base has
        // shut down, or later tests in the process would keep the 100 ms.
        zemobjects::BackupState::SetShortestInterval(0);
    }
    void PrepareProgram() override { ASSERT_TRUE(zemviews::modScripting::CreateFileSystem()); }

    // Starts the wizard as the main window does: the connection on the command line, the
    // password as a line on standard input (none: no line).
    void Start(const QString &commandLine, std::optional<QString> standardInput = {},
               bool showWelcome = false)
    {
        StartIn(m_programFolder.path(), commandLine, std::move(standardInput), showWelcome);
    }
    // The instance on the simulator, with the operator name alone.
    QString Connection(const QString &instance, int server = 0)
    {
        return QStringLiteral("-n %1 -d %2 -u dbm").arg(Sim().Address(server), instance);
    }

    void ChooseType(int option)
    {
        QRadioButton *radio = Form()->pgcBackupType->optType[size_t(option)];
        ASSERT_TRUE(radio->isEnabled());
        // Eight pixels in lies on the radio's indicator; the middle of a wide button could lie
        // past its text, where a click does not count.
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
    }
    // The names the medium page lists, in order.
    QStringList MediaListed() const
    {
        QStringList names;
        auto *list = Form()->pgcBackupMedia->docMedia->lvwMedia();
        for (int index = 0; index < list->topLevelItemCount(); ++index)
            names.append(list->topLevelItem(index)->text(0));
        return names;
    }
    void ChooseMedium(const QString &name)
    {
        auto *list = Form()->pgcBackupMedia->docMedia->lvwMedia();
        const auto found = list->findItems(name, Qt::MatchExactly, 0);
        // Exactly one match is required, since the click goes to the first. It is sent to the
        // viewport, where item views take their mouse events and to which visualItemRect's
        // coordinates refer.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.front()).center());
    }
    // From the type page to the start page with an option and a medium.
    void WalkToStart(int option, const QString &medium)
    {
        // A failed assertion leaves this helper but not the test that called it. The way must be
        // type, medium, start: an option that leads over the purpose page or to the automatic log
        // page fails here.
        ASSERT_EQ(Shown(), 4);
        ChooseType(option);
        ASSERT_TRUE(Next());
        ASSERT_EQ(Shown(), 6);
        ChooseMedium(medium);
        ASSERT_TRUE(Next());
        ASSERT_EQ(Shown(), 7);
    }

private:
    // A fresh folder for each test, removed with the fixture, so that files written there do not
    // reach another test.
    QTemporaryDir m_programFolder;
};

} // namespace zembackup::testing
