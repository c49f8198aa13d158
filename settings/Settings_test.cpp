/*
 * Checks the window and view settings, the logon list and the command history, first as plain
 * objects and then through load and save. Most file tests wrap a fragment of settings XML into a
 * whole document, load it, look at the objects, and save and parse the result to see what is
 * written back. A load that is meant to fail leaves one message box, which the test takes before
 * the next round.
 */
#include "settings/Settings.h"

#include "platform/codec/PasswordCodec.h"
#include "platform/com/AutomationError.h"
#include "settings/SettingsTestSupport.h"
#include "settings/modCommon_p.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zemsettings {
namespace {

using testing::ReadBytes;
using testing::SettingsFileTest;

// The number picks the layout that the load assumes. With 4 the values are taken as they stand,
// while 2 and 3 make the load encode the logon passwords.
QByteArray Wrap(const QByteArray &settingsChildren, int configId = 4)
{
    return "<?xml version='1.0'?><ZEM ConfigID=\"" + QByteArray::number(configId)
           + "\"><Configuration><Settings>" + settingsChildren
           + "</Settings></Configuration></ZEM>";
}

// Lists the child elements in document order, so one comparison catches a missing, an extra and a
// misplaced element.
std::vector<std::string> ChildNames(const pugi::xml_node &element)
{
    std::vector<std::string> names;
    modCommon::ForEachChildElement(
        element, [&names](const pugi::xml_node &child) { names.push_back(child.name()); });
    return names;
}

TEST(SettingsTest, DefaultsFitTheScreen)
{
    struct Case
    {
        QSize screen;
        qint32 left, top, width, height;
    };
    // The size is 80 % of the screen, rounded, and the position is half of what remains, cut to a
    // whole number. A width of 1024 gives 819.2, so 819, and then (1024 - 819) / 2 = 102.5, so
    // 102.
    const Case cases[] = {
        {{1024, 768}, 102, 77, 819, 614},
        {{1920, 1080}, 192, 108, 1536, 864},
        {{1366, 768}, 136, 77, 1093, 614}, // 1092.8 rounds up, 136.5 goes toward zero
        {{0, 0}, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1x%2").arg(c.screen.width()).arg(c.screen.height()).toStdString());
        Settings settings(c.screen);
        EXPECT_EQ(settings.WindowLeft(), c.left);
        EXPECT_EQ(settings.WindowTop(), c.top);
        EXPECT_EQ(settings.WindowWidth(), c.width);
        EXPECT_EQ(settings.WindowHeight(), c.height);
    }
    Settings settings(QSize(1024, 768));
    EXPECT_EQ(settings.WindowState(), 0);
    EXPECT_EQ(settings.SplitterSize(), 4);
    EXPECT_EQ(settings.PanelPercent(), QStringLiteral("100020080015085015085"));
    EXPECT_TRUE(settings.ViewToolbar() && settings.ViewStatusbar() && settings.ViewTree()
                && settings.ViewMenu());
    EXPECT_EQ(settings.ServerListView(), 0);
    EXPECT_EQ(settings.DBListView(), 3);
    EXPECT_EQ(settings.ProtocolFontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(settings.ProtocolFontSize(), QStringLiteral("10"));
    EXPECT_EQ(settings.PreferredUnit(), 0);
    // Servers are numbered from 1, and a new object has ten empty places.
    for (qint16 index = 1; index <= 10; ++index)
        EXPECT_TRUE(settings.Server(index).isEmpty());
}

TEST(SettingsTest, RecentServersOutsideOneToTenAreEmptyAndIgnored)
{
    Settings settings(QSize(800, 600));
    // 0 and 11 lie directly outside the range and 10 is its last number, so a range that is one
    // too wide at either end shows up here.
    settings.SetServer(0, QStringLiteral("zero"));
    settings.SetServer(11, QStringLiteral("eleven"));
    settings.SetServer(10, QStringLiteral("ten"));
    EXPECT_EQ(settings.Server(0), QString());
    EXPECT_EQ(settings.Server(11), QString());
    EXPECT_EQ(settings.Server(10), QStringLiteral("ten"));
}

TEST(AuthorizationsTest, CollectionKeepsIndexEqualToPosition)
{
    Authorizations logons;
    logons.Add("a", "pa", true);
    logons.Add("b", "pb", false);
    logons.Add("a", "pa", true); // duplicates are allowed
    ASSERT_EQ(logons.Count(), 3);
    // Positions count from 1, so with three logons 0 and 4 are the nearest ones outside.
    for (const qint32 outside : {0, 4}) {
        SCOPED_TRACE(outside);
        // EXPECT_THROW would only prove the type of the error; the catch block is needed to look
        // at its number.
        try {
            logons.Item(outside);
            ADD_FAILURE() << "no error raised";
        } catch (const platform::com::AutomationError &error) {
            EXPECT_EQ(error.Number(), platform::com::ErrSubscriptOutOfRange);
        }
        EXPECT_THROW(logons.Remove(outside), platform::com::AutomationError);
    }
    EXPECT_EQ(logons.Count(), 3);
    // Removing the first logon moves "b" from position 2 to 1, and the Index stored in each
    // remaining logon has to follow.
    logons.Remove(1);
    ASSERT_EQ(logons.Count(), 2);
    EXPECT_EQ(logons.Item(1)->Username(), QStringLiteral("b"));
    EXPECT_EQ(logons.Item(1)->Index(), 1);
    EXPECT_EQ(logons.Item(2)->Index(), 2);
}

// Gives these tests a suite name of their own, as googletest names a TEST_F suite after its class.
class SettingsFileTestCase : public SettingsFileTest
{
};

TEST_F(SettingsFileTestCase, DocumentWithoutSettingsKeepsEveryDefault)
{
    auto document = LoadText("<ZEM ConfigID=\"4\"><Configuration/></ZEM>");
    const auto settings = document->Configuration()->Settings();
    // The window size depends on the screen, so the loaded value is compared with a new object
    // instead of a fixed number.
    const Settings defaults;
    EXPECT_EQ(settings->WindowWidth(), defaults.WindowWidth());
    EXPECT_EQ(settings->PanelPercent(), defaults.PanelPercent());
    EXPECT_EQ(settings->DBListView(), 3);
}

TEST_F(SettingsFileTestCase, ReadsEveryValueAndWritesItBackInItsOwnForm)
{
    // The values are spelled in several ways on purpose: '7px' is read as 7, '0' and 'false' as
    // False, 'True' and '-1' as True. CulumnWidth and CulumnSort are accepted under these names
    // but saved as ColumnWidth and ColumnSort. The Unknown and Other elements must neither fail
    // the load nor come back in the save.
    auto document = LoadText(Wrap(
        "<Window Left='10' Top='20.5' Width='300' Height='200' State='2'/>"
        "<ToolbarState Value='tb'/><SplitterSize Value='7px'/><PanelPercent Value='pp'/>"
        "<ViewToolbar Value='0'/><ViewStatusbar Value='false'/><ViewTree Value='True'/>"
        "<ViewMenu Value='-1'/>"
        "<ServerListView><View>2</View><ColumnVisible>v</ColumnVisible>"
        "<CulumnWidth>w</CulumnWidth><CulumnSort>s</CulumnSort><Other>x</Other></ServerListView>"
        "<DatabaseListView><View>1</View></DatabaseListView>"
        "<Fonts><Protocol Name='Mono' Size='9'/><Other/><Protocol Name='Fixed' Size='11'/></Fonts>"
        "<Selected NodeName='ALL' ItemName='&lt;Local&gt;:DB1'/><PreferredUnit Value='2'/>"
        "<HTMLPath Value='/html'/><TemplatePath Value='/templates'/><Unknown Value='1'/>"));
    const auto settings = document->Configuration()->Settings();
    EXPECT_EQ(settings->WindowLeft(), 10);
    EXPECT_EQ(settings->WindowTop(), 20); // 20.5 rounds to the even 20
    EXPECT_EQ(settings->WindowState(), 2);
    EXPECT_EQ(settings->ToolbarState(), QStringLiteral("tb"));
    EXPECT_EQ(settings->SplitterSize(), 7);
    EXPECT_FALSE(settings->ViewToolbar());
    EXPECT_FALSE(settings->ViewStatusbar());
    EXPECT_TRUE(settings->ViewTree());
    EXPECT_TRUE(settings->ViewMenu());
    EXPECT_EQ(settings->ServerListView(), 2);
    EXPECT_EQ(settings->ServerListColVisible(), QStringLiteral("v"));
    EXPECT_EQ(settings->ServerListColWidth(), QStringLiteral("w"));
    EXPECT_EQ(settings->ServerListColSort(), QStringLiteral("s"));
    EXPECT_EQ(settings->DBListView(), 1);
    EXPECT_EQ(settings->ProtocolFontName(), QStringLiteral("Fixed")); // the last Protocol counts
    EXPECT_EQ(settings->ProtocolFontSize(), QStringLiteral("11"));
    EXPECT_EQ(settings->SelectedItemName(), QStringLiteral("<Local>:DB1"));
    EXPECT_EQ(settings->PreferredUnit(), 2);
    EXPECT_EQ(settings->HTMLPath(), QStringLiteral("/html"));
    EXPECT_EQ(settings->TemplatePath(), QStringLiteral("/templates"));

    const pugi::xml_node written = SaveAndParse(*document).child("Configuration").child("Settings");
    // The save writes its own fixed order. RecentServers appears although the input had none,
    // while the logons and the command history, both empty here, are left out.
    EXPECT_EQ(
        ChildNames(written),
        (std::vector<std::string>{"Window", "ToolbarState", "SplitterSize", "PanelPercent",
                                  "ViewToolbar", "ViewStatusbar", "ViewTree", "ViewMenu",
                                  "ServerListView", "DatabaseListView", "RecentServers", "Fonts",
                                  "Selected", "PreferredUnit", "HTMLPath", "TemplatePath"}));
    // The input said 'True'; a boolean is saved as a number.
    EXPECT_STREQ(written.child("ViewTree").attribute("Value").value(), "1");
    EXPECT_EQ(ChildNames(written.child("ServerListView")),
              (std::vector<std::string>{"View", "ColumnVisible", "ColumnWidth", "ColumnSort"}));
    // The input gave this list only a View, and no empty column elements are added to it.
    EXPECT_EQ(ChildNames(written.child("DatabaseListView")), (std::vector<std::string>{"View"}));
    // Ten places are written although no server was named.
    EXPECT_EQ(ChildNames(written.child("RecentServers")).size(), 10u);
    EXPECT_STREQ(written.child("Window").attribute("Top").value(), "20");
}

TEST_F(SettingsFileTestCase, RecentServersFillFromTheFirstTenChildren)
{
    // The element is called Any because the reader goes by position and not by element name. The
    // two children beyond the tenth are skipped without failing the load.
    QByteArray twelve = "<RecentServers>";
    for (int i = 1; i <= 12; ++i)
        twelve += "<Any Name='s" + QByteArray::number(i) + "'/>";
    twelve += "</RecentServers>";
    auto document = LoadText(Wrap(twelve));
    auto settings = document->Configuration()->Settings();
    EXPECT_EQ(settings->Server(1), QStringLiteral("s1"));
    EXPECT_EQ(settings->Server(10), QStringLiteral("s10"));

    // Loading into a document that already holds a server shows that places without a child keep
    // their value: three children fill 1 to 3, place 4 stays empty and place 5 stays "kept".
    Document partial;
    partial.Clear();
    partial.Configuration()->Settings()->SetServer(5, QStringLiteral("kept"));
    ASSERT_TRUE(partial.Load(WriteFile("three.zem", Wrap("<RecentServers><Server Name='a'/>"
                                                         "<Server Name='b'/><Server Name='c'/>"
                                                         "</RecentServers>"))));
    settings = partial.Configuration()->Settings();
    EXPECT_EQ(settings->Server(3), QStringLiteral("c"));
    EXPECT_EQ(settings->Server(4), QString());
    EXPECT_EQ(settings->Server(5), QStringLiteral("kept"));
}

TEST_F(SettingsFileTestCase, LogonsOfOlderLayoutsAreEncodedOnLoad)
{
    const QByteArray logons = "<Authorizations SaveUserPwd='1'>"
                              "<Authorization Username='dba' Password='secret1' Enabled='1'/>"
                              "<Authorization Username='guest' Password='' Enabled='0'/>"
                              "</Authorizations>";
    // 0 is the layout with Settings directly under the root element, so the Configuration tags are
    // cut out of its text below. The other three keep them.
    for (const int configId : {0, 2, 3, 4}) {
        SCOPED_TRACE(configId);
        QByteArray text = Wrap(logons, configId);
        if (configId == 0)
            text.replace("<Configuration>", "").replace("</Configuration>", "");
        auto document = LoadText(text);
        const auto authorizations = document->Configuration()->Settings()->Authorizations();
        ASSERT_EQ(authorizations->Count(), 2);
        EXPECT_TRUE(authorizations->SaveUserPwd());
        // An empty password stays empty in each of these layouts instead of becoming the encoded
        // form of an empty text.
        EXPECT_EQ(authorizations->Item(2)->Password(), QString());
        const QString stored = authorizations->Item(1)->Password();
        if (configId == 4) {
            EXPECT_EQ(stored, QStringLiteral("secret1")); // the current layout is not touched
            continue;
        }
        EXPECT_NE(stored, QStringLiteral("secret1"));
        // One Decode must lead back to the plain text. Had the load encoded the password twice, an
        // encoded text would come out here.
        EXPECT_EQ(platform::codec::PasswordCodec().Decode(stored), QStringLiteral("secret1"));
        ASSERT_TRUE(document->Save(PathOf("saved.zem")));
        // Looks at the raw bytes of the file, so the plain password is found wherever it might
        // have been written.
        EXPECT_FALSE(ReadBytes(PathOf("saved.zem")).contains("secret1"));
    }
}

TEST_F(SettingsFileTestCase, AuthorizationsWithoutLogonsLeaveNoObjectBehind)
{
    // SaveUserPwd is lost when no logon comes with it: the save writes no Authorizations element,
    // and the flag reads False although the input said '1'.
    auto document = LoadText(Wrap("<Authorizations SaveUserPwd='1'/>"));
    const pugi::xml_node written = SaveAndParse(*document).child("Configuration").child("Settings");
    EXPECT_FALSE(written.child("Authorizations"));
    EXPECT_FALSE(document->Configuration()->Settings()->Authorizations()->SaveUserPwd());

    // Here a logon exists but SaveUserPwd is missing. That counts as False and, unlike a missing
    // Enabled, does not fail the load.
    auto absent = LoadText(Wrap("<Authorizations><Authorization Username='u' Password='p' "
                                "Enabled='1'/></Authorizations>"));
    EXPECT_FALSE(absent->Configuration()->Settings()->Authorizations()->SaveUserPwd());
}

TEST_F(SettingsFileTestCase, BrokenSettingsValuesFailTheLoad)
{
    // An element that is missing altogether keeps its default, but one that is present has to be
    // complete. Apart from the empty ViewTree value, each fragment lacks one required attribute:
    // State, Value, Name, Enabled, Size and ItemName, in this order.
    const char *const cases[] = {
        "<Window Left='1' Top='2' Width='3' Height='4'/>", // no State
        "<ViewTree Value=''/>",
        "<ViewTree/>",
        "<RecentServers><Server/></RecentServers>",
        "<Authorizations><Authorization Username='u' Password='p'/></Authorizations>",
        "<Fonts><Protocol Name='x'/></Fonts>",
        "<Selected NodeName='x'/>",
    };
    for (const char *children : cases) {
        SCOPED_TRACE(children);
        // A new document for each case keeps whatever a failed load has already read out of the
        // next one.
        Document document;
        document.Clear();
        EXPECT_FALSE(document.Load(WriteFile("broken.zem", Wrap(children))));
        // Moves the mark past this box, so that the next case again expects exactly one more.
        TakeFailureBox();
    }
}

TEST_F(SettingsFileTestCase, CommandHistoryKeepsItsLimit)
{
    // Without MaxItems the limit is 256.
    auto absent = LoadText(Wrap("<CommandHistory><Command>a</Command></CommandHistory>"));
    EXPECT_EQ(absent->Configuration()->Settings()->Commands()->MaxItems(), 256);

    auto zero = LoadText(Wrap("<CommandHistory MaxItems='0'><Command>a</Command>"
                              "<Other>x</Other><Command></Command></CommandHistory>"));
    const auto commands = zero->Configuration()->Settings()->Commands();
    // The load keeps a limit of 0 as it is; only the save below replaces it with 256, both in the
    // file and in the object.
    EXPECT_EQ(commands->MaxItems(), 0);
    EXPECT_EQ(commands->Count(), 2); // the empty command too, not the other child
    const pugi::xml_node history
        = SaveAndParse(*zero).child("Configuration").child("Settings").child("CommandHistory");
    EXPECT_STREQ(history.attribute("MaxItems").value(), "256");
    EXPECT_EQ(commands->MaxItems(), 256);
    // Of the two commands counted above only "a" is written, as empty ones are skipped when
    // saving.
    EXPECT_EQ(ChildNames(history), (std::vector<std::string>{"Command"}));
}

TEST_F(SettingsFileTestCase, CommandHistoryWritesTheNewestCommandsAndNoPasswords)
{
    // The commands are added in the order given, oldest first, and written holds the texts
    // expected in the file.
    struct Case
    {
        qint32 maxItems;
        std::vector<const char *> commands;
        std::vector<const char *> written;
    };
    // The limit is applied before empty commands are dropped: with 2, the last two of "a", "" and
    // "b" are "" and "b", and only "b" is written. A limit of 0 does not mean none, since saving
    // turns it into 256. The arguments of user_logon hold a password, so "..." takes their place.
    const Case cases[] = {
        {2, {"a", "", "b"}, {"b"}},       // the empty one still counts
        {2, {"a", "b", "c"}, {"b", "c"}}, // newest kept, oldest of them first
        {0, {"a", "b"}, {"a", "b"}},
        {5, {}, {}},
        {3, {"user_logon control,Secret9", "db_state"}, {"user_logon ...", "db_state"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.maxItems);
        Document document;
        document.Clear();
        const auto commands = document.Configuration()->Settings()->Commands();
        commands->SetMaxItems(c.maxItems);
        for (const char *command : c.commands)
            commands->Add(QString::fromLatin1(command));
        const pugi::xml_node history = SaveAndParse(document)
                                           .child("Configuration")
                                           .child("Settings")
                                           .child("CommandHistory");
        std::vector<std::string> written;
        // If CommandHistory is missing, history is a null node; pugixml then gives an empty range,
        // and the list stays empty as the fourth case expects.
        for (const pugi::xml_node &command : history.children("Command"))
            written.push_back(command.text().get());
        EXPECT_EQ(written, std::vector<std::string>(c.written.begin(), c.written.end()));
        // With nothing to write, the CommandHistory element itself is left out.
        EXPECT_EQ(bool(history), !c.written.empty());
        EXPECT_FALSE(ReadBytes(PathOf("out.zem")).contains("Secret9"));
    }
}

} // namespace
} // namespace zemsettings
