// The parameter view and its page against the simulator, on a 7.4 and a 7.6.00.12 server.

#include "views/configuration/ZEMDocParameters.h"

#include "objects/configuration/ParamHistory.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/Version.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TabStrip.h"
#include "views/configuration/ZEMDocParametersTesting_p.h"
#include "views/configuration/frmPPGParameter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;
using namespace zemobjects;
using platform::controls::ListItem;
using testing::ClickCancel;
using testing::ClickOK;
using testing::OnPage;

// One change from the server's parameter history. GetRow also yields date, action and group, which
// History reads and drops because the tests compare only these texts.
struct HistoryRow
{
    QString name;
    QString oldValue;
    QString newValue;
    QString comment;
};

// The first part of the history, newest change first.
std::vector<HistoryRow> History(Database &database)
{
    std::vector<HistoryRow> rows;
    const auto history = database.ParamHistory();
    // A failed open gives an empty list, the same as a history without changes, so a caller must
    // check for rows before it takes front().
    if (!history->OpenParamHistory())
        return rows;
    while (!history->EndOfRows()) {
        QDateTime date;
        HistoryRow row;
        ZEMParamHistoryParamActionConstants action{};
        ZEMParameterGroupsConstants group{};
        QVariant comment;
        // The loop has no other step forward, so it relies on GetRow to move to the next row. A
        // failed read ends it and the rows collected so far are returned.
        if (!history->GetRow(date, row.name, row.oldValue, row.newValue, action, group, comment))
            break;
        row.comment = comment.toString();
        rows.push_back(row);
    }
    return rows;
}

// Runs each test once per server release: GetParam() is the version string that goes into the
// simulated instance's profile, and From760012() turns it into the expected differences. Tests
// open the view, register a page handler with OnPage, then drive the view through ClickTab() and
// EditRow().
class ParameterViewTest : public testing::ViewHostTest,
                          public ::testing::WithParamInterface<const char *>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = testing::InstanceProfile(QString::fromLatin1(GetParam()), u"ONLINE"_s);
        return options;
    }
    // An exact match with one version: any other string in the Values list takes the 7.4 branches
    // of the tests.
    bool From760012() const { return QString::fromLatin1(GetParam()) == u"7.6.00.12"_s; }

    // A view in the host, bound to DB1 and the command list, refreshed.
    void Open(qint32 mode = zemParametersModeDefault)
    {
        m_database = OpenDB1();
        m_view = PlaceView<ZEMDocParameters>(mode, m_database);
        ASSERT_TRUE(m_view->RefreshParameters()) << zemobjects::testing::Error(m_database);
    }
    ListItem *Row(const QString &name) const { return m_view->List()->ListItems().Find(name); }
    QStringList RowNames() const
    {
        QStringList names;
        // ListItems counts from 1, so the last index is Count() itself. The keys come out in
        // display order, which lets a test compare sorting.
        for (int index = 1; index <= m_view->List()->ListItems().Count(); ++index)
            names << m_view->List()->ListItems().Item(index).Key();
        return names;
    }
    void ClickTab(int index)
    {
        m_view->TabStrip()->SetSelectedItem(&m_view->TabStrip()->Tabs().Item(index));
    }
    // Makes the row current as a click does and runs the Properties command.
    void EditRow(const QString &name)
    {
        ListItem *row = Row(name);
        // Stops before a null row is sent to the view. Only the helper ends, so tests check Seen()
        // to know whether the page came up.
        ASSERT_NE(row, nullptr) << name.toStdString();
        emit m_view->List()->ItemClick(row);
        m_view->Command(cmdParametersProperties);
    }

    std::shared_ptr<Database> m_database;
    ZEMDocParameters *m_view = nullptr; // child of the host
};

// The refresh fills tab 1 and the first visit fills tab 2. Tab 3 is first visited with the fault
// already in place, so the single error box can only come from its read.
TEST_P(ParameterViewTest, RefreshListsTheGeneralGroupAndEachTabReadsItsGroupOnce)
{
    Open();
    EXPECT_EQ(m_view->TabStrip()->Tabs().Count(), 3);
    const QStringList general = RowNames();
    EXPECT_TRUE(general.contains(u"MAXUSERTASKS"_s));
    EXPECT_TRUE(general.contains(u"INSTANCE_TYPE"_s)); // locked ones too
    EXPECT_FALSE(general.contains(u"MAXCPU"_s));
    EXPECT_FALSE(general.contains(u"__PARAM_CHANGED___"_s));
    EXPECT_EQ(Row(u"INSTANCE_TYPE"_s)->SmallIcon(), 148);
    EXPECT_EQ(Row(u"MAXUSERTASKS"_s)->SmallIcon(), 85);
    EXPECT_EQ(m_view->List()->ColumnHeaders().Item(2).Text(), u"Active Value"_s);
    EXPECT_TRUE(ItemEnabled(cmdParametersProperties));

    ClickTab(2);
    EXPECT_EQ(m_view->View(), zemParametersViewExtended);
    EXPECT_TRUE(RowNames().contains(u"MAXCPU"_s));
    EXPECT_TRUE(RowNames().contains(u"LOG_SEGMENT_SIZE"_s));
    // A second visit reads nothing: a read now would fail.
    ASSERT_TRUE(
        Sim().InjectFault(u"command=param_extgetall error=\"-24000,ERR:no\" count=always"_s));
    ClickTab(1);
    ClickTab(2);
    EXPECT_TRUE(m_dialogs.Calls().empty());
    EXPECT_TRUE(RowNames().contains(u"MAXCPU"_s));
    // The Support group was not read yet: its read fails and the rows stay.
    ClickTab(3);
    ASSERT_EQ(m_dialogs.Calls().size(), 1u);
    EXPECT_EQ(m_dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_TRUE(m_dialogs.Calls()[0].prompt.startsWith(u"-24000 "_s));
    EXPECT_TRUE(RowNames().contains(u"MAXCPU"_s));
    // Tab 3 was chosen, yet the view stays Extended: a failed read must not leave the view on a
    // group whose rows it does not have.
    EXPECT_EQ(m_view->View(), zemParametersViewExtended);
}

TEST_P(ParameterViewTest, InitModeHidesTheSegmentSizeAndSupportAndLetsTheLogModeBeEdited)
{
    Open(zemParametersModeInit);
    EXPECT_EQ(m_view->TabStrip()->Tabs().Count(), 2);
    // Init turns locked rows on, so the flag is cleared after the view is open; Show then lists
    // the rows under the new setting.
    m_view->SetShowLocked(false);
    m_view->Show(1);
    EXPECT_FALSE(RowNames().contains(u"INSTANCE_TYPE"_s));
    ClickTab(2);
    EXPECT_FALSE(RowNames().contains(u"LOG_SEGMENT_SIZE"_s));
    ClickTab(1);
    // The handler must exist before EditRow(), because the page runs and closes inside that call.
    // Seen() then tells how often a page came up.
    OnPage<frmPPGParameter> page([](frmPPGParameter &page) { ClickCancel(page); });
    EditRow(u"LOG_MODE"_s);
    EXPECT_EQ(page.Seen(), 1);
    EXPECT_TRUE(m_dialogs.Calls().empty());
}

TEST_P(ParameterViewTest, TheLogModeParametersAreRefusedInTheMainWindow)
{
    Open();
    // Registered only to prove that no page opens: Seen() must still be 0 at the end.
    OnPage<frmPPGParameter> page([](frmPPGParameter &page) { ClickCancel(page); });
    for (const QString &name : {u"LOG_MODE"_s, u"LOG_MIRRORED"_s}) {
        SCOPED_TRACE(name.toStdString());
        m_dialogs.Answer(platform::win::vbOK);
        EditRow(name);
        ASSERT_FALSE(m_dialogs.Calls().empty());
        // The newest box belongs to this pass. Its prompt names the parameter, so the LOG_MODE box
        // could not pass for the LOG_MIRRORED one.
        const auto &box = m_dialogs.Calls().back();
        EXPECT_EQ(box.title, u"Change not allowed"_s);
        EXPECT_EQ(box.prompt, u"It is not possible to change the parameter '"_s + name
                                  + u"' directly. For changing this parameter choose "
                                    u"Instance->Configuration->Log Settings."_s);
        EXPECT_EQ(box.buttons, platform::win::vbExclamation);
    }
    EXPECT_EQ(page.Seen(), 0);
}

TEST_P(ParameterViewTest, ATypedValueIsSavedShownAsPendingAndKeptInTheHistory)
{
    Open();
    QSignalSpy changes(m_view, &ZEMDocParameters::ParameterChange);
    OnPage<frmPPGParameter> page([this](frmPPGParameter &page) {
        EXPECT_EQ(page.windowTitle(), u"Parameter Properties - MAXUSERTASKS"_s);
        EXPECT_EQ(page.ActiveValueLabel()->text(), u"&Active Value:"_s);
        EXPECT_TRUE(page.NewValueBox()->isVisible());
        EXPECT_FALSE(page.NewValueList()->isVisible());
        EXPECT_EQ(page.CommentBox()->isVisible(), From760012());
        // Shown on 7.6.00.12 online, but only a RUNNING parameter may choose.
        EXPECT_EQ(page.DurabilityFrame()->isVisible(), From760012());
        EXPECT_FALSE(page.DurabilityFrame()->isEnabled() && From760012());
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        // Blanks around the value do not count: " 50 " equals the current 50, so there is nothing
        // to save. 64 differs and enables OK.
        page.NewValueBox()->setText(u" 50 "_s);
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        page.NewValueBox()->setText(u"64"_s);
        if (From760012())
            page.CommentBox()->setText(u"more users"_s);
        ASSERT_TRUE(page.ButtonOK()->isEnabled());
        ClickOK(page);
    });
    EditRow(u"MAXUSERTASKS"_s);
    ASSERT_EQ(page.Seen(), 1);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_TRUE(m_dialogs.Calls().empty());
    // The file holds the new value; the running instance keeps the old one until restart.
    EXPECT_EQ(Row(u"MAXUSERTASKS"_s)->SubItems(1), u"50"_s);
    // SubItems counts after the name column: 1 is column 2, the active value, and 2 is column 3,
    // the value in the file.
    EXPECT_EQ(Row(u"MAXUSERTASKS"_s)->SubItems(2), u"64"_s);

    m_view->Reset();
    const std::vector<HistoryRow> rows = History(*m_database);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().name, u"MAXUSERTASKS"_s);
    EXPECT_EQ(rows.front().oldValue, u"50"_s);
    EXPECT_EQ(rows.front().newValue, u"64"_s);
    EXPECT_EQ(rows.front().comment, From760012() ? u"more users"_s : QString());
}

TEST_P(ParameterViewTest, AValueSetOffersItsEntriesAndTheDefault)
{
    Open();
    ClickTab(2);
    OnPage<frmPPGParameter> page([](frmPPGParameter &page) {
        QComboBox *list = page.NewValueList();
        ASSERT_TRUE(list->isVisible());
        EXPECT_FALSE(page.NewValueBox()->isVisible());
        ASSERT_EQ(list->count(), 5);
        EXPECT_EQ(list->itemText(1), u"ISO"_s);
        EXPECT_EQ(list->currentText(), u"INTERNAL"_s);
        list->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a user's choice, so
        // the test raises it itself.
        emit list->activated(1);
        EXPECT_EQ(page.NewValueBox()->text(), u"ISO"_s);
        EXPECT_TRUE(page.ButtonOK()->isEnabled());
        page.DefaultButton()->click(); // back to INTERNAL: nothing to save
        EXPECT_EQ(list->currentText(), u"INTERNAL"_s);
        EXPECT_FALSE(page.ButtonOK()->isEnabled());
        list->setCurrentIndex(2);
        emit list->activated(2);
        ClickOK(page);
    });
    EditRow(u"DATE_TIME_FORMAT"_s);
    ASSERT_EQ(page.Seen(), 1);
    EXPECT_EQ(m_database->Parameters()->Item(u"DATE_TIME_FORMAT"_s)->Value(), u"USA"_s);
}

TEST_P(ParameterViewTest, ARunningChangeTakesEffectAtOnceFrom760012)
{
    Open();
    ClickTab(2);
    OnPage<frmPPGParameter> page([this](frmPPGParameter &page) {
        EXPECT_EQ(page.DurabilityFrame()->isVisible(), From760012());
        page.NewValueBox()->setText(u"4"_s);
        if (From760012()) {
            ASSERT_TRUE(page.DurabilityFrame()->isEnabled());
            page.PermanentBox()->click(); // the last one checked comes back
            EXPECT_TRUE(page.PermanentBox()->isChecked());
            // Once Running is checked as well, Permanent can be cleared. The boxes go from
            // Permanent alone to both to Running alone, so OK changes only the running instance.
            page.RunningBox()->click();
            page.PermanentBox()->click();
            EXPECT_FALSE(page.PermanentBox()->isChecked());
            EXPECT_TRUE(page.RunningBox()->isChecked());
        }
        ClickOK(page);
    });
    EditRow(u"MAXCPU"_s);
    ASSERT_EQ(page.Seen(), 1);
    const auto parameter = m_database->Parameters()->Item(u"MAXCPU"_s);
    if (From760012()) {
        EXPECT_EQ(parameter->ActiveValue(), u"4"_s);
        EXPECT_EQ(Row(u"MAXCPU"_s)->SubItems(1), u"4"_s);
        EXPECT_EQ(Row(u"MAXCPU"_s)->SubItems(2), u"1"_s); // the file keeps its value
    } else {
        EXPECT_EQ(parameter->Value(), u"4"_s);
        EXPECT_EQ(Row(u"MAXCPU"_s)->SubItems(2), u"4"_s);
    }
}

TEST_P(ParameterViewTest, ARefusedValueKeepsThePageOpenWithTheInput)
{
    Open();
    OnPage<frmPPGParameter> page([this](frmPPGParameter &page) {
        page.NewValueBox()->setText(u"999999"_s); // above the maximum of 32767
        // OK is refused, so ClickOK returns with the page still open and the checks below run on
        // it.
        ClickOK(page);
        EXPECT_TRUE(page.isVisible());
        ASSERT_EQ(m_dialogs.Calls().size(), 1u);
        EXPECT_EQ(m_dialogs.Calls()[0].title, u"Error"_s);
        EXPECT_EQ(page.NewValueBox()->text(), u"999999"_s);
        // EditRow() returns only when the page has closed, so the handler has to cancel it.
        ClickCancel(page);
    });
    QSignalSpy changes(m_view, &ZEMDocParameters::ParameterChange);
    EditRow(u"MAXUSERTASKS"_s);
    EXPECT_EQ(page.Seen(), 1);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(m_database->Parameters()->Item(u"MAXUSERTASKS"_s)->Value(), u"50"_s);
}

TEST_P(ParameterViewTest, KeysAndHeadersOfTheListActAsTheViewSays)
{
    Open();
    const QStringList names = RowNames();
    auto &columns = m_view->List()->ColumnHeaders();
    emit m_view->List()->ColumnClick(&columns.Item(2)); // "Active Value" does not sort
    EXPECT_EQ(RowNames(), names);
    // The first click on the name header reverses the starting order and the second restores it.
    // Rows are keyed by name, so no ties can blur the expected reversal.
    emit m_view->List()->ColumnClick(&columns.Item(1));
    QStringList reversed = names;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(RowNames(), reversed);
    emit m_view->List()->ColumnClick(&columns.Item(1));
    EXPECT_EQ(RowNames(), names);

    OnPage<frmPPGParameter> page([](frmPPGParameter &page) { ClickCancel(page); });
    m_view->List()->setFocus();
    QTest::keyClick(m_view->List(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(page.Seen(), 0);
    QTest::keyClick(m_view->List(), Qt::Key_Return);
    EXPECT_EQ(page.Seen(), 1);

    // F5 with the session open lists the held values again; it starts no session.
    ASSERT_TRUE(Sim().InjectFault(u"command=param_startsession error=\"-24000,ERR:no\""_s));
    // Compared after each key press: Shift+F5 must leave the count alone and F5 must raise it, by
    // how much is left open.
    const int completes = m_completes;
    QTest::keyClick(m_view->List(), Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(m_completes, completes);
    QTest::keyClick(m_view->List(), Qt::Key_F5);
    EXPECT_GT(m_completes, completes);
    EXPECT_TRUE(m_dialogs.Calls().empty());
    EXPECT_EQ(RowNames(), names);
}

TEST_P(ParameterViewTest, ShowListsWhatTheHostReadAndReadsNothingMore)
{
    m_database = OpenDB1();
    // The host's read of the Support group comes first; the view must find these values later
    // without asking the server.
    ASSERT_TRUE(m_database->Parameters()->OpenParams(zemPGSupport));
    // The view is set up by hand here because Open() would refresh and so read the parameters
    // itself.
    m_view = new ZEMDocParameters(Host());
    m_view->Init();
    m_view->SetDatabase(m_database);
    // The argument sets the last tab: 0 leaves one tab and 2 gives all three.
    m_view->Show(0);
    EXPECT_EQ(m_view->TabStrip()->Tabs().Count(), 1);
    m_view->Show(2);
    ASSERT_EQ(m_view->TabStrip()->Tabs().Count(), 3);
    ASSERT_TRUE(
        Sim().InjectFault(u"command=param_extgetall error=\"-24000,ERR:no\" count=always"_s));
    ClickTab(3);
    EXPECT_TRUE(RowNames().contains(u"KERNELTRACESIZE"_s));
    EXPECT_TRUE(m_dialogs.Calls().empty());
    // Reset ends the session.
    m_view->Reset();
    EXPECT_FALSE(m_database->Parameters()->IsOpen());
    EXPECT_EQ(m_view->List()->ListItems().Count(), 0);
}

// An instance that is not online shows and changes the values of its parameter file.
class OfflineParameterViewTest : public ParameterViewTest
{
protected:
    // Only the state differs from the online fixture. Tests written for the base do not run here,
    // as googletest ties each TEST_P to the fixture it names.
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml
            = testing::InstanceProfile(QString::fromLatin1(GetParam()), u"OFFLINE"_s);
        return options;
    }
};

TEST_P(OfflineParameterViewTest, TheValueColumnIsTheFilesAndTheChangeIsPermanent)
{
    Open();
    auto &columns = m_view->List()->ColumnHeaders();
    EXPECT_EQ(columns.Item(2).Text(), u"Value"_s);
    // The column with the file's value is hidden by zero width, not removed, so column numbers
    // stay the same as online.
    EXPECT_EQ(columns.Item(3).WidthPixels(), 0);
    ClickTab(2);
    OnPage<frmPPGParameter> page([](frmPPGParameter &page) {
        EXPECT_EQ(page.ActiveValueLabel()->text(), u"&Value:"_s);
        EXPECT_EQ(page.ActiveValueBox()->text(), u"1"_s);
        EXPECT_FALSE(page.DurabilityFrame()->isVisible());
        page.NewValueBox()->setText(u"2"_s);
        ClickOK(page);
    });
    EditRow(u"MAXCPU"_s);
    ASSERT_EQ(page.Seen(), 1);
    EXPECT_EQ(Row(u"MAXCPU"_s)->SubItems(1), u"2"_s);
    EXPECT_EQ(columns.Item(3).WidthPixels(), 0);
    EXPECT_EQ(m_database->Parameters()->Item(u"MAXCPU"_s)->Value(), u"2"_s);
}

// googletest runs a TEST_P only for the values given to its own fixture, so this suite needs its
// own list.
INSTANTIATE_TEST_SUITE_P(Releases, OfflineParameterViewTest,
                         ::testing::Values("7.4.04.05", "7.6.00.12"));

TEST(ParameterViewPropertiesTest, TheBagKeepsModeViewAndShowLockedButInitShowsLockedAgain)
{
    platform::com::PropertyBag bag;
    {
        // The first view is gone at the end of this block, so the second can get its state only
        // from the bag.
        ZEMDocParameters view;
        view.SetMode(zemParametersModeInit);
        view.SetView(zemParamatersViewSupport);
        view.SetShowLocked(false);
        view.WriteProperties(bag);
    }
    ZEMDocParameters view;
    view.ReadProperties(bag);
    EXPECT_EQ(view.Mode(), zemParametersModeInit);
    EXPECT_EQ(view.View(), zemParamatersViewSupport);
    EXPECT_FALSE(view.ShowLocked());
    // Init resets the flag, so a host that wants locked rows hidden must clear it after Init.
    view.Init();
    EXPECT_TRUE(view.ShowLocked());
}

INSTANTIATE_TEST_SUITE_P(Releases, ParameterViewTest, ::testing::Values("7.4.04.05", "7.6.00.12"));

} // namespace
} // namespace zemviews
