/*
 * Owns the commands and turns accelerators and forwarded entry events into ItemClick and
 * ItemSelect, until CleanUp drops the commands and KeyDown has nothing left to match.
 */
#include "commands/CommandList.h"

namespace zemcommands {

CommandList::CommandList(QObject *parent)
    : QObject(parent)
    , m_commandItems(std::make_unique<zemcommands::CommandItems>())
{
    m_commandItems->SetCommandList(this);
}

CommandList::~CommandList()
{
    CleanUp();
}

bool CommandList::KeyDown(qint16 KeyCode, qint16 Shift)
{
    if (!m_commandItems)
        return false;
    for (const std::shared_ptr<CommandItem> &item : *m_commandItems) {
        if (item->KeyCode() != KeyCode || item->Shift() != Shift)
            continue;
        if (!item->Enabled())
            return false;
        // The return follows at once, so the loop does not go on over a collection that a slot may
        // have changed.
        emit ItemClick(item.get());
        return true;
    }
    return false;
}

void CommandList::EventItemSelect(CommandItem *Item)
{
    if (Item && Item->Enabled())
        emit ItemSelect(Item);
}

void CommandList::EventItemClick(CommandItem *Item)
{
    if (Item && Item->Enabled())
        emit ItemClick(Item);
}

void CommandList::CleanUp()
{
    // Already null on a second call, as when the destructor runs after the host's own CleanUp.
    if (m_commandItems)
        m_commandItems->CleanUp();
    m_commandItems.reset();
    m_imageList = nullptr;
}

} // namespace zemcommands
