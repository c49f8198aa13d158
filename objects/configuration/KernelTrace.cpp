/*
 * Reads and changes the kernel trace settings of a server through the parent Database. From74
 * splits the work: newer servers get trace_* commands and their option collection lists and
 * switches itself, while for older ones a fixed table is loaded, its states are read with SQL, and
 * DIAGNOSE VTRACE statements are put together from the ticked options. OptionsShow has to run
 * before OptionsOn or OptionsOff find anything to switch, and before ShowAdvanced or StopOnError
 * can see a stop-error option. The session, the error number and the protocol data stay in
 * members, so the getters answer from the last call without asking the server.
 */
#include "objects/configuration/KernelTrace.h"

#include "objects/configuration/ConfigStatements_p.h"
#include "objects/configuration/KernelTraceOptions.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"
#include "objects/session/ZEMServerConstants.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace basic = platform::basic;

namespace {

// One row of the fixed option list. The name is also the key under which ReadTableStates finds the
// option again, so a name changed here must be changed in StateTable too.
struct TableOption
{
    const char16_t *name;
    const char16_t *description;
    // Goes into the DIAGNOSE VTRACE statement in place of the name. The two can differ: OPTIMIZER
    // is sent as OPTIMIZE and COMMANDS as ANALYZE.
    const char16_t *traceWord;
};

// The options of servers below 7.4, in the order they are listed.
constexpr TableOption OptionTable[] = {
    {u"DEFAULT", u"Includes Index, Lock, Long, Pages, Standard, Table", u"DEFAULT"},
    {u"INDEX", u"Interfaces according accesses to indexes", u"INDEX"},
    {u"LOCK", u"Lock collisions and their elimination", u"LOCK"},
    {u"LONG", u"Accesses to LONG columns", u"LONG"},
    {u"PAGES", u"I/O", u"PAGES"},
    {u"STANDARD", u"Beginning of all parts of the packet interface", u"ORDER STANDARD"},
    {u"TABLE", u"Accesses to primary data", u"TABLE"},
    {u"OBJECT", u"Accesses to objects (includes add, get, alter, free)", u"OBJECT"},
    {u"OBJECTADD", u"Accesses to objects", u"OBJECT ADD"},
    {u"OBJECTGET", u"Accesses to objects", u"OBJECT GET"},
    {u"OBJECTALTER", u"Accesses to objects", u"OBJECT ALTER"},
    {u"OBJECTFREE", u"Accesses to objects", u"OBJECT FREEPAGE"},
    {u"SELECT", u"Complete message buffer of SELECT, GET, FETCH, SELECT ROW and UNION", u"SELECT"},
    {u"INSERT", u"Complete message buffer of INSERT", u"INSERT"},
    {u"UPDATE", u"Complete message buffer of UPDATE", u"UPDATE"},
    {u"DELETE", u"Complete message buffer of DELETE", u"DELETE"},
    {u"ORDER", u"Complete order packet", u"ORDER"},
    {u"OPTIMIZER", u"Optimizer output", u"OPTIMIZE"},
    {u"TIME", u"Elapsed time in kernel underneath of the message buffer", u"TIME"},
    {u"CHECK", u"Additional checks on correct state of the regions", u"CHECK"},
    {u"COMMANDS", u"All order packets (including internal packets)", u"ANALYZE"},
};

// VALUE of a "VTRACE" row of the state table below 7.4, and the option it switches on.
constexpr std::pair<const char16_t *, const char16_t *> StateTable[] = {
    {u"OBJECT ADD", u"OBJECTADD"}, {u"OBJECT ALTER", u"OBJECTALTER"},
    {u"ON", u"CHECK"},             {u"AK", u"COMMANDS"},
    {u"DEFAULT", u"DEFAULT"},      {u"DELETE", u"DELETE"},
    {u"OBJECT FREE", u"OBJECTFREE"}, {u"OBJECT GET", u"OBJECTGET"},
    {u"INDEX", u"INDEX"},          {u"INSERT", u"INSERT"},
    {u"LOCK", u"LOCK"},            {u"LONG", u"LONG"},
    {u"OBJECT", u"OBJECT"},        {u"OPTIMIZE", u"OPTIMIZER"},
    {u"ORDER", u"ORDER"},          {u"PAGES", u"PAGES"},
    {u"SELECT", u"SELECT"},        {u"ORDER STNDRD", u"STANDARD"},
    {u"TABLE", u"TABLE"},          {u"TIME", u"TIME"},
    {u"UPDATE", u"UPDATE"},
};

// The blank at the end belongs to the text, because option words and keywords are appended to it
// directly.
constexpr char16_t DiagnoseVtrace[] = u"DIAGNOSE VTRACE ";

} // namespace

// Also false without a parent. Clear relies on this: it then takes the branch for older servers,
// where ExecuteUtil does the null check.
bool KernelTrace::From74() const
{
    return m_parent && m_parent->Version()->Number() >= zemversion74;
}

// Index 1 reads entry 0. The range is tested first because QStringList::at must not be called with
// a position outside the list.
QString KernelTrace::ProtOption(qint16 Index) const
{
    return Index >= 1 && Index <= m_protKeys.size() ? m_protKeys.at(Index - 1) : QString();
}

QString KernelTrace::ProtOptionName(qint16 Index) const
{
    return Index >= 1 && Index <= m_protDescriptions.size() ? m_protDescriptions.at(Index - 1)
                                                            : QString();
}

// m_options keeps the collection alive, so the loops in this class can run over the dereferenced
// return value. The type needs its namespace here because the method of the same name hides it
// inside the class.
std::shared_ptr<zemobjects::KernelTraceOptions> KernelTrace::KernelTraceOptions()
{
    if (!m_options) {
        m_options = std::make_shared<zemobjects::KernelTraceOptions>();
        m_options->SetParent(this);
    }
    return m_options;
}

void KernelTrace::CleanUp()
{
    // The collection is detached before the pointer is dropped. Another holder of the shared
    // pointer may keep it alive, and its link back to this object would then dangle.
    if (m_options) {
        m_options->CleanUp();
        m_options.reset();
    }
    m_parent = nullptr;
}

bool KernelTrace::Send(const QString &command)
{
    if (!m_parent)
        return false;
    if (!m_parent->Command(command)) {
        detail::CopySessionError(*m_parent);
        return false;
    }
    return true;
}

bool KernelTrace::ExecuteUtil(const QString &statement)
{
    return m_parent && detail::RunUtilityStatement(*m_parent, statement);
}

bool KernelTrace::ExecuteSQL(const QString &statement)
{
    return m_parent && detail::RunSQLStatement(*m_parent, statement);
}

bool KernelTrace::Refresh()
{
    // The options come first because ShowAdvanced reads the stop-error option from the collection
    // filled here. The result of ProtOptionsShow does not count, so a failed protocol listing does
    // not end the refresh.
    if (!OptionsShow())
        return false;
    ProtOptionsShow();
    return ShowAdvanced();
}

void KernelTrace::OptionsReset()
{
    for (const auto &option : *KernelTraceOptions()) {
        option->SetState(false);
        option->SetChecked(false);
    }
}

void KernelTrace::AddTableOption(const QString &name, const QString &description,
                                 const QString &traceWord)
{
    auto option = std::make_shared<KernelTraceOption>();
    option->SetName(name);
    option->SetLevel(QStringLiteral("-"));
    option->SetDescription(description);
    option->SetTraceWord(traceWord);
    KernelTraceOptions()->AddOption(option, name);
}

void KernelTrace::LoadOptionTable()
{
    // Clear drops the stop-error option as well, so after this StopOnError goes straight to
    // DIAGNOSE VTRACE. The options are new objects, and earlier ticks are lost with the old ones.
    KernelTraceOptions()->Clear();
    for (const TableOption &entry : OptionTable)
        AddTableOption(QString::fromUtf16(entry.name), QString::fromUtf16(entry.description),
                       QString::fromUtf16(entry.traceWord));
}

bool KernelTrace::OptionsShow()
{
    if (!m_parent)
        return false;
    if (From74())
        return KernelTraceOptions()->Refresh();
    LoadOptionTable();
    // The states are read over SQL, which is tried only in the online state. In any other state
    // the table is shown with all options off, and that counts as success.
    if (m_parent->State()->Value() != zemDBStateOnline) {
        OptionsReset();
        return true;
    }
    return ReadTableStates();
}

// Expects the option table to be loaded, since a row whose option is not in the collection has no
// effect.
bool KernelTrace::ReadTableStates()
{
    if (!m_parent->SQLConnect())
        return false;
    Result result;
    bool ok = m_parent->SQLExecute(QStringLiteral("SELECT DESCRIPTION, VALUE FROM "
                                                  "SYSDD.SERVER_DB_STATE WHERE UPPER(DESCRIPTION) "
                                                  "LIKE 'VTRACE*' OR UPPER(DESCRIPTION) = "
                                                  "'MONITORING'"),
                                   &result);
    const auto options = KernelTraceOptions();
    if (ok) {
        OptionsReset();
        while (!result.EndOfData()) {
            // The calls take the fields one after the other, so their order must match the SELECT
            // list: DESCRIPTION, then VALUE.
            const QString description = result.GetField2().toUpper();
            const QString value = result.GetField2().toUpper();
            result.NextLine();
            QString name;
            if (description == u"VTRACE") {
                // For example, VTRACE with the value ORDER STNDRD gives STANDARD, and that option
                // is set on. A value that is not in the table leaves the name empty and the row is
                // passed over.
                for (const auto &[word, option] : StateTable) {
                    if (value == word)
                        name = QString::fromUtf16(option);
                }
            } else if (description == u"VTRACE CHECK" && value == u"ON") {
                name = QStringLiteral("CHECK");
            }
            // Exists is asked first because Item throws for a key that is not there.
            if (!name.isEmpty() && options->Exists(name))
                options->Item(name)->SetState(true);
        }
    } else if (m_parent->LastError()->ClearIfSQLError(100)) {
        // Error 100 is taken as an answer without rows: it has just been cleared, the options are
        // all off and the call succeeds.
        OptionsReset();
        ok = true;
    }
    // The error is saved before the release and put back after it, so LastError still tells why
    // the query failed, whatever the release does to it.
    const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*m_parent);
    m_parent->SQLRelease();
    if (!ok)
        error.Restore(*m_parent);
    return ok;
}

// With INDEX and STANDARD ticked and "ON" as the last word the result is "INDEX ORDER STANDARD
// ON", in the order of the collection and not of the ticking.
QString KernelTrace::OptionWords(const QString &onOff)
{
    QStringList words;
    for (const auto &option : *KernelTraceOptions()) {
        if (option->Checked())
            words.append(option->TraceWord());
    }
    words.append(onOff);
    return words.join(u' ');
}

bool KernelTrace::SwitchTableOptions(const QString &onOff)
{
    const auto options = KernelTraceOptions();
    const bool anyTicked = std::any_of(options->begin(), options->end(),
                                       [](const auto &option) { return option->Checked(); });
    // Without a ticked option the statement would name none; it is not sent, as from 7.4.
    if (!anyTicked)
        return false;
    return ExecuteUtil(DiagnoseVtrace + OptionWords(onOff));
}

// Only the ticks decide what is switched. The State of the options is not touched here; the next
// OptionsShow reads it anew.
bool KernelTrace::OptionsOn()
{
    if (!m_parent)
        return false;
    return From74() ? KernelTraceOptions()->OptionsOn() : SwitchTableOptions(QStringLiteral("ON"));
}

bool KernelTrace::OptionsOff()
{
    if (!m_parent)
        return false;
    return From74() ? KernelTraceOptions()->OptionsOff()
                    : SwitchTableOptions(QStringLiteral("OFF"));
}

bool KernelTrace::ShowAdvanced()
{
    // The defaults, all sessions and no stop error, are set first and stand wherever the server
    // reports nothing else. If the instance is not online or is full, the query is left out
    // without making the call fail.
    m_session = QStringLiteral("*");
    m_stopError.clear();
    if (!m_parent)
        return false;
    bool ok = true;
    const auto state = m_parent->State();
    if (state->Value() == zemDBStateOnline && !state->IsFull()) {
        ok = m_parent->SQLConnect();
        if (ok) {
            Result result;
            ok = m_parent->SQLExecute(
                QStringLiteral("SELECT DESCRIPTION, NUMERIC_VALUE, VALUE FROM SYSDD.SERVER_DB_STATE "
                               "WHERE UPPER(DESCRIPTION) LIKE 'VTRACE SESSION' OR "
                               "UPPER(DESCRIPTION) = 'STOP ON ERROR'"),
                &result);
            if (ok) {
                while (!result.EndOfData()) {
                    const QString description = result.GetField2().toUpper();
                    const QString number = result.GetField2().toUpper();
                    const QString value = result.GetField2().toUpper();
                    result.NextLine();
                    // The state table gives the session as a decimal number, ValSession holds it
                    // in hexadecimal: "255" becomes "FF". The cast to quint32 turns a negative
                    // number into its 32-bit pattern, so "-1" becomes "FFFFFFFF" and not a number
                    // with a minus sign.
                    if (description == u"VTRACE SESSION" && basic::IsNumeric(value))
                        m_session = QString::number(quint32(basic::CLng(value)), 16).toUpper();
                    else if (description == u"STOP ON ERROR" && value == u"ON")
                        m_stopError = number;
                }
            } else {
                // As in ReadTableStates, error 100 is no failure; the defaults set above remain.
                ok = m_parent->LastError()->ClearIfSQLError(100);
            }
            const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(*m_parent);
            m_parent->SQLRelease();
            if (!ok)
                error.Restore(*m_parent);
        }
    }
    // A level other than "0" in the stop-error option overrides the value from the state table.
    // With "0", or without the option, that value stays.
    const auto stopOption = KernelTraceOptions()->TraceStopErrorCodeOption();
    if (ok && stopOption && stopOption->Level() != u"0")
        m_stopError = stopOption->Level();
    return ok;
}

bool KernelTrace::SetAdvanced(const QString &Session, const QString &Error)
{
    // If the session is refused or cannot be set, StopOnError is not called and the former error
    // number stays.
    return AuditSession(Session) && StopOnError(Error);
}

bool KernelTrace::AuditSession(const QString &Session)
{
    // Stored before the checks, so ValSession returns the text as given even when it is refused
    // below.
    m_session = Session;
    const QString value = basic::Trim(Session);
    // A blank text leaves the server's setting alone and counts as success.
    if (value.isEmpty())
        return true;
    if (!m_parent)
        return false;
    QString target;
    if (value == u"*" || value == u"=") {
        target = value;
    } else {
        // Whether the text names a session is the server's to say; only what would end the
        // literal or the statement early stays here.
        if (value.contains(u'\'') || detail::HasLineBreakers(value))
            return detail::RefuseInput(
                *m_parent, QStringLiteral("The session cannot hold a quote or a line break."));
        // For example, " 1A2B " is trimmed and becomes x'1A2B'.
        target = QStringLiteral("x'") + value + u'\'';
    }
    // Servers below zemversion7402 take the same argument after another keyword.
    const QString keyword = m_parent->Version()->Number() < zemversion7402 ? QStringLiteral("AUDIT")
                                                                          : QStringLiteral("SESSION");
    return ExecuteUtil(DiagnoseVtrace + keyword + u' ' + target);
}

bool KernelTrace::StopOnError(const QString &Error)
{
    m_stopError = Error;
    const QString value = basic::Trim(Error);
    if (value.isEmpty())
        return true;
    if (!m_parent)
        return false;
    if (!detail::IsWholeNumber(value))
        return detail::RefuseInput(
            *m_parent, QStringLiteral("\"%1\" is not an error number.").arg(value));
    // Built ahead of the command because it serves twice: when there is no stop-error option, and
    // when the server rejects the parameter of trace_on.
    const QString statement = DiagnoseVtrace + QStringLiteral("STOP ON ERROR ") + m_stopError;
    const auto stopOption = KernelTraceOptions()->TraceStopErrorCodeOption();
    if (!stopOption)
        return ExecuteUtil(statement);
    bool ok = m_parent->Command(QStringLiteral("trace_on TRACE_STOP_ERRORCODE ") + m_stopError);
    if (!ok) {
        const auto session = m_parent->GetZEMServer();
        // A parameter error is the one failure that leads to a second try with DIAGNOSE VTRACE.
        // Any other is copied to LastError and ends the call.
        if (session && session->ReturnCode() == zemServerErrorPARAM) {
            ok = ExecuteUtil(statement);
        } else {
            detail::CopySessionError(*m_parent);
            return false;
        }
    }
    // The level follows only when one of the two ways succeeded, because ShowAdvanced takes the
    // displayed error number from it.
    if (ok)
        stopOption->SetLevel(m_stopError);
    return ok;
}

bool KernelTrace::Clear()
{
    if (From74())
        return Send(QStringLiteral("trace_clear"));
    return ExecuteUtil(DiagnoseVtrace + QStringLiteral("CLEAR"));
}

bool KernelTrace::Flush()
{
    if (!m_parent)
        return false;
    if (From74())
        return Send(QStringLiteral("trace_flush"));
    // Older servers take the same word on two paths, as a utility statement in the admin state and
    // as SQL when online. In other states nothing is sent and the result is false.
    switch (m_parent->State()->Value()) {
    case zemDBStateAdmin:
        return ExecuteUtil(QStringLiteral("VTRACE"));
    case zemDBStateOnline:
        return ExecuteSQL(QStringLiteral("VTRACE"));
    default:
        return false;
    }
}

bool KernelTrace::ProtOptionsShow()
{
    if (!m_parent)
        return false;
    Result result;
    if (!m_parent->Command(QStringLiteral("trace_protopt"), &result)) {
        detail::CopySessionError(*m_parent);
        return false;
    }
    // Cleared only after the command succeeded, so a failure keeps the former lists. Both lists
    // grow by one entry per row, which keeps a key and its description at the same index.
    m_protKeys.clear();
    m_protDescriptions.clear();
    const QString tab = QStringLiteral("\t");
    result.SkipLine();
    while (!result.EndOfData()) {
        m_protKeys.append(result.GetField1(tab));
        m_protDescriptions.append(result.GetField1(tab));
        result.NextLine();
    }
    return true;
}

bool KernelTrace::ProtocolMake(const QString &Options)
{
    if (!m_parent)
        return false;
    if (detail::HasLineBreakers(Options))
        return detail::RefuseInput(
            *m_parent, QStringLiteral("The protocol options hold a line break and cannot be sent."));
    Result result;
    if (!m_parent->Command(QStringLiteral("trace_prot ") + Options, &result)) {
        detail::CopySessionError(*m_parent);
        return false;
    }
    // Replaced only on success; after a refused or failed call ProtResult still returns the
    // previous protocol.
    m_protResult = result.Data();
    return true;
}

} // namespace zemobjects
