/*
 * Controls the server's database analyzer with the dban commands and keeps what the replies tell
 * about it. Starting and refreshing empty the old values first and then fill them from the reply
 * through one common parser; stopping sets the state by itself. The list of protocol sets lives
 * apart from these values: it is read from a file listing that may come in several parts, and is
 * read again after a deletion. Each call needs the parent database and fails without one, while a
 * server too old for the analyzer counts as success.
 */
#include "objects/configuration/DBAnalyzer.h"

#include "objects/configuration/CommandText_p.h"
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
// The number in length characters of text from start (from 1).
int NumberAt(const QString &text, qsizetype start, qsizetype length)
{
    return int(basic::Val(basic::Mid(text, start, length)));
}

// Takes the digits by position and ignores what separates them: in 2024-01-15 08:30:00 the month
// starts at 6, the day at 9 and the hour at 12.
QDateTime StartedFrom(const QString &value)
{
    return basic::DateTimeSerial(NumberAt(value, 1, 4), NumberAt(value, 6, 2),
                                 NumberAt(value, 9, 2), NumberAt(value, 12, 2),
                                 NumberAt(value, 15, 2), NumberAt(value, 18, 2));
}

// The analyzer came with 7.4: an older server is asked nothing, and every call succeeds.
bool BeforeAnalyzer(zemobjects::Database &database)
{
    return database.Version()->Number() < zemversion74;
}

// One command; a failure leaves the session's error in LastError.
bool SendCommand(zemobjects::Database &database, const QString &command, Result *result = nullptr)
{
    if (database.Command(command, result))
        return true;
    detail::CopySessionError(database);
    return false;
}
} // namespace

// OLE date 0, 30 December 1899, stands for no start time; ProtocolSet returns the same value for
// an index out of range.
DBAnalyzer::DBAnalyzer() : m_started(basic::FromOleDate(0)) {}

// Leaves the protocol sets alone, since only RefreshProtSets renews them.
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
    // Emptied before the checks, so the early exits below leave the state unknown and not the one
    // of the last call.
    Clear();
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    if (database->State()->DatabaseFull() || BeforeAnalyzer(*database))
        return true;
    Result result;
    const bool ok = database->Command(QStringLiteral("dban_state"), &result);
    // Parsed before the success is looked at, so a failed command can still fill in what its reply
    // holds. With bIgnoreErrors the failure is not copied to LastError either.
    ParseState(result);
    if (ok || bIgnoreErrors)
        return true;
    detail::CopySessionError(*database);
    return false;
}

QDateTime DBAnalyzer::ProtocolSet(qint32 lIndex) const
{
    // The index counts from 1, the vector from 0: index 1 is its element 0.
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
    if (BeforeAnalyzer(*database))
        return true;
    // The file name goes between double quotes: one of its own would end it.
    if (sConfig.contains(u'"') || detail::HasLineBreakers(sConfig)) {
        database->LastError()->SetLibraryError(
            QStringLiteral("The configuration file name cannot be sent to the server: it holds a "
                           "double quote or a line break."));
        return false;
    }
    QString command = QStringLiteral("dban_start");
    // The number is sent only behind an interval: 60 and 10 give -t 60,10, 60 and 0 give -t 60,
    // and 0 and 10 give nothing.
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
    if (!SendCommand(*database, command, &result))
        return false;
    // The reply to the start has the form of a state reply, so the state is known without a
    // Refresh.
    ParseState(result);
    return true;
}

bool DBAnalyzer::StopIt()
{
    Clear();
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    if (BeforeAnalyzer(*database))
        return true;
    if (!SendCommand(*database, QStringLiteral("dban_stop")))
        return false;
    // The reply is not parsed here, so the state is set directly once the command has succeeded.
    m_state = zemDBAnalyzerStateStopped;
    return true;
}

bool DBAnalyzer::Delete(const QString &sDate)
{
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    if (BeforeAnalyzer(*database))
        return true;
    // Checked before sending, because the date goes into the command without quotes.
    if (!detail::CheckCommandTexts(*database, {{u"date", sDate, true}}))
        return false;
    if (!SendCommand(*database, QStringLiteral("dban_delete ") + sDate))
        return false;
    // Takes the deleted set out of the list. False can therefore also mean that the deletion
    // worked and reading the list again did not.
    return RefreshProtSets();
}

bool DBAnalyzer::RefreshProtSets()
{
    m_protocolSets.clear();
    zemobjects::Database *database = m_parent;
    if (!database)
        return false;
    if (BeforeAnalyzer(*database))
        return true;
    Result result;
    if (!database->Command(QStringLiteral("file_getfirst ANALYZER"), &result))
        return false;
    // The parts cut the listing wherever the packet is full, also inside a line: it is read
    // as one text.
    qint32 handle = 0;
    bool more = result.GetContinueFile(&handle);
    QString listing = result.GetText();
    // Starts at 1 because the first part is already read. The limit ends the loop even if the
    // server keeps announcing more.
    for (int part = 1; more && part < detail::MaxReplyParts; ++part) {
        if (!SendCommand(*database,
                         QStringLiteral("file_getnext ANALYZER ") + QString::number(handle),
                         &result)) {
            // What the failed part would have completed is not a set.
            listing.truncate(listing.lastIndexOf(u'\n') + 1);
            // The whole lines received so far still count, although the call fails. Without any
            // line end the cut leaves an empty text and no set is added.
            ParseProtSets(listing);
            return false;
        }
        // Each reply renews the handle as well, and the next command has to carry the latest one.
        more = result.GetContinueFile(&handle);
        listing += result.GetText();
    }
    ParseProtSets(listing);
    return true;
}

// Adds to the list without emptying it; RefreshProtSets has done that before. Each GetField1 call
// moves on by one column, so the calls with an unused result are needed to get from the type in
// column 2 to the time in column 5 and the date in column 7.
void DBAnalyzer::ParseProtSets(const QString &listing)
{
    const QString tab = QStringLiteral("\t");
    Result result;
    result.SetData(listing);
    // The first line is passed over unread; an empty listing has none to skip.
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
                // Date 20240115 and time 083000 give 15 January 2024, 08:30:00.
                const QDateTime set = basic::DateTimeSerial(
                    NumberAt(date, 1, 4), NumberAt(date, 5, 2), NumberAt(date, 7, 2),
                    NumberAt(time, 1, 2), NumberAt(time, 3, 2), NumberAt(time, 5, 2));
                // Eight digits need not make a real date, so an invalid one is left out.
                if (set.isValid())
                    m_protocolSets.push_back(set);
            }
        }
        result.NextLine();
    }
}

// Reads line by line. From the first ERROR line on, everything belongs to the error text, so a
// property behind it is not taken as a value.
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
            // Keeps what follows the first colon, so "ERROR: no access" becomes "no access";
            // without a colon the whole line is kept.
            m_error = colon >= 0 ? basic::Trim(line.mid(colon + 1)) : line;
            inError = true;
            continue;
        }
        // The name is compared in upper case, but the value is read from the line as it came, so
        // paths and IDs keep their spelling.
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
    // An empty last line leaves a line break at the end of the error. The line feed goes first, as
    // the carriage return stands before it; only one break is removed.
    if (m_error.endsWith(u'\n'))
        m_error.chop(1);
    if (m_error.endsWith(u'\r'))
        m_error.chop(1);
}

} // namespace zemobjects
