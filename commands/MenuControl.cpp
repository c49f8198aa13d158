#include "commands/MenuControl.h"

#include <QAction>
#include <QMenu>

namespace zemcommands {

MenuControl::MenuControl(QObject *parent)
    : QObject(parent)
    , m_menuAllItems(std::make_unique<zemcommands::MenuAllItems>())
{}

MenuControl::~MenuControl() = default;

void MenuControl::SetCommandList(std::shared_ptr<zemcommands::CommandList> list)
{
    m_commandList = std::move(list);
    if (!m_commandList)
        throw platform::com::AutomationError::ObjectRequired();
    m_imageList = m_commandList->ImageList();
}

std::shared_ptr<MenuItem> MenuControl::EntryOf(const QAction *action) const
{
    if (!action || !m_menuAllItems)
        return nullptr;
    bool isNumber = false;
    const qint32 id = action->data().toInt(&isNumber);
    if (!isNumber || !m_menuAllItems->Exists(id))
        return nullptr;
    std::shared_ptr<MenuItem> entry = m_menuAllItems->Item(id);
    return entry && entry->Action() == action && entry->CommandItem() ? entry : nullptr;
}

void MenuControl::SelectEntry(const QAction *action)
{
    if (!m_hooked || !action || action->menu() || action->isSeparator())
        return;
    const std::shared_ptr<MenuItem> entry = EntryOf(action);
    if (!entry || entry->CommandItem()->ItemType() == cmdTypeSeperator)
        return;
    const std::shared_ptr<zemcommands::CommandItem> command = entry->CommandItem();
    RaiseEventItemSelect(entry.get());
    command->EventItemSelect();
}

void MenuControl::ToggleChecked(MenuItem &entry)
{
    zemcommands::CommandItem &command = *entry.CommandItem();
    if (command.ItemType() != cmdTypeCheck)
        return;
    command.SetChecked(command.Checked() == cmdItemChecked ? cmdItemUnchecked : cmdItemChecked);
    entry.RefreshDisplay();
}

void MenuControl::ReleaseReferences()
{
    if (m_menuAllItems)
        m_menuAllItems->CleanUp();
    m_menuAllItems.reset();
    m_commandList.reset();
    m_imageList = nullptr;
}

} // namespace zemcommands
