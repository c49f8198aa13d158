#pragma once

#include <QString>

namespace pugi {
class xml_node;
}

namespace zemsettings {

// One stored logon of the program settings. Password holds the stored form that the
// password codec made, never the typed password.
class Authorization final
{
public:
    qint32 Index() const { return m_index; }
    void SetIndex(qint32 index) { m_index = index; }
    QString Username() const { return m_username; }
    void SetUsername(const QString &username) { m_username = username; }
    QString Password() const { return m_password; }
    void SetPassword(const QString &password) { m_password = password; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // Library-internal: one Authorization element.
    void ReadXml(pugi::xml_node element);
    void WriteXml(pugi::xml_node parent) const;

private:
    qint32 m_index = 0;
    QString m_username;
    QString m_password;
    bool m_enabled = false;
};

} // namespace zemsettings
