/*
 * Pins down how Result reads reply texts, with short literals set directly on the object and no
 * server involved. Many cases set a text, call readers one after another and compare what each
 * returns; since the reads share one moving position, each expectation depends on the calls before
 * it and cannot be reordered. Setting another text starts again from its first character. The last
 * case feeds odd texts and positions outside the text, where reading must still come to an end.
 */
#include "objects/session/Result.h"

#include <gtest/gtest.h>

#include <vector>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;

// With no text set the position is 0, and NextLine and SkipBlanks must leave it there rather than
// step to 1.
TEST(ResultTest, NewOrClearedResultReadsNothing)
{
    Result result;
    EXPECT_TRUE(result.EndOfData());
    EXPECT_EQ(result.GetLine(), QString());
    EXPECT_FALSE(result.GetContinue());
    EXPECT_EQ(result.GetField1(u","_s), QString());
    EXPECT_EQ(result.GetField2(), QString());
    EXPECT_EQ(result.GetText(), QString());
    EXPECT_EQ(result.GetPropValueLong(), 0);
    result.NextLine();
    result.SkipBlanks();
    EXPECT_EQ(result.GetPos(), 0);

    result.SetData(u"x"_s);
    result.Clear();
    EXPECT_TRUE(result.EndOfData());
    EXPECT_EQ(result.GetPos(), 0);
}

TEST(ResultTest, LinesDropTheirEndCutAtNulAndTrimOnlyWhenAsked)
{
    Result result;
    // The literal operator takes the length from the literal, so the text goes on after the
    // embedded NUL. GetLine cuts "two" at the NUL but still moves past the line feed, which is why
    // the next read gives the empty line and not "hidden".
    result.SetData(u"  one  \r\ntwo\0hidden\n\n last\r"_s);
    EXPECT_EQ(result.GetLineNoTrim(), u"  one  "_s);
    EXPECT_EQ(result.GetLine(), u"two"_s);
    EXPECT_EQ(result.GetLine(), QString());
    EXPECT_FALSE(result.EndOfData());
    // No line feed after the last line: the rest, carriage return included.
    EXPECT_EQ(result.GetLineNoTrim(), u" last\r"_s);
    EXPECT_TRUE(result.EndOfData());
    EXPECT_EQ(result.GetLine(), QString());
}

TEST(ResultTest, GetTextReturnsWithoutMoving)
{
    Result result;
    result.SetData(u"abcdef"_s);
    // Positions count from 1, so 3 is the "c". Four characters remain there, and asking for 10
    // gives just those four.
    result.SetPos(3);
    EXPECT_EQ(result.GetText(2), u"cd"_s);
    EXPECT_EQ(result.GetText(10), u"cdef"_s);
    EXPECT_EQ(result.GetText(), u"cdef"_s);
    EXPECT_EQ(result.GetPos(), 3);
    result.SetPos(40);
    EXPECT_EQ(result.GetText(), QString());
    EXPECT_TRUE(result.EndOfData());
}

TEST(ResultTest, PropertiesSplitAtTheFirstSeparator)
{
    Result result;
    result.SetData(u"a=1\r\nb=2"_s);
    QString value;
    EXPECT_EQ(result.GetProp(value), u"a"_s);
    EXPECT_EQ(value, u"1"_s);
    EXPECT_EQ(result.GetProp(value), u"b"_s);
    EXPECT_EQ(value, u"2"_s);
    EXPECT_TRUE(result.EndOfData());

    // The four lines cover a second separator inside the value, a line without a separator, an
    // empty line and a separator other than "=".
    result.SetData(u" x = y = z \nnovalue\n\nk\tv"_s);
    EXPECT_EQ(result.GetProp(value), u"x"_s);
    EXPECT_EQ(value, u"y = z"_s);
    EXPECT_EQ(result.GetProp(value), u"novalue"_s);
    EXPECT_EQ(value, QString());
    // The empty line must overwrite the old value; otherwise a caller that reuses one variable
    // would take the value of the property before.
    value = u"stale"_s;
    EXPECT_EQ(result.GetProp(value), QString());
    EXPECT_EQ(value, QString());
    EXPECT_EQ(result.GetProp(value, u"\t"_s), u"k"_s);
    EXPECT_EQ(value, u"v"_s);
}

TEST(ResultTest, PropertyValuesAsNumbersAndFlags)
{
    Result result;
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Text that is no number, a
    // line without a name and a number too large for 32 bits all give 0. Among the flags, "1" does
    // not count as true, nor does TRUE on a line without a name.
    result.SetData(u"n=42\nn=2.5\nn=3.5\nn=abc\n=7\nn=99999999999\n"
                   u"f=yes\nf=On\nf=1\n=TRUE\nf=TRUE\n"_s);
    for (qint32 expected : {42, 2, 4, 0, 0, 0})
        EXPECT_EQ(result.GetPropValueLong(), expected);
    // Goes on where the first loop stopped, so the number of expected values there must match the
    // number of "n" lines exactly.
    for (bool expected : {true, true, false, false, true})
        EXPECT_EQ(result.GetPropValueBoolean(), expected);
    EXPECT_TRUE(result.EndOfData());
}

TEST(ResultTest, Field1StaysAtTheLineEndUntilNextLine)
{
    Result result;
    result.SetData(u"a,b\nc"_s);
    EXPECT_EQ(result.GetField1(u","_s), u"a"_s);
    EXPECT_EQ(result.GetField1(u","_s), u"b"_s);
    // After "b" the position rests at the line feed. Repeated reads keep returning "" instead of
    // running into "c", so a row with too few fields cannot take values from the next row.
    EXPECT_EQ(result.GetField1(u","_s), QString());
    EXPECT_EQ(result.GetField1(u","_s), QString());
    result.NextLine();
    EXPECT_EQ(result.GetField1(u","_s), u"c"_s);
    EXPECT_TRUE(result.EndOfData());

    // A separator on a later line does not end a field of this one; CR LF ends a line.
    result.SetData(u" x \r\ny,z"_s);
    EXPECT_EQ(result.GetField1(u","_s), u"x"_s);
    EXPECT_EQ(result.GetField1(u","_s), QString());
    result.NextLine();
    EXPECT_EQ(result.GetField1(u","_s), u"y"_s);
    EXPECT_EQ(result.GetField1(u","_s), u"z"_s);
}

TEST(ResultTest, Field1WithBlankSkipsTheRunAndLongSeparatorsMoveByTheirLength)
{
    Result result;
    // A blank as separator swallows the whole run, so three blanks produce no empty fields between
    // "a" and "b".
    result.SetData(u"a   b"_s);
    EXPECT_EQ(result.GetField1(u" "_s), u"a"_s);
    EXPECT_EQ(result.GetField1(u" "_s), u"b"_s);

    // Four colons are two separators of two characters each. The first read ends at the first
    // pair, the second finds an empty field before the other pair, and the third gives "b".
    result.SetData(u"a::::b"_s);
    EXPECT_EQ(result.GetField1(u"::"_s), u"a"_s);
    EXPECT_EQ(result.GetField1(u"::"_s), QString());
    EXPECT_EQ(result.GetField1(u"::"_s), u"b"_s);
}

TEST(ResultTest, Field2And3ReadQuotedSqlRows)
{
    Result result;
    // The semicolon within the quotes belongs to the field, so the first row has two fields and
    // not three. The last row shows that GetField3 removes quotes as well.
    result.SetData(u"'x;y';z\n'abc'\r\n(null);1\n'20070315';'00134502'"_s);
    EXPECT_EQ(result.GetField2(), u"x;y"_s);
    EXPECT_EQ(result.GetField2(), u"z"_s);
    EXPECT_EQ(result.GetField2(), QString());
    result.NextLine();
    EXPECT_EQ(result.GetField2(), u"abc"_s);
    result.NextLine();
    EXPECT_EQ(result.GetField3(), QString());
    EXPECT_EQ(result.GetField3(), u"1"_s);
    result.NextLine();
    EXPECT_EQ(result.GetField3(), u"20070315"_s);
    EXPECT_EQ(result.GetField3(), u"00134502"_s);
    EXPECT_TRUE(result.EndOfData());
}

TEST(ResultTest, ColumnsGiveTheirPositionAndWidth)
{
    Result result;
    result.SetData(u"DATE     TIME\nnext"_s);
    qint32 position = -1;
    qint32 length = -1;
    EXPECT_EQ(result.GetColumn(position, length), u"DATE"_s);
    EXPECT_EQ(position, 1);
    // TIME starts at 10 and DATE at 1. The distance is 9, and the width leaves out the one blank
    // before the next column, which gives 8.
    EXPECT_EQ(length, 8);
    EXPECT_EQ(result.GetColumn(position, length), u"TIME"_s);
    EXPECT_EQ(position, 10);
    EXPECT_EQ(length, 4);
    // Reading the last column has already moved past the line feed, so no NextLine is needed
    // before the next line is read.
    EXPECT_EQ(result.GetLine(), u"next"_s);

    // Columns run on over a line end: "C" comes from the second line, and the CR does not stick to
    // "B".
    result.SetData(u"A B\r\nC"_s);
    EXPECT_EQ(result.GetColumn(position, length), u"A"_s);
    EXPECT_EQ(result.GetColumn(position, length), u"B"_s);
    EXPECT_EQ(result.GetColumn(position, length), u"C"_s);
    EXPECT_TRUE(result.EndOfData());
}

TEST(ResultTest, ContinueLinesAndFileHeads)
{
    Result result;
    result.SetData(u"CONTINUE\nEND\n\nrow\ncontinue"_s);
    EXPECT_TRUE(result.GetContinue());
    EXPECT_FALSE(result.GetContinue());
    EXPECT_FALSE(result.GetContinue()); // the empty line is read
    // An unknown line is data that follows the paging line, so GetContinue must not consume it;
    // the same "row" is read as a line afterwards.
    const qint32 before = result.GetPos();
    EXPECT_FALSE(result.GetContinue()); // an unknown line stays
    EXPECT_EQ(result.GetPos(), before);
    EXPECT_EQ(result.GetLine(), u"row"_s);
    EXPECT_FALSE(result.GetContinue()); // case-sensitive
    EXPECT_EQ(result.GetLine(), u"continue"_s);

    // Size and part stand right-justified in two fields of 20 characters. The size 5000000000 does
    // not fit into 32 bits, so a narrower type on the way would show here.
    const QString sizes = u"5000000000"_s.rightJustified(20) + u"3"_s.rightJustified(20);
    result.SetData(u"17\nCONTINUE\n"_s + sizes + u"\nbody"_s);
    qint32 handle = 0;
    qint64 size = 0;
    qint32 part = 0;
    EXPECT_TRUE(result.GetContinueFile(&handle, &size, &part));
    EXPECT_EQ(handle, 17);
    EXPECT_EQ(size, 5000000000LL);
    EXPECT_EQ(part, 3);
    EXPECT_EQ(result.GetLine(), u"body"_s);

    result.SetData(u"\nEND\n"_s);
    // With an empty handle line and END the caller's variable is not written, so the 9 set here
    // has to survive.
    handle = 9;
    EXPECT_FALSE(result.GetContinueFile(&handle));
    EXPECT_EQ(handle, 9);
}

TEST(ResultTest, MalformedTextNeverReadsOutsideIt)
{
    Result result;
    const QString texts[] = {u"\n"_s, u"\r"_s, u"'"_s, u"';"_s, u"\0\0\0"_s, u";;\n;"_s,
                             QString(100000, u'x')};
    for (const QString &text : texts) {
        result.SetData(text);
        qint32 position = 0;
        qint32 length = 0;
        // The count turns a reader that stops advancing into a failed expectation instead of an
        // endless loop.
        int guard = 0;
        while (!result.EndOfData() && ++guard < 1000) {
            result.GetField1(u","_s);
            result.GetField2();
            result.GetColumn(position, length);
            result.NextLine();
        }
        EXPECT_LT(guard, 1000);
    }
    result.SetData(u"abc"_s);
    // Valid positions in "abc" are 1 to 3, so 0 and 4 are the nearest ones outside on either side.
    for (qint32 position : {-5, 0, 4, 1000}) {
        result.SetPos(position);
        EXPECT_EQ(result.GetLine(), QString());
        EXPECT_EQ(result.GetField1(u","_s), QString());
        EXPECT_EQ(result.GetField2(), QString());
        EXPECT_TRUE(result.EndOfData());
    }
}

} // namespace
} // namespace zemobjects
