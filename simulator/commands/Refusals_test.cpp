// What the simulated server refuses as a real one does: sub-session commands without their
// sub-session, the command words of other releases and quotes where a release takes none.

#include "simulator/testing/SimulatorProcess.h"
#include "simulator/testing/ZemApiClient.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zemsim {
namespace {

using Client = testing::ZemApiClient;

// The releases stand in pairs on both sides of a change: 7.4.03 and 7.4.04 for the volume words,
// 7.5.00 patches 11 and 12 for quoted values. Every instance has the operator that Run logs on
// with. The small packetSize and the 40 userRows of R76 make its USERS section too long for one
// reply, which the paging test at the end relies on.
constexpr const char *Profile = R"(<zemsim>
  <server name="host" packetSize="512">
    <instance name="R73" release="7.3.00.10"><operator name="dbm" password="dbm"/></instance>
    <instance name="R7403" release="7.4.03.05"><operator name="dbm" password="dbm"/></instance>
    <instance name="R7404" release="7.4.04.01"><operator name="dbm" password="dbm"/></instance>
    <instance name="R7511" release="7.5.00.11"><operator name="dbm" password="dbm"/></instance>
    <instance name="R7512" release="7.5.00.12"><operator name="dbm" password="dbm"/></instance>
    <instance name="R76" release="7.6.00.12" userRows="40"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)";

// Each test gets a fixture object and so a simulator process of its own; what one test changes,
// such as a password or a volume, does not reach the next.
class RefusalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing::ProcessOptions options;
        options.profileXml = Profile;
        m_sim = std::make_unique<testing::SimulatorProcess>(options);
        // A failed start ends the test here: gtest then skips the test body but still calls
        // TearDown.
        ASSERT_TRUE(m_sim->Start()) << m_sim->Error().toStdString();
    }
    void TearDown() override
    {
        // The sessions go first, while the process they are connected to is still running.
        m_clients.clear();
        EXPECT_TRUE(m_sim->Stop());
    }
    // One session per instance, kept for the whole test.
    QString Run(const QString &instance, const QString &command)
    {
        // The lookup adds an empty pointer for a name not seen before, and the reference lets the
        // new client land in the map. Keeping the client matters: a sub-session opened by one step
        // must still be there for the next.
        auto &client = m_clients[instance];
        if (!client)
            client = std::make_unique<Client>(m_sim->Address(), instance, QStringLiteral("dbm,dbm"));
        // A client whose logon failed stays in the map, so every later command on that instance
        // gives this text, which matches no expected reply and shows the reason in the failure.
        return client->code == 0 ? client->Run(command)
                                 : QStringLiteral("logon failed: ") + client->Message();
    }

    // One command and the start its reply must have; the rest of the reply is not compared.
    struct Step
    {
        const char *instance;
        const char *command;
        const char *replyStart;
    };
    void RunSteps(std::initializer_list<Step> steps)
    {
        // Steps run in the order written, each on the state the earlier ones left, so moving one
        // can change what a later one should answer. A mismatch does not stop the loop, and the
        // trace names the instance and command it belongs to.
        for (const Step &step : steps) {
            SCOPED_TRACE(std::string(step.instance) + ": " + step.command);
            const QString reply = Run(QString::fromUtf8(step.instance), QString::fromUtf8(step.command));
            EXPECT_TRUE(reply.startsWith(QString::fromUtf8(step.replyStart))) << reply.toStdString();
        }
    }

private:
    std::unique_ptr<testing::SimulatorProcess> m_sim;
    std::map<QString, std::unique_ptr<Client>> m_clients;
};

// These stop at the colon, so tests depend on the code and its name but not on the wording of the
// message.
constexpr const char *NoSession = "ERR\n-24953,ERR_NOSESSION:";
constexpr const char *UnknownCommand = "ERR\n-24977,ERR_COMMAND:";
constexpr const char *BadParameter = "ERR\n-24996,ERR_PARAM:";

// Walks R76 through no sub-session, then SQL, database and utility sessions in turn, and checks
// after each release that its commands are refused again.
TEST_F(RefusalsTest, SubSessionCommandsNeedTheirSubSession)
{
    // The same query goes through both forms, so a different answer can only come from the
    // sub-session. Where it succeeds, the expected start ends in a quote: a row with a text value
    // has to follow END.
    const char *select = "sql_execute SELECT \"DATE\",\"TIME\" FROM SYSDD.SERVERDB_STATS";
    const char *dbSelect = "db_execute SELECT \"DATE\",\"TIME\" FROM SYSDD.SERVERDB_STATS";
    RunSteps({
        {"R76", select, NoSession},
        {"R76", "sql_fetch", NoSession},
        {"R76", "sql_info SELECT * FROM SYSDD.SERVERDB_STATS", NoSession},
        {"R76", "info STATE -d", NoSession},
        {"R76", "info_next", NoSession},
        {"R76", "util_execute SET LOG WRITER ON", NoSession},
        {"R76", "autosave_show", NoSession},
        {"R76", "sql_connect", "OK\n"},
        {"R76", select, "OK\nEND\n'"},
        {"R76", "info STATE -d", "OK\n"},
        {"R76", dbSelect, NoSession}, // the SQL session is not the database session
        {"R76", "util_execute SET LOG WRITER ON", NoSession},
        {"R76", "sql_release", "OK\n"},
        {"R76", select, NoSession},
        {"R76", "db_connect", "OK\n"},
        {"R76", dbSelect, "OK\nEND\n'"},
        {"R76", select, NoSession},
        {"R76", "db_release", "OK\n"},
        {"R76", dbSelect, NoSession},
        {"R76", "util_connect", "OK\n"},
        {"R76", "util_execute SET LOG WRITER ON", "OK\n"},
        {"R76", "autosave_show", "OK\nAUTOSAVE IS"},
        {"R76", "util_release", "OK\n"},
        {"R76", "util_execute SET LOG WRITER ON", NoSession},
        {"R73", "util_activate dba,dba", NoSession},
        {"R73", "backup_restore_devspace /mlog", NoSession},
    });
}

TEST_F(RefusalsTest, EachReleaseAnswersItsOwnVolumeWordsOnly)
{
    // The arguments of a refused word are as well formed as those of an accepted one, so the
    // refusal is for the word itself.
    RunSteps({
        {"R7403", "param_getdevspace 1 DATA", "OK\n"},
        {"R7403", "param_getvolume 1 DATA", UnknownCommand},
        {"R7403", "param_addvolume 1 MLOG /mlog F 1000", UnknownCommand},
        {"R7403", "param_delvolume 1 MLOG", UnknownCommand},
        {"R7404", "param_getvolume 1 DATA", "OK\n"},
        {"R7404", "param_getdevspace 1 DATA", UnknownCommand},
        {"R7404", "param_adddevspace 1 MLOG /mlog F 1000", UnknownCommand},
        {"R7404", "param_deldevspace 1 MLOG", UnknownCommand},
    });
}

TEST_F(RefusalsTest, QuotedValuesAreTakenFrom7500PatchTwelveAndOn76)
{
    // On patch 11 a quoted comment passes while a quoted value is refused. R7404 shows that the
    // quotes are at fault, since the same command with a plain name succeeds. On R76
    // param_getvolume must return /log 2 with its blank and without the quotes.
    RunSteps({
        {"R7511", "param_startsession", "OK\n"},
        {"R7511", "param_put MAXUSERTASKS \"50\"", BadParameter},
        {"R7511", "param_put MAXUSERTASKS 50 \"a comment\"", "OK\n"},
        {"R7512", "param_startsession", "OK\n"},
        {"R7512", "param_put MAXUSERTASKS \"50\" \"a comment\"", "OK\n"},
        {"R76", "param_startsession", "OK\n"},
        {"R76", "param_put MAXUSERTASKS \"50\"", "OK\n"},
        {"R7404", "param_addvolume 2 LOG \"/log 2\" F 2000", BadParameter},
        {"R7404", "param_addvolume 2 LOG /log2 F 2000", "OK\n"},
        {"R76", "param_addvolume 2 LOG \"/log 2\" F 2000", "OK\n"},
        {"R76", "param_getvolume 2 LOG", "OK\n/log 2\nF\n2000"},
        {"R73", "param_adddevspace 2 LOG \"/log2\" F 2000", BadParameter},
    });
}

// A quoted password keeps its blanks and backslashes and ends only at its closing quote.
TEST_F(RefusalsTest, QuotedLogonValuesEndAtTheirClosingQuoteAndNowhereElse)
{
    // The second step sets the password that the last two are measured against: the literal sends
    // "two \words" with one backslash. An open quote, text after the closing quote and a quote
    // inside a plain value are parameter errors. Leaving out the backslash gives ERR_USRFAIL
    // instead, which shows that the value was read and then compared.
    RunSteps({
        {"R76", "user_put dbm PASSWORD=\"two words", BadParameter},
        {"R76", "user_put dbm PASSWORD=\"two \\words\"", "OK\n"},
        {"R76", "hss_enable", "OK\n"},
        {"R76", "hss_addstandby n1 login=\"dbm,two \\words\"x", BadParameter},
        {"R76", "hss_addstandby n1 login=dbm,two\"words", BadParameter},
        {"R76", "hss_addstandby n1 login=\"dbm,two \\words", BadParameter},
        {"R76", "hss_addstandby n1 login=\"dbm,two words\"", "ERR\n-24921,ERR_USRFAIL:"},
        {"R76", "hss_addstandby n1 login=\"dbm,two \\words\" path=\"C:\\zem 76\"", "OK\n"},
    });
}

TEST_F(RefusalsTest, ContinuationPagesOfADescribedSectionStartWithTheHeader)
{
    // The info command is refused without a sub-session, so the SQL session has to be open first.
    ASSERT_TRUE(Run(QStringLiteral("R76"), QStringLiteral("sql_connect")).startsWith(QStringLiteral("OK\n")));
    const QString first = Run(QStringLiteral("R76"), QStringLiteral("info USERS -d"));
    // The first page has a line of column letters before the header. CONTINUE is asserted because
    // without a further page info_next would have nothing to show.
    ASSERT_TRUE(first.startsWith(QStringLiteral("OK\nCONTINUE\nSSNNSN\nSession Name"))) << first.toStdString();
    const QString next = Run(QStringLiteral("R76"), QStringLiteral("info_next"));
    // The header comes straight after the status here, without the letter line. Either status is
    // accepted, so the test does not depend on how many pages the rows fill.
    EXPECT_TRUE(next.startsWith(QStringLiteral("OK\nCONTINUE\nSession Name"))
                || next.startsWith(QStringLiteral("OK\nEND\nSession Name")))
        << next.toStdString();
}

} // namespace
} // namespace zemsim
