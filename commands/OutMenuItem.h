#pragma once

#include "commands/CommandEntry.h"

#include <memory>

namespace zemcommands {

class CommandItem;
class OutMenu;
class OutMenuItems;

// A group button of the sidebar menu, or one entry of a group, with its place on the surface
// it is drawn on. Owned by its collection; registered with its command.
class OutMenuItem final : public CommandEntry
{
public:
    OutMenuItem();
    ~OutMenuItem() override;

    std::shared_ptr<zemcommands::CommandItem> CommandItem() const { return m_commandItem; }
    void SetCommandItem(std::shared_ptr<zemcommands::CommandItem> item)
    {
        m_commandItem = std::move(item);
    }
    // The entries, created on first read.
    zemcommands::OutMenuItems *OutMenuItems();
    bool HasEntries() const;
    OutMenuItem *Parent() const { return m_parent; }
    qint32 Index() const { return m_index; }
    qint32 Key() const override { return m_key; }
    void CleanUp();

    // Library-internal.
    void SetParent(OutMenuItem *parent) { m_parent = parent; }
    void SetIndex(qint32 index) { m_index = index; }
    zemcommands::OutMenu *OutMenu() const { return m_outMenu; }
    void SetOutMenu(zemcommands::OutMenu *menu) { m_outMenu = menu; }
    bool IsButton() const { return m_isButton; }
    void SetIsButton(bool isButton) { m_isButton = isButton; }
    bool Selected() const { return m_selected; }
    // Selecting a group whose command is hidden shows the command.
    void SetSelected(bool selected);
    qint16 Left() const { return m_left; }
    qint16 Top() const { return m_top; }
    qint16 Width() const { return m_width; }
    qint16 Height() const { return m_height; }
    void SetLeft(qint16 v) { m_left = v; }
    void SetTop(qint16 v) { m_top = v; }
    void SetWidth(qint16 v) { m_width = v; }
    void SetHeight(qint16 v) { m_height = v; }
    qint32 Right() const { return m_left + m_width - 1; }
    qint32 Bottom() const { return m_top + m_height - 1; }
    bool IsVisible() const;
    qint32 ItemType() const;
    void RefreshEnabled() override;
    void RefreshVisible() override;

private:
    std::shared_ptr<zemcommands::CommandItem> m_commandItem;
    std::unique_ptr<zemcommands::OutMenuItems> m_items;
    OutMenuItem *m_parent = nullptr;
    zemcommands::OutMenu *m_outMenu = nullptr;
    qint32 m_index = 0;
    qint32 m_key = 0;
    bool m_isButton = false;
    bool m_selected = false;
    qint16 m_left = 0;
    qint16 m_top = 0;
    qint16 m_width = 0;
    qint16 m_height = 0;
};

} // namespace zemcommands
