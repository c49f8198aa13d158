/*
 * Drives the main window through longer sessions: saving and replacing the document, connecting
 * and working with instances, and changing the columns of the instance list. The tests send
 * command numbers to the window and then check the settings, the live objects and the displayed
 * cells. Answers for message and file dialogs are queued in ScriptedDialogs, and handlers for
 * modal forms are set with WhenModal, in both cases before the call that opens the dialog. Steps
 * within a test build on the state left by earlier ones, so they cannot be reordered freely.
 */
#include "client/mainwindow/frmZEM.h"

#include "client/app/frmConnect.h"
#include "client/app/frmLoadSysTabs.h"
#include "client/app/frmOptions.h"
#include "client/mainwindow/ConnectTesting_p.h"
#include "client/mainwindow/InstanceDisplay.h"
#include "commands/ToolBar.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "pages/Browser.h"
#include "pages/Page.h"
#include "platform/win/MsgBox.h"
#include "settings/Settings.h"
#include "views/diagnosis/ZEMDocResult.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

namespace zemclient {
namespace {

using testing::WhenModal;
using namespace InstanceDisplay;

class SessionTest : public testing::WindowTest
{
protected:
    static QByteArray FileText(const QString &path) { return testing::ReadAll(path); }

    // Clicks the command of the shown page with that caption, as its menu entry does.
    static bool ClickPageCommand(frmZEM *window, const QString &caption)
    {
        // Returns false when there is no page, no command list or no enabled command of that
        // caption, so a caller's ASSERT_TRUE fails for a disabled command as well as for a missing
        // one.
        zempages::Page *page = window->WebBrowser()->ActPageObj();
        if (!page || !page->Commandlist())
            return false;
        for (const auto &item : *page->Commandlist()->CommandItems()) {
            // The ampersand that marks the access key is removed before comparing, so "&Offline"
            // matches "Offline".
            if (item->Caption().remove(u'&') == caption && item->Enabled()) {
                // The method returns straight after the click and does not go on through a list
                // that the command may have changed.
                page->Commandlist()->EventItemClick(item.get());
                return true;
            }
        }
        return false;
    }
};

// Walks the document from its own file to a new one and back. The dialog records are never reset,
// so the expected counts are totals since the start of the test: an unchanged total shows that a
// step asked nothing.
TEST_F(SessionTest, SaveQuestionsFollowTheDocumentMode)
{
    platform::win::ScriptedDialogs dialogs;
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    // The content is read before any change, so that the comparison after command 4 shows that the
    // file was really rewritten.
    const QByteArray before = FileText(OwnFile());

    // An own file, changed: the question names the file alone; Cancel keeps everything.
    m_application->Configuration()->Settings()->SetPreferredUnit(3);
    dialogs.Answer(platform::win::vbCancel);
    window->Command(1);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              QStringLiteral("Do you want to save the changes to Landscape.zem?"));
    EXPECT_EQ(m_application->DocMode(), zemguiDocModeOwn);
    EXPECT_EQ(window->DatabaseList()->ListItems().Count(), 13);

    // Save writes the own file without a dialog.
    window->Command(4);
    EXPECT_TRUE(dialogs.FileCalls().empty());
    EXPECT_NE(FileText(OwnFile()), before);

    // New: saved and unchanged, nothing is asked.
    window->Command(1);
    EXPECT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(m_application->DocMode(), zemguiDocModeNew);
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("[New]")));
    EXPECT_EQ(window->DatabaseList()->ListItems().Count(), 0);

    // A changed new document: Yes opens Save As; its Cancel keeps the window open.
    m_application->Configuration()->Settings()->SetPreferredUnit(2);
    // One close uses two answers: Yes to the save question, then Cancel in the Save As dialog that
    // follows. Because the save did not happen, close() has to return false.
    dialogs.Answer(platform::win::vbYes);
    dialogs.AnswerFileCancel();
    EXPECT_FALSE(window->close());
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[1].prompt,
              QStringLiteral("Save changes to the new configuration file?"));
    ASSERT_EQ(dialogs.FileCalls().size(), 1u);
    EXPECT_EQ(dialogs.FileCalls()[0].title, QStringLiteral("Save As"));
    EXPECT_EQ(dialogs.FileCalls()[0].filter,
              QStringLiteral("ZEM Config Files(*.zem)|*.zem|All Files|*.*"));
    EXPECT_TRUE(window->isVisible());

    // Open replaces the changed document without a question.
    dialogs.AnswerFile(OwnFile());
    window->Command(2);
    EXPECT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(m_application->DocMode(), zemguiDocModeOwn);
    // The discarded new document held unit 2, so a 3 here can only come from the file that command
    // 4 wrote earlier.
    EXPECT_EQ(m_application->Configuration()->Settings()->PreferredUnit(), 3);
    EXPECT_EQ(window->Tree()->topLevelItem(0)->childCount(), 1);
}

// Follows one instance, TYPED, from a typed logon through state changes, system tables, Save As
// and a restart. The logon saved at the beginning is what the last connect depends on.
TEST_F(SessionTest, ASessionAsAUserRunsIt)
{
    platform::win::ScriptedDialogs dialogs; // every question answered with its first button
    frmZEM *window = Open();
    ASSERT_TRUE(window);

    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    // The handler has to be set before Connect, since a modal dialog holds up the call until it is
    // closed. Ticking the save box here is what later allows a connect without typing.
    WhenModal<frmConnect>([](frmConnect *dialog) {
        dialog->txtPassword->setText(QStringLiteral("secret"));
        dialog->chkSavePwd->setChecked(true);
        dialog->cmdOK->click();
    });
    Entry(QStringLiteral("TYPED"))->SetUsername(QStringLiteral("dbm"));
    ASSERT_TRUE(Connect(window, QStringLiteral("TYPED")));
    EXPECT_EQ(Cell(window, QStringLiteral("TYPED"), ColState), QStringLiteral("Online"));
    EXPECT_EQ(Cell(window, QStringLiteral("PRODDB"), ColState), QStringLiteral("Online"));

    window->Command(98);
    EXPECT_EQ(window->WebBrowser()->ActPage(), zempages::zemWebBrowserPageMain);

    // Offline and online again through the commands of the instance's page.
    ASSERT_TRUE(ClickPageCommand(window, QStringLiteral("Offline")));
    // The live object and the list cell are checked separately: the first shows that the command
    // took effect, the second that the display followed it.
    EXPECT_EQ(window->Context().LibDB()->State()->Value(), zemobjects::zemDBStateOffline);
    EXPECT_EQ(Cell(window, QStringLiteral("TYPED"), ColState), QStringLiteral("Offline"));
    ASSERT_TRUE(ClickPageCommand(window, QStringLiteral("Online")));
    EXPECT_EQ(Cell(window, QStringLiteral("TYPED"), ColState), QStringLiteral("Online"));

    WhenModal<frmLoadSysTabs>([](frmLoadSysTabs *dialog) { dialog->cmdOK->click(); });
    window->Command(73);
    // The cast is unchecked and relies on view 16 being a ZEMDocResult; a change of view numbers
    // has to be carried over here.
    auto *result = static_cast<zemviews::ZEMDocResult *>(window->ViewGet(16));
    EXPECT_EQ(window->ActViewID(), 16);
    EXPECT_TRUE(result->Text().contains(QStringLiteral("System tables loaded.")));

    const QString saved = platform::testing::TestHome() + QStringLiteral("/Renamed.zem");
    dialogs.AnswerFile(saved);
    window->Command(5);
    EXPECT_EQ(m_application->DocMode(), zemguiDocModeOwn);
    // Save As moves the document to the new file name, so the reopened window below reads the
    // renamed file and not the first one.
    EXPECT_EQ(m_application->Document()->Filename(), saved);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(window->CleanedUp());

    // The pointer is replaced by the new window, and from here on everything shown must come from
    // the saved file.
    window = Reopen(saved);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->DatabaseList()->ListItems().Count(), 13);
    EXPECT_EQ(Entry(QStringLiteral("TYPED"))->Username(), QStringLiteral("dbm"));
    // The state does not outlast the session, whereas the version is still shown although nothing
    // is connected yet.
    EXPECT_EQ(Cell(window, QStringLiteral("TYPED"), ColState), QStringLiteral("Not connected"));
    EXPECT_EQ(Cell(window, QStringLiteral("TYPED"), ColVersion), QStringLiteral("7.6.00.12"));
    // No handler for frmConnect is set this time, so the connect has to manage with the saved name
    // and password.
    ASSERT_TRUE(Connect(window, QStringLiteral("TYPED"))); // the stored logon now
}

// Changes order and visibility of columns in the options dialog, then checks that the list takes
// over the new layout and still finds its cells.
TEST_F(SessionTest, OptionsColumnsReachTheInstanceList)
{
    frmZEM *window = Open();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Connect(window, QStringLiteral("PRODDB")));
    // The rows are picked by index, so the order of the clicks matters. Moving row 3 up exchanges
    // it with row 2 and leaves State at row 1; hiding State first could shift the rows below it.
    WhenModal<frmOptions>([](frmOptions *dialog) {
        dialog->tabOptions->setCurrentIndex(1);
        dialog->lvwColumns->setCurrentRow(3); // Log before Data
        dialog->cmdUp->click();
        dialog->lvwColumns->setCurrentRow(1); // State hidden
        dialog->cmdHide->click();
        dialog->cmdOK->click();
    });
    window->Command(28);
    EXPECT_EQ(window->DatabaseList()->ColumnHeaders().Count(), 15);
    // A hidden column has no sub-item, which is reported as -1.
    EXPECT_EQ(modDBColumns::GetSubItemIndex(ColState), -1);
    auto &headers = window->DatabaseList()->ColumnHeaders();
    int logPlace = 0, dataPlace = 0;
    // Headers count from 1. They are looked up by their text and compared by Position, the place
    // where they are displayed, rather than by their index in the collection.
    for (int index = 1; index <= headers.Count(); ++index) {
        if (headers.Item(index).Text() == u"Log")
            logPlace = headers.Item(index).Position();
        if (headers.Item(index).Text() == u"Data")
            dataPlace = headers.Item(index).Position();
    }
    EXPECT_LT(logPlace, dataPlace);
    // The rows are drawn again under the new layout.
    EXPECT_EQ(Cell(window, QStringLiteral("PRODDB"), ColVersion), QStringLiteral("7.6.00.12"));
}

} // namespace
} // namespace zemclient
