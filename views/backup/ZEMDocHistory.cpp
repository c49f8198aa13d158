/*
 * Shows the backup history of a database as a list, with a pane for the media of the selected
 * entry and a second list for choosing columns. ReloadHistory reads the history again, and
 * FillHistoryList builds the rows from it through the column set, the filter and the sort order.
 * Each row carries its entry's key, by which EntryOfRow finds the entry again, and m_rememberedKey
 * holds the selected one. Init has to run before details can be shown, because it splits the
 * panes.
 */
#include "views/backup/ZEMDocHistory.h"

#include "views/core/DateTimeText.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"

#include "assets/Resource.h"
#include "common/modListViewUtil.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "controls/panes/SplitterBox.h"
#include "objects/backup/Backup.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItem.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/HistoryMedia.h"
#include "objects/backup/Medium.h"
#include "objects/backup/RestoreManager2.h"
#include "objects/session/Database.h"
#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ListView.h"

#include <QResizeEvent>

namespace zemviews {

namespace {
using platform::controls::ListItem;

QString DateCellText(const QVariant &stamp)
{
    // A variant that holds no QDateTime, such as an empty one, leaves the cell blank.
    return stamp.metaType().id() == QMetaType::QDateTime ? DateTimeText(stamp.toDateTime())
                                                         : QString();
}

// The dates in the form of the other views, the size grouped; every other column as the
// entry gives it.
QString CellText(const zemobjects::HistoryItem &item, qint32 column)
{
    switch (column) {
    case zemobjects::zemBHCLastSavePoint:
        return DateCellText(item.LastSavePoint());
    case zemobjects::zemBHCFirstCommit:
        return DateCellText(item.FirstCommit());
    case zemobjects::zemBHCLastCommit:
        return DateCellText(item.LastCommit());
    case zemobjects::zemBHCStartDate:
        return DateTimeText(item.StartDate());
    case zemobjects::zemBHCStopDate:
        return DateTimeText(item.StopDate());
    case zemobjects::zemBHCSizePages:
        // Grouped, as every other page writes a size.
        return platform::basic::FormatNumber(double(item.SizePages()), 0, true);
    default:
        return item.Text(column);
    }
}
using ListViewControl = platform::controls::ListView;

const QString CaptionText = QStringLiteral("Information - Backup History");
const QString DetailCaptions[] = {QStringLiteral("Name"), QStringLiteral("Device/File"),
                                  QStringLiteral("Device Type"),
                                  QStringLiteral("External Backup ID"),
                                  QStringLiteral("External Backup State")};
const QString ChooserCaption = QStringLiteral("Name");
const QString ShowDetailsText = QStringLiteral("&Show Details");
const QString HideDetailsText = QStringLiteral("&Hide Details");
const QString ColumnsText = QStringLiteral("&Columns");
const QString OKText = QStringLiteral("&OK");
const QString CancelText = QStringLiteral("&Cancel");
const QString RefreshExtText = QStringLiteral("Refresh with &External Backup Info");
const QString ErrorTitle = QStringLiteral("Error");
const QString PanelHistory = QStringLiteral("HIS");
const QString PanelMedia = QStringLiteral("MED");

constexpr int ImageHistory = 46;
constexpr int ImageShowDetails = 120;
constexpr int ImageHideDetails = 121;
constexpr int ImageProperties = 30;
constexpr int ImageOK = 100;
constexpr int ImageCancel = 101;
constexpr int ImageRefreshExt = 143;
constexpr int ImageData = 21;
constexpr int ImagePages = 19;
constexpr int ImageLog = 20;
constexpr int ImageTape = 16;
constexpr int ImagePipe = 17;
constexpr int ImageFile = 18;
constexpr int ImageUnknown = 22;
constexpr int KeyF5 = 116;
constexpr int ShiftCtrl = 2;

// Tapes with and without rewind share one image, and a type without a case of its own gives 0.
int DeviceImage(qint32 deviceType)
{
    switch (deviceType) {
    case zemobjects::zemDTFile:
        return ImageFile;
    case zemobjects::zemDTTape:
    case zemobjects::zemDTNoRewind:
        return ImageTape;
    case zemobjects::zemDTPipe:
        return ImagePipe;
    case zemobjects::zemDTUnknown:
        return ImageUnknown;
    default:
        return 0;
    }
}
} // namespace

ZEMDocHistory::ZEMDocHistory(QWidget *parent)
    : ZEMDocView(parent)
    , m_splitter(new zempanes::SplitterBox(this))
{
    // The object names matter beyond lookup: SplitHistoryPanes passes those of the two lists to
    // the splitter to say what goes into which pane.
    m_splitter->setObjectName(QStringLiteral("spbHistory"));
    m_history = new ListViewControl(m_splitter);
    m_history->setObjectName(QStringLiteral("lvwHistory"));
    m_details = new ListViewControl(m_splitter);
    m_details->setObjectName(QStringLiteral("lvwDetails"));
    for (const QString &caption : DetailCaptions)
        m_details->ColumnHeaders().Add(caption);
    // The chooser is a child of the view and not of the splitter, so it can take the whole area
    // while the splitter is hidden.
    m_chooser = new ListViewControl(this);
    m_chooser->setObjectName(QStringLiteral("lvwColumns"));
    m_chooser->ColumnHeaders().Add(ChooserCaption);
    m_chooser->SetCheckboxes(true);
    m_chooser->hide();
    for (ListViewControl *list : {m_history, m_details, m_chooser}) {
        list->SetFullRowSelect(true);
        list->SetHideSelection(false);
    }

    connect(m_history, &ListViewControl::ItemClick, this, &ZEMDocHistory::SelectHistoryRow);
    // DblClick brings no position, so the last press records whether it hit a row; a double click
    // on the empty area is then ignored.
    connect(m_history, &ListViewControl::MouseDown, this, [this](int, int, double x, double y) {
        m_mouseDownHit = m_history->HitTest(x, y) != nullptr;
    });
    connect(m_history, &ListViewControl::DblClick, this, [this] {
        if (!m_mouseDownHit)
            return;
        // The local shared pointer holds the entry while the signal is emitted; receivers get a
        // plain pointer without ownership.
        if (const auto entry = SelectedItem())
            emit HistoryItemDblClick(entry.get());
    });
    connect(m_history, &ListViewControl::KeyDown, this, &ZEMDocHistory::OnKeyDown);
}

ZEMDocHistory::~ZEMDocHistory() = default;

QPixmap ZEMDocHistory::Picture() const
{
    // Without a resource the caller gets a null pixmap.
    const auto *resource = modGlobal::Resource();
    return resource ? resource->Image16(ImageHistory) : QPixmap();
}

QString ZEMDocHistory::Caption() const
{
    return CaptionText;
}

// Only stores and announces the order; the rows keep their places until the next FillHistoryList.
void ZEMDocHistory::SetSortOrder(qint32 order)
{
    m_sortOrder = order;
    emit PropertyChanged(QStringLiteral("SortOrder"));
}

qint32 ZEMDocHistory::ItemCount() const
{
    return m_history->ListItems().Count();
}

bool ZEMDocHistory::DetailsShown() const
{
    // The media panel exists only once the panes are split, so its presence is tested before it is
    // asked for.
    return m_splitter->Panels()->Exists(PanelMedia)
           && !m_splitter->Panels()->Item(PanelMedia)->Hidden();
}

// Picks the history by mode: the database's own, or the one of the restore manager. It is nullptr
// without a database and in any other mode, and callers have to test for that.
std::shared_ptr<zemobjects::History> ZEMDocHistory::CurrentHistory() const
{
    if (!Database())
        return nullptr;
    switch (m_mode) {
    case zemBHModeDefault:
        return Database()->Backup()->History();
    case zemBHModeRestore:
        return Database()->Backup()->RestoreManager()->CompDataHistory();
    default:
        return nullptr;
    }
}

// Finds the entry by the row's key in the current history, which may have been read again since
// the row was made.
std::shared_ptr<zemobjects::HistoryItem> ZEMDocHistory::EntryOfRow(ListItem *row) const
{
    const auto history = CurrentHistory();
    if (!row || !history)
        return nullptr;
    try {
        return history->HistoryItems()->Item(row->Key());
    } catch (const platform::com::AutomationError &) {
        return nullptr; // a row of an earlier read
    }
}

// Goes by the remembered key and not by the list's own selection; the result is nullptr when no
// listed row has that key or the history no longer knows it.
std::shared_ptr<zemobjects::HistoryItem> ZEMDocHistory::SelectedItem() const
{
    if (m_rememberedKey.isEmpty())
        return nullptr;
    return EntryOfRow(m_history->ListItems().Find(m_rememberedKey));
}

// Selects the row of the given entry, or clears selection and details for nullptr. The signal
// HistoryItemClick is left to real clicks and is not emitted here.
void ZEMDocHistory::SetSelectedItem(zemobjects::HistoryItem *item)
{
    if (!item) {
        m_history->SetSelectedItem(nullptr);
        m_rememberedKey.clear();
        FillMediaDetails(nullptr);
        return;
    }
    const auto history = CurrentHistory();
    // The given entry may stem from an earlier read, so its counterpart in the current history is
    // looked up by system key and label, and that one's key leads to the row.
    const auto entry = history ? history->ItemBySysKeyAndLabel(item->SysKey(), item->Label())
                               : nullptr;
    ListItem *row = entry ? m_history->ListItems().Find(entry->Key()) : nullptr;
    // An entry can be in the history and still have no row, for instance when the filter held it
    // back. The throw comes before any change, so the old selection stays.
    if (!row)
        throw platform::com::AutomationError(platform::controls::ErrElementNotFound,
                                             QStringLiteral("Element not found"));
    m_history->SetSelectedItem(row);
    m_rememberedKey = row->Key();
    FillMediaDetails(entry.get());
}

std::vector<ViewCommand> ZEMDocHistory::CommandTable() const
{
    return {{false, ShowDetailsText, ImageShowDetails, false, true},
            {false, HideDetailsText, ImageHideDetails, true, false},
            {true, QString(), -1, true, true},
            {false, ColumnsText, ImageProperties, false, true},
            {false, OKText, ImageOK, true, false},
            {false, CancelText, ImageCancel, true, false},
            {true, QString(), -1, true, true},
            {false, RefreshExtText, ImageRefreshExt, false, true}};
}

void ZEMDocHistory::DispatchCommand(qint32 key)
{
    switch (key) {
    case cmdHistoryShowDetails:
        ShowDetails();
        break;
    case cmdHistoryHideDetails:
        HideDetails();
        break;
    case cmdHistoryColumns:
        ShowColumnChooser();
        break;
    case cmdHistoryColumnsOK:
        ApplyColumnChooser();
        break;
    case cmdHistoryColumnsCancel:
        CancelColumnChooser();
        break;
    case cmdHistoryRefreshExt:
        ReloadHistory(true);
        break;
    default:
        break;
    }
}

// All six commands stay enabled throughout; what fits the current layout is ruled by
// SetItemVisible instead.
void ZEMDocHistory::UpdateCommands()
{
    for (const qint32 key : {cmdHistoryShowDetails, cmdHistoryHideDetails, cmdHistoryColumns,
                             cmdHistoryColumnsOK, cmdHistoryColumnsCancel, cmdHistoryRefreshExt})
        SetCommandEnabled(key, true);
}

void ZEMDocHistory::SetItemVisible(qint32 key, bool visible)
{
    // There may be no command list at all, in which case there is nothing to show or hide.
    const auto list = CommandList();
    if (!list || !list->CommandItems())
        return;
    try {
        list->CommandItems()->Item(key)->SetVisible(visible);
    } catch (const platform::com::AutomationError &) {
        // The host's list lacks the key.
    }
}

void ZEMDocHistory::BuildHistoryHeader()
{
    m_history->ColumnHeaders().Clear();
    // FillHistoryRow walks the same ShownColumns in the same order, which is what keeps each text
    // under its header.
    for (const qint32 column : m_columns.ShownColumns()) {
        m_history->ColumnHeaders().Add(HistoryColumnSet::Caption(column), -1,
                                       HistoryColumnSet::IsFigure(column)
                                           ? platform::controls::lvwColumnRight
                                           : platform::controls::lvwColumnLeft);
    }
}

// Rebuilds headers and rows from the history as it stands, without reading it again. It then
// settles the selection, and sizes the columns on the first fill.
void ZEMDocHistory::FillHistoryList()
{
    {
        // Holds back repainting for this block only; it is released before the columns are sized
        // below.
        ListViewControl::RedrawLock lock(m_history);
        m_history->ListItems().Clear();
        BuildHistoryHeader();
        const auto history = CurrentHistory();
        if (!history) {
            // Leaving here keeps m_firstHistoryFill set, so the first fill that does have a
            // history still sizes the columns.
            m_rememberedKey.clear();
            SetHistoryBusy(false);
            return;
        }
        const auto items = history->HistoryItems();
        // Positions are 16-bit in the list's own terms; more entries than that are not shown.
        const int count = std::min(items->Count(), 32767);
        // Where the list begins depends on the run of action types, so they are gathered for all
        // counted entries before any row is added.
        QList<qint32> actions;
        actions.reserve(count);
        for (int position = 1; position <= count; ++position)
            actions.append(items->Item(position)->ActionType());
        // A position counted from 1. Entries before it are left out in both directions: with 3 of
        // 5 the rows are 3, 4, 5 or 5, 4, 3.
        const int first = FirstListedPosition(actions, m_useHistLost);
        if (m_sortOrder == zemBHSortAscending) {
            for (int position = first; position <= count; ++position)
                AddHistoryRow(*items->Item(position));
        } else {
            for (int position = count; position >= first; --position)
                AddHistoryRow(*items->Item(position));
        }
        ListItem *selected = m_history->SelectedItem();
        // With nothing selected the first row is taken, so a filled list has a selection that
        // ShowDetails can use.
        if (!selected && m_history->ListItems().Count() > 0) {
            selected = &m_history->ListItems().Item(1);
            m_history->SetSelectedItem(selected);
        }
        m_rememberedKey = selected ? selected->Key() : QString();
    }
    // Done once after Init, which sets the flag again; FitColumnSize does the same on request.
    if (m_firstHistoryFill) {
        zemcommon::modListViewUtil::AutoSizeColumns(m_history, true, true, 0);
        m_firstHistoryFill = false;
    }
    SetHistoryBusy(false);
}

void ZEMDocHistory::AddHistoryRow(zemobjects::HistoryItem &item)
{
    // Filtered entries get no row, so the row count can be lower than the number of entries in the
    // history.
    if (!m_filter.Passes(item.ActionType(), item.BackupType(), item.ReturnCode(), item.DBStamp1()))
        return;
    ListItem &row = m_history->ListItems().Add(item.Key());
    FillHistoryRow(item, row);
    if (item.ReturnCode() != 0) {
        // The whole row, so that a failed entry stands out in every column.
        row.SetForeColor(QColor(255, 0, 0));
        // Column 0 is the row itself, coloured above; with four headers the sub-items are 1 to 3.
        for (int column = 1; column < m_history->ColumnHeaders().Count(); ++column)
            row.ListSubItems(column).SetForeColor(QColor(255, 0, 0));
    }
}

void ZEMDocHistory::FillHistoryRow(zemobjects::HistoryItem &item, ListItem &row)
{
    const QList<qint32> shown = m_columns.ShownColumns();
    if (shown.isEmpty())
        return;
    // The first shown column becomes the row's own text and column k after it sub-item k, whatever
    // column numbers stand behind them.
    for (int k = 0; k < shown.size(); ++k) {
        const QString text = CellText(item, shown.at(k));
        if (k == 0)
            row.SetText(text);
        else
            row.SetSubItems(k, text);
    }
    // The icon tells the kind of backup, and the indent sets incremental and log backups one step
    // in from the complete ones.
    switch (item.BackupType()) {
    case zemobjects::zemBackupTypeComplete:
        row.SetSmallIcon(ImageData);
        break;
    case zemobjects::zemBackupTypeIncremental:
        row.SetSmallIcon(ImagePages);
        row.SetIndent(1);
        break;
    case zemobjects::zemBackupTypeLog:
        row.SetSmallIcon(ImageLog);
        row.SetIndent(1);
        break;
    default:
        break;
    }
}

// Reads the history again and refills the list. Details are hidden and the list layout restored
// first, so an open column chooser is closed and its checks are dropped.
void ZEMDocHistory::ReloadHistory(bool extended)
{
    SetHistoryBusy(true);
    HideDetails();
    ShowHistoryLayout();
    // A mode without a history has nothing to read and nothing to report.
    if (const auto history = CurrentHistory()) {
        // Restore mode comes first, so the extended flag makes no difference there.
        const qint32 mode = m_mode == zemBHModeRestore ? zemobjects::zemHFRestore
                            : extended                 ? zemobjects::zemHFViewExt
                                                       : zemobjects::zemHFView;
        // Database() can be used here because CurrentHistory gives a history only when there is a
        // database. A failed read is reported, and the list is still filled with whatever the
        // history holds.
        if (!history->Refresh(mode, true))
            modZEMError::ShowLastError(Database()->LastError().get(), ErrorTitle);
    }
    FillHistoryList();
    SetHistoryBusy(false);
}

// Brings the list back in place of the chooser and matches the commands to it: Show Details or
// Hide Details by the state of the pane, and no OK or Cancel.
void ZEMDocHistory::ShowHistoryLayout()
{
    m_splitter->show();
    m_chooser->hide();
    const bool details = DetailsShown();
    SetItemVisible(cmdHistoryShowDetails, !details);
    SetItemVisible(cmdHistoryHideDetails, details);
    for (const qint32 key : {cmdHistorySep1, cmdHistoryColumns, cmdHistorySep2, cmdHistoryRefreshExt})
        SetItemVisible(key, true);
    SetItemVisible(cmdHistoryColumnsOK, false);
    SetItemVisible(cmdHistoryColumnsCancel, false);
}

void ZEMDocHistory::ShowColumnChooser()
{
    FillColumnChooser();
    m_splitter->hide();
    m_chooser->show();
    // Counts through the keys, separators included, so they have to stay consecutive from Show
    // Details to the extended refresh; only OK and Cancel remain visible.
    for (qint32 key = cmdHistoryShowDetails; key <= cmdHistoryRefreshExt; ++key)
        SetItemVisible(key, key == cmdHistoryColumnsOK || key == cmdHistoryColumnsCancel);
}

// Lists the columns by position, so that chooser row n stands for position n; ApplyColumnChooser
// hands the checks back in that order.
void ZEMDocHistory::FillColumnChooser()
{
    ListViewControl::RedrawLock lock(m_chooser);
    m_chooser->ListItems().Clear();
    for (int position = 1; position <= HistoryColumnSet::Count; ++position) {
        // A position without a column number is listed under a key of its own.
        const QString caption = HistoryColumnSet::Caption(m_columns.Order(position));
        QString key = caption;
        // A caption that is already in the list gets such a key as well, since keys have to
        // differ: position 5 becomes #5.
        if (key.isEmpty() || m_chooser->ListItems().Find(key))
            key = u'#' + QString::number(position);
        m_chooser->ListItems().Add(key, caption).SetChecked(m_columns.Visible(position));
    }
    // The check box stands before the caption.
    zemcommon::modListViewUtil::AutoSizeColumns(m_chooser, true, true, 0);
}

void ZEMDocHistory::ApplyColumnChooser()
{
    QList<bool> checks;
    for (int index = 1; index <= m_chooser->ListItems().Count(); ++index)
        checks.append(m_chooser->ListItems().Item(index).Checked());
    // When the column set turns the checks down, the chooser stays open and the history list is
    // left as it was.
    if (!m_columns.ApplyChecks(checks))
        return;
    // The layout returns first, then the refill builds the headers from the new column set.
    ShowHistoryLayout();
    FillHistoryList();
}

// Nothing has to be undone: the checks live only in the chooser's rows until they are applied, and
// the next opening fills those anew.
void ZEMDocHistory::CancelColumnChooser()
{
    ShowHistoryLayout();
}

void ZEMDocHistory::SplitHistoryPanes()
{
    // A repeated Init finds the panes already split and only hides the media pane again.
    if (!m_splitter->IsSplit())
        m_splitter->Split(m_history->objectName(), m_details->objectName(), 80, 20, PanelHistory,
                          PanelMedia, zempanes::spbSplitTypeHorizontaly, 4);
    m_splitter->Panels()->Item(PanelMedia)->SetHidden(true);
    m_splitter->Refresh();
    // Without a resource both lists go without their small icons.
    if (auto *resource = modGlobal::Resource()) {
        m_history->SetSmallIcons(resource->ImageList16());
        m_details->SetSmallIcons(resource->ImageList16());
    }
}

// Opens the media pane for the remembered entry. It does nothing when the pane is already open or
// the panes were never split.
void ZEMDocHistory::ShowDetails()
{
    if (DetailsShown() || !m_splitter->IsSplit())
        return;
    const auto entry = SelectedItem();
    // The pane has to be visible before FillMediaDetails runs, because that returns at once while
    // it is hidden.
    m_splitter->Panels()->Item(PanelMedia)->SetHidden(false);
    m_splitter->Refresh();
    FillMediaDetails(entry.get());
    SetItemVisible(cmdHistoryShowDetails, false);
    SetItemVisible(cmdHistoryHideDetails, true);
}

// The rows stay in the hidden pane; ShowDetails replaces them when it opens the pane again.
void ZEMDocHistory::HideDetails()
{
    if (!DetailsShown())
        return;
    m_splitter->Panels()->Item(PanelMedia)->SetHidden(true);
    m_splitter->Refresh();
    SetItemVisible(cmdHistoryShowDetails, true);
    SetItemVisible(cmdHistoryHideDetails, false);
}

// Writes one row for each parallel part of each medium of the entry, and empties the list for
// nullptr. While the pane is hidden the work is saved, as ShowDetails fills it on opening.
void ZEMDocHistory::FillMediaDetails(zemobjects::HistoryItem *item)
{
    if (!DetailsShown())
        return;
    {
        ListViewControl::RedrawLock lock(m_details);
        m_details->ListItems().Clear();
        const auto media = item ? item->HistoryMedia() : nullptr;
        // Media count from 1, their parallel parts from 0. An entry without media ends the loop
        // before the first pass.
        for (int d = 1; media && d <= media->Count(); ++d) {
            const auto medium = media->Item(d);
            for (int i = 0; i < medium->ParallelCount(); ++i) {
                // The key is empty because these rows are never looked up; the parts of one medium
                // all show the same name.
                ListItem &row = m_details->ListItems().Add(QString(), medium->Name(),
                                                           DeviceImage(medium->DeviceType(i)));
                QString location = medium->Location(i);
                // Log backups to a file carry their file number as an extension: location DB1_LOG
                // with number 7 is shown as DB1_LOG.007.
                if (medium->BackupType(i) == zemobjects::zemBackupTypeLog
                    && medium->DeviceType(i) == zemobjects::zemDTFile)
                    location += u'.' + platform::basic::FormatZeroPadded(medium->FileNumber(), 3);
                row.SetSubItems(1, location);
                row.SetSubItems(2, medium->DeviceTypeText(i));
                // Without an external backup state the last two columns stay blank.
                if (medium->ExtIDState(i) != zemobjects::zemExtIDStateNone) {
                    row.SetSubItems(3, medium->ExtID(i));
                    row.SetSubItems(4, medium->ExtIDStateText(i));
                }
            }
        }
    }
    // A hidden pane has returned above, so the one automatic sizing is kept for the first time the
    // pane is filled while visible.
    if (m_firstDetailsFill) {
        zemcommon::modListViewUtil::AutoSizeColumns(m_details, true, false, 0);
        m_firstDetailsFill = false;
    }
}

// Remembers the clicked row before anything else, so that receivers of the signal already get the
// new entry from SelectedItem. The signal carries nullptr when the row has no entry in the current
// history.
void ZEMDocHistory::SelectHistoryRow(ListItem *row)
{
    m_rememberedKey = row ? row->Key() : QString();
    const auto entry = EntryOfRow(row);
    FillMediaDetails(entry.get());
    emit HistoryItemClick(entry.get());
}

void ZEMDocHistory::OnKeyDown(int &keyCode, int shift)
{
    if (keyCode != KeyF5)
        return;
    // The shift state is compared as a whole: F5 alone reads normally, Ctrl+F5 reads with external
    // backup information, and F5 with other modifiers does nothing.
    if (shift == 0)
        ReloadHistory(false);
    else if (shift == ShiftCtrl && CommandEnabled(cmdHistoryRefreshExt))
        ReloadHistory(true);
}

// Puts mode, filter, sort order and columns back to their defaults and prepares the panes; it does
// not fill the list.
void ZEMDocHistory::Init()
{
    m_mode = zemBHModeDefault;
    m_filter = HistoryFilter();
    // Day 0 of OLE dates is 30 December 1899; it is set explicitly over what a new filter starts
    // with.
    m_filter.untilDate = platform::basic::FromOleDate(0);
    m_useHistLost = false;
    // A caller that wants another sort order has to set it after Init.
    m_sortOrder = zemBHSortAscending;
    m_firstHistoryFill = true;
    m_firstDetailsFill = true;
    m_columns.SetDefaults();
    SplitHistoryPanes();
}

void ZEMDocHistory::Refresh(bool Extended)
{
    ReloadHistory(Extended);
}

// Rebuilds the list from the history already in memory; Refresh is the call that reads it again.
void ZEMDocHistory::Show()
{
    ShowHistoryLayout();
    FillHistoryList();
}

void ZEMDocHistory::FitColumnSize()
{
    zemcommon::modListViewUtil::AutoSizeColumns(m_history, true, true, 0);
    zemcommon::modListViewUtil::AutoSizeColumns(m_details, true, false, 0);
}

// Empties all three lists and hides the media pane, but keeps the panes split and the column set
// as it is.
void ZEMDocHistory::Reset()
{
    // Reset may come before Init, when there is no media panel yet.
    if (m_splitter->Panels()->Exists(PanelMedia)) {
        m_splitter->Panels()->Item(PanelMedia)->SetHidden(true);
        m_splitter->Refresh();
    }
    m_history->ListItems().Clear();
    m_details->ListItems().Clear();
    m_chooser->ListItems().Clear();
    // The key goes together with the rows, as it would otherwise name a row that is no longer
    // there.
    m_rememberedKey.clear();
    ZEMDocView::Reset();
}

void ZEMDocHistory::CleanUp()
{
    // Takes back the split made by Init before the base class cleans up.
    m_splitter->UnSplit();
    ZEMDocView::CleanUp();
}

void ZEMDocHistory::ReadProperties(const platform::com::PropertyBag &bag)
{
    modGlobal::ReadViewProperties(bag, *this);
    // The default 0 has to be the same as in WriteProperties, so that an order left out of the bag
    // for being the default reads back unchanged.
    m_sortOrder = bag.ReadProperty(QStringLiteral("SortOrder"), 0).toInt();
}

void ZEMDocHistory::WriteProperties(platform::com::PropertyBag &bag) const
{
    modGlobal::WriteViewProperties(bag, *this);
    bag.WriteProperty(QStringLiteral("SortOrder"), m_sortOrder, 0);
}

void ZEMDocHistory::resizeEvent(QResizeEvent *event)
{
    ZEMDocView::resizeEvent(event);
    // Splitter and chooser both get the full area, since only one is visible at a time and the
    // hidden one then has the right size when it is shown.
    m_splitter->setGeometry(rect());
    m_chooser->setGeometry(rect());
}

} // namespace zemviews
