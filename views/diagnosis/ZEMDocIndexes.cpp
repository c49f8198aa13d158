/*
 * Runs a form for searching database indexes and acting on the marked rows, with one mode for
 * tuning, one for recovery and one for index use. A command arrives in DispatchCommand, which
 * calls the action; the action goes through the catalog's Indexes object and writes the outcome
 * back into the list cells and the info lines. The actions share the list and m_marked, the
 * running count of marked rows, from which UpdateCommands derives what is enabled. Actions begin
 * with SetBusy(true) or go straight to SetBusy(false), which refreshes commands and hints, so a
 * result line has to be written after it.
 */
#include "views/diagnosis/ZEMDocIndexes.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "common/modListViewUtil.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/catalog/Catalog.h"
#include "objects/catalog/Indexes.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Version.h"
#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "platform/win/Twips.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace zemviews {

namespace basic = platform::basic;
namespace win = platform::win;

using CatalogViewParts::Separator;

namespace {
// Caption picks one of these three by mode.
const QString CaptionNormal = QStringLiteral("Tuning - Indexes");
const QString CaptionBad = QStringLiteral("Recovery - Indexes");
const QString CaptionTuning = QStringLiteral("Tuning - Index Use");
const QString IndexCaption = QStringLiteral("&Index Name:");
const QString DisabledCaption = QStringLiteral("Disabled Indexes Only");
const QString UnusedCaption = QStringLiteral("Unused Indexes Only");
const QString BadCaption = QStringLiteral("Bad Indexes Only");
const QString AnyPattern = QStringLiteral("*");
// Headers shown before the first search. The first three columns must stay in the order schema,
// table, index, because the actions read the index's identity from them by position.
const QStringList DesignColumns
    = {QStringLiteral("Schema Name"), QStringLiteral("Table Name"), QStringLiteral("Index Name")};

// ShowHints joins this with one of the three endings below, for example "Mark the index(es) to be
// recreated." in the bad mode. The trailing space belongs to the join.
const QString MarkHint = QStringLiteral("Mark the index(es) to be ");
const QString MarkHintNormal = QStringLiteral("recreated, enabled, disabled or dropped.");
const QString MarkHintBad = QStringLiteral("recreated.");
const QString MarkHintTuning = QStringLiteral("enabled, disabled or dropped.");
const QString ChooseAction = QStringLiteral("Choose the Action.");
const QString ExecuteHint = QStringLiteral("Choose 'Execute' to start the action.");
const QString SearchHint = QStringLiteral("Indicate the search criteria and choose 'Search'.");
const QString RecreateAllHint
    = QStringLiteral("Choose 'Execute' to recreate all known bad indexes.");
const QString RecreateSelectedHint = QStringLiteral(
    "If you want to recreate selected index(es), indicate the search criteria and choose "
    "'Search'.");
const QString SearchingText = QStringLiteral("Please wait while index(es) are selected.");
const QString WorkingText = QStringLiteral("Please wait while index(es) are %1.");
const QString ErrorLine = QStringLiteral("An error occurred.");
// Begins with a space because ShowActionResult puts the capitalised gerund in front of it.
const QString FinishedText = QStringLiteral(" of index(es) successfully finished.");
const QString NotImplementedTitle = QStringLiteral("Feature not implemented");
const QString NotImplementedText
    = QStringLiteral("The feature to recreate all known bad indexes is not implemented "
                     "for the database version %1.\r\n\r\n"
                     "Indicate search criteria and choose 'Search'. "
                     "Then mark the indexes to be recreated.");
const QString ConfirmTitle = QStringLiteral("Confirm %1 Index");
const QString ConfirmOne = QStringLiteral("Are you sure you want to %1 the marked index?");
const QString ConfirmMany = QStringLiteral("Are you sure you want to %1 the marked indexes?");

const QString MainKey = QStringLiteral("FOR");
constexpr int SelectHeight = 1275;
constexpr int FieldWidth = 1860;
constexpr int CheckWidth = 2055;
// RecreateIndexes compares the last error with both numbers, and either match means that the
// server cannot recreate all bad indexes at once.
constexpr qint32 ErrorNotImplemented = -24996;
constexpr qint32 SqlNotImplemented = -9000;
// Column numbers count from one and the first column is the item's own text, so column 8 is
// SubItems(7) and column 9 is SubItems(8). SetCell does this conversion.
constexpr int DisabledColumn = 8;
constexpr int BadColumn = 9;

// True if the pattern does not narrow the search. Blank text counts like the star: "  " and " * "
// give true, "ORD*" gives false.
bool IsAnyPattern(const QString &text)
{
    const QString trimmed = basic::Trim(text);
    return trimmed.isEmpty() || trimmed == AnyPattern;
}
} // namespace

// Builds the panels and their layouts first and connects the signals last, so that nothing done
// during construction reaches the handlers.
ZEMDocIndexes::ZEMDocIndexes(QWidget *parent) : CatalogView(parent)
{
    m_form = new QWidget(this);
    m_form->setObjectName(QStringLiteral("picForm"));
    m_select = new QWidget(m_form);
    m_select->setObjectName(QStringLiteral("picSelect"));
    m_indexesBox = new QWidget(m_form);
    m_indexesBox->setObjectName(QStringLiteral("picIndexes"));
    m_list = new platform::controls::ListView(m_indexesBox);
    m_list->setObjectName(QStringLiteral("lvwIndexes"));
    // The check boxes are the marks; each change arrives in OnItemCheck.
    m_list->SetCheckboxes(true);
    m_list->SetFullRowSelect(true);
    for (const QString &title : DesignColumns)
        m_list->ColumnHeaders().Add(title);

    auto *grid = new QGridLayout(m_select);
    m_patterns = CatalogViewParts::AddPatternForm(grid, m_select, IndexCaption);
    for (QLineEdit *field : {m_patterns.schema, m_patterns.table, m_patterns.name})
        field->setFixedWidth(win::TwipsToPixelsX(FieldWidth));
    m_disabled = new QCheckBox(DisabledCaption, m_select);
    m_unused = new QCheckBox(UnusedCaption, m_select);
    m_bad = new QCheckBox(BadCaption, m_select);
    m_disabled->setMinimumWidth(win::TwipsToPixelsX(CheckWidth));

    grid->setContentsMargins(win::TwipsToPixelsX(60), win::TwipsToPixelsY(90), 0, 0);
    grid->setVerticalSpacing(win::TwipsToPixelsY(60));
    grid->addWidget(m_disabled, 0, 2);
    grid->addWidget(m_unused, 1, 2);
    grid->addWidget(m_bad, 2, 2);
    grid->setColumnMinimumWidth(0, win::TwipsToPixelsX(1260));
    // The empty column 3 and row 3 take the spare room, which keeps the fields and check boxes
    // together at the top left.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);
    grid->setHorizontalSpacing(win::TwipsToPixelsX(180));
    // The size hint depends on the widgets, margins and spacings set above, so this has to follow
    // them. Taking the larger of the two heights keeps the fields from being cut off where they
    // need more than the fixed design height.
    m_select->setFixedHeight(
        std::max(win::TwipsToPixelsY(SelectHeight), grid->sizeHint().height()));

    auto *listLayout = new QVBoxLayout(m_indexesBox);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_list);
    auto *formLayout = new QVBoxLayout(m_form);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->setSpacing(0);
    formLayout->addWidget(m_select);
    // The stretch of 1 gives the list all height that the fixed search panel leaves.
    formLayout->addWidget(m_indexesBox, 1);

    connect(m_list, &platform::controls::ListView::ItemCheck, this, &ZEMDocIndexes::OnItemCheck);
    // One handler serves the three boxes; the lambda captures the box because the toggled signal
    // carries just the new state.
    for (QCheckBox *box : {m_disabled, m_unused, m_bad})
        connect(box, &QCheckBox::toggled, this,
                [this, box](bool checked) { OnFilterChecked(box, checked); });
}

// Gives an empty pixmap when there is no resource object.
QPixmap ZEMDocIndexes::Picture() const
{
    const zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(zemassets::zemResImg16INDEXES) : QPixmap();
}

QString ZEMDocIndexes::Caption() const
{
    switch (m_mode) {
    case zemIndexesModeNormal:
        return CaptionNormal;
    case zemIndexesModeBad:
        return CaptionBad;
    case zemIndexesModeTuning:
        return CaptionTuning;
    // A number outside the three modes gives an empty caption; ApplyMode and ShowHints have a
    // matching default branch.
    default:
        return QString();
    }
}

// The base class takes the database first. A null database leaves the schema label as it was.
void ZEMDocIndexes::SetDatabase(std::shared_ptr<zemobjects::Database> database)
{
    CatalogView::SetDatabase(database);
    if (database)
        m_patterns.LabelSchema(*database);
}

// Stores the number and announces it, without touching the controls or checking the range.
void ZEMDocIndexes::SetMode(qint32 mode)
{
    m_mode = mode;
    emit PropertyChanged(QStringLiteral("Mode"));
}

// A stored value that does not convert to an integer leaves the current mode alone. A valid one
// goes through SetMode, so loading also emits PropertyChanged.
void ZEMDocIndexes::ReadProperties(const platform::com::PropertyBag &bag)
{
    CatalogView::ReadProperties(bag);
    bool ok = false;
    const int mode = bag.ReadProperty(QStringLiteral("Mode"), 0).toInt(&ok);
    if (ok)
        SetMode(mode);
}

void ZEMDocIndexes::WriteProperties(platform::com::PropertyBag &bag) const
{
    CatalogView::WriteProperties(bag);
    // The last argument is the same default of 0 that ReadProperties uses for an absent value; the
    // two have to change together.
    bag.WriteProperty(QStringLiteral("Mode"), m_mode, 0);
}

void ZEMDocIndexes::Init()
{
    CatalogView::Init();
    InitPanels(m_form, MainKey);
}

// The position of an entry is its command key, so the order must match the Commands enum,
// separators included: "Recreate" is entry 0, "Search" entry 2 and "Clear" entry 12. A new entry
// in one needs the same place in the other.
std::vector<ViewCommand> ZEMDocIndexes::CommandTable() const
{
    return {
        {false, QStringLiteral("&Recreate"), zemassets::zemResImg16OK},
        Separator(),
        {false, QStringLiteral("&Search"), zemassets::zemResImg16SEARCH},
        Separator(),
        {false, QStringLiteral("&Mark All"), zemassets::zemResImg16SELECT_ALL},
        {false, QStringLiteral("&Mark None"), zemassets::zemResImg16SELECT_NONE},
        Separator(),
        {false, QStringLiteral("&Enable"), zemassets::zemResImg16GREEN},
        {false, QStringLiteral("&Disable"), zemassets::zemResImg16RED},
        Separator(),
        {false, QStringLiteral("&Drop"), zemassets::zemResImg16DELETE},
        Separator(),
        {false, QStringLiteral("&Clear"), zemassets::zemResImg16CLEAR},
    };
}

// The mode is applied before SetBusy(false), which then sets the enabling and the hints for it.
void ZEMDocIndexes::Refresh()
{
    ApplyMode();
    SetBusy(false);
}

void ZEMDocIndexes::Reset()
{
    m_list->ListItems().Clear();
    // The count is kept apart from the list, so whoever empties the list must also zero it.
    m_marked = 0;
    m_indexesBox->setVisible(true);
    CatalogView::Reset();
}

// Fits the check boxes and commands to the mode by collecting the keys to hide and showing all
// others. Showing is explicit, so a command hidden by an earlier mode comes back. In the bad mode,
// keys 6 to 10 go, separators included, which leaves one separator between "Mark None" and
// "Clear".
void ZEMDocIndexes::ApplyMode()
{
    std::set<qint32> hidden;
    switch (m_mode) {
    case zemIndexesModeNormal:
        break;
    case zemIndexesModeBad:
        hidden = {cmdSep6, cmdEnable, cmdDisable, cmdSep9, cmdDrop};
        break;
    case zemIndexesModeTuning:
        hidden = {cmdRecreate, cmdSep1};
        break;
    default:
        // An unknown mode leaves the present layout unchanged.
        return;
    }
    m_disabled->setVisible(m_mode != zemIndexesModeBad);
    m_unused->setVisible(m_mode != zemIndexesModeBad);
    m_bad->setVisible(m_mode == zemIndexesModeNormal);
    const auto commandList = CommandList();
    if (!commandList || !commandList->CommandItems())
        return;
    for (qint32 key = cmdRecreate; key <= cmdClear; ++key) {
        // The try stands inside the loop, so one absent item does not stop the remaining keys from
        // being set.
        try {
            commandList->CommandItems()->Item(key)->SetVisible(hidden.count(key) == 0);
        } catch (const platform::com::AutomationError &) {
            // A list without the view's items: nothing to show or hide.
        }
    }
    emit commandList->Changed();
}

// Derives the enabling from the number of rows and marks. With two rows and one mark, both "Mark
// All" and "Mark None" are on; with both rows marked, "Mark All" goes off.
void ZEMDocIndexes::UpdateCommands()
{
    const int rows = m_list->ListItems().Count();
    SetCommandEnabled(cmdSearch, true);
    SetCommandEnabled(cmdClear, true);
    // An empty list enables this as well, because RecreateIndexes then asks for all bad indexes.
    // With rows shown, at least one mark is needed.
    SetCommandEnabled(cmdRecreate, rows == 0 || m_marked > 0);
    SetCommandEnabled(cmdMarkAll, rows > 0 && m_marked != rows);
    const bool anyMarked = rows > 0 && m_marked > 0;
    for (qint32 key : {cmdMarkNone, cmdEnable, cmdDisable, cmdDrop})
        SetCommandEnabled(key, anyMarked);
    // The core switches separators off with the rest while busy.
    for (qint32 key : {cmdSep1, cmdSep3, cmdSep6, cmdSep9, cmdSep11})
        SetCommandEnabled(key, true);
    ShowHints();
}

void ZEMDocIndexes::DispatchCommand(qint32 key)
{
    switch (key) {
    case cmdRecreate:
        RecreateIndexes();
        break;
    case cmdSearch:
        SearchIndexes();
        break;
    case cmdMarkAll:
        MarkAllRows(true);
        break;
    case cmdMarkNone:
        MarkAllRows(false);
        break;
    case cmdEnable:
        EnableIndexes(true);
        break;
    case cmdDisable:
        EnableIndexes(false);
        break;
    case cmdDrop:
        DropIndexes();
        break;
    case cmdClear:
        ClearSearch();
        break;
    default:
        break;
    }
}

// Chooses the info lines in order of precedence: rows in the list ask for marks, an empty list
// with a narrowed pattern stays blank, and an empty list with open patterns explains the mode's
// first step.
void ZEMDocIndexes::ShowHints()
{
    if (m_list->ListItems().Count() > 0) {
        QString what;
        if (m_mode == zemIndexesModeNormal)
            what = MarkHintNormal;
        else if (m_mode == zemIndexesModeBad)
            what = MarkHintBad;
        else if (m_mode == zemIndexesModeTuning)
            what = MarkHintTuning;
        SetInfo(MarkHint + what, ChooseAction);
        return;
    }
    if (!IsAnyPattern(m_patterns.schema->text()) || !IsAnyPattern(m_patterns.table->text())
        || !IsAnyPattern(m_patterns.name->text())) {
        SetInfo(QString());
        return;
    }
    switch (m_mode) {
    case zemIndexesModeNormal:
        SetInfo(ExecuteHint, SearchHint);
        break;
    case zemIndexesModeBad:
        SetInfo(RecreateAllHint, RecreateSelectedHint);
        break;
    case zemIndexesModeTuning:
        SetInfo(SearchHint);
        break;
    default:
        SetInfo(QString());
        break;
    }
}

void ZEMDocIndexes::ShowWorking(const QString &participle)
{
    SetInfo(WorkingText.arg(participle));
}

// Capitalises the first letter of the gerund, so "dropping" becomes "Dropping of index(es)
// successfully finished." On an error, ErrorLine is passed along as the alternative.
void ZEMDocIndexes::ShowActionResult(bool bError, const QString &gerund)
{
    ShowOutcome(bError, ErrorLine, gerund.left(1).toUpper() + gerund.mid(1) + FinishedText);
}

// Keeps at most one filter box checked. Unchecking the others emits toggled again, but with false,
// and the early return ends the chain there. None checked is allowed and means no filter.
void ZEMDocIndexes::OnFilterChecked(QCheckBox *checkBox, bool checked)
{
    if (!checked)
        return;
    for (QCheckBox *other : {m_bad, m_unused, m_disabled}) {
        if (other != checkBox)
            other->setChecked(false);
    }
}

void ZEMDocIndexes::OnItemCheck(platform::controls::ListItem *item)
{
    // Adjusts by one per signal, so the count is right as long as each signal stands for one real
    // change of a mark.
    m_marked += item->Checked() ? 1 : -1;
    SetBusy(false);
}

// Reads the patterns and the filters that the mode shows, opens the result and fills the list from
// it.
void ZEMDocIndexes::SearchIndexes()
{
    SetBusy(true);
    const QString schema = basic::Trim(m_patterns.schema->text());
    const QString table = basic::Trim(m_patterns.table->text());
    const QString index = basic::Trim(m_patterns.name->text());
    bool unused = false;
    bool disabled = false;
    bool bad = false;
    // Each mode reads just the boxes it displays. A box left checked before a change of mode
    // therefore has no effect while hidden, and the bad mode always asks for bad indexes.
    if (m_mode == zemIndexesModeNormal) {
        unused = m_unused->isChecked();
        disabled = m_disabled->isChecked();
        bad = m_bad->isChecked();
    } else if (m_mode == zemIndexesModeBad) {
        bad = true;
    } else if (m_mode == zemIndexesModeTuning) {
        unused = m_unused->isChecked();
        disabled = m_disabled->isChecked();
    }
    SetInfo(SearchingText);
    const auto indexes = Database()->Catalog()->Indexes();
    if (indexes->OpenIndexes(schema, table, index, unused, disabled, bad))
        FillPages(m_list, *indexes, &zemobjects::Indexes::FetchIndexes);
    else
        ShowError();
    // Runs after filling, since alignment and widths are to follow the new contents.
    zemcommon::modListViewUtil::AlignFigureColumns(m_list);
    zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, 0);
    // The marks counted before belonged to the previous rows.
    m_marked = 0;
    SetBusy(false);
}

void ZEMDocIndexes::MarkAllRows(bool bMark)
{
    // The count is assigned from the result, which replaces whatever the single signals made of it
    // meanwhile.
    m_marked = MarkRows(m_list, bMark);
    SetBusy(false);
}

// Writes a cell by its one-based column number. If the list has fewer columns, for example just
// the three design ones, the call does nothing.
void ZEMDocIndexes::SetCell(platform::controls::ListItem &item, int column, const QString &text)
{
    if (m_list->ColumnHeaders().Count() >= column)
        item.SetSubItems(column - 1, text);
}

// Has two forms: an empty list asks the server to recreate all bad indexes in one call, a filled
// list recreates the marked rows one by one. Unlike enable, disable and drop, it does not ask for
// confirmation.
void ZEMDocIndexes::RecreateIndexes()
{
    SetBusy(true);
    ShowWorking(QStringLiteral("recreated"));
    const auto indexes = Database()->Catalog()->Indexes();
    const auto &items = m_list->ListItems();
    bool failed = false;
    bool notImplemented = false;
    if (items.Count() == 0) {
        if (!indexes->RecreateIndex()) {
            failed = true;
            const auto lastError = Database()->LastError();
            // Either number is enough. This case gets its own message box and suppresses the
            // result line below, so the hints set by SetBusy(false) stay visible; other errors go
            // to ShowError.
            if (lastError->Number() == ErrorNotImplemented
                || lastError->SQLNumber() == SqlNotImplemented) {
                notImplemented = true;
                win::MsgBox(NotImplementedText.arg(Database()->Version()->Text()),
                            win::vbExclamation | win::vbOKOnly, NotImplementedTitle);
            } else {
                ShowError();
            }
        }
    } else if (m_marked > 0) {
        // Returning false ends the walk at the first failure. Marks are removed on success, so the
        // failing row and those after it stay marked and can be tried again.
        failed = !ForEachMarked(m_list, [&](platform::controls::ListItem &item) {
            if (!indexes->RecreateIndex(item.Text(), item.SubItems(1), item.SubItems(2)))
                return false;
            item.SetChecked(false);
            // The bad mode leaves the cell as it was read and just removes the mark.
            if (m_mode == zemIndexesModeNormal || m_mode == zemIndexesModeTuning)
                SetCell(item, BadColumn, QStringLiteral("NO"));
            return true;
        });
        if (failed)
            ShowError();
    }
    SetBusy(false);
    if (!notImplemented)
        ShowActionResult(failed, QStringLiteral("recreating"));
}

bool ZEMDocIndexes::Confirm(const QString &verb, const QString &title) const
{
    // The plural is chosen by the count: one mark asks about "the marked index", two about "the
    // marked indexes".
    const QString text = (m_marked == 1 ? ConfirmOne : ConfirmMany).arg(verb);
    return win::MsgBox(text, win::vbQuestion | win::vbYesNo, ConfirmTitle.arg(title)) == win::vbYes;
}

// Serves both directions. The marks stay after success, so the same rows can be switched back
// without marking them again.
void ZEMDocIndexes::EnableIndexes(bool bEnable)
{
    SetBusy(true);
    m_enable = bEnable;
    ShowWorking(bEnable ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    const auto &items = m_list->ListItems();
    // Stays false when the user answers No, so the success line is shown in that case too.
    bool failed = false;
    if (items.Count() > 0 && m_marked > 0
        && Confirm(bEnable ? QStringLiteral("enable") : QStringLiteral("disable"),
                   bEnable ? QStringLiteral("Enable") : QStringLiteral("Disable"))) {
        const auto indexes = Database()->Catalog()->Indexes();
        failed = !ForEachMarked(m_list, [&](platform::controls::ListItem &item) {
            if (!indexes->EnableIndex(item.Text(), item.SubItems(1), item.SubItems(2), m_enable))
                return false;
            // The column tells whether the index is disabled, hence "NO" after enabling and "YES"
            // after disabling.
            SetCell(item, DisabledColumn, m_enable ? QStringLiteral("NO") : QStringLiteral("YES"));
            return true;
        });
        if (failed)
            ShowError();
    }
    SetBusy(false);
    ShowActionResult(failed, bEnable ? QStringLiteral("enabling") : QStringLiteral("disabling"));
}

void ZEMDocIndexes::DropIndexes()
{
    SetBusy(true);
    ShowWorking(QStringLiteral("dropped"));
    const auto &items = m_list->ListItems();
    bool failed = false;
    if (items.Count() > 0 && m_marked > 0
        && Confirm(QStringLiteral("drop"), QStringLiteral("Drop"))) {
        const auto indexes = Database()->Catalog()->Indexes();
        failed = !ForEachMarked(m_list, [&](platform::controls::ListItem &item) {
            if (!indexes->DropIndex(item.Text(), item.SubItems(1), item.SubItems(2)))
                return false;
            // The row of a dropped index stays in the list without its mark; a new search removes
            // it.
            item.SetChecked(false);
            return true;
        });
        if (failed)
            ShowError();
    }
    SetBusy(false);
    ShowActionResult(failed, QStringLiteral("dropping"));
}

// Empties the list and resets the patterns, but keeps the filter boxes and the column headers.
void ZEMDocIndexes::ClearSearch()
{
    m_list->ListItems().Clear();
    m_patterns.Clear();
    m_marked = 0;
    SetBusy(false);
}

} // namespace zemviews
