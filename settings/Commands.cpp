#include "settings/Commands.h"

#include "objects/session/CommandMask.h"
#include "settings/IndexedList_p.h"
#include "settings/modCommon_p.h"

#include <algorithm>

namespace zemsettings {

using namespace modCommon;

namespace {
constexpr qint32 DefaultMaxItems = 256;
}

std::shared_ptr<Command> Commands::Item(qint32 index) const
{
    return IndexedList::At(m_items, index);
}

std::shared_ptr<Command> Commands::Add(const QString &command)
{
    auto entry = std::make_shared<zemsettings::Command>();
    entry->SetCommand(command);
    return IndexedList::Append(m_items, entry);
}

void Commands::Remove(qint32 index)
{
    IndexedList::Remove(m_items, index);
}

void Commands::ReadXml(pugi::xml_node settingsElement)
{
    const pugi::xml_node element = settingsElement.child("CommandHistory");
    if (!element)
        return;
    m_maxItems
        = element.attribute("MaxItems") ? RequiredNumber(element, "MaxItems") : DefaultMaxItems;
    ForEachChildElement(element, [this](const pugi::xml_node &child) {
        if (qstrcmp(child.name(), "Command") == 0)
            Add(ElementText(child));
    });
}

void Commands::WriteXml(pugi::xml_node settingsElement)
{
    if (m_maxItems <= 0)
        m_maxItems = DefaultMaxItems;
    const qint32 count = std::min(Count(), m_maxItems);
    if (count == 0)
        return;
    pugi::xml_node element = settingsElement.append_child("CommandHistory");
    SetAttribute(element, "MaxItems", m_maxItems);
    // The newest commands, oldest of them first; an empty one still counts.
    for (qint32 position = Count() - count + 1; position <= Count(); ++position) {
        const QString command = m_items[size_t(position - 1)]->Command_();
        if (!command.isEmpty())
            AppendTextElement(element, "Command", zemobjects::MaskCommand(command));
    }
}

} // namespace zemsettings
