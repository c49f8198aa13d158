// The hot standby task of the configuration wizard from the main window: its hot standby
// command starts the wizard with the task and the password line, the wizard enables hot
// standby on the offline instance, and the main window learns of the virtual server's
// registration.

#include "tests/e2e/E2ETesting_p.h"

#include "client/app/modZEM.h"
#include "objects/configuration/HotStandby.h"
#include "objects/session/Database.h"
#include "platform/ipc/InstanceNotifier.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "wizards/configurator/Application.h"
#include "wizards/configurator/RecorderProgram_p.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/frmMain.h"
#include "wizards/configurator/pages/ctlWPGFinish.h"
#include "wizards/configurator/pages/ctlWPGHotStandby1.h"

#include "controls/label/Label.h"

#include <QCheckBox>
#include <QPointer>
#include <QTemporaryDir>

namespace zemclient::e2e {
namespace {

// Hands the wizard's registration and refresh announcements to the main window, as the
// session bus does between the programs.
class RegisterNotifier final : public platform::ipc::InstanceNotifier
{
public:
    explicit RegisterNotifier(frmZEM *window) : m_window(window) {}
    void AnnounceInstalled(const QString &, const QString &, const QString &) override {}
    void AnnounceRefresh(const QString &name) override
    {
        if (m_window)
            m_window->DBRefresh(name);
    }
    void AnnounceRegister(const QString &name, const QString &user,
                          const QString &password) override
    {
        if (m_window)
            m_window->DBRegister(name, user, password);
    }
    void AnnouncePasswordChanged(const QString &, const QString &, const QString &) override {}
    void AnnounceRefreshed(const QString &) override {}
    void AnnounceWizardClose(qint32) override {}

private:
    QPointer<frmZEM> m_window;
};

TEST_F(DemoScenario, EnableHotStandbyFromTheHotStandbyCommandAndFindTheVirtualServerRegistered)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    const QString instance = Instance(1, QStringLiteral("PRODQA"));
    ASSERT_TRUE(Connect(window, QStringLiteral("Test"), instance));
    platform::ipc::SetInstanceNotifierFactory(
        [window] { return std::make_unique<RegisterNotifier>(window); });

    // Hot standby is enabled and disabled only while the instance is OFFLINE.
    platform::win::ScriptedDialogs dialogs;
    for (int i = 0; i < 3; ++i)
        dialogs.Answer(platform::win::vbYes);
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Actions"), QStringLiteral("&Offline")}));
    ASSERT_TRUE(WaitFor([&] { return ListedState(window, instance).startsWith(u"Offline"); }))
        << ListedState(window, instance).toStdString();

    // The command starts the program of wizard 3 from the program folder.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const zemconfigurator::testing::RecorderProgram started(folder.path(),
                                                            QStringLiteral("zemconfigurator"));
    m_application->SetProgramFolder(folder.path());
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Confi&guration"),
                                QStringLiteral("&Hot Standby...")}));
    ASSERT_TRUE(started.WaitForRun());
    const QStringList arguments = started.Arguments();
    ASSERT_TRUE(arguments.contains(QStringLiteral("-configtype")));
    EXPECT_EQ(arguments.at(arguments.indexOf(QStringLiteral("-configtype")) + 1),
              QStringLiteral("HSS"));
    ASSERT_TRUE(started.Input().endsWith(u'\n'));

    // The wizard as that program runs it.
    auto wizard = std::make_unique<zemconfigurator::Application>();
    const QString password = started.Input().chopped(1);
    wizard->SetStandardInputReader([password] { return std::optional<QString>(password); });
    wizard->SetCommandLine(modZEM::CommandLineText(arguments));
    wizard->ShowForm();
    zemconfigurator::frmMain *form = wizard->Form();
    ASSERT_TRUE(form);
    zempagehost::Framework *frame = wizard->Framework();
    ASSERT_EQ(frame->SelectedPage(), 10);
    QTest::mouseClick(frame->Button(zempagehost::wbtNext), Qt::LeftButton);
    ASSERT_EQ(frame->SelectedPage(), 11);
    EXPECT_FALSE(frame->Button(zempagehost::wbtNext)->isEnabled());
    QTest::mouseClick(form->pgcHotStandby1->chkHotStandby, Qt::LeftButton, {}, QPoint(8, 8));
    ASSERT_TRUE(frame->Button(zempagehost::wbtNext)->isEnabled());
    QTest::mouseClick(frame->Button(zempagehost::wbtNext), Qt::LeftButton);
    ASSERT_EQ(frame->SelectedPage(), 17); // OFFLINE already: the start page
    QTest::mouseClick(frame->Button(zempagehost::wbtUser), Qt::LeftButton);
    ASSERT_EQ(frame->SelectedPage(), 19);
    EXPECT_EQ(frame->HeaderSubtitle(),
              QStringLiteral("Changes for the Hot Standby successfully finished."));
    EXPECT_TRUE(form->pgcFinish->lblInfo->Text().contains(u"Hot Standby System is enabled."))
        << form->pgcFinish->lblInfo->Text().toStdString();
    const QString official = wizard->Data()->Database()->HotStandby()->OfficialNode();
    ASSERT_FALSE(official.isEmpty());
    QTest::mouseClick(frame->Button(zempagehost::wbtClose), Qt::LeftButton);
    EXPECT_FALSE(wizard->Form());
    wizard.reset();
    platform::ipc::SetInstanceNotifierFactory({});

    // The main window keeps the virtual server with this instance and the logon.
    const QString registered = official + u':' + QStringLiteral("PRODQA");
    ASSERT_NE(registered.toUpper(), instance.toUpper()); // a new entry, not the connected one
    const auto entry = m_application->Configuration()->GetDatabase(registered);
    ASSERT_TRUE(entry) << registered.toStdString();
    EXPECT_EQ(entry->Username().toUpper(), QStringLiteral("DBM"));
}

} // namespace
} // namespace zemclient::e2e
