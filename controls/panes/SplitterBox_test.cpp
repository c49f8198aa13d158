/*
 * Checks the splitter box from the outside: it splits a box over four labels and compares panel
 * sizes in twips with widget geometry in pixels. Panels are looked up by key, while the percent
 * and hidden strings address them by their place in the collection, root first. The tests call
 * Refresh before they read the geometry, except after a drag, which lays the halves out on
 * release.
 */
#include "controls/panes/SplitterBox.h"

#include "platform/com/AutomationError.h"
#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace zempanes {
namespace {

using platform::com::AutomationError;

// A box over named child controls; 15 twips per pixel.
class SplitterBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the box is made: 1440 twips per inch at 96 dpi give the 15 twips per
        // pixel that the expected values count on.
        platform::win::SetDpiOverride(96, 96);
        box = std::make_unique<SplitterBox>();
        for (const char *name : {"lvwList", "txtInfo", "tvwTree", "picDetail"}) {
            auto *control = new QLabel(QString::fromLatin1(name), box.get());
            // Split refers to a control by this name. The order of the list gives the indexes used
            // below: 0 lvwList, 1 txtInfo, 2 tvwTree, 3 picDetail.
            control->setObjectName(QString::fromLatin1(name));
            control->setMinimumSize(0, 0);
            controls.append(control);
        }
        box->resize(400, 300);
    }
    void TearDown() override
    {
        // Deletes the labels as well, since the box is their parent; the pointers in controls are
        // dead from here on.
        box.reset();
        platform::win::SetDpiOverride(0, 0);
    }

    // The main window's tree: two halves above each other, each split side by side.
    void SplitFourWay()
    {
        // Both halves go without a control because they are split again. Panels join the
        // collection in call order: ROOT, TOP, BOTTOM, TL, TR, BL, BR.
        box->Split(QString(), QString(), 20, 80, QStringLiteral("TOP"), QStringLiteral("BOTTOM"),
                   spbSplitTypeHorizontaly);
        box->Panels()->Item(QStringLiteral("TOP"))
            ->Split(QStringLiteral("lvwList"), QStringLiteral("txtInfo"), 15, 85,
                    QStringLiteral("TL"), QStringLiteral("TR"), spbSplitTypeVerticaly);
        box->Panels()->Item(QStringLiteral("BOTTOM"))
            ->Split(QStringLiteral("tvwTree"), QStringLiteral("picDetail"), 15, 85,
                    QStringLiteral("BL"), QStringLiteral("BR"), spbSplitTypeVerticaly);
    }

    Panel *PanelOf(const char *key) const { return box->Panels()->Item(QString::fromLatin1(key)); }

    std::unique_ptr<SplitterBox> box;
    QList<QWidget *> controls;
};

TEST_F(SplitterBoxTest, PercentStringRoundTripsInCollectionOrder)
{
    SplitFourWay();
    // Three digits per panel: 100 for the root, 020 and 080 for TOP and BOTTOM, then 015 and 085
    // twice.
    EXPECT_EQ(box->PercentString(), QStringLiteral("100020080015085015085"));
    box->SetPercentString(QStringLiteral(" 100030070025075050050 "));
    EXPECT_EQ(box->PercentString(), QStringLiteral("100030070025075050050"));

    // Each case starts from the percents that the one before it left, so the order of the rows
    // matters. A sibling is not adjusted: after 100040 the upper halves stand at 40 and 70.
    const std::pair<const char *, const char *> cases[] = {
        {"", "100030070025075050050"},                  // nothing changes
        {"100040", "100040070025075050050"},            // the leading panels only
        {"100010x90", "100010070025075050050"},         // stops at the first non-number
        {"1000200801", "100020080025075050050"},        // a final single character is ignored
        {"10002008001", "100020080001075050050"},       // a final pair is used
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text);
        box->SetPercentString(QString::fromLatin1(text));
        EXPECT_EQ(box->PercentString(), QString::fromLatin1(expected));
    }
}

TEST_F(SplitterBoxTest, LayoutSharesByPercentAndGivesHiddenHalvesNothing)
{
    box->Split(QStringLiteral("lvwList"), QStringLiteral("txtInfo"), 25, 75, QStringLiteral("A"),
               QStringLiteral("B"), spbSplitTypeVerticaly, 4, 10);
    box->Refresh();
    // 25 percent of 400 * 15 = 6000 twips is 1500, or 100 pixels. The bar takes the next 4, so the
    // second half starts at 104 and keeps 296.
    EXPECT_EQ(PanelOf("A")->Width(), 1500);
    EXPECT_EQ(controls[0]->geometry(), QRect(0, 0, 100, 300));
    EXPECT_EQ(controls[1]->geometry(), QRect(104, 0, 296, 300));

    PanelOf("B")->SetHidden(true);
    box->Refresh();
    EXPECT_EQ(PanelOf("A")->Width(), 400 * 15);
    EXPECT_EQ(box->Panels()->Item(1)->Bar()->Width(), 0);
    EXPECT_FALSE(controls[1]->isVisibleTo(box.get()));

    box->SetHiddenString(QStringLiteral("010"));
    box->Refresh();
    EXPECT_EQ(PanelOf("A")->Width(), 0);
    EXPECT_EQ(PanelOf("B")->Width(), 400 * 15);
    // Flags the root alone, yet both halves then read as hidden too: a hidden panel hides what
    // lies under it.
    box->SetHiddenString(QStringLiteral("1"));
    box->Refresh();
    EXPECT_EQ(box->HiddenString(), QStringLiteral("111"));
    EXPECT_EQ(PanelOf("A")->Width() + PanelOf("B")->Width(), 0);
}

TEST_F(SplitterBoxTest, HiddenStringIgnoresCharactersBeyondThePanels)
{
    box->Split(QStringLiteral("lvwList"), QStringLiteral("txtInfo"), 50, 50, QStringLiteral("A"),
               QStringLiteral("B"));
    box->SetHiddenString(QStringLiteral("0101"));
    EXPECT_EQ(box->HiddenString(), QStringLiteral("010"));
    // The x counts as shown and, unlike in the percent string, does not end the reading: the 0
    // behind it still clears the flag of A.
    box->SetHiddenString(QStringLiteral("x0"));
    EXPECT_EQ(box->HiddenString(), QStringLiteral("000"));
}

TEST_F(SplitterBoxTest, PercentAtTheEndsStillLeavesEachHalfItsMinimum)
{
    box->Split(QStringLiteral("lvwList"), QStringLiteral("txtInfo"), 0, 100, QStringLiteral("A"),
               QStringLiteral("B"), spbSplitTypeHorizontaly, 4, 30);
    box->Refresh();
    EXPECT_EQ(PanelOf("A")->Height(), 30 * 15);
    box->SetPercentString(QStringLiteral("100100000"));
    box->Refresh();
    // The minimum limits the position of the bar, at most 300 - 30 = 270 pixels, which leaves B
    // 300 - 270 - 4 = 26.
    EXPECT_EQ(PanelOf("B")->Height(), 30 * 15 - 4 * 15); // the bar comes out of the second half
    EXPECT_EQ(PanelOf("A")->Height(), 270 * 15);         // the second half stays inside the box
    EXPECT_EQ(PanelOf("B")->Top(), 274 * 15);
    EXPECT_EQ(controls[1]->geometry(), QRect(0, 274, 400, 26));
}

TEST_F(SplitterBoxTest, DraggingABarClampsAtTheMinimumsAndStoresTheNewPercent)
{
    box->Split(QStringLiteral("lvwList"), QStringLiteral("txtInfo"), 50, 50, QStringLiteral("A"),
               QStringLiteral("B"), spbSplitTypeVerticaly, 4, 40);
    // A child counts as visible only while its parents are, so the checks on the tracking bar need
    // a shown box.
    box->show();
    box->Refresh();
    SplitterBar *bar = box->Bar(0);
    ASSERT_EQ(bar->geometry(), QRect(200, 0, 4, 300));
    EXPECT_EQ(bar->cursor().shape(), Qt::SplitHCursor);

    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(2, 50));
    EXPECT_TRUE(box->TrackingBar()->isVisible());
    // Mouse positions are relative to the bar, which was gripped at x 2, so this is a way of 502
    // pixels to the left.
    QTest::mouseMove(bar, QPoint(-500, 50));
    EXPECT_EQ(box->TrackingBar()->x(), 200 - 502); // no limits while moving
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(-500, 50));
    EXPECT_FALSE(box->TrackingBar()->isVisible());
    EXPECT_FALSE(box->IsDragging());
    // The limit takes effect on release: the bar stops at 40 of 400 pixels, which is stored as 10
    // percent, with 90 for the other half.
    EXPECT_EQ(PanelOf("A")->Width(), 40 * 15);
    EXPECT_EQ(controls[1]->geometry().left(), 44);
    EXPECT_EQ(box->PercentString(), QStringLiteral("100010090"));

    // No move event comes in between, so the release alone must set the position. The right limit
    // is 400 - 40 = 360.
    QTest::mousePress(box->Bar(0), Qt::LeftButton, {}, QPoint(2, 50));
    QTest::mouseRelease(box->Bar(0), Qt::LeftButton, {}, QPoint(900, 50));
    EXPECT_EQ(PanelOf("B")->Width(), 40 * 15 - 4 * 15);
    EXPECT_EQ(PanelOf("A")->Width(), 360 * 15);
}

TEST_F(SplitterBoxTest, AWideBoxLaysOutBeyondSixteenBits)
{
    box->resize(3000, 200);
    box->Split(QStringLiteral("lvwList"), QStringLiteral("txtInfo"), 80, 20, QStringLiteral("A"),
               QStringLiteral("B"), spbSplitTypeVerticaly);
    box->Refresh();
    // The box is 3000 * 15 = 45000 twips wide; 80 percent of that is 36000, past the 16-bit limit
    // of 32767.
    EXPECT_EQ(PanelOf("A")->Width(), 36000);
    EXPECT_EQ(PanelOf("B")->Left(), 36060);
    EXPECT_EQ(controls[1]->geometry(), QRect(2404, 0, 596, 200));
    box->show();
    QTest::mousePress(box->Bar(0), Qt::LeftButton, {}, QPoint(2, 10));
    QTest::mouseRelease(box->Bar(0), Qt::LeftButton, {}, QPoint(302, 10));
    // Dragged by 302 - 2 = 300 pixels, the bar stands at 2700 of 3000, hence 90 percent.
    EXPECT_EQ(controls[1]->geometry().left(), 2704);
    EXPECT_EQ(box->PercentString(), QStringLiteral("100090010"));
}

TEST_F(SplitterBoxTest, ControlThatDoesNotFitIsHiddenInsteadOfSqueezed)
{
    controls[0]->setMinimumSize(50, 120);
    box->Split(QStringLiteral("lvwList"), QStringLiteral("txtInfo"), 40, 60, QStringLiteral("A"),
               QStringLiteral("B"), spbSplitTypeHorizontaly, 4);
    box->Refresh();
    EXPECT_FALSE(controls[0]->isVisibleTo(box.get())); // 120 pixels do not fit into 120
    // Raises A to 50 while B stays at 60. A still gets 150 of 300 pixels, so its own percent
    // places the bar and the two need not add up to 100.
    box->SetPercentString(QStringLiteral("100050"));
    box->Refresh();
    EXPECT_TRUE(controls[0]->isVisibleTo(box.get()));
    EXPECT_EQ(controls[0]->geometry(), QRect(0, 0, 400, 150));
}

TEST_F(SplitterBoxTest, UnSplitReturnsTheBoxToItsFirstState)
{
    SplitFourWay();
    EXPECT_EQ(box->BarCount(), 3);
    EXPECT_THROW(box->Split(QStringLiteral("lvwList"), QStringLiteral("txtInfo"), 50, 50),
                 AutomationError);
    EXPECT_EQ(box->Panels()->Count(), 7);
    box->Refresh();
    const QRect placed = controls[0]->geometry();
    box->UnSplit();
    EXPECT_EQ(box->Panels()->Count(), 0);
    EXPECT_EQ(box->BarCount(), 0);
    EXPECT_EQ(box->Bar(1), nullptr);
    // With no panels left there is nothing to lay out, so neither the new width nor Refresh may
    // move the label.
    box->resize(500, 300);
    box->Refresh();
    EXPECT_EQ(controls[0]->geometry(), placed); // controls keep their last place
    box->Split(QStringLiteral("lvwList"), QStringLiteral("txtInfo"), 30, 70);
    EXPECT_EQ(box->PercentString(), QStringLiteral("100030070"));
    EXPECT_THROW(box->Panels()->Item(QStringLiteral("TL")), AutomationError);
    // A panel made on its own belongs to no box and so has no controls among which to find the
    // name.
    Panel orphan;
    EXPECT_THROW(orphan.SetControlName(QStringLiteral("lvwList")), AutomationError);
}

TEST_F(SplitterBoxTest, CaptionBarsAreDrawnForEveryPanelThatShowsOne)
{
    box->resize(600, 360);
    controls[3]->hide(); // picDetail takes no part here
    for (QWidget *control : controls) {
        static_cast<QLabel *>(control)->setFrameShape(QFrame::StyledPanel);
        control->setBackgroundRole(QPalette::Base);
        control->setAutoFillBackground(true);
    }
    box->Split(QStringLiteral("tvwTree"), QString(), 30, 70, QStringLiteral("LEFT"),
               QStringLiteral("RIGHT"), spbSplitTypeVerticaly, 4, 20);
    PanelOf("RIGHT")->Split(QStringLiteral("lvwList"), QStringLiteral("txtInfo"), 60, 40,
                            QStringLiteral("LIST"), QStringLiteral("INFO"),
                            spbSplitTypeHorizontaly, 4, 20);
    for (const auto &[key, text] : {std::pair{"LEFT", "Instances"}, std::pair{"LIST", "Volumes"},
                                    std::pair{"INFO", "Information about the selected volume"}}) {
        PanelOf(key)->SetCaptionShow(true);
        PanelOf(key)->SetCaptionText(QString::fromLatin1(text));
    }
    box->Refresh();
    const QColor shadow = platform::win::GetSysColor(platform::win::COLOR_BTNSHADOW);
    // 30 percent of 600 pixels is 180, and with the bar the LIST caption starts at 184. All
    // captions share one surface, so drawing one must not wipe out another.
    EXPECT_EQ(box->Surface().pixelColor(0, 5).rgb(), shadow.rgb());   // left edge of the first caption
    EXPECT_EQ(box->Surface().pixelColor(184, 5).rgb(), shadow.rgb()); // and of the second, still there
    EXPECT_EQ(controls[2]->geometry(), QRect(0, 18, 180, 342));
    // Renders the widget itself, so the captions must get from the surface to the screen as well.
    const QImage shot = box->grab().toImage();
    EXPECT_EQ(shot.pixelColor(184, 5).rgb(), shadow.rgb());
    if (const QByteArray folder = qgetenv("ZEM_SCREENSHOT_DIR"); !folder.isEmpty())
        shot.save(QString::fromLocal8Bit(folder) + QStringLiteral("/splitter.png"));
}

} // namespace
} // namespace zempanes
