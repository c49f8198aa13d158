#pragma once

// A wizard's window as a user starts it: the program's application object on a command line and
// a line on standard input, the frame's buttons clicked as a user clicks them, and the
// announcements to the main program recorded. Base is the simulator fixture the wizard needs
// (zemsim::testing::SimulatorTest with the wizard's profile), App the wizard's Application:
//
//   class MaintenanceWindowTest
//       : public zemwizcommon::testing::WizardWindowTest<zemsim::testing::SimulatorTest, Application>
//   { ... Options() with the profile ... };
//   TEST_F(MaintenanceWindowTest, ...) {
//       StartIn({}, u"-n "_s + Sim().Address() + u" -d DB1 -u dbm"_s, u"dbm"_s, false);
//       EXPECT_EQ(Shown(), 5); ASSERT_TRUE(Next()); ...
//   }

#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "platform/ipc/testing/RecordingInstanceNotifier.h"
#include "platform/win/MsgBox.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/modDefaultConfig.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

namespace zemwizcommon::testing {

template <class Base, class App>
class WizardWindowTest : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        if (this->HasFatalFailure())
            return;
        PrepareProgram();
        if (this->HasFatalFailure())
            return;
        modDefaultConfig::ResetDefaultConfig();
        announcements = platform::ipc::testing::RecordingInstanceNotifier::InstallFactory();
    }
    void TearDown() override
    {
        if (app && app->Form())
            app->Form()->close();
        app.reset();
        platform::ipc::SetInstanceNotifierFactory({});
        Base::TearDown();
    }
    // What the program sets up before the first start, after the fixture's own set-up.
    virtual void PrepareProgram() {}

    // Starts the wizard as the main window does: the options on the command line, the password
    // as a line on standard input (none: no line).
    void StartIn(const QString &programFolder, const QString &commandLine,
                 std::optional<QString> standardInput, bool showWelcome)
    {
        app = std::make_unique<App>(programFolder);
        app->SetStandardInputReader([standardInput] { return standardInput; });
        app->Settings()->SetShowWelcome(showWelcome);
        app->SetCommandLine(commandLine);
        app->ShowForm();
        ASSERT_NE(app->Form(), nullptr);
    }

    auto *Form() const { return app->Form(); }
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
    // Waits until the frame shows the page; false after the timeout.
    bool WaitForPage(qint32 page, int timeoutMs = 20000)
    {
        return QTest::qWaitFor([&] { return app->Framework() && Shown() == page; }, timeoutMs);
    }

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
    std::unique_ptr<App> app;
};

} // namespace zemwizcommon::testing
