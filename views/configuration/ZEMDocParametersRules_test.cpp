/*
 * Checks the parameter rules on plain values, so no widget, simulator or session is needed. The
 * listing rule runs through a table of cases, the pictures are compared with fixed resource
 * numbers, and the OK rule is driven by one entry changed step by step. In that last test each
 * step builds on the one before, so its statements can't be reordered.
 */
#include "views/configuration/ZEMDocParametersRules.h"

#include <gtest/gtest.h>

namespace zemviews::parameterrules {
namespace {

using namespace Qt::StringLiterals;
using namespace zemobjects;

TEST(ParameterRulesTest, TabsListTheirGroupAndLockedOnesOnlyWhenAsked)
{
    struct Case
    {
        ListFilter filter;
        const char *name;
        ZEMParameterGroupsConstants group;
        bool changeable;
        bool listed;
    };
    // The INSTANCE_TYPE pair differs only in showLocked and the LOG_SEGMENT_SIZE pair only in
    // mode, so each pair isolates one condition.
    const Case cases[] = {
        {{zemParametersModeDefault, zemParametersViewGeneral, true},
         "DATA_CACHE",
         zemPGGeneral,
         true,
         true},
        {{zemParametersModeDefault, zemParametersViewGeneral, true},
         "MAXCPU",
         zemPGExtended,
         true,
         false},
        {{zemParametersModeDefault, zemParametersViewGeneral, true},
         "__PARAM_CHANGED___",
         zemPGInfo,
         false,
         false},
        {{zemParametersModeDefault, zemParametersViewGeneral, true},
         "INSTANCE_TYPE",
         zemPGGeneral,
         false,
         true},
        {{zemParametersModeDefault, zemParametersViewGeneral, false},
         "INSTANCE_TYPE",
         zemPGGeneral,
         false,
         false},
        {{zemParametersModeDefault, zemParametersViewExtended, true},
         "LOG_SEGMENT_SIZE",
         zemPGExtended,
         true,
         true},
        {{zemParametersModeInit, zemParametersViewExtended, true},
         "LOG_SEGMENT_SIZE",
         zemPGExtended,
         true,
         false},
        {{zemParametersModeInit, zemParamatersViewSupport, true},
         "KERNELTRACESIZE",
         zemPGSupport,
         true,
         true},
    };
    for (const Case &entry : cases) {
        // Puts the name into a failure message; two names occur twice, so the name alone doesn't
        // always tell the row.
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(ParameterListed(entry.filter, QString::fromLatin1(entry.name), entry.group,
                                  entry.changeable),
                  entry.listed);
    }
}

TEST(ParameterRulesTest, PicturesFollowGroupAndLock)
{
    EXPECT_EQ(ParameterImage16(zemPGGeneral, true), 85);
    EXPECT_EQ(ParameterImage16(zemPGSupport, true), 87);
    EXPECT_EQ(ParameterImage16(zemPGExtended, false), 149);
    // A group without its own picture falls back to General: 148 + 0.
    EXPECT_EQ(ParameterImage16(zemPGInfo, false), 148);
    EXPECT_EQ(ParameterImage32(zemPGGeneral, true), 6);
    EXPECT_EQ(ParameterImage32(zemPGExtended, true), 7);
    // Locked base 9 plus offset 2 for Support.
    EXPECT_EQ(ParameterImage32(zemPGSupport, false), 11);
}

TEST(ParameterRulesTest, OkNeedsARealChangeOfValueCommentOrDurability)
{
    PageEntry entry;
    entry.changeable = true;
    entry.oldValue = u"INTERNAL"_s;
    entry.newValue = u"  internal "_s;
    entry.oldComment = u"set by hand"_s;
    entry.comment = u"set by hand "_s;
    EXPECT_EQ(ParameterOKState(entry), 1); // same value apart from case and blanks
    entry.comment = u"Set by hand"_s;
    EXPECT_EQ(ParameterOKState(entry), 2); // the comment compares exactly
    entry.comment = entry.oldComment;
    // The value still differs only in case and blanks and the comment is restored, so running
    // alone gives 2.
    entry.running = true;
    EXPECT_EQ(ParameterOKState(entry), 2);
    entry.running = false;
    entry.permanent = false;
    EXPECT_EQ(ParameterOKState(entry), 2);
    entry.permanent = true;
    entry.newValue = u"ISO"_s;
    EXPECT_EQ(ParameterOKState(entry), 2);
    // The new value ISO still counts as a change, but the lock is tested first and gives 1.
    entry.changeable = false;
    EXPECT_EQ(ParameterOKState(entry), 1);
}

} // namespace
} // namespace zemviews::parameterrules
