/*
 * Checks ordering, naming and lookup of registered servers and their instances, first on objects
 * built in memory and then on settings files. The file tests wrap an XML fragment in a complete
 * settings text, load it through a Document, and compare names and values or save the document
 * again and look at the written elements. The Names helpers check the numbering while they
 * collect, so an order check tests Index as well. One test builds the same lists by Add and by
 * reading and demands equal results, which ties the two insertion paths together.
 */
#include "settings/Servers.h"

#include "platform/com/AutomationError.h"
#include "settings/Configuration.h"
#include "settings/SettingsTestSupport.h"
#include "settings/modCommon_p.h"

#include <gtest/gtest.h>

namespace zemsettings {
namespace {

using testing::SettingsFileTest;

// The fragment goes into the text as it is, so a test can pass broken elements on purpose. The
// ConfigID matters to the reader: InstanceType values are read differently for 1 and 2 than for 4.
QByteArray Wrap(const QByteArray &servers, int configId = 4)
{
    return "<ZEM ConfigID=\"" + QByteArray::number(configId) + "\"><Configuration><Servers>"
           + servers + "</Servers></Configuration></ZEM>";
}

// Walks the list by its 1-based index and expects each entry to carry the index it was fetched
// with. A list in the right order but with stale numbers therefore still fails.
QStringList Names(const Servers &servers)
{
    QStringList names;
    for (qint32 index = 1; index <= servers.Count(); ++index) {
        EXPECT_EQ(servers.Item(index)->Index(), index);
        names << servers.Item(index)->Name();
    }
    return names;
}

// The same walk for instances, whose names are the full ones with the server in front, such as
// "srv:ABC".
QStringList Names(const Databases &databases)
{
    QStringList names;
    for (qint32 index = 1; index <= databases.Count(); ++index) {
        EXPECT_EQ(databases.Item(index)->Index(), index);
        names << databases.Item(index)->Name();
    }
    return names;
}

// Keeps the document order and repeated names, so a comparison also fails when elements are
// written in another order.
std::vector<std::string> ChildNames(const pugi::xml_node &element)
{
    std::vector<std::string> names;
    modCommon::ForEachChildElement(
        element, [&names](const pugi::xml_node &child) { names.push_back(child.name()); });
    return names;
}

// "X" comes first into an empty list, then "" turns into "<Local>" and moves ahead of it. "alpha"
// is appended because small letters have higher codes than capitals, "Zeta" stops at "alpha", and
// "A" stops at "X". A comparison that ignores case would put "alpha" before "X" and fail here.
TEST(ServersTest, LocalServerGoesFirstAndTheOthersByCharacterCode)
{
    Servers withLocal;
    for (const char *name : {"X", "", "alpha", "Zeta", "A"})
        withLocal.Add(QString::fromLatin1(name));
    EXPECT_EQ(Names(withLocal), (QStringList{"<Local>", "A", "X", "Zeta", "alpha"}));

    Servers withoutLocal;
    withoutLocal.Add("bbb");
    withoutLocal.Add("aaa"); // the first entry is taken to be the local server
    EXPECT_EQ(Names(withoutLocal), (QStringList{"bbb", "aaa"}));
}

TEST(ServersTest, NamesSplitIntoHostAndPort)
{
    struct Case
    {
        const char *name;
        // Set before the name is, so that a case shows whether SetName replaces the port or keeps
        // it: "srv" turns 5 into 0, but "srv:abc" leaves the 5 alone.
        qint32 portBefore;
        const char *host;
        qint32 port;
    };
    const Case cases[] = {
        {"srv:7210", 0, "srv", 7210},
        {"srv", 5, "srv", 0},
        {"srv:", 5, "srv", 0},
        {"srv:abc", 5, "srv:abc", 5},
        {"", 0, "<Local>", 0},
        {":7", 0, "<Local>", 7},
        {"srv:99999999999", 5, "srv:99999999999", 5}, // digits beyond 32 bits are no port
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Server server;
        // The port has to be set first, since SetName may overwrite it; the other way round would
        // hide what SetName did.
        server.SetPort(c.portBefore);
        server.SetName(QString::fromLatin1(c.name));
        EXPECT_EQ(server.ServerName(), QString::fromLatin1(c.host));
        EXPECT_EQ(server.Port(), c.port);
        EXPECT_EQ(server.lPort(), c.port);
    }
    Server server;
    server.SetName("srv:7210");
    EXPECT_EQ(server.Name(), QStringLiteral("srv:7210"));
    server.SetOSName("Linux");
    EXPECT_EQ(server.OSString(), QStringLiteral("Linux"));
    server.SetOSType("x86_64");
    EXPECT_EQ(server.OSString(), QStringLiteral("Linux (x86_64)"));
}

// The database part is trimmed and put in capitals while the server part keeps its case: "  mydb "
// on "srv" becomes "srv:MYDB". "<Local>" sorts first here by its character code alone, as "<"
// comes before the letters.
TEST(DatabasesTest, EntriesSortByNameAndFindByNameInAnyCase)
{
    Databases databases;
    databases.Add("srv", "  mydb ", "u", "p");
    databases.Add("srv", "abc", "", "");
    databases.Add("<Local>", "db1", "", "");
    EXPECT_EQ(Names(databases), (QStringList{"<Local>:DB1", "srv:ABC", "srv:MYDB"}));
    const auto entry = databases.ItemByName("SRV:mydb");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->DatabaseName(), QStringLiteral("MYDB"));
    EXPECT_EQ(entry->Name2(), QStringLiteral("srv:MYDB"));
    // Name2 is the shorter form: it drops the server for a local instance, and below it drops the
    // port for "host:7200".
    EXPECT_EQ(databases.ItemByName("<local>:db1")->Name2(), QStringLiteral("DB1"));
    EXPECT_EQ(entry->Interval(), 60000);

    databases.RemoveByName("srv:nothere");
    EXPECT_EQ(databases.Count(), 3);
    // Valid indexes run from 1 to Count, so 4 and 0 are the nearest values outside a list of
    // three. An unknown name, in contrast, is ignored by RemoveByName.
    EXPECT_THROW(databases.Item(4), platform::com::AutomationError);
    EXPECT_THROW(databases.Remove(0), platform::com::AutomationError);
    databases.RemoveByName("srv:abc");
    EXPECT_EQ(Names(databases), (QStringList{"<Local>:DB1", "srv:MYDB"}));

    Database withPort;
    withPort.SetServerName("host:7200");
    withPort.SetDatabaseName("db");
    EXPECT_EQ(withPort.Name(), QStringLiteral("host:7200:DB"));
    EXPECT_EQ(withPort.Name2(), QStringLiteral("host:DB"));
}

TEST(ConfigurationTest, RegistersFindsAndRemovesInstancesByFullName)
{
    Configuration configuration;
    EXPECT_EQ(configuration.CountDatabase(), 0);
    EXPECT_EQ(configuration.GetDatabase("<Local>:DB1"), nullptr);
    configuration.RemoveDatabase("<Local>:DB1"); // servers never touched: nothing happens

    // The last colon separates the database, so "srv:9000" is the server and "db1" the instance.
    // The server did not exist before and is registered along the way.
    const auto added = configuration.AddDatabase("srv:9000:db1");
    EXPECT_EQ(added->Name(), QStringLiteral("srv:9000:DB1"));
    ASSERT_NE(configuration.Servers()->ItemByName("srv:9000"), nullptr);
    EXPECT_EQ(configuration.GetDatabase("SRV:9000:db1"), added);
    EXPECT_TRUE(configuration.ExistDatabase("srv:9000:DB1"));

    // A name without a colon is registered under "<Local>". That server is new as well and takes
    // the first place, although "srv:9000" was there before it.
    const auto local = configuration.AddDatabase("db2");
    EXPECT_EQ(local->Name(), QStringLiteral("<Local>:DB2"));
    EXPECT_EQ(configuration.Servers()->Item(1)->Name(), QStringLiteral("<Local>"));
    EXPECT_EQ(configuration.GetDatabase("db2"), nullptr); // no server part: nothing found
    EXPECT_EQ(configuration.GetDatabase("<Local>:DB2"), local);

    configuration.AddDatabase("db2"); // not looked for first: a second entry
    EXPECT_EQ(configuration.CountDatabase(), 3);
    configuration.RemoveDatabase("srv:9000:DB1");
    EXPECT_EQ(configuration.CountDatabase(), 2);
    EXPECT_NE(configuration.Servers()->ItemByName("srv:9000"), nullptr); // the server stays
}

// Adds nothing to the fixture and only gives the file tests a suite name of their own.
class ServersFileTest : public SettingsFileTest
{
};

TEST_F(ServersFileTest, ServersOfAFileAreSortedWithTheLocalServerFirst)
{
    auto document = LoadText(Wrap("<Server Name='X'/><Server Name=''/><Server Name='A'/>"));
    EXPECT_EQ(Names(*document->Configuration()->Servers()), (QStringList{"<Local>", "A", "X"}));
    const pugi::xml_node written = SaveAndParse(*document).child("Configuration").child("Servers");
    // The local server is saved with an empty Name, not as "<Local>", which is also the form the
    // fragment above uses to load it.
    EXPECT_STREQ(written.first_child().attribute("Name").value(), "");
}

TEST_F(ServersFileTest, ReadingPlacesEveryEntryAsAddDoesInAnyFileOrder)
{
    // Orders that the quick path for sorted files must not get wrong: unsorted runs, equal
    // names, local servers late, and a first entry that is never compared.
    const QStringList orders[] = {
        {"b", "a", "", "c", "a", "B", "", "z", "y", "m"},
        {"a", "b", "c", "d", "", "e"},
        {"z", "y", "x", "", "w", "a"},
        {"m", "", "", "n", "a", "n", "m"},
    };
    for (const QStringList &order : orders) {
        SCOPED_TRACE(order.join(u',').toStdString());
        // The expected order comes from Add, not from a list written by hand, so the test holds
        // reading to whatever Add does.
        Servers added;
        QByteArray servers;
        QByteArray instances;
        Databases addedInstances;
        for (const QString &name : order) {
            added.Add(name);
            // The added "1" gives an instance a name even where the server name is empty. As
            // database names go to capitals, "b" and "B" both become "B1", which brings equal
            // names into the instance list.
            addedInstances.Add("srv", name + u'1', QString(), QString());
            servers += "<Server Name='" + name.toLatin1() + "'/>";
            instances += "<Database Server='srv' Databasename='" + name.toLatin1()
                         + "1' Username='' Password=''/>";
        }
        // All instances hang on one extra server at the end of the text. The reference list gets
        // "srv" last too, because the order of insertion affects the result.
        servers += "<Server Name='srv'><Databases>" + instances + "</Databases></Server>";
        added.Add("srv");
        auto document = LoadText(Wrap(servers));
        const auto read = document->Configuration()->Servers();
        EXPECT_EQ(Names(*read), Names(added));
        EXPECT_EQ(Names(*read->ItemByName("srv")->Databases()), Names(addedInstances));
    }
}

// A port in the server's Name wins over its Port attribute: "big:5000" with Port 1 stays at 5000,
// and its instance with Port 77 takes 5000 too. Only under a server without a port does the
// instance's own Port count, hence "zero:88:C". The 99 inside "zero:99" is dropped, giving
// "zero:B". That entry comes second because "8" has a lower character code than "B".
TEST_F(ServersFileTest, PortsComeFromTheServerBeforeTheInstance)
{
    auto document = LoadText(
        Wrap("<Server Name='big:5000' Port='1'><Databases>"
             "<Database Server='big' Port='77' Databasename='a' Username='' Password=''/>"
             "</Databases></Server>"
             "<Server Name='plain' Port='6000'/>"
             "<Server Name='zero'><Databases>"
             "<Database Server='zero:99' Databasename='b' Username='' Password=''/>"
             "<Database Server='zero' Port='88' Databasename='c' Username='' Password=''/>"
             "</Databases></Server>"));
    const auto servers = document->Configuration()->Servers();
    EXPECT_EQ(Names(*servers), (QStringList{"big:5000", "plain:6000", "zero"}));
    EXPECT_EQ(Names(*servers->Item(1)->Databases()), (QStringList{"big:5000:A"}));
    EXPECT_EQ(Names(*servers->Item(3)->Databases()), (QStringList{"zero:88:C", "zero:B"}));
}

TEST_F(ServersFileTest, InstanceValuesReadAndWriteAsTheLayoutSays)
{
    // The database name has blanks around it and is still found as "DB1". The unknown element
    // Other must not make the load fail, and HotStandby 'True' has to read as node type 1.
    const QByteArray entry
        = "<Server Name=''><Databases>"
          "<Database Server='' Databasename=' db1 ' Username='op' Password='stored'>"
          "<Encryption Value='1'/><Version Value='7.6.00.12'/><Build Value='b'/>"
          "<Path Value='/p'/><OperatingSystem Value='UNIX'/><Kernel Value='2'/>"
          "<InstanceType Value='3'/><AutoRefresh Value='1' Interval='20000'/>"
          "<HotStandby Value='True' Official='hs:OFF'/><Systemname Value='sys'/><Other/>"
          "</Database></Databases></Server>";
    // The same text is read under two ConfigIDs. Only InstanceType differs: the stored 3 becomes 2
    // under ConfigID 2 and stays 3 under 4.
    for (const int configId : {2, 4}) {
        SCOPED_TRACE(configId);
        auto document = LoadText(Wrap(entry, configId));
        const auto database = document->Configuration()->GetDatabase("<Local>:DB1");
        ASSERT_NE(database, nullptr);
        EXPECT_TRUE(database->Encryption());
        EXPECT_EQ(database->Version(), QStringLiteral("7.6.00.12"));
        EXPECT_EQ(database->Kernel(), 2);
        EXPECT_EQ(database->InstanceType(), configId == 2 ? 2 : 3);
        EXPECT_TRUE(database->Autorefresh());
        EXPECT_EQ(database->Interval(), 20000);
        EXPECT_EQ(database->HSSNodeType(), 1);
        EXPECT_EQ(database->HSSOfficial(), QStringLiteral("hs:OFF"));
        EXPECT_EQ(database->Systemname(), QStringLiteral("sys"));
        EXPECT_EQ(database->Password(), QStringLiteral("stored"));
    }

    // A new entry with default values shows which elements are written in each case and which
    // depend on a value.
    Document document;
    document.Clear();
    const auto database = document.Configuration()->AddDatabase("db1");
    const pugi::xml_node written = SaveAndParse(document)
                                       .child("Configuration")
                                       .child("Servers")
                                       .child("Server")
                                       .child("Databases")
                                       .child("Database");
    EXPECT_STREQ(written.attribute("Server").value(), "");
    EXPECT_FALSE(written.attribute("Port"));
    // Encryption, HotStandby and Systemname are left out for a fresh entry. Reading must therefore
    // cope without them, and their defaults must mean the same as their absence.
    EXPECT_EQ(ChildNames(written),
              (std::vector<std::string>{"Version", "Build", "Path", "OperatingSystem", "Kernel",
                                        "InstanceType", "AutoRefresh"}));
    // The interval is written although refreshing is off, since an AutoRefresh element without
    // Interval fails to load.
    EXPECT_STREQ(written.child("AutoRefresh").attribute("Interval").value(), "60000");
    EXPECT_STREQ(written.child("AutoRefresh").attribute("Value").value(), "0");
}

TEST_F(ServersFileTest, InstanceTypeAndHotStandbyEdgeValues)
{
    struct Case
    {
        int configId;
        const char *children;
        qint32 instanceType;
        qint32 nodeType;
    };
    // Under ConfigID 1 a stored InstanceType of 1 drops to 0, but a stored 0 stays 0 under
    // ConfigID 2 instead of turning negative. HotStandby takes a number as it is, so '3' gives 3,
    // while the word 'yes' gives 1 and an empty text gives 0.
    const Case cases[] = {
        {2, "<InstanceType Value='0'/>", 0, 0}, {4, "<InstanceType Value='0'/>", 0, 0},
        {1, "<InstanceType Value='1'/>", 0, 0}, {4, "<HotStandby Value=''/>", 0, 0},
        {4, "<HotStandby Value='3'/>", 0, 3},   {4, "<HotStandby Value='yes'/>", 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.children);
        auto document
            = LoadText(Wrap("<Server Name='s'><Databases><Database Server='s' "
                            "Databasename='d' Username='' Password=''>"
                                + QByteArray(c.children) + "</Database></Databases></Server>",
                            c.configId));
        const auto database = document->Configuration()->GetDatabase("s:D");
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(database->InstanceType(), c.instanceType);
        EXPECT_EQ(database->HSSNodeType(), c.nodeType);
        const pugi::xml_node written = SaveAndParse(*document)
                                           .child("Configuration")
                                           .child("Servers")
                                           .child("Server")
                                           .child("Databases")
                                           .child("Database");
        // Node type 0 leaves no element behind, even in the case where the loaded file had an
        // empty HotStandby.
        EXPECT_EQ(bool(written.child("HotStandby")), c.nodeType > 0);
    }
}

TEST_F(ServersFileTest, BrokenInstanceValuesFailTheLoad)
{
    // Each fragment has one flaw: a server without Name, a word that is no boolean, an instance
    // without Server or Password, AutoRefresh without Interval, a Kernel that is no number or
    // exceeds 32 bits, and a Version without Value.
    const char *const cases[] = {
        "<Server/>",
        "<Server Name='s' AutoConnect='maybe'/>",
        "<Server Name='s'><Databases><Database Databasename='d' Username='' Password=''/>"
        "</Databases></Server>",
        "<Server Name='s'><Databases><Database Server='s' Databasename='d' Username=''/>"
        "</Databases></Server>",
        "<Server Name='s'><Databases><Database Server='s' Databasename='d' Username='' "
        "Password=''><AutoRefresh Value='1'/></Database></Databases></Server>",
        "<Server Name='s'><Databases><Database Server='s' Databasename='d' Username='' "
        "Password=''><Kernel Value='fast'/></Database></Databases></Server>",
        "<Server Name='s'><Databases><Database Server='s' Databasename='d' Username='' "
        "Password=''><Kernel Value='99999999999'/></Database></Databases></Server>",
        "<Server Name='s'><Databases><Database Server='s' Databasename='d' Username='' "
        "Password=''><Version/></Database></Databases></Server>",
    };
    for (const char *servers : cases) {
        SCOPED_TRACE(servers);
        // A new document for each case keeps a failed load from affecting the next one.
        Document document;
        document.Clear();
        EXPECT_FALSE(document.Load(WriteFile("broken.zem", Wrap(servers))));
        TakeFailureBox();
        // Several fragments start with a valid server and break only inside its instance. The
        // counts of 0 show that such a half-read server does not stay in the configuration.
        EXPECT_EQ(document.Configuration()->CountDatabase(), 0);
        EXPECT_EQ(document.Configuration()->Servers()->Count(), 0);
    }
}

} // namespace
} // namespace zemsettings
