/*
 * Keeps named values in a list that is searched from the front, and turns that list into bytes and
 * back. The bytes are a magic number, a format version and a count, followed by the name and value
 * of each entry.
 */
#include "platform/com/PropertyBag.h"

#include <QDataStream>
#include <QIODevice>

namespace platform::com {

namespace {
constexpr quint32 Magic = 0x5a50'4247; // "ZPBG"
constexpr quint16 FormatVersion = 1;
// Pinned so that the encoding of the values does not change with the Qt version that the program
// runs on.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_0;
} // namespace

qsizetype PropertyBag::IndexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant PropertyBag::ReadProperty(const QString &name, const QVariant &defaultValue) const
{
    const qsizetype index = IndexOf(name);
    return index >= 0 ? m_entries[index].value : defaultValue;
}

void PropertyBag::WriteProperty(const QString &name, const QVariant &value,
                                const QVariant &defaultValue)
{
    const qsizetype index = IndexOf(name);
    // Validity is compared separately, so an unset value and a set one count as different whatever
    // QVariant's == says.
    const bool isDefault = value.isValid() == defaultValue.isValid() && value == defaultValue;
    if (isDefault) {
        // An older value must go, or a reader would get it instead of the default.
        if (index >= 0)
            m_entries.removeAt(index);
    } else if (index >= 0) {
        m_entries[index].value = value;
    } else {
        m_entries.append({name, value});
    }
}

QByteArray PropertyBag::Contents() const
{
    QByteArray contents;
    QDataStream stream(&contents, QIODevice::WriteOnly);
    stream.setVersion(StreamVersion);
    stream << Magic << FormatVersion << quint32(m_entries.size());
    for (const Entry &entry : m_entries)
        stream << entry.name << entry.value;
    return contents;
}

bool PropertyBag::SetContents(const QByteArray &contents)
{
    QDataStream stream(contents);
    stream.setVersion(StreamVersion);
    quint32 magic = 0;
    quint16 version = 0;
    quint32 count = 0;
    stream >> magic >> version >> count;
    if (stream.status() != QDataStream::Ok || magic != Magic || version != FormatVersion)
        return false;
    QList<Entry> entries;
    // The count is unverified input: nothing is reserved for it, and the first failed read ends
    // the loop.
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        Entry entry;
        stream >> entry.name >> entry.value;
        entries.append(entry);
    }
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return false;
    // Replaced only after every check, so a rejected input leaves the old entries.
    m_entries = entries;
    return true;
}

} // namespace platform::com
