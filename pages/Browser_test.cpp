/*
 * Drives the browser control with template files and a running event loop, and checks what the
 * host gets to see. The fixture writes the control's signals as text into one list, so a test can
 * compare their order and number in a single step. Pages come either from the browser, which owns
 * them, or from the test's own stack, in which case the test attaches them with SetBrowser. Work
 * that finishes after a call has returned is awaited with a limit of five seconds. The last test
 * covers the message window alone, without the fixture.
 */
#include "pages/Browser.h"
#include "pages/PageDefault.h"
#include "pages/frmMessage.h"
#include "pages/PagesTesting_p.h"
#include "commands/CommandItem.h"
#include "commands/CommandList.h"
#include "platform/html/HtmlView.h"
#include "platform/win/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <gtest/gtest.h>

namespace zempages {
namespace {

using platform::html::HtmlView;
using testing::FramePage;

class BrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        browser.SetHTMLPath(folder.Path());
        browser.resize(640, 480);
        browser.show();
        QObject::connect(&browser, &Browser::PageComplete, [this](Page *page) { events << "PageComplete:" + page->Name(); });
        QObject::connect(&browser, &Browser::ActionBegin, [this] { events << "ActionBegin"; });
        // A bool is written as a number, so a completed action without refresh reads
        // "ActionComplete:0".
        QObject::connect(&browser, &Browser::ActionComplete,
                         [this](bool refresh) { events << QStringLiteral("ActionComplete:%1").arg(refresh); });
        QObject::connect(&browser, &Browser::Command,
                         [this](qint32 command) { events << QStringLiteral("Command:%1").arg(command); });
    }
    // Runs while the event list still exists. The list is declared after the browser and so is
    // destroyed before it, yet the connected lambdas write to it.
    void TearDown() override { browser.CleanUp(); }

    // Clicks the element as the user does: with the mouse on its link in the pane.
    static void MouseClick(HtmlView *view, const QString &id)
    {
        const platform::html::HtmlElement target = view->Document()->Item(id);
        QTextDocument *document = view->document();
        // Links are runs of text in the document, so the search goes through the fragments and
        // compares the element behind each link address with the target.
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (view->AnchorElement(fragment.charFormat().anchorHref()) != target)
                    continue;
                QTextCursor cursor(document);
                // One character into the link, so that the click lands inside it and not on its
                // left edge. The cursor rectangle is in viewport coordinates, which is why the
                // viewport gets the click.
                cursor.setPosition(fragment.position() + 1);
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cursorRect(cursor).center());
                return;
            }
        }
        // Reached only when no fragment matched, since a click returns above. The test then fails
        // here with the id, not later with a puzzling event list.
        ADD_FAILURE() << "no link for " << id.toStdString();
    }
    void Key(qint32 pane, Qt::Key key) { QTest::keyClick(browser.WBR(pane), key); }

    testing::TemplateFolder folder;
    Browser browser;
    QStringList events;
};

TEST_F(BrowserTest, ShowReturnsAfterTheStartPageCompletedInTheWorkPane)
{
    EXPECT_EQ(browser.ActPageObj(), nullptr);
    PageDefault *page = browser.PageDefault();
    // A second read gives the same object; PageOf creates a page only while its slot is empty.
    EXPECT_EQ(browser.PageDefault(), page);
    EXPECT_EQ(page->Owner(), &browser);
    page->Show();
    // No wait is needed: Show returns only after the page has reported, so the event is already in
    // the list.
    EXPECT_EQ(events, QStringList{"PageComplete:Default"});
    EXPECT_EQ(browser.ActPage(), zemWebBrowserPageDefault);
    EXPECT_EQ(browser.ActPageObj(), page);
    EXPECT_EQ(browser.VisiblePane(), zemWebBrowserWork);
    EXPECT_TRUE(browser.WBR(1)->isVisible());
    EXPECT_FALSE(browser.WBR(0)->isVisible());
    EXPECT_EQ(browser.PaneAddress(1), folder.FilePath(QStringLiteral("Default.htm")));
    EXPECT_TRUE(browser.WBR(1)->toPlainText().contains(QStringLiteral("Add an instance")));
    // 3 is the first number past the panes 0 to 2, and it is refused before the page is touched.
    EXPECT_THROW(browser.Show(page, 3), platform::com::AutomationError);
}

TEST_F(BrowserTest, ClicksOnTheStartPageRaiseClickOnceWhileOneIsRouted)
{
    PageDefault *page = browser.PageDefault();
    page->Show();
    QStringList clicks;
    QObject::connect(page, &PageDefault::Click, [&](QString &sID) {
        clicks << sID;
        // A second click while this one is routed is not routed.
        browser.WBR(1)->Document()->Item(QStringLiteral("BackupWizard")).Click();
    });
    MouseClick(browser.WBR(1), QStringLiteral("AddInstance"));
    EXPECT_EQ(clicks, QStringList{"AddInstance"});
    // Routing is open again once the first handler has returned. This click's handler clicks
    // BackupWizard too, and that one is dropped as before, which leaves two entries and not three.
    browser.WBR(1)->Document()->Item(QStringLiteral("RecoveryWizard")).Click();
    EXPECT_EQ(clicks, (QStringList{"AddInstance", "RecoveryWizard"}));
    // Text without an id reaches no page.
    browser.WBR(1)->Document()->Item(QStringLiteral("RecoveryWizard")).ParentElement().Click();
    EXPECT_EQ(clicks.size(), 2);
}

TEST_F(BrowserTest, F5ReloadsTheStartPageAndEscIsLeftToTheDocument)
{
    browser.PageDefault()->Show();
    std::vector<std::pair<qint32, bool>> seen;
    // Connected after the browser's own handler and therefore called after it, so it records the
    // values as the browser left them.
    QObject::connect(browser.WBR(1), &HtmlView::DocumentKeyDown,
                     [&](qint32 &keyCode, bool &cancel) { seen.emplace_back(keyCode, cancel); });
    QSignalSpy complete(&browser, &Browser::PageComplete);
    Key(1, Qt::Key_F5);
    // F5 only starts the reload, so the second completion has to be awaited.
    ASSERT_TRUE(complete.wait(5000));
    Key(1, Qt::Key_Escape);
    EXPECT_EQ(events, (QStringList{"PageComplete:Default", "PageComplete:Default"}));
    // The handled F5 arrives as 0 and cancelled; Escape keeps its key code 27 and is not
    // cancelled.
    EXPECT_EQ(seen, (std::vector<std::pair<qint32, bool>>{{0, true}, {27, false}}));
}

TEST_F(BrowserTest, FramePagesRefreshWithF5CloseWithEscAndRaiseHostCommands)
{
    FramePage main;
    main.pane = zemWebBrowserMain;
    FramePage work;
    // These pages live on the test's stack and not in the browser's slots, so the browser's
    // CleanUp does not reach them and the test calls theirs at the end.
    main.SetBrowser(&browser);
    work.SetBrowser(&browser);
    main.Show();
    work.volumes = testing::SampleVolumes(3);
    work.warning = QStringLiteral("Data Area Full");
    work.warningInfo = modGlobal::AreaFullWarningFor(5, true, true, false).info;
    work.Show();
    EXPECT_EQ(work.fills, 1);
    HtmlView *view = browser.WBR(1);
    EXPECT_TRUE(view->toPlainText().contains(QStringLiteral("DISKD0003")));
    EXPECT_FALSE(view->toPlainText().contains(QStringLiteral("please wait")));
    ASSERT_NE(work.Commandlist(), nullptr);
    EXPECT_EQ(work.Commandlist()->CommandItems()->Count(), 2);

    // The warning's link asks the host for its command; a tab click selects the tab.
    events.clear();
    // The number at the end of the id is the command: guicmd00065 raises Command:65.
    MouseClick(view, QStringLiteral("guicmd00065"));
    view->Document()->Item(QStringLiteral("tbsTab1Sample")).Click();
    // Exactly one entry, so selecting the tab raised nothing to the host.
    EXPECT_EQ(events, QStringList{"Command:65"});
    EXPECT_EQ(work.tabs.SelectedTab(), 1);
    // The tab's content is filled after the click has returned, so the text is polled for.
    QTRY_VERIFY_WITH_TIMEOUT(view->toPlainText().contains(QStringLiteral("Usage filled")), 5000);

    events.clear();
    // ActionComplete is the last of the three events, so once it has arrived the whole sequence
    // can be compared.
    QSignalSpy actionComplete(&browser, &Browser::ActionComplete);
    Key(1, Qt::Key_F5);
    ASSERT_TRUE(actionComplete.wait(5000));
    EXPECT_EQ(work.fills, 2);
    EXPECT_EQ(events, (QStringList{"ActionBegin", "PageComplete:PageFrame", "ActionComplete:0"}));
    EXPECT_EQ(work.tabs.SelectedTab(), 0); // the template was read again

    events.clear();
    Key(1, Qt::Key_Escape);
    EXPECT_EQ(browser.VisiblePane(), zemWebBrowserMain);
    EXPECT_EQ(events, QStringList{"PageComplete:PageFrame"});
    // Both pages are named PageFrame, so the event text cannot tell them apart; the pointer can.
    EXPECT_EQ(browser.PanePage(0), &main);

    // Closing a main-pane page shows the start page in the work pane.
    events.clear();
    browser.WBR(0)->Document()->Item(QStringLiteral("btnFormClose")).Click();
    EXPECT_EQ(events, QStringList{"PageComplete:Default"});
    EXPECT_EQ(browser.VisiblePane(), zemWebBrowserWork);
    // A count of 1 also shows that Escape brought the main pane forward without hiding the work
    // page.
    EXPECT_EQ(work.hides, 1); // the start page took its pane
    main.CleanUp();
    work.CleanUp();
}

// A detail page that reports completion a little after its document loaded.
class LatePage final : public Page
{
public:
    // Show builds the file name from this, so the class borrows PageFrame.htm and needs no
    // template of its own.
    QString Name() const override { return QStringLiteral("PageFrame"); }
    ZEMWebBrowserPageConstants PageType() const override { return zemWebBrowserPageSQLTable; }
    ZEMWebBrowserConstants WebBrowser() const override { return zemWebBrowserDetail; }
    void DocumentComplete(platform::html::HtmlDocument *) override
    {
        // The delay leaves time for another pane to complete first. With the page as context, the
        // timer does nothing if the page is gone by then.
        QTimer::singleShot(50, this, [this] {
            reported = true;
            Owner()->RaisePageComplete(this);
        });
    }
    bool reported = false;
};

TEST_F(BrowserTest, ShowWaitsForItsOwnPaneWhileAnotherPaneRefreshes)
{
    browser.PageDefault()->Show();
    LatePage detail;
    // A zero timer fires only when an event loop runs, which here is the one inside Show.
    detail.SetBrowser(&browser);
    // The work pane reloads and completes while Show waits for the detail page.
    QTimer::singleShot(0, &browser, [this] { browser.Refresh(zemWebBrowserWork); });
    browser.Show(&detail, zemWebBrowserDetail);
    // Would be false if the work pane's completion had ended the wait, since the page reports 50
    // ms after its own document.
    EXPECT_TRUE(detail.reported);
    EXPECT_EQ(browser.ActPage(), zemWebBrowserPageSQLTable);
    EXPECT_EQ(browser.VisiblePane(), zemWebBrowserDetail);
    // The second Default is the reload, which completes before the detail page reports.
    EXPECT_EQ(events, (QStringList{"PageComplete:Default", "PageComplete:Default", "PageComplete:PageFrame"}));
}

TEST_F(BrowserTest, AFailedFillIsReportedAndTheContentStaysHidden)
{
    // Has to exist before the page shows, because it records the message boxes that the test reads
    // below.
    platform::win::ScriptedDialogs dialogs;
    FramePage page;
    page.SetBrowser(&browser);
    page.failFill = true;
    page.Show();
    // The page reports completion even though its fill failed; without that report Show would go
    // on waiting.
    EXPECT_EQ(events, QStringList{"PageComplete:PageFrame"});
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, QStringLiteral("Internal Error"));
    EXPECT_EQ(dialogs.Calls()[0].prompt,
              QStringLiteral("Internal Error on page 'PageFrame'\r\n\r\n91: Object variable not set"));
    // The template's waiting text is still there, so the half-filled content was not revealed.
    EXPECT_TRUE(browser.WBR(1)->toPlainText().contains(QStringLiteral("please wait")));
    page.CleanUp();
}

// A missing or damaged template: one box that names the file, however often the page shows and
// whatever its code then misses; once the file reads again, the page's errors show again.
TEST_F(BrowserTest, ADamagedTemplateGivesOneBoxThatNamesTheFile)
{
    platform::win::ScriptedDialogs dialogs;
    const QString file = folder.FilePath(QStringLiteral("PageFrame.htm"));
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray text = original.readAll();
    original.close();
    // Empty content stands for a missing file: the file is removed and nothing is written in its
    // place.
    const auto write = [&file](const QByteArray &content) {
        QFile::remove(file);
        QFile written(file);
        return content.isEmpty() || (written.open(QIODevice::WriteOnly) && written.write(content) == content.size());
    };
    // A new page object each time, so that silence on the second show cannot come from something
    // the first object remembered. Its fill always fails, which gives it an error of its own to
    // hold back or to show.
    const auto show = [this] {
        FramePage page;
        page.SetBrowser(&browser);
        page.failFill = true;
        page.Show();
        page.CleanUp();
    };
    // Two kinds of damage: no file at all, and one that breaks off inside a table.
    for (const QByteArray &damage : {QByteArray(), QByteArray("<html><body><table><tr>")}) {
        const size_t before = dialogs.Calls().size();
        ASSERT_TRUE(write(damage));
        show();
        show();
        // Two shows add one box. The first load notes the address and the second finds it noted,
        // while the failed fills add no box of their own.
        ASSERT_EQ(dialogs.Calls().size(), before + 1) << damage.constData();
        EXPECT_EQ(dialogs.Calls()[before].title, QStringLiteral("Page Template"));
        EXPECT_TRUE(dialogs.Calls()[before].prompt.contains(QDir::toNativeSeparators(file)))
            << dialogs.Calls()[before].prompt.toStdString();
        // Read again, the page's own error shows.
        ASSERT_TRUE(write(text));
        show();
        // The good load adds only the page's own error, so each round adds two boxes and the
        // second round starts from 2.
        ASSERT_EQ(dialogs.Calls().size(), before + 2);
        EXPECT_EQ(dialogs.Calls()[before + 1].title, QStringLiteral("Internal Error"));
    }
}

TEST_F(BrowserTest, CommandsWaitForTheLoadAndPagesAreHiddenOnlyByAnotherPage)
{
    FramePage page;
    page.SetBrowser(&browser);
    page.Show();
    page.Show(); // the same page again: no Hide, the template is read again
    EXPECT_EQ(page.hides, 0);
    EXPECT_EQ(page.fills, 2);
    zemcommands::CommandItem *close = page.Commandlist()->CommandItems()->Item(2).get();
    // Puts the page into the state it has during a load.
    page.SetNoEvents(true);
    page.Commandlist()->EventItemClick(close);
    EXPECT_TRUE(page.commands.empty());
    page.SetNoEvents(false);
    page.Commandlist()->EventItemClick(close);
    // One entry, so the click made while events were off was dropped and not kept for later.
    EXPECT_EQ(page.commands, std::vector<qint32>{2});

    browser.PageDefault()->Show();
    // The start page has another name, so this time the frame page is hidden.
    EXPECT_EQ(page.hides, 1);
    // TearDown calls CleanUp once more, so it has to bear being repeated.
    browser.CleanUp();
    EXPECT_EQ(browser.PanePage(1), nullptr);
    // The blank page is loaded through the event loop, after CleanUp has returned.
    QTRY_COMPARE_WITH_TIMEOUT(browser.WBR(1)->LocationURL(), QStringLiteral("about:blank"), 5000);
    EXPECT_EQ(browser.ActPageObj(), nullptr);
    EXPECT_NE(browser.PageDefault(), nullptr); // a new object on demand
    // Pane 0 is a valid number; the error comes from its having no page.
    EXPECT_THROW(browser.ShowOnTop(0), platform::com::AutomationError);
    page.CleanUp();
}

TEST(frmMessageTest, ShowsTheHelpTopicInsideTheMessageTemplate)
{
    testing::TemplateFolder folder;
    ASSERT_TRUE(QDir(folder.Path()).mkpath(QStringLiteral("Help")));
    QFile topic(folder.FilePath(QStringLiteral("Help/zem_err_8020.htm")));
    ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
    topic.write("<html><body><p>The backup medium is full.</p></body></html>");
    // Closing writes the buffered text to disk before the message window reads the file.
    topic.close();

    frmMessage message;
    message.SetHTMLPath(folder.Path());
    message.SetCHMPath(folder.FilePath(QStringLiteral("Help")));
    // Created before Load, so that the completion cannot be missed.
    QSignalSpy complete(message.wbrMessage(), &HtmlView::DocumentComplete);
    message.Load(QStringLiteral("zem_err_8020"));
    ASSERT_TRUE(complete.wait(5000));
    EXPECT_EQ(message.windowTitle(), QStringLiteral("Message"));
    // The address joins the help path and the topic with "::/" and adds ".htm" to the id.
    EXPECT_EQ(message.TopicAddress(),
              QStringLiteral("mk:@MSITStore:") + folder.FilePath(QStringLiteral("Help")) + QStringLiteral("::/zem_err_8020.htm"));
    // The topic's text may arrive after the template has completed, so it is polled for.
    QTRY_VERIFY_WITH_TIMEOUT(message.wbrMessage()->toPlainText().contains(QStringLiteral("The backup medium is full.")), 5000);
}

} // namespace
} // namespace zempages
