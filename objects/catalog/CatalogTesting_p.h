#pragma once

// Test helpers of the catalog objects: a database opened on the scripted fake server of a
// given release, whose sub-sessions connect and release without fail unless a rule says
// otherwise; replies of the other commands come from rules, then the queue, then "OK".

#include "objects/configuration/ConfigurationTesting_p.h"

#include <string>
#include <utility>

namespace zemobjects::testing {

struct CatalogFake : FakeInstance
{
    explicit CatalogFake(const std::u16string &release = u"7.6.00.12", Rules rules = {},
                         ZEMDatabaseStateConstants state = zemDBStateOnline)
        : FakeInstance(release, std::move(rules), state)
    {
        for (const char16_t *word : {u"sql_connect", u"sql_release", u"db_connect", u"db_release",
                                     u"util_connect", u"util_release"})
            server.fake.SetReplyFor(word, u"OK\n");
    }

    void Queue(const std::u16string &reply) { server.fake.QueueReply(reply); }
};

} // namespace zemobjects::testing
