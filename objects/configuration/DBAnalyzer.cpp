#include "objects/configuration/DBAnalyzer.h"

#include "objects/configuration/ConfigStatements_p.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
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

QDateTime DBAnalyzer::ProtocolSet(qint32 lIndex) const
{
    if (lIndex < 1 || lIndex > ProtocolSetCount())
        return basic::FromOleDate(0);
    return m_protocolSets[size_t(lIndex - 1)];
}

bool DBAnalyzer::StartIt(qint32 lInterval, qint32 lNumber, const QString &sConfig,
                         bool bReconnect, bool bDelete)
{
    Clear();
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    if (database->Version()->Number() < zemversion74)
        return true;
    // The file name goes between double quotes: one of its own would end it.
    if (sConfig.contains(u'"') || sConfig.contains(u'\n') || sConfig.contains(u'\r')
        || sConfig.contains(QChar(u'\0'))) {
        database->LastError()->SetLibraryError(
            QStringLiteral("The configuration file name cannot be sent to the server: it holds a "
                           "double quote or a line break."));
        return false;
    }
    QString command = QStringLiteral("dban_start");
    if (lInterval > 0) {
        command += QStringLiteral(" -t ") + QString::number(lInterval);
        if (lNumber > 0)
            command += u',' + QString::number(lNumber);
    }
    if (!sConfig.isEmpty())
        command += QStringLiteral(" -f \"") + sConfig + u'"';
    if (bReconnect)
        command += QStringLiteral(" -reconnect");
    if (bDelete)
        command += QStringLiteral(" -i");
    Result result;
    if (!database->Command(command, &result)) {
        detail::CopySessionError(*database);
        return false;
    }
    ParseState(result);
    return true;
}

bool DBAnalyzer::StopIt()
{
    Clear();
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    if (database->Version()->Number() < zemversion74)
        return true;
    if (!database->Command(QStringLiteral("dban_stop"))) {
        detail::CopySessionError(*database);
        return false;
    }
    m_state = zemDBAnalyzerStateStopped;
    return true;
}

bool DBAnalyzer::Delete(const QString &sDate)
{
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    if (database->Version()->Number() < zemversion74)
        return true;
    if (!database->Command(QStringLiteral("dban_delete ") + sDate)) {
        detail::CopySessionError(*database);
        return false;
    }
    return RefreshProtSets();
}

bool DBAnalyzer::RefreshProtSets()
{
    m_protocolSets.clear();
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    if (database->Version()->Number() < zemversion74)
        return true;
    Result result;
    if (!database->Command(QStringLiteral("file_getfirst ANALYZER"), &result))
        return false;
    qint32 handle = 0;
    bool more = result.GetContinueFile(&handle);
    ParseProtSets(result);
    // A server that keeps saying CONTINUE must not keep the client reading for ever.
    for (int part = 1; more && part < 10000; ++part) {
        if (!database->Command(QStringLiteral("file_getnext ANALYZER ") + QString::number(handle),
                               &result)) {
            detail::CopySessionError(*database);
            return false;
        }
        more = result.GetContinueFile(&handle);
        ParseProtSets(result);
    }
    return true;
}

void DBAnalyzer::ParseProtSets(Result &result)
{
    const QString tab = QStringLiteral("\t");
    if (!result.EndOfData())
        result.SkipLine();
    while (!result.EndOfData()) {
        result.GetField1(tab);
        const QString type = result.GetField1(tab);
        if (type.toUpper() == u"DIRECTORY") {
            result.GetField1(tab);
            result.GetField1(tab);
            const QString time = result.GetField1(tab);
            result.GetField1(tab);
            const QString date = basic::Trim(result.GetField1(tab));
            // A set whose date is not a whole number of eight digits is passed over.
            if (date.size() == 8 && detail::IsWholeNumber(date) && !date.startsWith(u'-')) {
                const QString &digits = date;
                const auto part = [](const QString &text, qsizetype start, qsizetype length) {
                    return int(basic::Val(basic::Mid(text, start, length)));
                };
                const QDateTime set = basic::DateTimeSerial(
                    part(digits, 1, 4), part(digits, 5, 2), part(digits, 7, 2), part(time, 1, 2),
                    part(time, 3, 2), part(time, 5, 2));
                if (set.isValid())
                    m_protocolSets.push_back(set);
            }
        }
        result.NextLine();
    }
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
