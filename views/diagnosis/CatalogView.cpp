/*
 * Common groundwork for diagnosis views that show server result tables: a pattern form, command
 * visibility, list filling, check marks and two lines of status text. InitPanels has to run before
 * SetInfo can show anything, because it creates the two lines. FillList parses a header into the
 * column positions and then cuts every part of the rows by them, so the positions belong to
 * whichever list was filled last.
 */
#include "views/diagnosis/CatalogView_p.h"

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/Version.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ListView.h"
#include "platform/win/SysColors.h"
#include "views/core/modZEMError.h"
#include "views/diagnosis/DrawText.h"
#include "views/diagnosis/InfoPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace zemviews {

namespace win = platform::win;

namespace {
const QString SchemaCaption = QStringLiteral("&Schema Name:");
const QString SchemaRelabel = QStringLiteral("&Schema Name");
const QString OwnerRelabel = QStringLiteral("&Owner");
const QString TableCaption = QStringLiteral("&Table Name:");
const QString AnyPattern = QStringLiteral("*");
const QString ErrorTitle = QStringLiteral("Error");
// This is 7 * 2^24 + 6 * 2^16, or 0x07060000, with the lower bytes zero. A plain less-than
// therefore sorts out earlier releases, and 7.6 itself already gets the schema caption.
constexpr qint32 Release76 = 117833728;
constexpr int DetailGap = 120; // twips
} // namespace

namespace CatalogViewParts {

ViewCommand Separator()
{
    ViewCommand row;
    row.separator = true;
    return row;
}

void PatternForm::LabelSchema(zemobjects::Database &database) const
{
    schemaLabel->setText(database.Version()->Number() < Release76 ? OwnerRelabel : SchemaRelabel);
}

void PatternForm::Clear() const
{
    for (QLineEdit *field : {schema, table, name})
        field->setText(AnyPattern);
}

void SetFieldBackground(QLineEdit *field, bool editable)
{
    // Starts from the field's own palette and replaces only the Base role, so text and selection
    // colours stay as they were.
    QPalette colours = field->palette();
    colours.setColor(QPalette::Base,
                     win::GetSysColor(editable ? win::COLOR_WINDOW : win::COLOR_BTNFACE));
    field->setPalette(colours);
}

void SetCommandsVisible(zemcommands::CommandList *commandList,
                        const std::vector<std::pair<qint32, bool>> &visibility)
{
    if (!commandList || !commandList->CommandItems())
        return;
    try {
        // Items ahead of a missing key keep the visibility they were just given; only the Changed
        // signal is left out. On success that signal is sent once for the whole batch.
        for (const auto &[key, visible] : visibility)
            commandList->CommandItems()->Item(key)->SetVisible(visible);
    } catch (const platform::com::AutomationError &) {
        return; // a list without the view's items
    }
    emit commandList->Changed();
}

PatternForm AddPatternForm(QGridLayout *grid, QWidget *parent, const QString &nameCaption)
{
    const auto addRow = [grid, parent](int row, const QString &caption, QLabel **label) {
        auto *rowLabel = new QLabel(caption, parent);
        auto *field = new QLineEdit(AnyPattern, parent);
        // The buddy makes the caption's & shortcut move the focus to the field beside it.
        rowLabel->setBuddy(field);
        grid->addWidget(rowLabel, row, 0);
        grid->addWidget(field, row, 1);
        // Only the schema row hands its label back, since LabelSchema changes that caption later.
        if (label)
            *label = rowLabel;
        return field;
    };
    PatternForm form;
    form.schema = addRow(0, SchemaCaption, &form.schemaLabel);
    form.table = addRow(1, TableCaption, nullptr);
    form.name = addRow(2, nameCaption, nullptr);
    return form;
}

} // namespace CatalogViewParts

CatalogView::CatalogView(QWidget *parent)
    : DiagnosisView(parent), m_start(modGlobal::InitialColumnBound + 1),
      m_width(modGlobal::InitialColumnBound + 1)
{}

bool CatalogView::InitPanels(QWidget *mainControl, const QString &mainKey)
{
    m_start.fill(0, modGlobal::InitialColumnBound + 1);
    m_width.fill(0, modGlobal::InitialColumnBound + 1);
    // A splitter box from an earlier call means the panels and both lines already exist. A
    // repeated call therefore just resets the column positions above and returns false.
    if (SplitterBox())
        return false;
    SplitPanels(mainControl, mainKey);
    m_info[0] = picInfo()->AddLabel();
    m_info[1] = picInfo()->AddLabel(DetailGap);
    return true;
}

void CatalogView::SetInfo(const QString &line1, const QString &line2)
{
    // Both lines are created together, so testing the first covers the second. Text set before
    // InitPanels is dropped.
    if (!m_info[0])
        return;
    m_info[0]->SetCaption(line1);
    m_info[1]->SetCaption(line2);
}

void CatalogView::ShowOutcome(bool failed, const QString &failedLine, const QString &doneLine)
{
    // With failed set, the database must hold a last error, because it is dereferenced for the
    // second line. On success the second line is cleared by SetInfo's empty default.
    if (failed)
        SetInfo(failedLine, modZEMError::LastErrorText(*Database()->LastError()));
    else
        SetInfo(doneLine);
}

void CatalogView::ShowError() const
{
    modZEMError::ShowLastError(Database()->LastError().get(), ErrorTitle);
}

void CatalogView::FillList(platform::controls::ListView *list, const QString &header,
                           const QString &rows, const std::function<bool(QString &rows)> &nextPart)
{
    // The lock lasts until the function returns, so it also spans the fetches made through
    // nextPart. The header must be parsed before any rows, and it is parsed only once because
    // later parts have the same columns.
    platform::controls::ListView::RedrawLock lock(list);
    modGlobal::ParseResultHeader(list, header, m_start, m_width, m_columnCount);
    modGlobal::FillResultRows(list, rows, m_start, m_width, m_columnCount);
    QString part;
    while (nextPart(part))
        modGlobal::FillResultRows(list, part, m_start, m_width, m_columnCount);
}

void CatalogView::ClearList(platform::controls::ListView *list)
{
    list->ListItems().Clear();
}

qint32 CatalogView::MarkRows(platform::controls::ListView *list, bool bMark)
{
    const auto &items = list->ListItems();
    // List items count from 1. Only rows in the wrong state are touched: with five rows, two of
    // them marked, marking all changes three and returns 5, while unmarking returns 0.
    for (int i = 1; i <= items.Count(); ++i) {
        platform::controls::ListItem &item = items.Item(i);
        if (item.Checked() != bMark)
            item.SetChecked(bMark);
    }
    return bMark ? items.Count() : 0;
}

bool CatalogView::ForEachMarked(platform::controls::ListView *list,
                                const std::function<bool(platform::controls::ListItem &)> &action)
{
    const auto &items = list->ListItems();
    for (int i = 1; i <= items.Count(); ++i) {
        platform::controls::ListItem &item = items.Item(i);
        // An unmarked row never reaches action, and a list without marked rows gives true.
        if (item.Checked() && !action(item))
            return false;
    }
    return true;
}

} // namespace zemviews
