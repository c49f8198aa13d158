#pragma once

#include "commands/CommandEntry.h"

#include <QAction>
#include <QPointer>

#include <memory>

namespace zemcommands {

class CommandItem;
class ToolBar;

// One button of a toolbar: the command it shows, registered among the command's linked
// items so that Enabled, Visible and Value changes reach the button. Owned by ToolbarItems.
class ToolbarItem final : public CommandEntry
{
public:
    ToolbarItem();

    std::shared_ptr<zemcommands::CommandItem> CommandItem() const { return m_commandItem; }
    void SetCommandItem(std::shared_ptr<zemcommands::CommandItem> item)
    {
        m_commandItem = std::move(item);
    }
    qint32 Key() const override { return m_key; }
    void CleanUp();

    // Library-internal.
    ToolBar *Owner() const { return m_owner; }
    void SetOwner(ToolBar *owner) { m_owner = owner; }
    // The inner toolbar's button; nullptr once it is gone.
    QAction *ToolbarButton() const { return m_button; }
    void SetToolbarButton(QAction *button) { m_button = button; }
    void RefreshEnabled() override;
    void RefreshVisible() override;
    void RefreshValue() override;
    void RefreshChecked() override;

    // Sets a button's pressed state from a command's Checked or Value: 0 unpressed,
    // 1 pressed, anything else leaves it.
    static void ApplyValue(QAction *button, qint32 value);

private:
    std::shared_ptr<zemcommands::CommandItem> m_commandItem;
    ToolBar *m_owner = nullptr;
    QPointer<QAction> m_button;
    qint32 m_key = 0;
};

} // namespace zemcommands
