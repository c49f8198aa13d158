// The base's pure pieces: the string table's "%s" forms and the required-state rule's bits and
// names.

#include "objects/session/State.h"
#include "wizards/common/RequiredStateRule.h"
#include "wizards/common/StringTable.h"

#include <gtest/gtest.h>

namespace zemwizcommon {
namespace {

using namespace Qt::StringLiterals;

// The entries have no, one and two placeholders, so the tests can pass too many arguments, too few
// or just enough.
constexpr StringEntry Strings[] = {
    {1000, "Maintenance Wizard"},
    {2000, "Create a medium for %s backup."},
    {2001, "Instance %s is in state %s."},
};
const StringTable Table(Strings);

TEST(StringTableTest, TextsByNumberAndAnUnknownNumberIsEmpty)
{
    EXPECT_EQ(Table.LoadResString(1000), u"Maintenance Wizard"_s);
    EXPECT_EQ(Table.LoadResString(1999), QString());
}

TEST(StringTableTest, OneArgumentTakesTheFirstPlaceholder)
{
    EXPECT_EQ(Table.LoadResString(2000, u"log"_s), u"Create a medium for log backup."_s);
    // A text without a placeholder drops the argument and stays as it is.
    EXPECT_EQ(Table.LoadResString(1000, u"log"_s), u"Maintenance Wizard"_s);
    // Only the first "%s" is filled; the second stays visible.
    EXPECT_EQ(Table.LoadResString(2001, u"DB1"_s), u"Instance DB1 is in state %s."_s);
}

TEST(StringTableTest, TheSecondArgumentGoesIntoTheTextNeverIntoTheFirstArgument)
{
    EXPECT_EQ(Table.LoadResString(2001, u"DB1"_s, u"ONLINE"_s), u"Instance DB1 is in state ONLINE."_s);
    // Filling the first "%s" twice in a row would give "Instance AONLINEB is in state %s.", so the
    // placeholder inside the first argument must not be searched again.
    EXPECT_EQ(Table.LoadResString(2001, u"A%sB"_s, u"ONLINE"_s), u"Instance A%sB is in state ONLINE."_s);
    // With a null first argument the second is not used either, and both placeholders stay.
    EXPECT_EQ(Table.LoadResString(2001, QString(), u"ONLINE"_s), u"Instance %s is in state %s."_s);
}

TEST(RequiredStateRuleTest, EachStateHasItsBitAndTheOthersNone)
{
    EXPECT_EQ(RequiredStateRule::StateBit(zemobjects::zemDBStateOffline), RequiredOffline);
    EXPECT_EQ(RequiredStateRule::StateBit(zemobjects::zemDBStateAdmin), RequiredAdmin);
    EXPECT_EQ(RequiredStateRule::StateBit(zemobjects::zemDBStateOnline), RequiredOnline);
    // A state without a bit gives 0, so it can match no mask of required states.
    EXPECT_EQ(RequiredStateRule::StateBit(zemobjects::zemDBStateStandby), 0);
    EXPECT_EQ(RequiredStateRule::StateBit(zemobjects::zemDBStateUnknown), 0);
}

TEST(RequiredStateRuleTest, TheRequiredStatesAreNamedInTheirOrder)
{
    EXPECT_EQ(RequiredStateRule::RequiredStateNames(RequiredAdmin), u"ADMIN"_s);
    // The mask is built with ONLINE first, yet OFFLINE is named first: the order comes from the
    // rule, not from the caller.
    EXPECT_EQ(RequiredStateRule::RequiredStateNames(RequiredOnline | RequiredOffline),
              u"OFFLINE or ONLINE"_s);
    EXPECT_EQ(RequiredStateRule::RequiredStateNames(RequiredOnline | RequiredAdmin | RequiredOffline),
              u"OFFLINE or ADMIN or ONLINE"_s);
}

TEST(RequiredStateRuleTest, WithoutAnInstanceNextStaysOffAndTheTextsAreEmpty)
{
    // The callable gives a null session, which each of the four queries below has to bear.
    RequiredStateRule rule([] { return std::shared_ptr<zemobjects::Database>(); }, {},
                           RequiredOnline);
    EXPECT_FALSE(rule.InRequiredState());
    EXPECT_FALSE(rule.NextEnabled());
    EXPECT_EQ(rule.TextRightState(), QString());
    EXPECT_EQ(rule.TextWrongState(), QString());
}

} // namespace
} // namespace zemwizcommon
