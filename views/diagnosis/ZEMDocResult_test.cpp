/*
 * Exercises the result view's search, copy and reset through the keys, commands and find dialog a
 * user would work with. Expected results are character positions in one fixed text, so changing
 * that text shifts nearly all of them. The dialog is modal, which is why its handler is set up
 * before the key or command that opens it. Searches continue from the current selection, so the
 * steps within a test depend on their order.
 */
#include "views/diagnosis/ZEMDocResult.h"

#include "platform/controls/RichTextBox.h"
#include "views/diagnosis/DiagnosisTestHost.h"
#include "views/diagnosis/frmFind.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace zemviews {
namespace {

// Fills in the next find dialog and presses its Find button. The values are captured by copy
// because the handler runs after this function has returned.
void Confirm(const QString &text, bool wholeWord, bool matchCase)
{
    testing::WhenFindOpens([=](frmFind *dialog) {
        dialog->txtFind->setText(text);
        dialog->chkWholeWord->setChecked(wholeWord);
        dialog->chkMatchCase->setChecked(matchCase);
        QTest::mouseClick(dialog->cmdFind, Qt::LeftButton);
    });
}

class ResultViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host.Place(view);
        host.Bind(view);
        // Without regard to case, "alpha" starts at 0, 11, 23 (inside "alphabet") and 32; "beta"
        // is at 6 and "gamma" at 17. The line breaks at 10 and 31 count as one character each.
        view.SetText(QStringLiteral("alpha beta\nAlpha gamma alphabet\nalpha"));
    }
    // The view is taken out of the host before it is cleaned up.
    void TearDown() override
    {
        host.Leave(view);
        view.CleanUp();
    }
    int SelStart() const { return view.txtResult()->SelStart(); }
    int SelLength() const { return view.txtResult()->SelLength(); }
    void F3() { QTest::keyClick(view.txtResult(), Qt::Key_F3); }

    testing::DiagnosisTestHost host;
    ZEMDocResult view;
};

TEST_F(ResultViewTest, FindNextWalksTheMatchesAndWrapsOnceToTheTop)
{
    Confirm(QStringLiteral("  alpha "), false, false);
    QTest::keyClick(view.txtResult(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(view.Search().SearchText(), QStringLiteral("alpha")); // trimmed
    EXPECT_EQ(SelStart(), 0);
    EXPECT_EQ(SelLength(), 5);
    std::vector<int> starts;
    // Find has already selected the match at 0, so the first F3 goes on to 11. After the last
    // match at 32 the search starts over at 0.
    for (int i = 0; i < 5; ++i) {
        F3();
        starts.push_back(SelStart());
    }
    EXPECT_EQ(starts, (std::vector<int>{11, 23, 32, 0, 11}));

    view.txtResult()->SetSelStart(20); // a moved caret starts the next search
    F3();
    EXPECT_EQ(SelStart(), 23);
}

TEST_F(ResultViewTest, OptionsNarrowTheSearchAndASingleMatchStaysSelected)
{
    Confirm(QStringLiteral("Alpha"), false, true);
    host.Click(cmdResultFind);
    EXPECT_EQ(view.Search().OptionFlags(), 4);
    EXPECT_EQ(SelStart(), 11);
    // "Alpha" with a capital occurs once, so each F3 wraps around and finds the same match again.
    F3();
    F3();
    EXPECT_EQ(SelStart(), 11);
    EXPECT_EQ(SelLength(), 5);

    Confirm(QStringLiteral("alpha"), true, false);
    host.Click(cmdResultFind);
    EXPECT_EQ(view.Search().OptionFlags(), 2);
    EXPECT_EQ(SelStart(), 32); // behind the selected match; "alphabet" is no whole word
    // Going on from 32, the search wraps to 0 and then passes over 23, since "alphabet" is no
    // whole word.
    std::vector<int> starts;
    for (int i = 0; i < 3; ++i) {
        host.Click(cmdResultFindNext);
        starts.push_back(SelStart());
    }
    EXPECT_EQ(starts, (std::vector<int>{0, 11, 32}));
}

TEST_F(ResultViewTest, AMissChangesNothingAndCancelKeepsTheConfirmedSearch)
{
    // A caret away from the start shows that a miss moves neither the caret nor the selection.
    view.txtResult()->SetSelStart(3);
    Confirm(QStringLiteral("delta"), false, false);
    host.Click(cmdResultFind);
    EXPECT_EQ(SelStart(), 3);
    EXPECT_EQ(SelLength(), 0);
    EXPECT_LT(view.Search().LastMatchStart(), 0);
    EXPECT_EQ(view.Search().LastMatchLength(), 0);

    // Sets a search without the dialog. Escape must then discard both the changed text and the
    // changed option, so F3 still looks for "gamma".
    view.Search().SetSearch(QStringLiteral("gamma"), false, false);
    bool opened = false;
    testing::WhenFindOpens([](frmFind *dialog) {
        dialog->txtFind->setText(QStringLiteral("beta"));
        dialog->chkMatchCase->setChecked(true);
        QTest::keyClick(dialog, Qt::Key_Escape);
    }, &opened);
    host.Click(cmdResultFind);
    EXPECT_TRUE(opened);
    EXPECT_EQ(view.Search().SearchText(), QStringLiteral("gamma"));
    EXPECT_FALSE(view.Search().MatchCase());
    F3();
    EXPECT_EQ(SelStart(), 17);
}

TEST_F(ResultViewTest, FindDialogOffersFindNextOnlyForTextAndStartsWithTheLastValues)
{
    view.Search().SetSearch(QStringLiteral("beta"), true, false);
    bool checked = false;
    testing::WhenFindOpens([&checked](frmFind *dialog) {
        checked = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Find"));
        EXPECT_EQ(dialog->txtFind->text(), QStringLiteral("beta"));
        EXPECT_TRUE(dialog->chkWholeWord->isChecked());
        EXPECT_FALSE(dialog->chkMatchCase->isChecked());
        EXPECT_TRUE(dialog->cmdFind->isEnabled());
        // Blanks alone do not count as a search text, so the Find button goes off.
        dialog->txtFind->setText(QStringLiteral("   "));
        EXPECT_FALSE(dialog->cmdFind->isEnabled());
        QTest::keyClick(dialog->txtFind, Qt::Key_Return); // the default button is off
        EXPECT_TRUE(dialog->isVisible());
        dialog->txtFind->setText(QStringLiteral(" x"));
        EXPECT_TRUE(dialog->cmdFind->isEnabled());
        QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
    });
    host.Click(cmdResultFind);
    // The checks sit in the handler, so without this one the test would pass even if the dialog
    // never opened.
    EXPECT_TRUE(checked);
    EXPECT_EQ(view.Search().SearchText(), QStringLiteral("beta"));
}

TEST_F(ResultViewTest, KeysDoNothingWithoutACommandList)
{
    view.Search().SetSearch(QStringLiteral("beta"), false, false);
    view.SetCommandList(nullptr);
    view.txtResult()->SetSelStart(0);
    F3();
    QTest::keyClick(view.txtResult(), Qt::Key_F, Qt::ControlModifier); // consumed, no dialog
    // Nothing got selected, so neither key started the stored search for "beta".
    EXPECT_EQ(SelLength(), 0);
    EXPECT_EQ(view.Text(), QStringLiteral("alpha beta\nAlpha gamma alphabet\nalpha"));
}

TEST_F(ResultViewTest, CopyTakesTheSelectionOrTheWholeText)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // No selection yet, so the whole text is copied. Later, start 6 and length 4 select just
    // "beta".
    host.Click(cmdResultCopy);
    EXPECT_EQ(clipboard->text(), view.Text());
    view.txtResult()->SetSelStart(6);
    view.txtResult()->SetSelLength(4);
    host.Click(cmdResultCopy);
    EXPECT_EQ(clipboard->text(), QStringLiteral("beta"));
}

TEST_F(ResultViewTest, ResetEmptiesTextCaptionAndPictureButKeepsTheSearch)
{
    EXPECT_EQ(host.commandList->CommandItems()->Count(), 3);
    EXPECT_EQ(host.commandList->CommandItems()->Item(2)->Caption(), QStringLiteral("&Find Next"));
    view.SetCaption(QStringLiteral("Load System Tables"));
    view.SetPicture(QPixmap(16, 16));
    view.Search().SetSearch(QStringLiteral("gamma"), false, false);
    // Leaving resets the view; binding it again must find the search for "gamma" intact, which
    // then matches at 4 in the new text.
    host.Leave(view);
    EXPECT_TRUE(view.Text().isEmpty());
    EXPECT_TRUE(view.Caption().isEmpty());
    EXPECT_TRUE(view.Picture().isNull());
    host.Bind(view);
    view.SetText(QStringLiteral("one gamma"));
    host.Click(cmdResultFindNext);
    EXPECT_EQ(SelStart(), 4);
}

} // namespace
} // namespace zemviews
