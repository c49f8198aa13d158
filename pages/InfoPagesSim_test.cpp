// The parameter, area and analyzer pages filled from the simulator, read on the document model.

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/configuration/ConfigurationSimTesting_p.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/State.h"
#include "objects/session/TraceConsole.h"
#include "pages/Browser.h"
#include "pages/PageDBAnalyzer.h"
#include "pages/PageDataArea.h"
#include "pages/PageLogArea.h"
#include "pages/PageParameter.h"
#include "pages/PageParameters.h"
#include "pages/PagesTesting_p.h"
#include "platform/com/ObjectFactory.h"
#include "platform/html/HtmlView.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/win/MsgBox.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <QElapsedTimer>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads belong in the namespace
// of the Qt types. The macros open that namespace when Qt was built with one and expand to nothing
// otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
// The bar keeps the entries apart in a failure message: 60 and 70 print as [60|70].
inline void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '[' << list.join(u'|').toStdString() << ']';
}
QT_END_NAMESPACE

namespace zempages {
namespace {

using namespace Qt::StringLiterals;
using platform::html::HtmlDocument;
using platform::html::HtmlElement;

// Stands in for the trace console and keeps the text of each added line, which lets the tests
// check which commands were sent and how often. The other calls are accepted and dropped.
class RecordingConsole final : public zemobjects::TraceConsole
{
public:
    // A nonzero handle for the caller; the other methods ignore the handle, so all output ends up
    // in one list.
    int OpenConsole() override { return 1; }
    void SetTitle(int, const QString &) override {}
    void SetFilename(int, const QString &) override {}
    void AddLine(int, const QString &text) override { lines.append(text); }
    void AddResult(int, const QString &) override {}
    // Compares the untrimmed line with the prefix and trims just the result. A prefix also matches
    // longer commands, so callers pass enough of the name to tell commands apart.
    QStringList Matching(const QString &start) const
    {
        QStringList found;
        for (const QString &line : lines)
            if (line.startsWith(start))
                found << line.trimmed();
        return found;
    }
    QStringList lines;
};

// Builds four instances that share the same volumes: DB1 online with area figures, DB2 in admin
// state, DB3 online with a full data area, DB4 in admin state with a full log. DB1's totals agree
// with its volumes: 1000 + 3000 data pages make 4000, and the log volume has 10000. Change them
// together, as the tests expect shares of 100.00%.
QByteArray Profile(const QString &release)
{
    const bool below74 = release < u"7.4"_s;
    const QString sys = below74 ? uR"(<volume class="SYS" number="1" location="/d/SYS1"/>)"_s : QString();
    const QString volumes = uR"(<volume class="DATA" number="1" location="/d/DATA1" size="1000" used="333"/>
      <volume class="DATA" number="2" location="/d/DATA2" size="3000" used="1200"/>
      <volume class="LOG" number="1" location="/d/LOG1" size="10000"/>)"_s + sys;
    // Both values go in through one arg() call, which fills all places of %2 and does not search
    // the inserted text for further markers.
    return uR"(<zemsim>
  <server name="localhost" release="%1" os="UNIX">
    <instance name="DB1" state="ONLINE" maxDataVolumes="6" maxLogVolumes="2" analyzer="STOPPED"
              dataAreaPages="4000" logAreaPages="10000" usedLogPages="2500">
      <operator name="dbm" password="dbm"/>
      %2
    </instance>
    <instance name="DB2" state="ADMIN" maxDataVolumes="6">
      <operator name="dbm" password="dbm"/>
      %2
    </instance>
    <instance name="DB3" state="ONLINE" dataFull="YES" maxDataVolumes="6">
      <operator name="dbm" password="dbm"/>
      %2
    </instance>
    <instance name="DB4" state="ADMIN" logFull="YES" maxDataVolumes="6">
      <operator name="dbm" password="dbm"/>
      %2
    </instance>
  </server>
</zemsim>)"_s.arg(release, volumes)
        .toUtf8();
}

// Runs a browser against a simulated server. A test opens an instance, shows a page and then reads
// three records: the documents in the panes, the browser's signals in events, and the commands in
// m_console.
class PagesSimTest : public zemobjects::testing::SimDatabasesTest
{
protected:
    // Virtual so that a derived fixture can run the same profile under another release; Options()
    // reads it when it builds the profile.
    virtual QString Release() const { return u"7.6.00.12"_s; }
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = Profile(Release());
        return options;
    }
    void SetUp() override
    {
        SimDatabasesTest::SetUp();
        // The factory hands out the fixture's own console each time, so the lines written by the
        // library land where the tests read them. It has to be registered before Open() turns the
        // console on.
        platform::com::RegisterProgID<zemobjects::TraceConsole>(
            zemobjects::TraceConsoleProgID,
            [console = m_console]() -> std::shared_ptr<zemobjects::TraceConsole> { return console; });
        browser.SetHTMLPath(folder.Path());
        browser.SetPreferredUnit(1); // MB
        browser.resize(800, 600);
        browser.show();
        // Signals are kept as text in the order they arrive, so one list comparison checks both
        // which came and in what order. The flag of ActionComplete appears as 0 or 1.
        QObject::connect(&browser, &Browser::ActionBegin, [this] { events << u"ActionBegin"_s; });
        QObject::connect(&browser, &Browser::ActionComplete,
                         [this](bool refresh) { events << u"ActionComplete:%1"_s.arg(refresh); });
        QObject::connect(&browser, &Browser::Command,
                         [this](qint32 command) { events << u"Command:%1"_s.arg(command); });
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the browser is cleaned up while the base fixture still stands,
        // and the registration is removed so that this console does not reach the next test.
        browser.CleanUp();
        platform::com::UnregisterProgID(zemobjects::TraceConsoleProgID);
        SimDatabasesTest::TearDown();
    }
    // Logs on with the operator from the profile. The console is switched on before the session
    // opens, so that the session's commands are recorded.
    std::shared_ptr<zemobjects::Database> Open(const QString &instance = u"DB1"_s)
    {
        auto database = NewDatabase(instance, u"dbm,dbm"_s);
        database->SetConsole(true);
        return Opened(database, true);
    }
    // Fetches the document anew on every call instead of keeping a pointer. The tests find the
    // analyzer in pane 0, the area pages and the parameter list in pane 1, and a single parameter
    // in pane 2.
    HtmlDocument *Doc(int pane) { return browser.WBR(pane)->Document(); }
    QString Text(int pane, const QString &id) { return Doc(pane)->Item(id).InnerText(); }
    // The cell texts of the shown rows of a table's first body section after its model rows.
    std::vector<QStringList> Rows(int pane, const QString &table, int from = 2)
    {
        std::vector<QStringList> rows;
        const auto all = Doc(pane)->Item(table).TBodies().at(0).Rows();
        // The first rows of many tables are templates, not data, so they are skipped: two by
        // default, three in the history by date. Callers pass 0 for tables without them. A table
        // with no more rows than that gives an empty result.
        for (size_t i = size_t(from); i < all.size(); ++i) {
            // Leaves out hidden rows, so the size of the result counts what a user would see, not
            // what the document holds.
            if (all[i].StyleDisplay() == u"none")
                continue;
            QStringList cells;
            for (const HtmlElement &cell : all[i].Cells())
                cells << cell.InnerText();
            rows.push_back(cells);
        }
        return rows;
    }
    // Searches inside one table because an id can occur more than once in a document, as
    // PARAMMAXUSERTASKS does in the parameter list and its history.
    QString InTable(int pane, const QString &table, const QString &id)
    {
        return Doc(pane)->Item(table).Item(id).InnerText();
    }
    // Looks at the element's own display style and not at its parents, so an element inside a
    // hidden section still counts as shown.
    bool Shown(int pane, const QString &id) { return Doc(pane)->Item(id).StyleDisplay() != u"none"; }

    // Declared before the browser and therefore destroyed after it, so the templates stay
    // available for as long as the browser exists.
    testing::TemplateFolder folder;
    Browser browser;
    QStringList events;
    std::shared_ptr<RecordingConsole> m_console = std::make_shared<RecordingConsole>();
};

// Repeats the area page tests for each release in the list below, to check the rows and parameter
// names that depend on it.
class ReleasePagesTest : public PagesSimTest, public ::testing::WithParamInterface<const char *>
{
protected:
    // The figures below are spelled as the C locale formats them.
    const platform::testing::FigureLocale m_figures;
    QString Release() const override { return QString::fromLatin1(GetParam()); }
    bool Below(const char *release) const { return Release() < QString::fromLatin1(release); }
};

// Checks the three tabs of the data area against the volumes in Profile().
TEST_P(ReleasePagesTest, TheDataAreaShowsTheRowsAndSettingsOfItsRelease)
{
    platform::win::ScriptedDialogs dialogs;
    const auto database = Open();
    browser.PageDataArea()->Show(database);
    ASSERT_EQ(browser.VisiblePane(), 1);
    // The scripted dialogs record message boxes instead of opening them, so an empty list means
    // the page reported no error. The streamed text is evaluated just on failure, which is why
    // front() is not reached on an empty list.
    EXPECT_TRUE(dialogs.Calls().empty()) << dialogs.Calls().front().prompt.toStdString();

    EXPECT_EQ(InTable(1, u"tabVolumeHeader"_s, u"txtCurrentCount"_s), u"2"_s);
    EXPECT_EQ(InTable(1, u"tabVolumeHeader"_s, u"txtMaxCount"_s), u"6"_s);
    EXPECT_EQ(InTable(1, u"tabVolumeHeader"_s, u"txtCurrentSize"_s), u"31.25 MB"_s); // 4,000 pages of 8 KB
    const bool old = Below("7.4");
    EXPECT_EQ(Shown(1, u"rowReservedSize"_s), old);
    EXPECT_EQ(Shown(1, u"rowTotalSize"_s), old);
    EXPECT_EQ(Shown(1, u"rowPermUsable"_s), old);
    EXPECT_EQ(Shown(1, u"rowReservedRedo"_s), old);

    const auto volumes = Rows(1, u"tabVolumes"_s);
    // Two rows for 7.3 as well, although its profile has a SYS volume: that one is not listed
    // among the data volumes.
    ASSERT_EQ(volumes.size(), 2u);
    // 1000 pages of 8 KB are 8000 KB, or 7.8125 MB, shown with two decimals.
    EXPECT_EQ(volumes[0], (QStringList{u"1"_s, u"DATA0001"_s, u"7.81 MB"_s, u"File"_s, u"/d/DATA1"_s}));
    EXPECT_EQ(volumes[1].at(0), u"2"_s);

    QStringList settings;
    for (const QStringList &row : Rows(1, u"tabSettings"_s))
        settings << row.at(0);
    // The parameter's name changes with 7.5, so the 7.3 and 7.4 releases expect the older one.
    const QString count = Below("7.5") ? u"MAXDATADEVSPACES"_s : u"MAXDATAVOLUMES"_s;
    if (old)
        EXPECT_EQ(settings, (QStringList{count, u"MAXDATAPAGES"_s, u"RESERVED_REDO_SIZE"_s, u"_MIRRORED_DATA"_s}));
    else
        EXPECT_EQ(settings, QStringList{count});
    // The id is the prefix PARAM plus the parameter's name. A click on this element opens the
    // parameter page, so the name has to match exactly.
    EXPECT_FALSE(Doc(1)->Item(u"PARAM"_s + count).IsNull());

    // Usage: the header against the area's total, the volumes unrounded.
    EXPECT_EQ(InTable(1, u"tabUsageHeader"_s, u"txtCurrentSizePct"_s), u"100.00%"_s);
    EXPECT_FALSE(InTable(1, u"tabUsageHeader"_s, u"txtUsedPct"_s).isEmpty());
    // The header shows a whole percentage, hence the .00 ending, while the volumes keep their
    // fractions: 333 of 1000 pages is 33.30% and 1200 of 3000 is 40.00%.
    EXPECT_TRUE(InTable(1, u"tabUsageHeader"_s, u"txtUsedPct"_s).endsWith(u".00%"_s));
    const auto usage = Rows(1, u"tabUsage"_s);
    ASSERT_EQ(usage.size(), 2u);
    EXPECT_EQ(usage[0].at(5), u"33.30%"_s);
    EXPECT_EQ(usage[1].at(5), u"40.00%"_s);
    const auto io = Rows(1, u"tabIO"_s);
    ASSERT_EQ(io.size(), 2u);
    EXPECT_FALSE(io[0].at(2).isEmpty());
    // The class tells the state of a tab that is not selected: this one when its figures can be
    // read, zemTbsLinkOffDsbl when the online instance is full, zemTbsLabelOffDsbl when it is not
    // online.
    EXPECT_EQ(Doc(1)->Item(u"tbsTab2DataArea"_s).ClassName(), u"zemTbsLinkOff"_s);
}

// Checks which log mode tables appear and what the parameters are called. The two change at
// different releases, so each check has its own limit.
TEST_P(ReleasePagesTest, TheLogAreaShowsTheModeTablesAndParametersOfItsRelease)
{
    platform::win::ScriptedDialogs dialogs;
    const auto database = Open();
    browser.PageLogArea()->Show(database);
    EXPECT_TRUE(dialogs.Calls().empty()) << dialogs.Calls().front().prompt.toStdString();

    const QString release = Release();
    const bool wrongMode = release > u"7.4.00.00"_s && release < u"7.4.03"_s;
    EXPECT_EQ(Shown(1, u"tabLogModeWrongVersion"_s), wrongMode);
    EXPECT_EQ(Shown(1, u"tabLogOverwriteWrongVersion"_s), wrongMode);
    EXPECT_EQ(Shown(1, u"tabLogModeSingle"_s), !wrongMode);
    EXPECT_EQ(Shown(1, u"tabRedoLogWrongVersion"_s), Below("7.4.02"));

    QStringList settings;
    for (const QStringList &row : Rows(1, u"tabSettingsParams"_s))
        settings << row.at(0);
    EXPECT_EQ(settings, (QStringList{Below("7.4.04") ? u"MAXARCHIVELOGS"_s : u"MAXLOGVOLUMES"_s,
                                     u"LOG_SEGMENT_SIZE"_s}));

    const auto volumes = Rows(1, u"tabVolumes"_s);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(volumes[0].at(1), u"LOG001"_s);
    EXPECT_EQ(InTable(1, u"tabUsageHeader"_s, u"txtCurrentSizePct"_s), u"100.00%"_s);
    EXPECT_EQ(InTable(1, u"tabUsageHeader"_s, u"txtSegmentSizePct"_s), u"10.00%"_s); // 1,000 of 10,000
    EXPECT_TRUE(InTable(1, u"tabUsageHeader"_s, u"txtUsedPct"_s).startsWith(u"25."_s)); // moves a little
    EXPECT_FALSE(Text(1, u"txtLogPagesWritten"_s).isEmpty());
}

// The releases lie on both sides of the limits used above: 7.4, 7.4.02, 7.4.03, 7.4.04 and 7.5. A
// new limit in a test needs a release on each side of it here.
INSTANTIATE_TEST_SUITE_P(Releases, ReleasePagesTest,
                         ::testing::Values("7.3.00.25", "7.4.01.05", "7.4.03.20", "7.4.04.01", "7.5.00.19",
                                           "7.6.00.12"));

// DB2 is in admin state. What comes from its configuration, the volumes and settings, is still
// listed, while usage and log figures stay empty and their tabs are disabled.
TEST_F(PagesSimTest, AnInstanceNotOnlineDisablesTheLabelsOfItsFigures)
{
    platform::win::ScriptedDialogs dialogs;
    const auto database = Open(u"DB2"_s);
    browser.PageDataArea()->Show(database);
    EXPECT_EQ(Doc(1)->Item(u"tbsTab2DataArea"_s).ClassName(), u"zemTbsLabelOffDsbl"_s);
    EXPECT_EQ(Doc(1)->Item(u"tbsTab3DataArea"_s).ClassName(), u"zemTbsLabelOffDsbl"_s);
    EXPECT_EQ(Rows(1, u"tabVolumes"_s).size(), 2u);
    EXPECT_TRUE(Rows(1, u"tabUsage"_s).empty());
    EXPECT_EQ(Rows(1, u"tabSettings"_s).size(), 1u);

    browser.PageLogArea()->Show(database);
    for (int tab = 2; tab <= 4; ++tab)
        EXPECT_EQ(Doc(1)->Item(u"tbsTab%1LogArea"_s.arg(tab)).ClassName(), u"zemTbsLabelOffDsbl"_s);
    EXPECT_TRUE(Text(1, u"txtLogPagesWritten"_s).isEmpty());
    EXPECT_TRUE(dialogs.Calls().empty());
}

// DB3 is online, but its data area is full. The pages must warn and leave unknown figures blank
// instead of calculating with them.
TEST_F(PagesSimTest, AFullOnlineInstanceWarnsWithItsCommandAndShowsNoNegativeFigures)
{
    platform::win::ScriptedDialogs dialogs;
    const auto database = Open(u"DB3"_s);
    // Makes sure the simulator reports the state this test rests on; without it the later checks
    // would say nothing about a full instance.
    ASSERT_TRUE(database->State()->DatabaseFull());
    browser.PageDataArea()->Show(database);
    EXPECT_TRUE(Shown(1, u"divTopWarning"_s));
    EXPECT_EQ(Text(1, u"txtTopWarning"_s), u"Data Area Full"_s);
    EXPECT_EQ(Doc(1)->Item(u"tbsTab2DataArea"_s).ClassName(), u"zemTbsLinkOffDsbl"_s);
    EXPECT_EQ(Doc(1)->Item(u"tbsTab3DataArea"_s).ClassName(), u"zemTbsLinkOffDsbl"_s);

    // The area's own figures are unknown: empty cells, no negative sizes or shares.
    const HtmlElement header = Doc(1)->Item(u"tabUsageHeader"_s);
    EXPECT_EQ(header.Item(u"txtFree"_s).InnerText(), QString());
    EXPECT_EQ(header.Item(u"txtFreePct"_s).InnerText(), QString());
    EXPECT_EQ(header.Item(u"txtUsedPct"_s).InnerText(), QString());
    // Searches the whole tab for a minus sign, which also covers cells that are not checked by
    // name.
    EXPECT_FALSE(Doc(1)->Item(u"tbsContent2DataArea"_s).InnerText().contains(u'-'));
    // The volumes are still listed even though the totals in the header are blank.
    EXPECT_EQ(Rows(1, u"tabUsage"_s).size(), 2u);

    // The link's id carries the command number padded to five digits, and the click must come out
    // as the browser's Command signal with 65. The list already holds signals from showing the
    // page, so this looks for the entry and does not compare the whole list.
    Doc(1)->Item(u"guicmd00065"_s).Click();
    EXPECT_TRUE(events.contains(u"Command:65"_s)) << events.join(u' ').toStdString();

    browser.PageLogArea()->Show(database);
    EXPECT_EQ(Doc(1)->Item(u"tbsTab4LogArea"_s).ClassName(), u"zemTbsLinkOffDsbl"_s);
    for (const char *id : {"txtFree", "txtFreePct", "txtUsed", "txtUsedPct", "txtSinceBackup"})
        EXPECT_EQ(InTable(1, u"tabUsageHeader"_s, QString::fromLatin1(id)), QString()) << id;
    EXPECT_TRUE(dialogs.Calls().empty());
}

// DB4 has a full log and is in admin state, so the warning and the labels of an instance that is
// not online must appear together.
TEST_F(PagesSimTest, AFullLogOffersTheBackupWizard)
{
    platform::win::ScriptedDialogs dialogs;
    const auto database = Open(u"DB4"_s);
    ASSERT_TRUE(database->State()->LogFull());
    browser.PageLogArea()->Show(database);
    EXPECT_EQ(Text(1, u"txtTopWarning"_s), u"Log Area Full"_s);
    EXPECT_EQ(Text(1, u"guicmd00035"_s), u"Backup Wizard"_s);
    // Drops the signals from showing the page, so that the comparison below proves the click sends
    // the one command and nothing else.
    events.clear();
    Doc(1)->Item(u"guicmd00035"_s).Click();
    EXPECT_EQ(events, QStringList{u"Command:35"_s});
    // Not online: the labels say so, not only the strip.
    EXPECT_EQ(Doc(1)->Item(u"tbsTab4LogArea"_s).ClassName(), u"zemTbsLabelOffDsbl"_s);
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST_F(PagesSimTest, AParameterNameOpensTheParameterPageWithItsHistory)
{
    platform::win::ScriptedDialogs dialogs;
    const auto database = Open();
    // Two changes, one with a comment and one without, give the history two entries to show.
    ASSERT_TRUE(database->Parameters()->Item(u"MAXUSERTASKS"_s)->PutDirect(u"60"_s, u"more users"_s));
    ASSERT_TRUE(database->Parameters()->Item(u"MAXUSERTASKS"_s)->PutDirect(u"70"_s, QString()));
    browser.PageDataArea()->Show(database);
    events.clear();
    Doc(1)->Item(u"PARAMMAXDATAVOLUMES"_s).Click();
    // Opening a parameter is one action that ends with the refresh flag at 0: nothing was changed
    // that the caller would have to read again.
    EXPECT_EQ(events, (QStringList{u"ActionBegin"_s, u"ActionComplete:0"_s}));
    ASSERT_EQ(browser.VisiblePane(), 2);
    EXPECT_EQ(Text(2, u"txtName"_s), u"MAXDATAVOLUMES"_s);
    EXPECT_EQ(Doc(2)->Item(u"celName"_s).ClassName(), u"zemParamGenLrg"_s);
    EXPECT_EQ(Text(2, u"txtActVal"_s), u"6"_s);
    EXPECT_FALSE(Shown(2, u"rowNewVal"_s));
    // No history: one row of blanks.
    EXPECT_EQ(Rows(2, u"tabHistory"_s, 0).size(), 1u);

    // Shows the second parameter directly while the first is still in the pane, so its history
    // must replace the single blank row.
    browser.PageParameter()->Show(database, database->Parameters()->Item(u"MAXUSERTASKS"_s));
    const auto history = Rows(2, u"tabHistory"_s, 0);
    ASSERT_EQ(history.size(), 2u);
    QStringList values{history[0].at(1), history[1].at(1)};
    // Sorted because the two changes follow each other at once and the test does not depend on
    // which is listed first.
    values.sort();
    EXPECT_EQ(values, (QStringList{u"60"_s, u"70"_s}));
    QStringList comments{history[0].at(2), history[1].at(2)};
    EXPECT_TRUE(comments.contains(u"more users"_s));
    // An empty comment is shown as a single blank, not as an empty cell.
    EXPECT_TRUE(comments.contains(u" "_s));

    // Esc brings the work pane back.
    qint32 key = KeyEscape;
    EXPECT_TRUE(browser.PageParameter()->HandleOnKeyDown(key, HtmlElement()));
    EXPECT_EQ(browser.VisiblePane(), 1);
    EXPECT_TRUE(dialogs.Calls().empty());
}

TEST_F(PagesSimTest, TheParameterListExpandsHistoryOnceAndListsAllChangesByDay)
{
    platform::win::ScriptedDialogs dialogs;
    const auto database = Open();
    ASSERT_TRUE(database->Parameters()->Item(u"MAXUSERTASKS"_s)->PutDirect(u"60"_s, u"more users"_s));
    PageParameters *page = browser.PageParameters();
    page->Show(database);
    ASSERT_EQ(browser.VisiblePane(), 1);
    HtmlDocument *document = Doc(1);
    const HtmlElement section = document->Item(u"tabGeneral"_s).TBodies().at(0);
    // Counted before anything is expanded; the history rows inserted later make the section longer
    // than this.
    const size_t general = section.Rows().size();
    EXPECT_GT(general, 5u);
    EXPECT_FALSE(document->Item(u"PARAMMAXUSERTASKS"_s).IsNull());
    EXPECT_EQ(document->Item(u"tabExtended"_s).TBodies().at(0).Rows().size(), 3u); // not read yet

    // Expand: the history rows follow the parameter row; collapse hides exactly them.
    const HtmlElement expander = document->Item(u"PHISTMAXUSERTASKS"_s);
    // Kept before the click, because the history rows are found as the siblings that follow this
    // one.
    const HtmlElement row = expander.ParentElement();
    expander.Click();
    EXPECT_EQ(expander.ClassName(), u"zemTblCellExpOpen"_s);
    EXPECT_EQ(row.NextSibling().Id(), u"rowItem"_s);
    EXPECT_EQ(row.NextSibling().Cell(2).InnerText(), u"60"_s);
    EXPECT_EQ(row.NextSibling().Cell(3).InnerText(), u"more users"_s);
    // One change was made, so exactly one history row may stand between this parameter and the
    // next.
    EXPECT_NE(row.NextSibling().NextSibling().Id(), u"rowItem"_s);
    // The parameter row after the history. It must stay visible on collapse, which shows that
    // hiding stops at the right row.
    const HtmlElement next = row.NextSibling().NextSibling();
    expander.Click();
    EXPECT_EQ(expander.ClassName(), u"zemTblCellExpClosed"_s);
    EXPECT_EQ(row.NextSibling().StyleDisplay(), u"none"_s);
    EXPECT_NE(next.StyleDisplay(), u"none"_s);
    // Taken after the first expansion. Expanding again must leave the count as it is, since the
    // rows are already in the document and are just shown again.
    const int reads = m_console->Matching(u"param_getfull"_s).size();
    expander.Click();
    EXPECT_EQ(row.NextSibling().StyleDisplay(), QString());
    EXPECT_EQ(m_console->Matching(u"param_getfull"_s).size(), reads); // read once

    // A parameter without history shows the disabled expander.
    HtmlElement plain;
    // Starts behind the three template rows and stops at the first other parameter. The history
    // row inserted above is passed over, as it has no expander with this prefix.
    for (size_t i = 3; i < general && plain.IsNull(); ++i) {
        const HtmlElement cell = section.Rows().at(i).Cell(0);
        if (cell.Id() != u"PHISTMAXUSERTASKS"_s && cell.Id().startsWith(u"PHIST"_s))
            plain = cell;
    }
    ASSERT_FALSE(plain.IsNull());
    plain.Click();
    // The expander is disabled in answer to the click, when the parameter turns out to have no
    // history.
    EXPECT_EQ(plain.ClassName(), u"zemTblCellExpDsbl"_s);

    // The history tab: one date row, then the change.
    document->Item(u"tbsTab3Parameters"_s).Click();
    EXPECT_EQ(page->TabStrip().SelectedTab(), 3);
    const auto history = Rows(1, u"tabHistoryDate"_s, 3);
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(history[0].at(1), document->Locale().ShortDate(QDate::currentDate()));
    EXPECT_EQ(history[1].at(2), u"MAXUSERTASKS"_s);
    EXPECT_EQ(history[1].at(3), u"60"_s);
    // Looked up inside the history table because the parameter list holds an element with the same
    // id.
    EXPECT_EQ(document->Item(u"tabHistoryDate"_s).Item(u"PARAMMAXUSERTASKS"_s).ClassName(),
              u"zemTblCellParGen"_s);
    EXPECT_TRUE(dialogs.Calls().empty());
}

// A server whose parameter history never ends: the history tab stops after what a page shows of
// one read, with the library's error.
TEST_F(PagesSimTest, TheParameterHistoryEndsWithTheLibraryErrorWhenTheServerNeverEnds)
{
    platform::win::ScriptedDialogs dialogs;
    const auto database = Open();
    ASSERT_TRUE(database->Parameters()->Item(u"MAXUSERTASKS"_s)->PutDirect(u"60"_s, u"more users"_s));
    // Takes a genuine first part of the history from the simulator, to be replayed as the answer
    // to every request for the next part. The reply must start with OK, or the fault below would
    // replay an error instead.
    const std::optional<QString> part = Sim().RunCommand(u"param_gethistory"_s, u"DB1"_s, u"dbm,dbm"_s);
    ASSERT_TRUE(part && part->startsWith(u"OK\n"_s)) << Sim().Error().toStdString();
    QString escaped = *part;
    // Backslashes have to be doubled first. Done last, that step would also double the ones just
    // added, and an escaped quote would end the reply too early.
    escaped.replace(u'\\', u"\\\\"_s).replace(u'"', u"\\\""_s).replace(u'\n', u"\\n"_s);
    ASSERT_TRUE(Sim().InjectFault(u"command=param_gethistorynext count=always reply=\"%1\""_s.arg(escaped)));
    PageParameters *page = browser.PageParameters();
    page->Show(database);
    QElapsedTimer timer;
    timer.start();
    Doc(1)->Item(u"tbsTab3Parameters"_s).Click();
    // Records the time in the test report for information; no limit is checked.
    RecordProperty("HistoryMs", int(timer.elapsed()));
    // Exactly one box: the error is reported once and not for each part that was read.
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"did not end after 1000 parts"_s))
        << dialogs.Calls()[0].prompt.toStdString();
    // The tab is still selected after the error, so the page is not left between two tabs.
    EXPECT_EQ(page->TabStrip().SelectedTab(), 3);
}

// Reading the protocol sets fails where the analyzer's error stays untouched: the box names what
// failed and the session's reason, not a bare 0.
TEST_F(PagesSimTest, AFailedReadOfTheAnalyzerProtocolSaysWhatFailedAndWhy)
{
    platform::win::ScriptedDialogs dialogs;
    const auto database = Open();
    // Set after the session is open and before the page is shown, so the failure strikes while the
    // page reads its files.
    ASSERT_TRUE(Sim().InjectFault(u"command=file_getfirst error=\"-24900,ERR_FILE:protocol folder unreadable\""_s));
    browser.PageDBAnalyzer()->Show(database);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(u"Reading the analyzer's protocol sets failed: -24900 "_s))
        << dialogs.Calls()[0].prompt.toStdString();
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"protocol folder unreadable"_s));
}

// Walks through start, stop, refused input, cancel and delete on one page. The order matters:
// Start is enabled while the analyzer is stopped, so each successful start is followed by a stop.
TEST_F(PagesSimTest, TheAnalyzerDialogsSendTheirCommandsAndTheStateEnablesStartAndStop)
{
    platform::win::ScriptedDialogs dialogs;
    const auto database = Open();
    PageDBAnalyzer *page = browser.PageDBAnalyzer();
    page->Show(database);
    ASSERT_EQ(browser.VisiblePane(), 0);
    // Fetches the item again on each call, so it gives the state after the latest command.
    auto enabled = [&](qint32 key) { return page->Commandlist()->CommandItems()->Item(key)->Enabled(); };
    EXPECT_TRUE(Shown(0, u"rowStopped"_s));
    EXPECT_FALSE(Shown(0, u"rowStarted"_s));
    EXPECT_TRUE(enabled(PageDBAnalyzer::cmdStart));
    EXPECT_FALSE(enabled(PageDBAnalyzer::cmdStop));
    EXPECT_TRUE(enabled(PageDBAnalyzer::cmdDelete));
    EXPECT_EQ(Text(0, u"txtInterval"_s), u" "_s);

    // The fields turn up in the command in this order: 60 and 10 become -t 60,10, then come the
    // file name, -reconnect and -i.
    PageDBAnalyzer::StartOptions answer{60, 10, u"cfg"_s, true, true};
    bool ok = true;
    // Replaces the dialog with a function that captures answer and ok by reference. The later
    // steps change those two variables to play another user input, and returning false stands for
    // Cancel.
    page->SetStartDialog([&](PageDBAnalyzer::StartOptions &options) {
        options = answer;
        return ok;
    });
    events.clear();
    page->Command(PageDBAnalyzer::cmdStart);
    EXPECT_EQ(m_console->Matching(u"dban_start"_s), QStringList{uR"(dban_start -t 60,10 -f "cfg" -reconnect -i)"_s});
    // The flag is 1 here because the command changed the analyzer's state; the refused and
    // cancelled starts below end with 0.
    EXPECT_EQ(events, (QStringList{u"ActionBegin"_s, u"ActionComplete:1"_s}));
    EXPECT_TRUE(Shown(0, u"rowStarted"_s));
    EXPECT_FALSE(Text(0, u"txtStarted"_s).trimmed().isEmpty());
    EXPECT_TRUE(Text(0, u"txtInterval"_s).endsWith(u" sec."_s));
    EXPECT_FALSE(enabled(PageDBAnalyzer::cmdStart));
    EXPECT_TRUE(enabled(PageDBAnalyzer::cmdStop));
    EXPECT_GE(Rows(0, u"tabProtSets"_s, 0).size(), 1u);

    page->Command(PageDBAnalyzer::cmdStop);
    EXPECT_EQ(m_console->Matching(u"dban_stop"_s).size(), 1);
    EXPECT_TRUE(Shown(0, u"rowStopped"_s));
    EXPECT_TRUE(enabled(PageDBAnalyzer::cmdStart));

    // Empty fields: the bare command. A number without an interval is not sent.
    m_console->lines.clear();
    // An interval of 0 counts as not given, and the 5 is dropped with it, so no -t appears in the
    // command.
    answer = {0, 5, QString(), false, false};
    page->Command(PageDBAnalyzer::cmdStart);
    EXPECT_EQ(m_console->Matching(u"dban_start"_s), QStringList{u"dban_start"_s});
    page->Command(PageDBAnalyzer::cmdStop);

    // A file name with a double quote is refused before anything is sent.
    m_console->lines.clear();
    events.clear();
    // The file name stands between double quotes in the command. This one would give -f "a" -x "",
    // which reads as a second option and not as part of the name.
    answer = {0, 0, uR"(a" -x ")"_s, false, false};
    page->Command(PageDBAnalyzer::cmdStart);
    EXPECT_TRUE(m_console->Matching(u"dban_start"_s).isEmpty());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls().back().title, u"Error"_s);
    // A refused start still sends both signals, so whoever waits for the end of an action is
    // released.
    EXPECT_EQ(events, (QStringList{u"ActionBegin"_s, u"ActionComplete:0"_s}));

    // Cancel: nothing sent, no box.
    m_console->lines.clear();
    events.clear();
    ok = false;
    page->Command(PageDBAnalyzer::cmdStart);
    EXPECT_TRUE(m_console->Matching(u"dban_start"_s).isEmpty());
    EXPECT_EQ(events, (QStringList{u"ActionBegin"_s, u"ActionComplete:0"_s}));
    // The calls add up over the test, so this is still the box from the refused file name and
    // Cancel has added none.
    EXPECT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(enabled(PageDBAnalyzer::cmdDelete));

    page->SetDeleteDialog([](QDate &date) {
        // The date goes into the command as year, month and day without separators, with the month
        // padded: 20240131.
        date = QDate(2024, 1, 31);
        return true;
    });
    page->Command(PageDBAnalyzer::cmdDelete);
    EXPECT_EQ(m_console->Matching(u"dban_delete"_s), QStringList{u"dban_delete 20240131"_s});
}

TEST_F(PagesSimTest, TheAnalyzerPageRefillsInPlaceWhileItsTemplateIsLoaded)
{
    platform::win::ScriptedDialogs dialogs;
    const auto database = Open();
    PageDBAnalyzer *page = browser.PageDBAnalyzer();
    page->Show(database);
    HtmlDocument *document = Doc(0);
    // The marker shows whether the second Show() fills the page again: it has to be gone
    // afterwards.
    document->Item(u"txtInfo"_s).SetInnerText(u"marker"_s);
    page->Show(database);
    // The same pointer as before means that the document was kept and filled in place, not loaded
    // again from the template.
    EXPECT_EQ(Doc(0), document);
    EXPECT_EQ(Text(0, u"txtInfo"_s), u" "_s);
    EXPECT_EQ(browser.VisiblePane(), 0);
}

} // namespace
} // namespace zempages
