#pragma once

#include "commands/CommandEntry.h"

#include <QPointer>

#include <memory>

namespace zemcommands {

class Button;
class CommandItem;

// A command button's registration with its command: the command model's pushes redraw the
// button. Owned by its Button.
class ButtonItem final : public CommandEntry
{
public:
    ButtonItem();

    std::shared_ptr<zemcommands::CommandItem> CommandItem() const { return m_commandItem; }
    void SetCommandItem(std::shared_ptr<zemcommands::CommandItem> item)
    {
        m_commandItem = std::move(item);
    }
    qint32 Key() const override { return m_key; }
    void CleanUp() { m_commandItem.reset(); }

    // Library-internal.
    zemcommands::Button *Button() const { return m_button; }
    void SetButton(zemcommands::Button *button) { m_button = button; }
    // Draws the button not pressed.
    void Refresh() override;

private:
    std::shared_ptr<zemcommands::CommandItem> m_commandItem;
    QPointer<zemcommands::Button> m_button;
    qint32 m_key = 0;
};

} // namespace zemcommands
