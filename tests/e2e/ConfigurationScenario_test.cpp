// The configuration wizard from the main window: its log settings command starts the wizard
// with the task and the password line, the wizard changes the log mode, and the main window's
// parameter page shows the new setting.

#include "tests/e2e/E2ETesting_p.h"

#include "client/app/modZEM.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/ZemApiClient.h"
#include "views/configuration/ZEMDocDevSpaces.h"
#include "views/configuration/frmPPGVolume.h"
#include "wizards/common/clsSettings.h"
#include "wizards/configurator/Application.h"
#include "wizards/configurator/RecorderProgram_p.h"
#include "wizards/configurator/frmMain.h"
#include "wizards/configurator/pages/ctlWPGFinish.h"
#include "wizards/configurator/pages/ctlWPGLogMode2.h"
#include "wizards/configurator/pages/ctlWPGLogSettings.h"

#include "controls/label/Label.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace zemclient::e2e {
namespace {

// Runs the wizard inside the test process: the recorder that the menu command starts keeps the
// arguments and the input line, and these are handed to an Application object. The change thus
// travels from the main window to the wizard to the server and back to the main window's page.
TEST_F(DemoScenario, ChangeTheLogModeFromTheLogSettingsCommandAndFindItOnTheParameterPage)
{
    frmZEM *window = Start();
    ASSERT_TRUE(window);
    const QString instance = Instance(1, QStringLiteral("PRODDB"));
    ASSERT_TRUE(Connect(window, QStringLiteral("Production"), instance));
    zemsim::testing::ZemApiClient server(Sim().Address(1), QStringLiteral("PRODDB"),
                                         QStringLiteral("dbm,dbm"));
    // Pins the start value on a separate connection. Without it the YES at the end could have been
    // there from the beginning.
    ASSERT_TRUE(server.Run(QStringLiteral("param_getvalue LOG_MIRRORED")).contains(u"NO"));

    // The command starts the program of wizard 3 from the program folder.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The recorder has to lie in the folder under the name zemconfigurator before the menu command
    // runs, as the command looks for the program there.
    const zemconfigurator::testing::RecorderProgram started(folder.path(),
                                                            QStringLiteral("zemconfigurator"));
    m_application->SetProgramFolder(folder.path());
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("Confi&guration"),
                                QStringLiteral("&Log Settings...")}));
    ASSERT_TRUE(started.WaitForRun());
    const QStringList arguments = started.Arguments();
    EXPECT_TRUE(arguments.contains(QStringLiteral("-configtype")));
    EXPECT_EQ(arguments.at(arguments.indexOf(QStringLiteral("-configtype")) + 1),
              QStringLiteral("LOG"));
    EXPECT_FALSE(arguments.join(u' ').contains(QStringLiteral("dbm,"))); // no password there
    // The line end is asserted because the password is taken further down by chopping exactly one
    // character.
    ASSERT_TRUE(started.Input().endsWith(u'\n'));

    // The wizard as that program runs it.
    platform::win::ScriptedDialogs dialogs; // the restart question: Yes
    auto wizard = std::make_unique<zemconfigurator::Application>();
    const QString password = started.Input().chopped(1);
    // The lambda holds its own copy of the password. Reader and command line are both set before
    // ShowForm, so the form opens with the task and the logon in place.
    wizard->SetStandardInputReader([password] { return std::optional<QString>(password); });
    wizard->SetCommandLine(modZEM::CommandLineText(arguments));
    wizard->ShowForm();
    zemconfigurator::frmMain *form = wizard->Form();
    ASSERT_TRUE(form);
    zempagehost::Framework *frame = wizard->Framework();
    ASSERT_EQ(frame->SelectedPage(), 5); // -configtype switched the welcome page off
    // A radio button reacts on its indicator and text, not on its whole width, so the click goes
    // near the left edge instead of the middle.
    QTest::mouseClick(form->pgcLogSetting->optLogSetting[0], Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseClick(frame->Button(zempagehost::wbtNext), Qt::LeftButton);
    ASSERT_EQ(frame->SelectedPage(), 6);
    QTest::mouseClick(frame->Button(zempagehost::wbtNext), Qt::LeftButton);
    ASSERT_EQ(frame->SelectedPage(), 7);
    // The log mode can't be applied yet: the mirror has no location. The same button is checked
    // again once the property page has been confirmed.
    EXPECT_FALSE(frame->Button(zempagehost::wbtUser)->isEnabled());
    // The mirror of the log volume, entered on its property page.
    WhenModal<zemviews::frmPPGVolume> volumePage([](zemviews::frmPPGVolume &page) {
        page.MirrorLocationBox()->setText(QStringLiteral("/var/opt/zem/mlog/PRODDB/DISKL001"));
        ASSERT_TRUE(page.ButtonOK()->isEnabled());
        QTest::mouseClick(page.ButtonOK(), Qt::LeftButton);
    });
    zemviews::ZEMDocDevSpaces *volumes = form->pgcLogMode2->docVolumes;
    platform::controls::ListItem *row = volumes->List()->ListItems().Find(QStringLiteral("LOG001"));
    ASSERT_TRUE(row);
    volumes->List()->setCurrentItem(row);
    // Making the row current involves no mouse click, so the test sends the click signal itself
    // before it asks for the properties.
    emit volumes->List()->ItemClick(row);
    volumes->Command(zemviews::cmdVolumeProperties);
    // Both conditions are needed: the handler may have run while the page is still closing, and
    // the wizard behind a modal page takes no clicks.
    ASSERT_TRUE(
        WaitFor([&] { return volumePage.Seen() == 1 && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(frame->Button(zempagehost::wbtUser)->isEnabled());
    QTest::mouseClick(frame->Button(zempagehost::wbtUser), Qt::LeftButton);
    ASSERT_EQ(frame->SelectedPage(), 19);
    EXPECT_EQ(frame->HeaderSubtitle(),
              QStringLiteral("Changes to log settings successfully finished."));
    EXPECT_TRUE(
        form->pgcFinish->lblInfo->Text().contains(QStringLiteral("<b>Mirrored</b> log area.")))
        << form->pgcFinish->lblInfo->Text().toStdString();
    ASSERT_FALSE(dialogs.Calls().empty());
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Set the Log Mode"));
    QTest::mouseClick(frame->Button(zempagehost::wbtClose), Qt::LeftButton);
    // Closing has ended the form, so form, frame and volumes must not be used from here on.
    EXPECT_FALSE(wizard->Form());
    wizard.reset();

    // The main window reads the parameter anew on its parameter page.
    ASSERT_TRUE(Choose(window, {QStringLiteral("&Instance"), QStringLiteral("In&formation"),
                                QStringLiteral("&Parameters")}));
    ASSERT_TRUE(WaitFor([&] { return PageText(window).contains(QStringLiteral("LOG_MIRRORED")); }))
        << PageText(window).toStdString();
    const QString page = PageText(window);
    // Name and value stand on consecutive lines of the page text, so this ties YES to LOG_MIRRORED
    // and not to some other parameter.
    EXPECT_TRUE(page.contains(QStringLiteral("LOG_MIRRORED\nYES"))) << page.toStdString();
}

} // namespace
} // namespace zemclient::e2e
