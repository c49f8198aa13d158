/*
 * Moves one value between its node and an open registry key, converting the data to what the
 * registry type needs. QueryValue asks for type and length first and then reads by type; SetValue
 * picks the writer by the node's type and converts with AsText or AsLong. Both take REG_EXPAND_SZ
 * only when the registry is Wide. The registry pointer must be set before any of these calls,
 * which Values::Add does for its items.
 */
#include "registry/Value.h"

#include "platform/com/AutomationError.h"
#include "platform/com/Missing.h"
#include "registry/Registry.h"
#include "registry/Values.h"

#include <cmath>
#include <limits>

namespace zemhive {

namespace {

constexpr int ErrTypeMismatch = 13;

platform::com::AutomationError TypeMismatch()
{
    return platform::com::AutomationError(ErrTypeMismatch, QStringLiteral("Type mismatch"));
}

QString AsText(const QVariant &value)
{
    // A variant without content counts as empty text, whereas the missing marker is an error.
    if (!value.isValid())
        return QString();
    if (platform::com::IsMissing(value) || !value.canConvert<QString>())
        throw TypeMismatch();
    return value.toString();
}

qint32 AsLong(const QVariant &value)
{
    if (!value.isValid())
        return 0;
    if (platform::com::IsMissing(value))
        throw TypeMismatch();
    bool ok = false;
    const double number = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                              : value.toDouble(&ok);
    if (!ok)
        throw TypeMismatch();
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(number);
    // Tested after rounding: 2147483647.4 becomes 2147483647 and passes, 2147483647.5 becomes
    // 2147483648 and overflows.
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        throw detail::Overflow();
    return static_cast<qint32>(rounded);
}

} // namespace

bool Value::CheckValue(qint32 lKey)
{
    const Registry::QuietScope quiet(*m_registry);
    qint32 valueType = 0;
    qint32 valueLen = 0;
    return m_registry->QueryValueNull(lKey, m_name, valueType, valueLen);
}

bool Value::QueryValue(qint32 lKey)
{
    qint32 valueType = 0;
    qint32 valueLen = 0;
    if (!m_registry->QueryValueNull(lKey, m_name, valueType, valueLen))
        return false;
    m_valueType = static_cast<RegistryTypeConstants>(valueType);
    if (valueType == REG_SZ || (valueType == REG_EXPAND_SZ && m_registry->Wide())) {
        QString text;
        if (m_registry->QueryValueString(lKey, m_name, text, valueLen)) {
            m_value = text;
            return true;
        }
    } else if (valueType == REG_DWORD) {
        qint32 number = 0;
        if (m_registry->QueryValueLong(lKey, m_name, number)) {
            m_value = number;
            return true;
        }
    } else {
        return false;
    }
    // The type is new but its data could not be read, so the old data are dropped.
    m_value = QVariant();
    return false;
}

bool Value::SetValue(qint32 lKey)
{
    if (m_valueType == REG_SZ || (m_valueType == REG_EXPAND_SZ && m_registry->Wide()))
        return m_registry->SetValueString(lKey, m_name, AsText(m_value));
    if (m_valueType == REG_DWORD)
        return m_registry->SetValueLong(lKey, m_name, AsLong(m_value));
    return false;
}

bool Value::DeleteValue(qint32 lKey)
{
    return m_registry->DeleteValue(lKey, m_name);
}

std::shared_ptr<Value> Values::Add(const QString &name, const QVariant &value,
                                   RegistryTypeConstants valueType)
{
    auto item = std::make_shared<Value>();
    item->SetRegistry(m_registry);
    item->SetName(name);
    item->SetValue_(value);
    item->SetValueType(valueType);
    // Comes last, so a name clash throws and the new item is released with its pointer.
    Store(item, name);
    return item;
}

} // namespace zemhive
