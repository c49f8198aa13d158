#include "platform/com/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QObject>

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
    void TearDown() override
    {
        for (const char *progId : {"zemtest.Greeter", "zemtest.Object", "zemtest.Failing"})
            UnregisterProgID(progId);
    }
};

TEST_F(ObjectFactoryTest, CreatesAFreshObjectPerCallByCaseInsensitiveProgID)
{
    int created = 0;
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
    EXPECT_EQ(CreateObject<QObject>("zemtest.Greeter"), nullptr);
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
    RegisterProgID<Greeter>("zemtest.Greeter", [] { return std::make_shared<Other>(); });
    EXPECT_EQ(CreateObject<Greeter>("zemtest.Greeter")->Greeting(), "other");
    EXPECT_TRUE(IsProgIDRegistered("Zemtest.Greeter"));
    EXPECT_TRUE(UnregisterProgID("zemtest.greeter"));
    EXPECT_FALSE(UnregisterProgID("zemtest.greeter"));
    EXPECT_EQ(CreateObject<Greeter>("zemtest.Greeter"), nullptr);
}

} // namespace
} // namespace platform::com
