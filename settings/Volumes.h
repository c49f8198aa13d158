#pragma once

#include "settings/Volume.h"

#include <memory>
#include <vector>

namespace zemsettings {

// The volumes of an installation template, in the order added.
class Volumes final
{
public:
    qint32 Count() const { return qint32(m_items.size()); }
    // Item and Remove raise platform::com::AutomationError 9 outside 1..Count.
    std::shared_ptr<Volume> Item(qint32 index) const;
    std::shared_ptr<Volume> Add(InstallTemplateVolumeClassConstans volumeClass,
                                const QString &location,
                                InstallTemplateVolumeDeviceTypeConstants deviceType,
                                qint32 sizePages);
    void Clear() { m_items.clear(); }
    void Remove(qint32 index);

    // Library-internal: the Volumes child of the template element.
    void ReadXml(pugi::xml_node templateElement);
    void WriteXml(pugi::xml_node templateElement) const;

private:
    std::vector<std::shared_ptr<Volume>> m_items;
};

} // namespace zemsettings
