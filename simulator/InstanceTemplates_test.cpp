// Instances copied from one set up before: each like one set up afresh, each with a catalog
// of its own.

#include "simulator/CommandContext.h"
#include "simulator/CommandRegistry.h"
#include "simulator/SimFuzzing_p.h"
#include "simulator/SimSession.h"
#include "simulator/testing/SqlRows.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

namespace zemsim {
namespace {

// Templates for one test; off again after it, as the other tests expect.
class TemplatesOn
{
public:
    TemplatesOn() { CommandRegistry::Global().SetInstanceTemplates(true); }
    ~TemplatesOn() { CommandRegistry::Global().SetInstanceTemplates(false); }
};

std::string Send(SimSession &session, const std::string &command)
{
    CommandContext context(session, command);
    return CommandRegistry::Global().Dispatch(context).text;
}

// A new instance on the first demo server.
std::shared_ptr<SimInstance> Create(Profile::ServerList &servers, const std::string &name = "DB9",
                                    const std::string &logon = "dbm,secret")
{
    SimServer &server = *servers[0];
    SimSession session(2, &server, nullptr, "", "", false);
    EXPECT_EQ(Send(session, "db_create " + name + " " + logon).substr(0, 3), "OK\n");
    return server.FindInstance(name);
}

// The rows of a query, each cell followed by "|"; the creation times of the SQL users are those
// of the first instance.
std::vector<std::string> Column(sqlite3 *db, const std::string &query)
{
    return testing::SqlRows(db, query, [](sqlite3_stmt *statement, int column) {
        const std::string name = sqlite3_column_name(statement, column);
        const bool stamp = name.find("DATE") != std::string::npos || name.find("TIME") != std::string::npos;
        return (stamp ? "<stamp>" : testing::CellText(statement, column)) + '|';
    });
}

// Everything of an instance's SQL connection that a statement can see: every object of every
// schema with its rows, the limits and the functions of the simulator.
std::vector<std::string> Dump(SimInstance &instance)
{
    sqlite3 *db = instance.Sql();
    std::vector<std::string> dump;
    for (const std::string &schemaRow : Column(db, "PRAGMA database_list")) {
        const std::string schema = schemaRow.substr(schemaRow.find('|') + 1,
                                                    schemaRow.find('|', schemaRow.find('|') + 1)
                                                        - schemaRow.find('|') - 1);
        const std::string master = schema == "temp" ? "temp.sqlite_master" : schema + ".sqlite_master";
        for (const std::string &object : Column(db, "SELECT type, name, sql FROM " + master + " ORDER BY name")) {
            dump.push_back(schema + ": " + object);
            const std::string name = object.substr(object.find('|') + 1,
                                                   object.find('|', object.find('|') + 1)
                                                       - object.find('|') - 1);
            for (const std::string &row : Column(db, "SELECT * FROM " + schema + ".\"" + name + "\""))
                dump.push_back("  " + row);
        }
    }
    for (int limit = 0; limit <= SQLITE_LIMIT_WORKER_THREADS; ++limit)
        dump.push_back("limit " + std::to_string(sqlite3_limit(db, limit, -1)));
    for (const std::string &row : Column(db, "SELECT ASCII('A'), 'aB' LIKE 'A_', 'x' LIKE 'y'"))
        dump.push_back(row);
    return dump;
}

TEST(InstanceTemplatesTest, CopiesAreLikeFreshInstancesWithCatalogsOfTheirOwn)
{
    Profile::ServerList fresh = fuzzing::DemoServers();
    const std::shared_ptr<SimInstance> expected = Create(fresh);
    ASSERT_TRUE(expected);
    const std::vector<std::string> dump = Dump(*expected);
    ASSERT_GT(dump.size(), 40u);

    const TemplatesOn templates;
    Profile::ServerList first = fuzzing::DemoServers();
    Profile::ServerList second = fuzzing::DemoServers();
    const std::shared_ptr<SimInstance> made = Create(first);
    const std::shared_ptr<SimInstance> copy = Create(second);
    ASSERT_TRUE(made && copy);
    EXPECT_EQ(Dump(*made), dump);
    EXPECT_EQ(Dump(*copy), dump);
    EXPECT_EQ(copy->server, second[0].get());
    EXPECT_EQ(copy->state, expected->state);
    EXPECT_EQ(copy->values, expected->values);

    // A change of one copy is its own.
    ASSERT_EQ(sqlite3_exec(copy->Sql(), "DELETE FROM SYSDD.MONITOR", nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        SimSession session(3, second[0].get(), copy, "dbm", "", false);
        Send(session, "trace_on DEFAULT");
    }
    EXPECT_NE(Dump(*copy), dump);
    EXPECT_EQ(Dump(*made), dump);
    Profile::ServerList third = fuzzing::DemoServers();
    const std::shared_ptr<SimInstance> next = Create(third);
    ASSERT_TRUE(next);
    EXPECT_EQ(Dump(*next), dump);
    EXPECT_EQ(next->values, expected->values);
}

// What an operator reads of an instance that follows from its name and operators: the run
// directory (also the running one), the volumes, the file versions, the server's messages.
std::vector<std::string> Replies(Profile::ServerList &servers, const std::shared_ptr<SimInstance> &instance)
{
    SimSession session(3, servers[0].get(), instance, instance->operators.at(0).name, "", false);
    std::vector<std::string> replies;
    for (const char *command : {"param_getfull RUNDIRECTORY", "param_getdevsall", "param_getvolume 1 DATA",
                                "param_getvolume 1 LOG", "param_versions", "file_getfirst KNLDIAG",
                                "user_getall"})
        replies.push_back(std::string(command) + ": " + Send(session, command));
    return replies;
}

TEST(InstanceTemplatesTest, ACopyUnderAnotherNameIsLikeAFreshInstanceOfThatName)
{
    Profile::ServerList fresh = fuzzing::DemoServers();
    const std::shared_ptr<SimInstance> expected = Create(fresh, "NEWDB", "admin,other");
    ASSERT_TRUE(expected);
    const std::vector<std::string> dump = Dump(*expected);
    const std::vector<std::string> replies = Replies(fresh, expected);

    const TemplatesOn templates;
    // Set up as DB9 of another operator.
    Profile::ServerList first = fuzzing::DemoServers();
    ASSERT_TRUE(Create(first));
    Profile::ServerList second = fuzzing::DemoServers();
    const std::shared_ptr<SimInstance> copy = Create(second, "NEWDB", "admin,other");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "NEWDB");
    ASSERT_EQ(copy->operators.size(), 1u);
    EXPECT_EQ(copy->operators[0].name, "admin");
    EXPECT_EQ(copy->operators[0].password, "other");
    EXPECT_EQ(copy->values, expected->values);
    EXPECT_EQ(Dump(*copy), dump);
    EXPECT_EQ(Replies(second, copy), replies);
}

} // namespace
} // namespace zemsim
