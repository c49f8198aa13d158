/*
 * Checks the comparison of settings entries with a table of pairs and the expected answer for
 * each. Plain and Member build the entries without a settings document, so the cases cover the
 * comparison but not the reading of an entry. The pairs run from spellings of host and port to the
 * roles in a hot standby system.
 */
#include "client/mainwindow/SameInstance.h"

#include <gtest/gtest.h>

namespace zemclient {
namespace {

InstanceReach Plain(const char *server, qint32 port, const char *instance)
{
    InstanceReach reach;
    reach.server = QString::fromLatin1(server);
    reach.port = port;
    reach.instance = QString::fromLatin1(instance);
    // The name keeps the spelling of its parts, "dbhost:7200:PROD" or, with port 0, "dbhost:PROD".
    // It has to differ within a pair that should match, because equal names count as one entry.
    reach.name = reach.server + (port > 0 ? u':' + QString::number(port) : QString()) + u':'
                 + reach.instance;
    return reach;
}

// A member is a plain entry on the default port with its system and role added; official must be
// spelled as Plain builds the name of the virtual server.
InstanceReach Member(const char *server, const char *instance, const char *official,
                     qint32 nodeType)
{
    InstanceReach reach = Plain(server, 0, instance);
    reach.official = QString::fromLatin1(official);
    reach.nodeType = nodeType;
    return reach;
}

TEST(SameInstanceTest, EntriesThatReachOneInstanceUnderTwoNames)
{
    // Its name becomes "hsvirt:PROD", the text that the members below carry as their official.
    InstanceReach official = Plain("hsvirt", 0, "PROD");
    official.nodeType = 1;
    const struct
    {
        const char *what;
        InstanceReach a, b;
        bool same;
    } cases[] = {
        {"the local host by name and by address", Plain("localhost", 7200, "PROD"),
         Plain("127.0.0.1", 7200, "PROD"), true},
        {"the local host left empty", Plain("", 0, "PROD"), Plain("LocalHost", 7575, "PROD"), true},
        {"the default port given or not", Plain("dbhost", 0, "PROD"), Plain("DBHOST", 7575, "PROD"),
         true},
        {"an address with and without brackets", Plain("[fd00::5]", 0, "PROD"),
         Plain("FD00::5", 0, "PROD"), true},
        {"the local host by its address of the other family", Plain("[::1]", 0, "PROD"),
         Plain("127.0.0.2", 0, "PROD"), true},
        {"another port", Plain("dbhost", 7200, "PROD"), Plain("dbhost", 0, "PROD"), false},
        {"another instance", Plain("dbhost", 0, "PROD"), Plain("dbhost", 0, "TEST"), false},
        {"another host", Plain("dbhost", 0, "PROD"), Plain("dbhost2", 0, "PROD"), false},
        {"one entry is no twin of itself", Plain("dbhost", 0, "PROD"), Plain("dbhost", 0, "PROD"),
         false},
        {"the virtual server and its master", official, Member("nodea", "PROD", "hsvirt:PROD", 2),
         true},
        {"a standby and its virtual server", Member("nodeb", "PROD", "HSVIRT:PROD", 3), official,
         true},
        {"two members of one system", Member("nodea", "PROD", "hsvirt:PROD", 2),
         Member("nodeb", "PROD", "hsvirt:PROD", 3), true},
        {"members of two systems", Member("nodea", "PROD", "hsvirt:PROD", 2),
         Member("nodeb", "PROD", "other:PROD", 3), false},
        {"an entry connected directly keeps no system", official, Member("nodea", "PROD", "", 2),
         false},
        {"a member without its role", official, Member("nodea", "PROD", "hsvirt:PROD", 0), false},
    };
    for (const auto &c : cases) {
        // Names the failing case in the output, as the expectations are shared by the whole table.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReachSameInstance(c.a, c.b), c.same);
        // The roles of a and b are swapped, since the member may come first or second.
        EXPECT_EQ(ReachSameInstance(c.b, c.a), c.same);
    }
}

} // namespace
} // namespace zemclient
