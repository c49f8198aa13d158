/*
 * Drives the box through its public members and through simulated key and mouse events, then
 * checks text, selection, colours and the saved bytes. Each test builds its own box, so none
 * depends on what another left behind. As with every QWidget, a QApplication has to exist before a
 * box is built. Expected positions are counted after each line break has shrunk to one character.
 */
#include "platform/controls/RichTextBox.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace platform::controls {
namespace {

const QColor Blue(0, 0, 192);
const QColor Green(0, 192, 0);

TEST(RichTextBoxTest, AppendsColouredRunsWithOneCharacterPerLineBreak)
{
    RichTextBox box;
    box.AppendText(QStringLiteral("db:> db_state\r\n"), Blue);
    box.AppendText(QStringLiteral("OK\r\n"), Green);
    box.AppendText(QStringLiteral("State\rONLINE\n"), Qt::black);
    EXPECT_EQ(box.Text(), QStringLiteral("db:> db_state\nOK\nState\nONLINE\n"));
    EXPECT_EQ(box.TextLength(), box.Text().size());
    EXPECT_EQ(box.SelStart(), box.TextLength());

    // The starts follow from one character per break: 13 characters and a break put "OK" at 14,
    // and its 2 characters and a break put "State" at 17.
    const struct { int start; int length; QColor colour; QString text; } runs[] = {
        {0, 13, Blue, QStringLiteral("db:> db_state")},
        {14, 2, Green, QStringLiteral("OK")},
        {17, 5, Qt::black, QStringLiteral("State")},
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.text.toStdString());
        box.SetSelStart(run.start);
        box.SetSelLength(run.length);
        EXPECT_EQ(box.SelText(), run.text);
        EXPECT_EQ(box.SelColor(), run.colour);
    }
}

TEST(RichTextBoxTest, SelTextReplacesTheSelectionAndClampsOutOfRangePositions)
{
    RichTextBox box;
    box.SetText(QStringLiteral("alpha beta"));
    EXPECT_EQ(box.SelStart(), 0);
    box.SetSelStart(6);
    box.SetSelLength(100);
    // The text has 10 characters, so 6 + 100 is cut to 10 and 4 characters stay selected.
    EXPECT_EQ(box.SelLength(), 4);
    box.SetSelColor(Qt::red); // colours the selection and what replaces it
    // Nothing moves the caret between the two calls, so red is still pending when "gamma" replaces
    // "beta". A SetSelStart in between would drop it.
    box.SetSelText(QStringLiteral("gamma"));
    EXPECT_EQ(box.Text(), QStringLiteral("alpha gamma"));
    EXPECT_EQ(box.SelStart(), 11);
    box.SetSelStart(6);
    box.SetSelLength(1);
    EXPECT_EQ(box.SelColor(), QColor(Qt::red));
    box.SetSelStart(-5);
    EXPECT_EQ(box.SelStart(), 0);
    box.SetSelStart(500);
    EXPECT_EQ(box.SelStart(), 11);
}

TEST(RichTextBoxTest, FindHonoursWordCaseAndRangeAndSelectsTheMatch)
{
    RichTextBox box;
    box.SetText(QStringLiteral("Data data_cache DATA\ndata."));
    // Positions in the text: "Data" 0, "data_cache" 5, "DATA" 16, the break 20, "data" 21, the
    // full stop 25. With rtfWholeWord the match at 5 fails on the "_" at 9, so the search goes on
    // to 16, or to 21 when the case must match too.
    const struct { QString text; int start; int end; int options; int found; } cases[] = {
        {QStringLiteral("data"), 0, -1, 0, 0},
        {QStringLiteral("data"), 1, -1, 0, 5},
        {QStringLiteral("data"), 1, -1, rtfWholeWord, 16},
        {QStringLiteral("data"), 1, -1, rtfMatchCase, 5},
        {QStringLiteral("data"), 1, -1, rtfMatchCase | rtfWholeWord, 21},
        {QStringLiteral("DATA"), 0, -1, rtfMatchCase, 16},
        {QStringLiteral("data"), 17, 24, 0, -1},   // the last one ends past the range
        {QStringLiteral("data"), 17, 25, 0, 21},
        {QString(), 0, -1, 0, -1},
        {QStringLiteral("data"), 26, -1, 0, -1},   // start at the end
        {QStringLiteral("x"), -1, -1, 0, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2..%3 /%4").arg(c.text).arg(c.start).arg(c.end).arg(c.options).toStdString());
        // No case finds its text at 3, so a caret still at 3 with nothing selected shows that a
        // failed search left the selection alone.
        box.SetSelStart(3);
        EXPECT_EQ(box.Find(c.text, c.start, c.end, c.options), c.found);
        EXPECT_EQ(box.SelStart(), c.found < 0 ? 3 : c.found);
        EXPECT_EQ(box.SelLength(), c.found < 0 ? 0 : c.text.size());
    }
    box.SetSelStart(2);
    EXPECT_EQ(box.Find(QStringLiteral("cache"), 0, -1, rtfNoHighlight), 10);
    EXPECT_EQ(box.SelStart(), 2);
}

TEST(RichTextBoxTest, SavesPlainTextAndKeepsTheOldFileWhenWritingFails)
{
    QTemporaryDir folder;
    RichTextBox box;
    box.AppendText(QStringLiteral("one\r\n"), Blue);
    box.AppendText(QStringLiteral("zwei \u00e4\r\n"), Qt::red);
    const QString path = folder.filePath(QStringLiteral("protocol.txt"));
    ASSERT_TRUE(box.SaveFile(path)) << box.LastError().toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Neither side opens the file in text mode, so the bytes compare as written, with a bare "\n"
    // on every platform.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("one\nzwei \u00e4\n"));
    file.close();

    // QSaveFile does not create folders, so opening fails here and SaveFile puts the path into
    // LastError.
    const QString missingFolder = folder.filePath(QStringLiteral("no/such/file.txt"));
    EXPECT_FALSE(box.SaveFile(missingFolder));
    EXPECT_TRUE(box.LastError().contains(missingFolder));
    EXPECT_FALSE(QFile::exists(missingFolder));
}

TEST(RichTextBoxTest, LockedRefusesTypingButNotTheMembersAndKeyDownCanConsumeKeys)
{
    RichTextBox box;
    box.show();
    box.SetText(QStringLiteral("abc"));
    box.SetSelStart(3);
    box.SetLocked(true);
    QTest::keyClicks(&box, QStringLiteral("xy"));
    EXPECT_EQ(box.Text(), QStringLiteral("abc"));
    // The lock stops key input, while SetSelText edits through a QTextCursor, which ignores the
    // read-only state. The caret ends behind "d", where the "e" typed later goes.
    box.SetSelText(QStringLiteral("d"));
    EXPECT_EQ(box.Text(), QStringLiteral("abcd"));

    box.SetLocked(false);
    QList<std::pair<int, int>> keys;
    // The handler answers through the references, so it has to run before the emit returns, which
    // a direct connection ensures. It records the code before setting it to 0, so the consumed key
    // is in the list too.
    QObject::connect(&box, &RichTextBox::KeyDown, &box, [&keys](int &keyCode, int &shift) {
        keys.append({keyCode, shift});
        if (keyCode == 'F' && shift == 2)
            keyCode = 0;
    }, Qt::DirectConnection);
    QTest::keyClick(&box, Qt::Key_F, Qt::ControlModifier); // consumed
    QTest::keyClick(&box, Qt::Key_E);
    QTest::keyClick(&box, Qt::Key_F3);
    EXPECT_EQ(box.Text(), QStringLiteral("abcde"));
    EXPECT_EQ(keys, (QList<std::pair<int, int>>{{17, 2}, {'F', 2}, {'E', 0}, {114, 0}})); // Ctrl itself first
}

TEST(RichTextBoxTest, RightMarginSwitchesWrappingAndRightButtonRaisesMouseUp)
{
    RichTextBox box;
    box.SetRightMargin(RichTextNoWrapMargin);
    EXPECT_EQ(box.lineWrapMode(), QTextEdit::NoWrap);
    box.SetRightMargin(0);
    EXPECT_EQ(box.lineWrapMode(), QTextEdit::WidgetWidth);

    box.show();
    QSignalSpy mouseUp(&box, &RichTextBox::MouseUp);
    // The click goes to the viewport, since a scroll area gets its mouse events from there and
    // passes them to the box's own handlers.
    QTest::mouseClick(box.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(10, 8));
    ASSERT_EQ(mouseUp.size(), 1);
    EXPECT_EQ(mouseUp[0][0].toInt(), 2);
}

} // namespace
} // namespace platform::controls
