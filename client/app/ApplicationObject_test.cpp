#include "client/app/ApplicationObject.h"

#include "client/app/Application.h"
#include "platform/com/AutomationError.h"
#include "platform/com/MemberTable.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/ipc/testing/ProcessBus.h"
#include "platform/ipc/testing/PrivateBus.h"
#include "platform/registry/FileHiveStore.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "settings/Document.h"
#include "simulator/testing/SimulatorProcess.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace zemclient {
namespace {

using namespace Qt::StringLiterals;

using platform::com::DispatchPtr;
using platform::com::ObjectOf;
using platform::com::testing::ErrorNumberOf;

// A file no program can write: its folder does not exist.
const QString UnwritableFile = u"/nonexistent-zem-folder/sub/Config.zem"_s;

DispatchPtr Object(const DispatchPtr &parent, const QString &member,
                   const QVariantList &arguments = {})
{
    return ObjectOf(parent->Invoke(member, arguments));
}

// The default value of a key of the classes branch, as text.
QString ClassesText(platform::registry::HiveStore &hive, const QStringList &path)
{
    platform::registry::HiveKey *classes = hive.Root(platform::registry::FirstRootKey);
    platform::registry::HiveKey *key = classes ? classes->Find(path) : nullptr;
    const platform::registry::HiveValue *value = key ? key->FindValue(QString()) : nullptr;
    if (!value)
        return QString();
    const QByteArray &data = value->data;
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(data.constData()), data.size() / 2)
        .section(QChar(0), 0, 0);
}

TEST(ApplicationObjectTest, TheBuildsMachineHiveRegistersTheClassAndItsInterface)
{
    platform::registry::FileHiveStore hive(platform::testing::BinDir() + u"/machine.reg"_s);
    QString error;
    ASSERT_TRUE(hive.Load(error)) << error.toStdString();
    EXPECT_EQ(ClassesText(hive, {ApplicationProgID, u"CLSID"_s}), ApplicationClassID);
    EXPECT_EQ(ClassesText(hive, {u"CLSID"_s, ApplicationClassID, u"LocalServer32"_s}),
              platform::testing::BinDir() + u"/zemclient"_s);
    EXPECT_EQ(ClassesText(hive, {u"Interface"_s, ApplicationInterfaceID}), u"_Application"_s);
}

TEST(ApplicationObjectTest, MembersReachTheApplicationAndItsSettingsDocument)
{
    Application application;
    const DispatchPtr object = ApplicationObject(application);
    object->Put(u"Servername"_s, u"dbhost01"_s);
    object->Put(u"databasename"_s, u"SALESDB"_s);
    object->Put(u"Mode"_s, 1);
    object->Put(u"Encryption"_s, u"True"_s);
    EXPECT_EQ(application.Servername(), u"dbhost01"_s);
    EXPECT_EQ(object->Invoke(u"Databasename"_s).toString(), u"SALESDB"_s);
    EXPECT_EQ(application.Mode(), 1);
    EXPECT_EQ(object->Invoke(u"Encryption"_s).toString(), u"True"_s);
    EXPECT_EQ(object->Invoke(u"CallMode"_s).toInt(), zemguiCallModeDefault);
    EXPECT_EQ(ErrorNumberOf([&] { object->Put(u"Encryption"_s, u"perhaps"_s); }),
              platform::com::ErrTypeMismatch);
    EXPECT_EQ(ErrorNumberOf([&] { object->Put(u"TestMode"_s, true); }),
              platform::com::ErrWrongArgumentCount);

    // The members that give settings objects give the application's own, one object each.
    const DispatchPtr configuration = Object(Object(object, u"Document"_s), u"Configuration"_s);
    ASSERT_NE(configuration, nullptr);
    EXPECT_EQ(configuration->Identity(), Object(object, u"Configuration"_s)->Identity());
    Object(configuration, u"AddDatabase"_s, {u"srv:9000:db1"_s});
    EXPECT_EQ(application.Configuration()->CountDatabase(), 1);
    EXPECT_EQ(Object(object, u"Servers"_s)->Invoke(u"Count"_s).toInt(), 1);
    Object(object, u"HotStandbys"_s)->Put(u"Expanded"_s, true);
    EXPECT_TRUE(application.HotStandbys()->Expanded());
    EXPECT_EQ(Object(configuration, u"GetDatabase"_s, {u"nothere:DB"_s}), nullptr);

    // The folder tree, with objects as arguments: a copy of a folder moved into another.
    const DispatchPtr root = Object(Object(configuration, u"Tree"_s), u"Node"_s);
    root->Put(u"Name"_s, u"My Folders"_s);
    const DispatchPtr folders = Object(root, u"Nodes"_s);
    const DispatchPtr production = Object(folders, u"Add"_s, {u"Production"_s});
    Object(Object(production, u"Items"_s), u"Add"_s, {u"srv:9000:DB1"_s});
    const DispatchPtr archive = Object(folders, u"Add"_s, {u"Archive"_s});
    const DispatchPtr copy = Object(Object(archive, u"Nodes"_s), u"Add"_s, {u"Old"_s});
    production->Invoke(u"Copy"_s, {platform::com::ObjectValue(copy)});
    const QString path = production->Invoke(u"PathName"_s).toString();
    EXPECT_EQ(copy->Invoke(u"PathName"_s).toString(), path);
    EXPECT_EQ(Object(copy, u"Items"_s)->Invoke(u"Count"_s).toInt(), 1);
    EXPECT_NE(application.Configuration()->Tree()->GetItemByPath(path + u"/srv:9000:DB1"_s),
              nullptr);
    EXPECT_EQ(ErrorNumberOf([&] { production->Invoke(u"Copy"_s, {u"no object"_s}); }),
              platform::com::ErrObjectRequired);
    bool authorizationError = true;
    EXPECT_FALSE(object
                     ->Invoke(u"DatabaseConnect"_s, {QVariant(), u"dbm"_s, u"dbm"_s, false,
                                                     authorizationError, false, false})
                     .toBool())
        << "no entry";
}

// Started for a client, without a window: a failure of a document member is the client's
// error, and no box opens.
TEST(ApplicationObjectTest, WindowlessDocumentFailuresGoToTheClientWithoutABox)
{
    QTemporaryDir folder;
    Application application;
    application.SetCallModeAutomation(true);
    const DispatchPtr object = ApplicationObject(application);
    platform::win::ScriptedDialogs dialogs;
    const QString unreadable = folder.filePath(u"broken.zem"_s);
    QFile file(unreadable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<ZEM><not closed");
    file.close();

    const struct
    {
        const char *member;
        QString file;
    } cases[] = {{"DocSave", UnwritableFile},
                 {"DocOpen", unreadable},
                 {"DocOpen", folder.filePath(u"missing.zem"_s)}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(std::string(entry.member) + " " + entry.file.toStdString());
        try {
            object->Invoke(QLatin1StringView(entry.member), {entry.file});
            ADD_FAILURE() << "no error";
        } catch (const platform::com::AutomationError &error) {
            EXPECT_NE(error.Number(), 0);
            EXPECT_FALSE(error.Description().isEmpty());
        }
        EXPECT_TRUE(dialogs.Calls().empty());
        EXPECT_EQ(application.DocMode(), zemguiDocModeDefault);
    }
    EXPECT_TRUE(application.Document()->Filename().isEmpty());

    // The default file made from an older one that cannot be read.
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", configHome); });
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(u"conf"_s)));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(u"conf/Pelox/ZEM"_s)));
    ASSERT_TRUE(QFile::copy(unreadable, folder.filePath(u"conf/Pelox/ZEM/Default.zem"_s)));
    application.SetProgramFolder(folder.filePath(u"program"_s));
    try {
        object->Invoke(u"DocDefault"_s);
        ADD_FAILURE() << "no error";
    } catch (const platform::com::AutomationError &error) {
        EXPECT_NE(error.Number(), 0);
        EXPECT_TRUE(error.Description().contains(u"Default.zem"_s))
            << error.Description().toStdString();
    }
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(application.DocMode(), zemguiDocModeDefault);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());

    // The program's own calls still show their box.
    application.SetCallModeAutomation(false);
    EXPECT_FALSE(object->Invoke(u"DocSave"_s, {UnwritableFile}).toBool());
    EXPECT_EQ(dialogs.Calls().size(), 1u);
}

// The main program as another program's client sees it: started by CreateObject on a
// private bus of the test.
class ApplicationBusTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_bus = new platform::com::testing::RegisteredProgram;
        s_installed = s_bus->Install(ApplicationProgID, ApplicationClassID,
                                     platform::testing::BinDir() + u"/zemclient"_s);
    }
    static void TearDownTestSuite()
    {
        s_bus->End();
        delete s_bus;
        s_bus = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_installed) << "dbus-daemon did not start or the registration failed";
        client = platform::com::CreateObject(ApplicationProgID);
        ASSERT_NE(client, nullptr);
    }

    DispatchPtr client;
    static platform::com::testing::RegisteredProgram *s_bus;
    static bool s_installed;
};

platform::com::testing::RegisteredProgram *ApplicationBusTest::s_bus = nullptr;
bool ApplicationBusTest::s_installed = false;

TEST_F(ApplicationBusTest, ClientStartsTheMainProgramByProgIdAndReadsItsMembers)
{
    EXPECT_NE(platform::ipc::testing::PrivateBus::OwnerPid(ApplicationProgID), 0u);
    EXPECT_EQ(client->Invoke(u"CallMode"_s).toInt(), zemguiCallModeAutomation);
    client->Put(u"Username"_s, u"dbm"_s);
    EXPECT_EQ(client->Invoke(u"Username"_s).toString(), u"dbm"_s);
}

TEST_F(ApplicationBusTest, ClientWalksTheSettingsToAnInstanceAndConnectsIt)
{
    zemsim::testing::SimulatorProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    const DispatchPtr configuration = Object(client, u"Configuration"_s);
    ASSERT_NE(configuration, nullptr);
    Object(configuration, u"AddDatabase"_s, {QVariant(sim.Address() + u":demo"_s)});

    const DispatchPtr servers = Object(configuration, u"Servers"_s);
    ASSERT_NE(servers, nullptr);
    EXPECT_EQ(servers->Invoke(u"Count"_s).toInt(), 1);
    const DispatchPtr server = Object(servers, u"Item"_s, {1});
    EXPECT_EQ(server->Invoke(u"Name"_s).toString(), sim.Address());
    const DispatchPtr entry = Object(Object(server, u"Databases"_s), u"Item"_s, {1});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Invoke(u"Name"_s).toString(), sim.Address() + u":DEMO"_s);
    EXPECT_EQ(Object(entry, u"Object"_s), nullptr);
    EXPECT_EQ(ErrorNumberOf([&] { servers->Invoke(u"Item"_s, {2}); }),
              platform::com::ErrSubscriptOutOfRange);

    // A wrong password is the client's error, not a box in the windowless program.
    EXPECT_EQ(ErrorNumberOf([&] {
                  client->Invoke(u"DatabaseConnect"_s, {platform::com::ObjectValue(entry), u"dbm"_s,
                                                        u"wrong"_s, false, false, true, true});
              }),
              -2);
    // Not to be shown: the flag in its by-reference argument tells the client.
    QVariantList refused{
        platform::com::ObjectValue(entry), u"dbm"_s, u"wrong"_s, false, false, false, true};
    EXPECT_FALSE(client->InvokeByRef(u"DatabaseConnect"_s, refused).toBool());
    EXPECT_TRUE(refused[4].toBool());
    QVariantList arguments{
        platform::com::ObjectValue(entry), u"dbm"_s, u"dbm"_s, false, true, true, true};
    EXPECT_TRUE(client->InvokeByRef(u"DatabaseConnect"_s, arguments).toBool());
    EXPECT_FALSE(arguments[4].toBool());
    EXPECT_EQ(entry->Invoke(u"Version"_s).toString(), u"7.6.00.12"_s);
    const DispatchPtr database = Object(entry, u"Object"_s);
    ASSERT_NE(database, nullptr);
    EXPECT_TRUE(database->Invoke(u"Connected"_s).toBool());
    EXPECT_EQ(Object(database, u"State"_s)->Invoke(u"Text"_s).toString(), u"ONLINE"_s);
    // Connected already: nothing happens.
    EXPECT_FALSE(client
                     ->Invoke(u"DatabaseConnect"_s, {platform::com::ObjectValue(entry), u"dbm"_s,
                                                     u"dbm"_s, false, false, true, true})
                     .toBool());
    EXPECT_EQ(Object(configuration, u"GetDatabase"_s, {QVariant(sim.Address() + u":demo"_s)})
                  ->Invoke(u"Usage"_s)
                  .toInt(),
              0);
}

TEST_F(ApplicationBusTest, DocSaveOfAnUnwritableFileAnswersWithAnErrorAtOnce)
{
    QElapsedTimer timer;
    timer.start();
    int number = 0;
    QString text;
    try {
        client->Invoke(u"DocSave"_s, {UnwritableFile});
    } catch (const platform::com::AutomationError &error) {
        number = error.Number();
        text = error.Description();
    }
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_NE(number, 0);
    EXPECT_NE(number, 462) << "the call was not answered";
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(client->Invoke(u"DocMode"_s).toInt(), zemguiDocModeDefault);
}

} // namespace
} // namespace zemclient
