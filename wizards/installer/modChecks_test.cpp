/*
 * Pins down the results of the installation checks: the number chosen for a default name, the
 * limits at which a value passes, and the wording of the messages. The instance lists are built in
 * memory by Instances, so no installed database is needed. The texts are compared literally, line
 * breaks included, so rewording a message means changing the expectation here too.
 */
#include "wizards/installer/modChecks.h"

#include "objects/session/EnumDatabases.h"

#include "platform/testing/TestEnvironment.h"
#include "wizards/installer/WizardTesting_p.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace zeminstaller::modChecks {
namespace {

// Puts all names on the server <Local>, which the tests must then pass to the checks as well. The
// remaining fields are the same for each entry, as only the names vary between cases.
zemobjects::EnumDatabases Instances(std::initializer_list<const char16_t *> names)
{
    zemobjects::EnumDatabases databases;
    for (const char16_t *name : names)
        databases.Add(u"<Local>"_s, 0, QString::fromUtf16(name), u"/opt/zem"_s, u"7.6.00.10"_s,
                      u"OFFLINE"_s);
    return databases;
}

// The cases cover an empty list, a run of taken numbers, other spellings and a gap. In the last
// one QUENZ and QUENZ10 are taken, yet QUENZ1 is free, because whole names are compared and not
// their beginnings.
TEST(modChecksTest, DefaultNameTakesTheFirstFreeNumberIgnoringCase)
{
    const struct
    {
        std::initializer_list<const char16_t *> existing;
        const char16_t *expected;
    } cases[] = {
        {{}, u"QUENZ1"},
        {{u"QUENZ1", u"QUENZ2"}, u"QUENZ3"},
        {{u"quenz1", u"Quenz2"}, u"QUENZ3"},
        {{u"QUENZ2"}, u"QUENZ1"},
        {{u"QUENZ", u"QUENZ10"}, u"QUENZ1"},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(QString::fromUtf16(entry.expected).toStdString());
        EXPECT_EQ(NumberedName(u"<Local>"_s, u"QUENZ"_s, Instances(entry.existing)),
                  QString::fromUtf16(entry.expected));
    }
}

TEST(modChecksTest, ChecksGiveTheirTextsAndTitles)
{
    const platform::testing::FigureLocale figures; // figures spelled as the C locale formats them
    const auto dataSize = CheckDataSize(1999, 2000, 8192, 4);
    // ASSERT rather than EXPECT, since the lines below dereference the optional and must not run
    // when it is empty.
    ASSERT_TRUE(dataSize);
    EXPECT_EQ(dataSize->title, u"Data size to small"_s);
    EXPECT_TRUE(dataSize->text.startsWith(u"Data size defined to small.\r\n\r\n"
                                          u"You specify a data size of 1,999 Pages.\r\n"_s))
        << dataSize->text.toStdString();
    EXPECT_TRUE(dataSize->text.contains(u"The smallest possible data size is 2,000 Pages."_s));
    EXPECT_TRUE(dataSize->text.endsWith(u".\r\n\r\nChange a volume or define another volume."_s));
    // Exactly the minimum is accepted, one page more than the failing call above.
    EXPECT_FALSE(CheckDataSize(2000, 2000, 8192, 4));

    // The lower-case db1 meets the existing DB1 and is reported in upper case.
    const auto exists = CheckInstanceNameFree(u"<Local>"_s, u"db1"_s, Instances({u"DB1"}));
    ASSERT_TRUE(exists);
    EXPECT_EQ(exists->text, u"A database with the name 'DB1' already exists."_s);
    EXPECT_EQ(exists->title, u"Database Already Exists"_s);
    EXPECT_FALSE(CheckInstanceNameFree(u"<Local>"_s, u"DB2"_s, Instances({u"DB1"})));

    // A number just below the limit, an empty text and a word all lead to the same message.
    for (const char16_t *size : {u"15", u"", u"abc"}) {
        const auto tooSmall = CheckDatabaseSize(QString::fromUtf16(size));
        ASSERT_TRUE(tooSmall);
        EXPECT_EQ(tooSmall->title, u"Database size to small"_s);
    }
    EXPECT_FALSE(CheckDatabaseSize(u"16"_s));

    // The blanks around the name are trimmed before comparing, while a difference in case alone is
    // enough to pass below.
    const auto sameName = CheckAdministratorName(u" ZEM "_s, u"ZEM"_s);
    ASSERT_TRUE(sameName);
    EXPECT_EQ(sameName->text, u"The name of the Database System Administrator must be different "
                              u"to the name of the Zemwork Operator (ZEM)."_s);
    EXPECT_EQ(sameName->title, u"No valid Name"_s);
    EXPECT_FALSE(CheckAdministratorName(u"zem"_s, u"ZEM"_s));

    EXPECT_EQ(InstanceExistsUnattendedText(u"host:DB1"_s),
              u"The database instance 'host:DB1' already exists. It is not possible to recreate "
              u"a database instance in unattended mode. Choose 'Back' to recreate the database "
              u"instance in standard mode."_s);
}

} // namespace
} // namespace zeminstaller::modChecks
