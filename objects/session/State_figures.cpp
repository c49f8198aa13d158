// The full form of State::Refresh: kernel, figures of an online instance and the switches.
#include "objects/session/State.h"

#include "objects/backup/AutoLog.h"
#include "objects/catalog/Snapshot.h"
#include "objects/configuration/DBAnalyzer.h"
#include "objects/configuration/LogMode.h"
#include "objects/session/Database.h"
#include "objects/session/Info.h"
#include "objects/session/Infos.h"
#include "objects/session/LastError.h"
#include "objects/session/Result.h"
#include "objects/session/SessionErrors_p.h"
#include "objects/session/Version.h"
#include "objects/session/modCheckCommands.h"
#include "objects/session/modDateTime.h"

#include "platform/basic/Basic.h"

namespace zemobjects {

namespace basic = platform::basic;

namespace {

// From this number on ReadSQLValues asks SYSINFO.LOGINFORMATION for the log device state; lower
// releases, down to 7.4, are asked through SYSDD.INTERNAL_STATE.
constexpr qint32 Version760010 = zemVersion76 + 10;

// The value of an info line: the text after its first "=" (the whole line without one).
QString LineValue(const QString &line)
{
    // Just the first "=" splits the line, so "A = B=C" gives "B=C", and a line that ends in its
    // "=" gives an empty text.
    const qsizetype equals = line.indexOf(u'=');
    return basic::Trim(equals >= 0 ? QStringView(line).mid(equals + 1) : QStringView(line));
}

// Used for the info lines, where a missing line is an empty text and has to come out as 0.
qint32 NumberOf(const QString &text)
{
    return basic::CLng(QStringView(text));
}

// A whole number as the user's regional settings read it; 0 for what is none.
qint32 WholeNumber(const QString &text, bool *ok = nullptr)
{
    // The test comes before the conversion so that CLng sees numeric text only; ok lets a caller
    // tell a real 0 from a text that could not be read.
    const bool numeric = basic::IsNumeric(text);
    if (ok)
        *ok = numeric;
    return numeric ? basic::CLng(QStringView(text)) : 0;
}

// The leading decimal number of a text, rounded; 0 when it has none.
qint32 LeadingNumber(const QString &text)
{
    return basic::CLng(basic::Val(text));
}

// Limits the upper end only: 120 becomes 100, while 0 or a negative number passes unchanged.
qint32 Capped(qint32 percent)
{
    return percent > 100 ? 100 : percent;
}

// An OLE date counts days in its whole part and the time of day in its fraction, so the sum joins
// the two: noon adds 0.5 to the day's number.
QDateTime DateAndTime(const QString &date, const QString &time)
{
    return basic::FromOleDate(basic::ToOleDate(modDateTime::ParseDate(date))
                              + basic::ToOleDate(modDateTime::ParseTime(time)));
}

} // namespace

// The result passed in is the outcome so far. An online instance replaces it with the outcome of
// its figures, other states keep it. What ReadKernel and the two switch readers return is not
// counted, so a refused switch command does not turn a good refresh into a failed one.
bool State::RefreshFigures(bool result)
{
    // Each command waits delivering the window's events, and a handler may clean the database
    // up meanwhile (the window closing): this state is then no longer its child, and reads on.
    const auto cleanedUp = [this] { return m_parent == nullptr; };
    if (cleanedUp())
        return false;
    // Taken while m_parent is still set, because SQLRelease below goes through this reference even
    // when m_parent has become null during the commands.
    zemobjects::Database &database = *m_parent;
    if (Value() == zemDBStateOnline) {
        ReadKernel();
        if (cleanedUp())
            return false;
        // Stays false when SQLConnect fails; in that case nothing is released either, since no SQL
        // session was opened here.
        result = false;
        if (database.SQLConnect()) {
            // SQLConnect is itself a command during which the parent can go, and
            // RefreshOnlineFigures dereferences m_parent at once, so the check has to come first.
            result = !cleanedUp() && RefreshOnlineFigures();
            // A failing release must not hide why the figures could not be read.
            const detail::LastErrorSnapshot error = detail::LastErrorSnapshot::Take(database);
            // Runs after a successful connect whether or not the figures could be read, so that
            // each connect is matched by one release.
            database.SQLRelease();
            if (!result)
                error.Restore(database);
        }
    } else if (Value() == zemDBStateAdmin) {
        // An admin instance is asked for its kernel but gets no SQL session, so its other figures
        // are not read here.
        ReadKernel();
    }
    if (cleanedUp())
        return false;
    // The switches do not depend on the online figures and are read even after those failed.
    ReadAutoExtend();
    if (cleanedUp())
        return false;
    ReadAutoUpdateStatistics();
    return result && !cleanedUp();
}

// The steps form a chain: each one runs only if those before it succeeded, and the first failure
// skips the rest. Values stored up to then are kept, so a failing snapshot query still leaves the
// page counts of the info lines in place. The caller must hold an SQL session and a valid
// m_parent.
bool State::RefreshOnlineFigures()
{
    zemobjects::Database &database = *m_parent;
    const auto infoState = database.Infos()->Item(zemInfoState);
    bool ok = infoState->Refresh();
    if (ok)
        ReadInfoState(*infoState);
    if (ok) {
        const auto autoLog = database.AutoLog();
        // Below 7.2 ReadInfoState stops before the auto log line, so the AutoLog object is asked
        // by its own refresh; the value is cleared first so that a failure leaves it false.
        if (database.Version()->Number() < zemVersion72) {
            m_values->SetAutoLog(false);
            ok = autoLog->Refresh();
            if (ok)
                m_values->SetAutoLog(autoLog->State() == zemAutoLogOn);
        } else {
            autoLog->SetState(m_values->AutoLog() ? zemAutoLogOn : zemAutoLogOff);
        }
    }
    ok = ok && database.LogMode()->Refresh();
    if (ok) {
        const auto badVolumes = database.Infos()->Item(zemInfoBadDevspaces);
        ok = badVolumes->Refresh();
        if (ok)
            ReadBadVolumes(*badVolumes);
    }
    ok = ok && ReadSQLValues();
    // An error reply to the analyzer's state command does not break the chain; the snapshots are
    // still read after it.
    ok = ok && database.DBAnalyzer()->Refresh(true);
    ok = ok && database.Snapshot()->Refresh();
    // True only when the whole chain succeeded, so readers can tell complete figures from a partly
    // updated set.
    m_values->SetInfoAvailable(ok);
    return ok;
}

void State::ReadInfoState(Info &info)
{
    QString lines[31]; // 1-based; missing lines stay empty
    info.BeginReadLines();
    // Reads 30 lines whatever the length of the reply; lines past its end come back empty and turn
    // into 0 or false below.
    for (int line = 1; line <= 30; ++line)
        lines[line] = LineValue(info.ReadLine());
    const auto number = [&lines](int line) { return NumberOf(lines[line]); };
    const auto yes = [&lines](int line) { return lines[line].toUpper() == u"YES"; };
    const auto on = [&lines](int line) { return lines[line].toUpper() == u"ON"; };

    zemobjects::StateValues &values = *m_values;
    values.SetDataPages(number(4));
    values.SetPermDataPages(number(5));
    values.SetTempDataPages(number(6));
    // The data, log and session percentages are capped at 100, the permanent and temporary ones
    // are not: 120 is stored as 100 here but as 120 there.
    values.SetDataPercent(Capped(number(7)));
    values.SetPermDataPercent(number(8));
    values.SetTempDataPercent(number(9));
    values.SetLogPages(number(11));
    values.SetLogPercent(Capped(number(12)));
    values.SetSessions(number(13));
    values.SetSessionsPercent(Capped(number(14)));
    values.SetDataCacheHitRate(number(15));
    if (m_parent->Version()->Number() < zemVersion72)
        return;
    values.SetDataMaxPages(number(19));
    values.SetLogMaxPages(number(20));
    values.SetSessionsMax(number(21));
    values.SetDatabaseFull(yes(22));
    values.SetConnectPossible(yes(23));
    values.SetCommandMonitoring(on(24));
    values.SetDatabaseMonitoring(on(25));
    values.SetKernelTrace(on(26));
    values.SetAutoLog(on(27));
    values.SetBadIndexes(number(28));
    values.SetLogFull(yes(29));
    values.SetBadDevSpaces(number(30));
}

void State::ReadBadVolumes(Info &info)
{
    qint32 bad = 0;
    qint32 reintegration = 0;
    info.BeginReadLines();
    while (!info.EndOfReadLines()) {
        const QString line = info.ReadLine();
        // Section 1 is the text between the first and second bar, so "1|BAD |x" gives "BAD" after
        // trimming. The comparison is case-sensitive: "bad" is not counted.
        const QString field = basic::Trim(line.section(u'|', 1, 1));
        if (field == u"BAD")
            ++bad;
        else if (field == u"REINTEGRATION")
            ++reintegration;
    }
    m_values->SetBadDevSpaces(bad);
    m_values->SetReintegrationDevspaces(reintegration);
}

// The answer is a heading line "SPEED" followed by one word. Another heading or an unknown word
// leaves the database's kernel unchanged and still counts as success; only a failing command
// returns false.
bool State::ReadKernel()
{
    zemobjects::Database &database = *m_parent;
    Result result;
    if (!database.Command(QStringLiteral("db_speed"), &result)) {
        detail::CopySessionError(database);
        return false;
    }
    if (result.GetLine().toUpper() == u"SPEED") {
        const QString word = result.GetLine().toUpper();
        if (word == u"FAST")
            database.SetKernel(zemKernelFast);
        else if (word == u"QUICK")
            database.SetKernel(zemKernelQuick);
        else if (word == u"SLOW")
            database.SetKernel(zemKernelSlow);
        else if (word == u"TEST")
            database.SetKernel(zemKernelTest);
    }
    return true;
}

// Runs one statement after another over the SQL session opened by RefreshFigures and returns false
// at the first real failure. All statements share one Result, so its fields must be taken before
// the next statement is sent.
bool State::ReadSQLValues()
{
    zemobjects::Database &database = *m_parent;
    zemobjects::StateValues &values = *m_values;
    // Resetting first means that an early return, or a branch that does not apply to this release
    // or instance type, leaves these defaults instead of figures from an earlier refresh.
    values.SetStartOn(basic::FromOleDate(0));
    values.SetDataCacheSize(0);
    values.SetDataCacheUsed(0);
    values.SetLogSegmentSize(0);
    values.SetMaxUserTasks(0);
    values.SetResourceMonitor(false);
    values.SetOMSMemoryAnalysis(false);
    values.SetHistoryLost(false);

    const qint32 version = database.Version()->Number();
    const bool amb = database.InstanceType() == zemInstanceTypeAMB;
    Result result;
    const auto sql = [&database, &result](const QString &statement) {
        return database.SQLExecute(statement, &result);
    };
    // A statement that finds no row counts as done for the switches read from state tables.
    const auto noRowIsDone = [&database]() { return database.LastError()->ClearIfSQLError(100); };

    if (!sql(QStringLiteral("SELECT \"DATE\",\"TIME\" FROM SYSDD.SERVERDB_STATS")))
        return false;
    // Each GetField2 call takes the next field. The date needs its own statement because C++ does
    // not fix the order in which arguments are evaluated, and two calls in one argument list could
    // swap date and time.
    const QString date = result.GetField2();
    values.SetStartOn(DateAndTime(date, result.GetField2()));

    if (version >= zemversion7402) {
        if (!sql(QStringLiteral("SELECT NUMERIC_VALUE FROM SYSDD.CONFIGURATION WHERE "
                                "UPPER(DESCRIPTION) = 'DATACACHE SIZE'")))
            return false;
        bool numeric = false;
        const qint32 kilobytes = WholeNumber(result.GetField2(), &numeric);
        const qint32 pageBytes = database.PageSize();
        // Turns kilobytes into pages: 80000 KB with pages of 8192 bytes is 80000 * 1024 / 8192 =
        // 10000. The product is a double because a 32-bit one would overflow from 2097152 KB on.
        // Without a number or a page size the cache size stays 0, which also avoids dividing by
        // zero.
        if (numeric && pageBytes > 0)
            values.SetDataCacheSize(basic::CLng(double(kilobytes) * 1024.0 / pageBytes));
    } else {
        // Older releases give the parameter itself, whose leading number is stored without
        // conversion.
        if (!database.Command(QStringLiteral("param_getvalue DATA_CACHE"), &result)) {
            detail::CopySessionError(database);
            return false;
        }
        values.SetDataCacheSize(LeadingNumber(result.GetField2()));
    }

    if (amb) {
        // An aggregate returns a row even when nothing matches, so unlike the switches below this
        // needs no handling of "no row".
        if (!sql(QStringLiteral("SELECT SUM(VALUE) FROM SYSDD.MONITOR "
                                "WHERE TYPE = 'CACHES' "
                                "AND (UPPER(DESCRIPTION) = 'DATA CACHE NO OF SQL DATA PAGES' "
                                "OR UPPER(DESCRIPTION) = 'DATA CACHE NO OF OMS DATA PAGES' "
                                "OR UPPER(DESCRIPTION) = 'DATA CACHE NO OF HISTORY/UNDO PAGES')")))
            return false;
        values.SetDataCacheUsed(WholeNumber(result.GetField2()));
    }

    if (sql(QStringLiteral("SELECT VALUE FROM SYSDD.SERVER_DB_STATE "
                           "WHERE UPPER(DESCRIPTION) = 'DIAGNOSE ANALYZE'"))) {
        const QString value = result.GetField2().toUpper();
        // "COUNTING" counts as switched on as well; when the table has no such row the value stays
        // false from the reset above.
        values.SetResourceMonitor(value == u"ON" || value == u"COUNTING");
    } else if (!noRowIsDone()) {
        return false;
    }

    if (amb) {
        if (sql(QStringLiteral("SELECT VALUE FROM SYSDD.SERVER_DB_STATE "
                               "WHERE UPPER(DESCRIPTION) = 'MONITOR OMS STARTED'")))
            values.SetOMSMemoryAnalysis(result.GetField2().toUpper() == u"YES");
        else if (!noRowIsDone())
            return false;
    }

    QString parameters;
    // Three sources by release: XPARAMETERS below zemVersion7403, DBPARAMETERS from there up to
    // 7.6, ACTIVECONFIGURATION from 7.6 on. Each returns name and value in that order, so one loop
    // can read them.
    if (version < zemVersion76) {
        parameters = QStringLiteral("SELECT DESCRIPTION,VALUE FROM ")
                     + (version < zemVersion7403 ? QStringLiteral("SYSDD.XPARAMETERS ")
                                                 : QStringLiteral("SYSDBA.DBPARAMETERS "))
                     + QStringLiteral("WHERE DESCRIPTION = 'LOG_SEGMENT_SIZE' "
                                      "OR DESCRIPTION = 'MAXUSERTASKS'");
    } else {
        parameters = QStringLiteral("SELECT PARAMETERNAME,VALUE FROM SYSINFO.ACTIVECONFIGURATION "
                                    "WHERE PARAMETERNAME = 'LOG_SEGMENT_SIZE' "
                                    "OR PARAMETERNAME = 'MAXUSERTASKS'");
    }
    if (!sql(parameters))
        return false;
    // Rows are assigned by name, so their order does not matter, and a parameter without a row
    // keeps 0.
    while (!result.EndOfData()) {
        const QString name = result.GetField2();
        const QString value = result.GetField2();
        if (name == u"LOG_SEGMENT_SIZE")
            values.SetLogSegmentSize(LeadingNumber(value));
        else if (name == u"MAXUSERTASKS")
            values.SetMaxUserTasks(LeadingNumber(value));
        result.NextLine();
    }

    if (version >= zemversion74) {
        const QString statement
            = version < Version760010
                  ? QStringLiteral("SELECT VALUE FROM SYSDD.INTERNAL_STATE "
                                   "WHERE COMPONENT = 'log info' AND DESCRIPTION = 'device state'")
                  : QStringLiteral("SELECT DEVICESTATE FROM SYSINFO.LOGINFORMATION");
        if (!sql(statement))
            return false;
        const QString value = result.GetField2().toUpper();
        // Both spellings are accepted. Below 7.4 nothing is asked and the value stays false.
        values.SetHistoryLost(value == u"HISTORYLOST" || value == u"HISTORY LOST");
    }
    return true;
}

bool State::ReadAutoExtend()
{
    zemobjects::Database &database = *m_parent;
    // Set before anything can fail, so a release without the command, an error or an unexpected
    // reply all end as unknown, not as the last known value.
    m_values->SetAutoExtend(zemBooleanUnknown);
    if (!modCheckCommands::HasAutoExtend(&database))
        return true;
    Result result;
    if (!database.Command(QStringLiteral("auto_extend show"), &result)) {
        detail::CopySessionError(database);
        return false;
    }
    const QString line = result.GetLine();
    const QString upper = line.toUpper();
    if (upper.left(2) == u"ON") {
        m_values->SetAutoExtend(zemBooleanTrue);
        // Mid counts from 1, so position 4 of "ON 80" starts at "80"; a bare "ON" leaves an empty
        // text and gives 0. The percentage is written for ON alone.
        m_values->SetAutoExtendValue(LeadingNumber(basic::Mid(line, 4)));
    } else if (upper.left(3) == u"OFF") {
        m_values->SetAutoExtend(zemBooleanFalse);
    }
    return true;
}

bool State::ReadAutoUpdateStatistics()
{
    zemobjects::Database &database = *m_parent;
    // Unknown is the starting value here too, for the same reason as in ReadAutoExtend.
    m_values->SetAutoUpdateStatistics(zemBooleanUnknown);
    if (!modCheckCommands::HasAutoUpdateStatistics(&database))
        return true;
    Result result;
    if (!database.Command(QStringLiteral("auto_update_statistics show"), &result)) {
        detail::CopySessionError(database);
        return false;
    }
    const QString line = result.GetLine();
    // Compared without upper-casing, unlike the auto extend reply: "on" matches neither word and
    // stays unknown.
    if (line == u"ON")
        m_values->SetAutoUpdateStatistics(zemBooleanTrue);
    else if (line == u"OFF")
        m_values->SetAutoUpdateStatistics(zemBooleanFalse);
    return true;
}

} // namespace zemobjects
