#include "views/diagnosis/ZEMDocUpdateStatistics.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "common/modListViewUtil.h"
#include "common/modSelectText.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "controls/panes/SplitterBox.h"
#include "objects/catalog/Catalog.h"
#include "objects/catalog/Columns.h"
#include "objects/catalog/UpdStat.h"
#include "objects/session/Database.h"
#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ListView.h"
#include "platform/win/Twips.h"
#include "views/diagnosis/UpdStatStatements.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace zemviews {

namespace basic = platform::basic;
namespace win = platform::win;
using platform::controls::ListItem;

using CatalogViewParts::Separator;

namespace {
const QString CaptionText = QStringLiteral("Tuning - Optimizer Statistics");
const QString SearchFrame = QStringLiteral("&Search");
const QString EstimateFrame = QStringLiteral("&Estimate");
const QString AdvancedFrame = QStringLiteral("&Advanced");
const QString ColumnCaption = QStringLiteral("&Column Name:");
const QString UseEstimateCaption = QStringLiteral("&Use estimate value");
const QString PercentCaption = QStringLiteral("&Percent");
const QString FromTablesCaption = QStringLiteral("&Select from Tables");
const QString WithColumnsCaption = QStringLiteral("&Include update columns for marked tables");
const QString DefaultPercent = QStringLiteral("10");
const QStringList TableColumns = {QStringLiteral("Schema Name"), QStringLiteral("Table Name")};
const QStringList ColumnColumns
    = {QStringLiteral("Schema Name"), QStringLiteral("Table Name"), QStringLiteral("Column Name")};

const QString SearchingText = QStringLiteral("Please wait while tables are searched.");
const QString UpdatingText = QStringLiteral("Please wait while statistics are updated.");
const QString FailedText = QStringLiteral("An error occurred while updating the statistics.");
const QString DoneText = QStringLiteral("Statistics update successfully finished.");
const QString MarkColumnsHint = QStringLiteral("Mark the column(s) to be updated.");
const QString MarkTablesHint = QStringLiteral("Mark the table(s) to be updated.");
const QString MarkTableAndColumnsHint
    = QStringLiteral("Mark the table and column(s) to be updated.");
const QString ExecuteHint = QStringLiteral("Choose 'Execute' to update the statistics on %1.");
const QString SearchHint = QStringLiteral("Indicate the search criteria and choose 'Search'.");
const QString InvalidHint = QStringLiteral("No valid input for update statistics.");

const QString MainKey = QStringLiteral("FOR");
const QString TopKey = QStringLiteral("TOP");
const QString BottomKey = QStringLiteral("BOT");
constexpr int SelectHeight = 1575;
constexpr int PatternWidth = 1095;
constexpr int PercentWidth = 615;
constexpr int SchemaCell = 0; // the row's text
constexpr int TableCell = 1;  // sub-items
constexpr int ColumnCell = 2;

QString Cell(const ListItem *item, int cell)
{
    return cell == SchemaCell ? item->Text() : item->SubItems(cell);
}
} // namespace

ZEMDocUpdateStatistics::ZEMDocUpdateStatistics(QWidget *parent) : CatalogView(parent)
{
    m_updStat = new QWidget(this);
    m_updStat->setObjectName(QStringLiteral("picUpdStat"));
    m_select = new QWidget(m_updStat);
    m_select->setObjectName(QStringLiteral("picSelect"));
    m_tables = new platform::controls::ListView(m_updStat);
    m_tables->setObjectName(QStringLiteral("lvwUpdStat"));
    m_columns = new platform::controls::ListView(this);
    m_columns->setObjectName(QStringLiteral("lvwColumns"));
    for (platform::controls::ListView *list : {m_tables, m_columns}) {
        list->SetCheckboxes(true);
        list->SetFullRowSelect(true);
        list->SetHideSelection(false);
    }
    for (const QString &title : TableColumns)
        m_tables->ColumnHeaders().Add(title);
    for (const QString &title : ColumnColumns)
        m_columns->ColumnHeaders().Add(title);

    auto *searchFrame = new QGroupBox(SearchFrame, m_select);
    m_patterns = CatalogViewParts::AddPatternForm(new QGridLayout(searchFrame), searchFrame,
                                                  ColumnCaption);
    for (QLineEdit *field : {m_patterns.schema, m_patterns.table, m_patterns.name})
        field->setMinimumWidth(win::TwipsToPixelsX(PatternWidth));

    auto *estimateFrame = new QGroupBox(EstimateFrame, m_select);
    m_useEstimate = new QCheckBox(UseEstimateCaption, estimateFrame);
    m_useEstimate->setChecked(true);
    m_estimate = new QLineEdit(DefaultPercent, estimateFrame);
    m_estimate->setObjectName(QStringLiteral("txtEstimate"));
    m_estimate->setAlignment(Qt::AlignRight);
    m_estimate->setMaxLength(3);
    // Digits only, typed or pasted.
    m_estimate->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_estimate));
    m_estimate->setFixedWidth(win::TwipsToPixelsX(PercentWidth));
    m_estimateLabel = new QLabel(PercentCaption, estimateFrame);
    m_estimateLabel->setBuddy(m_estimate);
    auto *estimateGrid = new QGridLayout(estimateFrame);
    estimateGrid->addWidget(m_useEstimate, 0, 0, 1, 3);
    estimateGrid->setColumnMinimumWidth(0, win::TwipsToPixelsX(120));
    estimateGrid->addWidget(m_estimate, 1, 1);
    estimateGrid->addWidget(m_estimateLabel, 1, 2);
    estimateGrid->setColumnStretch(2, 1);
    estimateGrid->setRowStretch(2, 1);

    auto *advancedFrame = new QGroupBox(AdvancedFrame, m_select);
    m_fromTables = new QCheckBox(FromTablesCaption, advancedFrame);
    m_withColumns = new QCheckBox(WithColumnsCaption, advancedFrame);
    m_withColumns->setEnabled(false);
    auto *advancedLayout = new QVBoxLayout(advancedFrame);
    advancedLayout->addWidget(m_fromTables);
    advancedLayout->addWidget(m_withColumns);
    advancedLayout->addStretch(1);

    auto *selectLayout = new QHBoxLayout(m_select);
    selectLayout->setContentsMargins(win::TwipsToPixelsX(60), win::TwipsToPixelsY(60),
                                     win::TwipsToPixelsX(60), win::TwipsToPixelsY(60));
    selectLayout->addWidget(searchFrame);
    selectLayout->addWidget(estimateFrame);
    selectLayout->addWidget(advancedFrame);
    selectLayout->addStretch(1);
    m_select->setFixedHeight(
        std::max(win::TwipsToPixelsY(SelectHeight), selectLayout->sizeHint().height()));

    auto *updStatLayout = new QVBoxLayout(m_updStat);
    updStatLayout->setContentsMargins(0, 0, 0, 0);
    updStatLayout->setSpacing(0);
    updStatLayout->addWidget(m_select);
    updStatLayout->addWidget(m_tables, 1);

    for (QLineEdit *field : {m_patterns.schema, m_patterns.table, m_patterns.name}) {
        connect(field, &QLineEdit::textChanged, this, &ZEMDocUpdateStatistics::ShowHints);
        field->installEventFilter(this);
    }
    m_estimate->installEventFilter(this);
    connect(m_withColumns, &QCheckBox::clicked, this, &ZEMDocUpdateStatistics::ShowHints);
    connect(m_useEstimate, &QCheckBox::toggled, this, &ZEMDocUpdateStatistics::OnEstimateClicked);
    connect(m_tables, &platform::controls::ListView::MouseDown, this,
            &ZEMDocUpdateStatistics::OnTablesMouseDown);
    connect(m_tables, &platform::controls::ListView::ItemClick, this,
            &ZEMDocUpdateStatistics::OnTableClick);
    connect(m_tables, &platform::controls::ListView::DblClick, this,
            &ZEMDocUpdateStatistics::OnTablesDblClick);
    connect(m_tables, &platform::controls::ListView::ItemCheck, this,
            &ZEMDocUpdateStatistics::OnTableCheck);
    connect(m_columns, &platform::controls::ListView::ItemCheck, this,
            &ZEMDocUpdateStatistics::OnColumnCheck);
}

QPixmap ZEMDocUpdateStatistics::Picture() const
{
    const zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(zemassets::zemResImg16UPDSTAT) : QPixmap();
}

QString ZEMDocUpdateStatistics::Caption() const
{
    return CaptionText;
}

void ZEMDocUpdateStatistics::SetDatabase(std::shared_ptr<zemobjects::Database> database)
{
    CatalogView::SetDatabase(database);
    if (database)
        m_patterns.LabelSchema(*database);
}

void ZEMDocUpdateStatistics::Init()
{
    CatalogView::Init();
    m_onCheck = true;
    m_onUncheck = true;
    if (!InitPanels(m_updStat, MainKey))
        return;
    m_columns->setParent(SplitterBox());
    m_columns->show();
    SplitterBox()->Panels()->Item(MainKey)->Split(m_updStat->objectName(), m_columns->objectName(),
                                                  70, 30, TopKey, BottomKey,
                                                  zempanes::spbSplitTypeHorizontaly, 4, 0);
    SplitterBox()->Panels()->Item(BottomKey)->SetHidden(true);
    SplitterBox()->Refresh();
}

std::vector<ViewCommand> ZEMDocUpdateStatistics::CommandTable() const
{
    return {
        {false, QStringLiteral("&Execute"), zemassets::zemResImg16OK},
        Separator(),
        {false, QStringLiteral("&Search"), zemassets::zemResImg16SEARCH},
        {false, QStringLiteral("Show Columns"), zemassets::zemResImg16COLUMNS},
        {false, QStringLiteral("Hide Columns"), zemassets::zemResImg16COLUMNS, true, false},
        Separator(),
        {false, QStringLiteral("&Mark All"), zemassets::zemResImg16SELECT_ALL},
        {false, QStringLiteral("&Mark None"), zemassets::zemResImg16SELECT_NONE},
        Separator(),
        {false, QStringLiteral("&Clear"), zemassets::zemResImg16CLEAR},
    };
}

bool ZEMDocUpdateStatistics::ColumnMode() const
{
    zempanes::SplitterBox *box = SplitterBox();
    return box && box->Panels()->Exists(BottomKey) && !box->Panels()->Item(BottomKey)->Hidden();
}

bool ZEMDocUpdateStatistics::Wanted() const
{
    return !Database() || Database()->Catalog()->UpdStat()->Wanted();
}

void ZEMDocUpdateStatistics::Reset()
{
    ShowColumnPanel(false);
    m_currentTable = nullptr;
    m_markedTable = nullptr;
    m_onCheck = true;
    m_onUncheck = true;
    m_tables->ListItems().Clear();
    m_columns->ListItems().Clear();
    m_markedTables = 0;
    m_markedColumns = 0;
    m_loadedSchema.clear();
    m_loadedTable.clear();
    CatalogView::Reset();
}

void ZEMDocUpdateStatistics::ShowColumnPanel(bool show)
{
    zempanes::SplitterBox *box = SplitterBox();
    if (box && box->Panels()->Exists(BottomKey)) {
        box->Panels()->Item(BottomKey)->SetHidden(!show);
        box->Refresh();
    }
    CatalogViewParts::SetCommandsVisible(CommandList().get(),
                                         {{cmdShowColumns, !show}, {cmdHideColumns, show}});
}

void ZEMDocUpdateStatistics::UpdateCommands()
{
    const int rows = m_tables->ListItems().Count();
    SetCommandEnabled(cmdSearch, true);
    SetCommandEnabled(cmdHideColumns, true);
    SetCommandEnabled(cmdClear, true);
    SetCommandEnabled(cmdExecute, rows == 0 || m_markedTables > 0);
    SetCommandEnabled(cmdShowColumns, rows > 0 && m_currentTable && !Wanted());
    SetCommandEnabled(cmdMarkAll, rows > 0 && m_markedTables != rows);
    SetCommandEnabled(cmdMarkNone, rows > 0 && m_markedTables > 0);
    // The core switches separators off with the rest while busy.
    for (qint32 key : {cmdSep1, cmdSep5, cmdSep8})
        SetCommandEnabled(key, true);
    ShowHints();
}

void ZEMDocUpdateStatistics::DispatchCommand(qint32 key)
{
    switch (key) {
    case cmdExecute:
        ExecuteUpdateStatistics();
        break;
    case cmdSearch:
        SearchTables();
        break;
    case cmdShowColumns:
        ShowColumns();
        break;
    case cmdHideColumns:
        HideColumns();
        break;
    case cmdMarkAll:
        MarkAllTables(true);
        break;
    case cmdMarkNone:
        MarkAllTables(false);
        break;
    case cmdClear:
        ClearSearch();
        break;
    default:
        break;
    }
}

bool ZEMDocUpdateStatistics::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (field && event->type() == QEvent::FocusIn)
        zemcommon::modSelectText::SelectAllText(field);
    if (field == m_estimate && event->type() == QEvent::FocusOut)
        m_estimate->setText(UpdStatStatements::ClampPercent(m_estimate->text()));
    return CatalogView::eventFilter(watched, event);
}

void ZEMDocUpdateStatistics::OnEstimateClicked()
{
    const bool on = m_useEstimate->isChecked();
    m_estimate->setEnabled(on);
    m_estimateLabel->setEnabled(on);
    CatalogViewParts::SetFieldBackground(m_estimate, on);
}

QStringList ZEMDocUpdateStatistics::MarkedColumnNames() const
{
    QStringList names;
    const auto &items = m_columns->ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        const ListItem &item = items.Item(i);
        if (item.Checked())
            names.append(Cell(&item, ColumnCell));
    }
    return names;
}

void ZEMDocUpdateStatistics::ShowHints()
{
    const int rows = m_tables->ListItems().Count();
    if (rows == 0) {
        const UpdStatStatements::Patterns patterns = UpdStatStatements::ReadPatterns(
            m_patterns.schema->text(), m_patterns.table->text(), m_patterns.name->text());
        if (UpdStatStatements::TargetOf(patterns) == UpdStatStatements::patternInvalid)
            SetInfo(InvalidHint);
        else
            SetInfo(ExecuteHint.arg(UpdStatStatements::PatternTargetText(patterns)), SearchHint);
        return;
    }
    const bool columnMode = ColumnMode();
    if (m_markedTables == 0) {
        if (columnMode)
            SetInfo(MarkTableAndColumnsHint);
        else
            SetInfo(Wanted() ? MarkColumnsHint : MarkTablesHint);
        return;
    }
    QString target;
    if (!columnMode) {
        if (Wanted())
            target = QStringLiteral("marked column(s)");
        else
            target = QStringLiteral("marked table(s)")
                     + (m_withColumns->isChecked() ? QStringLiteral(" and columns") : QString());
    } else if (m_markedTable) {
        target = UpdStatStatements::ColumnsTargetText(Cell(m_markedTable, SchemaCell),
                                                Cell(m_markedTable, TableCell), MarkedColumnNames(),
                                                m_columns->ListItems().Count());
    }
    SetInfo(ExecuteHint.arg(target));
}

void ZEMDocUpdateStatistics::UpdateIncludeColumns()
{
    const bool possible = m_markedTables > 0 && !ColumnMode() && !Wanted();
    if (!possible)
        m_withColumns->setChecked(false);
    m_withColumns->setEnabled(possible);
}

void ZEMDocUpdateStatistics::OnTablesMouseDown(int button, int shift, double x, double y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    m_rowHit = m_tables->HitTest(x, y) != nullptr;
}

void ZEMDocUpdateStatistics::OnTableClick(ListItem *item)
{
    m_currentTable = item;
    if (ColumnMode()) {
        LoadColumns();
        if (item->Checked())
            MarkAllColumns(true);
    }
    SetBusy(false);
}

void ZEMDocUpdateStatistics::OnTablesDblClick()
{
    if (!m_rowHit || !CommandList() || !CommandList()->CommandItems())
        return;
    try {
        const auto item = CommandList()->CommandItems()->Item(cmdShowColumns);
        if (item->Visible() && item->Enabled())
            ShowColumns();
    } catch (const platform::com::AutomationError &) {
    }
}

void ZEMDocUpdateStatistics::SetTableMark(ListItem *item, bool mark)
{
    bool &flag = mark ? m_onCheck : m_onUncheck;
    const bool before = flag;
    flag = false;
    item->SetChecked(mark);
    flag = before;
}

void ZEMDocUpdateStatistics::OnTableCheck(ListItem *item)
{
    const bool marked = item->Checked();
    if ((marked && !m_onCheck) || (!marked && !m_onUncheck))
        return;
    const bool columnMode = ColumnMode();
    if (marked) {
        if (!columnMode) {
            ++m_markedTables;
        } else {
            // The columns that go with the mark must be this table's.
            if (item != m_currentTable) {
                m_currentTable = item;
                LoadColumns();
            }
            if (m_markedTable && m_markedTable != item)
                SetTableMark(m_markedTable, false);
            m_markedTables = 1;
            m_markedTable = item;
            MarkAllColumns(true);
        }
        m_markedTable = item;
    } else if (!columnMode) {
        --m_markedTables;
    } else {
        if (item == m_markedTable)
            m_markedTable = nullptr;
        m_markedTables = 0;
        MarkAllColumns(false);
    }
    UpdateIncludeColumns();
    SetBusy(false);
}

void ZEMDocUpdateStatistics::OnColumnCheck(ListItem *item)
{
    if (item->Checked()) {
        ++m_markedColumns;
        // Marked columns belong to the marked table: move the table's mark to the table
        // whose columns are listed.
        if (m_markedTables > 0 && m_markedTable && m_currentTable
            && m_markedTable != m_currentTable) {
            SetTableMark(m_markedTable, false);
            SetTableMark(m_currentTable, true);
            m_markedTable = m_currentTable;
            m_markedTables = 1;
        }
    } else {
        --m_markedColumns;
        if (m_markedColumns <= 0 && m_currentTable)
            SetTableMark(m_currentTable, false);
    }
    ShowHints();
}

void ZEMDocUpdateStatistics::MarkAllTables(bool bMark)
{
    const auto &items = m_tables->ListItems();
    if (!ColumnMode()) {
        for (int i = 1; i <= items.Count(); ++i) {
            ListItem &item = items.Item(i);
            if (item.Checked() != bMark)
                SetTableMark(&item, bMark);
        }
        m_markedTables = bMark ? items.Count() : 0;
    } else {
        for (int i = 1; i <= items.Count(); ++i) {
            ListItem &item = items.Item(i);
            if (item.Checked())
                SetTableMark(&item, false);
        }
        m_markedTables = 0;
        MarkAllColumns(false);
        if (bMark && m_currentTable) {
            SetTableMark(m_currentTable, true);
            m_markedTable = m_currentTable;
            m_markedTables = 1;
            MarkAllColumns(true);
        }
    }
    SetBusy(false);
}

void ZEMDocUpdateStatistics::MarkAllColumns(bool bMark)
{
    m_markedColumns = MarkRows(m_columns, bMark);
}

void ZEMDocUpdateStatistics::ShowColumns()
{
    if (ColumnMode())
        return;
    ShowColumnPanel(true);
    if (m_currentTable) {
        LoadColumns();
        MarkAllTables(false);
    }
    UpdateIncludeColumns();
    SetBusy(false);
}

void ZEMDocUpdateStatistics::HideColumns()
{
    if (!ColumnMode())
        return;
    ShowColumnPanel(false);
    UpdateIncludeColumns();
    SetBusy(false);
}

void ZEMDocUpdateStatistics::LoadColumns()
{
    if (!m_currentTable || !Database())
        return;
    const QString schema = basic::Trim(Cell(m_currentTable, SchemaCell));
    const QString table = basic::Trim(Cell(m_currentTable, TableCell));
    if (schema == m_loadedSchema && table == m_loadedTable)
        return;
    m_columns->ListItems().Clear();
    const auto columns = Database()->Catalog()->Columns();
    QString header;
    QString rows;
    bool more = false;
    if (columns->OpenColumns(schema, table, QString(), header, rows, more)) {
        FillList(m_columns, header, rows, [&](QString &part) {
            if (!more)
                return false;
            if (columns->FetchColumns(header, part, more))
                return true;
            ShowError();
            return false;
        });
        zemcommon::modListViewUtil::AlignFigureColumns(m_columns);
        zemcommon::modListViewUtil::AutoSizeColumns(m_columns, true, false, 0);
        m_loadedSchema = schema;
        m_loadedTable = table;
        columns->CloseColumns();
    }
    m_markedColumns = 0;
}

void ZEMDocUpdateStatistics::SearchTables()
{
    SetBusy(true);
    if (ColumnMode())
        ShowColumnPanel(false);
    m_onCheck = false;
    m_onUncheck = false;
    const QString schema = basic::Trim(m_patterns.schema->text());
    const QString table = basic::Trim(m_patterns.table->text());
    const bool wanted = !m_fromTables->isChecked();
    SetInfo(SearchingText);
    const auto updStat = Database()->Catalog()->UpdStat();
    if (updStat->OpenUpdStat(schema, table, wanted)) {
        m_currentTable = nullptr;
        m_markedTable = nullptr;
        FillPages(m_tables, *updStat, &zemobjects::UpdStat::FetchUpdStat);
    } else {
        ShowError();
    }
    zemcommon::modListViewUtil::AlignFigureColumns(m_tables);
    zemcommon::modListViewUtil::AutoSizeColumns(m_tables, true, false, 0);
    m_markedTables = 0;
    m_markedColumns = 0;
    m_currentTable = nullptr;
    m_markedTable = nullptr;
    m_onCheck = true;
    m_onUncheck = true;
    UpdateIncludeColumns();
    SetBusy(false);
}

bool ZEMDocUpdateStatistics::RunUpdStat(const QString &spec, const QString &specCols)
{
    if (Database()->Catalog()->UpdStat()->ExecuteUpdStat(spec, specCols))
        return true;
    ShowError();
    return false;
}

void ZEMDocUpdateStatistics::ExecuteUpdateStatistics()
{
    SetBusy(true);
    SetInfo(UpdatingText);
    m_estimate->setText(UpdStatStatements::ClampPercent(m_estimate->text()));
    const QString estimate
        = UpdStatStatements::EstimateClause(m_useEstimate->isChecked(), m_estimate->text());
    const auto &items = m_tables->ListItems();
    bool failed = false;
    if (items.Count() > 0 && m_markedTables >= 1 && !ColumnMode()) {
        failed = !ForEachMarked(m_tables, [&](const ListItem &item) {
            const UpdStatStatements::TableRequest request
                = UpdStatStatements::ForTable(Cell(&item, SchemaCell), Cell(&item, TableCell),
                                        m_withColumns->isChecked(), estimate);
            return RunUpdStat(request.spec, request.specCols);
        });
    } else if (items.Count() > 0 && m_markedTables >= 1) {
        if (m_markedTable && m_markedColumns >= 1) {
            const QString statement = UpdStatStatements::ForColumns(
                Cell(m_markedTable, SchemaCell), Cell(m_markedTable, TableCell),
                MarkedColumnNames(), m_columns->ListItems().Count(), estimate);
            if (!statement.isEmpty())
                failed = !RunUpdStat(statement, QString());
        }
    } else if (items.Count() == 0) {
        const QString statement = UpdStatStatements::ForPatterns(
            UpdStatStatements::ReadPatterns(m_patterns.schema->text(), m_patterns.table->text(),
                                      m_patterns.name->text()),
            estimate);
        if (!statement.isEmpty())
            failed = !RunUpdStat(statement, QString());
    }
    SetBusy(false);
    ShowOutcome(failed, FailedText, DoneText);
}

void ZEMDocUpdateStatistics::ClearSearch()
{
    if (ColumnMode())
        ShowColumnPanel(false);
    m_tables->ListItems().Clear();
    m_currentTable = nullptr;
    m_markedTable = nullptr;
    m_loadedSchema.clear();
    m_loadedTable.clear();
    m_patterns.Clear();
    m_markedTables = 0;
    m_markedColumns = 0;
    m_useEstimate->setChecked(true);
    m_estimate->setText(DefaultPercent);
    m_fromTables->setChecked(false);
    m_withColumns->setChecked(false);
    m_withColumns->setEnabled(false);
    SetBusy(false);
}

} // namespace zemviews
