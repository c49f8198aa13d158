/*
 * Lists the parameters of a database instance, one group per tab, and opens the page that edits
 * one of them. RefreshParameters() opens the parameters with the general group; a click on another
 * tab reads its group once, and m_groupRead remembers that. FillParameterList() then builds the
 * rows from the database's parameters, filtered by mode, group and lock state. Groups count from 0
 * and tabs from 1, so group m_view belongs to tab m_view + 1. Rows are keyed by parameter name,
 * which leads from a selected row back to its object.
 */
#include "views/configuration/ZEMDocParameters.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "common/modListViewUtil.h"
#include "commands/Popup.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/modCheckCommands.h"
#include "platform/com/AutomationError.h"
#include "platform/com/PropertyBag.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TabStrip.h"
#include "platform/win/MsgBox.h"
#include "views/configuration/TabbedListView_p.h"
#include "views/configuration/frmPPGParameter.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"


namespace zemviews {

using namespace Qt::StringLiterals;
using namespace zemobjects;
using platform::controls::ListItem;

namespace {

const QString ViewCaption = u"Configuration - Parameters"_s;
const QString ColumnName = u"Name"_s;
const QString ColumnActiveValue = u"Active Value"_s;
const QString ColumnValue = u"Value"_s;
const QString ColumnNewValue = u"New Value"_s;
const QString ColumnDescription = u"Description"_s;
// Runs in step with TabImages: RebuildTabs() reads both with the same index, so neither may have
// fewer than three entries.
const QString TabCaptions[] = {u"&General "_s, u"&Extended "_s, u"&Support "_s};
const int TabImages[] = {zemassets::zemResImg16PARAM_GENERAL, zemassets::zemResImg16PARAM_EXTENDED,
                         zemassets::zemResImg16PARAM_SUPPORT};
const QString CommandProperties = u"&Properties"_s;
const QString TitleError = u"Error"_s;
const QString TitleNotAllowed = u"Change not allowed"_s;
const QString TextNotAllowed = u"It is not possible to change the parameter '"_s;
const QString TextNotAllowedEnd = u"' directly. "_s;
const QString TextNotAllowedHint
    = u"For changing this parameter choose Instance->Configuration->Log Settings."_s;
const QString LogSegmentSize = u"LOG_SEGMENT_SIZE"_s;

constexpr int KeyEnter = 13;
constexpr int KeyF5 = 116;
constexpr int RightButton = 2;

} // namespace

ZEMDocParameters::ZEMDocParameters(QWidget *parent) : TabbedListView(parent)
{
    auto &columns = m_list->ColumnHeaders();
    columns.Add(ColumnName);
    columns.Add(ColumnActiveValue);
    columns.Add(ColumnNewValue);
    columns.Add(ColumnDescription);
    AttachList(m_list);
    // This view handles its list's mouse, keys and headers in its own way.
    QObject::disconnect(m_list, nullptr, this, nullptr);

    connect(m_tabs, &platform::controls::TabStrip::Click, this,
            &ZEMDocParameters::OnTabClick);
    // These connections must come after the disconnect above, which would otherwise cut them as
    // well.
    connect(m_list, &platform::controls::ListView::ItemClick, this,
            [this](ListItem *item) { SelectParameterRow(item, true); });
    connect(m_list, &platform::controls::ListView::MouseDown, this,
            [this](int, int, double x, double y) {
                // A double click brings no position, so the press before it records whether it hit
                // a row. Without this, a double click on empty space would open the selected
                // parameter.
                m_mouseDownOnItem = m_list->HitTest(x, y) != nullptr;
            });
    connect(m_list, &platform::controls::ListView::MouseUp, this,
            [this](int button, int, double x, double y) { OnMouseUp(button, x, y); });
    connect(m_list, &platform::controls::ListView::DblClick, this, [this] {
        if (m_mouseDownOnItem && CommandEnabled(cmdParametersProperties))
            EditSelectedParameter();
    });
    connect(m_list, &platform::controls::ListView::KeyDown, this,
            [this](int &keyCode, int shift) { OnKeyDown(keyCode, shift); });
    connect(m_list, &platform::controls::ListView::ColumnClick, this,
            [this](platform::controls::ColumnHeader *column) {
                if (column)
                    OnColumnClick(column->Index());
            });
}

ZEMDocParameters::~ZEMDocParameters() = default;

QPixmap ZEMDocParameters::Picture() const
{
    zemassets::Resource *resource = modGlobal::Resource();
    return resource ? resource->Image16(zemassets::zemResImg16PARAMETERS) : QPixmap();
}

QString ZEMDocParameters::Caption() const
{
    return ViewCaption;
}

void ZEMDocParameters::SetMode(qint32 value)
{
    if (value == m_mode)
        return;
    m_mode = value;
    SetBusy(false);
    emit PropertyChanged(u"Mode"_s);
}

// Stores the group only; list and tab follow with the next FillParameterList().
// RefreshParameters() and Show() go back to the general group first.
void ZEMDocParameters::SetView(qint32 value)
{
    if (value == m_view)
        return;
    m_view = value;
    emit PropertyChanged(u"View"_s);
}

void ZEMDocParameters::SetShowLocked(bool value)
{
    m_showLocked = value;
    emit PropertyChanged(u"ShowLocked"_s);
}

void ZEMDocParameters::Init()
{
    SetControlImages();
    // Set directly, so no PropertyChanged is sent for the starting value.
    m_showLocked = true;
}

std::vector<ViewCommand> ZEMDocParameters::CommandTable() const
{
    return {{false, CommandProperties, zemassets::zemResImg16PROPERTIES, true, true}};
}

std::vector<std::vector<qint32>> ZEMDocParameters::PopupTable() const
{
    return {{cmdParametersProperties}};
}

void ZEMDocParameters::UpdateCommands()
{
    SetCommandEnabled(cmdParametersProperties, true);
}

void ZEMDocParameters::DispatchCommand(qint32 key)
{
    Command(key);
}

// Returns true for every key, also for one it does not handle.
bool ZEMDocParameters::Command(qint32 ParametersCommand)
{
    if (ParametersCommand == cmdParametersProperties)
        EditSelectedParameter();
    return true;
}

// Forgets which groups were read and lets the next fill fit the columns anew. m_currentItem points
// into the list, so it must not outlive the rows. The parameters themselves stay open.
void ZEMDocParameters::ClearParameterList()
{
    m_view = zemParametersViewGeneral;
    m_groupRead.fill(false);
    m_columnsFitted = false;
    m_list->ListItems().Clear();
    m_currentItem = nullptr;
}

// count may be at most 3, the length of the caption and image tables.
void ZEMDocParameters::RebuildTabs(int count)
{
    // Removing and adding tabs may select one; that is no click of the user's.
    m_fillingList = true;
    m_tabs->Tabs().Clear();
    for (int index = 0; index < count; ++index)
        m_tabs->Tabs().Add(0, QString(), TabCaptions[index], TabImages[index]);
    m_fillingList = false;
    LayoutControls();
}

// Returns false without a message when there is no database, and after an error box when opening
// fails. The list has been emptied by then in both cases.
bool ZEMDocParameters::RefreshParameters()
{
    SetBusy(true);
    ClearParameterList();
    bool opened = false;
    if (const auto database = Database()) {
        opened = database->Parameters()->OpenParams(zemPGGeneral);
        if (opened) {
            m_groupRead[0] = true;
            // The default mode offers all three groups; the other modes do without the support
            // tab.
            RebuildTabs(m_mode == zemParametersModeDefault ? 3 : 2);
            FillParameterList();
        } else {
            modZEMError::ShowLastError(database->LastError().get(), TitleError);
        }
    }
    SetBusy(false);
    return opened;
}

// Shows parameters that are already loaded, without asking the server. The argument is the highest
// group: 0 gives one tab, 1 gives two, 2 or more gives three. Those groups are marked as read, so
// a tab click only refills the list.
void ZEMDocParameters::Show(qint32 lNewGroups)
{
    ClearParameterList();
    const int count = lNewGroups > 1 ? 3 : lNewGroups > 0 ? 2 : 1;
    RebuildTabs(count);
    for (int index = 0; index < count; ++index)
        m_groupRead[std::size_t(index)] = true;
    FillParameterList();
    SetBusy(false);
}

void ZEMDocParameters::OnTabClick()
{
    if (m_fillingList)
        return;
    const platform::controls::Tab *tab = m_tabs->SelectedItem();
    const auto database = Database();
    if (!tab || !database)
        return;
    SetBusy(true);
    const int index = tab->Index();
    // The second tab, for example, has index 2 and belongs to group 1. The range check keeps the
    // array access within its three entries.
    bool read = index >= 1 && index <= 3 && m_groupRead[std::size_t(index - 1)];
    if (!read && index >= 1 && index <= 3) {
        read = database->Parameters()->RefreshParams(index - 1);
        if (read)
            m_groupRead[std::size_t(index - 1)] = true;
        else
            modZEMError::ShowLastError(database->LastError().get(), TitleError);
    }
    // After a failed read, m_view and the rows stay with the old group. Its flag stays unset too,
    // so the next click on the tab tries again.
    if (read) {
        m_view = index - 1;
        FillParameterList();
    }
    SetBusy(false);
    if (m_list->isVisible())
        m_list->setFocus();
}

void ZEMDocParameters::FillParameterList()
{
    m_list->ListItems().Clear();
    m_currentItem = nullptr;
    // Selecting the tab may raise its click signal; the flag makes OnTabClick() return at once, as
    // it would otherwise call this method again.
    m_fillingList = true;
    if (m_view + 1 <= m_tabs->Tabs().Count())
        m_tabs->SetSelectedItem(&m_tabs->Tabs().Item(m_view + 1));
    m_fillingList = false;
    const auto database = Database();
    if (!database)
        return;
    const auto parameters = database->Parameters();
    const parameterrules::ListFilter filter{m_mode, m_view, m_showLocked};
    {
        // Holds back repainting while rows are added; the block ends it before the columns are
        // measured.
        platform::controls::ListView::RedrawLock lock(m_list);
        for (qint32 position = 1; position <= parameters->Count(); ++position) {
            const std::shared_ptr<Parameter> parameter = parameters->Item(position);
            if (!parameter
                || !parameterrules::ParameterListed(filter, parameter->Name(), parameter->Group(),
                                                    parameter->Changeable()))
                continue;
            try {
                ListItem &row = m_list->ListItems().Add(
                    parameter->Name(), parameter->Displayname(),
                    parameterrules::ParameterImage16(parameter->Group(), parameter->Changeable()));
                WriteValueColumns(row, *parameter);
                row.SetSubItems(3, parameter->Help());
            } catch (const platform::com::AutomationError &) {
                // A name the list cannot take as a key (a bare number, a repeat) stays out.
            }
        }
    }
    // Only the first fill after ClearParameterList() sets the widths from scratch. Later groups
    // may only widen them.
    if (!m_columnsFitted) {
        FitColumnSize();
        m_columnsFitted = true;
    } else {
        WidenColumns();
    }
    auto &columns = m_list->ColumnHeaders();
    if (Online()) {
        columns.Item(2).SetText(ColumnActiveValue);
    } else {
        columns.Item(2).SetText(ColumnValue);
        // An offline instance has a single value to show, so the column for the new value is
        // hidden by a width of 0.
        columns.Item(3).SetWidth(0);
    }
    // Sorting comes before the selection, so that the first row in name order is selected.
    m_list->SetSorted(true);
    if (m_list->ListItems().Count() > 0)
        SelectParameterRow(&m_list->ListItems().Item(1), false);
}

// A width of 120 grows to 150 if the new texts need 150, stays 120 if they need 90, and a width of
// 0 stays 0.
void ZEMDocParameters::WidenColumns()
{
    // Another group keeps the widths of the first one (a hidden column stays hidden), but its
    // texts are not cut off.
    QList<int> widths;
    for (int column = 0; column < m_list->columnCount(); ++column)
        widths << m_list->columnWidth(column);
    FitColumnSize();
    for (int column = 0; column < widths.size(); ++column) {
        const int fitted = m_list->columnWidth(column);
        m_list->setColumnWidth(column,
                                        widths[column] == 0 ? 0 : qMax(widths[column], fitted));
    }
}

void ZEMDocParameters::WriteValueColumns(ListItem &row, const Parameter &parameter)
{
    const parameterrules::ValueColumns values = parameterrules::ParameterValueColumns(
        parameter, Online(), modCheckCommands::IsOnlineVersion760012(Database().get()));
    row.SetSubItems(1, values.inForce);
    row.SetSubItems(2, values.pending);
}

// A click has already selected its row in the list, so only a call from the code does that here.
// Both ways announce the parameter; a null row just clears the current one.
void ZEMDocParameters::SelectParameterRow(ListItem *row, bool fromClick)
{
    m_currentItem = row;
    if (!row)
        return;
    if (!fromClick)
        m_list->SetSelectedItem(row);
    if (const auto database = Database())
        emit ParameterClick(database->Parameters()->Item(row->Key()));
}

void ZEMDocParameters::EditSelectedParameter()
{
    const auto database = Database();
    if (!database)
        return;
    // Without a current row the first one is taken; an empty list ends the call below.
    if (!m_currentItem && m_list->ListItems().Count() > 0)
        m_currentItem = &m_list->ListItems().Item(1);
    if (!m_currentItem)
        return;
    ListItem *row = m_currentItem;
    const std::shared_ptr<Parameter> parameter = database->Parameters()->Item(row->Key());
    const QString name = parameter->Name();
    // These two are refused only in the default mode, where the message points to the log
    // settings; in other modes they open like any other parameter.
    if (m_mode == zemParametersModeDefault
        && (name == u"LOG_MIRRORED"_s || name == u"LOG_MODE"_s)) {
        platform::win::MsgBox(TextNotAllowed + name + TextNotAllowedEnd + TextNotAllowedHint,
                              platform::win::vbExclamation | platform::win::vbOKOnly,
                              TitleNotAllowed);
        return;
    }
    frmPPGParameter page(window());
    // If the page returns false, neither the row nor the signal follows.
    if (!page.EditParameter(*database, parameter))
        return;
    // The page may have closed over a list that was refilled meanwhile: find the row again.
    if (ListItem *current = m_list->ListItems().Find(parameter->Name()))
        WriteValueColumns(*current, *parameter);
    emit ParameterChange(parameter);
}

void ZEMDocParameters::OnColumnClick(int columnIndex)
{
    // Only the name column sorts, and only its order turns.
    if (columnIndex != 1)
        return;
    // Headers count from 1, while SortByColumn() gets the name column as 0.
    zemcommon::modListViewUtil::SortByColumn(m_list, 0);
}

void ZEMDocParameters::OnKeyDown(int keyCode, int shift)
{
    if (shift != 0)
        return;
    if (keyCode == KeyEnter) {
        if (CommandEnabled(cmdParametersProperties))
            EditSelectedParameter();
    } else if (keyCode == KeyF5) {
        // Reads everything again, so the list returns to the first tab.
        RefreshParameters();
    }
}

void ZEMDocParameters::OnMouseUp(int button, double x, double y)
{
    if (button != RightButton || !m_list->HitTest(x, y) || !POP())
        return;
    // Menus count from 1, so at least one must exist before the first is shown.
    if (POP()->PopupMenus() && POP()->PopupMenus()->Count() >= 1)
        POP()->Show(1);
}

void ZEMDocParameters::Reset()
{
    // Closed first, as this needs the database; the base class resets its own part last.
    if (const auto database = Database())
        database->Parameters()->CloseParams();
    ClearParameterList();
    ZEMDocView::Reset();
}

void ZEMDocParameters::ReadProperties(const platform::com::PropertyBag &bag)
{
    modGlobal::ReadViewProperties(bag, *this);
    ReadNumber(bag, u"Mode"_s, [this](qint32 value) { SetMode(value); });
    ReadNumber(bag, u"View"_s, [this](qint32 value) { SetView(value); });
    // A missing entry counts as true. A value that cannot become a bool leaves the flag as it is.
    const QVariant locked = bag.ReadProperty(u"ShowLocked"_s, true);
    if (locked.canConvert<bool>())
        SetShowLocked(locked.toBool());
}

void ZEMDocParameters::WriteProperties(platform::com::PropertyBag &bag) const
{
    modGlobal::WriteViewProperties(bag, *this);
    // The last argument is the default of the property; for ShowLocked it must match the one used
    // in reading.
    bag.WriteProperty(u"Mode"_s, m_mode, 0);
    bag.WriteProperty(u"View"_s, m_view, 0);
    bag.WriteProperty(u"ShowLocked"_s, m_showLocked, true);
}

} // namespace zemviews
