/*
 * Drives a Filling widget through its public setters and checks the child labels and progress bars
 * it builds, which the fixture finds by object name. Each test gets a fresh widget with a fixed
 * pixel font at a fixed 96 DPI, so that geometry can be compared as exact twips. The first tests
 * pin down the row layout under padding, autosizing, wide fonts and hidden parts. The later ones
 * follow levels, percents and stored properties from the widget into its bars.
 */
#include "controls/status/Filling.h"

#include "controls/status/ProgressBar.h"
#include "platform/com/AutomationError.h"
#include "platform/com/PropertyBag.h"
#include "platform/win/Twips.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

#include <array>

namespace zemstatus {
namespace {

// Twips per pixel at the resolution DpiOverride sets: 1440 twips to the inch / 96 pixels to the
// inch = 15.
constexpr int Tx = 15;

struct DpiOverride
{
    DpiOverride() { platform::win::SetDpiOverride(96, 96); }
    ~DpiOverride() { platform::win::SetDpiOverride(0, 0); }
};

// The size is given in pixels, not points, so it does not vary with the resolution. It is small
// enough for the captions to keep their base width of 795 twips.
QFont NarrowFont()
{
    QFont font;
    font.setPixelSize(8);
    return font;
}

class FillingTest : public ::testing::Test
{
protected:
    FillingTest() { filling.SetFont(NarrowFont()); }

    static QRect Twips(const QWidget *child)
    {
        const QRect r = child->geometry();
        return QRect(r.x() * Tx, r.y() * Tx, r.width() * Tx, r.height() * Tx);
    }
    // findChild yields null for an unknown name and the tests dereference the result directly, so
    // the object names of the children are part of what is tested.
    ProgressBar *Bar(const char *name)
    {
        return filling.findChild<ProgressBar *>(QLatin1StringView(name));
    }
    QLabel *Label(const char *name) { return filling.findChild<QLabel *>(QLatin1StringView(name)); }
    std::array<qint16, 3> Levels(const char *name)
    {
        const ProgressBar *bar = Bar(name);
        return {bar->ColdPercent(), bar->MediumPercent(), bar->HotPercent()};
    }

    // Must stay declared before filling: members are built in order and destroyed in reverse, so
    // the override is in force for the widget's whole life.
    DpiOverride dpi;
    Filling filling;
};

TEST_F(FillingTest, RowsStackCaptionBarAndInformationLine)
{
    EXPECT_EQ(Label("lblData")->text(), QStringLiteral("Data Area:"));
    EXPECT_EQ(Label("lblLog")->text(), QStringLiteral("Log Area:"));
    EXPECT_EQ(Label("lblSessions")->text(), QStringLiteral("Sessions:"));
    const int width = filling.width() * Tx;
    const std::array<std::array<const char *, 3>, 3> rows{
        {{"lblData", "pbrData", "lblDataInfo"},
         {"lblLog", "pbrLog", "lblLogInfo"},
         {"lblSessions", "pbrSessions", "lblSessionsInfo"}}};
    // One row takes 450 twips, or 30 pixels; its information line starts 255 twips below the row's
    // top.
    const std::array<int, 3> tops{0, 450, 900};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i][1]);
        EXPECT_EQ(Twips(Label(rows[i][0])).topLeft(), QPoint(0, tops[i]));
        const QRect bar = Twips(Bar(rows[i][1]));
        EXPECT_EQ(bar.top(), tops[i]);
        // The caption's 795 twips plus a gap of 60, which is 4 pixels.
        EXPECT_EQ(bar.left(), 855);
        EXPECT_EQ(bar.left() + bar.width(), width);
        EXPECT_EQ(Twips(Label(rows[i][2])).top(), tops[i] + 255);
    }
    filling.SetAutosize(dbiAutosizeHeight);
    // Three rows of 450. The width is checked as well because this mode may fit the height only.
    EXPECT_EQ(filling.height() * Tx, 1350);
    EXPECT_EQ(filling.width() * Tx, width);

    filling.SetPadding(60);
    const QRect bar = Twips(Bar("pbrData"));
    EXPECT_EQ(bar.left(), 915);
    // The padding moves the left edge by 60, while the gap at the right comes to 120. The height
    // grows by 120 too, without a further call, as autosizing is already on.
    EXPECT_EQ(width - (bar.left() + bar.width()), 120);
    EXPECT_EQ(bar.top(), 60);
    EXPECT_EQ(filling.height() * Tx, 1350 + 120);
}

TEST_F(FillingTest, CaptionsGrowForAWideFontAndTheBarsMoveAlong)
{
    EXPECT_EQ(Twips(Label("lblLog")).width(), 795);
    QFont wide;
    wide.setPixelSize(30);
    filling.SetFont(wide);
    const QFontMetrics metrics(wide);
    // All three captions are held against the width of this one text, since they share a column
    // and the bars have to line up.
    const int needed = metrics.horizontalAdvance(QStringLiteral("Data Area:"));
    for (const char *caption : {"lblData", "lblLog", "lblSessions"})
        EXPECT_GE(Label(caption)->width(), needed) << caption;
    // The sessions bar starts after the width of the data caption, which shows that the column
    // width is common to the rows.
    EXPECT_EQ(Bar("pbrSessions")->x(), Label("lblData")->width() + 4);
    EXPECT_EQ(Bar("pbrSessions")->x() + Bar("pbrSessions")->width(), filling.width());
}

TEST_F(FillingTest, HiddenValuesStackTheBarsAndLeaveTheHeight)
{
    filling.SetAutosize(dbiAutosizeHeight);
    filling.SetLogVisible(false);
    filling.SetHideValues(true);
    // Without information lines a row shrinks from 450 to 255 twips, so the bars stand at 0, 255
    // and 510. The hidden log bar still takes its row.
    EXPECT_EQ(Twips(Bar("pbrLog")).top(), 255);
    EXPECT_EQ(Twips(Bar("pbrSessions")).top(), 510);
    EXPECT_EQ(filling.height() * Tx, 1350); // laid out, not fitted
    filling.SetRedraw(true);
    // Three rows of 255. The height follows only on SetRedraw, not on SetHideValues.
    EXPECT_EQ(filling.height() * Tx, 765);
    EXPECT_TRUE(Label("lblDataInfo")->isHidden());
    filling.SetHideValues(false);
    for (const char *info : {"lblDataInfo", "lblLogInfo", "lblSessionsInfo"})
        EXPECT_FALSE(Label(info)->isHidden()) << info;
    filling.SetRedraw(true);
    EXPECT_EQ(filling.height() * Tx, 1350);
}

TEST_F(FillingTest, AHiddenLogBarLeavesItsRoomToTheStateText)
{
    filling.SetLogState(QStringLiteral("Log mode: single"));
    filling.SetLogVisible(false);
    EXPECT_FALSE(filling.LogVisible());
    EXPECT_TRUE(Bar("pbrLog")->isHidden());
    EXPECT_TRUE(Label("lblLogInfo")->isHidden());
    EXPECT_FALSE(Label("lblLogState")->isHidden());
    // The state text takes over the bar's exact position, and the sessions row below stays at 900,
    // so hiding the log bar does not close the gap.
    EXPECT_EQ(Twips(Label("lblLogState")).topLeft(), Twips(Bar("pbrLog")).topLeft());
    EXPECT_EQ(Twips(Bar("pbrSessions")).top(), 900);
}

TEST_F(FillingTest, LevelsAndPercentsReachTheBarsThroughTheirSetters)
{
    EXPECT_EQ(Levels("pbrData"), (std::array<qint16, 3>{75, 90, 90}));
    // The arguments are three triples of cold, medium and hot, for data, log and sessions in that
    // order.
    filling.SetLevels(85, 95, 98, 85, 90, 95, 85, 90, 95);
    EXPECT_EQ(Levels("pbrData"), (std::array<qint16, 3>{85, 95, 98}));
    EXPECT_EQ(Levels("pbrLog"), (std::array<qint16, 3>{85, 90, 95}));
    EXPECT_EQ(Levels("pbrSessions"), (std::array<qint16, 3>{85, 90, 95}));
    EXPECT_EQ(filling.Cold(), 0); // the fields stay
    filling.SetCold(50);
    // Lowering cold leaves the other two alone; a bar pushes its neighbours only when a threshold
    // rises above them.
    EXPECT_EQ(Levels("pbrSessions"), (std::array<qint16, 3>{50, 90, 95}));

    // Too large a percent is cut to 100, while -1 is kept because the bar uses it for showing
    // nothing.
    filling.SetDataPercent(250);
    EXPECT_EQ(filling.DataPercent(), 100);
    filling.SetLogPercent(-1);
    EXPECT_EQ(filling.LogPercent(), -1);
    try {
        // 40000 is beyond the 16-bit maximum of 32767, so it must raise error 6 rather than be cut
        // to 100. The stored value then has to be unchanged.
        filling.SetSessionsPercent(40000);
        ADD_FAILURE() << "no overflow";
    } catch (const platform::com::AutomationError &error) {
        EXPECT_EQ(error.Number(), 6);
    }
    EXPECT_EQ(filling.SessionsPercent(), 0);
}

TEST_F(FillingTest, ClearEmptiesTheContentAndKeepsTheSettings)
{
    filling.SetDataPercent(80);
    filling.SetDataInfo(QStringLiteral("80 % of 2 GB"));
    filling.SetSessionsPercent(12);
    filling.SetLogState(QStringLiteral("Log writing off"));
    filling.SetLogVisible(false);
    filling.SetHot(97);
    EXPECT_EQ(Bar("pbrData")->toolTip(), QStringLiteral("80 % of 2 GB"));
    filling.Clear();
    EXPECT_EQ(filling.DataPercent(), 0);
    EXPECT_EQ(filling.SessionsPercent(), 0);
    EXPECT_TRUE(filling.DataInfo().isEmpty());
    EXPECT_EQ(filling.LogState(), QStringLiteral("Log writing off"));
    EXPECT_FALSE(filling.LogVisible());
    // Clear empties the information text but not the tooltip taken from it earlier.
    EXPECT_EQ(Bar("pbrData")->toolTip(), QStringLiteral("80 % of 2 GB"));
    EXPECT_EQ(Bar("pbrLog")->HotPercent(), 97);
}

TEST_F(FillingTest, StoredPropertiesSetTheBarsOnLoading)
{
    platform::com::PropertyBag empty;
    filling.ReadProperties(empty);
    // An empty bag still sets the levels: the loading defaults of 85, 90, 95 differ from the 75,
    // 90, 90 of a newly built widget.
    EXPECT_EQ(Levels("pbrLog"), (std::array<qint16, 3>{85, 90, 95}));
    EXPECT_EQ(Bar("pbrData")->GradientStyle(), pbrGradientStyleBoth);

    filling.SetGradient(false);
    filling.SetDataPercent(33);
    filling.SetSessionsInfo(QStringLiteral("4 of 20"));
    platform::com::PropertyBag bag;
    filling.WriteProperties(bag);
    EXPECT_FALSE(bag.Contains(QStringLiteral("Cold")));
    // A text where a number belongs must not stop the loading: Padding ends up as 0 and the other
    // properties still arrive.
    bag.WriteProperty(QStringLiteral("Padding"), QStringLiteral("wide"));
    Filling copy;
    copy.ReadProperties(bag);
    EXPECT_FALSE(copy.Gradient());
    EXPECT_EQ(copy.findChild<ProgressBar *>(QStringLiteral("pbrSessions"))->GradientStyle(),
              pbrGradientStyleNone);
    EXPECT_EQ(copy.DataPercent(), 33);
    EXPECT_EQ(copy.SessionsInfo(), QStringLiteral("4 of 20"));
    EXPECT_EQ(copy.Padding(), 0);
}

} // namespace
} // namespace zemstatus
