/*
 * Fills each new command before it enters the collection and hands it the list reference set at
 * that moment, so SetCommandList has to precede Add; number or string indexes go on to the shared
 * variant lookup.
 */
#include "commands/CommandItems.h"

#include "commands/CommandList.h"
#include "commands/VariantIndex_p.h"

namespace zemcommands {

CommandItems::CommandItems() = default;

CommandItems::~CommandItems() = default;

CommandList *CommandItems::CommandList() const
{
    return m_commandList;
}

void CommandItems::SetCommandList(zemcommands::CommandList *list)
{
    m_commandList = list;
}

std::shared_ptr<CommandItem> CommandItems::ItemByIndex(const QVariant &index) const
{
    return detail::ItemByVariant(m_items, index);
}

std::shared_ptr<CommandItem> CommandItems::Add(qint32 itemType, qint32 key, const QString &caption,
                                               const QVariant &image, bool enabled, bool visible,
                                               qint32 instanceType, qint32 versionNumber)
{
    const QString collectionKey = KeyOf(key);
    // Checked before anything is built, so a second Add of key 12 throws on "12K" and leaves the
    // stored command as it was.
    if (m_items.Exists(collectionKey))
        throw platform::com::AutomationError::DuplicateKey();
    auto item = std::make_shared<CommandItem>();
    item->SetCommandList(m_commandList);
    item->SetItemType(itemType);
    item->SetCaption(caption);
    item->SetImage(image);
    item->SetKey(key);
    item->SetEnabled(enabled);
    item->SetVisible(visible);
    item->SetInstanceType(instanceType);
    item->SetVersionNumber(versionNumber);
    m_items.Add(item, collectionKey);
    return item;
}

void CommandItems::RemoveByIndex(const QVariant &index)
{
    detail::RemoveByVariant(m_items, index);
}

void CommandItems::CleanUp()
{
    m_items.Clear();
    // Commands added after this would get no list, unlike after Clear, which keeps the reference.
    m_commandList = nullptr;
}

} // namespace zemcommands
