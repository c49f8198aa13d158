#pragma once

// One registry value: its name (empty for the key's default value), its data and its type.
// Only text (REG_SZ) and 32-bit (REG_DWORD) values are read and written.

#include "registry/RegistryConstants.h"

#include <QString>
#include <QVariant>

namespace zemhive {

class Registry;

class Value final
{
public:
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    QVariant Value_() const { return m_value; }
    void SetValue_(const QVariant &value) { m_value = value; }
    RegistryTypeConstants ValueType() const { return m_valueType; }
    void SetValueType(RegistryTypeConstants valueType) { m_valueType = valueType; }

    // lKey is the handle of the open key. Check never shows an error box.
    bool CheckValue(qint32 lKey);
    bool CreateValue(qint32 lKey) { return SetValue(lKey); }
    bool QueryValue(qint32 lKey);
    // Throws the conversion error when the data are no text (REG_SZ) or no 32-bit number
    // (REG_DWORD); a value added without data is neither.
    bool SetValue(qint32 lKey);
    bool DeleteValue(qint32 lKey);

    void SetRegistry(Registry *registry) { m_registry = registry; }
    Registry *GetRegistry() const { return m_registry; }

private:
    QString m_name;
    QVariant m_value;
    RegistryTypeConstants m_valueType = REG_NONE;
    Registry *m_registry = nullptr; // not owned; outlives the tree's nodes
};

} // namespace zemhive
