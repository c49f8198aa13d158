/*
 * Drives the two character-set editors the way a user does and compares the grid cells, the edit
 * box and the number of Change signals with fixed expectations. The first two tests check the
 * conversion between hex codes and characters directly; the others load a set, send keys to the
 * edit box of a shown window, and some write the rows back into a fresh set. EditorWindow holds
 * the window, the editor and the signal counter for them. Within a test the steps build on one
 * another, as each key starts from the cell and caret position that the one before it left.
 */
#include "views/configuration/CharSetGrid.h"

#include "objects/configuration/MapcharSet.h"
#include "objects/configuration/TermcharSet.h"
#include "platform/controls/FlexGrid.h"
#include "platform/win/Twips.h"
#include "views/configuration/ctlMapChar.h"
#include "views/configuration/ctlTermChar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;

TEST(ctlMapCharTest, CodesBecomeCharactersOfTheFixedCodePage)
{
    // Two hex digits make one character. Blanks at the ends go, so 4120 and 2041 both give A and
    // 2020 gives nothing. An incomplete last pair is dropped, as in 414, while a pair with a bad
    // digit counts up to that digit: 4G becomes character 4. 80 and 9F must come out as the euro
    // sign and U+0178, not as the control characters with those numbers.
    const std::pair<const char16_t *, const char16_t *> cases[] = {
        {u"4142", u"AB"}, {u"4120", u"A"},      {u"414", u"A"},      {u"2041", u"A"},
        {u"", u""},       {u"41424344", u"ABCD"}, {u"4G42", u"\x04" "B"}, {u"80E9", u"\u20AC\u00E9"},
        {u"9F", u"\u0178"}, {u"2020", u""},
    };
    for (const auto &[code, characters] : cases) {
        SCOPED_TRACE(QString::fromUtf16(code).toStdString());
        EXPECT_EQ(ctlMapChar::CodeToChar(QString::fromUtf16(code)), QString::fromUtf16(characters));
    }
}

// Without UNICODE a code holds two characters in four digits, with UNICODE four characters in
// eight. Shorter text is filled up with 20 and longer text is cut, so ABC gives 4142 and loses its
// C. A character outside the code page becomes 3F, the question mark.
TEST(ctlMapCharTest, CharactersBecomeCodesPaddedWithBlanks)
{
    ctlMapChar editor;
    editor.SetUnicode(false);
    const std::pair<QString, QString> ascii[] = {
        {u"AB"_s, u"4142"_s},       {u"A"_s, u"4120"_s},      {u""_s, u"2020"_s},
        {u"ABC"_s, u"4142"_s},      {u"\t"_s, u"0920"_s},     {u"\u20AC\u00E9"_s, u"80E9"_s},
        {u"\u4E2D"_s, u"3F20"_s}, // not in the code page
    };
    for (const auto &[text, code] : ascii) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(editor.CharToCode(text), code);
    }
    editor.SetUnicode(true);
    EXPECT_EQ(editor.CharToCode(u"A"_s), u"41202020"_s);
    EXPECT_EQ(editor.CharToCode(u"ABCDE"_s), u"41424344"_s);
    // The round trip has to hold for all 256 byte values, so ByteToChar may not map two bytes to
    // the same character. ASSERT stops at the first byte that fails.
    for (int byte = 0; byte < 256; ++byte)
        ASSERT_EQ(ctlMapChar::CharToByte(ctlMapChar::ByteToChar(byte)), byte);
}

// An editor in a shown window, so that the edit box can take the focus.
template<typename Editor>
class EditorWindow
{
public:
    EditorWindow()
    {
        // Set before the editor exists, so that the sizes it works out do not depend on the
        // screen's resolution.
        platform::win::SetDpiOverride(96, 96);
        window.resize(420, 320);
        editor = new Editor(&window);
        editor->setGeometry(10, 10, 400, 300);
        // Connected before any set is loaded, so a Change sent during loading would be counted
        // too.
        QObject::connect(editor, &CharSetGrid::Change, editor, [this] { ++changes; });
        window.show();
        window.activateWindow();
        // Focus only takes effect in an active window. EXPECT is used because ASSERT returns from
        // the function, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~EditorWindow() { platform::win::SetDpiOverride(0, 0); }

    platform::controls::FlexGrid *Grid() const { return editor->Grid(); }
    QLineEdit *Edit() const { return editor->EditBox(); }
    std::pair<int, int> Current() const { return {Grid()->Row(), Grid()->Col()}; }
    // The cell the edit box was opened on. Tests compare it with Current(), the grid's own cell,
    // to catch an editor that did not follow.
    std::pair<int, int> Edited() const { return {editor->EditedRow(), editor->EditedCol()}; }
    // Keys go to the edit box, not to the grid, because it has the focus while a cell is edited
    // and decides which keys move the cell.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(Edit(), key, modifiers);
    }

    QWidget window;
    // Owned by window, its parent.
    Editor *editor = nullptr;
    int changes = 0;
};

// Entry 1 has a full four-digit code; entry 2 is short on purpose, so that a test can watch 41
// being padded to 4120.
zemobjects::MapcharSet AsciiMapSet()
{
    zemobjects::MapcharSet set;
    set.SetCode(1, u"C4"_s, u"4145"_s);
    set.SetCode(2, u"D6"_s, u"41"_s);
    return set;
}

TEST(CharSetGridTest, LoadingShowsEveryEntryRowAndOpensTheEditorOnTheFirstCell)
{
    EditorWindow<ctlTermChar> term;
    zemobjects::TermcharSet termSet;
    termSet.SetCode(1, u"A-umlaut"_s, u"8E"_s, u"C4"_s);
    term.editor->Grid_Setup(termSet);
    // One header row and 128 entries; the map editor below has 256 entries and so 257 rows.
    EXPECT_EQ(term.Grid()->Rows(), 129);
    EXPECT_EQ(term.Grid()->TextMatrix(0, 2), u"Comment"_s);
    // SetCode takes comment, external and internal code, while the columns run the other way
    // round.
    EXPECT_EQ(term.Grid()->TextMatrix(1, 0) + u'|' + term.Grid()->TextMatrix(1, 1) + u'|'
                  + term.Grid()->TextMatrix(1, 2),
              u"C4|8E|A-umlaut"_s);
    EXPECT_EQ(term.Grid()->TextMatrix(128, 0), u""_s);
    EXPECT_TRUE(term.Edit()->isVisible());
    EXPECT_TRUE(term.Edit()->hasFocus());
    EXPECT_EQ(term.Edit()->text(), u"C4"_s);
    EXPECT_EQ(term.Edit()->selectedText(), u"C4"_s);
    EXPECT_EQ(term.Edited(), std::make_pair(1, 0));
    term.editor->Grid_Clear();
    EXPECT_EQ(term.Grid()->Rows(), 2);
    EXPECT_EQ(term.Grid()->TextMatrix(1, 0), u""_s);
    EXPECT_FALSE(term.Edit()->isVisible());

    EditorWindow<ctlMapChar> map;
    // No set at all still gives the full number of empty rows.
    map.editor->Grid_Setup(nullptr);
    EXPECT_EQ(map.Grid()->Rows(), 257);
    EXPECT_EQ(map.Grid()->TextMatrix(0, 1), u"Ext. Hex"_s);
    const auto set = AsciiMapSet();
    map.editor->Grid_Setup(&set);
    // The second filling replaces the first instead of adding to it.
    EXPECT_EQ(map.Grid()->Rows(), 257);
    // Column 2 is not stored in the set; it is derived from the code 4145.
    EXPECT_EQ(map.Grid()->TextMatrix(1, 2), u"AE"_s);
    EXPECT_EQ(map.Grid()->TextMatrix(256, 1), u""_s);
    EXPECT_EQ(map.changes, 0);
    // The columns fill the grid without a horizontal scroll bar.
    EXPECT_FALSE(map.Grid()->horizontalScrollBar()->isVisible());
}

TEST(CharSetGridTest, TheSisterColumnFollowsEveryKeystroke)
{
    EditorWindow<ctlMapChar> map;
    const auto set = AsciiMapSet();
    map.editor->Grid_Setup(&set);
    map.Key(Qt::Key_Right); // caret to the end of "C4"
    map.Key(Qt::Key_Right); // next column: Ext. Hex
    ASSERT_EQ(map.Edited(), std::make_pair(1, 1));
    // The code is selected when its cell opens, so the first Backspace empties the box in a single
    // change and the second finds nothing to delete.
    map.Key(Qt::Key_Backspace);
    EXPECT_EQ(map.changes, 1);
    map.Key(Qt::Key_Backspace);
    QTest::keyClicks(map.Edit(), u"4142"_s);
    EXPECT_EQ(map.Grid()->TextMatrix(1, 2), u"AB"_s);
    EXPECT_EQ(map.Grid()->TextMatrix(1, 1), u"4145"_s); // the edited cell waits for EndEdit
    QTest::keyClicks(map.Edit(), u"43"_s);               // four characters at most
    EXPECT_EQ(map.Edit()->text(), u"4142"_s);

    map.Key(Qt::Key_Right); // to Ext. ASCII: the hex cell gets its text
    ASSERT_EQ(map.Edited(), std::make_pair(1, 2));
    EXPECT_EQ(map.Grid()->TextMatrix(1, 1), u"4142"_s);
    map.Edit()->clear();
    // An empty character cell stands for two blanks, so its code becomes 2020 and not an empty
    // text.
    EXPECT_EQ(map.Grid()->TextMatrix(1, 1), u"2020"_s);
    QTest::keyClicks(map.Edit(), u"Z"_s);
    EXPECT_EQ(map.Grid()->TextMatrix(1, 1), u"5A20"_s);

    // Opening the character cell of a row whose code is short rewrites the code quietly.
    const int before = map.changes;
    map.Key(Qt::Key_Down);
    ASSERT_EQ(map.Edited(), std::make_pair(2, 2));
    EXPECT_EQ(map.Grid()->TextMatrix(2, 1), u"4120"_s);
    EXPECT_EQ(map.changes, before);

    // UNICODE doubles the limits from the next cell opened on.
    map.editor->SetUnicode(true);
    map.Key(Qt::Key_Up);
    map.Key(Qt::Key_Left); // "Z" is selected: the caret goes to its start
    map.Key(Qt::Key_Left);
    ASSERT_EQ(map.Edited(), std::make_pair(1, 1));
    map.Edit()->clear();
    // Nine digits are typed against the doubled limit of eight, so the final 9 is refused.
    QTest::keyClicks(map.Edit(), u"414243449"_s);
    EXPECT_EQ(map.Edit()->text(), u"41424344"_s);
    EXPECT_EQ(map.Grid()->TextMatrix(1, 2), u"ABCD"_s);

    zemobjects::MapcharSet written;
    map.editor->Grid_PutMapchars(written); // takes the text being typed
    QString intern, mapCode;
    ASSERT_TRUE(written.GetCode(1, intern, mapCode));
    EXPECT_EQ(intern + u'>' + mapCode, u"C4>41424344"_s);
    // The quiet rewrite reaches the written set as well: entry 2 was loaded as 41 and comes back
    // as 4120.
    ASSERT_TRUE(written.GetCode(2, intern, mapCode));
    EXPECT_EQ(intern + u'>' + mapCode, u"D6>4120"_s);
}

TEST(CharSetGridTest, NavigationKeysMoveTheEditorAndKeepItOpen)
{
    EditorWindow<ctlTermChar> term;
    zemobjects::TermcharSet set;
    set.SetCode(1, u"first"_s, u"C1"_s, u"41"_s);
    term.editor->Grid_Setup(set);

    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::pair<int, int> cell;
    };
    // The order matters, since each step starts where the last one ended. Row 1 has text, which
    // shows that Left and Right first move the caret; row 2 is empty, so there they change the
    // column at once.
    const Step steps[] = {
        {Qt::Key_Up, Qt::NoModifier, {1, 0}},        // first row: stays
        {Qt::Key_Left, Qt::NoModifier, {1, 0}},      // text selected: caret only
        {Qt::Key_Left, Qt::NoModifier, {1, 0}},      // first column: stays
        {Qt::Key_Right, Qt::NoModifier, {1, 0}},     // caret inside the text
        {Qt::Key_End, Qt::NoModifier, {1, 0}},       // the edit box's own
        {Qt::Key_Right, Qt::NoModifier, {1, 1}},     // caret at the end
        {Qt::Key_Down, Qt::NoModifier, {2, 1}},      // empty cell below
        {Qt::Key_Right, Qt::NoModifier, {2, 2}},     // empty: at once
        {Qt::Key_Right, Qt::NoModifier, {2, 2}},     // last column: stays
        {Qt::Key_End, Qt::ControlModifier, {128, 2}},
        {Qt::Key_Down, Qt::NoModifier, {128, 2}},    // last row: stays
        {Qt::Key_Home, Qt::ControlModifier, {1, 0}},
        {Qt::Key_Down, Qt::ShiftModifier, {1, 0}},   // with a modifier: the edit box's own
        {Qt::Key_Home, Qt::NoModifier, {1, 0}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(QKeySequence(step.key | step.modifiers).toString().toStdString());
        term.Key(step.key, step.modifiers);
        EXPECT_EQ(term.Current(), step.cell);
        EXPECT_EQ(term.Edited(), step.cell);
        EXPECT_TRUE(term.Edit()->isVisible());
        EXPECT_TRUE(term.Edit()->hasFocus());
    }
    // The editor sits over its cell, and the cell shows the row's text after leaving it.
    term.Key(Qt::Key_PageDown);
    const int row = term.Current().first;
    EXPECT_GT(row, 5);
    // visualRect is relative to the viewport, but the edit box is a child of the editor, so the
    // corner has to be mapped before the two can be compared.
    const QRect cell = term.Grid()->visualRect(term.Grid()->model()->index(row, 0));
    EXPECT_EQ(term.Edit()->geometry().topLeft(),
              term.Grid()->viewport()->mapTo(term.editor, cell.topLeft()));
    EXPECT_EQ(term.Grid()->TextMatrix(1, 2), u"first"_s);
    // Moving writes the box's text back to its cell at each step, yet only typing may count as a
    // change.
    EXPECT_EQ(term.changes, 0);
}

TEST(CharSetGridTest, ScrollingTheEditedRowOutOfViewMovesToTheNearestVisibleRow)
{
    EditorWindow<ctlTermChar> term;
    term.editor->Grid_Setup(zemobjects::TermcharSet());
    ASSERT_GT(term.editor->FittingRows(), 3);
    QScrollBar *bar = term.Grid()->verticalScrollBar();
    // The scroll bar gets its range only once the grid has been laid out, so the event loop has to
    // run first.
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->maximum() > 20; }));
    // Row 1 is now above the view, so the nearest visible row is the top one.
    bar->setValue(20);
    EXPECT_EQ(term.Current().first, term.Grid()->TopRow());
    EXPECT_EQ(term.Edited().first, term.Grid()->TopRow());
    term.Key(Qt::Key_Down);
    term.Key(Qt::Key_Down);
    const int edited = term.Edited().first;
    // Two views upwards put the edited row below the view, so the nearest visible row is now the
    // bottom one. With row 5 on top and ten fitting rows that is 5 + 10 - 1 = 14.
    bar->setValue(bar->value() - 2 * term.editor->FittingRows());
    const int bottom = term.Grid()->TopRow() + term.editor->FittingRows() - 1;
    // Makes sure that the edited row really left the view; otherwise the next check would prove
    // nothing.
    EXPECT_LT(bottom, edited);
    EXPECT_EQ(term.Current().first, bottom);
    EXPECT_TRUE(term.Edit()->isVisible());
}

TEST(CharSetGridTest, WritingBackTakesTheOpenEditorAndAllRows)
{
    EditorWindow<ctlTermChar> term;
    zemobjects::TermcharSet set;
    set.SetCode(1, u"one"_s, u"C1"_s, u"41"_s);
    set.SetCode(128, u"last"_s, u"FF"_s, u"7F"_s);
    term.editor->Grid_Setup(set);
    term.Key(Qt::Key_Down);
    QTest::keyClicks(term.Edit(), u"42"_s);
    term.Key(Qt::Key_Right);
    QTest::keyClicks(term.Edit(), u"C2"_s);
    // Four typed characters, one signal each; the move between the columns adds none.
    EXPECT_EQ(term.changes, 4);

    zemobjects::TermcharSet written;
    // C2 is still only in the open edit box here and must be flushed into its cell before the rows
    // are read.
    term.editor->Grid_PutTermchars(written);
    EXPECT_TRUE(term.Edit()->isVisible()); // the editor stays open
    QString comment, external, intern;
    // Entry 3 was never filled but still exists as an empty entry, and 128 checks the upper end of
    // the range.
    const std::pair<int, QString> entries[] = {
        {1, u"41|C1|one"_s}, {2, u"42|C2|"_s}, {3, u"||"_s}, {128, u"7F|FF|last"_s}};
    for (const auto &[index, expected] : entries) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(written.GetCode(index, comment, external, intern));
        EXPECT_EQ(intern + u'|' + external + u'|' + comment, expected);
    }
}

TEST(CharSetGridTest, FocusLeavingClosesTheEditorAndComingBackReopensIt)
{
    EditorWindow<ctlTermChar> term;
    auto *other = new QLineEdit(&term.window);
    other->show();
    term.editor->Grid_Setup(zemobjects::TermcharSet());
    QTest::keyClicks(term.Edit(), u"41"_s);
    // Losing the focus stores the typed text in the cell before the box disappears.
    other->setFocus();
    EXPECT_FALSE(term.Edit()->isVisible());
    EXPECT_EQ(term.Grid()->TextMatrix(1, 0), u"41"_s);
    // The focus is given to the control as a whole, which has to hand it on to the reopened edit
    // box.
    term.editor->setFocus();
    EXPECT_TRUE(term.Edit()->isVisible());
    EXPECT_TRUE(term.Edit()->hasFocus());
    EXPECT_EQ(term.Edit()->text(), u"41"_s);
    term.editor->SetEnabled(false);
    EXPECT_FALSE(term.Grid()->isEnabled());
    EXPECT_FALSE(term.Edit()->isEnabled());
}

} // namespace
} // namespace zemviews
