// The fuzz targets' fixture of the demo servers: what one input changed is gone for the next.

#include "simulator/SimFuzzing_p.h"

#include "simulator/CommandContext.h"
#include "simulator/CommandRegistry.h"
#include "simulator/SimSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zemsim {
namespace {

std::vector<std::string> Replies(SimServer &server, const std::vector<std::string> &commands)
{
    SimSession session(1, &server, server.FindInstance("DEMO"), "dbm", "/opt/zem", false);
    std::vector<std::string> replies;
    for (const std::string &command : commands) {
        CommandContext context(session, command);
        replies.push_back(CommandRegistry::Global().Dispatch(context).text);
    }
    return replies;
}

TEST(DemoFixtureTest, PutsBackWhatAnInputChanged)
{
    // Rows of the SQL catalog and a slot (the trace), a volume of the parameter file, and the
    // instance state (last: an offline instance answers no SQL).
    const std::vector<std::string> changes = {
        "trace_on DEFAULT",
        "param_startsession",
        "param_addvolume 3 DATA \"/d3\" F 50000",
        "param_checkall",
        "param_commitsession",
        "db_offline",
    };
    const std::vector<std::string> reads = {
        "db_connect",
        "db_execute SELECT DESCRIPTION, VALUE FROM SYSDD.SERVER_DB_STATE",
        "db_release",
        "param_getvolume 3 DATA",
        "db_state",
    };
    Profile::ServerList fresh = fuzzing::DemoServers();
    const std::vector<std::string> expected = Replies(*fresh[0], reads);
    // The reads see every change: else this test could not fail.
    Profile::ServerList changed = fuzzing::DemoServers();
    Replies(*changed[0], std::vector<std::string>(changes.begin(), changes.end() - 1));
    const std::vector<std::string> online = Replies(*changed[0], reads);
    EXPECT_NE(online[1], expected[1]);
    EXPECT_NE(online[3], expected[3]);
    Replies(*changed[0], {changes.back()});
    EXPECT_NE(Replies(*changed[0], reads)[4], expected[4]);

    fuzzing::DemoFixture fixture;
    for (int input = 0; input < 3; ++input) {
        SimServer &server = *fixture.Servers()[0];
        EXPECT_EQ(Replies(server, reads), expected) << "input " << input;
        Replies(server, changes);
    }
}

} // namespace
} // namespace zemsim
