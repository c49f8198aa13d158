/*
 * Tests the automation interface at two distances. The in-process tests wrap a local Application,
 * so a value put through the dispatch object can be checked on the C++ side and the other way
 * round. The ApplicationBusTest cases start zemclient through CreateObject on a private bus and
 * see only what crosses it. Connections go to a simulator process that the test starts, and
 * ScriptedDialogs records message boxes so that a windowless call can be shown to open none. The
 * bus registration is shared by the suite, while the client object is obtained anew for each test.
 */
#include "client/app/ApplicationObject.h"

#include "client/app/Application.h"
#include "client/app/frmAbout.h"
#include "client/app/frmCmdLineOpt.h"
#include "client/app/frmConnect.h"
#include "objects/session/Server.h"
#include "platform/com/AutomationError.h"
#include "platform/com/MemberTable.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/ipc/testing/PrivateBus.h"
#include "platform/ipc/testing/ProcessBus.h"
#include "platform/registry/FileHiveStore.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "settings/Document.h"
#include "settings/Server.h"
#include "settings/Servers.h"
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

// The visible top-level windows of a kind.
template <typename Widget> int VisibleWindows()
{
    // Hidden widgets are not counted, so a dialog that was created but never shown gives 0. The
    // cast also accepts classes derived from Widget.
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += dynamic_cast<Widget *>(widget) && widget->isVisible() ? 1 : 0;
    return count;
}

// A file no program can write: its folder does not exist.
const QString UnwritableFile = u"/nonexistent-zem-folder/sub/Config.zem"_s;

// Invokes a member that gives an object and unwraps the result, which is null when the member
// answers Nothing. The parent is dereferenced unchecked, so a chain of these calls relies on each
// inner step giving an object; tests assert that first where it is in question.
DispatchPtr Object(const DispatchPtr &parent, const QString &member,
                   const QVariantList &arguments = {})
{
    return ObjectOf(parent->Invoke(member, arguments));
}

// The default value of a key of the classes branch, as text.
QString ClassesText(platform::registry::HiveStore &hive, const QStringList &path)
{
    // A missing root, key or value ends as an empty text rather than a null access, so a gap in
    // the hive shows up as a failed comparison.
    platform::registry::HiveKey *classes = hive.Root(platform::registry::FirstRootKey);
    platform::registry::HiveKey *key = classes ? classes->Find(path) : nullptr;
    const platform::registry::HiveValue *value = key ? key->FindValue(QString()) : nullptr;
    if (!value)
        return QString();
    const QByteArray &data = value->data;
    // The value is held as raw UTF-16 bytes, hence the division by two, and the section call cuts
    // at the first terminator. Eight bytes holding "abc" and a zero give four code units and then
    // the text "abc".
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(data.constData()), data.size() / 2)
        .section(QChar(0), 0, 0);
}

// The identifiers exist both as constants in the header and in the build's machine.reg. Changing
// one side alone fails here, before a client fails to find or start the program.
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
    // Written in lower case and read back below as "Databasename": member names are matched
    // without regard to case.
    object->Put(u"databasename"_s, u"SALESDB"_s);
    object->Put(u"Mode"_s, 1);
    object->Put(u"Encryption"_s, u"True"_s);
    EXPECT_EQ(application.Servername(), u"dbhost01"_s);
    EXPECT_EQ(object->Invoke(u"Databasename"_s).toString(), u"SALESDB"_s);
    EXPECT_EQ(application.Mode(), 1);
    EXPECT_EQ(object->Invoke(u"Encryption"_s).toString(), u"True"_s);
    EXPECT_EQ(object->Invoke(u"CallMode"_s).toInt(), zemguiCallModeDefault);
    // The value is valid text, so it passes the table's own conversion and is refused only by
    // SetEncryption.
    EXPECT_EQ(ErrorNumberOf([&] { object->Put(u"Encryption"_s, u"perhaps"_s); }),
              platform::com::ErrTypeMismatch);
    // TestMode is registered without a setter, and an attempt to put it is reported as a wrong
    // argument count.
    EXPECT_EQ(ErrorNumberOf([&] { object->Put(u"TestMode"_s, true); }),
              platform::com::ErrWrongArgumentCount);

    // The members that give settings objects give the application's own, one object each.
    const DispatchPtr configuration = Object(Object(object, u"Document"_s), u"Configuration"_s);
    ASSERT_NE(configuration, nullptr);
    // Identity is compared instead of the pointers, because the wrapper is asked for anew on each
    // read and only the object behind it has to be the same.
    EXPECT_EQ(configuration->Identity(), Object(object, u"Configuration"_s)->Identity());
    Object(configuration, u"AddDatabase"_s, {u"srv:9000:db1"_s});
    EXPECT_EQ(application.Configuration()->CountDatabase(), 1);
    // No server was added explicitly. Adding "srv:9000:db1" also made the entry for its server,
    // "srv:9000".
    EXPECT_EQ(Object(object, u"Servers"_s)->Invoke(u"Count"_s).toInt(), 1);
    Object(object, u"HotStandbys"_s)->Put(u"Expanded"_s, true);
    EXPECT_TRUE(application.HotStandbys()->Expanded());
    // A name that is not in the configuration gives Nothing, not an error.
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
    // Copy fills its argument from the folder it is called on, path name included. The folder
    // added as "Old" under Archive therefore reports Production's path afterwards and holds its
    // one item.
    EXPECT_EQ(copy->Invoke(u"PathName"_s).toString(), path);
    EXPECT_EQ(Object(copy, u"Items"_s)->Invoke(u"Count"_s).toInt(), 1);
    EXPECT_NE(application.Configuration()->Tree()->GetItemByPath(path + u"/srv:9000:DB1"_s),
              nullptr);
    // Text where an object is needed is ErrObjectRequired here, unlike the Object property of an
    // entry, which answers text with ErrTypeMismatch.
    EXPECT_EQ(ErrorNumberOf([&] { production->Invoke(u"Copy"_s, {u"no object"_s}); }),
              platform::com::ErrObjectRequired);
    // A plain Invoke only passes the flag in; the cases that read it back use InvokeByRef.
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
    // Automation mode together with the absent main window makes the application windowless. Both
    // are needed for a failure to be kept for the client instead of shown.
    application.SetCallModeAutomation(true);
    const DispatchPtr object = ApplicationObject(application);
    platform::win::ScriptedDialogs dialogs;
    const QString unreadable = folder.filePath(u"broken.zem"_s);
    QFile file(unreadable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and can be opened, but its content cannot be parsed. That is a different
    // failure from the missing file among the cases below.
    file.write("<ZEM><not closed");
    file.close();

    // One case each for a file that cannot be written, one that cannot be parsed and one that does
    // not exist. They share a single application, so a failed call that changed the document would
    // also show in the later cases.
    const struct
    {
        const char *member;
        QString file;
    } cases[] = {{"DocSave", UnwritableFile},
                 {"DocOpen", unreadable},
                 {"DocOpen", folder.filePath(u"missing.zem"_s)}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(std::string(entry.member) + " " + entry.file.toStdString());
        // Caught by hand instead of through ErrorNumberOf because the description is checked as
        // well.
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
    // The guard is set up before the variable is changed, so the old value also comes back when
    // one of the ASSERT lines below leaves the test early.
    const auto restore = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", configHome); });
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(u"conf"_s)));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(u"conf/Pelox/ZEM"_s)));
    // Puts the unparsable file where DocDefault looks below the configuration home, so the call
    // finds a default file and then fails on reading it.
    ASSERT_TRUE(QFile::copy(unreadable, folder.filePath(u"conf/Pelox/ZEM/Default.zem"_s)));
    // This folder is never created. It keeps DocDefault from picking up a settings file that lies
    // beside the real program.
    application.SetProgramFolder(folder.filePath(u"program"_s));
    try {
        object->Invoke(u"DocDefault"_s);
        ADD_FAILURE() << "no error";
    } catch (const platform::com::AutomationError &error) {
        EXPECT_NE(error.Number(), 0);
        // The client gave no file name in this call, so the text has to say which file failed.
        EXPECT_TRUE(error.Description().contains(u"Default.zem"_s))
            << error.Description().toStdString();
    }
    EXPECT_TRUE(dialogs.Calls().empty());
    EXPECT_EQ(application.DocMode(), zemguiDocModeDefault);
    // Checks for widgets of any kind, hidden ones included, so a window created and left unshown
    // would fail too.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());

    // The program's own calls still show their box.
    application.SetCallModeAutomation(false);
    // The same object and the same file as in the first case, with only the mode changed. The
    // failure now gives one box and a plain false, and no exception reaches the caller.
    EXPECT_FALSE(object->Invoke(u"DocSave"_s, {UnwritableFile}).toBool());
    EXPECT_EQ(dialogs.Calls().size(), 1u);
}

// The server of an entry reaches the server the program attached to it.
TEST(ApplicationObjectTest, TheServerObjectOfAnEntryReachesItsServer)
{
    zemsim::testing::SimulatorProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    Application application;
    const DispatchPtr object = ApplicationObject(application);
    // Adding the instance also creates the entry of its server, which is the Item(1) used below.
    application.Configuration()->AddDatabase(sim.Address() + u":demo"_s);
    const auto session = std::make_shared<zemobjects::Server>();
    // The session is only given a name here; GetInfos further down is the first call that has to
    // reach the simulator.
    session->SetName(sim.Address());
    // Attached on the C++ side and read through the dispatch object afterwards, which shows that
    // both see the same entry.
    application.Servers()->Item(1)->SetObject(session);

    const DispatchPtr entry = Object(Object(object, u"Servers"_s), u"Item"_s, {1});
    const DispatchPtr server = Object(entry, u"Object"_s);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->Invoke(u"Name"_s).toString(), sim.Address());
    // On failure the message fetches LastError through the same object, so the reason given by the
    // server appears in the test output.
    ASSERT_TRUE(server->Invoke(u"GetInfos"_s).toBool())
        << Object(server, u"LastError"_s)->Invoke(u"Text"_s).toString().toStdString();
    EXPECT_EQ(Object(server, u"Version"_s)->Invoke(u"Text"_s).toString(), u"7.6.00.12"_s);
    EXPECT_FALSE(server->Invoke(u"OSString"_s).toString().isEmpty());
    ASSERT_TRUE(server->Invoke(u"EnumerateDatabases"_s).toBool());
    const DispatchPtr listed = Object(server, u"EnumDatabases"_s);
    EXPECT_GT(listed->Invoke(u"Count"_s).toInt(), 0);
    EXPECT_TRUE(listed->Invoke(u"Exists"_s, {QVariant(sim.Address() + u":DEMO"_s)}).toBool());

    // Only a server object or Nothing goes into the entry.
    EXPECT_EQ(ErrorNumberOf([&] {
                  entry->Put(u"Object"_s, platform::com::ObjectValue(Object(object, u"Servers"_s)));
              }),
              platform::com::ErrTypeMismatch);
    // Text is refused like an object of the wrong kind, with the same error number.
    EXPECT_EQ(ErrorNumberOf([&] { entry->Put(u"Object"_s, u"srv"_s); }),
              platform::com::ErrTypeMismatch);
    // Both refused puts must leave the attached session in place.
    EXPECT_EQ(application.Servers()->Item(1)->Object(), session);
    // A null object value is Nothing, the one value besides a server that the entry accepts, and
    // it detaches the session. The local shared pointer still keeps the session itself alive.
    entry->Put(u"Object"_s, platform::com::ObjectValue(nullptr));
    EXPECT_EQ(application.Servers()->Item(1)->Object(), nullptr);
    EXPECT_EQ(Object(entry, u"Object"_s), nullptr);
}

// Without a window, what would wait for the user answers the client at once: the about box
// and the usage dialog open without holding the call; a connection that would need the
// connect dialog, or fails, is the client's error.
TEST(ApplicationObjectTest, WindowlessShowFormAndShowAboutHoldNoCall)
{
    zemsim::testing::SimulatorProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.Error().toStdString();
    Application application;
    application.SetCallModeAutomation(true);
    const DispatchPtr object = ApplicationObject(application);
    platform::win::ScriptedDialogs dialogs;

    object->Invoke(u"ShowAbout"_s);
    // The about box is visible but not modal. A modal one would run its own event loop and hold
    // the client's call until somebody closed it.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(VisibleWindows<frmAbout>(), 1);

    object->Put(u"Mode"_s, 1);
    object->Put(u"Servername"_s, sim.Address());
    object->Put(u"Databasename"_s, u"DEMO"_s);
    object->Put(u"Username"_s, u"dbm"_s);
    // Server, database and user are set but no password. Completing them would take the connect
    // dialog, so the start is given up with an error instead.
    EXPECT_EQ(ErrorNumberOf([&] { object->Invoke(u"ShowForm"_s); }),
              platform::com::ErrInvalidProcedureCall)
        << "no password";
    object->Put(u"Password"_s, u"wrong"_s);
    // With a password present the attempt goes ahead and the server refuses it. The client gets
    // -2, the same number the bus test expects from DatabaseConnect.
    EXPECT_EQ(ErrorNumberOf([&] { object->Invoke(u"ShowForm"_s); }), -2);
    // A refused start leaves nothing behind: no entry in the configuration, no main window and no
    // connect dialog.
    EXPECT_EQ(application.Configuration()->CountDatabase(), 0);
    EXPECT_EQ(application.Form(), nullptr);
    EXPECT_EQ(VisibleWindows<frmConnect>(), 0);
    EXPECT_TRUE(dialogs.Calls().empty());

    object->Put(u"CommandLine"_s, u"-?"_s);
    // Showing the usage dialog is not a failure, so the call returns without an error although no
    // main window is created.
    object->Invoke(u"ShowForm"_s);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(VisibleWindows<frmCmdLineOpt>(), 1);
    EXPECT_EQ(application.Form(), nullptr);
}

// The main program as another program's client sees it: started by CreateObject on a
// private bus of the test.
class ApplicationBusTest : public ::testing::Test
{
protected:
    // Runs once for the suite, so the tests share one bus and one registration. The outcome is
    // stored instead of asserted here, and SetUp reports it for each test.
    static void SetUpTestSuite()
    {
        // Held by pointer so that the bus lives from this hook to TearDownTestSuite and not for
        // the whole run of the test program, most of whose setup would otherwise happen during
        // static initialization.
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
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with a
        // null client.
        ASSERT_TRUE(s_installed) << "dbus-daemon did not start or the registration failed";
        client = platform::com::CreateObject(ApplicationProgID);
        ASSERT_NE(client, nullptr);
    }

    // GoogleTest makes a new fixture object for each test, so this reference is released when the
    // test ends.
    DispatchPtr client;
    static platform::com::testing::RegisteredProgram *s_bus;
    static bool s_installed;
};

platform::com::testing::RegisteredProgram *ApplicationBusTest::s_bus = nullptr;
bool ApplicationBusTest::s_installed = false;

TEST_F(ApplicationBusTest, ClientStartsTheMainProgramByProgIdAndReadsItsMembers)
{
    // An owner with a process id means that a running program holds the ProgID's name on the bus.
    EXPECT_NE(platform::ipc::testing::PrivateBus::OwnerPid(ApplicationProgID), 0u);
    // The program itself must know that it was started for a client, since its windowless handling
    // of failures depends on that.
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
    // The entry exists in the settings before anything is connected, and until then its Object is
    // Nothing.
    EXPECT_EQ(Object(entry, u"Object"_s), nullptr);
    // Items count from 1, so with a single server index 2 is the first one out of range.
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
    // This call differs from the one before only in the sixth argument, which asks for no display
    // of the authorization error. The outcome then moves from an error to a false result with the
    // flag set, and InvokeByRef is needed to see the flag.
    EXPECT_FALSE(client->InvokeByRef(u"DatabaseConnect"_s, refused).toBool());
    EXPECT_TRUE(refused[4].toBool());
    // The flag goes in as true on purpose: reading false afterwards proves that a successful
    // connection resets it.
    QVariantList arguments{
        platform::com::ObjectValue(entry), u"dbm"_s, u"dbm"_s, false, true, true, true};
    EXPECT_TRUE(client->InvokeByRef(u"DatabaseConnect"_s, arguments).toBool());
    EXPECT_FALSE(arguments[4].toBool());
    EXPECT_EQ(entry->Invoke(u"Version"_s).toString(), u"7.6.00.12"_s);
    // The same property gave Nothing before the connection; now it gives the session that
    // DatabaseConnect opened.
    const DispatchPtr database = Object(entry, u"Object"_s);
    ASSERT_NE(database, nullptr);
    EXPECT_TRUE(database->Invoke(u"Connected"_s).toBool());
    const DispatchPtr state = Object(database, u"State"_s);
    EXPECT_EQ(state->Invoke(u"Text"_s).toString(), u"ONLINE"_s);
    EXPECT_EQ(state->Invoke(u"Value"_s).toInt(), 5);

    // What the session read of the instance, through the entry's object.
    EXPECT_EQ(database->Invoke(u"Name"_s).toString(), sim.Address() + u":DEMO"_s);
    EXPECT_EQ(database->Invoke(u"DatabaseName"_s).toString(), u"DEMO"_s);
    EXPECT_EQ(database->Invoke(u"UserName"_s).toString(), u"dbm"_s);
    const DispatchPtr version = Object(database, u"Version"_s);
    EXPECT_EQ(version->Invoke(u"Text"_s).toString(), u"7.6.00.12"_s);
    // The number packs the four version parts one byte each: 7, 6, 0 and 12 give 07, 06, 00 and
    // 0C.
    EXPECT_EQ(version->Invoke(u"Number"_s).toInt(), 0x0706000C);
    EXPECT_EQ(version->Invoke(u"Minor"_s).toString(), u"6"_s);
    EXPECT_GT(database->Invoke(u"PageSize"_s).toInt(), 0);
    EXPECT_FALSE(database->Invoke(u"InstRoot"_s).toString().isEmpty());
    EXPECT_EQ(Object(database, u"HotStandby"_s)->Invoke(u"NodeType"_s, {0}).toInt(), 0);
    EXPECT_TRUE(state->Invoke(u"Refresh"_s).toBool());
    // Reading the password has to fail with an error of its own, not answer with an empty text
    // that a client could take for the value.
    EXPECT_EQ(ErrorNumberOf([&] { database->Invoke(u"Password"_s); }),
              platform::com::ErrMemberNotSupported)
        << "the password is not read back";
    ASSERT_TRUE(database->Invoke(u"EnumerateDatabases"_s).toBool());
    // The name is given as "demo" although the instance reports itself as "DEMO", so the lookup
    // must not depend on the case of the database name.
    EXPECT_TRUE(Object(database, u"EnumDatabases"_s)
                    ->Invoke(u"Exists"_s, {QVariant(sim.Address() + u":demo"_s)})
                    .toBool());

    // The connected instance set into another entry, read back through the document.
    const QString second = sim.Address() + u":other"_s;
    const DispatchPtr other = Object(configuration, u"AddDatabase"_s, {second});
    // The object passed in was obtained from the program itself, which has to recognize its own
    // session behind the client's reference.
    other->Put(u"Object"_s, platform::com::ObjectValue(database));
    // Looks the entry up again through Document at each call, so the checks see what the settings
    // hold and not what the reference in other remembers.
    const auto secondEntry = [&] {
        return Object(Object(Object(client, u"Document"_s), u"Configuration"_s), u"GetDatabase"_s,
                      {second});
    };
    const DispatchPtr shared = Object(secondEntry(), u"Object"_s);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->Invoke(u"Name"_s).toString(), sim.Address() + u":DEMO"_s);
    // The server is a settings object from the same program, but not a database session, so being
    // an object is not enough.
    EXPECT_EQ(ErrorNumberOf([&] { other->Put(u"Object"_s, platform::com::ObjectValue(server)); }),
              platform::com::ErrTypeMismatch);
    // Clearing the second entry drops only its own hold on the session they shared.
    other->Put(u"Object"_s, platform::com::ObjectValue(nullptr));
    EXPECT_EQ(Object(secondEntry(), u"Object"_s), nullptr);
    EXPECT_NE(Object(entry, u"Object"_s), nullptr) << "the first entry keeps its instance";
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

TEST_F(ApplicationBusTest, ClientReadsTheInstallTemplateAndWritesTheSettingsThroughTheDocument)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(u"Custom.dbi"_s);
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<?xml version='1.0'?><ZEM ConfigID='4'><InstallTemplate>"
              "<Servername>srv:7210</Servername><Databasename>db1</Databasename>"
              "<Version>7.6.0.12</Version><InstanceType>AMBREL</InstanceType>"
              "<LoadTutorial>YES</LoadTutorial><Volumes><Volume><Class>DATA</Class>"
              "<Location>${INDEPDATA}/data</Location><SizePages>32768</SizePages></Volume>"
              "</Volumes></InstallTemplate></ZEM>");
    // The file is read by another process, so the buffered text has to be on disk before Load is
    // called.
    out.close();
    const DispatchPtr document = Object(client, u"Document"_s);
    ASSERT_TRUE(document->Invoke(u"Load"_s, {file}).toBool());

    const DispatchPtr installTemplate = Object(document, u"InstallTemplate"_s);
    ASSERT_NE(installTemplate, nullptr);
    EXPECT_EQ(installTemplate->Invoke(u"Name"_s).toString(), u"srv:7210:DB1"_s);
    // The instance type is a word in the file and a number for the client; AMBREL reads as 2.
    EXPECT_EQ(installTemplate->Invoke(u"InstanceType"_s).toInt(), 2);
    EXPECT_TRUE(installTemplate->Invoke(u"LoadTutorial"_s).toBool());
    EXPECT_EQ(installTemplate->Invoke(u"EncryptionStr"_s).toString(), u"NO"_s);
    EXPECT_EQ(Object(installTemplate, u"Version"_s)->Invoke(u"Text"_s).toString(), u"7.6.00.12"_s);
    const DispatchPtr volumes = Object(installTemplate, u"Volumes"_s);
    ASSERT_EQ(volumes->Invoke(u"Count"_s).toInt(), 1);
    const DispatchPtr volume = Object(volumes, u"Item"_s, {1});
    EXPECT_EQ(volume->Invoke(u"ClassStr"_s).toString(), u"DATA"_s);
    EXPECT_EQ(volume->Invoke(u"SizePages"_s).toInt(), 32768);
    EXPECT_EQ(ErrorNumberOf([&] { volumes->Invoke(u"Item"_s, {2}); }),
              platform::com::ErrSubscriptOutOfRange);

    // Written by the client, read back through the document: the template's own rules hold.
    installTemplate->Put(u"ServerName"_s, u"other:7300"_s);
    // The blanks and the lower case are deliberate. The template trims the name and puts it in
    // upper case, so the full name reads "other:7300:NEXT" below.
    installTemplate->Put(u"DatabaseName"_s, u"  next "_s);
    const DispatchPtr media = Object(installTemplate, u"Media"_s);
    const DispatchPtr medium = Object(media, u"Add"_s, {u"data1"_s, u"/backup/data1"_s});
    // Only a name and a location were given to Add, so the device type FILE and the backup type
    // COMPLETE are defaults.
    EXPECT_EQ(medium->Invoke(u"DeviceTypeStr"_s).toString(), u"FILE"_s);
    EXPECT_EQ(medium->Invoke(u"BackupTypeStr"_s).toString(), u"COMPLETE"_s);
    // Names the medium added as "data1" with other case and extra blanks. The lookup by
    // AutoLogDataMedium below must still find it and give its location.
    installTemplate->Put(u"AutoLogDataMediumName"_s, u" DATA1 "_s);
    const DispatchPtr again = Object(Object(client, u"Document"_s), u"InstallTemplate"_s);
    EXPECT_EQ(again->Invoke(u"Name"_s).toString(), u"other:7300:NEXT"_s);
    EXPECT_EQ(Object(again, u"AutoLogDataMedium"_s)->Invoke(u"Location"_s).toString(),
              u"/backup/data1"_s);

    // The recent servers: the let of Server takes its index as the first argument.
    const DispatchPtr settings = Object(Object(client, u"Configuration"_s), u"Settings"_s);
    // Invoked with an index and a text the member writes, and with the index alone it reads, as in
    // the checks below.
    settings->Invoke(u"Server"_s, {3, u"hostA"_s});
    // Index 11 lies outside the list. The write is dropped without an error, and reading the same
    // index gives an empty text.
    settings->Invoke(u"Server"_s, {11, u"ignored"_s});
    const DispatchPtr read
        = Object(Object(Object(client, u"Document"_s), u"Configuration"_s), u"Settings"_s);
    EXPECT_EQ(read->Invoke(u"Server"_s, {3}).toString(), u"hostA"_s);
    EXPECT_EQ(read->Invoke(u"Server"_s, {11}).toString(), QString());

    // A server entry holds no server until one is set; only Nothing or a server goes in.
    const DispatchPtr server = Object(Object(client, u"Servers"_s), u"Add"_s, {u"srv9"_s});
    EXPECT_EQ(Object(server, u"Object"_s), nullptr);
    // The medium is a valid object of the program but not a server, so it is refused by kind.
    EXPECT_EQ(ErrorNumberOf([&] { server->Put(u"Object"_s, platform::com::ObjectValue(medium)); }),
              platform::com::ErrTypeMismatch);
    server->Put(u"Object"_s, platform::com::ObjectValue(nullptr));
    EXPECT_EQ(Object(server, u"Object"_s), nullptr);
}

TEST_F(ApplicationBusTest, WindowlessShowAboutAndAnIncompleteShowFormAnswerAtOnce)
{
    // The clock covers all the calls of this test, since a dialog that waited for the user could
    // hold any of them.
    QElapsedTimer timer;
    timer.start();
    client->Invoke(u"ShowAbout"_s);
    client->Put(u"Mode"_s, 1);
    client->Put(u"Databasename"_s, u"DEMO"_s);
    // Only the mode and the database are set in this test, so the start lacks data that the
    // connect dialog would otherwise ask for.
    EXPECT_EQ(ErrorNumberOf([&] { client->Invoke(u"ShowForm"_s); }),
              platform::com::ErrInvalidProcedureCall);
    // The limit is generous because it only has to tell an immediate answer from a call held by a
    // dialog nobody can close.
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST_F(ApplicationBusTest, DocSaveOfAnUnwritableFileAnswersWithAnErrorAtOnce)
{
    QElapsedTimer timer;
    timer.start();
    // Stays 0 if the call returns without an error, which the check below then reports as a
    // failure.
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
    // An unanswered call also ends in an error, with number 462, so a nonzero number alone would
    // not prove that the program replied.
    EXPECT_NE(number, 462) << "the call was not answered";
    EXPECT_FALSE(text.isEmpty());
    // Asks the program again after the failure: it still answers, and its document mode is
    // unchanged.
    EXPECT_EQ(client->Invoke(u"DocMode"_s).toInt(), zemguiDocModeDefault);
}

} // namespace
} // namespace zemclient
