// A new instance on the local server: the installation wizard's desktop road as the main
// window starts it, and the main window that hears of the new instance and connects to it
// with the logon the installer's summary names, without an error box.

#include "tests/e2e/E2ETesting_p.h"

#include "client/app/frmConnect.h"
#include "client/app/modZEM.h"
#include "settings/Configuration.h"
#include "wizards/configurator/RecorderProgram_p.h"
#include "wizards/installer/Application.h"
#include "wizards/installer/ctlWPGConfigType.h"
#include "wizards/installer/ctlWPGDesktop1.h"
#include "wizards/installer/ctlWPGDesktop2.h"
#include "wizards/installer/ctlWPGSummary.h"
#include "wizards/installer/frmMain.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace zemclient::e2e {
namespace {

const QString NewInstance = QStringLiteral("NEWDB");
const QString AdministratorPassword = QStringLiteral("Dba7pw");

// Replaces a line edit's text as a user does: select all, type.
void Type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

bool ClickFrameButton(zempagehost::Framework *frame, int button)
{
    QPushButton *push = frame ? frame->Button(button) : nullptr;
    if (!push || push->isHidden() || !push->isEnabled())
        return false;
    QTest::mouseClick(push, Qt::LeftButton);
    return true;
}

TEST_F(DemoScenario, InstallAnInstanceOnTheLocalServerAndConnectToItWithoutAnErrorBox)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    platform::win::ScriptedDialogs boxes;
    const AnnouncingTo announcing(window);

    // Instance -> Create starts the installation wizard without any instance's logon.
    QTemporaryDir programs;
    ASSERT_TRUE(programs.isValid());
    const zemconfigurator::testing::RecorderProgram started(programs.path(),
                                                            QStringLiteral("zeminstaller"));
    m_application->SetProgramFolder(programs.path());
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("&Create...")}));
    ASSERT_TRUE(started.WaitForRun());
    const QStringList arguments = started.Arguments();
    ASSERT_TRUE(arguments.contains(QStringLiteral("-createtype"))) << arguments.join(u' ').toStdString();
    EXPECT_EQ(arguments.at(arguments.indexOf(QStringLiteral("-createtype")) + 1),
              QStringLiteral("CREATE"));
    EXPECT_FALSE(arguments.contains(QStringLiteral("-u")));

    // The wizard as that program runs it, on its desktop road, the one preselected.
    QTemporaryDir installerFolder;
    QTemporaryDir areas;
    ASSERT_TRUE(installerFolder.isValid() && areas.isValid());
    zeminstaller::Application installer(installerFolder.path());
    const QString input = started.Input();
    installer.SetStandardInputReader([input]() -> std::optional<QString> {
        if (input.isEmpty())
            return std::nullopt;
        return input.endsWith(u'\n') ? input.chopped(1) : input;
    });
    installer.SetCommandLine(modZEM::CommandLineText(arguments));
    installer.ShowForm();
    zeminstaller::frmMain *form = installer.Form();
    ASSERT_TRUE(form);
    zempagehost::Framework *frame = installer.Framework();
    ASSERT_EQ(frame->SelectedPage(), 1); // the welcome page of a first start
    ASSERT_TRUE(ClickFrameButton(frame, zempagehost::wbtNext));
    ASSERT_EQ(frame->SelectedPage(), 2);
    auto *type = static_cast<zeminstaller::ctlWPGConfigType *>(form->Page(2));
    EXPECT_TRUE(type->optType[0]->isChecked());
    ASSERT_TRUE(ClickFrameButton(frame, zempagehost::wbtNext));
    ASSERT_EQ(frame->SelectedPage(), 3) << "the desktop road refused the demo's local server";
    auto *desktop = static_cast<zeminstaller::ctlWPGDesktop1 *>(form->Page(3));
    Type(desktop->txtDatabase, NewInstance);
    Type(desktop->txtSize, QStringLiteral("64"));
    Type(desktop->txtDBAPassword, AdministratorPassword);
    Type(desktop->txtDBAConfirm, AdministratorPassword);
    ASSERT_TRUE(ClickFrameButton(frame, zempagehost::wbtNext));
    ASSERT_EQ(frame->SelectedPage(), 4);
    // The areas in a folder of the test, not in the server's default place on this computer.
    auto *folders = static_cast<zeminstaller::ctlWPGDesktop2 *>(form->Page(4));
    Type(folders->txtDataArea, areas.filePath(QStringLiteral("data")));
    Type(folders->txtLogArea, areas.filePath(QStringLiteral("log")));
    ASSERT_TRUE(ClickFrameButton(frame, zempagehost::wbtNext));
    ASSERT_EQ(frame->SelectedPage(), 22);
    // The summary names the operator's logon the main window will need.
    const QStringList summary = static_cast<zeminstaller::ctlWPGSummary *>(form->Page(22))->Lines();
    EXPECT_TRUE(summary.contains(QStringLiteral(
        "Zemwork operator: ZEM (password of the database system administrator)")))
        << summary.join(u'\n').toStdString();

    ASSERT_TRUE(ClickFrameButton(frame, zempagehost::wbtUser));
    ASSERT_TRUE(WaitFor([&] { return frame->SelectedPage() == 24; }));
    EXPECT_EQ(frame->HeaderSubtitle(), QStringLiteral("Database instance created successfully."));
    for (const auto &call : boxes.Calls())
        ADD_FAILURE() << call.title.toStdString() << ": " << call.prompt.toStdString();

    // The main window hears of the instance without its password and takes the connect road:
    // no stored password, so it asks, and the operator's logon of the summary connects.
    WhenModal<frmConnect> asked([](frmConnect &dialog) {
        EXPECT_EQ(dialog.txtUser->text().toUpper(), QStringLiteral("ZEM"));
        dialog.txtPassword->setText(AdministratorPassword);
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    });
    ASSERT_TRUE(ClickFrameButton(frame, zempagehost::wbtClose));
    EXPECT_FALSE(installer.Form());
    ASSERT_TRUE(WaitFor([&] {
        const auto live = window->Context().LibDB();
        return live && live->Name().endsWith(u':' + NewInstance, Qt::CaseInsensitive);
    })) << "connected to: "
        << (window->Context().LibDB() ? window->Context().LibDB()->Name().toStdString() : "none");
    EXPECT_EQ(asked.Seen(), 1);
    const QString name = window->Context().LibDB()->Name();
    ASSERT_TRUE(m_application->Configuration()->GetDatabase(name)) << name.toStdString();
    EXPECT_EQ(ListedState(window, name), QStringLiteral("Online"));
    EXPECT_TRUE(WaitFor([&] { return PageText(window).contains(NewInstance); }))
        << PageText(window).toStdString();
    for (const auto &call : boxes.Calls())
        ADD_FAILURE() << call.title.toStdString() << ": " << call.prompt.toStdString();
}

} // namespace
} // namespace zemclient::e2e
