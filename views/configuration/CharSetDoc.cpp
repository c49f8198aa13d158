/*
 * Fills a list with one row for each set of a collection and runs the commands on those rows. A
 * row holds no pointer to its set: the set is looked up in the collection by the row's text
 * whenever it is needed, and a failed lookup makes the command do nothing. m_row is the selection
 * shared by all commands; the list owns the row behind it, so it has to be cleared or replaced
 * whenever rows go. Everything specific to one kind of set runs through the virtual methods of the
 * derived view.
 */
#include "views/configuration/CharSetDoc_p.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "common/modListViewUtil.h"
#include "objects/configuration/MapcharSet.h"
#include "objects/configuration/MapcharSets.h"
#include "objects/configuration/TermcharSet.h"
#include "objects/configuration/TermcharSets.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "views/core/modGlobal.h"
#include "views/core/modKey.h"
#include "views/core/modZEMError.h"

#include <utility>

namespace zemviews {

namespace {

const QString CommandNewCaption = QStringLiteral("&New");
const QString CommandPropertiesCaption = QStringLiteral("&Properties");
const QString CommandCopyCaption = QStringLiteral("&Copy");
const QString CommandDeleteCaption = QStringLiteral("&Delete");
const QString ErrorTitle = QStringLiteral("Error");

} // namespace

template<typename Set, typename Sets>
CharSetDoc<Set, Sets>::CharSetDoc(CharSetDocLook look, QWidget *parent)
    : ZEMDocView(parent)
    , m_look(std::move(look))
    , m_list(new platform::controls::ListView(this))
{
    // look has been moved from by now, so the body reads m_look.
    setObjectName(m_look.viewName);
    m_list->setObjectName(m_look.listName);
    for (const QString &column : std::as_const(m_look.columns))
        m_list->ColumnHeaders().Add(column);
    AttachList(m_list);
}

template<typename Set, typename Sets>
CharSetDoc<Set, Sets>::~CharSetDoc() = default;

template<typename Set, typename Sets>
QPixmap CharSetDoc<Set, Sets>::Picture() const
{
    zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(m_look.image) : QPixmap();
}

template<typename Set, typename Sets>
QString CharSetDoc<Set, Sets>::Caption() const
{
    return m_look.caption;
}

// The entries stand in the order of the command keys, from New at 0 to Delete at 4, with the
// separator at 1; a new entry has to keep the two in step.
template<typename Set, typename Sets>
std::vector<ViewCommand> CharSetDoc<Set, Sets>::CommandTable() const
{
    return {
        {false, CommandNewCaption, zemassets::zemResImg16NEW, true, true},
        {true, QString(), -1, true, true},
        {false, CommandPropertiesCaption, zemassets::zemResImg16PROPERTIES, false, true},
        {false, CommandCopyCaption, zemassets::zemResImg16COPY, false, true},
        {false, CommandDeleteCaption, zemassets::zemResImg16DELETE, false, true},
    };
}

template<typename Set, typename Sets>
std::vector<std::vector<qint32>> CharSetDoc<Set, Sets>::PopupTable() const
{
    return {{CommandNew},
            {CommandNew, CommandSep, CommandProperties, CommandCopy, CommandDelete}};
}

template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::Init()
{
    ZEMDocView::Init();
    // Makes the next fill size the columns again.
    m_firstFill = true;
    if (zemassets::Resource *resource = modGlobal::Resource())
        m_list->SetSmallIcons(resource->ImageList16());
}

template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::Refresh()
{
    ReloadSets();
}

template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::Show()
{
    ReloadSets();
}

template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::FitColumnSize()
{
    zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, 0);
}

template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::Reset()
{
    ZEMDocView::Reset();
    // Cleared together with the rows, as the pointer would otherwise refer to a row the list has
    // dropped.
    m_row = nullptr;
    m_list->ListItems().Clear();
}

template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::UpdateCommands()
{
    const bool row = m_row != nullptr;
    SetCommandEnabled(CommandNew, true);
    SetCommandEnabled(CommandProperties, row);
    SetCommandEnabled(CommandCopy, row);
    SetCommandEnabled(CommandDelete, row);
}

template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::DispatchCommand(qint32 key)
{
    switch (key) {
    case CommandNew:
        CreateSet();
        break;
    case CommandProperties:
        EditSelectedSet();
        break;
    case CommandCopy:
        CopySelectedSet();
        break;
    case CommandDelete:
        DeleteSelectedSet();
        break;
    default:
        break;
    }
}

// The old rows go before the database is asked for, so without a database the list ends up empty.
template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::ReloadSets()
{
    SetBusy(true);
    m_row = nullptr;
    m_list->ListItems().Clear();
    if (Database()) {
        // A failed query is reported, but the list is still filled with whatever the collection
        // holds.
        if (!ReQuerySets(*DatabaseSets()))
            modZEMError::ShowLastError(Database()->LastError().get(), ErrorTitle);
        FillSetList();
    }
    SetBusy(false);
}

template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::FillSetList()
{
    m_list->ListItems().Clear();
    {
        // The inner block ends the lock before the columns are sized.
        platform::controls::ListView::RedrawLock lock(m_list);
        for (const auto &set : *DatabaseSets())
            AddSetRow(*set);
    }
    // Only the first fill after Init sizes the columns; later reloads leave the widths as they
    // are.
    if (m_firstFill) {
        zemcommon::modListViewUtil::AutoSizeColumns(m_list, true, false, 0);
        m_firstFill = false;
    }
    // Takes over the list's own selection without raising the click event, unlike SelectSetRow.
    m_row = m_list->SelectedItem();
}

// Uses the set's name as the row's key where the list accepts it. The text is the plain name in
// both cases, which SetOfRow relies on.
template<typename Set, typename Sets>
platform::controls::ListItem &CharSetDoc<Set, Sets>::AddSetRow(const Set &set)
{
    platform::controls::ListItem *row = nullptr;
    try {
        row = &m_list->ListItems().Add(set.Name(), set.Name(), m_look.image);
    } catch (const platform::com::AutomationError &) {
        // A name the list takes for a number gets the prefixed key; rows are found by text.
        row = &m_list->ListItems().Add(modKey::ItemKey(set.Name()), set.Name(), m_look.image);
    }
    FillSetRow(*row, set);
    return *row;
}

template<typename Set, typename Sets>
std::shared_ptr<Set> CharSetDoc<Set, Sets>::SetOfRow(const platform::controls::ListItem *row) const
{
    if (!row || !Database())
        return nullptr;
    try {
        return DatabaseSets()->Item(row->Text());
    } catch (const platform::com::AutomationError &) {
        return nullptr; // the collection no longer holds it
    }
}

template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::ListItemClick(platform::controls::ListItem *item)
{
    // Set before the event is raised, so that a handler asking RememberedRow() gets the clicked
    // row. It is set even if the row's set can no longer be found.
    m_row = item;
    if (const auto set = SetOfRow(item))
        SetClicked(set);
}

// Makes a row the target of the commands and raises the click event for its set. A null row is
// allowed and leaves nothing remembered.
template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::SelectSetRow(platform::controls::ListItem *row)
{
    m_row = row;
    if (const auto set = SetOfRow(row))
        SetClicked(set);
    SetBusy(false);
}

template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::ShowNewSet(const std::shared_ptr<Set> &set)
{
    if (!set)
        return;
    // The old row must go before the new one is added under the same name. It may be the one m_row
    // points to; nothing reads m_row until SelectSetRow replaces it below.
    if (m_look.newRowReplacesSameName) {
        if (platform::controls::ListItem *stale = m_list->ListItems().Find(set->Name()))
            m_list->ListItems().Remove(stale);
    }
    platform::controls::ListItem &row = AddSetRow(*set);
    // This marks the row in the list; the call after it updates m_row and raises the event.
    m_list->SetSelectedItem(&row);
    SelectSetRow(&row);
}

template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::CreateSet()
{
    if (!Database())
        return;
    // Starts out null; RunPage hands the created set back through the reference.
    std::shared_ptr<Set> set;
    if (RunPage(PageMode::New, set))
        ShowNewSet(set);
}

template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::CopySelectedSet()
{
    std::shared_ptr<Set> set = SetOfRow(m_row);
    if (!set)
        return;
    // The pointer goes in with the source set, and the set it holds afterwards gets the new row.
    if (RunPage(PageMode::Copy, set))
        ShowNewSet(set);
}

template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::EditSelectedSet()
{
    std::shared_ptr<Set> set = SetOfRow(m_row);
    if (!set)
        return;
    if (RunPage(PageMode::Edit, set)) {
        // m_row cannot be null here, because SetOfRow found a set for it. The row is updated in
        // place: FillSetRow writes the columns after the name, while the text used for the lookup
        // stays.
        FillSetRow(*m_row, *set);
        SelectSetRow(m_row);
    }
}

template<typename Set, typename Sets>
void CharSetDoc<Set, Sets>::DeleteSelectedSet()
{
    const std::shared_ptr<Set> set = SetOfRow(m_row);
    if (!set)
        return;
    const int answer = platform::win::MsgBox(
        m_look.deleteQuestion + set->Name() + m_look.deleteQuestionEnd,
        platform::win::vbQuestion | platform::win::vbYesNo, m_look.deleteTitle);
    if (answer != platform::win::vbYes)
        return;
    // The row goes only after the server has dropped the set; on failure the row and the selection
    // stay as they were.
    if (DeleteSet(*set)) {
        m_list->ListItems().Remove(m_row->Index());
        // The removed row must not be used again. The row the list selects now, if there is one,
        // becomes the next target.
        m_row = nullptr;
        SelectSetRow(m_list->SelectedItem());
    } else {
        modZEMError::ShowLastError(Database()->LastError().get(), ErrorTitle);
    }
}

// The method bodies are visible only in this source file, so each pair of set types has to be
// instantiated here; a view for a further kind would fail to link without its own line.
template class CharSetDoc<zemobjects::MapcharSet, zemobjects::MapcharSets>;
template class CharSetDoc<zemobjects::TermcharSet, zemobjects::TermcharSets>;

} // namespace zemviews
