// The activity and cache pages filled from a Database on the simulator.

#include "pages/PageInfoActivity.h"
#include "pages/PageInfoCaches.h"
#include "pages/PageParameter.h"

#include "objects/configuration/Parameter.h"
#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "pages/InfoPagesTesting_p.h"
#include "platform/testing/TestEnvironment.h"
#include "views/core/ViewTesting_p.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace zempages {
namespace {

using namespace Qt::StringLiterals;
using testing::RowLabels;
using testing::VisibleRows;

// Each test calls Start itself with the release and attributes it needs. Start keeps them in the
// private members, from which Options makes the simulator's profile, then opens the session to DB1
// and writes the browser's signals into events in the order they arrive.
class InfoPageTest : public zemviews::testing::SimViewTest
{
protected:
    // The figures below are spelled as the C locale formats them.
    const platform::testing::FigureLocale m_figures;
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = testing::InstanceProfile(m_release, m_attributes, {}, m_server);
        return options;
    }
    // Attributes go into the instance element and server into the server element of the profile. A
    // test that passes its own attributes replaces the default and so has to repeat
    // state="ONLINE".
    void Start(const QString &release, const QString &attributes = u"state=\"ONLINE\""_s,
               const QString &server = {})
    {
        // The members are set before the base set-up, since Options builds the profile from them
        // and has no other way to learn the release.
        m_release = release;
        m_attributes = attributes;
        m_server = server;
        SimViewTest::SetUp();
        // The pages fetch their images through modGlobal::Resource, so it has to be set before the
        // first page loads.
        modGlobal::SetResource(&viewHost.resource);
        browser.SetHTMLPath(folder.Path());
        browser.resize(800, 600);
        browser.show();
        database = Connect(u"DB1"_s);
        // The signals are connected last and kept as text, so that a test can compare names,
        // arguments and order in one list.
        QObject::connect(&browser, &Browser::PageComplete, [this](Page *p) { events << u"PageComplete:"_s + p->Name(); });
        QObject::connect(&browser, &Browser::ActionBegin, [this] { events << u"ActionBegin"_s; });
        QObject::connect(&browser, &Browser::ActionComplete,
                         [this](bool refresh) { events << u"ActionComplete:%1"_s.arg(refresh); });
    }
    // Left empty because gtest calls SetUp before the test body, when no release is chosen yet;
    // Start runs the base set-up instead.
    void SetUp() override {}
    void TearDown() override
    {
        // The browser lets go of its pages first, while the resource and the base fixture's
        // objects still exist; only then is the global pointer cleared.
        browser.CleanUp();
        modGlobal::SetResource(nullptr);
        SimViewTest::TearDown();
    }
    platform::html::HtmlDocument *Work() const { return browser.WBR(zemWebBrowserWork)->Document(); }

    testing::TemplateFolder folder;
    Browser browser;
    std::shared_ptr<zemobjects::Database> database;
    QStringList events;

private:
    QString m_release, m_attributes, m_server;
};

// The indent that marks a line as part of the line above it, such as Rows Read below Updates.
const QString In = u"    "_s;

TEST_F(InfoPageTest, ActivityOfA72ServerHasThreeLockLinesAndAllFiveTables)
{
    Start(u"7.2.05.12"_s);
    browser.PageInfoActivity()->Show(database);
    ASSERT_EQ(browser.ActPage(), zemWebBrowserPageInfoActivity);
    // An empty display value means that no inline style hides the content.
    EXPECT_EQ(Work()->Item(u"divFrmCnt"_s).StyleDisplay(), QString());
    EXPECT_EQ(RowLabels(Work(), u"tabCommands"_s),
              (QStringList{u"SQL Commands"_s, u"Prepares"_s, u"Executes"_s, u"Rollbacks"_s, u"Commits"_s,
                           u"Updates"_s, In + u"Rows Read"_s, In + u"Rows Changed"_s, u"Selects and Fetches"_s,
                           In + u"Rows Read"_s, In + u"Qualified Rows"_s}));
    EXPECT_EQ(RowLabels(Work(), u"tabLock"_s),
              (QStringList{u"Maximum Entries Set"_s, u"Row Locks"_s, u"Collisions"_s}));
    EXPECT_EQ(RowLabels(Work(), u"tabIO"_s), (QStringList{u"Physical Reads"_s, u"Physical Writes"_s}));
    EXPECT_EQ(RowLabels(Work(), u"tabLog"_s), (QStringList{u"Log Pages Written"_s, u"Wait for Log Writer"_s}));
    EXPECT_EQ(RowLabels(Work(), u"tabScanSort"_s), (QStringList{u"Table Scans"_s, u"Index Scans"_s}));
    // Figures are grouped whole numbers; a counter the server left out is a blank cell.
    const auto commands = VisibleRows(Work(), u"tabCommands"_s);
    // A row holds two halves: label and figure in cells 0 and 1, a second label and figure in
    // cells 2 and 3.
    EXPECT_EQ(commands[0][2], u"Creates"_s);
    EXPECT_EQ(commands[1][3], u"12"_s); // Alters
    EXPECT_EQ(commands[10][2], u"\u00a0"_s); // the template's cell: no right half
    // The pattern takes "7" and "1,234" but not "1234", so a figure without grouping fails. The
    // blank of a missing counter is a plain space, unlike the template's no-break space.
    for (const QStringList &row : VisibleRows(Work(), u"tabIO"_s)) {
        for (int cell : {1, 3})
            EXPECT_TRUE(row[cell] == u" " || QRegularExpression(u"^\\d{1,3}(,\\d{3})*$"_s).match(row[cell]).hasMatch())
                << row[cell].toStdString();
    }
}

TEST_F(InfoPageTest, ActivityFrom73HasFiveLockLinesAndF5Reloads)
{
    Start(u"7.6.00.12"_s);
    PageInfoActivity *page = browser.PageInfoActivity();
    page->Show(database);
    const auto lock = VisibleRows(Work(), u"tabLock"_s);
    // An assertion, because the lines below index up to row 4 and would read past the end of a
    // shorter table.
    ASSERT_EQ(lock.size(), 5u);
    EXPECT_EQ(lock[0][0], u"Available Entries"_s);
    EXPECT_EQ(lock[0][2], u"Row Locks"_s);
    EXPECT_EQ(lock[2][0], In + u"Average Set"_s);
    EXPECT_EQ(lock[2][2], u"\u00a0"_s); // cells 2 and 3 keep the template's content
    EXPECT_EQ(lock[4][2], u"Escalations"_s);
    EXPECT_EQ(lock[4][3], u"1"_s);
    // Drops what the first Show raised, so that the list below holds the reload alone.
    events.clear();
    // The spy's wait counts only signals that arrive after it is called, so this also requires the
    // reload to complete from the event loop and not within the key click.
    QSignalSpy complete(&browser, &Browser::ActionComplete);
    QTest::keyClick(browser.WBR(zemWebBrowserWork), Qt::Key_F5);
    ASSERT_TRUE(complete.wait(5000));
    // The page reports completion before the action ends, and the false of ActionComplete is
    // written as 0.
    EXPECT_EQ(events, (QStringList{u"ActionBegin"_s, u"PageComplete:InfoActivity"_s, u"ActionComplete:0"_s}));
    EXPECT_EQ(VisibleRows(Work(), u"tabLock"_s).size(), 5u); // a fresh template, no lines of before
    EXPECT_EQ(PageInfoActivity::FormatCounter(platform::html::HtmlLocale(), 12345678), u"12,345,678"_s);
    EXPECT_EQ(PageInfoActivity::FormatCounter(platform::html::HtmlLocale(), 0), u"0"_s);
    // A counter of -1 stands for no figure and gives an empty text, while 0 above is a real count
    // and is shown.
    EXPECT_EQ(PageInfoActivity::FormatCounter(platform::html::HtmlLocale(), -1), QString());
}

TEST_F(InfoPageTest, CachesBefore74ListTheOldCachesAndParameters)
{
    Start(u"7.3.00.25"_s);
    browser.PageInfoCaches()->Show(database);
    ASSERT_EQ(browser.ActPage(), zemWebBrowserPageInfoCaches);
    EXPECT_EQ(RowLabels(Work(), u"tabCacheSizes"_s),
              (QStringList{u"Data Cache"_s, u"Converter Cache"_s, u"Catalog Cache"_s, u"Rollback Cache"_s,
                           u"Sequence Cache"_s}));
    const auto sizes = VisibleRows(Work(), u"tabCacheSizes"_s);
    EXPECT_EQ(sizes[0][1], u"64,000 KB"_s); // 8000 pages of 8 KB
    EXPECT_EQ(RowLabels(Work(), u"tabCacheParams"_s), (QStringList{u"DATA_CACHE"_s, u"ROLLBACK_CACHE"_s, u"CAT_CACHE_SUPPLY"_s}));
    // The id of a parameter's element is PARAM followed by the parameter's name; the click in the
    // next test relies on the same rule.
    EXPECT_EQ(Work()->Item(u"PARAMCAT_CACHE_SUPPLY"_s).InnerText(), u"CAT_CACHE_SUPPLY"_s);
    EXPECT_EQ(Work()->Item(u"tabCacheUsage"_s).StyleDisplay(), u"none"_s);
    const auto accesses = VisibleRows(Work(), u"tabCacheAccesses"_s);
    ASSERT_FALSE(accesses.empty());
    EXPECT_EQ(accesses[0][0], u"Data Cache"_s);
    EXPECT_TRUE(RowLabels(Work(), u"tabCacheAccesses"_s).contains(u"Converter Cache"_s));
    // Cell 4 of an accesses row bears the hit rate.
    EXPECT_TRUE(accesses[0][4].endsWith(u'%')) << accesses[0][4].toStdString();
    EXPECT_EQ(Work()->Item(u"LocaleDecimalSymbole"_s).InnerText(), browser.LocaleDecimalSymbole());
}

TEST_F(InfoPageTest, CachesFrom74ShowTheBufferParts_AnUnreportedSizeStaysEmpty)
{
    // 7.4.02 reports no data cache size: the data cache and the difference made from it stay empty.
    Start(u"7.4.02.20"_s);
    browser.PageInfoCaches()->Show(database);
    EXPECT_EQ(RowLabels(Work(), u"tabCacheSizes"_s),
              (QStringList{u"I/O Buffer Cache"_s, In + u"Data Cache"_s, In + u"Converter"_s, In + u"Misc."_s,
                           u"Catalog Cache"_s, u"Sequence Cache"_s}));
    const auto sizes = VisibleRows(Work(), u"tabCacheSizes"_s);
    // With the profile's page size of 8192 bytes, 80,000 KB are 10,000 pages.
    EXPECT_EQ(sizes[0][1], u"80,000 KB"_s);
    EXPECT_EQ(sizes[1][1], u" "_s);
    // Misc. is the whole less the data cache and the converter, so one unknown part leaves it
    // blank instead of counting that part as zero.
    EXPECT_EQ(sizes[3][1], u" "_s);
    EXPECT_EQ(RowLabels(Work(), u"tabCacheParams"_s), (QStringList{u"CACHE_SIZE"_s, u"CAT_CACHE_SUPPLY"_s}));
    EXPECT_FALSE(RowLabels(Work(), u"tabCacheAccesses"_s).contains(u"Converter Cache"_s));

    // A click on a parameter opens it between ActionBegin and ActionComplete.
    events.clear();
    // Nothing waits after the click: the parameter has to be open by the time Click returns.
    Work()->Item(u"PARAMCACHE_SIZE"_s).Click();
    EXPECT_EQ(browser.PageInfoCaches()->ClickedParameter(), u"CACHE_SIZE"_s);
    ASSERT_NE(browser.PageInfoCaches()->OpenedParameter(), nullptr);
    EXPECT_EQ(browser.PageInfoCaches()->OpenedParameter()->Name(), u"CACHE_SIZE"_s);
    ASSERT_NE(browser.PageParameter()->Parameter(), nullptr);
    EXPECT_EQ(browser.PageParameter()->Parameter()->Name(), u"CACHE_SIZE"_s);
    EXPECT_EQ(browser.VisiblePane(), zemWebBrowserDetail);
    // There is no PageComplete of the caches page here, since only the parameter page is loaded.
    EXPECT_EQ(events, (QStringList{u"ActionBegin"_s, u"PageComplete:Parameter"_s,
                                   u"ActionComplete:0"_s}));
    // The parameter page is closed first, so that the next click tests the step from the caches
    // page to the main pane.
    browser.PageParameter()->Command(PageParameter::cmdClose);
    events.clear();
    Work()->Item(u"btnFormClose"_s).Click();
    EXPECT_EQ(browser.VisiblePane(), zemWebBrowserMain);
}

// The rest of the I/O buffer cache beside the data cache and the converter.
QString MiscText(Browser &browser, const std::shared_ptr<zemobjects::Database> &database)
{
    browser.PageInfoCaches()->Show(database);
    for (const QStringList &row : VisibleRows(browser.WBR(zemWebBrowserWork)->Document(), u"tabCacheSizes"_s)) {
        // The size check keeps a row with a label alone from being read past its end.
        if (row.size() > 1 && row[0] == In + u"Misc."_s)
            return row[1];
    }
    // A text that no cell has, so that a missing row can't pass for the blank of an unknown rest.
    return u"(no row)"_s;
}

TEST_F(InfoPageTest, TheDataCacheHitRateIsTheOneTheStateReports)
{
    Start(u"7.6.00.12"_s, u"state=\"ONLINE\" dataCacheHitRate=\"97\""_s);
    // The state is checked before the page is shown, so that a wrong rate in the simulator's
    // answer is told apart from a wrong one on the page.
    ASSERT_TRUE(database->State()->Refresh());
    ASSERT_EQ(database->State()->DataCacheHitRate(), 97);
    browser.PageInfoCaches()->Show(database);
    const auto accesses = VisibleRows(Work(), u"tabCacheAccesses"_s);
    ASSERT_FALSE(accesses.empty());
    ASSERT_EQ(accesses[0][0], u"Data Cache"_s);
    // Only the start is compared, which leaves the decimals and the percent sign open.
    EXPECT_TRUE(accesses[0][4].startsWith(u"97"_s)) << accesses[0][4].toStdString();
}

TEST_F(InfoPageTest, CachesOfTheServersDefaultsLeaveAPositiveRest)
{
    Start(u"7.6.00.12"_s);
    const QString rest = MiscText(browser, database);
    EXPECT_FALSE(rest.contains(u'-')) << rest.toStdString();
    // The unit rules out both the blank cell and the "(no row)" text, which the check for a minus
    // sign alone would let through.
    EXPECT_TRUE(rest.endsWith(u"KB"_s)) << rest.toStdString();
}

TEST_F(InfoPageTest, CachesWhosePartsOutgrowTheWholeShowNoNegativeRest)
{
    // The whole is 1000 pages of 8 KB, or 8,000 KB, against a data cache of 80,000 KB. The plain
    // difference would be at least 72,000 KB below zero, and the cell stays blank instead.
    Start(u"7.6.00.12"_s, u"state=\"ONLINE\" cacheSizePages=\"1000\" dataCacheKB=\"80000\""_s);
    EXPECT_EQ(MiscText(browser, database), u" "_s);
}

TEST_F(InfoPageTest, CachesOfAnInMemoryInstanceOnWindowsShowUsageAndMemoryParameters)
{
    Start(u"7.6.00.12"_s, u"state=\"ONLINE\" type=\"AMB\""_s, u"os=\"WIN32\""_s);
    browser.PageInfoCaches()->Show(database);
    EXPECT_EQ(Work()->Item(u"tabCacheUsage"_s).StyleDisplay(), QString());
    const QStringList usage = RowLabels(Work(), u"tabCacheUsage"_s);
    ASSERT_FALSE(usage.isEmpty());
    EXPECT_EQ(usage[0], u"Entire Data Cache"_s);
    // The in-memory instance names its data cache differently, in the usage and the accesses table
    // alike.
    EXPECT_EQ(VisibleRows(Work(), u"tabCacheAccesses"_s).at(0).at(0), u"Entire Data Cache"_s);
    EXPECT_EQ(RowLabels(Work(), u"tabCacheParams"_s),
              (QStringList{u"CACHE_SIZE"_s, u"CAT_CACHE_SUPPLY"_s, u"USE_MEM_ENHANCE"_s, u"MEM_ENHANCE_LIMIT"_s}));
    // Row 2 is USE_MEM_ENHANCE in the list checked above, and cell 1 is its value.
    EXPECT_EQ(VisibleRows(Work(), u"tabCacheParams"_s).at(2).at(1), u"YES"_s);
    EXPECT_TRUE(RowLabels(Work(), u"tabCacheSizes"_s).contains(In + u"AWE mapped"_s));
}

// Percentage is static and takes its locale as an argument, so this test needs neither the fixture
// nor a simulator.
TEST(CachePercentageTest, HitRatesAndShares)
{
    const platform::html::HtmlLocale locale;
    // The total comes first and the part second: 75 of 100.
    EXPECT_EQ(PageInfoCaches::Percentage(locale, 100, 75), u"75.00%"_s);
    // No accesses at all count as a full rate, which also avoids a division by zero.
    EXPECT_EQ(PageInfoCaches::Percentage(locale, 0, 0), u"100.00%"_s);
    // Counts the server did not report give no rate, never 100%.
    EXPECT_EQ(PageInfoCaches::Percentage(locale, -1, -1), QString());
    // One unreported count is enough to leave the rate out.
    EXPECT_EQ(PageInfoCaches::Percentage(locale, 100, -1), QString());
    platform::html::HtmlLocale comma;
    comma.decimalSymbol = u","_s;
    // 1 of 8 is 12.5 percent, written with two decimals and the locale's own decimal symbol.
    EXPECT_EQ(PageInfoCaches::Percentage(comma, 8, 1), u"12,50%"_s);
}

} // namespace
} // namespace zempages
