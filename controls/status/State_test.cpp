/*
 * Checks the layout of the state display by the geometry of its child labels, converted from
 * pixels to twips. The fixture fixes the resolution at 96 dpi, so the expected positions can be
 * written as plain sums of margin, label height, gap and icon size. The later tests turn to
 * fitting, to changes made while redrawing is off, and to storing and loading.
 */
#include "controls/status/State.h"

#include "platform/com/PropertyBag.h"
#include "platform/win/Twips.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>

namespace zemstatus {
namespace {

// Twips per pixel at 96 dpi: 1440 / 96.
constexpr int Tx = 15;

class StateTest : public ::testing::Test
{
protected:
    // Set before a test creates its control, so the control's own conversions agree with Tx. The
    // destructor takes the 96 dpi away again, so that they do not carry over into other tests.
    StateTest() { platform::win::SetDpiOverride(96, 96); }
    ~StateTest() override { platform::win::SetDpiOverride(0, 0); }

    // One factor serves both directions, since the fixture sets the same resolution for both.
    static QRect Twips(const QWidget *child)
    {
        const QRect r = child->geometry();
        return QRect(r.x() * Tx, r.y() * Tx, r.width() * Tx, r.height() * Tx);
    }
    // Looks the label up by the object name that the control's constructor gave it; renaming a
    // label there breaks these tests.
    QLabel *Child(State &state, const char *name)
    {
        return state.findChild<QLabel *>(QLatin1StringView(name));
    }
};

TEST_F(StateTest, TheMarginIsThePaddingAndTheBorder)
{
    // The margin is the padding of 60 plus the border's width: none adds 0, the default border 2
    // pixels or 30 twips, and the single and soft ones 1 pixel or 15.
    const std::array<std::pair<qint32, int>, 4> cases{{{dbiBorderStyleNone, 60},
                                                       {dbiBorderStyleDefault, 90},
                                                       {dbiBorderStyleSingle, 75},
                                                       {dbiBorderStyleSoft, 75}}};
    for (const auto &[style, margin] : cases) {
        SCOPED_TRACE(style);
        State state;
        state.SetIcon(QPixmap(32, 32));
        state.SetPadding(60);
        state.SetBorderStyle(style);
        const QRect name = Twips(Child(state, "lblName"));
        EXPECT_EQ(name.topLeft(), QPoint(margin, margin));
        EXPECT_EQ(name.width(), 1560 - 2 * margin);
        const QRect icon = Twips(Child(state, "imgIcon"));
        EXPECT_EQ(icon.top(), margin + 195 + 90);
        // QRect::bottom() is the last row inside the rectangle, hence the 1 added before the gap
        // of 90.
        EXPECT_EQ(Twips(Child(state, "lblState")).top(), icon.bottom() + 1 + 90);
    }
}

TEST_F(StateTest, HiddenPartsTakeNoRoom)
{
    State state;
    state.SetIcon(QPixmap(32, 32));
    state.SetAutosize(dbiAutosizeHeight);
    // There is no border or padding here, so the sum consists of the labels, the icon and the two
    // gaps. Later the icon's 480 alone remain.
    EXPECT_EQ(state.height() * Tx, 195 + 90 + 480 + 90 + 195);
    state.SetShowCaption(false);
    state.SetShowState(false);
    EXPECT_EQ(Twips(Child(state, "imgIcon")).top(), 0);
    EXPECT_EQ(state.height() * Tx, 480);
    // isHidden() tells whether the label itself was hidden. isVisible() would be false in any
    // case, since the control is not shown.
    EXPECT_TRUE(Child(state, "lblName")->isHidden());
}

TEST_F(StateTest, IconFollowsTheAlignmentAndNeverLeavesTheLeftEdge)
{
    State state;
    state.SetIcon(QPixmap(32, 32));
    state.SetPadding(30);
    // The last case, 7, is no defined alignment; the icon then stands at 0 and not at the padding
    // of 30.
    const std::array<std::pair<qint32, int>, 4> cases{{{dbiAlignmentLeft, 30},
                                                       {dbiAlignmentRight, 1560 - 480 - 30},
                                                       {dbiAlignmentCenter, (1560 - 480) / 2},
                                                       {7, 0}}};
    for (const auto &[alignment, left] : cases) {
        SCOPED_TRACE(alignment);
        state.SetAlignment(alignment);
        EXPECT_EQ(Twips(Child(state, "imgIcon")).left(), left);
    }
    state.SetAlignment(dbiAlignmentRight);
    // 200 pixels are 3000 twips, so right alignment would put the icon at 1560 - 3000 - 30, far
    // left of the edge.
    state.SetIcon(QPixmap(200, 32)); // wider than the control
    EXPECT_EQ(Twips(Child(state, "imgIcon")).left(), 0);
    // Qt holds back the resize event of a hidden widget until it is shown, so the control is shown
    // first. Two pixels are 30 twips, less than the two margins of 60 together, and the label
    // width stops at 0.
    state.show();
    state.resize(2, 60); // narrower than twice the margin
    EXPECT_EQ(Child(state, "lblName")->width(), 0);
}

TEST_F(StateTest, AutosizeWidthTakesTheWidestPartPlusBorderAndPadding)
{
    State state;
    state.SetIcon(QPixmap(32, 32));
    state.SetCaption(QStringLiteral("PROD"));
    state.SetPadding(60);
    state.SetBorderStyle(dbiBorderStyleSingle);
    const int height = state.height();
    state.SetAutosize(dbiAutosizeWidth);
    const int nameWidth = QFontMetrics(state.font()).horizontalAdvance(QStringLiteral("PROD")) * Tx;
    // The border counts once on each side, 2 * 15, and so does the padding, 2 * 60.
    EXPECT_EQ(state.width() * Tx, std::max(nameWidth, 480) + 2 * Tx + 120);
    EXPECT_EQ(state.height(), height);
    // Redrawing is on, so the new text refits the control without a further call.
    state.SetState(QStringLiteral("a rather long state text for this"));
    const int stateWidth = QFontMetrics(state.font()).horizontalAdvance(state.State_()) * Tx;
    EXPECT_EQ(state.width() * Tx, stateWidth + 2 * Tx + 120);
}

TEST_F(StateTest, BatchedChangesFitOnceWhenRedrawReturns)
{
    State state;
    state.SetAutosize(dbiAutosizeBoth);
    const QSize before = state.size();
    int resizes = 0;
    // Resize is sent once per arrangement, so the counter shows how often the control was laid
    // out.
    QObject::connect(&state, &State::Resize, &state, [&resizes] { ++resizes; });
    state.SetRedraw(false);
    state.SetCaption(QStringLiteral("a long instance name"));
    state.SetState(QStringLiteral("ONLINE"));
    EXPECT_EQ(state.size(), before);
    state.SetIcon(QPixmap(32, 32)); // the icon lays out, whatever Redraw says
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(state.size(), before);
    // Makes up for both text changes with one fit and one more arrangement, which brings the
    // counter to 2.
    state.SetRedraw(true);
    EXPECT_NE(state.size(), before);
    EXPECT_EQ(resizes, 2);
    const QSize fitted = state.size();
    state.Clear();
    EXPECT_EQ(state.size(), fitted);
    EXPECT_TRUE(state.Caption().isEmpty());
    EXPECT_TRUE(state.State_().isEmpty());
    EXPECT_TRUE(state.Icon().isNull());
}

TEST_F(StateTest, StoredPropertiesSkipWhatFails)
{
    State state;
    state.SetAlignment(dbiAlignmentCenter);
    state.SetCaption(QStringLiteral("PROD"));
    state.SetShowState(false);
    state.SetPadding(45);
    platform::com::PropertyBag bag;
    state.WriteProperties(bag);
    EXPECT_FALSE(bag.Contains(QStringLiteral("Autosize")));
    // Added after the control has written its own values. The text cannot become a number, so
    // loading passes over this property, keeps the border style at none and still takes the
    // others.
    bag.WriteProperty(QStringLiteral("BorderStyle"), QStringLiteral("thick"));
    State copy;
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.Alignment(), dbiAlignmentCenter);
    EXPECT_EQ(copy.Caption(), QStringLiteral("PROD"));
    EXPECT_FALSE(copy.ShowState());
    EXPECT_EQ(copy.Padding(), 45);
    EXPECT_EQ(copy.BorderStyle(), dbiBorderStyleNone);
}

} // namespace
} // namespace zemstatus
