/*
 * Checks the name rules with lists of texts and expected verdicts, first for a single name, then
 * for a table with or without its owner, and last the refusal message.
 */
#include "wizards/maintenance/modTableName.h"

#include <gtest/gtest.h>

namespace zemmaintenance::modTableName {
namespace {

using namespace Qt::StringLiterals;

TEST(modTableNameTest, OnlyNamesAsTheServerWritesThemPass)
{
    // A semicolon or a space passes inside quotes, where it is part of the name, and fails outside
    // them. A lone inner quote ends the name early, so the rest of the text makes it invalid. A.B
    // fails because IsName takes one name without a point.
    const std::pair<QString, bool> names[] = {
        {u"CUSTOMER"_s, true},        {u"order_2024$#"_s, true},  {u"Kunde\u00e4"_s, true},
        {u"\"My Table\""_s, true},    {u"\"a\"\"b\""_s, true},    {u"\"x; DROP\""_s, true},
        {u""_s, false},               {u"MY TABLE"_s, false},     {u"T;DROP TABLE X"_s, false},
        {u"T EXTENDED"_s, false},     {u"\"open"_s, false},       {u"\"a\"b\""_s, false},
        {u"\"\""_s, false},           {u"T--"_s, false},          {u"A.B"_s, false},
    };
    for (const auto &[name, valid] : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(IsName(name), valid);
    }
}

TEST(modTableNameTest, ATableNameIsOneOrTwoNamesJoinedByAPoint)
{
    // The point inside the quoted S.1 belongs to the name; only the point after the closing quote
    // joins the two parts.
    const std::pair<QString, bool> names[] = {
        {u"SYSDBA.CUSTOMER"_s, true}, {u"CUSTOMER"_s, true},         {u"\"S.1\".\"T 2\""_s, true},
        {u"A.B.C"_s, false},          {u".CUSTOMER"_s, false},       {u"SYSDBA."_s, false},
        {u"SYSDBA.CUSTOMER CATALOG"_s, false}, {u"SYSDBA .T"_s, false},
    };
    for (const auto &[name, valid] : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(IsTableName(name), valid);
    }
    EXPECT_TRUE(RefusalText(u"MY TABLE"_s).contains(u"'MY TABLE'"_s));
}

} // namespace
} // namespace zemmaintenance::modTableName
