/*
 * Keeps one menu level as a vector of entries that are also chained by weak previous and next
 * links, and turns it into a live menu on demand. An insertion builds the entry, links it into
 * vector and chain, then registers it with its command, and takes the link back if that throws.
 * Create puts the entries into a menu and the owner's MenuAllItems, and Destroy reverses both;
 * m_built tells them which state the level is in. Removal empties the vector first and cleans the
 * entries up from a local copy.
 */
#include "commands/MenuItems.h"

#include "commands/CommandItem.h"
#include "commands/CommandList.h"
#include "commands/LinkedItems.h"
#include "commands/MenuAllItems.h"
#include "commands/MenuItem.h"
#include "commands/MenuOwner.h"

#include "platform/com/AutomationError.h"

#include <QMenu>
#include <QMenuBar>

namespace zemcommands {

namespace {

// Looks the key up before removing it, so an entry whose link is already gone, or that has no
// command, passes without a Remove call.
void Unregister(const MenuItem &entry)
{
    const std::shared_ptr<CommandItem> command = entry.CommandItem();
    if (!command)
        return;
    const QString key = LinkedItems::KeyOf(entry.Key());
    if (command->LinkedItems()->Exists(key))
        command->LinkedItems()->Remove(key);
}

} // namespace

// The refresh lambda holds a raw this, and a menu supplied by the caller can outlive the level, so
// the connection has to end here.
MenuItems::~MenuItems()
{
    QObject::disconnect(m_refreshConnection);
}

std::shared_ptr<MenuItem> MenuItems::Item(qint32 index) const
{
    // Position 1 reads m_items[0]; 0 and Count() + 1 both throw.
    if (index < 1 || index > Count())
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return m_items[index - 1];
}

std::shared_ptr<MenuItem> MenuItems::Add(qint32 CommandKey)
{
    const std::shared_ptr<CommandList> list = m_owner ? m_owner->CommandList() : nullptr;
    if (!list || !list->CommandItems())
        throw platform::com::AutomationError::ObjectNotSet();
    return AddCommandItem(list->CommandItems()->Item(CommandKey));
}

std::shared_ptr<MenuItem> MenuItems::AddCommandItem(const std::shared_ptr<CommandItem> &oCommandItem,
                                                    const QString &sTag)
{
    qint32 before = 0;
    qint32 after = 0;
    return AddCommandItem(oCommandItem, sTag, before, after);
}

std::shared_ptr<MenuItem> MenuItems::AddCommandItem(const std::shared_ptr<CommandItem> &oCommandItem,
                                                    const QString &sTag, qint32 &lBefore,
                                                    qint32 &lAfter)
{
    if (!oCommandItem)
        throw platform::com::AutomationError::ObjectRequired();
    // Checked before the entry exists, so a bad position changes neither level nor command. A
    // positive lBefore wins and lAfter is then not looked at. With three entries lBefore 4 throws,
    // while lAfter 3 is valid and appends.
    if ((lBefore > 0 && lBefore > Count()) || (lBefore <= 0 && lAfter > Count()))
        throw platform::com::AutomationError::SubscriptOutOfRange();
    const std::shared_ptr<MenuItem> entry = NewEntry(oCommandItem, sTag);
    // Advancing the position keeps a run of calls in call order. In A, B, C with lBefore 2, X goes
    // to offset 1 and lBefore becomes 3, which is still B; the next insert, Y, gives A, X, Y, B,
    // C.
    if (lBefore > 0) {
        Link(entry, lBefore - 1);
        ++lBefore;
    } else if (lAfter <= 0) {
        Link(entry, Count());
    } else {
        Link(entry, lAfter);
        ++lAfter;
    }
    Register(entry);
    return entry;
}

std::shared_ptr<MenuItem> MenuItems::NewEntry(const std::shared_ptr<CommandItem> &command,
                                              const QString &tag)
{
    auto entry = std::make_shared<MenuItem>();
    entry->SetCommandItem(command);
    entry->SetParent(m_owner);
    entry->SetTag(tag);
    return entry;
}

// Stores the entry at the offset and links it with its new neighbours both ways.
void MenuItems::Link(const std::shared_ptr<MenuItem> &entry, qsizetype offset)
{
    // Both neighbours are read before the insert, which shifts the offsets. Offset 0 has no
    // previous entry and offset Count() no next one.
    const std::shared_ptr<MenuItem> previous = offset > 0 ? m_items[offset - 1] : nullptr;
    const std::shared_ptr<MenuItem> next = offset < Count() ? m_items[offset] : nullptr;
    entry->SetPrevItem(previous);
    entry->SetNextItem(next);
    if (previous)
        previous->SetNextItem(entry);
    if (next)
        next->SetPrevItem(entry);
    m_items.insert(m_items.begin() + offset, entry);
}

void MenuItems::Register(const std::shared_ptr<MenuItem> &entry)
{
    try {
        entry->CommandItem()->LinkedItems()->Add(entry, cmdItemClassMenuItem);
    } catch (...) {
        // Keep the level as it was: unlink the entry again.
        const std::shared_ptr<MenuItem> previous = entry->PrevItem();
        const std::shared_ptr<MenuItem> next = entry->NextItem();
        if (previous)
            previous->SetNextItem(next);
        if (next)
            next->SetPrevItem(previous);
        // Compares pointers, so another entry for the same command stays in the level.
        std::erase(m_items, entry);
        throw;
    }
}

QWidget *MenuItems::Create(QWidget *hPrevMenu, bool bTopItems, bool bPopup)
{
    // A repeated call ignores its arguments and returns the existing menu, or nullptr if that menu
    // has been deleted meanwhile.
    if (m_built)
        return m_menuHandle;
    if (!m_owner || !m_owner->MenuAllItems())
        return nullptr;
    m_built = true;
    if (hPrevMenu)
        m_menuHandle = hPrevMenu;
    else if (bTopItems && !bPopup)
        m_menuHandle = new QMenuBar;
    else
        m_menuHandle = new QMenu;
    if (auto *menu = qobject_cast<QMenu *>(m_menuHandle.data())) {
        // With the menu as context object, Qt drops the connection when the menu dies first. A
        // QMenuBar fails the cast and gets neither this connection nor AttachMenu.
        m_refreshConnection = QObject::connect(menu, &QMenu::aboutToShow, menu,
                                               [this] { RefreshEntries(); });
        m_owner->AttachMenu(menu);
    }
    for (qsizetype i = 0; i < Count(); ++i) {
        const std::shared_ptr<MenuItem> &entry = m_items[i];
        entry->SetMenuHandle(m_menuHandle);
        entry->SetTopItem(bTopItems);
        // Zero-based, unlike the positions that Item takes.
        entry->SetPosition(static_cast<qint32>(i));
        m_owner->MenuAllItems()->Add(entry);
        entry->InsertIntoMenu();
    }
    return m_menuHandle;
}

void MenuItems::Destroy(QWidget *hPrevMenu)
{
    if (!m_built)
        return;
    m_built = false;
    // Kept aside because m_menuHandle is cleared before the menu is deleted; nullptr when the menu
    // is already gone.
    QWidget *menu = m_menuHandle;
    QObject::disconnect(m_refreshConnection);
    for (const std::shared_ptr<MenuItem> &entry : m_items) {
        entry->RemoveFromMenu();
        if (m_owner && m_owner->MenuAllItems() && m_owner->MenuAllItems()->Exists(entry->CommandId()))
            m_owner->MenuAllItems()->Remove(*entry);
        entry->SetMenuHandle(nullptr);
        entry->SetTopItem(false);
        entry->SetPosition(0);
        entry->SetCommandId(0);
    }
    m_menuHandle = nullptr;
    // A level built into a caller's menu must be destroyed with that same menu as argument, or the
    // menu is deleted here.
    if (menu && menu != hPrevMenu) {
        // Later: the menu may be the one whose signal is being delivered.
        menu->hide();
        menu->deleteLater();
    }
}

void MenuItems::Clear()
{
    // The level is already empty while the entries are cleaned up, and the local vector keeps them
    // alive until the loop is done.
    const std::vector<std::shared_ptr<MenuItem>> items = std::exchange(m_items, {});
    for (const std::shared_ptr<MenuItem> &entry : items) {
        Unregister(*entry);
        entry->CleanUp();
    }
}

void MenuItems::ClearByTag(const QString &sTag)
{
    std::vector<std::shared_ptr<MenuItem>> kept;
    const std::vector<std::shared_ptr<MenuItem>> items = std::exchange(m_items, {});
    for (const std::shared_ptr<MenuItem> &entry : items) {
        if (entry->Tag() != sTag) {
            kept.push_back(entry);
            continue;
        }
        // Links are mended one entry at a time, which also covers neighbours leaving together:
        // taking B and C out of A, B, C, D first joins A to C, then A to D.
        const std::shared_ptr<MenuItem> previous = entry->PrevItem();
        const std::shared_ptr<MenuItem> next = entry->NextItem();
        if (previous)
            previous->SetNextItem(next);
        if (next)
            next->SetPrevItem(previous);
        Unregister(*entry);
        entry->CleanUp();
    }
    m_items = std::move(kept);
}

// Makes no Unregister call, unlike Clear, and drops the owner: a later Add throws the
// object-not-set error.
void MenuItems::CleanUp()
{
    const std::vector<std::shared_ptr<MenuItem>> items = std::exchange(m_items, {});
    for (const std::shared_ptr<MenuItem> &entry : items)
        entry->CleanUp();
    m_owner = nullptr;
}

// A shown menu reads its entries afresh, as a drawn menu would.
void MenuItems::RefreshEntries()
{
    for (const std::shared_ptr<MenuItem> &entry : m_items)
        entry->RefreshDisplay();
}

} // namespace zemcommands
