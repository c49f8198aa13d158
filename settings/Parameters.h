#pragma once

#include "settings/Parameter.h"

#include <memory>
#include <vector>

namespace zemsettings {

// The parameter values of an installation template, in the order added.
class Parameters final
{
public:
    qint32 Count() const { return qint32(m_items.size()); }
    // Item and Remove raise platform::com::AutomationError 9 outside 1..Count.
    std::shared_ptr<Parameter> Item(qint32 index) const;
    std::shared_ptr<Parameter> Add(const QString &name, const QString &value);
    void Clear() { m_items.clear(); }
    void Remove(qint32 index);

    // Library-internal: the Parameters child of the template element.
    void ReadXml(pugi::xml_node templateElement);
    void WriteXml(pugi::xml_node templateElement) const;

private:
    std::vector<std::shared_ptr<Parameter>> m_items;
};

} // namespace zemsettings
