#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace platform::com {

// Named values that a control saves and restores, as VB's PropertyBag. Names compare
// without regard to case. A value equal to its default is not stored, so that reading it
// back gives whatever default the reader passes.
class PropertyBag final
{
public:
    QVariant ReadProperty(const QString &name, const QVariant &defaultValue = QVariant()) const;
    void WriteProperty(const QString &name, const QVariant &value,
                       const QVariant &defaultValue = QVariant());
    bool Contains(const QString &name) const { return IndexOf(name) >= 0; }
    int Count() const { return static_cast<int>(m_entries.size()); }
    void Clear() { m_entries.clear(); }

    // The stored values as bytes, and back. SetContents takes only what Contents wrote:
    // anything else returns false and leaves the bag as it was.
    QByteArray Contents() const;
    bool SetContents(const QByteArray &contents);

private:
    struct Entry
    {
        QString name;
        QVariant value;
    };

    qsizetype IndexOf(const QString &name) const;

    QList<Entry> m_entries; // in the order of the first write
};

} // namespace platform::com
