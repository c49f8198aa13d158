#pragma once

// Test helpers of the catalog objects: a database opened on the scripted fake server of a
// given release, whose sub-sessions connect and release without fail unless a rule says
// otherwise; replies of the other commands come from rules, then the queue, then "OK".

#include "objects/session/Database.h"
#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/LastError.h"
#include "objects/session/State.h"
#include "objects/session/StateValues.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zemobjects::testing {

using Commands = std::vector<std::u16string>;
using Rules = std::vector<std::pair<std::u16string, std::u16string>>;

// The reply to a statement that finds no row.
inline constexpr char16_t NoRow[] = u"ERR\n-24988,ERR_SQL:SQL error\n100,Row not found\n";

struct CatalogFake
{
    explicit CatalogFake(const std::u16string &release = u"7.6.00.12", Rules rules = {},
                         ZEMDatabaseStateConstants state = zemDBStateOnline)
        : server(Options(release, std::move(rules))), database(server.Open())
    {
        for (const char16_t *word : {u"sql_connect", u"sql_release", u"db_connect",
                                     u"db_release", u"util_connect", u"util_release"})
            server.fake.SetReplyFor(word, u"OK\n");
        database->State()->StateValues()->SetValue(state);
    }

    static ScriptedServer::Options Options(const std::u16string &release, Rules rules)
    {
        ScriptedServer::Options options;
        options.release = release;
        options.rules = std::move(rules);
        return options;
    }
    void Queue(const std::u16string &reply) { server.fake.QueueReply(reply); }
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

} // namespace zemobjects::testing
