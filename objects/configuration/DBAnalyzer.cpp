#include "objects/configuration/DBAnalyzer.h"

#include "objects/session/Database.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/State.h"
#include "objects/session/Version.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace basic = platform::basic;

namespace {
QDateTime StartedFrom(const QString &value)
{
    const auto part = [&value](qsizetype start, qsizetype length) {
        return int(basic::Val(basic::Mid(value, start, length)));
    };
    return basic::DateTimeSerial(part(1, 4), part(6, 2), part(9, 2), part(12, 2), part(15, 2),
                                 part(18, 2));
}
} // namespace

DBAnalyzer::DBAnalyzer() : m_started(basic::FromOleDate(0)) {}

void DBAnalyzer::Clear()
{
    m_state = zemDBAnalyzerStateUnknown;
    m_configFile.clear();
    m_protocolDir.clear();
    m_processId.clear();
    m_sessionId.clear();
    m_error.clear();
    m_interval = 0;
    m_reconnect = false;
    m_started = basic::FromOleDate(0);
}

bool DBAnalyzer::Refresh(bool bIgnoreErrors)
{
    Clear();
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    if (database->State()->DatabaseFull() || database->Version()->Number() < zemversion74)
        return true;
    Result result;
    const bool ok = database->Command(QStringLiteral("dban_state"), &result);
    ParseState(result);
    if (ok || bIgnoreErrors)
        return true;
    detail::CopySessionError(*database);
    return false;
}

void DBAnalyzer::ParseState(Result &result)
{
    bool inError = false;
    while (!result.EndOfData()) {
        const QString line = result.GetLine();
        if (inError) {
            m_error += QStringLiteral("\r\n") + line;
            continue;
        }
        const QString upper = line.toUpper();
        if (upper.startsWith(u"INFO")) {
            m_info = line;
            m_state = upper.startsWith(u"INFO 13")   ? zemDBAnalyzerStateRunning
                      : upper.startsWith(u"INFO 20") ? zemDBAnalyzerStateStopped
                                                     : zemDBAnalyzerStateUnknown;
            continue;
        }
        if (upper.startsWith(u"ERROR")) {
            const qsizetype colon = line.indexOf(u':');
            m_error = colon >= 0 ? basic::Trim(line.mid(colon + 1)) : line;
            inError = true;
            continue;
        }
        const QString name = upper.section(u' ', 0, 0);
        Result property;
        property.Begin(line);
        if (name == u"CONFIGFILE")
            m_configFile = property.GetPropValueString();
        else if (name == u"PROTOCOLDIRECTORY")
            m_protocolDir = property.GetPropValueString();
        else if (name == u"INTERVAL")
            m_interval = property.GetPropValueLong();
        else if (name == u"RECONNECT")
            m_reconnect = property.GetPropValueBoolean();
        else if (name == u"PROCESSID")
            m_processId = property.GetPropValueString();
        else if (name == u"SESSIONID")
            m_sessionId = property.GetPropValueString();
        else if (name == u"STARTED")
            m_started = StartedFrom(property.GetPropValueString());
    }
    if (m_error.endsWith(u'\n'))
        m_error.chop(1);
    if (m_error.endsWith(u'\r'))
        m_error.chop(1);
}

} // namespace zemobjects
