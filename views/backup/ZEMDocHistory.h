/*
 * Declares a list view whose settings and rows change at different times. The inline setters for
 * columns, mode and filters only store a value, and a host then calls Show or Refresh to bring the
 * list into line with it. The selection is remembered as an entry's key, from which SelectedItem
 * gives back an entry and SetSelectedItem accepts only one that is listed. Toolbar and menu
 * commands reach the view as HistoryCommands numbers through DispatchCommand, while clicks on rows
 * leave it as the two signals.
 */
#pragma once

#include "views/backup/HistoryRules.h"
#include "views/core/ZEMDocView.h"

#include <QDateTime>
#include <QPixmap>

#include <memory>

namespace platform::com {
// Naming these classes is enough here, as the header uses them only through pointers, references
// and shared_ptr. A source file that calls their members must include their headers itself.
class PropertyBag;
}
namespace platform::controls {
class ListItem;
class ListView;
}
namespace zemcommands {
class CommandList;
}
namespace zempanes {
class SplitterBox;
}
namespace zemobjects {
class Database;
class History;
class HistoryItem;
}

namespace zemviews {

// The mode picks which history is listed. SetMode takes any number, and one outside these two,
// such as 7, leaves the list empty after a Refresh without an error dialog.
enum ZEMHistoryModeConstants { zemBHModeDefault = 0, zemBHModeRestore = 1 };
// The action, backup type and return code filters apply together: an entry must pass all three to
// be listed, and the value 0 lets everything through for that filter.
enum HistoryFilterActionTypeConstants {
    zemBHFilterActionAll = 0,
    zemBHFilterActionSave = 1,
    zemBHFilterActionRestore = 2
};
enum HistoryFilterBackupTypeConstants { zemBHFilterBackupAll = 0, zemBHFilterBackupData = 1 };
enum HistoryFilterReturnCodeConstants { zemBHFilterReturnAll = 0, zemBHFilterReturnOK = 1 };
enum HistorySortOrderConstants { zemBHSortAscending = 0, zemBHSortDescending = 1 };
// These numbers are the command keys. They must stay without gaps from 0 to 7, because the tests
// walk the range from the first to the last.
enum HistoryCommands {
    cmdHistoryShowDetails = 0,
    cmdHistoryHideDetails = 1,
    cmdHistorySep1 = 2,
    cmdHistoryColumns = 3,
    cmdHistoryColumnsOK = 4,
    cmdHistoryColumnsCancel = 5,
    cmdHistorySep2 = 6,
    cmdHistoryRefreshExt = 7
};

// The backup history of an instance (or the history the restore planner compiled) as a list
// with chosen columns, filters, sort order, a details pane with the media of the selected entry
// and a column chooser. Holds the Database and the host's command list between setting them
// and Reset.
class ZEMDocHistory final : public ZEMDocView
{
    Q_OBJECT

public:
    explicit ZEMDocHistory(QWidget *parent = nullptr);
    ~ZEMDocHistory() override;

    QPixmap Picture() const override;
    QString Caption() const override;
    // Display positions 1 to 16; others raise the subscript-out-of-range AutomationError.
    qint32 ColOrder(int Index) const { return m_columns.Order(Index); }
    void SetColOrder(int Index, qint32 column) { m_columns.SetOrder(Index, column); }
    bool ColVisible(int Index) const { return m_columns.Visible(Index); }
    // Index is a display position, not a column number. After SetColOrder(1, 13), it is
    // SetColVisible(1, true) that shows column 13.
    void SetColVisible(int Index, bool visible) { m_columns.SetVisible(Index, visible); }
    qint32 Mode() const { return m_mode; }
    void SetMode(qint32 mode) { m_mode = mode; }
    qint32 ActionType() const { return m_filter.actionType; }
    void SetActionType(qint32 type) { m_filter.actionType = type; }
    qint32 BackupType() const { return m_filter.backupType; }
    void SetBackupType(qint32 type) { m_filter.backupType = type; }
    qint32 ReturnCode() const { return m_filter.returnCode; }
    void SetReturnCode(qint32 code) { m_filter.returnCode = code; }
    bool UseUntilDate() const { return m_filter.useUntilDate; }
    // The flag is kept apart from the date, so switching the limit off and on again does not lose
    // the date.
    void SetUseUntilDate(bool use) { m_filter.useUntilDate = use; }
    QDateTime UntilDate() const { return m_filter.untilDate; }
    void SetUntilDate(const QDateTime &date) { m_filter.untilDate = date; }
    qint32 SortOrder() const { return m_sortOrder; }
    void SetSortOrder(qint32 order);
    qint32 ItemCount() const;
    bool UseHistLost() const { return m_useHistLost; }
    void SetUseHistLost(bool use) { m_useHistLost = use; }
    // Null without a remembered row.
    std::shared_ptr<zemobjects::HistoryItem> SelectedItem() const;
    // An entry the current history does not hold, or whose row the filters left out, raises
    // AutomationError and changes nothing.
    void SetSelectedItem(zemobjects::HistoryItem *item);

    void Init() override;
    // The overload below has no default argument on purpose: with one, a plain Refresh() call
    // would be ambiguous between the two.
    void Refresh() override { Refresh(false); }
    void Refresh(bool Extended);
    void Show() override;
    // Leaves no column visible, so a host must afterwards set both the order and the visibility of
    // each position it wants.
    void ColClear() { m_columns.Clear(); }
    void FitColumnSize() override;
    void Reset() override;
    void CleanUp() override;

    void ReadProperties(const platform::com::PropertyBag &bag);
    // Values still at their default are left out of the bag, so ReadProperties has to cope with
    // missing names.
    void WriteProperties(platform::com::PropertyBag &bag) const;

    // The parts, for hosts' tests and screenshots.
    platform::controls::ListView *lvwHistory() const { return m_history; }
    platform::controls::ListView *lvwDetails() const { return m_details; }
    platform::controls::ListView *lvwColumns() const { return m_chooser; }
    zempanes::SplitterBox *spbHistory() const { return m_splitter; }
    bool DetailsShown() const;

signals:
    void HistoryItemClick(zemobjects::HistoryItem *item);
    void HistoryItemDblClick(zemobjects::HistoryItem *item);

protected:
    std::vector<ViewCommand> CommandTable() const override;
    void UpdateCommands() override;
    void DispatchCommand(qint32 key) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<zemobjects::History> CurrentHistory() const;
    std::shared_ptr<zemobjects::HistoryItem> EntryOfRow(platform::controls::ListItem *row) const;
    void SetHistoryBusy(bool busy) { SetBusy(busy); }
    void SetItemVisible(qint32 key, bool visible);
    void BuildHistoryHeader();
    void FillHistoryList();
    void AddHistoryRow(zemobjects::HistoryItem &item);
    void FillHistoryRow(zemobjects::HistoryItem &item, platform::controls::ListItem &row);
    void ReloadHistory(bool extended);
    void ShowHistoryLayout();
    void ShowColumnChooser();
    void FillColumnChooser();
    void ApplyColumnChooser();
    void CancelColumnChooser();
    void SplitHistoryPanes();
    void ShowDetails();
    void HideDetails();
    void FillMediaDetails(zemobjects::HistoryItem *item);
    void SelectHistoryRow(platform::controls::ListItem *row);
    void OnKeyDown(int &keyCode, int shift);

    platform::controls::ListView *m_history = nullptr;
    platform::controls::ListView *m_details = nullptr;
    platform::controls::ListView *m_chooser = nullptr;
    zempanes::SplitterBox *m_splitter = nullptr;
    HistoryColumnSet m_columns;
    HistoryFilter m_filter;
    qint32 m_mode = zemBHModeDefault;
    qint32 m_sortOrder = zemBHSortAscending;
    bool m_useHistLost = false;
    // Being text, the key does not depend on a row or entry object that a refill or reload may
    // replace.
    QString m_rememberedKey; // the remembered row, by its key; empty for none
    bool m_mouseDownHit = false;
    bool m_firstHistoryFill = true;
    bool m_firstDetailsFill = true;
};

} // namespace zemviews
