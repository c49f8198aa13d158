/*
 * Tests KernelTrace against a scripted server that answers by rule and records what it was sent,
 * so most checks compare exact command sequences. TraceFixture opens a database for a release and
 * a state word, hangs a KernelTrace on it and marks the record; Since() then gives the commands
 * sent after the last mark. The release decides the path: newer servers are driven with trace_
 * commands, older ones with DIAGNOSE VTRACE statements inside utility sessions. Return values,
 * LastError and the record are checked together, because a call refused locally has to leave the
 * record empty.
 */
#include "objects/configuration/KernelTrace.h"

#include "objects/configuration/ConfigurationTesting_p.h"
#include "objects/configuration/KernelTraceOptions.h"
#include "objects/session/Database.h"
#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "objects/session/ZEMServerConstants.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using Commands = std::vector<std::u16string>;
using testing::NoRow;

constexpr char16_t AdvancedQuery[] =
    u"sql_execute SELECT DESCRIPTION, NUMERIC_VALUE, VALUE FROM SYSDD.SERVER_DB_STATE WHERE "
    u"UPPER(DESCRIPTION) LIKE 'VTRACE SESSION' OR UPPER(DESCRIPTION) = 'STOP ON ERROR'";
constexpr char16_t TableStateQuery[] =
    u"sql_execute SELECT DESCRIPTION, VALUE FROM SYSDD.SERVER_DB_STATE WHERE UPPER(DESCRIPTION) "
    u"LIKE 'VTRACE*' OR UPPER(DESCRIPTION) = 'MONITORING'";

// A database on a scripted server of the release, with its state read as the given word.
struct TraceFixture
{
    // The server takes its options in the initializer list, so a lambda called on the spot builds
    // them. The db_state rule goes in behind the rules of the test. The mark is the last step of
    // the body, so a test's first Since() leaves out the commands for opening the database and
    // reading its state.
    explicit TraceFixture(std::u16string release, std::u16string state = u"ONLINE",
                          std::vector<std::pair<std::u16string, std::u16string>> rules = {})
        : server([&] {
            testing::ScriptedServer::Options options;
            options.release = std::move(release);
            options.rules = std::move(rules);
            options.rules.emplace_back(u"db_state", u"OK\nSTATE\n" + state + u"\nLOG FULL=NO\nDATA FULL=NO\n");
            return options;
        }())
    {
        database = server.Open();
        database->State()->Refresh(false);
        trace.SetParent(database.get());
        server.Mark();
    }

    // The order of these members matters. They are destroyed in reverse, so trace, which was given
    // a bare pointer to the database, goes before the database, and the database before the server
    // it talks to.
    testing::ScriptedServer server;
    std::shared_ptr<Database> database;
    KernelTrace trace;
};

TEST(KernelTraceTest, NewServersListSwitchAndShowTheirOptions)
{
    TraceFixture fixture(
        u"7.6.00.12", u"ONLINE",
        {{u"trace_show verbose",
          u"OK\nName\tState\tLevel\tDescription\nDEFAULT\tON\t-\tdefault things\n"
          u"INDEX\toff\t3\tindex accesses\nTRACE_STOP_ERRORCODE\tOFF\t0\tstop\n"
          u"LOCK\tOFF\t\tlocks\n"},
         {u"trace_protopt", u"OK\nKey\tDescription\na\tall\nb\tbuffers\n"},
         {AdvancedQuery, u"OK\nEND\n'VTRACE SESSION';31;'31'\n'STOP ON ERROR';-9;'ON'\n"}});
    KernelTrace &trace = fixture.trace;
    ASSERT_TRUE(trace.Refresh()) << fixture.database->LastError()->Text().toStdString();
    const auto options = trace.KernelTraceOptions();
    ASSERT_EQ(options->Count(), 3); // the stop-error option stays outside the list
    EXPECT_FALSE(options->Exists(u"TRACE_STOP_ERRORCODE"_s));
    ASSERT_NE(options->TraceStopErrorCodeOption(), nullptr);
    EXPECT_EQ(options->TraceStopErrorCodeOption()->Parent(), nullptr);
    // Names are found whatever their case, and positions count from 1: Item(2) is INDEX, the
    // second line after the header of the reply.
    EXPECT_TRUE(options->Item(u"default"_s)->State());
    EXPECT_FALSE(options->Item(2)->State());
    EXPECT_EQ(options->Item(2)->Level(), u"3"_s);
    EXPECT_EQ(options->Item(2)->Index(), 2);
    EXPECT_EQ(options->Item(u"INDEX"_s)->Description(), u"index accesses"_s);
    // The session comes back in hexadecimal: 31 is 1 * 16 + 15, hence 1F. The stop error stays
    // decimal and is taken from the numeric column, since the text column of its row holds ON.
    EXPECT_EQ(trace.ValSession(), u"1F"_s);
    EXPECT_EQ(trace.ValError(), u"-9"_s); // the stop-error option's level "0" means none
    EXPECT_EQ(trace.ProtOptionCount(), 2);
    EXPECT_EQ(trace.ProtOption(2), u"b"_s);
    EXPECT_EQ(trace.ProtOptionName(1), u"all"_s);
    // With two protocol options, positions 0 and 3 are just outside the range and give an empty
    // text.
    EXPECT_EQ(trace.ProtOption(0), u""_s);
    EXPECT_EQ(trace.ProtOption(3), u""_s);

    fixture.server.Mark();
    // The 5 is a marker: finding it again afterwards proves that the refused call neither cleared
    // nor replaced the last error.
    fixture.database->LastError()->SetNumber(5);
    EXPECT_FALSE(trace.OptionsOn()); // nothing ticked: nothing sent
    EXPECT_EQ(fixture.database->LastError()->Number(), 5);
    // Of the three levels just the 3 reaches trace_on, and trace_off names the same options
    // without a level. The ticks have to survive OptionsOn, or OptionsOff would have nothing to
    // name.
    options->Item(u"DEFAULT"_s)->SetChecked(true); // level "-"
    options->Item(u"INDEX"_s)->SetChecked(true);   // level 3
    options->Item(u"LOCK"_s)->SetChecked(true);    // no level
    ASSERT_TRUE(trace.OptionsOn());
    ASSERT_TRUE(trace.OptionsOff());
    ASSERT_TRUE(trace.Clear());
    ASSERT_TRUE(trace.Flush());
    EXPECT_EQ(fixture.server.Since(),
              (Commands{u"trace_on DEFAULT INDEX 3 LOCK", u"trace_off DEFAULT INDEX LOCK",
                        u"trace_clear", u"trace_flush"}));
}

TEST(KernelTraceTest, OnlyLevelsFromOneToNineAsTextAreSent)
{
    // The range is a comparison of texts, not of numbers. "10" sorts between "1" and "9" and is
    // therefore sent, while "-", the empty text and "0" sort before "1" and are dropped.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"-", u"trace_on OPT"}, {u"", u"trace_on OPT"},    {u"5", u"trace_on OPT 5"},
        {u"9", u"trace_on OPT 9"}, {u"0", u"trace_on OPT"}, {u"10", u"trace_on OPT 10"}};
    for (const auto &[level, command] : cases) {
        SCOPED_TRACE(QString::fromUtf16(level).toStdString());
        // No database is needed, because OptionList builds its text from the ticked entries alone.
        // That text brings its own leading blank, so the command word is joined to it without one.
        KernelTraceOptions options;
        auto option = std::make_shared<KernelTraceOption>();
        option->SetName(u"OPT"_s);
        option->SetLevel(QString::fromUtf16(level));
        option->SetChecked(true);
        options.AddOption(option, u"OPT"_s);
        EXPECT_EQ(u"trace_on"_s + options.OptionList(true), QString::fromUtf16(command));
    }
}

TEST(KernelTraceTest, StopOnErrorFallsBackToTheStatementOnParamError)
{
    // The key of the trace_on rule is just the start of the command, so it also answers the form
    // with the number behind it. The ERR_PARAM reply stands for a server that does not know the
    // option.
    TraceFixture fixture(u"7.6.00.12", u"ONLINE",
                         {{u"trace_show verbose",
                           u"OK\nheader\nTRACE_STOP_ERRORCODE\tOFF\t0\tstop\n"},
                          {u"trace_on TRACE_STOP_ERRORCODE",
                           u"ERR\n-24996,ERR_PARAM:unknown option\n"}});
    KernelTrace &trace = fixture.trace;
    // OptionsShow has to run first: it reads the list from which the stop-error option checked
    // below is taken.
    ASSERT_TRUE(trace.OptionsShow());
    fixture.server.Mark();
    // The rejected trace_on does not make the call fail. The number is sent again as a DIAGNOSE
    // statement in a utility session, and the option takes the new level as if the first way had
    // worked.
    ASSERT_TRUE(trace.StopOnError(u"-9001"_s));
    EXPECT_EQ(trace.KernelTraceOptions()->TraceStopErrorCodeOption()->Level(), u"-9001"_s);
    EXPECT_EQ(fixture.server.Since(),
              (Commands{u"trace_on TRACE_STOP_ERRORCODE -9001", u"util_connect",
                        u"util_execute DIAGNOSE VTRACE STOP ON ERROR -9001", u"util_release"}));

    // Values that are no error number are refused before anything is sent.
    for (const char16_t *bad : {u"12 OFF", u"x'1'", u"7;8"}) {
        SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
        fixture.server.Mark();
        EXPECT_FALSE(trace.StopOnError(QString::fromUtf16(bad)));
        EXPECT_EQ(fixture.database->LastError()->Number(), LibraryErrorNumber);
        EXPECT_TRUE(fixture.server.Since().empty());
    }
    EXPECT_TRUE(trace.StopOnError(u"  "_s)); // blank: nothing to send
    // The blank text is kept as it was given, untrimmed, although nothing was sent.
    EXPECT_EQ(trace.ValError(), u"  "_s);
}

TEST(KernelTraceTest, TheTracedSessionIsSetWithTheKeywordOfTheRelease)
{
    struct Case
    {
        const char16_t *release;
        const char16_t *session;
        const char16_t *statement;
    };
    const Case cases[] = {
        {u"7.4.01.05", u"0000001F", u"util_execute DIAGNOSE VTRACE AUDIT x'0000001F'"},
        {u"7.4.02.00", u" 1f ", u"util_execute DIAGNOSE VTRACE SESSION x'1f'"},
        {u"7.3.00.40", u"*", u"util_execute DIAGNOSE VTRACE AUDIT *"},
        {u"7.6.00.12", u"=", u"util_execute DIAGNOSE VTRACE SESSION ="},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(QString::fromUtf16(entry.release).toStdString());
        TraceFixture fixture(entry.release);
        ASSERT_TRUE(fixture.trace.AuditSession(QString::fromUtf16(entry.session)));
        // ValSession keeps the caller's text: " 1f " retains its blanks here even though the
        // statement carries x'1f'.
        EXPECT_EQ(fixture.trace.ValSession(), QString::fromUtf16(entry.session));
        EXPECT_EQ(fixture.server.Since(),
                  (Commands{u"util_connect", entry.statement, u"util_release"}));
    }

    // The rule fails each session statement with SQL error -8, so a call that still succeeds below
    // cannot have sent one.
    TraceFixture fixture(u"7.6.00.12", u"ONLINE",
                         {{u"util_execute DIAGNOSE VTRACE SESSION",
                           u"ERR\n-24988,ERR_SQL:SQL error\n-8,no such session\n"}});
    EXPECT_TRUE(fixture.trace.AuditSession(u"   "_s));
    EXPECT_EQ(fixture.trace.ValSession(), u"   "_s);
    EXPECT_TRUE(fixture.server.Since().empty());
    // Only what would break the statement is refused here, before anything is sent.
    for (const QString &session :
         {u"1'; X"_s, u"1A\nCLEAR"_s, u"1A\r"_s, QString(u"1A"_s + QChar(u'\0'))}) {
        SCOPED_TRACE(session.toStdString());
        // Clearing first makes sure that the library error checked next comes from this text and
        // not from the one before it.
        fixture.database->LastError()->Clear();
        EXPECT_FALSE(fixture.trace.AuditSession(session));
        EXPECT_EQ(fixture.database->LastError()->Number(), LibraryErrorNumber);
        // There is no new mark inside the loop, so this also covers the blank call and the texts
        // tried earlier.
        EXPECT_TRUE(fixture.server.Since().empty());
    }
    // Whether a text names a session is the server's to say.
    EXPECT_FALSE(fixture.trace.AuditSession(u"XYZ"_s));
    // The second line of the error reply supplies the SQL number; the first holds the general
    // error of the command.
    EXPECT_EQ(fixture.database->LastError()->SQLNumber(), -8);
    EXPECT_EQ(fixture.server.Since(),
              (Commands{u"util_connect", u"util_execute DIAGNOSE VTRACE SESSION x'XYZ'",
                        u"util_release"}));
    fixture.server.Mark();
    // A failed session statement: the stop error is not sent.
    EXPECT_FALSE(fixture.trace.SetAdvanced(u"2A"_s, u"-100"_s));
    EXPECT_EQ(fixture.database->LastError()->SQLNumber(), -8);
    EXPECT_EQ(fixture.server.Since(),
              (Commands{u"util_connect", u"util_execute DIAGNOSE VTRACE SESSION x'2A'",
                        u"util_release"}));
}

TEST(KernelTraceTest, OldServersUseTheOptionTableAndStatements)
{
    // An old server that is offline is asked nothing: the 21 options come from a built-in table,
    // and with no state to read all of them count as off.
    TraceFixture offline(u"7.3.00.40", u"OFFLINE");
    ASSERT_TRUE(offline.trace.OptionsShow());
    EXPECT_TRUE(offline.server.Since().empty());
    const auto all = offline.trace.KernelTraceOptions();
    ASSERT_EQ(all->Count(), 21);
    EXPECT_EQ(all->Item(6)->Name(), u"STANDARD"_s);
    EXPECT_EQ(all->Item(21)->TraceWord(), u"ANALYZE"_s);
    EXPECT_TRUE(std::none_of(all->begin(), all->end(), [](const auto &o) { return o->State(); }));
    EXPECT_FALSE(offline.trace.Flush()); // neither admin nor online
    EXPECT_TRUE(offline.server.Since().empty());

    TraceFixture online(u"7.3.00.40", u"ONLINE",
                        {{TableStateQuery, u"OK\nEND\n'VTRACE';'ORDER STNDRD'\n'vtrace';'ak'\n"
                                           u"'VTRACE CHECK';'ON'\n'MONITORING';'ON'\n"
                                           u"'VTRACE';'NOTHING'\n"}});
    KernelTrace &trace = online.trace;
    ASSERT_TRUE(trace.OptionsShow());
    const auto options = trace.KernelTraceOptions();
    // The loop walks the options and not the rows of the reply, so the names appear in the order
    // of the option table.
    QStringList on;
    for (const auto &option : *options) {
        if (option->State())
            on.append(option->Name());
    }
    EXPECT_EQ(on, (QStringList{u"STANDARD"_s, u"CHECK"_s, u"COMMANDS"_s}));
    online.server.Mark();
    EXPECT_FALSE(trace.OptionsOn()); // nothing ticked: nothing sent
    // An option can stand for more words than its name: the two ticked here become INDEX ORDER
    // STANDARD, closed by ON or OFF.
    options->Item(u"INDEX"_s)->SetChecked(true);
    options->Item(u"STANDARD"_s)->SetChecked(true);
    ASSERT_TRUE(trace.OptionsOn());
    ASSERT_TRUE(trace.OptionsOff());
    ASSERT_TRUE(trace.Clear());
    ASSERT_TRUE(trace.Flush());
    // Each DIAGNOSE statement opens and releases a utility session of its own. The flush of an
    // online instance goes through an SQL session instead; in the admin state, tested below, the
    // same VTRACE is sent as a utility statement.
    EXPECT_EQ(online.server.Since(),
              (Commands{u"util_connect", u"util_execute DIAGNOSE VTRACE INDEX ORDER STANDARD ON",
                        u"util_release", u"util_connect",
                        u"util_execute DIAGNOSE VTRACE INDEX ORDER STANDARD OFF", u"util_release",
                        u"util_connect", u"util_execute DIAGNOSE VTRACE CLEAR", u"util_release",
                        u"sql_connect", u"sql_execute VTRACE", u"sql_release"}));

    TraceFixture admin(u"7.3.00.40", u"ADMIN");
    ASSERT_TRUE(admin.trace.Flush());
    EXPECT_EQ(admin.server.Since(),
              (Commands{u"util_connect", u"util_execute VTRACE", u"util_release"}));
}

TEST(KernelTraceTest, NoRowsMeanAllOffAndDefaultsAndOtherErrorsFail)
{
    // Both state queries find no row. That counts as an answer: the session falls back to "*" for
    // all, the stop error to empty, and the no-row error does not remain in LastError.
    TraceFixture empty(u"7.3.00.40", u"ONLINE", {{TableStateQuery, NoRow}, {AdvancedQuery, NoRow}});
    ASSERT_TRUE(empty.trace.Refresh());
    EXPECT_EQ(empty.trace.ValSession(), u"*"_s);
    EXPECT_EQ(empty.trace.ValError(), u""_s);
    EXPECT_EQ(empty.database->LastError()->Number(), 0);

    TraceFixture broken(u"7.3.00.40", u"ONLINE",
                        {{TableStateQuery, u"ERR\n-24988,ERR_SQL:SQL error\n-4004,Unknown table\n"}});
    EXPECT_FALSE(broken.trace.Refresh());
    EXPECT_EQ(broken.database->LastError()->SQLNumber(), -4004);
    // The SQL session is released even though its query failed.
    EXPECT_EQ(broken.server.Since().back(), u"sql_release");

    // A failing protocol option list does not fail the refresh, but leaves its error.
    TraceFixture protocol(u"7.6.00.12", u"ADMIN",
                          {{u"trace_show verbose", u"OK\nheader\n"},
                           {u"trace_protopt", u"ERR\n-24977,ERR_COMMAND:unknown command\n"},
                           {u"trace_prot", u"OK\nline one\nline two\n"}});
    EXPECT_TRUE(protocol.trace.Refresh());
    EXPECT_EQ(protocol.database->LastError()->Number(), -24977);
    ASSERT_TRUE(protocol.trace.ProtocolMake(u"abc"_s));
    // The result is the reply without its OK line, with the line ends kept.
    EXPECT_EQ(protocol.trace.ProtResult(), u"line one\nline two\n"_s);
    EXPECT_EQ(protocol.server.Since().back(), u"trace_prot abc");
    EXPECT_FALSE(protocol.trace.ProtocolMake(u"a\nb"_s));
    // The text with a line break was refused, so the result of the last successful call is still
    // there.
    EXPECT_EQ(protocol.trace.ProtResult(), u"line one\nline two\n"_s);
}

} // namespace
} // namespace zemobjects
