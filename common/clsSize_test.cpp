/*
 * Checks clsSize's conversions, page rounding and text output against worked values. Each test
 * stores a size in one unit and reads it in another, mostly with the default page of 8192 bytes.
 * The expected texts depend on separators, so the fixture fixes the regional settings for all
 * tests.
 */
#include "common/clsSize.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace zemcommon {
namespace {

// Names for the codes that clsSize takes as plain integers; Largest is a format and not a unit.
enum Unit { Bytes = 0, KB = 1, MB = 2, GB = 3, Pages = 4, Largest = 5 };

// Formats under English regional settings and restores the previous ones.
class clsSizeTest : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    // Default construction copies the current default locale, and this happens before SetUp
    // replaces it.
    QLocale m_previous;
};

TEST_F(clsSizeTest, FormatsInTheLargestUnitThatReachesOne)
{
    // 1023 and 1024 bytes lie on either side of the step to KB. 0.5 GB falls short of 1 GB and is
    // shown as 512 MB, and 3 pages of 8 KB come out as 24 KB.
    const struct
    {
        double value;
        int unit;
        int format;
        const char *text;
    } cases[] = {
        {0, Bytes, Largest, "0 Bytes"},
        {8192, Bytes, Largest, "8 KB"},
        {1023, Bytes, Largest, "1,023 Bytes"},
        {1024, Bytes, Largest, "1 KB"},
        {1.5, GB, MB, "1,536.00 MB"},
        {1.5, GB, Largest, "1.50 GB"},
        {0.5, GB, Largest, "512.00 MB"},
        {-5, KB, Largest, "-5,120 Bytes"},
        {3, Pages, Largest, "24 KB"},
        {3, Pages, Pages, "3 Pages"},
        {16384, Bytes, Pages, "2 Pages"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        clsSize size;
        size.SetValue(c.unit, c.value);
        EXPECT_EQ(size.ValueStr(c.format, true), QString::fromLatin1(c.text));
    }
}

TEST_F(clsSizeTest, ConvertsBetweenUnitsThroughThePageSize)
{
    clsSize size;
    size.SetValue(Bytes, 8192);
    EXPECT_EQ(size.Value(Pages), 1);
    EXPECT_EQ(size.Value(KB), 8);
    size.SetValue(GB, 1);
    EXPECT_EQ(size.Value(Bytes), 1073741824.0);
    // 1 GB is 1048576 KB, divided by 8 KB a page.
    EXPECT_EQ(size.Value(Pages), 131072);
    size.SetValue(MB, 1);
    EXPECT_EQ(size.Value(Pages), 128);

    size.SetPageBytes(4096);
    size.SetValue(Pages, 10);
    EXPECT_EQ(size.Value(KB), 40);
    EXPECT_EQ(size.Value(Bytes), 40960);

    // Pages and KB meet through the whole-KB page size (1536 bytes count as 2 KB).
    size.SetPageBytes(1536);
    // 1536 bytes are 1.5 KB and round to 2, so 4 KB make 2 pages.
    size.SetValue(KB, 4);
    EXPECT_EQ(size.Value(Pages), 2);
    // Bytes use the exact page size instead: 3072 / 1536 is 2.
    size.SetValue(Bytes, 3072);
    EXPECT_EQ(size.Value(Pages), 2);
}

TEST_F(clsSizeTest, RoundsToWholePages)
{
    // Mode 1 sends halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while mode 2
    // rounds both up.
    const struct
    {
        double pages;
        int mode;
        double expected;
    } cases[] = {
        {2.5, 2, 3}, {3.5, 2, 4}, {3, 2, 3}, {2.5, 1, 2}, {3.5, 1, 4}, {3, 1, 3}, {2.5, 0, 2.5},
    };
    for (const auto &[pages, mode, expected] : cases) {
        SCOPED_TRACE(testing::Message() << pages << " pages, mode " << mode);
        clsSize size;
        size.SetRoundToPages(mode);
        size.SetValue(Pages, pages);
        EXPECT_EQ(size.Value(Pages), expected);
        // The same size in bytes shows that rounding also applies when no unit changes: 2.5 pages
        // are 20480 bytes, which mode 2 raises to 24576.
        size.SetValue(Bytes, pages * 8192);
        EXPECT_EQ(size.Value(Bytes), expected * 8192);
        EXPECT_EQ(size.Value(Pages), expected);
    }
}

TEST_F(clsSizeTest, TypedValuesThatAreNoNumberBecomeZero)
{
    // 12.345678 is 123456.78 ten-thousandths, which round to 123457 and give 12.3457. Blanks
    // around a number and its group separators are accepted.
    const struct
    {
        QVariant typed;
        double expected;
    } cases[] = {
        {QStringLiteral("abc"), 0},
        {QStringLiteral(""), 0},
        {QStringLiteral("12.345678"), 12.3457},
        {QStringLiteral(" 1,536.5 "), 1536.5},
        {QStringLiteral("1e20"), 0}, // beyond the currency range
        {QVariant(0.03125), 0.0312}, // four places, halves to even
        {QVariant(42), 42},
        {QVariant(), 0},
    };
    for (const auto &[typed, expected] : cases) {
        SCOPED_TRACE(typed.toString().toStdString());
        clsSize size;
        // A value other than 0 is stored first, so that a rejected input must really replace it.
        size.SetValue(Bytes, 99);
        size.SetValueVar(MB, typed);
        EXPECT_DOUBLE_EQ(size.Value(MB), expected);
    }
}

TEST_F(clsSizeTest, UnknownUnitsAndFormatsGiveNothing)
{
    clsSize size;
    size.SetValue(Bytes, 8192);
    EXPECT_EQ(size.Value(6), 0);
    EXPECT_EQ(size.Value(-1), 0);
    EXPECT_EQ(size.ValueStr(6, true), u"");
    EXPECT_EQ(size.ValueStr(-1, false), u"");
    // SetValue accepts unit 7 as it is, and the reading then gives 0 even for a valid target unit.
    size.SetValue(7, 8192);
    EXPECT_EQ(size.Value(Bytes), 0);
    EXPECT_EQ(size.NumDigitsAfterDecimals(5), 0);
}

TEST_F(clsSizeTest, TinyPageSizesNeverDivideByZero)
{
    clsSize size;
    // Half a KB rounds to the even 0, so the page size in KB is 0 although the one in bytes is
    // not.
    size.SetPageBytes(512);
    size.SetValue(KB, 10);
    EXPECT_EQ(size.Value(Pages), 0);
    size.SetRoundToPages(2);
    // Rounding runs before the shortcut for equal units: 10 KB become 0 pages, and those become 0
    // KB.
    EXPECT_EQ(size.Value(KB), 0);
    size.SetPageBytes(0);
    size.SetValue(Bytes, 10);
    EXPECT_EQ(size.ValueStr(Pages, true), u"0 Pages");
}

TEST_F(clsSizeTest, DecimalPlacesAndNumberStr)
{
    clsSize size;
    EXPECT_EQ(size.NumDigitsAfterDecimals(MB), 2);
    size.SetNumDigitsAfterDecimals(KB, 1);
    // The 8192 bytes are shown in KB with the one decimal place set above, hence 8.0.
    const QVariant text = size.NumberStr(8192, Bytes, KB, true);
    EXPECT_EQ(text.typeId(), QMetaType::QString);
    EXPECT_EQ(text.toString(), u"8.0 KB");
    EXPECT_EQ(size.Value(Bytes), 8192); // the object keeps the value
    EXPECT_EQ(size.ValueStr(Bytes, false), u"8,192");
}

} // namespace
} // namespace zemcommon
