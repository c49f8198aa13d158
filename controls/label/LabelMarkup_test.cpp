/*
 * Checks the tokenizer through its token stream, its argument readers and the state it fills. Most
 * tests are tables of input and expected result, with SCOPED_TRACE naming the row that fails.
 * Tokenize drives a LabelMarkup to the end and records each kind with its text, while the test
 * itself owns the LabelTagState and can look at it afterwards.
 */
#include "controls/label/LabelMarkup.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace zemlabel {
namespace {

using Tokens = std::vector<std::pair<int, QString>>;

// The closing tokEnd is recorded too, so every expected list ends with it.
Tokens Tokenize(const QString &text, LabelTagState &state)
{
    LabelMarkup markup(text, state);
    Tokens tokens;
    QString word;
    // The bound makes a scanner that stops moving forward end in a failed comparison instead of a
    // hang.
    for (int guard = 0; guard < 100; ++guard) {
        const LabelTokenKind kind = markup.NextToken(word);
        tokens.emplace_back(kind, word);
        if (kind == tokEnd)
            break;
    }
    return tokens;
}

TEST(LabelMarkupTest, CutsWordsTagsAndLineBreaks)
{
    // The rows fix the edge cases: a blank stays with the word before it, a lone line feed breaks
    // nothing, an unclosed tag swallows the rest, and near misses of tags are shown as written.
    const struct
    {
        QString text;
        Tokens tokens;
    } cases[] = {
        {"one<b>two</b>three",
         {{tokWord, "one"}, {tokBold, ""}, {tokWord, "two"}, {tokBoldEnd, ""}, {tokWord, "three"},
          {tokEnd, ""}}},
        {"a  b", {{tokWord, "a "}, {tokWord, " "}, {tokWord, "b"}, {tokEnd, ""}}},
        {"a\r\nb", {{tokWord, "a"}, {tokLineBreak, ""}, {tokWord, "b"}, {tokEnd, ""}}},
        {"a\rb", {{tokWord, "a"}, {tokLineBreak, ""}, {tokWord, "b"}, {tokEnd, ""}}},
        {"a<br>b", {{tokWord, "a"}, {tokLineBreak, ""}, {tokWord, "b"}, {tokEnd, ""}}},
        {"a\nb", {{tokWord, "a\nb"}, {tokEnd, ""}}},
        {"before <rest", {{tokWord, "before "}, {tokEnd, ""}}},
        {"a <x> b",
         {{tokWord, "a "}, {tokWord, "<x>"}, {tokWord, " "}, {tokWord, "b"}, {tokEnd, ""}}},
        {"word<", {{tokWord, "word<"}, {tokEnd, ""}}},
        {"<B><b ><b/><lname><img1>",
         {{tokWord, "<B>"}, {tokWord, "<b >"}, {tokWord, "<b/>"}, {tokWord, "<lname>"},
          {tokWord, "<img1>"}, {tokEnd, ""}}},
        {"<img  0><l >", {{tokImage, ""}, {tokLink, ""}, {tokEnd, ""}}},
        {"", {{tokEnd, ""}}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.text.toStdString());
        // A fresh state for each row, so that no flag or argument carries over.
        LabelTagState state;
        EXPECT_EQ(Tokenize(test.text, state), test.tokens);
    }
}

TEST(LabelMarkupTest, ReadsNumbersRoundedAndClamped)
{
    // Covers halves rounded to even, a blank skipped between digits, an &H number, text without a
    // number, and the clamp at both ends of the range.
    const std::pair<const char16_t *, qint32> cases[] = {
        {u"<xm 2.5>", 2},
        {u"<xm 3.5>", 4},
        {u"<xm -7>", -7},
        {u"<xm 1 2>", 12},
        {u"<xm &H10>", 16},
        {u"<xm abc>", 0},
        {u"<xm 99999999999999999999>", std::numeric_limits<qint32>::max()},
        {u"<xm -1e300>", std::numeric_limits<qint32>::min()},
    };
    for (const auto &[tag, expected] : cases) {
        SCOPED_TRACE(QString::fromUtf16(tag).toStdString());
        EXPECT_EQ(LabelMarkup::TagNumberArgument(QString::fromUtf16(tag)), expected);
    }
}

TEST(LabelMarkupTest, ReadsColoursOnlyAfterAHash)
{
    // Red is in the lowest byte of the result. In the last row the two Arabic-Indic digits are no
    // hex digits, so the middle byte is 0 while the bytes around it are still read.
    const std::pair<const char16_t *, uint32_t> cases[] = {
        {u"<fc #FF0000>", 255},
        {u"<fc #00ff00>", 0xFF00},
        {u"<fc #0000FF>", 0xFF0000},
        {u"<fc 255>", 0},
        {u"<fc #ABC>", 0xAB + 256 * 0xC},
        {u"<fc #F>", 0xF},
        {u"<fc #G1FF00>", 0xFF00},
        {u"<fc #11\u0663\u0663FF>", 0x11 + 0xFF0000},
    };
    for (const auto &[tag, expected] : cases) {
        SCOPED_TRACE(QString::fromUtf16(tag).toStdString());
        EXPECT_EQ(LabelMarkup::TagColorArgument(QString::fromUtf16(tag)), expected);
    }
}

TEST(LabelMarkupTest, StoresTagArgumentsAndSwitchesItsFlags)
{
    LabelTagState state;
    Tokenize("<l two words><fn  Serif><bc #010203><btn Go>", state);
    EXPECT_EQ(state.linkName, "two words");
    EXPECT_EQ(state.fontName, " Serif");
    EXPECT_TRUE(state.backColorOn);
    EXPECT_EQ(state.boxColor, 0x030201u);
    EXPECT_TRUE(state.inButton);
    EXPECT_EQ(state.buttonName, "Go");
    // A new tokenizer works on the same state here: the flags live with the caller and stay on
    // until a closing tag is read.
    Tokenize("</bc></btn>", state);
    EXPECT_FALSE(state.backColorOn);
    EXPECT_FALSE(state.inButton);
}

TEST(LabelMarkupTest, LiteralTextShowsEveryLessThanAsItself)
{
    // Holds an unknown tag, a real one and a "<" as the last character.
    const QString server = QStringLiteral("Error <-2001>: value <b> too large <");
    LabelTagState state;
    const Tokens tokens = Tokenize(LabelMarkup::Literal(server), state);
    QString shown;
    for (const auto &[kind, text] : tokens) {
        EXPECT_TRUE(kind == tokWord || kind == tokEnd) << kind;
        shown += text;
    }
    // Joining the words gives the text back exactly, since each word keeps its blank and the end
    // token adds nothing.
    EXPECT_EQ(shown, server);
}

} // namespace
} // namespace zemlabel
