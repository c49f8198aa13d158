/*
 * Builds toolbar buttons from command items and keeps each button in step with its command.
 * ToolbarItems::AddCommandItem has the owning toolbar create the button, copies the command's
 * state onto it, then links a ToolbarItem to the command. From then on the item's Refresh methods
 * copy single properties from command to button. Clear undoes both halves, buttons and links, and
 * needs the owner that CleanUp drops.
 */
#include "commands/ToolbarItems.h"

#include "commands/CommandBars.h"
#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/LinkedItems.h"
#include "commands/ToolBar.h"
#include "commands/VariantIndex_p.h"

#include "platform/com/Missing.h"
#include "platform/controls/ImageList.h"

#include <QAction>

namespace zemcommands {

ToolbarItem::ToolbarItem()
    : m_key(NextItemKey())
{}

// Lets go of command and button without deleting either; the Refresh methods do nothing
// afterwards. The key stays.
void ToolbarItem::CleanUp()
{
    m_owner = nullptr;
    m_commandItem.reset();
    m_button = nullptr;
}

void ToolbarItem::RefreshEnabled()
{
    // The QPointer turns null when the button is destroyed elsewhere, so a late notification from
    // the command is ignored.
    if (m_button && m_commandItem)
        m_button->setEnabled(m_commandItem->Enabled());
}

void ToolbarItem::RefreshVisible()
{
    if (m_button && m_commandItem)
        m_button->setVisible(m_commandItem->Visible());
}

void ToolbarItem::RefreshValue()
{
    if (m_button && m_commandItem)
        ApplyValue(m_button, m_commandItem->Value());
}

void ToolbarItem::RefreshChecked()
{
    if (m_button && m_commandItem)
        ApplyValue(m_button, m_commandItem->Checked());
}

void ToolbarItem::ApplyValue(QAction *button, qint32 value)
{
    if (value == cmdItemUnpressed || value == cmdItemPressed)
        button->setChecked(value == cmdItemPressed);
}

std::shared_ptr<ToolbarItem> ToolbarItems::Item(const QVariant &index) const
{
    return m_items.Item(detail::PositionIndex(index));
}

std::shared_ptr<ToolbarItem> ToolbarItems::Add(const QVariant &CommandKey)
{
    if (!m_owner || !m_owner->CommandList() || !m_owner->CommandList()->CommandItems())
        return nullptr;
    // The key is converted to a number first, so the text "3" looks up 3, while text that is no
    // number throws.
    const std::shared_ptr<CommandItem> command
        = m_owner->CommandList()->CommandItems()->Item(detail::PositionIndex(CommandKey));
    return command ? AddCommandItem(command) : nullptr;
}

std::shared_ptr<ToolbarItem>
ToolbarItems::AddCommandItem(const std::shared_ptr<CommandItem> &oCommandItem)
{
    if (!oCommandItem || !m_owner)
        return nullptr;
    const QString caption = m_owner->ShowCaptions() ? oCommandItem->Caption() : QString();
    qint32 style = ToolBar::tbrDefault;
    switch (oCommandItem->ItemType()) {
    case cmdTypeCheck: style = ToolBar::tbrCheck; break;
    case cmdTypeSeperator: style = ToolBar::tbrSeparator; break;
    case cmdTypeGroup: style = ToolBar::tbrButtonGroup; break;
    default: break;
    }
    QAction *button = m_owner->AddButton(caption, style);
    const QVariant image = oCommandItem->Image();
    const platform::controls::ImageList *images = m_owner->ImageList();
    // The image list is asked only for an image that was really given; otherwise the button gets
    // no icon here.
    if (!platform::com::IsMissing(image) && image.isValid() && images
        && images->Images().Exists(image))
        button->setIcon(QIcon(images->Images().Item(image).ExtractIcon()));
    button->setToolTip(oCommandItem->ToolTipText());
    button->setStatusTip(oCommandItem->Description());
    button->setEnabled(oCommandItem->Enabled());
    button->setVisible(oCommandItem->Visible());
    button->setData(oCommandItem->Key());
    m_owner->SetButtonCommand(button, oCommandItem);
    ToolbarItem::ApplyValue(button, oCommandItem->Checked());
    // Value is applied after Checked and so wins when both are 0 or 1: Checked 1 with Value 0
    // leaves the button unpressed.
    ToolbarItem::ApplyValue(button, oCommandItem->Value());

    auto item = std::make_shared<ToolbarItem>();
    item->SetOwner(m_owner);
    item->SetCommandItem(oCommandItem);
    item->SetToolbarButton(button);
    m_items.Add(item);
    // Linked last, when the item already has its button and command, since a refresh without them
    // would be dropped.
    oCommandItem->LinkedItems()->Add(item, cmdItemClassToolBar);
    return item;
}

void ToolbarItems::Clear()
{
    if (m_owner)
        m_owner->RemoveButtons();
    for (const std::shared_ptr<ToolbarItem> &item : m_items) {
        if (const std::shared_ptr<CommandItem> command = item->CommandItem()) {
            const QString key = LinkedItems::KeyOf(item->Key());
            // Links are stored under the item's own key, not the command's; one that is already
            // gone is skipped.
            if (command->LinkedItems()->Exists(key))
                command->LinkedItems()->Remove(key);
        }
    }
    m_items.Clear();
}

void ToolbarItems::Remove(const QVariant &index)
{
    m_items.Remove(detail::PositionIndex(index));
}

void ToolbarItems::CleanUp()
{
    // Must run before the owner is dropped, because Clear removes the buttons through it.
    Clear();
    m_owner = nullptr;
}

} // namespace zemcommands
