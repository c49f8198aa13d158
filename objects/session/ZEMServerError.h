#pragma once

#include <QString>
#include <QVariant>

#include <array>

namespace zemobjects {

// A short list of up to eight errors; later errors are ignored. Entries count from 1.
class ZEMServerError final
{
public:
    static constexpr int Capacity = 8;

    qint16 Count() const { return m_count; }
    // Entry Index (1 .. 8); 0 or "" outside that range.
    qint32 ReturnCode(qint32 index) const;
    QString ErrorText(qint32 index) const;
    QString ErrorValue(qint32 index) const;
    qint32 SQLErrorNumber(qint32 index) const;
    QString SQLErrorText(qint32 index) const;
    // Empties every entry and starts the list again.
    void Clear();
    void AddError(qint32 returnCode, const QString &errorText, const QString &errorValue = QString(),
                  const QVariant &sqlErrorNumber = 0, const QVariant &sqlErrorText = QString());

private:
    struct Entry
    {
        qint32 returnCode = 0;
        QString errorText;
        QString errorValue;
        qint32 sqlErrorNumber = 0;
        QString sqlErrorText;
    };
    const Entry *At(qint32 index) const;

    std::array<Entry, Capacity> m_entries;
    qint16 m_count = 0;
};

} // namespace zemobjects
