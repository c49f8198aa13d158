#pragma once

// Test helpers of the configuration objects: a database opened on the scripted fake server of
// a given release, and the commands it sent since; a fixture for the character sets.

#include "objects/session/Database.h"
#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "objects/session/StateValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zemobjects::testing {

using Commands = std::vector<std::u16string>;
using Rules = std::vector<std::pair<std::u16string, std::u16string>>;

// A fake server of the release, a database opened on it and marked; rules win over the
// replies the fake server gives for opening and refreshing a session.
struct FakeInstance
{
    // Without the state rule db_state takes the queued replies of the fake.
    explicit FakeInstance(const std::u16string &release = u"7.6.00.12", Rules rules = {},
                          ZEMDatabaseStateConstants state = zemDBStateOnline,
                          bool withStateRule = true)
        : server(Options(release, std::move(rules), withStateRule)), database(server.Open())
    {
        database->State()->StateValues()->SetValue(state);
    }

    static ScriptedServer::Options Options(const std::u16string &release, Rules rules,
                                           bool withStateRule)
    {
        ScriptedServer::Options options;
        options.release = release;
        options.rules = std::move(rules);
        options.withStateRule = withStateRule;
        return options;
    }
    Commands Sent() const { return server.Since(); }
    void Mark() { server.Mark(); }
    std::string Error() const { return database->LastError()->Text().toStdString(); }

    ScriptedServer server;
    std::shared_ptr<Database> database;
};

inline std::string Narrow(const std::u16string &text)
{
    return QString::fromStdU16String(text).toStdString();
}

// The reply to a SELECT that finds no row.
inline constexpr char16_t NoRow[] = u"ERR\n-24988,ERR_SQL:SQL error\n100,Row not found\n";

// A collection of character sets on a database of the scripted fake server, whose SQL and
// utility sessions open and close without fail.
template <class Sets> class CharSetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = server.Open();
        ASSERT_TRUE(server.opened);
        sets.SetParent(database.get());
        for (const char16_t *word : {u"sql_connect", u"sql_release", u"util_connect",
                                     u"util_release"})
            server.fake.SetReplyFor(word, u"OK\n");
    }

    ScriptedServer server;
    std::shared_ptr<Database> database;
    Sets sets;
};

} // namespace zemobjects::testing
