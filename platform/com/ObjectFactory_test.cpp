/*
 * Tests the ProgID table and the error text of the late-bound CreateObject. The fixture's tests
 * stay inside the process: they register creators, ask for objects through the typed CreateObject,
 * and rely on TearDown to empty the table they share. The last test goes the whole way to the
 * registry: it needs a running bus, points the machine hive at a file of its own, and rewrites
 * that file for each case.
 */
#include "platform/com/ObjectFactory.h"

#include "platform/ipc/testing/ProcessBus.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

#include <stdexcept>

namespace platform::com {
namespace {

class Greeter
{
public:
    virtual ~Greeter() = default;
    virtual QString Greeting() const { return QStringLiteral("hello"); }
};

// Removes the ProgIDs a test registered.
class ObjectFactoryTest : public ::testing::Test
{
protected:
    // Names that a test did not register are no problem here, since UnregisterProgID just answers
    // false for them.
    void TearDown() override
    {
        for (const char *progId : {"zemtest.Greeter", "zemtest.Object", "zemtest.Failing"})
            UnregisterProgID(progId);
    }
};

TEST_F(ObjectFactoryTest, CreatesAFreshObjectPerCallByCaseInsensitiveProgID)
{
    int created = 0;
    // The creator holds a reference to a local of this test, so it must not stay registered
    // afterwards; TearDown removes it before another test runs.
    RegisterProgID<Greeter>("zemtest.Greeter", [&created] {
        ++created;
        return std::make_shared<Greeter>();
    });
    const auto first = CreateObject<Greeter>("ZEMTEST.greeter");
    const auto second = CreateObject<Greeter>("zemtest.Greeter");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->Greeting(), "hello");
    EXPECT_EQ(created, 2);

    RegisterProgID<QObject>("zemtest.Object", [] { return std::make_shared<QObject>(); });
    EXPECT_NE(CreateObject<QObject>("zemtest.Object"), nullptr);
}

TEST_F(ObjectFactoryTest, UnknownProgIDsWrongTypesAndFailingCreatorsGiveNull)
{
    EXPECT_EQ(CreateObject<Greeter>("zemtest.Nothing"), nullptr);
    RegisterProgID<Greeter>("zemtest.Greeter", [] { return std::make_shared<Greeter>(); });
    // The creator works, but it was registered for Greeter. The stored type index differs from
    // QObject's, so the request gives nullptr instead of casting the erased pointer to the wrong
    // type.
    EXPECT_EQ(CreateObject<QObject>("zemtest.Greeter"), nullptr);
    // The return type is spelled out because a body that only throws would be deduced as void.
    RegisterProgID<Greeter>("zemtest.Failing", []() -> std::shared_ptr<Greeter> {
        throw std::runtime_error("cannot create");
    });
    EXPECT_EQ(CreateObject<Greeter>("zemtest.Failing"), nullptr);
}

TEST_F(ObjectFactoryTest, ReRegisteringReplacesAndUnregisteringRemoves)
{
    struct Other final : Greeter
    {
        QString Greeting() const override { return QStringLiteral("other"); }
    };
    RegisterProgID<Greeter>("zemtest.Greeter", [] { return std::make_shared<Greeter>(); });
    // The registration type stays Greeter although the object is an Other, so the request for
    // Greeter still matches.
    RegisterProgID<Greeter>("zemtest.Greeter", [] { return std::make_shared<Other>(); });
    EXPECT_EQ(CreateObject<Greeter>("zemtest.Greeter")->Greeting(), "other");
    EXPECT_TRUE(IsProgIDRegistered("Zemtest.Greeter"));
    EXPECT_TRUE(UnregisterProgID("zemtest.greeter"));
    EXPECT_FALSE(UnregisterProgID("zemtest.greeter"));
    EXPECT_EQ(CreateObject<Greeter>("zemtest.Greeter"), nullptr);
}

// A ProgID that is not registered because the machine hive could not be read says so, with
// the file and the line; one that is simply not registered says only that.
TEST(CreateObjectErrorTest, AnUnreadableMachineHiveIsNamedWithItsLine)
{
    // CreateObject looks for the bus before it looks at the registry, so without a bus the cases
    // below would get the bus error instead.
    ASSERT_FALSE(platform::ipc::testing::ProcessBus().Address().isEmpty())
        << "dbus-daemon did not start";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("machine.reg"));
    const QByteArray good("REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\zemconsole.Application\\CLSID]\r\n"
                          "@=\"{00000001-0000-0000-0000-000000000000}\"\r\n\r\n"
                          "[HKEY_CLASSES_ROOT\\CLSID\\{00000001-0000-0000-0000-000000000000}\\LocalServer32]\r\n"
                          "@=\"/nowhere/zemconsole\"\r\n");
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray("\x13\x9c\xfe\x00\x41garbage\r\n", 13), path + QStringLiteral(": line 1: not a registry file")},
        {good.left(good.indexOf("LocalServer32") + 6), path + QStringLiteral(": line 6: the key name has no closing \"]\"")},
        {QByteArray(), path + QStringLiteral(": the file is empty")},
        {"REGEDIT4\r\n", QString()},
    };
    qputenv("ZEM_MACHINE_HIVE", path.toLocal8Bit());
    for (const auto &[bytes, named] : cases) {
        SCOPED_TRACE(named.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing flushes the bytes to disk before CreateObject reads the hive.
        file.close();
        EXPECT_EQ(CreateObject(QStringLiteral("zemconsole.Application")), nullptr);
        const QString expected = QStringLiteral("No program is registered for \"zemconsole.Application\"");
        EXPECT_EQ(CreateObjectError(), named.isEmpty() ? QString(expected + u'.')
                                                       : QString(expected + QStringLiteral(": the registry file ") + named));
    }
    // The folder is deleted at the end of this test, so the variable must not keep pointing into
    // it.
    qunsetenv("ZEM_MACHINE_HIVE");
}

} // namespace
} // namespace platform::com
