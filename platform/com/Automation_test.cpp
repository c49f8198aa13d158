/*
 * Tests automation from the registry lookup and bus names through the local member table to calls
 * between two bus connections. MakeSample builds the object under test, and the helpers that take
 * a Dispatch run the same checks on the table itself and on its bus proxy, so both have to behave
 * alike. ServingThread plays the other program: it exports the sample on its own connection while
 * the test thread acts as the client. Such a test starts the thread, waits until it serves, makes
 * its calls and then stops it.
 */
#include "platform/com/AutomationError.h"
#include "platform/com/AutomationServer.h"
#include "platform/com/ClassRegistration.h"
#include "platform/com/MemberTable.h"
#include "platform/com/ObjectFactory.h"
#include "platform/com/testing/AutomationTesting.h"
#include "platform/ipc/testing/ProcessBus.h"
#include "platform/registry/HiveStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSemaphore>
#include <QThread>

#include <atomic>

namespace platform::com {
namespace {

using namespace Qt::StringLiterals;

TEST(ClassRegistrationTest, ProgIdLeadsThroughItsClassIdToTheProgram)
{
    platform::registry::MemoryHiveStore store;
    ASSERT_TRUE(RegisterLocalServer(store, u"zemconsole.Application"_s,
                                    u"{B3F1C0DE-0000-4000-8000-000000000021}"_s,
                                    u"/opt/zemwork/zemconsole"_s));
    EXPECT_EQ(LocalServerOf(u"ZEMCONSOLE.application"_s, store), u"/opt/zemwork/zemconsole"_s);
    EXPECT_EQ(LocalServerOf(u"zemclient.Application"_s, store), QString());
    EXPECT_EQ(LocalServerOf(u"CLSID"_s, store), QString()); // no class id below it
    // A path into the registry is not a ProgID and must lead to no program.
    EXPECT_EQ(LocalServerOf(u"zemconsole.Application\\CLSID"_s, store), QString());
    EXPECT_EQ(LocalServerOf(QString(), store), QString());
}

TEST(AutomationServiceNameTest, EveryProgIdGivesAValidBusName)
{
    EXPECT_EQ(platform::ipc::AutomationServiceName(u"zemconsole.Application"_s),
              u"org.zemwork.automation.zemconsole.application"_s);
    // A blank becomes an underscore, and 7Tool gains one in front because an element of a
    // well-known bus name may not start with a digit. Letters are lowered, so that ProgIDs that
    // differ only in case meet at one name.
    EXPECT_EQ(platform::ipc::AutomationServiceName(u"Quer desk.7Tool"_s),
              u"org.zemwork.automation.quer_desk._7tool"_s);
}

// An object that counts the objects of its kind alive, in any thread.
class CountedObject final : public MemberTable
{
public:
    explicit CountedObject(std::shared_ptr<std::atomic<int>> alive) : m_alive(std::move(alive))
    {
        // The count is atomic because the serving thread creates and destroys these objects while
        // the test thread reads it.
        ++*m_alive;
        AddProperty(u"Alive"_s, [this] { return QVariant(m_alive->load()); });
    }
    ~CountedObject() override { --*m_alive; }

private:
    std::shared_ptr<std::atomic<int>> m_alive;
};

// An object with one property of each kind, a method, an error and child objects: "Child"
// is always the same one, "Made" a new one each time, counted in `made`.
std::shared_ptr<MemberTable> MakeSample(std::shared_ptr<std::vector<QString>> calls,
                                        std::shared_ptr<std::atomic<int>> made = nullptr)
{
    auto object = std::make_shared<MemberTable>();
    // Without a counter from the caller a private one is made, so "Made" works in either case.
    if (!made)
        made = std::make_shared<std::atomic<int>>(0);
    object->AddProperty(u"Made"_s,
                        [made] { return ObjectValue(std::make_shared<CountedObject>(made)); });
    // Getter and setter share this string through their captures; it lives as long as the object's
    // table does.
    auto text = std::make_shared<QString>(u"first"_s);
    auto child = std::make_shared<MemberTable>();
    child->AddProperty(u"Depth"_s, [] { return QVariant(qint32(2)); });
    object->AddProperty(u"Text"_s, [text] { return QVariant(*text); },
                        [text](const QVariant &value) { *text = MemberTable::Text(value); });
    object->AddProperty(u"Fixed"_s, [] { return QVariant(true); });
    object->AddProperty(u"Child"_s, [child] { return ObjectValue(child); });
    // The sum is made from converted arguments, so a value that does not fit or is no number
    // raises its error before the addition.
    object->AddMethod(u"Add"_s, 2, [](const QVariantList &arguments) {
        return QVariant(MemberTable::Integer(arguments[0]) + MemberTable::Integer(arguments[1]));
    });
    object->AddMethod(u"Note"_s, 1, [calls](const QVariantList &arguments) {
        calls->push_back(MemberTable::Text(arguments[0]));
        // An invalid variant stands for a method without a result.
        return QVariant();
    });
    // Splits its text at the first blank into its two by-reference arguments.
    object->AddRefMethod(
        u"Split"_s, 3,
        [](QVariantList &arguments) {
            const QString text = MemberTable::Text(arguments[0]);
            const qsizetype blank = text.indexOf(u' ');
            // Without a blank the arguments stay untouched, which lets the tests tell "not
            // changed" from "changed to empty".
            if (blank < 0)
                return QVariant(false);
            // The last two arguments may be left out, as the least count given below is 1, so each
            // is written only if the caller passed it.
            if (arguments.size() > 1)
                arguments[1] = text.left(blank);
            if (arguments.size() > 2)
                arguments[2] = text.mid(blank + 1);
            return QVariant(true);
        },
        1);
    object->AddMethod(u"Fail"_s, 0, [](const QVariantList &) -> QVariant {
        throw AutomationError::SubscriptOutOfRange();
    });
    object->AddMethod(u"Refuse"_s, 0, [](const QVariantList &) -> QVariant {
        // A number outside VB's own list shows that an object's private error codes get through
        // unchanged.
        throw AutomationError(-2, u"logon refused"_s);
    });
    return object;
}

void ExpectError(const std::function<void()> &call, int number)
{
    EXPECT_EQ(testing::ErrorNumberOf(call), number);
}

TEST(MemberTableTest, MembersAnswerWithoutRegardToCaseAndRefuseWhatTheyAreNot)
{
    auto calls = std::make_shared<std::vector<QString>>();
    const auto object = MakeSample(calls);
    EXPECT_EQ(object->Invoke(u"TEXT"_s).toString(), u"first"_s);
    object->Put(u"text"_s, u"second"_s);
    EXPECT_EQ(object->Invoke(u"Text"_s).toString(), u"second"_s);
    EXPECT_EQ(object->Invoke(u"add"_s, {3, 4}).toInt(), 7);
    EXPECT_EQ(ObjectOf(object->Invoke(u"Child"_s))->Invoke(u"Depth"_s).toInt(), 2);
    ExpectError([&] { object->Invoke(u"Nothing"_s); }, ErrMemberNotSupported);
    ExpectError([&] { object->Invoke(u"Add"_s, {1}); }, ErrWrongArgumentCount);
    // "Fixed" has a getter but no setter, and assigning to it is reported as a wrong argument
    // count, not as an unknown member.
    ExpectError([&] { object->Put(u"Fixed"_s, false); }, ErrWrongArgumentCount);
    // The conversion of 40000 raises the overflow, as it is above 32767, the top of VB's Integer;
    // the sum itself would fit a C++ int.
    ExpectError([&] { object->Invoke(u"Add"_s, {40000, 1}); }, ErrOverflow);
    ExpectError([&] { object->Invoke(u"Add"_s, {u"x"_s, 1}); }, ErrTypeMismatch);
    // An error that escaped from Post would end this test as a failure.
    object->Post(u"Fail"_s); // dropped
}

// A text property takes single values as their text; lists, maps and objects are a type
// mismatch, as for a number, and leave the text as it was.
void ExpectTextPropertyTakesSingleValuesOnly(Dispatch &object)
{
    object.Put(u"Text"_s, u"kept"_s);
    // The one-entry array matters because QVariant converts such a list to a string without
    // complaint, so a plain toString would accept it.
    const std::pair<const char *, QVariant> refused[] = {
        {"string array", QStringList{u"a"_s, u"b"_s}},
        {"one-entry string array", QStringList{u"one"_s}},
        {"list", QVariantList{1, 2}},
        {"map", QVariantMap{{u"a"_s, 1}}},
    };
    for (const auto &[name, value] : refused) {
        SCOPED_TRACE(name);
        ExpectError([&] { object.Put(u"Text"_s, value); }, ErrTypeMismatch);
        // Reading the text back shows that the refusal came before anything was stored.
        EXPECT_EQ(object.Invoke(u"Text"_s).toString(), u"kept"_s);
    }
    const std::pair<QVariant, QString> taken[] = {{42, u"42"_s}, {true, u"true"_s}, {u""_s, u""_s}};
    for (const auto &[value, text] : taken) {
        SCOPED_TRACE(text.toStdString());
        object.Put(u"Text"_s, value);
        EXPECT_EQ(object.Invoke(u"Text"_s).toString(), text);
    }
}

TEST(MemberTableTest, ATextPropertyRefusesListsAndMapsAsATypeMismatch)
{
    ExpectTextPropertyTakesSingleValuesOnly(*MakeSample(std::make_shared<std::vector<QString>>()));
}

// A by-reference argument comes back changed to a caller that asks for it, and only then.
void ExpectSplitArguments(Dispatch &object)
{
    // The text is cut at its first blank only: "key rest of it" gives "key" and "rest of it". The
    // third argument starts as the number 0 and comes back as text, so the type may change too.
    QVariantList split{u"key rest of it"_s, QString(), 0};
    EXPECT_TRUE(object.InvokeByRef(u"Split"_s, split).toBool());
    EXPECT_EQ(split, (QVariantList{u"key rest of it"_s, u"key"_s, u"rest of it"_s}));
    QVariantList single{u"single"_s, u"kept"_s, 7};
    EXPECT_FALSE(object.InvokeByRef(u"Split"_s, single).toBool());
    EXPECT_EQ(single, (QVariantList{u"single"_s, u"kept"_s, 7}));
    // With just the text passed, the method still reports that it found a blank but has nowhere to
    // put the parts.
    QVariantList shorter{u"a b"_s};
    EXPECT_TRUE(object.InvokeByRef(u"Split"_s, shorter).toBool());
    EXPECT_EQ(shorter, QVariantList{u"a b"_s});
    // Invoke returns the result alone; the changed second argument is dropped.
    EXPECT_TRUE(object.Invoke(u"Split"_s, {u"a b"_s, QString()}).toBool());
    // A method without by-reference arguments must leave the caller's list as it was.
    QVariantList sum{2, 3};
    EXPECT_EQ(object.InvokeByRef(u"Add"_s, sum).toInt(), 5);
    EXPECT_EQ(sum, (QVariantList{2, 3}));
}

TEST(MemberTableTest, AMethodGivesItsByReferenceArgumentsBack)
{
    ExpectSplitArguments(*MakeSample(std::make_shared<std::vector<QString>>()));
}

// Serves an object on its own connection and thread, as another program would.
class ServingThread final : public QThread
{
public:
    ServingThread(QString address, std::shared_ptr<std::vector<QString>> calls,
                  std::shared_ptr<std::atomic<int>> made = nullptr)
        : m_address(std::move(address)), m_calls(std::move(calls)), m_made(std::move(made))
    {}
    // Server and loop are created here so that they belong to this thread. The inner block
    // destroys the server before its connection is closed.
    void run() override
    {
        {
            AutomationServer server(m_address);
            exported = server.Export(u"zemtest.Sample"_s, MakeSample(m_calls, m_made));
            m_ready.release();
            QEventLoop loop;
            m_loop = &loop;
            m_started.release();
            loop.exec();
        }
        // Frees the connection name, so that the next ServingThread opens a new connection instead
        // of meeting the old one.
        QDBusConnection::disconnectFromBus(u"automation-server"_s);
    }
    // Waits for both signals: the first says that Export has returned and its result can be read,
    // the second that m_loop is set. Stop relies on the second.
    void WaitUntilServing()
    {
        m_ready.acquire();
        m_started.acquire();
    }
    void Stop()
    {
        // The quit is queued, so it also works if the loop has been created but not entered; a
        // direct quit would be lost then. The pointer refers to a local of run, so call Stop once,
        // after WaitUntilServing.
        QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        // When the wait returns, the server and its connection are gone, so tests can check the
        // end state directly.
        wait();
    }
    std::atomic<bool> exported = false;

private:
    QString m_address;
    std::shared_ptr<std::vector<QString>> m_calls;
    std::shared_ptr<std::atomic<int>> m_made;
    QSemaphore m_ready;
    QSemaphore m_started;
    QEventLoop *m_loop = nullptr;
};

// The private bus of the test process: its session bus is connected once.
class AutomationBusTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(Address().isEmpty()) << "dbus-daemon did not start"; }
    QString Address() const { return platform::ipc::testing::ProcessBus().Address(); }
};

TEST_F(AutomationBusTest, ObjectOfAnotherConnectionIsCalledThroughItsProxy)
{
    auto calls = std::make_shared<std::vector<QString>>();
    ServingThread serving(Address(), calls);
    serving.start();
    serving.WaitUntilServing();
    ASSERT_TRUE(serving.exported);

    // The case differs from the exported name on purpose, as both lead to the same bus name.
    const DispatchPtr object = CreateObject(u"ZemTest.Sample"_s);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Invoke(u"Text"_s).toString(), u"first"_s);
    object->Put(u"Text"_s, u"second"_s);
    EXPECT_EQ(object->Invoke(u"Text"_s).toString(), u"second"_s);
    EXPECT_EQ(object->Invoke(u"Add"_s, {qint16(20), qint16(22)}).toInt(), 42);
    const DispatchPtr child = ObjectOf(object->Invoke(u"Child"_s));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Invoke(u"Depth"_s).toInt(), 2);
    ExpectError([&] { object->Invoke(u"Fail"_s); }, ErrSubscriptOutOfRange);
    ExpectError([&] { object->Invoke(u"Refuse"_s); }, -2);
    ExpectError([&] { object->Invoke(u"Nothing"_s); }, ErrMemberNotSupported);
    ExpectError([&] { object->Put(u"Fixed"_s, false); }, ErrWrongArgumentCount);
    ExpectSplitArguments(*object);
    ExpectTextPropertyTakesSingleValuesOnly(*object);

    // Post does not wait for an answer, so the three calls may still be on their way when the loop
    // ends.
    for (const QString &word : {u"one"_s, u"two"_s, u"three"_s})
        object->Post(u"Note"_s, {word});
    object->Invoke(u"Text"_s); // answered after the posts before it
    // The vector has no lock. Reading it here relies on the answer to the call above, by which
    // time the serving thread has finished the three notes.
    EXPECT_EQ(*calls, (std::vector<QString>{u"one"_s, u"two"_s, u"three"_s}));

    serving.Stop();
    object->Post(u"Note"_s, {u"lost"_s}); // the object is gone: nothing happens
    // Unlike Post, Invoke has to deliver a result, so it reports that the object is gone.
    ExpectError([&] { object->Invoke(u"Text"_s); }, 462);
    EXPECT_EQ(CreateObject(u"zemtest.Sample"_s), nullptr); // not served, not registered
}

// Runs the event loop for up to ten seconds until the condition holds, for effects that arrive
// later over the bus. The last check counts a condition that came true just as the time ran out.
bool WaitUntil(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Objects handed out live while a client holds them, and never longer than the export.
TEST_F(AutomationBusTest, HandedOutObjectLivesWhileTheClientHoldsItAndEndsWithTheExport)
{
    auto made = std::make_shared<std::atomic<int>>(0);
    ServingThread serving(Address(), std::make_shared<std::vector<QString>>(), made);
    serving.start();
    serving.WaitUntilServing();
    ASSERT_TRUE(serving.exported);

    const DispatchPtr object = CreateObject(u"zemtest.Sample"_s);
    ASSERT_NE(object, nullptr);
    DispatchPtr first = ObjectOf(object->Invoke(u"Made"_s));
    DispatchPtr second = ObjectOf(object->Invoke(u"Made"_s));
    ASSERT_NE(first, nullptr);
    // The counter lives on the serving side, so 2 means that both objects are kept there by the
    // client's two proxies alone.
    EXPECT_EQ(second->Invoke(u"Alive"_s).toInt(), 2);
    first.reset();
    // The release travels over the bus and is handled by the other thread, so the count drops some
    // time after the reset.
    EXPECT_TRUE(WaitUntil([&] { return made->load() == 1; }));
    EXPECT_EQ(second->Invoke(u"Alive"_s).toInt(), 1);

    serving.Stop(); // the client still holds the second one
    // No waiting is needed here: Stop has joined the thread, and with it the export has let go of
    // the object despite the client's proxy.
    EXPECT_EQ(made->load(), 0);
}

} // namespace
} // namespace platform::com
