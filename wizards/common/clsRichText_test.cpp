/*
 * Tests the RTF builder and the reader behind it on real text boxes. The first test follows a
 * document from the Add methods through Rtf and Refresh to the text and colours in the box. The
 * others hand RTF straight to RichTextRtf::SetBoxRtf and inspect the resulting QTextDocument.
 */
#include "wizards/common/clsRichText.h"

#include "platform/controls/RichTextBox.h"
#include "wizards/common/RichTextRtf.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace zemwizcommon {
namespace {

QColor ColourAt(platform::controls::RichTextBox &box, int position)
{
    QTextCursor cursor(box.document());
    // charFormat describes the character before the cursor, hence the step past the one asked for.
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
}

TEST(clsRichTextTest, BuildsBodyAndColourTableOnTheBoxsOwnHeader)
{
    platform::controls::RichTextBox box;
    clsRichText rich;
    box.SetText(u"old text"_s);
    rich.SetControl(&box);
    EXPECT_TRUE(box.Text().isEmpty());
    // No colour, no text: an empty table and one empty paragraph.
    const QString empty = rich.Rtf();
    EXPECT_TRUE(empty.startsWith(u"{\\rtf1"_s)) << empty.toStdString();
    EXPECT_TRUE(empty.endsWith(u"{\\colortbl;}\\par }"_s)) << empty.toStdString();
    rich.Refresh();
    EXPECT_TRUE(box.Text().isEmpty());

    rich.AddClr(255, 0, 0);
    rich.AddClr(0, 128, 0);
    rich.AddTxt(u"\\cf1 Backup "_s);
    rich.AddPar(u"\\cf2 done"_s);
    rich.AddTxt(u"\\cf0 to "_s);
    rich.AddPth(u"C:\\backup\\"_s);
    EXPECT_TRUE(rich.Rtf().contains(u"{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"_s));
    // Each backslash of the path is doubled, the trailing one too; otherwise it would run into the
    // closing \par.
    EXPECT_TRUE(rich.Rtf().endsWith(u"to C:\\\\backup\\\\\\par }"_s)) << rich.Rtf().toStdString();
    rich.Refresh();
    EXPECT_EQ(box.Text(), u"Backup done\nto C:\\backup\\"_s);
    EXPECT_EQ(ColourAt(box, 0), QColor(255, 0, 0));
    // "Backup " is seven characters long, so position 7 is the d of "done", in the second colour.
    EXPECT_EQ(ColourAt(box, 7), QColor(0, 128, 0));

    // Only the text goes; the header and the colours stay for the next document.
    rich.ClearText();
    rich.AddPth(u"/var/backup"_s);
    rich.Refresh();
    EXPECT_EQ(box.Text(), u"/var/backup"_s);
}

TEST(clsRichTextTest, ReaderTakesTheSubsetAndSkipsOtherDestinations)
{
    platform::controls::RichTextBox box;
    const struct
    {
        const char16_t *rtf;
        const char16_t *text;
    } cases[] = {
        {u"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\*\\generator x;}A\\tab B\\line C\\par D\\par }",
         u"A\tB\u2028C\u2029D"},
        {u"{\\rtf1 \\'e4\\u8364?\\{x\\}\\\\ {\\b bold}\\par\\par end}", u"\u00e4\u20ac{x}\\ bold\u2029\u2029end"},
        {u"plain, not rtf", u"plain, not rtf"},
        {u"{\\rtf1 unclosed {group", u"unclosed group"},
    };
    for (const auto &[rtf, text] : cases) {
        SCOPED_TRACE(QString::fromUtf16(rtf).toStdString());
        RichTextRtf::SetBoxRtf(box, QString::fromUtf16(rtf));
        EXPECT_EQ(box.document()->toRawText(), QString::fromUtf16(text));
    }
}

TEST(clsRichTextTest, TabStopsHoldForTheirParagraphsAndAFilledDisabledBoxKeepsItsColour)
{
    QWidget window;
    auto *box = new platform::controls::RichTextBox(&window);
    // The box is filled while disabled and must show the active text colour once enabled again, so
    // the greyed colour may not be stored in the text.
    window.setEnabled(false);
    RichTextRtf::SetBoxRtf(*box, u"{\\rtf1\\tx1500 A:\\tab 1\\par B:\\tab 2\\par\\pard C\\tab 3\\par }"_s);
    const QTextDocument *document = box->document();
    ASSERT_EQ(document->blockCount(), 3);
    for (int block = 0; block < 2; ++block) {
        const auto tabs = document->findBlockByNumber(block).blockFormat().tabPositions();
        ASSERT_EQ(tabs.size(), 1) << block;
        // A twip is 1/1440 inch, so at 96 dots per inch 1500 / 15 = 100.
        EXPECT_DOUBLE_EQ(tabs.front().position, 100.0); // 1500 twips
    }
    // \pard resets the paragraph format, so the third paragraph has no tab stop.
    EXPECT_TRUE(document->findBlockByNumber(2).blockFormat().tabPositions().isEmpty());
    window.setEnabled(true);
    EXPECT_EQ(ColourAt(*box, 0), box->palette().color(QPalette::Active, QPalette::Text));
}

} // namespace
} // namespace zemwizcommon
