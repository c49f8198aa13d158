/*
 * Keeps errors in a fixed array that is filled from the front and read by a 1-based index. The
 * readers share the range check in At and turn its null into 0 or an empty string. m_count is both
 * the number of entries and the next free slot.
 */
#include "objects/session/ZEMServerError.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

const ZEMServerError::Entry *ZEMServerError::At(qint32 index) const
{
    // The limit is Capacity, not m_count: with two entries, index 5 still reaches a slot, which
    // holds its defaults.
    if (index < 1 || index > Capacity)
        return nullptr;
    return &m_entries[size_t(index - 1)];
}

qint32 ZEMServerError::ReturnCode(qint32 index) const
{
    const Entry *entry = At(index);
    return entry ? entry->returnCode : 0;
}

QString ZEMServerError::ErrorText(qint32 index) const
{
    const Entry *entry = At(index);
    return entry ? entry->errorText : QString();
}

QString ZEMServerError::ErrorValue(qint32 index) const
{
    const Entry *entry = At(index);
    return entry ? entry->errorValue : QString();
}

qint32 ZEMServerError::SQLErrorNumber(qint32 index) const
{
    const Entry *entry = At(index);
    return entry ? entry->sqlErrorNumber : 0;
}

QString ZEMServerError::SQLErrorText(qint32 index) const
{
    const Entry *entry = At(index);
    return entry ? entry->sqlErrorText : QString();
}

void ZEMServerError::Clear()
{
    // The slots must be reset too, because the readers do not look at m_count and would still show
    // the old errors.
    m_entries = {};
    m_count = 0;
}

void ZEMServerError::AddError(qint32 returnCode, const QString &errorText, const QString &errorValue,
                              const QVariant &sqlErrorNumber, const QVariant &sqlErrorText)
{
    if (m_count >= Capacity)
        return;
    Entry &entry = m_entries[size_t(m_count)];
    entry.returnCode = returnCode;
    entry.errorText = errorText;
    entry.errorValue = errorValue;
    // A QString goes to the text overload of CLng; other types, such as the int default 0, go
    // through double.
    entry.sqlErrorNumber = sqlErrorNumber.typeId() == QMetaType::QString
                               ? platform::basic::CLng(sqlErrorNumber.toString())
                               : platform::basic::CLng(sqlErrorNumber.toDouble());
    entry.sqlErrorText = sqlErrorText.toString();
    ++m_count;
}

} // namespace zemobjects
