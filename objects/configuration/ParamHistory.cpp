/*
 * Reads the change history of the kernel parameters from the server in parts and cuts each line
 * into fields. OpenParamHistory and ReadMore send their request through Read, which fills the kept
 * reply and then takes the column positions from its header; GetRow walks on through that reply
 * and gives one usable row per call. A caller therefore opens first, drains the rows and then asks
 * for the next part. GetFor stands apart: it writes into the caller's Result and leaves the reply,
 * columns and row count kept here alone.
 */
#include "objects/configuration/ParamHistory.h"

#include "objects/configuration/CommandText_p.h"
#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/modCheckCommands.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

using namespace Qt::StringLiterals;

bool ParamHistory::Read(const QString &command)
{
    if (!m_parent)
        return false;
    if (!m_reply)
        m_reply = std::make_shared<Result>();
    if (!m_parent->Command(command, m_reply.get())) {
        detail::CopySessionError(*m_parent);
        return false;
    }
    ReadColumns();
    return true;
}

// Only the first count entries are replaced, so after a header of 7 words the eighth entry may
// still hold an older position; GetRow asks m_columnCount before it uses that entry.
void ParamHistory::ReadColumns()
{
    std::array<detail::HistoryColumn, 8> columns = m_columns;
    const int count = detail::ReadHistoryHeader(*m_reply, columns.data(), int(columns.size()));
    // A part without a header keeps the columns of the last one.
    if (count > 0) {
        for (int column = 0; column < count; ++column)
            m_columns[size_t(column)] = columns[size_t(column)];
        m_columnCount = count;
    }
}

bool ParamHistory::OpenParamHistory()
{
    // ReadMore leaves the count alone, so Rows runs on over the parts read since the last open.
    m_rows = 0;
    return Read(u"param_gethistory"_s);
}

bool ParamHistory::ReadMore()
{
    return Read(u"param_gethistorynext"_s);
}

bool ParamHistory::EndOfRows() const
{
    return !m_reply || m_reply->EndOfData();
}

bool ParamHistory::GetRow(QDateTime &dDate, QString &sName, QString &sOldValue, QString &sNewValue,
                          ZEMParamHistoryParamActionConstants &lAction,
                          ZEMParameterGroupsConstants &lGroup, QVariant &sComment)
{
    using platform::basic::Trim;
    if (!m_reply)
        return false;
    // Blank lines and lines whose date or time is not numeric are passed over without being
    // counted, so EndOfRows can be false and GetRow still find no row.
    while (!m_reply->EndOfData()) {
        const QString line = m_reply->GetLineNoTrim();
        if (Trim(line).isEmpty())
            continue;
        const QString date = detail::HistoryColumnText(line, m_columns[0]);
        const QString time = detail::HistoryColumnText(line, m_columns[1]);
        if (!platform::basic::IsNumeric(Trim(date)) || !platform::basic::IsNumeric(Trim(time)))
            continue;
        dDate = detail::HistoryDateTime(date, time);
        sName = Trim(detail::HistoryColumnText(line, m_columns[2]));
        sNewValue = Trim(detail::HistoryColumnText(line, m_columns[3]));
        sOldValue = Trim(detail::HistoryColumnText(line, m_columns[4]));
        // A word other than C, A or D leaves lAction as the caller passed it.
        const QString action = Trim(detail::HistoryColumnText(line, m_columns[5]));
        if (action == u"C")
            lAction = zemParamHistoryParamActionChange;
        else if (action == u"A")
            lAction = zemParamHistoryParamActionActive;
        else if (action == u"D")
            lAction = zemParamHistoryParamActionDelete;
        const QString group = Trim(detail::HistoryColumnText(line, m_columns[6]));
        if (group == u"GENERAL")
            lGroup = zemPGGeneral;
        else if (group == u"EXTENDED")
            lGroup = zemPGExtended;
        else if (group == u"SUPPORT")
            lGroup = zemPGSupport;
        else if (group == u"INFO")
            lGroup = zemPGInfo;
        else
            lGroup = zemPGNone;
        sComment
            = m_columnCount == 8 ? Trim(detail::HistoryColumnText(line, m_columns[7])) : QString();
        ++m_rows;
        return true;
    }
    return false;
}

bool ParamHistory::GetFor(const QString &sName, Result &oResult)
{
    if (!m_parent)
        return false;
    if (!detail::CheckCommandTexts(*m_parent, {{u"parameter name", sName, true}}))
        return false;
    // The field order matters: Parameter::ReadHistory takes the columns by position, with the
    // optional comment last.
    QString command = u"param_gethistory NAME="_s + sName + u" FIELDS=DATE,TIME,NEWVALUE"_s;
    if (modCheckCommands::IsVersion760011(m_parent))
        command += u",COMMENT"_s;
    if (!m_parent->Command(command, &oResult)) {
        detail::CopySessionError(*m_parent);
        return false;
    }
    return true;
}

} // namespace zemobjects
