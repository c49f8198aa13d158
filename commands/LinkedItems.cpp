#include "commands/LinkedItems.h"

#include "commands/CommandEntry.h"
#include "commands/VariantIndex_p.h"

namespace zemcommands {

namespace {

using Routine = void (CommandEntry::*)();

// Per entry class, the routine for a change of Enabled, Visible, Value and Checked. Menu
// entries read Checked when they are shown; a toolbar button shows it pressed.
constexpr Routine PushRoutines[4][4] = {
    {&CommandEntry::RefreshEnabled, &CommandEntry::RefreshVisible, nullptr, nullptr},
    {&CommandEntry::RefreshEnabled, &CommandEntry::RefreshVisible, &CommandEntry::RefreshValue,
     &CommandEntry::RefreshChecked},
    {&CommandEntry::RefreshEnabled, &CommandEntry::RefreshVisible, &CommandEntry::RefreshVisible,
     nullptr},
    {&CommandEntry::Refresh, &CommandEntry::Refresh, &CommandEntry::Refresh, nullptr},
};

} // namespace

std::shared_ptr<LinkedItem> LinkedItems::Item(const QVariant &index) const
{
    return detail::ItemByVariant(m_items, index);
}

void LinkedItems::Add(const std::shared_ptr<CommandEntry> &item, qint32 itemClass)
{
    if (!item)
        throw platform::com::AutomationError::ObjectRequired();
    m_items.Add(std::make_shared<LinkedItem>(item, itemClass), KeyOf(item->Key()));
}

void LinkedItems::Remove(const QVariant &index)
{
    Item(index)->CleanUp();
    detail::RemoveByVariant(m_items, index);
}

void LinkedItems::Push(Change change) const
{
    // A copy: an entry routine may register or unregister entries of this command.
    const std::vector<std::shared_ptr<LinkedItem>> items(m_items.begin(), m_items.end());
    for (const std::shared_ptr<LinkedItem> &linked : items) {
        const qint32 itemClass = linked->ItemClass();
        if (itemClass < cmdItemClassMenuItem || itemClass > cmdItemClassButton)
            continue;
        const Routine routine = PushRoutines[itemClass][change];
        if (const std::shared_ptr<CommandEntry> entry = linked->Item(); entry && routine)
            (entry.get()->*routine)();
    }
}

} // namespace zemcommands
