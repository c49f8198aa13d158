/*
 * Keeps one kernel parameter in step with the server. Refresh reads the value, or the full
 * description, into the fields that the getters interpret, hands certain values on to the
 * Database, and on request loads the history. PutOnly and PutDirect send a new value and update
 * the fields only once the server has accepted it; Save wraps PutOnly in a check of the
 * parameter's group and a commit, and puts the old value back if the check fails. Each of these
 * needs a parent that leads to a Database, and a refused command leaves its error in the
 * Database's LastError.
 */
#include "objects/configuration/Parameter.h"

#include "objects/configuration/CommandText_p.h"
#include "objects/configuration/ParamHistory.h"
#include "objects/configuration/ParamHistory_p.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/GLB.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/ZEMServer.h"

#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"

#include <utility>

namespace zemobjects {

using namespace Qt::StringLiterals;

namespace {

// The longest text a value of the type can have: digits for the integers (32767 has 5, 2147483647
// has 10), characters for the c types. A type that is not listed, such as crypt, gives 0.
constexpr std::pair<const char16_t *, qint32> MaxLengths[]
    = {{u"int2", 5}, {u"int4", 10}, {u"c8", 8},  {u"c18", 18},
       {u"c24", 24}, {u"c40", 40},  {u"c64", 64}};

// Words are compared exactly, case included; one that is missing here counts as not changeable.
constexpr std::pair<const char16_t *, ZEMParameterChangeType> ChangeWords[]
    = {{u"NO", zemParamChangeTypeNo},
       {u"YES", zemParamChangeTypeYes},
       {u"OFFLINE", zemParamChangeTypeOffline},
       {u"RUNNING", zemParamChangeTypeRunning}};

// NO is a word of its own and means no group, whereas an unlisted or empty word falls back to
// zemPGGeneral in Group. ParamHistory::GetRow differs: there an unknown word gives zemPGNone.
constexpr std::pair<const char16_t *, ZEMParameterGroupsConstants> GroupWords[]
    = {{u"GENERAL", zemPGGeneral},
       {u"EXTENDED", zemPGExtended},
       {u"SUPPORT", zemPGSupport},
       {u"INFO", zemPGInfo},
       {u"NO", zemPGNone}};

} // namespace

// Null once CleanUp has cleared the parent, which is why the methods that talk to the server test
// the result first.
zemobjects::Database *Parameter::Database() const
{
    return m_parent ? m_parent->Database() : nullptr;
}

bool Parameter::IsNumericVal() const
{
    return m_type == u"int2" || m_type == u"int4";
}

bool Parameter::IsStringVal() const
{
    return m_type == u"c8" || m_type == u"c18" || m_type == u"c24" || m_type == u"c40"
           || m_type == u"c64";
}

// 0 stands for a type without a numeric limit, not for a limit of zero.
qint32 Parameter::MaxValue() const
{
    if (m_type == u"int2")
        return 32767;
    if (m_type == u"int4")
        return 2147483647;
    return 0;
}

qint32 Parameter::MaxLength() const
{
    for (const auto &[type, length] : MaxLengths) {
        if (m_type == type)
            return length;
    }
    return 0;
}

ZEMParameterChangeType Parameter::ChangeType() const
{
    for (const auto &[word, type] : ChangeWords) {
        if (m_change == word)
            return type;
    }
    return zemParamChangeTypeNo;
}

ZEMParameterGroupsConstants Parameter::Group() const
{
    for (const auto &[word, group] : GroupWords) {
        if (m_group == word)
            return group;
    }
    return zemPGGeneral;
}

QString Parameter::ValueSetValue(qint32 Index)
{
    SplitValueSet();
    return Index >= 0 && Index < m_valueSetEntries.size() ? m_valueSetEntries.at(Index) : QString();
}

qint32 Parameter::ValueSetCount()
{
    SplitValueSet();
    return qint32(m_valueSetEntries.size());
}

// Splits on the first call that finds a value set. While the set is empty the flag stays off, so a
// parameter asked before its first Refresh can still be split afterwards.
void Parameter::SplitValueSet()
{
    if (m_valueSetSplit || m_valueSet.isEmpty())
        return;
    m_valueSetSplit = true;
    for (const QString &piece : m_valueSet.split(u' ')) {
        const QString entry = GLB::StripQuotes(platform::basic::Trim(piece));
        // Two blanks in a row give an empty piece: "YES"  "NO" splits into three pieces, of which
        // two become entries.
        if (!entry.isEmpty())
            m_valueSetEntries.append(entry);
    }
}

QDateTime Parameter::HistoryDate(qint32 Index) const
{
    // The range is tested while the index is still signed; as size_t, -1 would become a huge
    // position.
    if (Index < 0 || Index >= HistoryCount())
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return m_history[size_t(Index)].date;
}

QString Parameter::HistoryValue(qint32 Index) const
{
    if (Index < 0 || Index >= HistoryCount())
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return m_history[size_t(Index)].value;
}

QString Parameter::HistoryComment(qint32 Index) const
{
    if (Index < 0 || Index >= HistoryCount())
        throw platform::com::AutomationError::SubscriptOutOfRange();
    return m_history[size_t(Index)].comment;
}

// The name and the parent stay, so the same object can be refreshed again after a failure. The
// history is cleared separately by Refresh, and the status and the details of the last check are
// left as they are.
void Parameter::Reset()
{
    for (QString *field :
         {&m_value,    &m_type,      &m_default,     &m_help,        &m_explain,       &m_change,
          &m_intern,   &m_mandatory, &m_clear,       &m_dynamic,     &m_caseSensitive, &m_override,
          &m_devSpace, &m_modify,    &m_group,       &m_displayName, &m_valueSet,      &m_min,
          &m_max,      &m_lastValue, &m_activeValue, &m_comment})
        field->clear();
}

// Each line is a keyword, a tab and a value. Keywords must match exactly, and lines with an
// unknown one are ignored, so words added by a server do no harm. The values are stored as text;
// the getters give them their meaning.
void Parameter::ParseProperties(const QString &properties)
{
    const std::pair<const char16_t *, QString *> fields[] = {{u"CHANGE", &m_change},
                                                             {u"INTERN", &m_intern},
                                                             {u"MANDATORY", &m_mandatory},
                                                             {u"CLEAR", &m_clear},
                                                             {u"DYNAMIC", &m_dynamic},
                                                             {u"CASESENSITIVE", &m_caseSensitive},
                                                             {u"OVVERRIDE", &m_override},
                                                             {u"DEVSPACE", &m_devSpace},
                                                             {u"MODIFY", &m_modify},
                                                             {u"GROUP", &m_group},
                                                             {u"DISPLAYNAME", &m_displayName},
                                                             {u"VALUESET", &m_valueSet},
                                                             {u"MIN", &m_min},
                                                             {u"MAX", &m_max},
                                                             {u"LASTKNOWNGOOD", &m_lastValue},
                                                             {u"ACTIVEVALUE", &m_activeValue}};
    // Positions count from 1, and GetLine moves this one on to the next line, as GetField does
    // below within a line.
    qint32 position = 1;
    while (position < properties.size()) {
        const QString line = platform::basic::Trim(ZEMServer::GetLine(properties, position));
        qint32 fieldPosition = 1;
        const QString keyword
            = platform::basic::Trim(ZEMServer::GetField(line, u"\t"_s, fieldPosition));
        const QString value
            = platform::basic::Trim(ZEMServer::GetField(line, u"\t"_s, fieldPosition));
        for (const auto &[name, field] : fields) {
            if (keyword == name) {
                *field = value;
                break;
            }
        }
    }
}

// Some parameters also describe the instance itself, so reading them updates the Database that
// other objects consult. It runs after a successful Refresh only; a Put does not pass its value
// on.
void Parameter::CopyIntoDatabase(zemobjects::Database &database, const QString &value) const
{
    if (m_name == u"RUNDIRECTORY") {
        database.SetRunDirectory(value);
    } else if (m_name == u"_PAGE_SIZE") {
        // A page size that is no positive number would make every size computation fail.
        const qint32 pageSize = platform::basic::CLng(platform::basic::Val(value));
        // A text such as "large" has the numeric value 0, so the page size known so far is kept.
        if (pageSize > 0)
            database.SetPageSize(pageSize);
    } else if (m_name == u"INSTANCE_TYPE") {
        database.SetInstanceTypeStr(value);
    }
}

// Returns true only if every part asked for was read. With ValueOnly the type, the texts and the
// properties keep what an earlier full read gave them.
bool Parameter::Refresh(bool ValueOnly, bool WithHistory)
{
    // Done before anything can fail, so a failed or history-free refresh does not show the rows of
    // an earlier one.
    ClearHistory();
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    // The name goes into the command as a bare word; one with a blank, such as TWO WORDS, is
    // refused before anything is sent.
    if (!detail::CheckCommandTexts(*database, {{u"parameter name", m_name, true}})) {
        Reset();
        return false;
    }
    // The reply goes into locals first, so the fields change only after the outcome is known.
    QString value;
    QString type;
    QString defaultValue;
    QString help;
    QString explain;
    QString properties;
    const bool read = ValueOnly ? ZEMSRVParam::GetValue(*database, m_name, value)
                                : ZEMSRVParam::GetFull(*database, m_name, value, type, defaultValue,
                                                       help, explain, properties);
    if (!read) {
        detail::CopySessionError(*database);
        Reset();
        return false;
    }
    if (ValueOnly) {
        m_value = value;
        m_lastValue = value;
        m_activeValue = value;
    } else {
        // The value serves as last known good until the properties say otherwise, and the active
        // value is emptied so that a missing ACTIVEVALUE can be noticed. With value 5 and
        // LASTKNOWNGOOD 4, both the last and the active value end as 4; without either property
        // both are 5. The order of the two tests below matters, since the active value falls back
        // on the last one.
        m_value = value;
        m_lastValue = value;
        m_activeValue.clear();
        m_type = type;
        m_default = defaultValue;
        m_help = help;
        m_explain = explain;
        ParseProperties(properties);
        // Reached when the server sends LASTKNOWNGOOD with nothing behind it.
        if (m_lastValue.isEmpty())
            m_lastValue = m_value;
        if (m_activeValue.isEmpty())
            m_activeValue = m_lastValue;
    }
    CopyIntoDatabase(*database, value);
    // A history that cannot be read makes the result false, but the values read above stay.
    return WithHistory ? ReadHistory(*database) : true;
}

// Appends to m_history, which Refresh has emptied. GetFor fixes the column order as date, time,
// new value and, on releases that have it, comment; it also reports its own errors, so nothing is
// copied here.
bool Parameter::ReadHistory(zemobjects::Database &database)
{
    Result reply;
    if (!database.ParamHistory()->GetFor(m_name, reply))
        return false;
    detail::HistoryColumn columns[4];
    const int count = detail::ReadHistoryHeader(reply, columns, 4);
    while (!reply.EndOfData()) {
        const QString line = reply.GetLineNoTrim();
        if (platform::basic::Trim(line).isEmpty())
            continue;
        const QString date = detail::HistoryColumnText(line, columns[0]);
        const QString time = detail::HistoryColumnText(line, columns[1]);
        // Skips lines that are no data rows, by the same rule as ParamHistory::GetRow.
        if (!platform::basic::IsNumeric(platform::basic::Trim(date))
            || !platform::basic::IsNumeric(platform::basic::Trim(time)))
            continue;
        // Three columns mean that the release sent no comments, so the text stays empty.
        m_history.push_back(
            {detail::HistoryDateTime(date, time),
             platform::basic::Trim(detail::HistoryColumnText(line, columns[2])),
             count == 4 ? platform::basic::Trim(detail::HistoryColumnText(line, columns[3]))
                        : QString()});
    }
    return true;
}

bool Parameter::PutOnly(const QString &sNewValue, const QString &sNewComment, bool bPermanent,
                        bool bRunning)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    // CheckPut leaves the reason in LastError itself; no session error exists yet, because nothing
    // has been sent.
    if (!ZEMSRVParam::CheckPut(*database, m_name, sNewValue, sNewComment))
        return false;
    if (!ZEMSRVParam::Put(*database, m_name, sNewValue, sNewComment, bPermanent, bRunning)) {
        detail::CopySessionError(*database);
        return false;
    }
    // The two flags say which copy the caller meant to change: a put for the running instance
    // alone leaves Value as it was. The comment is taken over in either case.
    if (bPermanent)
        m_value = sNewValue;
    if (bRunning)
        m_activeValue = sNewValue;
    m_comment = sNewComment;
    return true;
}

// Sends the value without the permanent and running options and leaves the active value untouched.
// No check or commit follows.
bool Parameter::PutDirect(const QString &sNewValue, const QString &sNewComment)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    if (!ZEMSRVParam::CheckPut(*database, m_name, sNewValue, sNewComment))
        return false;
    if (!ZEMSRVParam::DirectPut(*database, m_name, sNewValue, sNewComment)) {
        detail::CopySessionError(*database);
        return false;
    }
    m_value = sNewValue;
    m_comment = sNewComment;
    return true;
}

bool Parameter::Save(const QString &sNewValue, const QString &sNewComment, bool bPermanent,
                     bool bRunning)
{
    zemobjects::Database *database = Database();
    if (!database)
        return false;
    // PutOnly overwrites both fields, so the old texts must be copied before it for the way back.
    const QString oldValue = m_value;
    const QString oldComment = m_comment;
    if (!PutOnly(sNewValue, sNewComment, bPermanent, bRunning))
        return false;
    // CheckAll fills the status and the three details when it finds a conflict; starting from OK
    // keeps the outcome of an earlier Save from showing through.
    m_status = zemPSOK;
    if (!ZEMSRVParam::CheckAll(*database, m_group, m_status, m_badParam, m_userValue,
                               m_compValue)) {
        // The error is copied before the old value is put back, because that put sends a command
        // of its own.
        detail::CopySessionError(*database);
        PutOnly(oldValue, oldComment, bPermanent, bRunning);
        return false;
    }
    // The commit reports into the same fields, so they start empty again.
    m_badParam.clear();
    m_userValue.clear();
    m_compValue.clear();
    // The last argument keeps the parameter session open after the commit (NOCLOSE), so further
    // changes can follow.
    if (!ZEMSRVParam::CommitSession(*database, m_status, m_badParam, m_userValue, m_compValue,
                                    true)) {
        detail::CopySessionError(*database);
        return false;
    }
    return true;
}

} // namespace zemobjects
