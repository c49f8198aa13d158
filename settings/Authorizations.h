#pragma once

#include "settings/Authorization.h"

#include <memory>
#include <vector>

namespace zemsettings {

// The stored logons of the program settings, positions from 1 in the order added.
class Authorizations final
{
public:
    bool SaveUserPwd() const { return m_saveUserPwd; }
    void SetSaveUserPwd(bool saveUserPwd) { m_saveUserPwd = saveUserPwd; }
    qint32 Count() const { return qint32(m_items.size()); }
    // Item and Remove raise platform::com::AutomationError 9 outside 1..Count.
    std::shared_ptr<Authorization> Item(qint32 index) const;
    std::shared_ptr<Authorization> Add(const QString &username, const QString &password,
                                       bool enabled);
    void Remove(qint32 index);

    // Library-internal: read from and write into the Settings element. ReadXml encodes the
    // plain passwords of layouts up to 3 and raises when the password codec fails.
    void ReadXml(pugi::xml_node settingsElement);
    void WriteXml(pugi::xml_node settingsElement) const;

private:
    bool m_saveUserPwd = false;
    std::vector<std::shared_ptr<Authorization>> m_items;
};

} // namespace zemsettings
