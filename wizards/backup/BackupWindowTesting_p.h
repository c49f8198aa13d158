#pragma once

// The backup wizard's window as a user starts it, against a simulated server with a backup
// history, data, log and automatic log media.

#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "platform/controls/ListView.h"
#include "platform/ipc/testing/RecordingInstanceNotifier.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/backup/ZEMDocMedia.h"
#include "views/core/modScripting.h"
#include "wizards/backup/Application.h"
#include "wizards/backup/ctlWPGBackupMedia.h"
#include "wizards/backup/ctlWPGBackupType.h"
#include "wizards/backup/frmMain.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/modDefaultConfig.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace zembackup::testing {

class BackupWindowTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QStringLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE" backupPages="4000" backupMs="3000">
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
        SimulatorTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(zemviews::modScripting::CreateFileSystem());
        zemwizcommon::modDefaultConfig::ResetDefaultConfig();
        announcements = platform::ipc::testing::RecordingInstanceNotifier::InstallFactory();
    }
    void TearDown() override
    {
        if (app && app->Form())
            app->Form()->close();
        app.reset();
        platform::ipc::SetInstanceNotifierFactory({});
        SimulatorTest::TearDown();
    }

    // Starts the wizard as the main window does: the connection on the command line, the
    // password as a line on standard input (none: no line).
    void Start(const QString &commandLine, std::optional<QString> standardInput = {},
               bool showWelcome = false)
    {
        app = std::make_unique<Application>(m_programFolder.path());
        app->SetStandardInputReader([standardInput] { return standardInput; });
        app->Settings()->SetShowWelcome(showWelcome);
        app->SetCommandLine(commandLine);
        app->ShowForm();
        ASSERT_NE(app->Form(), nullptr);
    }
    // The instance on the simulator, with the operator name alone.
    QString Connection(const QString &instance, int server = 0)
    {
        return QStringLiteral("-n %1 -d %2 -u dbm").arg(Sim().Address(server), instance);
    }

    frmMain *Form() const { return app->Form(); }
    zempagehost::Framework *Frame() const { return app->Framework(); }
    qint32 Shown() const { return Frame()->SelectedPage(); }
    QPushButton *Button(int button) const { return Frame()->Button(button); }
    // Clicks a frame button as the user does; false when it is not there to click.
    bool Click(int button)
    {
        QPushButton *push = Button(button);
        if (!push || push->isHidden() || !push->isEnabled())
            return false;
        QTest::mouseClick(push, Qt::LeftButton);
        return true;
    }
    bool Next() { return Click(zempagehost::wbtNext); }
    bool Back() { return Click(zempagehost::wbtBack); }
    bool User() { return Click(zempagehost::wbtUser); }
    bool Cancel() { return Click(zempagehost::wbtCancel); }
    int State(int button) const { return Frame()->ButtonState(button); }

    void ChooseType(int option)
    {
        QRadioButton *radio = Form()->pgcBackupType->optType[size_t(option)];
        ASSERT_TRUE(radio->isEnabled());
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
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.front()).center());
    }
    // From the type page to the start page with an option and a medium.
    void WalkToStart(int option, const QString &medium)
    {
        ASSERT_EQ(Shown(), 4);
        ChooseType(option);
        ASSERT_TRUE(Next());
        ASSERT_EQ(Shown(), 6);
        ChooseMedium(medium);
        ASSERT_TRUE(Next());
        ASSERT_EQ(Shown(), 7);
    }

    std::vector<QStringList> Announced(const char *member) const
    {
        std::vector<QStringList> found;
        for (const auto &announcement : *announcements) {
            if (announcement.member == QString::fromLatin1(member))
                found.push_back(announcement.arguments);
        }
        return found;
    }

    platform::win::ScriptedDialogs dialogs;
    std::shared_ptr<std::vector<platform::ipc::testing::Announcement>> announcements;
    std::unique_ptr<Application> app;

private:
    QTemporaryDir m_programFolder;
};

} // namespace zembackup::testing
