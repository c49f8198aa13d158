/*
 * Pins down the text helpers for trimming, cutting, searching and quoting, mostly as tables of
 * input and expected result. Positions count from 1 and 0 means not found. The quoting tests keep
 * two targets apart: SQL text, where embedded quotes are doubled, and command option values, where
 * they are left as they are.
 */
#include "platform/basic/Basic.h"

#include <gtest/gtest.h>

namespace platform::basic {
namespace {

// Only the space counts as a blank here: tabs and line ends stay, and so do the blanks they
// enclose.
TEST(TrimTest, RemovesBlanksOnlyAtTheChosenEnds)
{
    EXPECT_EQ(Trim(u"  a b  "), u"a b");
    EXPECT_EQ(Trim(u"\t a \n"), u"\t a \n");
    EXPECT_EQ(Trim(u"   "), u"");
    EXPECT_EQ(LTrim(u"  a  "), u"a  ");
    EXPECT_EQ(RTrim(u"  a  "), u"  a");
}

// Out-of-range counts and positions are cut to fit instead of failing. Mid from 5 with length 10
// on six characters gives the two that are left, "ef", and start 0 acts like start 1.
TEST(SubstringTest, PositionsCountFromOneAndAreClamped)
{
    EXPECT_EQ(Left(u"abcdef", 2), u"ab");
    EXPECT_EQ(Left(u"abc", 10), u"abc");
    EXPECT_EQ(Left(u"abc", -1), u"");
    EXPECT_EQ(Right(u"abcdef", 2), u"ef");
    EXPECT_EQ(Right(u"abc", 10), u"abc");
    EXPECT_EQ(Mid(u"abcdef", 3), u"cdef");
    EXPECT_EQ(Mid(u"abcdef", 3, 2), u"cd");
    EXPECT_EQ(Mid(u"abcdef", 0, 2), u"ab");
    EXPECT_EQ(Mid(u"abcdef", 5, 10), u"ef");
    EXPECT_EQ(Mid(u"abcdef", 7), u"");
    EXPECT_EQ(Mid(u"abcdef", 2, 0), u"");
}

// For InStr, start is the first position where a match may begin; for InStrRev it is the last
// position a match may reach. In "abcabc" with start 5, "bc" at 5 to 6 is found forward, but
// backward it would end at 6, so the answer is 2.
TEST(SearchTest, InStrAndInStrRevGiveOneBasedPositionsOrZero)
{
    const struct
    {
        const char16_t *text;
        const char16_t *needle;
        qsizetype start;
        qsizetype forward;
        qsizetype backward;
    } cases[] = {
        {u"abcabc", u"bc", 1, 2, 0}, {u"abcabc", u"bc", 3, 5, 2}, {u"abcabc", u"bc", 6, 0, 5},
        {u"abcabc", u"bc", 5, 5, 2}, {u"abcabc", u"x", 1, 0, 0},  {u"abc", u"", 2, 2, 2},
        {u"", u"a", 1, 0, 0},        {u"abc", u"a", 4, 0, 0},     {u"abc", u"abcd", 3, 0, 0},
    };
    for (const auto &[text, needle, start, forward, backward] : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString() + " / "
                     + QString::fromUtf16(needle).toStdString() + " / " + std::to_string(start));
        EXPECT_EQ(InStr(text, needle, start), forward);
        EXPECT_EQ(InStrRev(text, needle, start), backward);
    }
    // Without a start the backward search covers the whole text.
    EXPECT_EQ(InStrRev(u"abcabc", u"bc"), 5);
    EXPECT_EQ(InStr(u"ABC", u"b", 1, Qt::CaseInsensitive), 2);
    EXPECT_EQ(InStr(u"ABC", u"b"), 0);
}

TEST(QuotingTest, EmbeddedQuotesAreDoubled)
{
    EXPECT_EQ(SqlStringLiteral(u"O'Neil"), u"'O''Neil'");
    EXPECT_EQ(SqlStringLiteral(u""), u"''");
    EXPECT_EQ(SqlQuotedIdentifier(u"my \"table\""), u"\"my \"\"table\"\"\"");
    EXPECT_EQ(SqlQuotedIdentifier(u"DBA"), u"\"DBA\"");
}

// A double quote, a carriage return, a line feed and a NUL each count as breakers; single quotes
// and blanks do not.
TEST(QuotingTest, CommandBreakersAreFound)
{
    const struct
    {
        QString text;
        bool breaks;
    } cases[] = {
        {QStringLiteral("plain text 'quoted'"), false},
        {QStringLiteral("a\"b"), true},
        {QStringLiteral("a\rb"), true},
        {QStringLiteral("a\nb"), true},
        {QString(QChar(u'\0')), true},
        {QString(), false},
    };
    for (const auto &[text, breaks] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(HasCommandBreakers(text), breaks);
    }
}

// A password goes bare only as a plain word, so that no text can end it early or add a clause.
TEST(QuotingTest, WordsGoBareOnlyWhenPlainAndOptionValuesQuotedOnlyWithBlanks)
{
    // Each row gives one text in both notations. Letters beyond ASCII still make a plain word,
    // while a dot, a hyphen or an apostrophe forces SQL quotes. The empty text becomes a quoted
    // empty word in SQL but stays empty as an option value.
    const struct
    {
        QString text;
        QString sql;
        QString option;
        bool control;
    } cases[] = {
        {QStringLiteral("Secret_1#@$"), QStringLiteral("Secret_1#@$"),
         QStringLiteral("Secret_1#@$"), false},
        {QStringLiteral("Gr\u00fc\u00dfe"), QStringLiteral("Gr\u00fc\u00dfe"),
         QStringLiteral("Gr\u00fc\u00dfe"), false},
        {QStringLiteral("Secret.1"), QStringLiteral("\"Secret.1\""), QStringLiteral("Secret.1"),
         false},
        {QStringLiteral("pa-ss"), QStringLiteral("\"pa-ss\""), QStringLiteral("pa-ss"), false},
        {QStringLiteral("two words"), QStringLiteral("\"two words\""),
         QStringLiteral("\"two words\""), false},
        {QStringLiteral("say \"hi\" DBA"), QStringLiteral("\"say \"\"hi\"\" DBA\""),
         QStringLiteral("\"say \"hi\" DBA\""), false},
        {QStringLiteral("it's"), QStringLiteral("\"it's\""), QStringLiteral("it's"), false},
        {QStringLiteral("a\tb"), QStringLiteral("\"a\tb\""), QStringLiteral("\"a\tb\""), true},
        {QStringLiteral("a\nb"), QStringLiteral("\"a\nb\""), QStringLiteral("a\nb"), true},
        {QString(), QStringLiteral("\"\""), QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(SqlWord(c.text), c.sql);
        EXPECT_EQ(CommandOptionValue(c.text), c.option);
        EXPECT_EQ(HasControlCharacters(c.text), c.control);
    }
}

} // namespace
} // namespace platform::basic
