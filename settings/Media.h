#pragma once

#include "settings/Medium.h"

#include <memory>
#include <vector>

namespace zemsettings {

// The backup media of an installation template, in the order added.
class Media final
{
public:
    qint32 Count() const { return qint32(m_items.size()); }
    // Item and Remove raise platform::com::AutomationError 9 outside 1..Count.
    std::shared_ptr<Medium> Item(qint32 index) const;
    // The first medium whose name in upper case equals name trimmed and in upper case.
    std::shared_ptr<Medium> ItemByName(const QString &name) const;
    std::shared_ptr<Medium>
    Add(const QString &name, const QString &location,
        InstallTemplateMediumDeviceTypeConstants deviceType = intMediumDeviceTypeFile,
        InstallTemplateMediumBackupTypeConstants backuptype = intMediumBackupTypeComplete,
        qint32 sizePages = 0, qint32 blockSize = 0, bool overwrite = false, bool autoLoader = false,
        const QString &osCommand = QString());
    void Clear() { m_items.clear(); }
    void Remove(qint32 index);

    // Library-internal: the Media child of the template element.
    void ReadXml(pugi::xml_node templateElement);
    void WriteXml(pugi::xml_node templateElement) const;

private:
    std::vector<std::shared_ptr<Medium>> m_items;
};

} // namespace zemsettings
