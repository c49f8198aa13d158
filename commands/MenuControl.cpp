/*
 * Finds the entry behind a menu action and turns highlights, check toggles and typed letters into
 * effects on it and its command. An action carries its entry's id as data, and the registry
 * resolves it. Selection works only while hooked, and after ReleaseReferences lookups find
 * nothing.
 */
#include "commands/MenuControl.h"

#include <QAction>
#include <QCoreApplication>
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
    // An id alone is not enough: a removed action lives on until its deferred deletion, and a
    // window's own action may carry a number too.
    return entry && entry->Action() == action && entry->CommandItem() ? entry : nullptr;
}

void MenuControl::SelectEntry(const QAction *action)
{
    if (!m_hooked || !action || action->menu() || action->isSeparator())
        return;
    const std::shared_ptr<MenuItem> entry = EntryOf(action);
    // A submenu with nothing to show is detached from its action, so the menu() test above misses
    // it and the entry itself is asked.
    if (!entry || entry->CommandItem()->ItemType() == cmdTypeSeperator || entry->OpensSubMenu())
        return;
    // Holds the command through the first signal, whose receivers may release the entry.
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

void MenuControl::AttachMenu(QMenu *menu)
{
    menu->installEventFilter(this);
}

bool MenuControl::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        if (auto *menu = qobject_cast<QMenu *>(watched))
            return MnemonicKey(menu, *static_cast<QKeyEvent *>(event));
    }
    return QObject::eventFilter(watched, event);
}

bool MenuControl::MnemonicKey(QMenu *menu, const QKeyEvent &key)
{
    // The keypad flag is dropped so that a keypad digit counts as a mnemonic; Ctrl and Meta
    // combinations are left to the menu.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if ((modifiers & ~(Qt::ShiftModifier | Qt::AltModifier)) || key.text().size() != 1
        || !key.text().at(0).isLetterOrNumber())
        return false;
    // Upper case makes "a" match the mnemonic of "Save &as...".
    const qint16 typed = static_cast<qint16>(key.text().at(0).toUpper().unicode());
    for (QAction *action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        const std::shared_ptr<MenuItem> entry = EntryOf(action);
        if (!entry || entry->CommandItem()->Mnemonic() != typed)
            continue;
        // The menu's own Enter runs the entry, or opens its submenu, as a choice by key does.
        menu->setActiveAction(action);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &enter);
        return true;
    }
    return false;
}

void MenuControl::ReleaseReferences()
{
    // The entries are cleaned up before the registry goes; a second call finds none and does no
    // harm.
    if (m_menuAllItems)
        m_menuAllItems->CleanUp();
    m_menuAllItems.reset();
    m_commandList.reset();
    m_imageList = nullptr;
}

} // namespace zemcommands
