/*
 * Holds a template's parameters in a vector and carries them to and from its Parameters element,
 * leaving each pair to Parameter itself.
 */
#include "settings/Parameters.h"

#include "settings/IndexedList_p.h"
#include "settings/modCommon_p.h"

namespace zemsettings {

using namespace modCommon;

std::shared_ptr<Parameter> Parameters::Item(qint32 index) const
{
    return IndexedList::At(m_items, index);
}

std::shared_ptr<Parameter> Parameters::Add(const QString &name, const QString &value)
{
    auto parameter = std::make_shared<Parameter>();
    parameter->SetName(name);
    parameter->SetValue(value);
    // The name is not compared with those present, so adding it twice gives two parameters.
    return IndexedList::Append(m_items, parameter);
}

void Parameters::Remove(qint32 index)
{
    IndexedList::Remove(m_items, index);
}

void Parameters::ReadXml(pugi::xml_node templateElement)
{
    const pugi::xml_node list = templateElement.child("Parameters");
    // Reading appends to what is already held, so call Clear first to replace the parameters.
    ForEachChildElement(list, [this](const pugi::xml_node &child) {
        auto parameter = std::make_shared<Parameter>();
        parameter->ReadXml(child);
        IndexedList::Append(m_items, parameter);
    });
}

void Parameters::WriteXml(pugi::xml_node templateElement) const
{
    // An empty collection leaves the template without a Parameters element.
    if (m_items.empty())
        return;
    pugi::xml_node list = templateElement.append_child("Parameters");
    for (const auto &parameter : m_items)
        parameter->WriteXml(list);
}

} // namespace zemsettings
