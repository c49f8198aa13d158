// The backup history pages against the simulator: paging in blocks and in parts, the rows
// written, the entry page with its media, and Next/Prev.

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/backup/Backup.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "pages/Browser.h"
#include "pages/PageHistory.h"
#include "pages/PageHistoryItem.h"
#include "pages/PagesSimTesting_p.h"
#include "pages/PagesTesting_p.h"
#include "platform/html/HtmlView.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/win/MsgBox.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

namespace zempages {
namespace {

using namespace Qt::StringLiterals;
using platform::html::HtmlElement;

// Runs both pages in a real Browser against simulated databases. Message boxes go to dialogs, so a
// test can tell how many errors were shown, and the action signals are kept as text in events, so
// it can check their number and order.
class HistoryPagesTest : public zemobjects::testing::SimDatabasesTest
{
protected:
    // The figures below are spelled as the C locale formats them.
    const platform::testing::FigureLocale m_figures;
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = testing::InfoPagesProfile();
        return options;
    }
    void SetUp() override
    {
        SimDatabasesTest::SetUp();
        browser.SetHTMLPath(folder.Path());
        browser.resize(800, 600);
        browser.show();
        QObject::connect(&browser, &Browser::ActionBegin, [this] { events << u"ActionBegin"_s; });
        // The flag is written as a digit, so a completion raised with false reads
        // "ActionComplete:0".
        QObject::connect(&browser, &Browser::ActionComplete,
                         [this](bool refresh) { events << u"ActionComplete:%1"_s.arg(refresh); });
    }
    void TearDown() override
    {
        // The browser lets go of its pages before the base class takes down what SetUp had it set
        // up first.
        browser.CleanUp();
        SimDatabasesTest::TearDown();
    }
    // Shows the history of a newly opened database. The tests read the footer straight after this
    // call, so they rely on Show having filled the page when it returns.
    PageHistory *ShowHistory(const QString &instance)
    {
        PageHistory *page = browser.PageHistory();
        page->Show(Opened(NewDatabase(instance, u"dbm,dbm"_s)), 0);
        return page;
    }
    // In these tests pane 1 holds the list and pane 2 the entry.
    platform::html::HtmlDocument *Doc(int pane) { return browser.WBR(pane)->Document(); }
    QString Footer(int pane = 1) { return Doc(pane)->Item(u"txtFormFooter"_s).InnerText(); }
    // The shown entry rows of the history table.
    std::vector<HtmlElement> EntryRows()
    {
        std::vector<HtmlElement> rows;
        const HtmlElement body = Doc(1)->Item(u"tabHistory"_s).TBodies().at(0);
        for (const HtmlElement &row : body.Rows()) {
            // Rows without an ITEM id, such as the template row, are left out; AddRows gives the
            // id to its clones alone. The result is a snapshot, so it has to be fetched again
            // after more rows were read.
            if (row.Cell(0).Id().startsWith(u"ITEM"))
                rows.push_back(row);
        }
        return rows;
    }
    // Asks the command item, not the button in the page, whose state is its class name.
    static bool Enabled(Page *page, qint32 key)
    {
        return page->Commandlist()->CommandItems()->Item(key)->Enabled();
    }
    QString Text(int pane, const QString &id) { return Doc(pane)->Item(id).InnerText(); }
    // Looks at the element's own display style, which is what the entry page sets to hide a row.
    bool Shown(int pane, const QString &id) { return Doc(pane)->Item(id).StyleDisplay() != u"none"; }
    void Click(int pane, const QString &id) { Doc(pane)->Item(id).Click(); }
    // A click on the row's label in the list, with the list on top.
    void OpenRow(const QString &id)
    {
        browser.ShowOnTop(zemWebBrowserWork);
        Click(1, id);
    }

    // Declared before the browser and therefore destroyed after it, so the templates outlive the
    // pages that use them.
    testing::TemplateFolder folder;
    Browser browser;
    platform::win::ScriptedDialogs dialogs;
    QStringList events;
};

TEST_F(HistoryPagesTest, AWholeHistoryShowsInBlocksOf32AndReadAllAddsTheRest)
{
    PageHistory *page = ShowHistory(u"OLD"_s);
    // The first block ends at row 32 and the second at 64; the third would end at 96 and is cut to
    // the 70 entries.
    EXPECT_EQ(Footer(), u"Rows 32 / 70"_s);
    EXPECT_EQ(EntryRows().size(), 32u);
    EXPECT_TRUE(Enabled(page, PageHistory::cmdReadMore));
    EXPECT_TRUE(Enabled(page, PageHistory::cmdReadAll));
    EXPECT_TRUE(Enabled(page, PageHistory::cmdRefreshExt));
    page->Command(PageHistory::cmdReadMore);
    EXPECT_EQ(Footer(), u"Rows 64 / 70"_s);
    page->Command(PageHistory::cmdReadMore);
    EXPECT_EQ(Footer(), u"Rows 70 / 70"_s);
    EXPECT_FALSE(Enabled(page, PageHistory::cmdReadMore));
    EXPECT_FALSE(Enabled(page, PageHistory::cmdReadAll));
    // Two commands give two pairs. Showing the page has added no action events of its own.
    EXPECT_EQ(events, (QStringList{u"ActionBegin"_s, u"ActionComplete:0"_s, u"ActionBegin"_s,
                                   u"ActionComplete:0"_s}));

    // Newest first, each row with its position as id, its colour and its cells.
    const std::vector<HtmlElement> rows = EntryRows();
    ASSERT_EQ(rows.size(), 70u);
    EXPECT_EQ(rows[0].Cell(0).Id(), u"ITEM1"_s);
    EXPECT_EQ(rows[0].Cell(0).Child(0).Id(), u"ITEM1"_s);
    EXPECT_EQ(rows[0].Cell(0).InnerText(), u"LOG_000000070"_s);
    EXPECT_EQ(rows[69].Cell(0).InnerText(), u"DAT_000000001"_s);
    // With 70 entries, newest first, the entry numbered n stands at index 70 - n and bears the id
    // ITEM followed by 71 - n. Number 5 is thus at index 65 with the id ITEM66.
    const HtmlElement failed = rows[70 - 5];
    EXPECT_EQ(failed.Cell(0).InnerText(), u"PAG_000000005"_s);
    EXPECT_TRUE(failed.Cell(3).InnerText().contains(u"Host file I/O error"_s));
    EXPECT_EQ(failed.StyleBackgroundColor(), u"#FB9191"_s);
    const HtmlElement lost = rows[70 - 9];
    EXPECT_EQ(lost.Cell(0).InnerText(), u"HISTLOST"_s);
    EXPECT_EQ(lost.Cell(1).InnerText(), u" "_s);
    EXPECT_EQ(lost.StyleBackgroundColor(), u"#FBA643"_s);
    const HtmlElement log = rows[70 - 8];
    // Cells 8 and 9 hold the first and last log page. Cell 5 is the size, where zero is written as
    // a blank.
    EXPECT_EQ(log.Cell(8).InnerText(), u"800"_s);
    EXPECT_EQ(log.Cell(9).InnerText(), u"899"_s);
    EXPECT_EQ(log.Cell(5).InnerText(), u" "_s); // no size
    EXPECT_EQ(rows[69].StyleBackgroundColor(), u"#90AEEE"_s);
    EXPECT_EQ(rows[69].Cell(8).InnerText(), u" "_s); // no first page for a data save

    // Read All after a fresh fill adds the rest at once.
    QSignalSpy refreshed(&browser, &Browser::ActionComplete);
    page->Command(PageHistory::cmdRefresh);
    ASSERT_TRUE(refreshed.wait(10000));
    // The new fill has reset the counters, so the list is back to its first block although 70 rows
    // were shown before.
    EXPECT_EQ(Footer(), u"Rows 32 / 70"_s);
    page->Command(PageHistory::cmdReadAll);
    EXPECT_EQ(Footer(), u"Rows 70 / 70"_s);
    EXPECT_EQ(EntryRows().size(), 70u);
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST_F(HistoryPagesTest, AHistoryInPartsEndsItsFooterInAStarWhileTheServerHasMore)
{
    PageHistory *page = ShowHistory(u"NEW"_s);
    // The simulated server hands out 25 entries in parts of ten, and each part is shown as a
    // whole; the blocks of 32 play no role here.
    EXPECT_EQ(Footer(), u"Rows 10 / *"_s);
    EXPECT_TRUE(Enabled(page, PageHistory::cmdReadMore));
    page->Command(PageHistory::cmdReadMore);
    EXPECT_EQ(Footer(), u"Rows 20 / *"_s);
    page->Command(PageHistory::cmdReadAll);
    // Read All starts at row 20 and fetches the five that are left. With the end reached, the star
    // gives way to the number of rows.
    EXPECT_EQ(Footer(), u"Rows 25 / 25"_s);
    EXPECT_FALSE(Enabled(page, PageHistory::cmdReadMore));
    EXPECT_FALSE(Enabled(page, PageHistory::cmdReadAll));
    const std::vector<HtmlElement> rows = EntryRows();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0].Cell(0).InnerText(), u"PAG_000000025"_s);
    EXPECT_EQ(rows[24].Cell(0).Id(), u"ITEM25"_s);

    // The buttons act only while they bear the emphasis class, which they lose at the end.
    EXPECT_EQ(Doc(1)->Item(u"btnReadMore"_s).ClassName(), u"zemButton"_s);
    Click(1, u"btnReadMore"_s);
    // The count is still that of the two commands above, so the click on the plain button has
    // started nothing.
    EXPECT_EQ(events.count(u"ActionBegin"_s), 2);
    ShowHistory(u"NEW"_s);
    // The class is changed by hand while the server still has more, which shows that the class
    // alone decides whether a click counts. Put back, the same click reads the next ten rows.
    Doc(1)->Item(u"btnReadMore"_s).SetClassName(u"zemButton"_s);
    Click(1, u"btnReadMore"_s);
    EXPECT_EQ(Footer(), u"Rows 10 / *"_s);
    Doc(1)->Item(u"btnReadMore"_s).SetClassName(u"zemBtnEmph"_s);
    Click(1, u"btnReadMore"_s);
    EXPECT_EQ(Footer(), u"Rows 20 / *"_s);
}

TEST_F(HistoryPagesTest, AnEmptyHistoryShowsNoRowsAndNothingToReadMore)
{
    PageHistory *page = ShowHistory(u"EMPTY"_s);
    EXPECT_TRUE(EntryRows().empty());
    // AddRows also runs with 0 as its last row: the loop is skipped and the footer is still
    // written.
    EXPECT_EQ(Footer(), u"Rows 0 / 0"_s);
    EXPECT_FALSE(Enabled(page, PageHistory::cmdReadMore));
    EXPECT_FALSE(Enabled(page, PageHistory::cmdReadAll));
    // The one message comes from ShowError, which gives it the title "Error".
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
}

TEST_F(HistoryPagesTest, AReadThatFailsPartWayLeavesRowsThatAllOpen)
{
    PageHistory *page = ShowHistory(u"SHORT"_s);
    // Fill reports the failed read once and then shows what had arrived before it.
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"history read failed"_s));
    // Taken from the history object instead of a fixed figure, so the test does not depend on how
    // far the read came.
    const qint32 count = page->Database()->Backup()->History()->HistoryItems()->Count();
    ASSERT_GT(count, 0);
    EXPECT_EQ(browser.VisiblePane(), zemWebBrowserWork);
    const std::vector<HtmlElement> rows = EntryRows();
    // Holds as long as the entries fit into the first block of 32.
    ASSERT_EQ(qint32(rows.size()), count);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].Cell(0).Id(), u"ITEM%1"_s.arg(i + 1));
    // Every row opens its own entry, and Next and Prev walk from there; each command ends.
    for (const HtmlElement &row : {rows.front(), rows.back()}) {
        // Emptied for each row, so that the check below sees the events of this one click.
        events.clear();
        const QString label = row.Cell(0).InnerText();
        OpenRow(row.Cell(0).Id());
        EXPECT_EQ(events, (QStringList{u"ActionBegin"_s, u"ActionComplete:0"_s}));
        ASSERT_EQ(Text(2, u"Label"_s), label) << dialogs.Calls().back().prompt.toStdString();
    }
    PageHistoryItem *item = browser.PageHistoryItem();
    // The loop ended on the last row, which is the oldest entry, so there is nothing further for
    // Next.
    EXPECT_FALSE(Enabled(item, PageHistoryItem::cmdNext));
    EXPECT_EQ(count > 1, Enabled(item, PageHistoryItem::cmdPrevious));
    events.clear();
    item->Command(PageHistoryItem::cmdPrevious);
    EXPECT_EQ(events, (QStringList{u"ActionBegin"_s, u"ActionComplete:0"_s}));
    // One step back from the last row is the second from the end, so this needs at least two
    // entries.
    EXPECT_EQ(Text(2, u"Label"_s), rows[rows.size() - 2].Cell(0).InnerText());
    // An id that names no row opens nothing and still ends its command.
    events.clear();
    // Called directly, because the page has no element with this id to click. The position lies
    // beyond the rows shown, so OpenItem returns early while Command still raises both events.
    page->HandleOnClick(u"ITEM%1"_s.arg(count + 5));
    EXPECT_EQ(events, (QStringList{u"ActionBegin"_s, u"ActionComplete:0"_s}));
}

TEST_F(HistoryPagesTest, TheEntryPageShowsTheRowsOfItsKindAndStepsWithNextAndPrev)
{
    ShowHistory(u"OLD"_s);
    PageHistory *page = browser.PageHistory();
    // All rows are needed here, as OpenItem accepts just the positions already shown and the test
    // opens number 70.
    page->Command(PageHistory::cmdReadAll);
    const HtmlElement oldest = EntryRows().back();
    const QString listedStart = oldest.Cell(2).InnerText();
    const QString listedSize = oldest.Cell(5).InnerText();
    // The oldest entry: a data save with its medium and external id.
    OpenRow(u"ITEM70"_s);
    PageHistoryItem *item = browser.PageHistoryItem();
    // The list and the entry write the date and the figures in one form.
    EXPECT_EQ(listedStart, Text(2, u"Beginning"_s));
    // The list shows the bare number of pages; the entry page adds the unit and the size in KB.
    EXPECT_TRUE(Text(2, u"Size"_s).startsWith(listedSize + u" Pages")) << listedSize.toStdString();
    ASSERT_EQ(browser.VisiblePane(), zemWebBrowserDetail);
    EXPECT_EQ(Text(2, u"Label"_s), u"DAT_000000001"_s);
    EXPECT_EQ(Doc(2)->Item(u"Label.Row"_s).StyleBackgroundColor(), u"#90AEEE"_s);
    EXPECT_TRUE(Shown(2, u"Result.Row"_s));
    EXPECT_FALSE(Shown(2, u"ResultError.Row"_s));
    EXPECT_TRUE(Shown(2, u"NextLogPage.Row"_s));
    EXPECT_FALSE(Shown(2, u"FromPage.Row"_s));
    // The pages are 8 KB each: 262,144 times 8 is 2,097,152.
    EXPECT_EQ(Text(2, u"Size"_s), u"262,144 Pages (2,097,152 KB)"_s);
    const HtmlElement media = Doc(2)->Item(u"Datails.Tab"_s).TBodies().at(0);
    // Row 0 and one row for the single medium; the entry's values start at row 1.
    ASSERT_EQ(media.Rows().size(), 2u);
    EXPECT_EQ(media.Rows()[1].Cell(0).InnerText(), u"/backup/complete"_s);
    EXPECT_EQ(media.Rows()[1].Cell(2).InnerText(), u"EB1"_s);
    EXPECT_FALSE(Enabled(item, PageHistoryItem::cmdNext));
    EXPECT_TRUE(Enabled(item, PageHistoryItem::cmdPrevious));

    // Down on the last entry changes nothing.
    qint32 key = KeyDown;
    // Handled, although position 70 of 70 leaves no step to take. The key goes in by reference and
    // so needs a variable.
    EXPECT_TRUE(item->HandleOnKeyDown(key, {}));
    EXPECT_EQ(Text(2, u"Label"_s), u"DAT_000000001"_s);
    EXPECT_TRUE(Enabled(item, PageHistoryItem::cmdPrevious));

    // Up: a log save to a file, its location with the file number.
    key = KeyUp;
    item->HandleOnKeyDown(key, {});
    // One step up from position 70 is 69, which is entry number 71 - 69 = 2.
    EXPECT_EQ(Text(2, u"Label"_s), u"LOG_000000002"_s);
    EXPECT_FALSE(Shown(2, u"NextLogPage.Row"_s));
    EXPECT_TRUE(Shown(2, u"FromPage.Row"_s));
    EXPECT_EQ(Text(2, u"FromPage"_s), u"200"_s);
    EXPECT_EQ(Text(2, u"ToPage"_s), u"299"_s);
    // The handle fetched before the step still works, since the table is rewritten in place. File
    // number 2 is padded to three digits.
    EXPECT_EQ(media.Rows()[1].Cell(0).InnerText(), u"/backup/log.002"_s);
    EXPECT_TRUE(Enabled(item, PageHistoryItem::cmdNext));

    // The failed entry opens without its media and shows the error row.
    OpenRow(u"ITEM66"_s);
    // Position 66 is entry number 5, whose return code is not 0. It therefore opens without a
    // refresh, and the error row takes the place of the result row.
    EXPECT_EQ(Text(2, u"Label"_s), u"PAG_000000005"_s);
    EXPECT_FALSE(Shown(2, u"Result.Row"_s));
    EXPECT_TRUE(Shown(2, u"ResultError.Row"_s));
    // A history-lost mark hides the rows of a log save.
    OpenRow(u"ITEM62"_s);
    EXPECT_EQ(Text(2, u"Label"_s), u"HISTLOST"_s);
    EXPECT_EQ(Text(2, u"Action"_s), u" "_s);
    for (const char *row : {"FromPage.Row", "ToPage.Row", "FirstCommit.Row", "LastCommit.Row"})
        EXPECT_FALSE(Shown(2, QString::fromLatin1(row))) << row;
    // A lost mark shows the same rows as a save that is not a log save, though their values are
    // blank.
    EXPECT_TRUE(Shown(2, u"NextLogPage.Row"_s));

    // The newest: Previous disabled.
    OpenRow(u"ITEM1"_s);
    EXPECT_EQ(Text(2, u"Label"_s), u"LOG_000000070"_s);
    EXPECT_TRUE(Enabled(item, PageHistoryItem::cmdNext));
    EXPECT_FALSE(Enabled(item, PageHistoryItem::cmdPrevious));
    item->Command(PageHistoryItem::cmdClose);
    // Close brings the list back to the front.
    EXPECT_EQ(browser.VisiblePane(), zemWebBrowserWork);
    // None of the entries opened above, the failed one and the lost mark included, has caused a
    // message.
    EXPECT_TRUE(dialogs.Calls().empty());
}

} // namespace
} // namespace zempages
