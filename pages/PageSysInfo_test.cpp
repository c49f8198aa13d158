// The system information, SQL table, catalogue and sessions pages against the simulator.

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/catalog/SQL.h"
#include "objects/catalog/SQLTable.h"
#include "objects/catalog/SysInfo.h"
#include "objects/catalog/SysInfos.h"
#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "pages/Browser.h"
#include "pages/PageSQLTable.h"
#include "pages/PageSessions.h"
#include "pages/PageSysDD.h"
#include "pages/PageSysInfo.h"
#include "pages/PageSysInfos.h"
#include "pages/PagesSimTesting_p.h"
#include "pages/PagesTesting_p.h"
#include "platform/html/HtmlView.h"
#include "platform/win/MsgBox.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>

namespace zempages {
namespace {

using namespace Qt::StringLiterals;
using platform::html::HtmlElement;

// Runs a visible browser against the simulator and records its signals as texts in events, in the
// order they arrive. Pane 1 is the work pane and pane 2 the detail pane. The helpers read the HTML
// the user would see, and the scripted dialogs collect the message boxes so that a test can count
// them.
class InfoPagesTest : public zemobjects::testing::SimDatabasesTest
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = testing::InfoPagesProfile();
        return options;
    }
    void SetUp() override
    {
        SimDatabasesTest::SetUp();
        // The path has to be set before a test shows a page, because the templates are loaded from
        // this folder.
        browser.SetHTMLPath(folder.Path());
        browser.resize(800, 600);
        browser.show();
        QObject::connect(&browser, &Browser::ActionBegin, [this] { events << u"ActionBegin"_s; });
        QObject::connect(&browser, &Browser::ActionComplete,
                         [this](bool refresh) { events << u"ActionComplete:%1"_s.arg(refresh); });
        QObject::connect(&browser, &Browser::PageComplete,
                         [this](Page *page) { events << u"PageComplete:"_s + page->Name(); });
    }
    void TearDown() override
    {
        // The reverse of SetUp: the browser with its pages goes first, then what the base class
        // built.
        browser.CleanUp();
        SimDatabasesTest::TearDown();
    }
    std::shared_ptr<zemobjects::Database> Db(const QString &instance = u"DB1"_s)
    {
        // Opened on first use and then kept for the whole test; a later call gets the same
        // database whatever instance it names.
        if (!m_db)
            m_db = Opened(NewDatabase(instance, u"dbm,dbm"_s), true);
        return m_db;
    }
    platform::html::HtmlDocument *Doc(int pane) { return browser.WBR(pane)->Document(); }
    QString Footer(int pane) { return Doc(pane)->Item(u"txtFormFooter"_s).InnerText(); }
    // The texts of the shown rows of the table's first body section, cells joined by "|".
    QStringList Rows(int pane, const QString &table, bool header = false)
    {
        QStringList rows;
        const HtmlElement body = Doc(pane)->Item(table).TBodies().at(0);
        const std::vector<HtmlElement> all = body.Rows();
        // Without header the loop starts behind the header row, and the hidden model row is passed
        // over by its display style. With header it ends after the first shown row.
        for (size_t r = header ? 0 : 1; r < all.size(); ++r) {
            if (all[r].StyleDisplay() == u"none")
                continue;
            QStringList cells;
            for (const HtmlElement &cell : all[r].Cells())
                cells << cell.InnerText();
            rows << cells.join(u'|');
            if (header)
                break;
        }
        return rows;
    }
    // The row counts hidden ones too: 0 is the header, 1 the model row, and data starts at 2.
    QStringList Classes(int pane, const QString &table, int row)
    {
        QStringList classes;
        for (const HtmlElement &cell : Doc(pane)->Item(table).TBodies().at(0).Rows().at(size_t(row)).Cells())
            classes << cell.ClassName();
        return classes;
    }
    static bool Enabled(Page *page, qint32 key)
    {
        return page->Commandlist()->CommandItems()->Item(key)->Enabled();
    }
    void OpenSysInfo(const QString &name)
    {
        browser.PageSysInfos()->Show(Db());
        const auto tables = Db()->SysInfos();
        // Goes through the list as a user would; the id carries the table's index, so the lookup
        // by name does not depend on the order of the list.
        Doc(1)->Item(u"ITEM%1"_s.arg(tables->ItemByName(name)->Index())).Click();
    }

    // Members are destroyed in reverse order, so the folder outlives the browser that loads from
    // it.
    testing::TemplateFolder folder;
    Browser browser;
    platform::win::ScriptedDialogs dialogs;
    QStringList events;

private:
    std::shared_ptr<zemobjects::Database> m_db;
};

// Compares the list with the library's own count, then opens a table with the keyboard and checks
// the signals.
TEST_F(InfoPagesTest, TheTableListShowsNamesAndCommentsAndOpensATable)
{
    PageSysInfos *page = browser.PageSysInfos();
    page->Show(Db());
    EXPECT_EQ(page->Commandlist(), nullptr);
    const QStringList rows = Rows(1, u"tabSysInfos"_s);
    EXPECT_EQ(rows.size(), Db()->SysInfos()->Count());
    // A table without comment keeps the template's text.
    EXPECT_TRUE(rows.contains(u"HOTSTANDBYGROUP|No description"_s)) << rows.join(u'\n').toStdString();
    const auto instance = Db()->SysInfos()->ItemByName(u"INSTANCE"_s);
    const QString id = u"ITEM%1"_s.arg(instance->Index());
    // Cell and link carry the same id. The lookup finds the cell, and the link is its first child.
    EXPECT_EQ(Doc(1)->Item(id).TagName(), u"td"_s);
    EXPECT_EQ(Doc(1)->Item(id).Child(0).Id(), id);

    // Enter on the link opens the table in the detail pane.
    events.clear();
    qint32 key = KeyEnter;
    EXPECT_TRUE(page->HandleOnKeyDown(key, Doc(1)->Item(id).Child(0)));
    EXPECT_EQ(browser.VisiblePane(), zemWebBrowserDetail);
    // The detail page completes between begin and end because it is shown inside the command; the
    // 0 is the refresh flag, false.
    EXPECT_EQ(events, (QStringList{u"ActionBegin"_s, u"PageComplete:SysInfo"_s, u"ActionComplete:0"_s}));
    EXPECT_EQ(Doc(2)->Item(u"txtFormTitle"_s).InnerText(), u"System Information - INSTANCE"_s);
}

// INSTANCE has one row, so its columns run down the page under the headers Name and Value.
TEST_F(InfoPagesTest, ASingleRowTurnsOnItsSideWithTheCommentsAsTooltips)
{
    OpenSysInfo(u"INSTANCE"_s);
    EXPECT_EQ(Rows(2, u"tabSysInfo"_s, true), QStringList{u"Name|Value"_s});
    EXPECT_EQ(Classes(2, u"tabSysInfo"_s, 0), (QStringList{u"zemTblColHdrStd"_s, u"zemTblColHdrStd"_s}));
    const QStringList rows = Rows(2, u"tabSysInfo"_s);
    // Four columns make four lines, while the footer further down still counts one row.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], u"INSTANCENAME|DB1"_s);
    EXPECT_TRUE(rows[3].startsWith(u"PAGESIZE|"_s));
    // Index 2 is the first data row, behind the header and the hidden model row.
    const HtmlElement firstName = Doc(2)->Item(u"tabSysInfo"_s).TBodies().at(0).Rows().at(2).Cell(0);
    EXPECT_EQ(firstName.GetAttribute(u"title"_s), u"Name of the instance"_s);
    EXPECT_EQ(Footer(2), u"Rows: 1"_s);
    PageSysInfo *page = browser.PageSysInfo();
    EXPECT_TRUE(Enabled(page, PageSysInfo::cmdClose));
    // The whole result came with the first read, so neither read command has anything left to do,
    // and the button has its plain class.
    EXPECT_FALSE(Enabled(page, PageSysInfo::cmdReadMore));
    EXPECT_FALSE(Enabled(page, PageSysInfo::cmdReadAll));
    EXPECT_EQ(Doc(2)->Item(u"btnReadAll"_s).ClassName(), u"zemButton"_s);
    // Enter is not the page's; Esc brings the list back.
    qint32 key = KeyEnter;
    EXPECT_FALSE(page->HandleOnKeyDown(key, {}));
    key = KeyEscape;
    EXPECT_TRUE(page->HandleOnKeyDown(key, {}));
    EXPECT_EQ(browser.VisiblePane(), zemWebBrowserWork);
}

// Opens two tables one after the other in the same page, which also shows that the second starts
// from a fresh template and not from the columns of the first.
TEST_F(InfoPagesTest, AnEmptyTableShowsItsColumnsAndARowsTableItsRows)
{
    OpenSysInfo(u"HOTSTANDBYGROUP"_s);
    EXPECT_EQ(Footer(2), u"Rows: 0"_s);
    EXPECT_TRUE(Rows(2, u"tabSysInfo"_s).isEmpty());
    // Both column headers are there although no row is, since the header is built before the page
    // looks for a result.
    EXPECT_EQ(Doc(2)->Item(u"tabSysInfo"_s).TBodies().at(0).Rows().at(0).Cells().size(), 2u);
    EXPECT_FALSE(Enabled(browser.PageSysInfo(), PageSysInfo::cmdReadMore));

    OpenSysInfo(u"SESSIONS"_s);
    EXPECT_EQ(Rows(2, u"tabSysInfo"_s, true), QStringList{u"SESSIONID|USERNAME|TERMINAL"_s});
    // Row 1 is the model, so these are the classes each data row inherits; only the third and last
    // column has its own.
    EXPECT_EQ(Classes(2, u"tabSysInfo"_s, 1),
              (QStringList{u"zemTblCellStd"_s, u"zemTblCellStd"_s, u"zemTblCellStdLast"_s}));
    const HtmlElement header = Doc(2)->Item(u"tabSysInfo"_s).TBodies().at(0).Rows().at(0);
    EXPECT_EQ(header.Cell(2).GetAttribute(u"width"_s), u"100%"_s);
    EXPECT_EQ(Rows(2, u"tabSysInfo"_s).size(), 3);
    EXPECT_EQ(Footer(2), u"Rows: 3"_s);
    EXPECT_TRUE(dialogs.Calls().empty());
}

// Follows one table of 70 rows through the first chunk, Read More and Read All, comparing the
// footer with the shown rows after each step.
TEST_F(InfoPagesTest, TheSqlTableReadsInChunksWithNullCellsFromTheModel)
{
    const auto table = Db()->SQL()->SQLTable();
    table->SetOwner(u"SYSDBA"_s);
    table->SetName(u"CUSTOMER"_s);
    PageSQLTable *page = browser.PageSQLTable();
    page->Show(Db(), table, true);
    EXPECT_EQ(Doc(2)->Item(u"txtFormTitle"_s).InnerText(), u"SYSDBA.CUSTOMER"_s);
    EXPECT_EQ(Rows(2, u"tabSQLTable"_s, true), QStringList{u"CNO|NAME|CITY|NOTE"_s});
    QStringList rows = Rows(2, u"tabSQLTable"_s);
    // The size of a chunk is left open. The test needs at least three rows to look at and fewer
    // than 70, so that something is left to read.
    ASSERT_GT(rows.size(), 2);
    ASSERT_LT(rows.size(), 70);
    EXPECT_EQ(Footer(2), u"Rows: %1"_s.arg(rows.size()));
    EXPECT_EQ(rows[0], u"1|Miller; Smith|Hamburg|regular"_s);
    EXPECT_EQ(rows[1], u"2|O'Neil|Munich|NULL"_s); // a null keeps the model's content
    EXPECT_TRUE(Enabled(page, PageSQLTable::cmdReadMore));
    EXPECT_TRUE(Enabled(page, PageSQLTable::cmdReadAll));

    const qsizetype first = rows.size();
    Doc(2)->Item(u"btnReadMore"_s).Click();
    rows = Rows(2, u"tabSQLTable"_s);
    EXPECT_GT(rows.size(), first);
    EXPECT_EQ(Footer(2), u"Rows: %1"_s.arg(rows.size()));
    Doc(2)->Item(u"btnReadAll"_s).Click();
    rows = Rows(2, u"tabSQLTable"_s);
    EXPECT_EQ(rows.size(), 70);
    // Together with the count of 70, the last customer number shows that the chunks were appended
    // in order.
    EXPECT_EQ(rows[69].section(u'|', 0, 0), u"70"_s);
    EXPECT_EQ(Footer(2), u"Rows: 70"_s);
    EXPECT_FALSE(Enabled(page, PageSQLTable::cmdReadMore));
    EXPECT_FALSE(Enabled(page, PageSQLTable::cmdReadAll));
    EXPECT_TRUE(dialogs.Calls().empty());
}

// A server that keeps answering CONTINUE: Read All of the SQL table page (the catalogue's too)
// and of the system information page ends after what a page shows of one read, with the
// library's error in the box the views show.
// A server that keeps answering CONTINUE: Read All of the SQL table page (the catalogue's too)
// and of the system information page ends after what a page shows of one read, with the
// library's error in the box the views show.
TEST_F(InfoPagesTest, ReadAllEndsWithTheLibraryErrorWhenTheServerNeverEnds)
{
    // Stays in force for every fetch: each one answers with a single row and CONTINUE, so the end
    // of the data never comes.
    const QString endless = u"command=db_fetch count=always reply=\"OK\\nCONTINUE\\n'P';'1'\\n\""_s;
    // The system table: its columns in one part, then rows without end.
    browser.PageSysInfos()->Show(Db());
    // Set after the list is shown and before the click, so that the list is read without them. The
    // first answer describes two columns, the second starts the rows.
    ASSERT_TRUE(Sim().InjectFault(u"command=db_execute reply=\"OK\\nEND\\n'NAME';'CHAR';'x'\\n'VALUE';'CHAR';'y'\\n\""_s));
    ASSERT_TRUE(Sim().InjectFault(u"command=db_execute reply=\"OK\\nCONTINUE\\n'P';'1'\\n\""_s));
    ASSERT_TRUE(Sim().InjectFault(endless));
    Doc(1)->Item(u"ITEM%1"_s.arg(Db()->SysInfos()->ItemByName(u"ACTIVECONFIGURATION"_s)->Index())).Click();
    PageSysInfo *info = browser.PageSysInfo();
    ASSERT_TRUE(Enabled(info, PageSysInfo::cmdReadAll));
    const qsizetype shownBefore = Rows(2, u"tabSysInfo"_s).size();
    QElapsedTimer timer;
    timer.start();
    Doc(2)->Item(u"btnReadAll"_s).Click();
    // The time is only recorded with the result; no limit is checked.
    RecordProperty("SysInfoMs", int(timer.elapsed()));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"did not end after 1000 parts"_s))
        << dialogs.Calls()[0].prompt.toStdString();
    // Each part holds one row, so the 1000 parts allowed add exactly 1000 rows, and they stay on
    // the page after the error.
    EXPECT_EQ(Rows(2, u"tabSysInfo"_s).size(), shownBefore + 1000);

    const auto table = Db()->SQL()->SQLTable();
    table->SetOwner(u"SYSDBA"_s);
    table->SetName(u"CUSTOMER"_s);
    PageSQLTable *sql = browser.PageSQLTable();
    // The fault on fetch still holds, so this page runs into the same limit without new faults.
    sql->Show(Db(), table, true);
    ASSERT_TRUE(Enabled(sql, PageSQLTable::cmdReadAll));
    const qsizetype first = Rows(2, u"tabSQLTable"_s).size();
    timer.restart();
    Doc(2)->Item(u"btnReadAll"_s).Click();
    RecordProperty("SqlTableMs", int(timer.elapsed()));
    // The dialogs add up over the test: the box of the first page is number 0, this one number 1.
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_TRUE(dialogs.Calls()[1].prompt.contains(u"did not end after 1000 parts"_s));
    EXPECT_EQ(Rows(2, u"tabSQLTable"_s).size(), first + 1000);
}

// Covers the page name, the template derived from it, and the way from a click to the SQL table
// page.
TEST_F(InfoPagesTest, TheCatalogueLoadsTheTemplateOfTheReleaseAndOpensOnlyNamedTables)
{
    // A page in the main pane, so that Esc at the end has one to bring to the front.
    testing::FramePage main;
    main.pane = zemWebBrowserMain;
    main.SetBrowser(&browser);
    main.Show();
    PageSysDD *page = browser.PageSysDD();
    EXPECT_EQ(page->Name(), QString());
    page->Show(Db());
    // Empty before the first show, then made of major 7 and minor 6; the address below shows that
    // the template follows the name.
    EXPECT_EQ(page->Name(), u"SysDD76"_s);
    EXPECT_EQ(browser.PaneAddress(1), folder.FilePath(u"SysDD76.htm"_s));
    EXPECT_EQ(page->Commandlist(), nullptr);

    events.clear();
    Doc(1)->Item(u"ITEM_TABLES"_s).Click();
    EXPECT_EQ(events, (QStringList{u"ActionBegin"_s, u"PageComplete:SQLTable"_s, u"ActionComplete:0"_s}));
    EXPECT_EQ(Doc(2)->Item(u"txtFormTitle"_s).InnerText(), u"SYSDD.TABLES"_s);
    EXPECT_FALSE(Rows(2, u"tabSQLTable"_s).isEmpty());

    // Only an identifier goes into the statement.
    events.clear();
    // Refused in turn for a quote and blanks, for an empty name, for a blank, and for the missing
    // underscore of the prefix.
    for (const QString &id : {u"ITEM_TABLES\" UNION SELECT 1 FROM \"X"_s, u"ITEM_"_s, u"ITEM_A B"_s,
                              u"ITEMTABLES"_s})
        page->HandleOnClick(id);
    EXPECT_TRUE(events.isEmpty()) << events.join(u',').toStdString();
    // The name of the last accepted click is still set, so none of the refused ones reached the
    // SQL table.
    EXPECT_EQ(Db()->SQL()->SQLTable()->Name(), u"TABLES"_s);
    EXPECT_TRUE(PageSysDD::IsIdentifier(u"SERVER_DB_STATE"_s));

    // Esc brings the main pane on top.
    qint32 key = KeyEscape;
    EXPECT_TRUE(page->HandleOnKeyDown(key, {}));
    EXPECT_EQ(browser.VisiblePane(), zemWebBrowserMain);
    main.CleanUp();
}

// Loads each template straight from its file, without a browser, and looks for ids that
// HandleOnClick answers to. A release whose file lacks them would show a page that cannot be used.
TEST_F(InfoPagesTest, EveryReleaseHasItsCatalogueTemplate)
{
    for (const char *name : {"SysDD71", "SysDD72", "SysDD73", "SysDD74", "SysDD75", "SysDD76"}) {
        const auto document = platform::html::HtmlDocument::Load(folder.FilePath(QString::fromLatin1(name) + u".htm"_s));
        ASSERT_TRUE(document->LoadError().isEmpty()) << name;
        EXPECT_FALSE(document->Item(u"ITEM_TABLES"_s).IsNull()) << name;
        EXPECT_FALSE(document->Item(u"btnFormClose"_s).IsNull()) << name;
    }
}

// The simulator has three sessions; the page must show three rows however often it is shown.
TEST_F(InfoPagesTest, TheSessionsPageListsEverySessionOnce)
{
    PageSessions *page = browser.PageSessions();
    page->Show(Db());
    EXPECT_EQ(page->Commandlist(), nullptr);
    QStringList rows = Rows(1, u"tabSessions"_s);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], u"DBM|term1|11|1001|localhost|65"_s);
    EXPECT_EQ(Footer(1), u"Rows 3 / 3"_s);
    // A second show loads the template again: no row twice.
    page->Show(Db());
    EXPECT_EQ(Rows(1, u"tabSessions"_s).size(), 3);

    events.clear();
    Doc(1)->Item(u"ITEM2"_s).Click();
    EXPECT_EQ(page->SelectedIndex(), 2);
    // The prefix matches but no number follows, so the selection falls back to 0 and the command
    // still runs. The lower-case id after it does not match and changes nothing.
    page->HandleOnClick(u"ITEMx"_s);
    EXPECT_EQ(page->SelectedIndex(), 0);
    page->HandleOnClick(u"item3"_s);
    EXPECT_EQ(page->SelectedIndex(), 0);
    // Two pairs, one for ITEM2 and one for ITEMx; item3 raised none.
    EXPECT_EQ(events, (QStringList{u"ActionBegin"_s, u"ActionComplete:0"_s, u"ActionBegin"_s,
                                   u"ActionComplete:0"_s}));
    qint32 key = KeyEnter;
    EXPECT_FALSE(page->HandleOnKeyDown(key, Doc(1)->Item(u"ITEM1"_s)));
    // Enter is not handled on this page, so the count of four is unchanged.
    EXPECT_EQ(events.size(), 4);
}

// Each case names an instance with the rows, footer and number of message boxes it must give: no
// sessions, sessions with empty values, and a read that fails.
TEST_F(InfoPagesTest, EmptySessionValuesAndAFailedReadShowAsTheUserExpects)
{
    struct Case
    {
        const char *instance;
        QStringList rows;
        const char *footer;
        size_t boxes;
    };
    const Case cases[] = {
        {"NOUSERS", {}, "Rows 0 / 0", 0},
        {"ODDUSERS", {u"|term9|21|2001|localhost|70"_s, u"SHIFTUSER| |22|2002|localhost|71"_s}, "Rows 2 / 2", 0},
        {"BROKEN", {}, "Rows 0 / 0", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.instance);
        // Opened here and not through Db(), which would hand out the first instance again in every
        // round.
        const auto database = Opened(NewDatabase(QString::fromLatin1(c.instance), u"dbm,dbm"_s));
        const size_t before = dialogs.Calls().size();
        browser.PageSessions()->Show(database);
        EXPECT_EQ(Rows(1, u"tabSessions"_s), c.rows);
        EXPECT_EQ(Footer(1), QString::fromLatin1(c.footer));
        // Counted as a difference, because the dialogs of earlier rounds stay in the list.
        EXPECT_EQ(dialogs.Calls().size() - before, c.boxes);
        if (c.boxes) {
            EXPECT_EQ(dialogs.Calls().back().title, u"Error"_s);
        }
        // The untouched first row and the hidden template row stay.
        EXPECT_EQ(Rows(1, u"tabSessions"_s, true).size(), 1);
    }
}

} // namespace
} // namespace zempages
