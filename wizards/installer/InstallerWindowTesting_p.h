#pragma once

// The installation wizard's window as a user starts it, against a local simulated server.

#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "platform/ipc/testing/RecordingInstanceNotifier.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/core/modScripting.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/modDefaultConfig.h"
#include "wizards/installer/Application.h"
#include "wizards/installer/frmMain.h"
#include "wizards/installer/WizardTesting_p.h"
#include "wizards/installer/modMain.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace zeminstaller::testing {

class InstallerWindowTest : public LocalServerTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QStringLiteral(R"(<?xml version="1.0"?>
<zemsim>
  <server name="localhost" release="7.6.00.10" os="UNIX" sysname="Linux"
          instroot="/opt/zem/7.6.00" indepDataPath="%1" packetSize="32768">
    <instance name="TAKEN" type="OLTP" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)")
                                 .arg(IndepPath())
                                 .toUtf8();
        return options;
    }

    void SetUp() override
    {
        LocalServerTest::SetUp();
        if (HasFatalFailure())
            return;
        zemwizcommon::modDefaultConfig::ResetDefaultConfig();
        announcements = platform::ipc::testing::RecordingInstanceNotifier::InstallFactory();
    }
    void TearDown() override
    {
        if (app && app->Form())
            app->Form()->close();
        app.reset();
        platform::ipc::SetInstanceNotifierFactory({});
        LocalServerTest::TearDown();
    }

    // Starts the wizard with a command line; standard input gives nothing.
    void Start(const QString &commandLine = QString(), bool showWelcome = true)
    {
        app = std::make_unique<Application>(ProgramFolder());
        app->SetStandardInputReader([] { return std::optional<QString>(); });
        app->Settings()->SetShowWelcome(showWelcome);
        app->SetCommandLine(commandLine);
        app->ShowForm();
        ASSERT_NE(app->Form(), nullptr);
    }

    frmMain *Form() const { return app->Form(); }
    zempagehost::Framework *Frame() const { return app->Framework(); }
    qint32 Shown() const { return Frame()->SelectedPage(); }
    // Clicks a frame button as the user does; false when it is not there to click.
    bool Click(int button)
    {
        QPushButton *push = Frame()->Button(button);
        if (!push || push->isHidden() || !push->isEnabled())
            return false;
        QTest::mouseClick(push, Qt::LeftButton);
        return true;
    }
    bool Next() { return Click(zempagehost::wbtNext); }
    bool Back() { return Click(zempagehost::wbtBack); }
    bool User() { return Click(zempagehost::wbtUser); }

    // The recorded announcements of one kind, their arguments.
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
};

} // namespace zeminstaller::testing
