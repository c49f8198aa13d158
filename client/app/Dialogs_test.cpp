// The start-up dialogs on their own, the file information, the help window and the probe of
// the client library.

#include "client/app/AppTesting_p.h"
#include "client/app/Application.h"
#include "client/app/File.h"
#include "client/app/HelpWindow.h"
#include "client/app/clsHTMLHelp.h"
#include "client/app/frmAbout.h"
#include "client/app/frmCommError.h"
#include "client/app/frmConnect.h"
#include "client/app/frmError.h"
#include "client/app/modZEM.h"
#include "common/clsCmdLine.h"
#include "common/clsCmdLineOpt.h"
#include "platform/win/MsgBox.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace zemclient {
namespace {

using platform::testing::BinDir;

// Fills a dialog with the fixed database DEMO and user dbm and hands the same object back; the
// caller keeps ownership. Encryption is asked for here, so a test that finds the box unchecked has
// seen the dialog override the request. The dialog is neither shown nor run.
frmConnect &Prepared(frmConnect &dialog, const QString &server = QString(),
                     bool lockServer = false, bool lockDatabase = false,
                     bool encryptionAvailable = true)
{
    dialog.Prepare(server, 0, QStringLiteral("DEMO"), QStringLiteral("dbm"), QString(), true,
                   false, lockServer, lockDatabase, false, false, false, encryptionAvailable);
    return dialog;
}

TEST(frmConnectTest, ServerTextSplitsIntoHostAndPortWhenItLosesTheFocus)
{
    // A colon splits the text only when digits alone follow it: "dbhost:7210" gives port 7210,
    // while "dbhost:72a0" stays whole and leaves the port alone. Surrounding blanks are dropped. A
    // colon with nothing behind it goes away without touching the port.
    const struct
    {
        const char *typed, *server, *port;
    } cases[] = {
        {"dbhost:7210", "dbhost", "7210"},
        {"dbhost:72a0", "dbhost:72a0", "99"},
        {" dbhost ", "dbhost", "99"},
        {"dbhost:", "dbhost", "99"},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.typed);
        frmConnect dialog;
        Prepared(dialog);
        // The port starts at 99, so an untouched field can be told from one that the split has
        // written or emptied.
        dialog.txtPort->setText(QStringLiteral("99"));
        dialog.txtServer->setText(QLatin1StringView(entry.typed));
        // The dialog is never shown, so no field really holds the focus; the event is sent by hand
        // to run the same handling as leaving the field.
        QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(dialog.txtServer, &leave);
        EXPECT_EQ(dialog.txtServer->text(), QLatin1StringView(entry.server));
        EXPECT_EQ(dialog.txtPort->text(), QLatin1StringView(entry.port));
    }
}

TEST(frmConnectTest, PortTakesDigitsOnlyAndALargeOneIsRefused)
{
    frmConnect dialog;
    Prepared(dialog);
    dialog.show();
    dialog.txtPort->setFocus();
    // Real key events are used because the filter works on typing: of "7a2-0 1" the letter, the
    // minus sign and the blank are dropped and 7201 remains. Backspace must still get through the
    // same filter.
    QTest::keyClicks(dialog.txtPort, QStringLiteral("7a2-0 1"));
    EXPECT_EQ(dialog.txtPort->text(), QStringLiteral("7201"));
    QTest::keyClick(dialog.txtPort, Qt::Key_Backspace);
    EXPECT_EQ(dialog.txtPort->text(), QStringLiteral("720"));

    QString server, database, user, password;
    qint32 port = 0;
    bool encryption = false, store = false;
    // The blanks around the password are there to show that Collect trims it: "  pw  " comes back
    // as "pw".
    dialog.txtPassword->setText(QStringLiteral("  pw  "));
    dialog.txtPort->setText(QStringLiteral("12x")); // pasted text is not filtered
    ASSERT_TRUE(dialog.Collect(server, port, database, user, password, encryption, store));
    // The digits up to the first other character count, so "12x" is read as 12 and not refused.
    EXPECT_EQ(port, 12);
    EXPECT_EQ(password, QStringLiteral("pw"));
    // Ten digits pass the digit filter, but the value is above 2147483647, the largest number the
    // qint32 port can hold, so Collect returns false.
    dialog.txtPort->setText(QStringLiteral("9999999999"));
    EXPECT_FALSE(dialog.Collect(server, port, database, user, password, encryption, store));
    // Installed before the click, so that the box raised for the refused port is recorded in Calls
    // instead of waiting for a user.
    platform::win::ScriptedDialogs boxes;
    dialog.cmdOK->click();
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(dialog.ResultCode(), 0) << "the dialog stays open";
}

TEST(frmConnectTest, LocksEncryptionAndFirstFocus)
{
    frmConnect locked;
    // Both locks are on: server, port and database become read-only and the database button
    // disappears, while the user stays editable. The lock of the server covers the port as well.
    Prepared(locked, QStringLiteral("dbhost"), true, true);
    EXPECT_TRUE(locked.txtServer->isReadOnly());
    EXPECT_TRUE(locked.txtPort->isReadOnly());
    EXPECT_TRUE(locked.txtDatabase->isReadOnly());
    EXPECT_FALSE(locked.txtUser->isReadOnly());
    EXPECT_TRUE(locked.cmdDatabase->isHidden());
    // A locked field takes the dialog's button colour as its background, so that it looks
    // different from one that can be edited.
    EXPECT_EQ(locked.txtServer->palette().color(QPalette::Base),
              locked.palette().color(QPalette::Button));
    EXPECT_TRUE(locked.chkEncryption->isEnabled());
    EXPECT_TRUE(locked.chkEncryption->isChecked());
    locked.show();
    // The focus is settled while events are handled after show, so they must run before
    // focusWidget is asked. Server, database and user are already filled in, and the password
    // field is the one expected to wait for input.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), locked.txtPassword);

    frmConnect local;
    Prepared(local);
    EXPECT_FALSE(local.chkEncryption->isEnabled()) << "no server, no encryption";
    // The check box follows the server text at once; no focus change and no second Prepare is
    // needed to enable it.
    local.txtServer->setText(QStringLiteral("dbhost"));
    EXPECT_TRUE(local.chkEncryption->isEnabled());

    frmConnect without;
    // The last argument says that encryption is not available. The box is then hidden and
    // unchecked although Prepared asks for encryption, so the request cannot slip through to the
    // result.
    Prepared(without, QStringLiteral("dbhost"), false, false, false);
    EXPECT_TRUE(without.chkEncryption->isHidden());
    EXPECT_FALSE(without.chkEncryption->isChecked());
    EXPECT_EQ(without.chkEncryption->text(), QStringLiteral("Encryption not available."));
}

TEST(frmConnectTest, CloseBoxAndEscapeAreCancel)
{
    // Both ways out must behave the same, so one body runs for the close box and for Escape.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "escape" : "close box");
        QString server, database = QStringLiteral("DEMO"), user = QStringLiteral("dbm"),
                        password = QStringLiteral("pw");
        qint32 port = 0;
        bool encryption = false, store = false;
        // Registered before Options is called, because Options blocks until its dialog is closed;
        // the callback is what closes it.
        testing::WhenModal<frmConnect>([escape](frmConnect *dialog) {
            // The user is edited before the dialog is left. Without an edit the check below would
            // pass even if Cancel wrote the fields back.
            dialog->txtUser->setText(QStringLiteral("changed"));
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
        });
        EXPECT_FALSE(frmConnect::Options(server, port, database, user, password, encryption, store));
        EXPECT_EQ(user, QStringLiteral("dbm")) << "nothing is written back";
    }
}

TEST(frmAboutTest, SplashClosesByItsTimerOrAClickWhenAllowed)
{
    frmAbout ignoring;
    ignoring.SetSplash(true);
    // The delay is far longer than the test runs, so the timer cannot close the window and only
    // the click or the key could.
    ignoring.SetDelay(100000);
    ignoring.show();
    QTest::mouseClick(&ignoring, Qt::LeftButton);
    QTest::keyClick(&ignoring, Qt::Key_Escape);
    EXPECT_TRUE(ignoring.isVisible()) << "clicks and keys do nothing without OnClickClose";
    EXPECT_FALSE(ignoring.cmdClose->isVisible());
    EXPECT_FALSE(ignoring.imgClose->isVisible());

    frmAbout timed;
    timed.SetSplash(true);
    timed.SetDelay(50);
    timed.show();
    // qWaitFor runs the event loop, without which the timer could not fire. The 5000 ms are only
    // the upper limit; the wait ends as soon as the window is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !timed.isVisible(); }, 5000));

    frmAbout clickable;
    clickable.SetSplash(true);
    clickable.SetDelay(100000);
    clickable.SetOnClickClose(true);
    clickable.show();
    // The click lands on a label inside the window and not on the window itself, so clicks on
    // child widgets have to close the splash too.
    QTest::mouseClick(clickable.lblVersion, Qt::LeftButton);
    EXPECT_FALSE(clickable.isVisible());
    // Closing by a click must also stop the timer, or it would still fire later on a window that
    // is already closed.
    EXPECT_FALSE(clickable.timSplash->isActive());
}

TEST(frmAboutTest, VersionComesFromTheProgramFile)
{
    frmAbout about;
    // The number in front is the one FileTest expects for the program file, so a new program
    // version means changing both tests.
    EXPECT_EQ(about.VersionText(), QStringLiteral("Version 7.6.00.01  (104417)"));
}

TEST(frmCommErrorTest, SaysWhatBrokeAndReturnsTheChoice)
{
    // The three click actions come first and in the order of the buttons array below, because
    // their values index it. A new key action belongs after ClickCancel.
    enum Act { ClickReconnect, ClickUnregister, ClickCancel, PressEnter, PressEscape };
    const struct
    {
        Act act;
        qint32 result;
    } cases[] = {{ClickReconnect, frmCommError::ResultReconnect},
                 {ClickUnregister, frmCommError::ResultUnregister},
                 {ClickCancel, frmCommError::ResultCancel},
                 {PressEnter, frmCommError::ResultReconnect},
                 {PressEscape, frmCommError::ResultCancel}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(int(entry.act));
        QString caption, info;
        testing::WhenModal<frmCommError>([&](frmCommError *dialog) {
            // The texts are copied while the dialog is open, since CommError hands back nothing
            // but the choice. They are compared after it has returned.
            caption = dialog->windowTitle();
            info = dialog->lblInfo->text();
            QPushButton *buttons[] = {dialog->cmdReconnect, dialog->cmdUnregister,
                                      dialog->cmdCancel};
            if (entry.act <= ClickCancel)
                QTest::mouseClick(buttons[entry.act], Qt::LeftButton);
            else
                QTest::keyClick(dialog, entry.act == PressEnter ? Qt::Key_Return : Qt::Key_Escape);
        });
        // CommError runs the dialog modally and returns the result of the action played by the
        // callback. Enter counts as Reconnect and Escape as Cancel.
        EXPECT_EQ(frmCommError::CommError("dbhost:DEMO", "dbhost", "DEMO"), entry.result);
        EXPECT_EQ(caption, "Reconnect/Unregister database 'dbhost:DEMO'?");
        EXPECT_EQ(info, "The communication to the ZEM-Server was broken. Choose Reconnect to try "
                        "reconnect to 'DEMO' on server 'dbhost'. Choose Unregister to unregister "
                        "the instance.");
    }
    // Without a server the sentence ends after the instance.
    frmCommError local;
    local.Prepare("DEMO", "", "DEMO");
    EXPECT_TRUE(local.lblInfo->text().contains("reconnect to 'DEMO'. Choose Unregister"));
}

TEST(frmErrorTest, ShowsItsFieldsLockedAndClosesWithClose)
{
    frmError dialog;
    // Nothing has been filled in, so the fields show their placeholders, such as "<Database>", and
    // the title is the plain "Error".
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Error");
    EXPECT_EQ(dialog.txtDatabase->text(), "<Database>");
    EXPECT_EQ(dialog.txtErrorCode->text(), "<Error Code>");
    EXPECT_EQ(dialog.txtDescription->toPlainText(), "<Description>");
    EXPECT_EQ(dialog.txtDateTime->text(), "<Date/Time>");
    EXPECT_TRUE(dialog.txtDatabase->isReadOnly());
    EXPECT_TRUE(dialog.txtDescription->isReadOnly());
    QTest::mouseClick(dialog.cmdClose, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(FileTest, SplitsNamesAndReadsVersions)
{
    // The separator stays with the path. A name that ends in one is therefore all path with an
    // empty file part, and a bare name has an empty path.
    const struct
    {
        const char *name, *path, *file;
    } cases[] = {
        {"/opt/zem/bin/zemclient", "/opt/zem/bin/", "zemclient"},
        {"zemclient", "", "zemclient"},
        {"/opt/zem/bin/", "/opt/zem/bin/", ""},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.name);
        File file;
        file.SetFilename(QLatin1StringView(entry.name));
        EXPECT_EQ(file.Path(), QLatin1StringView(entry.path));
        EXPECT_EQ(file.Name(), QLatin1StringView(entry.file));
    }
    File program;
    program.SetFilename(BinDir() + QStringLiteral("/zemclient"));
    EXPECT_TRUE(program.Exists());
    EXPECT_EQ(program.VersionString(), QStringLiteral("7.6.00.01"));
    EXPECT_TRUE(program.FileDate().isValid());
    File library;
    library.SetFilename(BinDir() + QStringLiteral("/libzemapi.so"));
    // A file from which no version can be read gives "?" and not an empty text.
    EXPECT_EQ(library.VersionString(), QStringLiteral("?"));
    File missing;
    missing.SetFilename(BinDir() + QStringLiteral("/no-such-file"));
    EXPECT_FALSE(missing.Exists());
    EXPECT_FALSE(missing.FileDate().isValid());
    File folder;
    // The folder is there on disk, but Exists accepts ordinary files only and so returns false for
    // it.
    folder.SetFilename(BinDir());
    EXPECT_FALSE(folder.Exists());
}

TEST(HelpTest, ShowsTopicsOfTheHelpFolderAndSaysWhenOneIsMissing)
{
    clsHTMLHelp help;
    help.SetFilename(BinDir() + QStringLiteral("/help"));
    // A topic is named without its extension; ".htm" is added on the way to the page, as the
    // notice for "no/such/topic" further down shows.
    help.ShowTopic(QStringLiteral("start/connect"));
    ASSERT_TRUE(help.Window());
    EXPECT_TRUE(help.Window()->isVisible());
    EXPECT_TRUE(help.Window()->Text().contains(QStringLiteral("Zemwork Connect")));
    help.ShowContents();
    EXPECT_TRUE(help.Window()->Text().contains(QStringLiteral("Command line options")));
    help.ShowTopic(QStringLiteral("no/such/topic"));
    // The window stays usable after a missing topic: the notice takes the place of the page and
    // names the file that was looked for.
    EXPECT_TRUE(help.Window()->Text().contains(QStringLiteral("no/such/topic.htm")));
    // The window deletes itself on closing, so a plain pointer could dangle here. QPointer turns
    // null at that moment, and the wait accepts either a deleted or a hidden window.
    QPointer<HelpWindow> window = help.Window();
    help.CloseAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window || !window->isVisible(); }, 2000));
}

TEST(ClientLibraryTest, AMissingOrBrokenLibraryGivesTheBoxAndNoWindow)
{
    // Old settings files are removed first, so that the empty list checked at the end proves that
    // none of the failed starts wrote one.
    testing::RemoveSettingsFilesBelow(testing::Home());
    QTemporaryDir folder;
    QFile broken(folder.filePath(QStringLiteral("broken/libzemapi.so")));
    // QFile does not create folders, so this one must exist before the file in it is opened.
    // Building the path above has not touched the disk yet.
    QDir(folder.path()).mkpath(QStringLiteral("broken"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();
    QDir(folder.path()).mkpath(QStringLiteral("other"));
    // A genuine shared library under the expected name: it loads, and the start fails only when
    // the entry points are looked up.
    ASSERT_TRUE(QFile::copy(BinDir() + QStringLiteral("/libplatform_basic.so"),
                            folder.filePath(QStringLiteral("other/libzemapi.so"))));
    // The outer folder has no libzemapi.so of its own, only its subfolders do, so it stands for
    // the missing file. The three cases fail at successive stages: finding the file, loading it
    // and finding an entry point in it.
    const struct
    {
        QString programFolder;
        const char *start;
    } cases[] = {
        {folder.path(), "Error 53: File not found: "},
        {folder.filePath(QStringLiteral("broken")), "Error 48: Error in loading DLL: "},
        {folder.filePath(QStringLiteral("other")),
         "Error 453: Can't find DLL entry point zapiCmdCancel in libzemapi.so"},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.programFolder.toStdString());
        // A new recorder for each case, so that the count of one box below belongs to this start
        // alone.
        platform::win::ScriptedDialogs boxes;
        EXPECT_FALSE(modZEM::Main(entry.programFolder, QStringLiteral("-nologo")));
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_TRUE(boxes.Calls()[0].prompt.startsWith(QLatin1StringView(entry.start)))
            << boxes.Calls()[0].prompt.toStdString();
        EXPECT_EQ(boxes.Calls()[0].title, QStringLiteral("Zemwork"));
        EXPECT_EQ(boxes.Calls()[0].buttons, platform::win::vbCritical);
        EXPECT_EQ(testing::VisibleWindows(), 0);
    }
    EXPECT_EQ(testing::SettingsFilesBelow(testing::Home()), QStringList());
    // The counterpart to the failures: the library beside the programs passes the check. It is
    // called directly, so no window is opened.
    EXPECT_TRUE(modZEM::CheckClientLibrary(modZEM::ClientLibraryFile(BinDir())));
}

TEST(ClientLibraryTest, AGoodLibraryStartsTheApplicationPart)
{
    bool aboutShown = false;
    // Main does not get past the about dialog until it is closed, so the callback is set up first.
    // The flag shows that the dialog really came up.
    testing::WhenModal<frmAbout>([&](frmAbout *about) {
        aboutShown = true;
        about->cmdClose->click();
    });
    platform::win::ScriptedDialogs boxes;
    // The start installs the real main window; the tests after this one open the placeholder.
    const auto placeholder = qScopeGuard([] { Application::SetMainFormFactory({}); });
    // False is not a failure here: no message box appears, and "-version" shows the about dialog
    // and ends there.
    EXPECT_FALSE(modZEM::Main(BinDir(), QStringLiteral("-version"))) << "no window stays open";
    EXPECT_TRUE(aboutShown);
    EXPECT_TRUE(boxes.Calls().empty());
    modZEM::End();
}

TEST(ClientLibraryTest, EveryArgumentSurvivesTheCommandLineText)
{
    // The arguments as the shell hands them over; each value must come back from the parser
    // the main program reads the text with, and every later option with it.
    const QStringList values[] = {
        {"/home/a b/x.zem", "op"},
        {"DBA,it's a \"x\"", "later"},
        {"", "after empty"},
        {"'", "\""},
        {"\"quoted\"", "'single'"},
        {"  blanks  ", "a''b"},
        {"plain", "x\"\"y"},
    };
    for (const QStringList &pair : values) {
        SCOPED_TRACE(pair.join(u'|').toStdString());
        // The option "-e" comes last without a value. If the quoting of an earlier value were
        // wrong, the parser could swallow it or split the text elsewhere, and the checks on "e"
        // and on the count would show it.
        const QString text = modZEM::CommandLineText({"-u", pair[0], "-f", pair[1], "-e"});
        zemcommon::clsCmdLine cmdLine;
        for (const char *name : {"u", "f", "e"})
            cmdLine.Add(1, QString::fromLatin1(name), true, false, QString(), QString());
        cmdLine.SetText(text);
        EXPECT_EQ(cmdLine.Item(QStringLiteral("u"))->Value(), pair[0]) << text.toStdString();
        EXPECT_EQ(cmdLine.Item(QStringLiteral("f"))->Value(), pair[1]) << text.toStdString();
        EXPECT_TRUE(cmdLine.Item(QStringLiteral("e"))->InCmdLine()) << text.toStdString();
        EXPECT_EQ(cmdLine.Count(), 3) << text.toStdString();
    }
    // Only the argument that needs quotes gets them: the path with a blank is quoted, while "op"
    // and the option names stay as they are.
    EXPECT_EQ(modZEM::CommandLineText({"-f", "/home/a b/x.zem", "-u", "op"}),
              QStringLiteral("-f \"/home/a b/x.zem\" -u op"));
}

} // namespace
} // namespace zemclient
