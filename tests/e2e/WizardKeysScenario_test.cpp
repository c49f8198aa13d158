// Enter in every wizard's window, on the button that holds the focus, however the focus came
// there: each wizard is started as the main window starts it and driven with the keys and clicks
// a user gives, through the window's own key routing.

#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/core/modScripting.h"
#include "wizards/backup/Application.h"
#include "wizards/common/WizardApplication.h"
#include "wizards/common/WizardWindow.h"
#include "wizards/common/clsSettings.h"
#include "wizards/configurator/Application.h"
#include "wizards/installer/Application.h"
#include "wizards/maintenance/Application.h"
#include "wizards/recovery/Application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

using namespace zempagehost;
using zemwizcommon::WizardApplication;

class WizardKeysScenarioTest : public zemsim::testing::SimulatorTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="DB1" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)");
        return options;
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_programFolder.isValid());
        SimulatorTest::SetUp();
        ASSERT_TRUE(zemviews::modScripting::CreateFileSystem());
    }

    using Factory = std::function<std::unique_ptr<WizardApplication>(const QString &)>;
    template <class App> static Factory Make()
    {
        return [](const QString &folder) { return std::make_unique<App>(folder); };
    }
    // The wizard on its welcome page, with the connection but no password.
    std::unique_ptr<WizardApplication> Start(const Factory &factory)
    {
        auto app = factory(m_programFolder.path());
        app->SetStandardInputReader([] { return std::optional<QString>(); });
        app->Settings()->SetShowWelcome(true);
        app->SetCommandLine(u"-n "_s + Sim().Address() + u" -d DB1 -u dbm"_s);
        app->ShowForm();
        return app;
    }

    platform::win::ScriptedDialogs dialogs;

private:
    QTemporaryDir m_programFolder;
};

// The before-events of the frame's buttons, in the order raised.
QStringList *Record(Framework *frame)
{
    auto *events = new QStringList;
    QObject::connect(frame, &QObject::destroyed, [events] { delete events; });
    const auto before = [events](const char *name) {
        return [events, name](bool &) { events->append(QString::fromLatin1(name)); };
    };
    QObject::connect(frame, &Framework::BackClickBefore, frame, before("Back"));
    QObject::connect(frame, &Framework::NextClickBefore, frame, before("Next"));
    QObject::connect(frame, &Framework::FinishClickBefore, frame, before("Finish"));
    QObject::connect(frame, &Framework::UserClickBefore, frame, before("User"));
    QObject::connect(frame, &Framework::User2ClickBefore, frame, before("User2"));
    QObject::connect(frame, &Framework::CancelClickBefore, frame, before("Cancel"));
    QObject::connect(frame, &Framework::CloseClickBefore, frame, before("Close"));
    QObject::connect(frame, &Framework::HelpClick, frame, [events] { events->append("Help"); });
    return events;
}

const char *const ButtonNames[8]
    = {"Back", "Next", "Finish", "User", "Cancel", "Close", "Help", "User2"};

// Tab (or Shift+Tab) pressed in the window until the focus is on the target; false when it
// never comes there.
bool TabTo(QWidget *window, QWidget *target, Qt::KeyboardModifiers modifiers)
{
    for (int press = 0; press < 40 && QApplication::focusWidget() != target; ++press)
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab, modifiers);
    return QApplication::focusWidget() == target;
}

// Enter acts on the frame button that has the focus, and on no other, in every wizard: the focus
// tabbed there from the welcome page's text, tabbed back there with Shift+Tab, or tabbed there on
// the page that a click on Next showed.
TEST_F(WizardKeysScenarioTest, EnterClicksTheFocusedFrameButtonInEveryWizard)
{
    const std::pair<const char *, Factory> wizards[] = {
        {"installer", Make<zeminstaller::Application>()},
        {"backup", Make<zembackup::Application>()},
        {"maintenance", Make<zemmaintenance::Application>()},
        {"configurator", Make<zemconfigurator::Application>()},
        {"recovery", Make<zemrecovery::Application>()},
    };
    const struct
    {
        const char *name;
        bool clickNext;
        Qt::KeyboardModifiers tab;
    } roads[] = {
        {"Tab from a field", false, Qt::NoModifier},
        {"a click on Next, then Tab", true, Qt::NoModifier},
        {"Shift+Tab from a field", false, Qt::ShiftModifier},
    };
    for (const auto &[wizard, factory] : wizards) {
        for (const auto &road : roads) {
            int acted = 0; // buttons on screen that could act
            for (int button = 0; button < 8; ++button) {
                SCOPED_TRACE(std::string(wizard) + ", " + road.name + ", " + ButtonNames[button]);
                auto app = Start(factory);
                ASSERT_TRUE(app->Window());
                zemwizcommon::WizardWindow *window = app->Window();
                ASSERT_TRUE(QTest::qWaitForWindowActive(window));
                Framework *frame = app->Framework();
                ASSERT_EQ(frame->SelectedPage(), 1);
                if (road.clickNext) {
                    QTest::mouseClick(frame->Button(wbtNext), Qt::LeftButton);
                    ASSERT_EQ(frame->SelectedPage(), 2);
                }
                QPushButton *target = frame->Button(button);
                if (frame->ButtonState(button) != wbsEnabled) {
                    window->close();
                    continue;
                }
                ++acted;
                const QStringList *events = Record(frame);
                ASSERT_TRUE(TabTo(window, target, road.tab));
                EXPECT_TRUE(target->isDefault());
                QTest::keyClick(window->windowHandle(), Qt::Key_Return);
                EXPECT_EQ(events->join(u", "_s).toStdString(), ButtonNames[button]);
                if (app->Window())
                    app->Window()->close();
            }
            EXPECT_GE(acted, 2) << wizard << ", " << road.name;
        }
    }
}

} // namespace
