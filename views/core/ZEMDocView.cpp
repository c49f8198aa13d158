/*
 * Carries the shared behaviour of document views: it fills a host's command list from the derived
 * view's table, turns menu clicks, keys and mouse events into command keys and passes these to
 * DispatchCommand. A row's position in the table is its key throughout: in the command list, in
 * the popups and in the enabling calls. SetBusy is the hub for enabling, and a list click can run
 * it too. AttachList creates the popup, so it must run before SetCommandList for the popup menus
 * to be built.
 */
#include "views/core/ZEMDocView.h"

#include "assets/Resource.h"
#include "commands/CommandConstants.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/Popup.h"
#include "commands/PopupMenu.h"
#include "commands/PopupMenus.h"
#include "objects/session/Database.h"
#include "common/modListViewUtil.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ImageList.h"
#include "views/core/modGlobal.h"
#include "views/core/modZEMError.h"

#include <QResizeEvent>

#include <utility>

namespace zemviews {

namespace {
const QString ErrorTitle = QStringLiteral("Error");
// Key codes and the button number are compared with what the list view's KeyDown and MouseUp
// signals deliver.
constexpr int KeyEnter = 13;
constexpr int KeyDelete = 46;
constexpr int KeyF5 = 116;
constexpr int RightButton = 2;
} // namespace

ZEMDocView::ZEMDocView(QWidget *parent)
    : QWidget(parent)
{
    // The library starts up with its first view.
    thread_local bool started = false;
    // The flag is per thread and is set before Main runs, so the first view on each thread calls
    // Main, and a view built during that call would not call it again.
    if (!std::exchange(started, true))
        modGlobal::Main();
}

ZEMDocView::~ZEMDocView()
{
    // The command list is shared and may outlive the view. QObject's own destructor would cut the
    // connection too, but only after the members of this class are gone.
    QObject::disconnect(m_itemClickConnection);
}

void ZEMDocView::SetDatabase(std::shared_ptr<zemobjects::Database> database)
{
    m_database = std::move(database);
}

void ZEMDocView::SetCommandList(std::shared_ptr<zemcommands::CommandList> commandList)
{
    // Cutting the old connection first keeps a replaced list from still dispatching here, and
    // keeps a list that is set twice from dispatching each click twice.
    QObject::disconnect(m_itemClickConnection);
    m_commandList = commandList;
    if (!commandList) {
        if (m_popup && m_popup->PopupMenus())
            m_popup->PopupMenus()->Clear();
        return;
    }
    m_itemClickConnection = connect(commandList.get(), &zemcommands::CommandList::ItemClick, this,
                                    &ZEMDocView::OnItemClick);
    AddCommandItems();
    if (!m_popup)
        return;
    m_popup->SetCommandList(commandList);
    zemcommands::PopupMenus *menus = m_popup->PopupMenus();
    if (!menus)
        return;
    menus->Clear();
    // Menus are numbered from 1 in table order, and ListMouseUp relies on that: the first row is
    // for empty space, the second for items. The Clear above restarts the numbering.
    for (const std::vector<qint32> &keys : PopupTable()) {
        const std::shared_ptr<zemcommands::PopupMenu> menu = menus->Add();
        for (qint32 key : keys)
            menu->MenuItems()->Add(key);
    }
}

void ZEMDocView::AddCommandItems()
{
    if (!m_commandList || !m_commandList->CommandItems())
        return;
    zemassets::Resource *resource = modGlobal::Resource();
    const std::vector<ViewCommand> table = CommandTable();
    for (qsizetype key = 0; key < static_cast<qsizetype>(table.size()); ++key) {
        const ViewCommand &row = table[key];
        // The image argument counts as omitted for a separator, a negative image number or when
        // there is no Resource. Image number 0 is looked up like any other.
        QVariant image = platform::com::MissingValue();
        if (!row.separator && row.image >= 0 && resource)
            image = static_cast<int>(resource->Image16ID(row.image));
        // Separators use up a key as well: in a table of two commands, a separator and a command,
        // the last one has key 3. A separator's own caption, enabled and visible fields are
        // ignored.
        m_commandList->CommandItems()->Add(
            row.separator ? zemcommands::cmdTypeSeperator : zemcommands::cmdTypeDefault,
            static_cast<qint32>(key), row.separator ? QString() : row.caption, image,
            row.separator ? true : row.enabled, row.separator ? true : row.visible, 0, 0);
    }
}

void ZEMDocView::SetAppearance(qint16 value)
{
    m_appearance = value;
    emit PropertyChanged(QStringLiteral("Appearance"));
}

void ZEMDocView::SetBorderStyle(qint16 value)
{
    m_borderStyle = value;
    emit PropertyChanged(QStringLiteral("BorderStyle"));
}

void ZEMDocView::SetEnabled(bool value)
{
    setEnabled(value);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void ZEMDocView::Init()
{
    // Only a list attached before this call gets the icons.
    if (m_listView && modGlobal::Resource())
        m_listView->SetSmallIcons(modGlobal::Resource()->ImageList16());
}

void ZEMDocView::FitColumnSize()
{
    zemcommon::modListViewUtil::AutoSizeColumns(m_listView, true, false, 0);
}

void ZEMDocView::Reset()
{
    m_database.reset();
    QObject::disconnect(m_itemClickConnection);
    m_commandList.reset();
    // The list owns the item, so the pointer is dropped before the list is cleared.
    m_selectedItem = nullptr;
    m_mouseDownHit = false;
    if (m_listView)
        m_listView->ListItems().Clear();
}

void ZEMDocView::CleanUp()
{
    if (m_popup)
        m_popup->CleanUp();
}

void ZEMDocView::SetBusy(bool bBusy)
{
    if (bBusy)
        modGlobal::RaiseActionBegin();
    else
        modGlobal::RaiseActionComplete(false);
    if (!m_commandList || !m_commandList->CommandItems())
        return;
    if (bBusy) {
        const std::vector<ViewCommand> table = CommandTable();
        for (qsizetype key = 0; key < static_cast<qsizetype>(table.size()); ++key) {
            // Separators keep their enabled state through a busy phase.
            if (!table[key].separator)
                SetCommandEnabled(static_cast<qint32>(key), false);
        }
    } else {
        // The state before the busy phase is not saved; the derived view works it out anew. Calls
        // are not counted either, so a single SetBusy(false) ends any number of SetBusy(true)
        // calls.
        UpdateCommands();
    }
    SetEnabled(!bBusy);
}

bool ZEMDocView::RunBusy(const std::function<bool()> &action)
{
    SetBusy(true);
    const bool done = action();
    // Without a Database a failure is reported through the return value alone.
    if (!done && m_database)
        modZEMError::ShowLastError(m_database->LastError().get(), ErrorTitle);
    SetBusy(false);
    return done;
}

void ZEMDocView::SetCommandEnabled(qint32 key, bool enabled)
{
    if (!m_commandList || !m_commandList->CommandItems())
        return;
    try {
        if (const auto item = m_commandList->CommandItems()->Item(key))
            item->SetEnabled(enabled);
    } catch (const platform::com::AutomationError &) {
        // The host's list lacks the key: nothing to switch.
    }
}

// A missing list, key or item counts as disabled, so RunCommandIfEnabled needs no further checks.
bool ZEMDocView::CommandEnabled(qint32 key) const
{
    if (!m_commandList || !m_commandList->CommandItems())
        return false;
    try {
        const auto item = m_commandList->CommandItems()->Item(key);
        return item && item->Enabled();
    } catch (const platform::com::AutomationError &) {
        return false;
    }
}

bool ZEMDocView::RunCommandIfEnabled(qint32 key)
{
    // The default key -1 of a view without a Properties or Delete command stops here. A result of
    // true means that the command was dispatched, not that it succeeded.
    if (key < 0 || !CommandEnabled(key))
        return false;
    DispatchCommand(key);
    return true;
}

void ZEMDocView::OnItemClick(zemcommands::CommandItem *item)
{
    if (item)
        DispatchCommand(item->Key());
}

void ZEMDocView::AttachList(platform::controls::ListView *listView)
{
    using platform::controls::ListView;
    // Attaching the same list again would double its connections and run each handler twice.
    if (m_listView == listView)
        return;
    if (m_listView)
        QObject::disconnect(m_listView, nullptr, this, nullptr);
    m_listView = listView;
    m_selectedItem = nullptr;
    // The popup is created once, even when no list is given, and later lists share it.
    if (!m_popup)
        m_popup = new zemcommands::Popup(this);
    if (!listView)
        return;
    if (listView->parentWidget() != this)
        listView->setParent(this);
    listView->setGeometry(rect());
    connect(listView, &ListView::MouseDown, this,
            [this](int button, int shift, double x, double y) {
                Q_UNUSED(button);
                Q_UNUSED(shift);
                ListMouseDown(m_listView && m_listView->HitTest(x, y) != nullptr);
            });
    connect(listView, &ListView::MouseUp, this,
            [this](int button, int, double, double) { ListMouseUp(button); });
    connect(listView, &ListView::ItemClick, this, &ZEMDocView::ListItemClicked);
    connect(listView, &ListView::DblClick, this, &ZEMDocView::ListDblClick);
    // The signal passes the key code by reference, but the handler takes a copy, so the list sees
    // its code unchanged.
    connect(listView, &ListView::KeyDown, this,
            [this](int &keyCode, int shift) { ListKeyDown(keyCode, shift); });
    connect(listView, &ListView::ColumnClick, this,
            [this](platform::controls::ColumnHeader *column) {
                if (column)
                    ListColumnClick(column->SubItemIndex());
            });
}

platform::controls::ListItem *ZEMDocView::SelectedListItem() const
{
    // An item the list has dropped since is no selection any more.
    if (!m_selectedItem || !m_listView || m_listView->indexOfTopLevelItem(m_selectedItem) < 0)
        return nullptr;
    return m_selectedItem;
}

void ZEMDocView::ListMouseDown(bool itemHit)
{
    m_mouseDownHit = itemHit;
}

void ZEMDocView::ListMouseUp(int button)
{
    if (button != RightButton || !m_popup || !m_popup->PopupMenus())
        return;
    // The hit comes from the press, not the release: pressing on an item and releasing beside it
    // still picks popup 2. A view with a single menu shows nothing on items.
    const int index = m_mouseDownHit ? 2 : 1;
    if (m_popup->PopupMenus()->Count() >= index)
        m_popup->Show(index);
}

void ZEMDocView::ListItemClicked(platform::controls::ListItem *item)
{
    // The item is stored first, so that ListItemClick and the UpdateCommands run by SetBusy(false)
    // already see the new selection.
    m_selectedItem = item;
    ListItemClick(item);
    if (SelectionEnablesCommands())
        SetBusy(false);
}

void ZEMDocView::ListDblClick()
{
    // DblClick carries no position, so the hit stored by the last MouseDown decides.
    if (m_mouseDownHit)
        RunCommandIfEnabled(PropertiesCommandKey());
}

void ZEMDocView::ListKeyDown(int keyCode, int shift)
{
    if (shift != 0)
        return;
    // Enter and Delete need their command to be enabled; F5 calls Refresh directly and works
    // without a command list.
    if (keyCode == KeyEnter)
        RunCommandIfEnabled(PropertiesCommandKey());
    else if (keyCode == KeyDelete)
        RunCommandIfEnabled(DeleteCommandKey());
    else if (keyCode == KeyF5)
        Refresh();
}

void ZEMDocView::ListColumnClick(int columnIndex)
{
    zemcommon::modListViewUtil::SortByColumn(m_listView, columnIndex);
}

void ZEMDocView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_listView)
        m_listView->setGeometry(rect());
}

} // namespace zemviews
