/*
 * Carries one name and value pair as plain text, with a position number that is not part of its
 * XML.
 */
#pragma once

#include <QString>

namespace pugi {
// Naming the type is enough for the declarations below, so the pugixml header is not needed here.
class xml_node;
}

namespace zemsettings {

// A parameter value that an installation template sets.
class Parameter final
{
public:
    qint32 Index() const { return m_index; }
    void SetIndex(qint32 index) { m_index = index; }
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    QString Value() const { return m_value; }
    void SetValue(const QString &value) { m_value = value; }

    // Library-internal.
    void ReadXml(pugi::xml_node element);
    void WriteXml(pugi::xml_node list) const;

private:
    qint32 m_index = 0;
    QString m_name;
    QString m_value;
};

} // namespace zemsettings
