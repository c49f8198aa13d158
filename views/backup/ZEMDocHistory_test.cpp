/*
 * Drives the history view through its public calls, its commands and real key and mouse events,
 * and checks the rows, headers and details that come out. The data is a simulated instance with
 * seven entries in a fixed order, so expected labels, counts and column numbers all follow from
 * that profile. Most tests call Open, change settings, call Show or Refresh, and read the list
 * back through the fixture's helpers. The last test needs no instance: it passes properties of the
 * history and media views through a bag.
 */
#include "views/backup/BackupViewsTesting_p.h"
#include "views/backup/ZEMDocHistory.h"
#include "views/backup/ZEMDocMedia.h"
#include "views/core/DateTimeText.h"

#include "controls/panes/SplitterBox.h"
#include "objects/backup/Backup.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/RestoreManager2.h"
#include "platform/com/AutomationError.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ListView.h"

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;
using platform::controls::ListItem;
using platform::controls::ListView;

// A history with every kind of entry: complete, log and incremental saves, a failed save, a
// history-lost mark, a parallel save on pipes with external ids and a restore.
const char *const HistoryProfile = R"(<zemsim>
  <server name="unixsrv" release="7.6.00.12">
    <instance name="HIS" state="ONLINE">
      <operator name="dbm" password="dbm"/>
      <history date="20240201120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE WARM" stamp1="2024-01-29 22:00:00" start="2024-01-29 22:00:00" stop="2024-01-29 22:14:00" page="1000" medium="DATA" size="25000">
          <medium name="DATA" location="/backup/data"/>
        </entry>
        <entry key="7F0000000002" label="LOG_000000002" action="SAVE WARM" stamp1="2024-01-30 06:00:00" stamp2="2024-01-30 07:00:00" page="1000" topage="4200" medium="LOGS" size="3200">
          <medium name="LOGS" location="/backup/log.007"/>
        </entry>
        <entry key="7F0000000003" label="PAG_000000003" action="SAVE WARM" stamp1="2024-01-30 22:00:00" page="5100" medium="INC" rc="-903" text="Host file I/O error"/>
        <entry key="7F0000000004" label="" action="HISTLOST" stamp1="2024-01-31 08:00:00"/>
        <entry key="7F0000000005" label="DAT_000000005" action="SAVE COLD" stamp1="2024-01-31 22:00:00" page="6000" medium="PAR" size="50000">
          <medium name="PAR" kind="M" location="/backup/p1" device="VFTPIPE" tooltype="BACK"/>
          <medium name="PAR" kind="M" location="/backup/p2" device="VFTPIPE" tooltype="BACK"/>
          <extid state="AVAILABLE" id="EB1"/>
          <extid state="UNAVAILABLE" id="EB2"/>
        </entry>
        <entry key="7F0000000006" label="PAG_000000006" action="SAVE WARM" stamp1="2024-02-01 06:00:00" page="6100" medium="INC" size="100">
          <medium name="INC" location="/backup/inc"/>
        </entry>
        <entry key="7F0000000007" label="LOG_000000002" action="RESTORE" stamp1="2024-02-01 08:00:00"/>
      </history>
    </instance>
  </server>
</zemsim>)";

// Row and header collections count from 1, and the helpers loop accordingly. A row's Text is its
// first column, so SubItems(n) belongs to header n + 1.
class HistoryViewTest : public testing::BackupViewTest
{
protected:
    QByteArray Profile() const override { return HistoryProfile; }

    // Init comes first, then the database and the command list, and only then the first Refresh.
    // With refresh set to false the view is ready but its list is still empty. A failed ASSERT in
    // here leaves only this helper; the calling test carries on.
    void Open(bool refresh = true)
    {
        database = Connect(u"HIS"_s);
        view.Init();
        view.SetDatabase(database);
        view.SetCommandList(commands);
        view.resize(1000, 400);
        view.show();
        // Waits until the window is really on screen, as later steps send mouse and key events and
        // ask for the place of a row.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        if (refresh)
            view.Refresh(false);
    }
    ListView &List() { return *view.lvwHistory(); }
    QStringList Header()
    {
        QStringList captions;
        for (int index = 1; index <= List().ColumnHeaders().Count(); ++index)
            captions.append(List().ColumnHeaders().Item(index).Text());
        return captions;
    }
    // The trimmed label column of the rows (the first column by default).
    QStringList Labels()
    {
        QStringList labels;
        for (int index = 1; index <= List().ListItems().Count(); ++index)
            labels.append(List().ListItems().Item(index).Text().trimmed());
        return labels;
    }
    // Gives the first match only. LOG_000000002 is the label of both entry 2, a save, and entry 7,
    // a restore, so in ascending order the save is returned. It compares the first column, so it
    // works only while Label stands there. Null means no such row.
    ListItem *RowOf(const QString &label)
    {
        for (int index = 1; index <= List().ListItems().Count(); ++index) {
            ListItem &row = List().ListItems().Item(index);
            if (row.Text().trimmed() == label)
                return &row;
        }
        return nullptr;
    }
    void ClickRow(const QString &label)
    {
        ListItem *row = RowOf(label);
        ASSERT_NE(row, nullptr) << label.toStdString();
        // Selecting the row from code is followed by the signal that a user's click would send, so
        // that the view's click handling runs too.
        List().SetSelectedItem(row);
        emit List().ItemClick(row);
    }
    // Five cells of one medium: name, location, type, external id and the state of that id.
    QStringList DetailRow(int index)
    {
        QStringList cells;
        const ListItem &row = view.lvwDetails()->ListItems().Item(index);
        cells.append(row.Text());
        for (int column = 1; column <= 4; ++column)
            cells.append(row.SubItems(column));
        return cells;
    }

    // Declared before the view, so it is destroyed after it and the view never outlives the
    // fixture's hold on the database.
    std::shared_ptr<zemobjects::Database> database;
    ZEMDocHistory view;
};

TEST_F(HistoryViewTest, DefaultColumnsShowEveryEntryWithItsKindAndResult)
{
    Open();
    EXPECT_EQ(view.Caption(), u"Information - Backup History"_s);
    EXPECT_EQ(Header(), (QStringList{u"Label"_s, u"Action"_s, u"Beginning"_s, u"Result"_s,
                                     u"Media Name"_s, u"Log Required"_s, u"Size (Pages)"_s,
                                     u"Volumes"_s, u"Next Log Page"_s, u"From Page"_s,
                                     u"To Page"_s}));
    EXPECT_EQ(view.ItemCount(), 7);
    // The rows keep the order of the profile. The fourth text is empty because the history-lost
    // mark has no label.
    EXPECT_EQ(Labels(), (QStringList{u"DAT_000000001"_s, u"LOG_000000002"_s, u"PAG_000000003"_s,
                                     QString(), u"DAT_000000005"_s, u"PAG_000000006"_s,
                                     u"LOG_000000002"_s}));
    const ListItem &failed = *RowOf(u"PAG_000000003"_s);
    EXPECT_EQ(failed.ForeColor(), QColor(255, 0, 0));
    // SubItems(3) is the fourth header, Result. The cell carries both the message text and the
    // return code, and the failed row is drawn in red.
    EXPECT_TRUE(failed.SubItems(3).startsWith(u"Error: Host file I/O error"_s));
    EXPECT_TRUE(failed.SubItems(3).contains(u"-903"_s));
    EXPECT_EQ(failed.SmallIcon(), 19);
    // Incremental and log saves are indented by one step, the complete save below by none.
    EXPECT_EQ(failed.Indent(), 1);
    const ListItem &data = *RowOf(u"DAT_000000001"_s);
    EXPECT_EQ(data.SubItems(3), u"OK"_s);
    EXPECT_EQ(data.SmallIcon(), 21);
    EXPECT_EQ(data.Indent(), 0);
    EXPECT_NE(data.ForeColor(), QColor(255, 0, 0));
    // Taken by number, as its label also fits row 7.
    const ListItem &log = List().ListItems().Item(2);
    EXPECT_EQ(log.SmallIcon(), 20);
    EXPECT_EQ(log.Indent(), 1);
    EXPECT_EQ(log.SubItems(9).trimmed(), u"1000"_s);  // From Page
    EXPECT_EQ(log.SubItems(10).trimmed(), u"4200"_s); // To Page
    EXPECT_EQ(log.SubItems(8).trimmed(), QString());  // no next log page for a log backup
    // 17 and 0 are the nearest values outside the valid positions 1 to 16, one at each end.
    EXPECT_THROW(view.SetColOrder(17, 1), platform::com::AutomationError);
    EXPECT_THROW((void)view.ColVisible(0), platform::com::AutomationError);
}

TEST_F(HistoryViewTest, FiguresStandRightAndDatesTakeTheFormOfTheOtherViews)
{
    Open();
    const QStringList figures = {u"Size (Pages)"_s, u"Volumes"_s, u"Next Log Page"_s,
                                 u"From Page"_s, u"To Page"_s};
    const auto &columns = List().ColumnHeaders();
    for (int index = 1; index <= columns.Count(); ++index) {
        // Adds the column's caption to a failure message, which would otherwise not tell which
        // pass of the loop failed.
        SCOPED_TRACE(columns.Item(index).Text().toStdString());
        EXPECT_EQ(columns.Item(index).Alignment(),
                  figures.contains(columns.Item(index).Text()) ? platform::controls::lvwColumnRight
                                                               : platform::controls::lvwColumnLeft);
    }
    // The first entry has the same time in stamp1 and start, so this one value serves for both
    // Beginning and Last Savepoint.
    const QDateTime start(QDate(2024, 1, 29), QTime(22, 0));
    EXPECT_EQ(RowOf(u"DAT_000000001"_s)->SubItems(2), DateTimeText(start)); // Beginning
    // Here 13 is a display position in the default order. The column is hidden by default and
    // appears in the header only after the next refresh.
    view.SetColVisible(13, true); // Last Savepoint
    view.Refresh(false);
    // The zero-based header index equals the SubItems number, since the first column is Text. A
    // missing caption gives -1 and the first column 0, so the check for more than 0 rules out
    // both.
    const int savepoint = Header().indexOf(u"Last Savepoint"_s);
    ASSERT_GT(savepoint, 0);
    EXPECT_EQ(RowOf(u"DAT_000000001"_s)->SubItems(savepoint), DateTimeText(start));
    EXPECT_EQ(RowOf(u"LOG_000000002"_s)->SubItems(savepoint), QString()); // log backups have none
}

TEST_F(HistoryViewTest, FiltersSortOrderAndTheHistoryLostStart)
{
    Open();
    // Of the seven entries, the restore and the history-lost mark fail the action filter, and
    // LOG_000000002, PAG_000000003 and PAG_000000006 fail the backup type filter. Entries 1 and 5
    // are left, both with a good result.
    view.SetActionType(zemBHFilterActionSave);
    view.SetBackupType(zemBHFilterBackupData);
    view.SetReturnCode(zemBHFilterReturnOK);
    view.Show();
    EXPECT_EQ(Labels(), (QStringList{u"DAT_000000001"_s, u"DAT_000000005"_s}));
    // The same two entries come back in reverse; the sort order does not affect which ones are
    // chosen.
    view.SetSortOrder(zemBHSortDescending);
    view.Show();
    EXPECT_EQ(Labels(), (QStringList{u"DAT_000000005"_s, u"DAT_000000001"_s}));

    view.SetSortOrder(zemBHSortAscending);
    // With the other two filters back at all, only the action counts, which leaves entry 7.
    view.SetActionType(zemBHFilterActionRestore);
    view.SetBackupType(zemBHFilterBackupAll);
    view.SetReturnCode(zemBHFilterReturnAll);
    view.Show();
    EXPECT_EQ(Labels(), QStringList{u"LOG_000000002"_s});

    view.SetActionType(zemBHFilterActionAll);
    // The mark is entry 4. The list begins behind it with entry 5 and does not show the mark
    // itself.
    view.SetUseHistLost(true);
    view.Show();
    EXPECT_EQ(Labels(), (QStringList{u"DAT_000000005"_s, u"PAG_000000006"_s, u"LOG_000000002"_s}));
    // The start is found before the filters: a save filter does not reach behind the mark.
    view.SetActionType(zemBHFilterActionSave);
    // The start is also found without regard to the sort order: entries 5 to 7 remain, the save
    // filter drops the restore, and descending order puts entry 6 before 5.
    view.SetSortOrder(zemBHSortDescending);
    view.Show();
    EXPECT_EQ(Labels(), (QStringList{u"PAG_000000006"_s, u"DAT_000000005"_s}));

    view.SetUseHistLost(false);
    view.SetActionType(zemBHFilterActionAll);
    view.SetSortOrder(zemBHSortAscending);
    view.SetUseUntilDate(true);
    // The limit is inclusive and is compared with the first stamp. LOG_000000002 has 06:00 and
    // 07:00 on that day and is still listed, while PAG_000000003 at 22:00 is not.
    view.SetUntilDate(QDateTime(QDate(2024, 1, 30), QTime(6, 0)));
    view.Show();
    EXPECT_EQ(Labels(), (QStringList{u"DAT_000000001"_s, u"LOG_000000002"_s}));
}

TEST_F(HistoryViewTest, ColumnChooserSwitchesVisibilityAndKeepsTheFirstColumn)
{
    Open();
    Click(cmdHistoryColumns);
    EXPECT_TRUE(view.spbHistory()->isHidden());
    EXPECT_FALSE(view.lvwColumns()->isHidden());
    // Walks all eight keys, separators included: while the chooser is open only its OK and Cancel
    // commands may be visible.
    for (qint32 key = cmdHistoryShowDetails; key <= cmdHistoryRefreshExt; ++key)
        EXPECT_EQ(ItemVisible(key), key == cmdHistoryColumnsOK || key == cmdHistoryColumnsCancel)
            << key;
    ListView &chooser = *view.lvwColumns();
    ASSERT_EQ(chooser.ListItems().Count(), 16);
    EXPECT_EQ(chooser.ListItems().Item(4).Text(), u"End"_s);
    // The chooser has a row for each display position, hidden ones too, and the check mark stands
    // for visibility.
    EXPECT_FALSE(chooser.ListItems().Item(4).Checked());
    EXPECT_EQ(chooser.ListItems().Item(16).Text(), u"SysKey"_s);
    // Unchecking the first row has no effect: after OK the header still begins with Label.
    chooser.ListItems().Item(1).SetChecked(false);
    chooser.ListItems().Item(16).SetChecked(true);
    Click(cmdHistoryColumnsOK);
    EXPECT_FALSE(view.spbHistory()->isHidden());
    EXPECT_TRUE(ItemVisible(cmdHistoryColumns));
    EXPECT_FALSE(ItemVisible(cmdHistoryColumnsOK));
    EXPECT_EQ(Header().first(), u"Label"_s);
    EXPECT_EQ(Header().last(), u"SysKey"_s);
    // The header had 11 columns and now has 12, so the last one, SysKey, is SubItems(11).
    EXPECT_EQ(List().ListItems().Item(1).SubItems(11).trimmed(), u"7F0000000001"_s);

    Click(cmdHistoryColumns);
    // Cancel must drop this change. The header keeps Action, and the chooser shows it checked when
    // opened again.
    chooser.ListItems().Item(2).SetChecked(false);
    Click(cmdHistoryColumnsCancel);
    EXPECT_EQ(Header().at(1), u"Action"_s);
    Click(cmdHistoryColumns);
    EXPECT_TRUE(chooser.ListItems().Item(2).Checked());
    Click(cmdHistoryColumnsCancel);

    // A host's own columns after ColClear; the chooser still lists all 16 positions.
    view.ColClear();
    // The second argument is a column number: 13 is Media Name and 16 is Result. As display
    // positions in the default order, the same numbers stood for Last Savepoint and SysKey.
    view.SetColOrder(1, 13);
    view.SetColVisible(1, true);
    view.SetColOrder(2, 16);
    view.SetColVisible(2, true);
    view.Show();
    EXPECT_EQ(Header(), (QStringList{u"Media Name"_s, u"Result"_s}));
    Click(cmdHistoryColumns);
    EXPECT_EQ(chooser.ListItems().Count(), 16);
    Click(cmdHistoryColumnsCancel);
}

TEST_F(HistoryViewTest, DetailsPaneShowsTheMediaOfTheSelectedEntry)
{
    Open();
    EXPECT_TRUE(ItemVisible(cmdHistoryShowDetails));
    EXPECT_FALSE(ItemVisible(cmdHistoryHideDetails));
    std::vector<QString> clicked;
    QObject::connect(&view, &ZEMDocHistory::HistoryItemClick, &view,
                     [&clicked](zemobjects::HistoryItem *item) {
                         // The signal passes a plain pointer; a null one is recorded as empty text
                         // instead of being followed.
                         clicked.push_back(item ? item->Label().trimmed() : QString());
                     });
    // The row is clicked while the pane is still closed, so opening the pane has to fill it from
    // the remembered selection.
    ClickRow(u"DAT_000000001"_s);
    Click(cmdHistoryShowDetails);
    EXPECT_TRUE(view.DetailsShown());
    EXPECT_FALSE(view.lvwDetails()->isHidden());
    EXPECT_FALSE(ItemVisible(cmdHistoryShowDetails));
    EXPECT_TRUE(ItemVisible(cmdHistoryHideDetails));
    ASSERT_EQ(view.lvwDetails()->ListItems().Count(), 1);
    // The profile gives this medium neither a device nor an external id, so the type reads FILE
    // and the last two cells stay empty.
    EXPECT_EQ(DetailRow(1), (QStringList{u"DATA"_s, u"/backup/data"_s, u"FILE"_s, {}, {}}));

    // With the pane open, a click alone must replace its content.
    ClickRow(u"LOG_000000002"_s);
    ASSERT_EQ(view.lvwDetails()->ListItems().Count(), 1);
    EXPECT_EQ(DetailRow(1).at(1), u"/backup/log.007"_s);
    EXPECT_EQ(view.lvwDetails()->ListItems().Item(1).SmallIcon(), 18);
    ClickRow(u"PAG_000000003"_s);
    // The failed save has no media in the profile. The pane has to be emptied, not left with those
    // of the entry clicked before.
    EXPECT_EQ(view.lvwDetails()->ListItems().Count(), 0);
    EXPECT_EQ(clicked, (std::vector<QString>{u"DAT_000000001"_s, u"LOG_000000002"_s,
                                             u"PAG_000000003"_s}));
    ASSERT_NE(view.SelectedItem(), nullptr);
    EXPECT_EQ(view.SelectedItem()->Label().trimmed(), u"PAG_000000003"_s);

    // The extended reload reads the external ids; every reload hides the pane.
    Click(cmdHistoryRefreshExt);
    EXPECT_FALSE(view.DetailsShown());
    EXPECT_TRUE(ItemVisible(cmdHistoryShowDetails));
    ClickRow(u"DAT_000000005"_s);
    Click(cmdHistoryShowDetails);
    ASSERT_EQ(view.lvwDetails()->ListItems().Count(), 2);
    // External ids are matched to the media by their order: EB1 goes with p1 and EB2 with p2.
    EXPECT_EQ(DetailRow(1), (QStringList{u"PAR"_s, u"/backup/p1"_s, u"PIPE"_s, u"EB1"_s,
                                         u"Available"_s}));
    EXPECT_EQ(DetailRow(2), (QStringList{u"PAR"_s, u"/backup/p2"_s, u"PIPE"_s, u"EB2"_s,
                                         u"Unavailable"_s}));
    EXPECT_EQ(view.lvwDetails()->ListItems().Item(2).SmallIcon(), 17);
    Click(cmdHistoryHideDetails);
    EXPECT_FALSE(view.DetailsShown());
}

TEST_F(HistoryViewTest, SelectedItemFollowsTheHostAndRefusesEntriesNotListed)
{
    Open();
    // Null is accepted and clears the selection.
    view.SetSelectedItem(nullptr);
    EXPECT_EQ(view.SelectedItem(), nullptr);
    const auto items = database->Backup()->History()->HistoryItems();
    // The local shared_ptr keeps the entry alive while its raw pointer is handed to the view.
    const auto fifth = items->Item(5);
    view.SetSelectedItem(fifth.get());
    ASSERT_NE(view.SelectedItem(), nullptr);
    EXPECT_EQ(view.SelectedItem()->Key(), fifth->Key());
    // Rows carry the key of their entry, which ties the selected row to the selected entry.
    EXPECT_EQ(List().SelectedItem()->Key(), fifth->Key());

    view.SetReturnCode(zemBHFilterReturnOK);
    view.Show();
    // Selected again after the refill, so that the refused call below has a known selection to
    // leave unchanged.
    view.SetSelectedItem(fifth.get());
    const auto failed = items->Item(3);
    // Entry 3 is in the history, but its return code -903 keeps it out of the filtered list, so
    // selecting it must raise the error.
    EXPECT_THROW(view.SetSelectedItem(failed.get()), platform::com::AutomationError);
    EXPECT_EQ(view.SelectedItem()->Key(), fifth->Key());

    int doubleClicks = 0;
    QObject::connect(&view, &ZEMDocHistory::HistoryItemDblClick, &view,
                     [&doubleClicks](zemobjects::HistoryItem *) { ++doubleClicks; });
    const QRect rect = List().visualItemRect(List().SelectedItem());
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(doubleClicks, 1);
    // Aims 2 pixels above the lower edge, in the empty space under the last row, where no entry is
    // hit and the count must stay at 1. This relies on the window being tall enough for the few
    // rows.
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {},
                       QPoint(rect.center().x(), List().viewport()->height() - 2));
    EXPECT_EQ(doubleClicks, 1);
}

TEST_F(HistoryViewTest, ReloadModesKeysAndAFailedRead)
{
    Open(false);
    // Before anything has been read, the extended refresh is disabled, and its shortcut Ctrl+F5
    // must respect that. Plain F5 does the first load, which then enables it.
    EXPECT_FALSE(ItemEnabled(cmdHistoryRefreshExt));
    QTest::keyClick(&List(), Qt::Key_F5, Qt::ControlModifier); // item 7 not yet enabled
    EXPECT_EQ(view.ItemCount(), 0);
    QTest::keyClick(&List(), Qt::Key_F5);
    EXPECT_EQ(view.ItemCount(), 7);
    EXPECT_TRUE(ItemEnabled(cmdHistoryRefreshExt));

    // The planner's history keeps saves, history-lost marks and data labels only.
    view.SetMode(zemBHModeRestore);
    view.Refresh(false);
    // Five saves and the history-lost mark make 6. Entry 7 is dropped, being a restore with a log
    // label.
    EXPECT_EQ(view.ItemCount(), 6);
    EXPECT_EQ(database->Backup()->RestoreManager()->CompDataHistory()->HistoryItems()->Count(), 6);
    // No mode has this number. The list is emptied, and that does not count as an error, so no
    // dialog appears.
    view.SetMode(7);
    view.Refresh(false);
    EXPECT_EQ(view.ItemCount(), 0);
    EXPECT_TRUE(dialogs.Calls().empty());

    view.SetMode(zemBHModeDefault);
    // Makes the command that reads the history fail, so the Ctrl+F5 below runs into an error in
    // the middle of a reload.
    ASSERT_TRUE(Sim().InjectFault(u"command=backup_history_list error=\"-24920,ERR_HISTORY:history not readable\""_s));
    QTest::keyClick(&List(), Qt::Key_F5, Qt::ControlModifier);
    // Must hold before element 0 is read. As no dialog had appeared up to the check above, the
    // single call belongs to this failed read.
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.startsWith(u"-24920 "_s));
    // The failed reload leaves an empty list, not the old rows, and the view and its commands must
    // be usable again afterwards.
    EXPECT_EQ(view.ItemCount(), 0);
    EXPECT_TRUE(view.isEnabled());
    EXPECT_TRUE(ItemEnabled(cmdHistoryColumns));
}

// Properties can be written and read on views that have had neither Init nor a database.
TEST(BackupViewPropertiesTest, StoredPropertiesComeBackAndDefaultsAreNotWritten)
{
    platform::com::PropertyBag bag;
    {
        // The inner block destroys the writing view before the reading one is made, so the bag
        // alone carries the value across.
        ZEMDocHistory history;
        history.SetSortOrder(zemBHSortDescending);
        history.WriteProperties(bag);
    }
    // Descending differs from the default and is stored; Appearance was not changed and is left
    // out.
    EXPECT_TRUE(bag.Contains(u"SortOrder"_s));
    EXPECT_FALSE(bag.Contains(u"Appearance"_s));
    ZEMDocHistory history;
    history.ReadProperties(bag);
    EXPECT_EQ(history.SortOrder(), zemBHSortDescending);

    platform::com::PropertyBag mediaBag;
    {
        ZEMDocMedia media;
        media.SetMode(zemMediaModeLog);
        media.SetEditOnDblClick(false);
        media.SetPreferredUnit(2);
        media.WriteProperties(mediaBag);
    }
    ZEMDocMedia media;
    media.ReadProperties(mediaBag);
    EXPECT_EQ(media.Mode(), zemMediaModeLog);
    EXPECT_FALSE(media.EditOnDblClick());
    EXPECT_EQ(media.PreferredUnit(), 2);
    // Stored values therefore last only if they are read after Init, not before it.
    media.Init(); // Init gives the mode and the double click their defaults again
    EXPECT_EQ(media.Mode(), zemMediaModeDefault);
    EXPECT_TRUE(media.EditOnDblClick());
}

} // namespace
} // namespace zemviews
