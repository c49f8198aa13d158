/*
 * Pins down number reading, rounding and formatting with tables of inputs and expected results.
 * Tests whose outcome could depend on separators derive from a fixture that switches the default
 * locale and puts it back afterwards. They run under English and German settings, where point and
 * comma swap roles, or under English alone. Val has to give the same results under both, while
 * IsNumeric, CDbl and FormatNumber have to follow the change.
 */
#include "platform/basic/Basic.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include <cmath>
#include <limits>

namespace platform::basic {
namespace {

// Sets the default locale for one test and restores the previous one.
class LocaleTest : public ::testing::Test
{
protected:
    // The default locale belongs to the whole process, so without this a German setting would leak
    // into later tests.
    void TearDown() override { QLocale::setDefault(m_saved); }
    static void Use(QLocale::Language language, QLocale::Territory territory)
    {
        QLocale::setDefault(QLocale(language, territory));
    }

private:
    // Holds the default locale as it was when the fixture was constructed, before the test body
    // calls Use.
    QLocale m_saved;
};

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

TEST_F(LocaleTest, ValReadsTheLeadingNumberWhateverTheLocale)
{
    // The radix rows cover the sign change at 16 and 32 bits and the 0 beyond them. "1,5" gives 1
    // because a comma ends the number, even in German.
    const struct
    {
        const char16_t *text;
        double expected;
    } cases[] = {
        {u"  12abc", 12},    {u"&H1F", 31},       {u"&h1f", 31},       {u"&HFFFF", -1},
        {u"&H10000", 65536}, {u"&HFFFFFFFF", -1}, {u"&H1FFFFFFFF", 0}, {u"&O17", 15},
        {u"&17", 15},        {u"&H", 0},          {u"1e3", 1000},      {u"1.5E-2", 0.015},
        {u"1D2", 100},       {u"1e", 1},          {u"1e+", 1},         {u"", 0},
        {u"-.5", -0.5},      {u"+4", 4},          {u"- 5", -5},        {u"1 2 3", 123},
        {u"\t\n 7", 7},      {u"2.5.3", 2.5},     {u"abc", 0},         {u".", 0},
        {u"-", 0},           {u"1,5", 1},         {u"1e400", 0},       {u"12 apples 3", 12},
    };
    // Under the German locale a reader that used the locale's decimal symbol would fail on "2.5.3"
    // and "1.5E-2".
    for (const auto language : {QLocale::English, QLocale::German}) {
        Use(language, language == QLocale::English ? QLocale::UnitedStates : QLocale::Germany);
        for (const auto &[text, expected] : cases) {
            SCOPED_TRACE(QString::fromUtf16(text).toStdString());
            EXPECT_DOUBLE_EQ(Val(text), expected);
        }
    }
}

TEST(RoundingTest, HalvesGoToTheEvenNumberAndOutOfRangeGivesZero)
{
    // Shows that the range is checked after rounding. 2147483647.4 rounds down to the largest
    // qint32, while 2147483647.5 goes up to an even number just outside and gives 0. -2147483648.5
    // goes to the even -2147483648, which still fits. For CInt the same edge lies between 32766.5
    // and 32767.5.
    const struct
    {
        double value;
        qint32 clng;
        qint16 cint;
    } cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 4},
        {-2.5, -2, -2},
        {-3.5, -4, -4},
        {0.5, 0, 0},
        {1.5, 2, 2},
        {2.4999, 2, 2},
        {-0.5, 0, 0},
        {32766.5, 32766, 32766},
        {32767.5, 32768, 0},
        {-32768.4, -32768, -32768},
        {2147483647.4, 2147483647, 0},
        {2147483647.5, 0, 0},
        {-2147483648.5, -2147483647 - 1, 0},
        {1e10, 0, 0},
        {NaN, 0, 0},
        {Infinity, 0, 0},
        {-Infinity, 0, 0},
    };
    for (const auto &[value, clng, cint] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(CLng(value), clng);
        EXPECT_EQ(CInt(value), cint);
    }
    EXPECT_EQ(CLngLong(2.5), 2);
    // Far beyond 32 bits, yet the half is still exact in a double, so it is a true tie and goes to
    // the even number below.
    EXPECT_EQ(CLngLong(5e12 + 0.5), qint64(5'000'000'000'000));
    EXPECT_EQ(CLngLong(1e19), 0);
    EXPECT_EQ(CLngLong(NaN), 0);
    // std::round alone would give -5 here.
    EXPECT_EQ(RoundHalfEven(-4.5), -4);
    // NaN is unequal to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(RoundHalfEven(NaN)));
}

TEST_F(LocaleTest, IsNumericFollowsTheSeparatorsOfTheLocale)
{
    Use(QLocale::English, QLocale::UnitedStates);
    // Several rows differ from Val on purpose: "12 34", "12abc", "1e" and "&H1F" are refused here,
    // while Val takes a number from each.
    const struct
    {
        const char16_t *text;
        bool numeric;
        double value;
    } english[] = {
        {u"1,234.5", true, 1234.5}, {u"", false, 0},      {u" 12 ", true, 12},
        {u"1e", false, 0},          {u"abc", false, 0},   {u"-1.5e+3", true, -1500},
        {u".5", true, 0.5},         {u"1.", true, 1},     {u".", false, 0},
        {u"+ 3", true, 3},          {u"1.2.3", false, 0}, {u"12 34", false, 0},
        {u"12abc", false, 0},       {u"1e400", false, 0}, {u",5", false, 0},
        {u"1D3", true, 1000},       {u"&H1F", false, 0},  {u"   ", false, 0},
    };
    for (const auto &[text, numeric, value] : english) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(IsNumeric(text), numeric);
        // Starts as the opposite of the expected result, so the test fails if CDbl leaves it
        // unset.
        bool ok = !numeric;
        EXPECT_DOUBLE_EQ(CDbl(text, &ok), value);
        EXPECT_EQ(ok, numeric);
    }

    Use(QLocale::German, QLocale::Germany);
    EXPECT_TRUE(IsNumeric(u"1.234,5"));
    EXPECT_DOUBLE_EQ(CDbl(u"1.234,5"), 1234.5);
    EXPECT_DOUBLE_EQ(CDbl(u"-0,25"), -0.25);
    // The comma is now the decimal symbol and may occur once; in English the same text would pass
    // as grouped digits.
    EXPECT_FALSE(IsNumeric(u"1,2,3"));
}

TEST_F(LocaleTest, CLngOfTextUsesTheNumericRules)
{
    Use(QLocale::English, QLocale::UnitedStates);
    // " 1,234.5 " is a tie and goes to the even 1234. "9999999999" is numeric but too large for 32
    // bits, so its 0 comes from the range check and not from the reader.
    const struct
    {
        const char16_t *text;
        qint32 expected;
    } cases[] = {
        {u"2.5", 2}, {u" 1,234.5 ", 1234}, {u"3.5", 4},  {u"-7", -7}, {u"12abc", 0},
        {u"", 0},    {u"9999999999", 0},   {u"&H1F", 0},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(CLng(text), expected);
    }
}

TEST(IsNumericTest, VariantsOfNumbersAreNumericAndOthersAreNot)
{
    EXPECT_TRUE(IsNumeric(QVariant(5)));
    EXPECT_TRUE(IsNumeric(QVariant(2.5)));
    EXPECT_TRUE(IsNumeric(QVariant(true)));
    // 2^40 does not fit 32 bits, so this covers the 64-bit integer type.
    EXPECT_TRUE(IsNumeric(QVariant(qint64(1) << 40)));
    EXPECT_TRUE(IsNumeric(QVariant(QStringLiteral(" 12 "))));
    EXPECT_FALSE(IsNumeric(QVariant(QStringLiteral("x"))));
    EXPECT_FALSE(IsNumeric(QVariant()));
    EXPECT_FALSE(IsNumeric(QVariant(QDate(2024, 1, 1))));
}

TEST(PlainDigitsTest, OneToNineDigitsAfterASignAndNothingElse)
{
    // The limit is the number of digits, not the value: 1000000000 would fit qint32 but has ten
    // digits. Blanks, points and exponents are refused although IsNumeric may accept them.
    const struct
    {
        const char *text;
        std::optional<qint32> value;
    } cases[] = {
        {"0", 0}, {"42", 42}, {"+7", 7}, {"-15", -15}, {"999999999", 999999999},
        {"-999999999", -999999999}, {"1000000000", std::nullopt}, {"", std::nullopt},
        {"-", std::nullopt}, {" 5", std::nullopt}, {"5 ", std::nullopt}, {"1.0", std::nullopt},
        {"1e3", std::nullopt}, {"12a", std::nullopt}, {"--1", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PlainDigits(std::string_view(c.text)), c.value) << c.text;
        // The temporary QString lives until the end of the statement, so the view into it stays
        // valid during the call.
        EXPECT_EQ(PlainDigits(QStringView(QString::fromLatin1(c.text))), c.value) << c.text;
    }
    // An Arabic-Indic digit counts as a digit in Unicode but lies outside 0 to 9.
    EXPECT_EQ(PlainDigits(QStringView(u"\u0663")), std::nullopt) << "digits of other scripts";
}

TEST(FormatTest, ZeroPaddingRoundsAndPutsTheSignFirst)
{
    // 2.5 goes to the even 2 before padding, 59.6 grows to 60, and 123 is wider than its pattern
    // and stays whole. -0.4 shows no sign because it rounds to zero.
    const struct
    {
        double value;
        int width;
        const char *expected;
    } cases[] = {
        {5, 2, "05"},   {123, 2, "123"}, {-5, 3, "-005"}, {2.5, 2, "02"},
        {7, 4, "0007"}, {0, 2, "00"},    {-0.4, 2, "00"}, {59.6, 2, "60"},
    };
    for (const auto &[value, width, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(FormatZeroPadded(value, width), QString::fromLatin1(expected));
    }
}

TEST_F(LocaleTest, FormatNumberGroupsDigitsAsTheLocaleDoes)
{
    Use(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(FormatNumber(1536, 2), u"1,536.00");
    EXPECT_EQ(FormatNumber(1234567.891, 2), u"1,234,567.89");
    EXPECT_EQ(FormatNumber(-1536, 0), u"-1,536");
    EXPECT_EQ(FormatNumber(0.25, 2), u"0.25");
    // No digit other than zero is left after rounding, so the minus sign is dropped.
    EXPECT_EQ(FormatNumber(-0.001, 2), u"0.00");
    EXPECT_EQ(FormatNumber(1536, 2, false), u"1536.00");

    Use(QLocale::German, QLocale::Germany);
    EXPECT_EQ(FormatNumber(1536, 2), u"1.536,00");
    EXPECT_EQ(FormatNumber(-8, 1), u"-8,0");
}

} // namespace
} // namespace platform::basic
