// The overview page filled from a Database on the simulator, case by case.

#include "pages/PageMain.h"

#include "objects/session/Database.h"
#include "pages/InfoPagesTesting_p.h"
#include "platform/html/HtmlView.h"
#include "platform/testing/TestEnvironment.h"
#include "views/core/ViewTesting_p.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace zempages {
namespace {

using namespace Qt::StringLiterals;
using platform::html::HtmlElement;

// What one element shows: its text ('T'), display ('D'), width ('W'), visibility ('V'),
// class ('C'), the texts of its cells joined by '|' ('R'), or whether it exists ('E', "1" or
// "0").
struct Expect
{
    // Looked up by exact id in the loaded template, so the spelling here must follow the
    // template's.
    QString id;
    // Picks the getter in Actual(). 'E' is the one kind that accepts an element that does not
    // exist; for the others its absence is a failure.
    char what;
    QString value;
};

// One simulated instance and what the page must show for it. Release, attributes and elements go
// into the simulator's profile, while expects lists just the elements that matter for the case.
struct OverviewCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char *name;
    QString release;
    QString attributes;
    QString elements;
    std::vector<Expect> expects;
};

// The connected address is the official name here, so the page was reached through the virtual
// server. No warning row is expected, and each node shows its role and states.
const QString NodesOfficial = uR"(<hotstandby official="127.0.0.1" current="nodeA">
        <node number="1" name="nodeA" state="ONLINE"/>
        <node number="2" name="nodeB" state="STANDBY"/>
      </hotstandby>)"_s;
// The connected address is the current node's own name here, not the official one. The page then
// shows the warning row and leaves role and state of the nodes blank.
const QString NodesMaster = uR"(<hotstandby official="HSVIRT" current="127.0.0.1">
        <node number="1" name="127.0.0.1" state="ONLINE"/>
        <node number="2" name="nodeB" state="STANDBY"/>
      </hotstandby>)"_s;

// The figures in Online76 follow from pages of 8 KB: 25600 pages make 204,800 KB, the 6400 used
// make 51,200 KB, which is 25 percent and leaves 153,600 KB free. Permanent and temporary data,
// 38,400 and 12,800 KB, add up to the used part. The log's 300 of 3000 pages give 10 percent, as
// do 5 of 50 sessions.
const std::vector<OverviewCase> &Cases()
{
    // Built on the first call and kept, so the returned reference stays valid. In
    // DataAreaNearlyFull76, 24320 of 25600 pages are exactly 95 percent and get the "High"
    // classes, while 1180 of 6400 log pages, about 18.4 percent, show as 18% and keep the normal
    // ones.
    static const std::vector<OverviewCase> cases = {
        {"Online76", u"7.6.00.12"_s,
         uR"(state="ONLINE" dataMaxPages="25600" dataPages="6400" logMaxPages="3000" logPages="300" sessions="5" maxUserTasks="50" dataCacheHitRate="98")"_s,
         {},
         {{u"txtName"_s, 'T', u"127.0.0.1:DB1"_s},
          {u"txtState"_s, 'T', u"ONLINE"_s},
          {u"imgOLTP"_s, 'V', u"visible"_s},
          {u"imgAMB"_s, 'V', u"hidden"_s},
          {u"imgOnline"_s, 'V', u"visible"_s},
          {u"imgOffline"_s, 'V', u"hidden"_s},
          {u"imgHotStandby"_s, 'D', u"none"_s},
          {u"Datapct"_s, 'T', u"25%"_s},
          {u"Datapct"_s, 'C', u"zemBarPct"_s},
          {u"Databarused"_s, 'C', u"zemBarUsedPart"_s},
          {u"Databarbg"_s, 'D', u""_s},
          {u"Databarfg"_s, 'D', u""_s},
          {u"Databar0"_s, 'W', u"25%"_s},
          {u"Databar1"_s, 'W', u"75%"_s},
          {u"txtData"_s, 'T',
           u"Total: 204,800 KB Perm: 38,400 KB Temp: 12,800 KB Used: 51,200 KB Free: 153,600 KB "_s},
          {u"Logpct"_s, 'T', u"10%"_s},
          {u"txtLog"_s, 'T', u"Total: 24,000 KB Used: 2,400 KB Free: 21,600 KB "_s},
          {u"State.Log.Row"_s, 'D', u""_s},
          {u"State.LogAutoOwerwrite.Row"_s, 'D', u"none"_s},
          {u"State.LogWriteOff.Row"_s, 'D', u"none"_s},
          {u"Sessionspct"_s, 'T', u"10%"_s},
          {u"txtSessions"_s, 'T', u"Used: 5 Free: 45"_s},
          {u"General.Version.Val"_s, 'T', u"7.6.00.12"_s},
          {u"General.DBAnalyzer.Row"_s, 'D', u""_s},
          {u"General.AutoExtend.Row"_s, 'D', u""_s},
          {u"General.OMSMemAna.Row"_s, 'D', u"none"_s},
          {u"DataCache.Tab"_s, 'D', u""_s},
          {u"DataCache.Used.Row"_s, 'D', u"none"_s},
          {u"DataCache.HitRate.Val"_s, 'T', u"98 %"_s},
          {u"Snapshot.Tab"_s, 'D', u""_s},
          {u"Warnings.Tab"_s, 'D', u"none"_s},
          {u"divTopWarning"_s, 'D', u"none"_s},
          {u"tabHotStandby"_s, 'D', u"none"_s}}},
        // Nearly full: marked from the level at which the instance list's bar turns hot,
        // as the full log area below is; the log area well below its levels is not.
        {"DataAreaNearlyFull76", u"7.6.00.12"_s,
         uR"(state="ONLINE" dataMaxPages="25600" dataPages="24320" logMaxPages="6400" logPages="1180" sessions="14" maxUserTasks="60")"_s,
         {},
         {{u"Datapct"_s, 'T', u"95%"_s},
          {u"Datapct"_s, 'C', u"zemBarPctHigh"_s},
          {u"Databarused"_s, 'C', u"zemBarUsedPartHigh"_s},
          {u"Logpct"_s, 'T', u"18%"_s},
          {u"Logpct"_s, 'C', u"zemBarPct"_s},
          {u"Logbarused"_s, 'C', u"zemBarUsedPart"_s},
          {u"Sessionsbarused"_s, 'C', u"zemBarUsedPart"_s}}},
        {"DataAreaFull74", u"7.4.03.32"_s, uR"(state="ONLINE" dataFull="YES")"_s, {},
         {{u"txtState"_s, 'T', u"ONLINE (Full)"_s},
          {u"Datapct"_s, 'T', u"100%"_s},
          {u"Databarbg"_s, 'D', u""_s},
          {u"Databarfg"_s, 'D', u"none"_s},
          {u"txtData"_s, 'T', u"Data Area Full"_s},
          {u"Warnings.Tab"_s, 'D', u""_s},
          {u"Warnings.DBFull.Row"_s, 'D', u""_s},
          {u"Warnings.DBFull.Val"_s, 'T', u"Yes"_s},
          {u"Warnings.LogFull.Row"_s, 'D', u"none"_s},
          {u"divTopWarning"_s, 'D', u""_s},
          {u"txtTopWarning"_s, 'T', u"Data Area Full"_s},
          {u"guicmd00065"_s, 'T', u"Volumes"_s},
          {u"General.DBAnalyzer.Row"_s, 'D', u""_s},
          {u"General.AutoExtend.Row"_s, 'D', u"none"_s},
          {u"Snapshot.Tab"_s, 'D', u"none"_s}}},
        {"LogAreaFull73", u"7.3.00.25"_s, uR"(state="ONLINE" logFull="YES")"_s, {},
         {{u"txtState"_s, 'T', u"ONLINE (Full)"_s},
          {u"Logpct"_s, 'T', u"100%"_s},
          {u"Logbarbg"_s, 'D', u""_s},
          {u"Logbarfg"_s, 'D', u"none"_s},
          {u"Logpct"_s, 'C', u"zemBarPctHigh"_s},
          {u"Logbarused"_s, 'C', u"zemBarUsedPartHigh"_s},
          {u"txtLog"_s, 'T', u"Log Area Full"_s},
          {u"Warnings.Tab"_s, 'D', u""_s},
          {u"Warnings.LogFull.Row"_s, 'D', u""_s},
          {u"Warnings.LogFull.Val"_s, 'T', u"Yes"_s},
          {u"txtTopWarning"_s, 'T', u"Log Area Full"_s},
          {u"guicmd00035"_s, 'T', u"Backup Wizard"_s},
          {u"General.DBAnalyzer.Row"_s, 'D', u"none"_s}}},
        {"LogAreaFull72", u"7.2.05.12"_s, uR"(state="ONLINE" logFull="YES")"_s, {},
         {{u"Warnings.Tab"_s, 'D', u""_s},
          {u"Warnings.LogFull.Row"_s, 'D', u"none"_s},
          {u"txtLog"_s, 'T', u"Log Area Full"_s}}},
        {"Offline", u"7.6.00.12"_s, uR"(state="OFFLINE")"_s, {},
         {{u"txtState"_s, 'T', u"OFFLINE"_s},
          {u"imgOffline"_s, 'V', u"visible"_s},
          {u"imgOnline"_s, 'V', u"hidden"_s},
          {u"Datapct"_s, 'T', u" "_s},
          {u"Databarbg"_s, 'D', u"none"_s},
          {u"Databarfg"_s, 'D', u""_s},
          {u"Databar0"_s, 'W', u"100%"_s},
          {u"Databar1"_s, 'D', u"none"_s},
          {u"Logpct"_s, 'T', u" "_s},
          {u"Logbarbg"_s, 'D', u"none"_s},
          {u"Logbar0"_s, 'W', u"100%"_s},
          {u"txtData"_s, 'T', u" "_s},
          {u"txtLog"_s, 'T', u" "_s},
          {u"Sessionspct"_s, 'T', u" "_s},
          {u"txtSessions"_s, 'T', u" "_s},
          {u"DataCache.Tab"_s, 'D', u"none"_s},
          {u"General.StartOn.Row"_s, 'D', u"none"_s},
          {u"Warnings.Tab"_s, 'D', u"none"_s},
          {u"divTopWarning"_s, 'D', u"none"_s}}},
        {"Admin", u"7.4.03.32"_s, uR"(state="ADMIN")"_s, {},
         {{u"txtState"_s, 'T', u"ADMIN"_s},
          {u"imgAdmin"_s, 'V', u"visible"_s},
          {u"imgOnline"_s, 'V', u"hidden"_s},
          {u"Datapct"_s, 'T', u" "_s},
          {u"txtData"_s, 'T', u" "_s}}},
        {"InMemory", u"7.6.00.12"_s, uR"(state="ONLINE" type="AMB")"_s, {},
         {{u"imgAMB"_s, 'V', u"visible"_s},
          {u"imgOLTP"_s, 'V', u"hidden"_s},
          {u"General.OMSMemAna.Row"_s, 'D', u""_s},
          {u"DataCache.Used.Row"_s, 'D', u""_s}}},
        {"NoSessionsLogWriterOff", u"7.6.00.12"_s, uR"(state="ONLINE" sessions="0" logWriter="OFF")"_s, {},
         {{u"txtSessions"_s, 'T', u"Used:  Free: 50"_s},
          {u"Sessionspct"_s, 'T', u"0%"_s},
          {u"Sessionsbarbg"_s, 'D', u"none"_s},
          {u"Sessionsbar0"_s, 'W', u"100%"_s},
          {u"State.LogWriteOff.Row"_s, 'D', u""_s},
          {u"State.Log.Row"_s, 'D', u"none"_s},
          {u"txtLog"_s, 'T', u""_s}}},
        // A log that is overwritten still has its size and filling, as its bar shows.
        {"LogOverwritten", u"7.6.00.12"_s,
         uR"(state="ONLINE" logMaxPages="3000" logPages="300" logOverwrite="YES")"_s, {},
         {{u"Logpct"_s, 'T', u"10%"_s},
          {u"txtLog"_s, 'T', u"Total: 24,000 KB Used: 2,400 KB Free: 21,600 KB "_s},
          {u"State.LogAutoOwerwrite.Row"_s, 'D', u""_s},
          {u"State.Log.Row"_s, 'D', u"none"_s}}},
        {"HotStandbyThroughVirtualName", u"7.6.00.12"_s, uR"(state="ONLINE")"_s, NodesOfficial,
         {{u"tabHotStandby"_s, 'D', u""_s},
          {u"imgHotStandby"_s, 'D', u""_s},
          {u"rowHotStandbyWarning"_s, 'D', u"none"_s},
          {u"rowHotStandbyOfficial"_s, 'R', u"Virtual Server Name|127.0.0.1"_s},
          {u"rowHotStandbyNode1"_s, 'R', u"Node #1|nodeA|Master|ONLINE (ONLINE)"_s},
          {u"rowHotStandbyNode2"_s, 'R', u"Node #2|nodeB|Standby|STANDBY (STANDBY)"_s},
          {u"rowHotStandbyNode3"_s, 'E', u"0"_s}}},
        {"HotStandbyMasterDirect", u"7.6.00.12"_s, uR"(state="ONLINE")"_s, NodesMaster,
         {{u"tabHotStandby"_s, 'D', u""_s},
          {u"rowHotStandbyWarning"_s, 'D', u""_s},
          {u"rowHotStandbyOfficial"_s, 'R', u"Virtual Server Name|HSVIRT"_s},
          {u"rowHotStandbyNode1"_s, 'R', u"Node #1|127.0.0.1| | "_s},
          {u"rowHotStandbyNode2"_s, 'R', u"Node #2|nodeB| | "_s}}},
    };
    // A new case needs no other change: the suite at the end of the tests takes its instances from
    // this list.
    return cases;
}

// GoogleTest finds this overload through the type's namespace and prints the case's name. Without
// it a failure would show the raw bytes of the struct.
void PrintTo(const OverviewCase &c, std::ostream *os)
{
    *os << c.name;
}

class OverviewTest : public zemviews::testing::SimViewTest,
                     public ::testing::WithParamInterface<OverviewCase>
{
protected:
    // The figures below are spelled as the C locale formats them.
    const platform::testing::FigureLocale m_figures;
    // The parameter is set before the fixture is created, so the profile can already be built from
    // it here.
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = testing::InstanceProfile(GetParam().release, GetParam().attributes, GetParam().elements);
        return options;
    }
    // The figure locale is a member and therefore in force before this runs, so numbers formatted
    // during the tests have the spelling the cases expect.
    void SetUp() override
    {
        SimViewTest::SetUp();
        modGlobal::SetResource(&viewHost.resource);
        browser.SetHTMLPath(folder.Path());
        browser.resize(800, 600);
        browser.show();
        database = Connect(u"DB1"_s);
        testing::ReadOverviewObjects(*database);
    }
    void TearDown() override
    {
        browser.CleanUp();
        modGlobal::SetResource(nullptr);
        SimViewTest::TearDown();
    }
    // Asks the browser each time instead of keeping a pointer, so that the test can compare the
    // document before and after a second Show.
    platform::html::HtmlDocument *Document() const { return browser.WBR(zemWebBrowserMain)->Document(); }
    // Turns one property of an element into text, so that each kind of check can be compared in
    // the same way. A letter without a case gives a null string.
    static QString Actual(HtmlElement element, char what)
    {
        switch (what) {
        case 'T':
            return element.InnerText();
        case 'D':
            return element.StyleDisplay();
        case 'W':
            return element.StyleWidth();
        case 'V':
            return element.StyleVisibility();
        case 'C':
            return element.ClassName();
        case 'E':
            // The only branch that the test may reach with a null element, so it asks nothing else
            // of it.
            return element.IsNull() ? u"0"_s : u"1"_s;
        case 'R': {
            QStringList cells;
            // Takes the cells in row order. A node row reads, for example, "Node
            // #1|nodeA|Master|ONLINE (ONLINE)", so one comparison covers both the texts and the
            // number of columns.
            for (const HtmlElement &cell : element.Cells())
                cells << cell.InnerText();
            return cells.join(u'|');
        }
        default:
            return {};
        }
    }

    testing::TemplateFolder folder;
    Browser browser;
    std::shared_ptr<zemobjects::Database> database;
};

TEST_P(OverviewTest, ShowsWhatTheInstanceReports)
{
    PageMain *page = browser.PageMain();
    page->Show(database);
    // Checked straight after Show with no wait: by the time it returns, the template is loaded and
    // filled and the page is the active one.
    ASSERT_EQ(browser.ActPage(), zemWebBrowserPageMain);
    EXPECT_EQ(Document()->Item(u"divFrmCnt"_s).StyleDisplay(), QString());
    for (const Expect &expect : GetParam().expects) {
        const HtmlElement element = Document()->Item(expect.id);
        // Reported by id and skipped, so one absent element does not hide the results of the
        // remaining checks in the case.
        if (expect.what != 'E' && element.IsNull()) {
            ADD_FAILURE() << "no element " << expect.id.toStdString();
            continue;
        }
        // Compared as std::string so that a failure prints readable text. A null and an empty
        // QString also become equal this way.
        EXPECT_EQ(Actual(element, expect.what).toStdString(), expect.value.toStdString())
            << expect.id.toStdString() << " (" << expect.what << ")";
    }

    // Shown again while loaded: refilled in place, one row per node still.
    const HtmlElement section = Document()->Item(u"tabHotStandby"_s).TBodies().front();
    const qsizetype rows = section.Rows().size();
    platform::html::HtmlDocument *before = Document();
    // Connected after the first Show, so the one signal expected below comes from the refill.
    QSignalSpy complete(&browser, &Browser::PageComplete);
    page->Show(database);
    EXPECT_EQ(Document(), before);
    EXPECT_EQ(complete.size(), 1);
    // A refill that added the node rows without removing the earlier ones would make this count
    // grow in the hot standby cases.
    EXPECT_EQ(section.Rows().size(), rows);
}

// The last argument names each test after its case instead of an index, so a single case can be
// selected by name.
INSTANTIATE_TEST_SUITE_P(Instances, OverviewTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<OverviewCase> &info) { return info.param.name; });

// One browser showing an instance that is up, then one that is not, as the main window does.
class OverviewSwitchTest : public zemviews::testing::SimViewTest
{
protected:
    // Both instances live on one simulated server and differ only in name and state, so a
    // difference on the page comes from the state.
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = R"(<zemsim>
  <server name="localhost" release="7.6.00.12" os="UNIX" sysname="Linux">
    <instance name="UP" pageSize="8192" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="DOWN" pageSize="8192" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)";
        return options;
    }
    void SetUp() override
    {
        SimViewTest::SetUp();
        modGlobal::SetResource(&viewHost.resource);
        browser.SetHTMLPath(folder.Path());
        // Kept small so that the content is higher than the view. The test needs a scroll range
        // even for the stopped instance.
        browser.resize(500, 240);
        browser.show();
    }
    void TearDown() override
    {
        browser.CleanUp();
        modGlobal::SetResource(nullptr);
        SimViewTest::TearDown();
    }
    QString Display(const QString &id) const
    {
        return browser.WBR(zemWebBrowserMain)->Document()->Item(id).StyleDisplay();
    }

    testing::TemplateFolder folder;
    Browser browser;
};

// Waits until the page has laid out what it changed: no change left to show, no pass left to
// run and the scroll range the same over a few turns of the event loop.
bool WaitSettled(platform::html::HtmlView *view)
{
    // No scroll range has this maximum, so the first look cannot count as unchanged.
    int last = -1;
    int same = 0;
    return QTest::qWaitFor(
        [&] {
            const int maximum = view->verticalScrollBar()->maximum();
            const bool idle = !view->Document()->ChangePending() && !view->Pending();
            // The comparison and the idle test form the condition together; if either fails, the
            // count starts again at 0. With a steady maximum of 120 and an idle view, same runs 0,
            // 1, 2, 3, so the wait ends at the fourth look at the earliest.
            same = maximum == last && idle ? same + 1 : 0;
            last = maximum;
            return same >= 3;
        },
        5000);
}

// Two rules of a refill for another instance: rows shown for the one before are hidden again, and
// the view goes back to the top. Showing the same instance again must leave the scroll position
// alone.
TEST_F(OverviewSwitchTest, AnInstanceNotUpShowsNoLogRowsOfTheOneBeforeAndStartsAtTheTop)
{
    auto up = Connect(u"UP"_s);
    auto down = Connect(u"DOWN"_s);
    testing::ReadOverviewObjects(*up);
    testing::ReadOverviewObjects(*down);
    PageMain *page = browser.PageMain();
    page->Show(up);
    ASSERT_EQ(browser.ActPage(), zemWebBrowserPageMain);
    // Proves that the row was visible for the running instance. Without this, the check for "none"
    // further down could pass on a row that was hidden from the start.
    EXPECT_EQ(Display(u"State.Log.Row"_s), QString());
    platform::html::HtmlView *view = browser.WBR(zemWebBrowserMain);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->verticalScrollBar()->maximum() > 0; }, 5000));
    // Scrolls to the bottom, so that a value of 0 after the switch can only come from the page
    // moving the view.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());

    page->Show(down);
    // Layout follows the refill in later turns of the event loop, so neither the rows nor the
    // scroll position are read before it is done.
    ASSERT_TRUE(WaitSettled(view));
    // These rows stand for the different log states of a running instance. For a stopped one none
    // applies, so each has to be hidden explicitly; skipping them would leave the values of UP on
    // the page.
    for (const QString &id : {u"State.Log.Row"_s, u"State.LogAutoOwerwrite.Row"_s, u"State.LogWriteOff.Row"_s})
        EXPECT_EQ(Display(id), u"none"_s) << id.toStdString();
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);

    // The same instance again keeps the place the user scrolled to.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    // The position is read after the layout is at rest, since a range that still changes could
    // move the value.
    ASSERT_TRUE(WaitSettled(view));
    const int place = view->verticalScrollBar()->value();
    // Guards the last check: with a place of 0, a view that jumped to the top would look the same
    // as one that stayed.
    ASSERT_GT(place, 0);
    // The name equals the one last filled in, which is what separates this refill from the switch
    // above and keeps the user's place.
    page->Show(down);
    ASSERT_TRUE(WaitSettled(view));
    EXPECT_EQ(view->verticalScrollBar()->value(), place);
}

} // namespace
} // namespace zempages
