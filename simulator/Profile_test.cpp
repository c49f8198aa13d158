/*
 * Loads short XML profiles given as text and compares the resulting servers and instances with the
 * values written in them or left out, then drives command registries with handlers made on the
 * spot. A rejected profile shows in two ways: an empty list and a fragment of the error text.
 * CommandRegistry::Global() is shared by the whole process, so hooks that one test adds there also
 * act on profiles loaded by tests that run after it. Dispatch is tried on registries local to
 * their test.
 */
#include "simulator/Profile.h"

#include "platform/testing/TestEnvironment.h"
#include "simulator/CommandRegistry.h"
#include "simulator/SimSession.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zemsim {
namespace {

// The servers are checked by position: servers[0] is the demo server and servers[1] to servers[3]
// follow the order of the landscape table. Adding, removing or moving a server in the demo profile
// means changing this test too.
TEST(ProfileTest, DemoProfileHoldsTheDemoInstanceFirstAndTheLandscapeAfterIt)
{
    std::string error;
    const auto servers = Profile::Load(Profile::DemoText(), "demo.xml", error);
    // A wrong count stops the test here, because the indexing below would run past the end of the
    // list. The loader's error text is printed to tell why.
    ASSERT_EQ(servers.size(), 4u) << error;
    const SimServer &server = *servers[0];
    EXPECT_EQ(server.release, "7.6.00.12");
    EXPECT_EQ(server.packetSize, 32768);
    ASSERT_EQ(server.instances.size(), 1u);
    const SimInstance &demo = *server.instances[0];
    EXPECT_EQ(demo.name, "DEMO");
    EXPECT_EQ(demo.release, "7.6.00.12");
    EXPECT_EQ(demo.ReleaseNumber(), 117833740u);
    EXPECT_EQ(demo.build, server.build);
    EXPECT_EQ(demo.pageSize, 8192);
    EXPECT_EQ(demo.type, "OLTP");
    EXPECT_EQ(demo.state, InstanceState::Online);
    // The back pointer must be the address of the server in the list. Moving the list keeps it
    // valid, since the list holds the servers by unique_ptr.
    EXPECT_EQ(demo.server, &server);
    ASSERT_EQ(demo.operators.size(), 1u);
    EXPECT_EQ(demo.operators[0].name, "dbm");
    EXPECT_EQ(demo.operators[0].password, "dbm");

    // Three releases on three systems, each state, every instance with the demo operator.
    const struct
    {
        const char *server;
        const char *release;
        const char *os;
        const char *sysname;
        std::vector<std::pair<const char *, InstanceState>> instances;
    } landscape[] = {
        {"dbprod01", "7.6.00.12", "UNIX", "Linux",
         {{"PRODDB", InstanceState::Online}, {"PRODQA", InstanceState::Admin}}},
        {"erpwin", "7.4.03.32", "WIN32", "Windows",
         {{"ERP", InstanceState::Online}, {"ERPTEST", InstanceState::Offline}}},
        {"archive", "7.3.00.48", "UNIX", "SunOS", {{"ARCHIVE", InstanceState::Offline}}},
    };
    // Row i of the table belongs to servers[i + 1], because the demo server takes index 0. The
    // count of 4 asserted above covers the three rows.
    for (size_t i = 0; i < std::size(landscape); ++i) {
        const auto &expected = landscape[i];
        SCOPED_TRACE(expected.server);
        const SimServer &other = *servers[i + 1];
        EXPECT_EQ(other.name, expected.server);
        EXPECT_EQ(other.release, expected.release);
        EXPECT_EQ(other.os, expected.os);
        EXPECT_EQ(other.sysname, expected.sysname);
        ASSERT_EQ(other.instances.size(), expected.instances.size());
        for (size_t j = 0; j < expected.instances.size(); ++j) {
            const SimInstance &instance = *other.instances[j];
            EXPECT_EQ(instance.name, expected.instances[j].first);
            EXPECT_EQ(instance.state, expected.instances[j].second);
            EXPECT_EQ(instance.release, expected.release);
            ASSERT_EQ(instance.operators.size(), 1u);
            EXPECT_EQ(instance.operators[0].password, "dbm");
        }
    }
}

// The first element lacks the name; the others have one and a single bad value each, so the
// rejection can only come from that value. All four must give the same message, which starts with
// the element it came from.
TEST(ProfileTest, ParameterChangesOfTheProfileAreRejectedWhenMalformed)
{
    const char *cases[] = {
        "<paramchange value='1'/>",
        "<paramchange name='MAXCPU' date='2024-01-10'/>",
        "<paramchange name='MAXCPU' time='1743'/>",
        "<paramchange name='MAXCPU' action='X'/>",
    };
    for (const char *element : cases) {
        SCOPED_TRACE(element);
        std::string error;
        const std::string xml = std::string("<zemsim><server><instance name='A'>") + element
                                + "</instance></server></zemsim>";
        EXPECT_TRUE(Profile::Load(xml, "bad.xml", error).empty());
        EXPECT_NE(error.find("<paramchange>: a parameter change needs"), std::string::npos) << error;
    }
}

// Instance OLD sets nearly everything itself, while NEW gives only its name and so shows what
// comes from the server or from defaults.
TEST(ProfileTest, ReadsEveryInstanceAttributeAndKeepsUnknownOnes)
{
    std::string error;
    const auto servers = Profile::Load(R"(<zemsim>
        <server name="one" release="7.5.00.30" os="WIN32" packetSize="4096">
          <operator name="root" password="pw"/>
          <instance name="OLD" release="7.4.03" pageSize="4096" type="amb" state="cold"
                    kernel="slow" instroot="C:\zem" color="blue">
            <operator name="control" password="secret" rights="DBInfoRead,Backup"/>
            <fault command="db_state" delay="10" count="always"/>
          </instance>
          <instance name="NEW"/>
        </server>
        <server name="two" port="7600"/>
      </zemsim>)", "test", error);
    ASSERT_EQ(servers.size(), 2u) << error;
    const SimInstance &old = *servers[0]->instances[0];
    // A release of three parts counts its fourth as 0: 7.4.03 gives 07, 04, 03 and 00.
    EXPECT_EQ(old.ReleaseNumber(), 0x07040300u);
    EXPECT_EQ(old.build, "Build 000-000-000-000");
    EXPECT_EQ(old.pageSize, 4096);
    EXPECT_EQ(old.type, "AMB");
    // The instance gives no os, so it takes the one of its server.
    EXPECT_EQ(old.os, "WIN32");
    // "cold" in the profile is another word for the Admin state.
    EXPECT_EQ(old.state, InstanceState::Admin);
    EXPECT_EQ(old.kernel, "SLOW");
    EXPECT_EQ(old.instroot, "C:\\zem");
    // An attribute that has no field of its own is kept under its name in values instead of being
    // rejected.
    EXPECT_EQ(old.values.at("color"), "blue");
    EXPECT_EQ(old.operators[0].rights, (std::vector<std::string>{"DBInfoRead", "Backup"}));
    ASSERT_EQ(old.faults.size(), 1u);
    // "always" is stored as -1. TakeFault in SimConnection.cpp counts down only positive counts,
    // so such a fault is never used up.
    EXPECT_EQ(old.faults[0].count, -1);
    const SimInstance &fresh = *servers[0]->instances[1];
    EXPECT_EQ(fresh.release, "7.5.00.30");
    EXPECT_EQ(fresh.build, "Build 030-000-000-000");
    // An operator directly under the server becomes a system user; one inside an instance goes to
    // that instance's operators.
    EXPECT_EQ(servers[0]->systemUsers[0].name, "root");
    EXPECT_EQ(servers[1]->port, 7600);
    EXPECT_TRUE(servers[1]->instances.empty());
}

// Each profile has one fault, and its message is only a fragment, so the wording around it may
// change without breaking the test. The third row spreads its text over lines to pin the line
// number, and the row with 'A' and 'a' shows that instance names are compared without regard to
// case.
TEST(ProfileTest, BadProfilesNameTheLineAndTheFault)
{
    const struct
    {
        const char *xml;
        const char *message;
    } cases[] = {
        {"<zemsim><server>", "line 1"},
        {"<other/>", "root element"},
        {"<zemsim/>", "no <server>"},
        {"<zemsim>\n<server>\n<instance/></server></zemsim>", "line 3: an instance needs a name"},
        {"<zemsim><server><instance name='A' state='SLEEPING'/></server></zemsim>", "unknown state"},
        {"<zemsim><server release='seven'/></zemsim>", "release \"seven\""},
        {"<zemsim><server packetSize='10'/></zemsim>", "packetSize must be a number from 256"},
        {"<zemsim><server><instance name='A'/><instance name='a'/></server></zemsim>", "given twice"},
        {"<zemsim><server><instance name='A'><operator password='x'/></instance></server></zemsim>",
         "operator needs a name"},
        {"<zemsim><server><instance name='A'><volumes/></instance></server></zemsim>",
         "unknown element <volumes> in <instance>"},
        {"<zemsim><server><instance name='A'><fault command='x'/></instance></server></zemsim>",
         "fault: a fault needs"},
        {"<zemsim><server><instance name='A'><analyzerset date='2024-01-30'/></instance></server></zemsim>",
         "<analyzerset>: a protocol set needs an 8-digit date"},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.xml);
        std::string error;
        EXPECT_TRUE(Profile::Load(entry.xml, "bad.xml", error).empty());
        EXPECT_NE(error.find(entry.message), std::string::npos) << error;
        // With position 0, rfind matches only at the very start, so every message has to begin
        // with the source name passed to Load.
        EXPECT_EQ(error.rfind("bad.xml", 0), 0u) << error;
    }
    std::string error;
    EXPECT_TRUE(Profile::LoadFile("/nonexistent/profile.xml", error).empty());
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// The hooks go into the global registry because Load takes no registry of its own. They stay there
// after this test and capture nothing, so they hold no reference to its locals.
TEST(ProfileTest, AreasReadTheirOwnElementsAndSetUpEachInstance)
{
    auto &registry = CommandRegistry::Global();
    registry.AddInstanceElement("testdata", [](const pugi::xml_node &node, SimInstance &instance,
                                               std::string &error) {
        // Returning false with a text in error makes the whole load fail; the loader puts the line
        // and the element in front of that text, as the last check shows.
        if (!node.attribute("size")) {
            error = "size is missing";
            return false;
        }
        instance.values["testdata.size"] = node.attribute("size").value();
        return true;
    });
    registry.AddInstanceSetup([](SimInstance &instance) {
        // Fills the value only where none is stored, so A keeps the 12 of its element and B, which
        // has no such element, gets "default".
        if (!instance.values.count("testdata.size"))
            instance.values["testdata.size"] = "default";
    });
    std::string error;
    const auto servers = Profile::Load(
        "<zemsim><server><instance name='A'><testdata size='12'/></instance>"
        "<instance name='B'/></server></zemsim>",
        "hooks", error);
    ASSERT_EQ(servers.size(), 1u) << error;
    EXPECT_EQ(servers[0]->instances[0]->values.at("testdata.size"), "12");
    EXPECT_EQ(servers[0]->instances[1]->values.at("testdata.size"), "default");

    EXPECT_TRUE(Profile::Load("<zemsim><server><instance name='A'>\n<testdata/></instance>"
                              "</server></zemsim>",
                              "hooks", error)
                    .empty());
    EXPECT_NE(error.find("line 2: <testdata>: size is missing"), std::string::npos) << error;
}

// Registration problems don't throw; they are collected in Errors(), and the first handler of a
// word stays in place.
TEST(CommandRegistryTest, DuplicatesAreRecordedAndUnknownWordsAnswered)
{
    // Must stay empty for the registrations of the whole program: a word registered twice would
    // show up here.
    EXPECT_TRUE(CommandRegistry::Global().Errors().empty());
    EXPECT_NE(CommandRegistry::Global().Find("SIM_ECHO"), nullptr);

    CommandRegistry registry;
    registry.Add("Foo", [](CommandContext &) { return Reply::Ok("foo"); });
    registry.Add("foo", [](CommandContext &) { return Reply::Ok("again"); });
    registry.Add("two words", [](CommandContext &) { return Reply::Ok(); });
    registry.Add("boom", [](CommandContext &) -> Reply { throw std::runtime_error("bad state"); });
    // One error is for "foo", which equals "Foo" when case is ignored, the other for the word with
    // a space in it. The cases below expect the reply "foo" and not "again".
    EXPECT_EQ(registry.Errors().size(), 2u);

    SimServer server;
    // A session without instance, user or installation root and without TLS, which is enough for
    // handlers that look at nothing in it.
    SimSession session(1, &server, nullptr, {}, {}, false);
    const struct
    {
        const char *command;
        const char *reply;
    } cases[] = {
        {"FOO x", "OK\nfoo"},
        {"  foo", "OK\nfoo"},
        {"bar 1 2", "ERR\n-24977,ERR_COMMAND:unknown command \"bar\"\n"},
        {"", "ERR\n-24977,ERR_COMMAND:unknown command \"\"\n"},
        {"boom", "ERR\n-24999,ERR_SIMULATOR:internal simulator error: bad state\n"},
    };
    // The replies are compared as complete texts, with the line break that ends an error. The
    // "boom" row shows that Dispatch turns an exception of a handler into an error reply instead
    // of letting it through.
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.command);
        CommandContext context(session, entry.command);
        EXPECT_EQ(registry.Dispatch(context).text, entry.reply);
    }
}

// Command words fold by ASCII under every locale: in Turkish "I" is no capital of "i".
TEST(CommandRegistryTest, WordsMatchByASCIICaseUnderATurkishLocale)
{
    const platform::testing::CLocale turkish("tr_TR.UTF-8");
    // Fails when the locale is missing, since under another locale the look-ups could succeed even
    // with folding that depends on the locale.
    ASSERT_TRUE(turkish.Set()) << "the locale tr_TR.UTF-8 is missing: run scripts/setup";
    CommandRegistry registry;
    registry.Add("LIST_INFO", [](CommandContext &) { return Reply::Ok("info"); });
    registry.Add("sim_echo", [](CommandContext &) { return Reply::Ok("echo"); });
    ASSERT_TRUE(registry.Errors().empty());
    const struct
    {
        const char *word;
        bool found;
    } cases[] = {
        {"list_info", true},       {"LIST_INFO", true},      {"SIM_ECHO", true},
        {"Sim_Echo", true},        {"s\u0131m_echo", false}, // dotless i
        {"L\u0130ST_INFO", false},                           // dotted capital I
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.word);
        EXPECT_EQ(registry.Find(entry.word) != nullptr, entry.found);
    }
    // DB_ADMIN contains an I, so this checks the folding on the global registry as well.
    EXPECT_NE(CommandRegistry::Global().Find("DB_ADMIN"), nullptr);
    SimServer server;
    SimSession session(1, &server, nullptr, {}, {}, false);
    CommandContext context(session, "SIM_ECHO x");
    EXPECT_EQ(registry.Dispatch(context).text, "OK\necho");
}

} // namespace
} // namespace zemsim
