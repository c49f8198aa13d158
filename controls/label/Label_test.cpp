/*
 * Exercises the label control as a host would: properties loaded from a bag, text set, mouse
 * presses sent, and the result read from its picture, signals and stored properties. Most tests go
 * through Load first, because setting text draws only after the properties have been read. Hot
 * areas are in twips while mouse events are in pixels, so the click tests divide by 15, which
 * assumes a screen of 96 dots per inch.
 */
#include "controls/label/Label.h"

#include "controls/label/LabelMarkup.h"
#include "platform/com/AutomationError.h"
#include "platform/com/PropertyBag.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/win/Twips.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTest>

namespace zemlabel {
namespace {

QFont DialogFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    return font;
}

// A label as a host form loads it: stored flat look and dialog font.
void Load(Label &label)
{
    platform::com::PropertyBag bag;
    bag.WriteProperty("Appearance", 0);
    bag.WriteProperty("Font", QVariant::fromValue(DialogFont()));
    label.ReadProperties(bag);
}

// Blank means a single colour throughout, whatever that colour is, so the test does not depend on
// the background. A picture without pixels also counts as blank.
bool IsBlank(const QImage &picture)
{
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != first)
                return false;
    return true;
}

TEST(LabelTest, DrawsOnlyOnceLoadedAndWhileRedrawIsOn)
{
    Label label;
    label.resize(200, 40);
    label.SetText("Not yet");
    EXPECT_TRUE(IsBlank(label.Picture()));
    // An explicit Refresh draws even though no properties were read.
    label.Refresh();
    EXPECT_FALSE(IsBlank(label.Picture()));

    Label loaded;
    loaded.resize(200, 40);
    Load(loaded);
    loaded.SetRedraw(false);
    loaded.SetText("Stored only");
    EXPECT_TRUE(IsBlank(loaded.Picture()));
    loaded.SetRedraw(true);
    // Turning redraw back on does not draw by itself; the next property change does, and it shows
    // the text stored meanwhile.
    EXPECT_TRUE(IsBlank(loaded.Picture()));
    loaded.SetLineSpace(30);
    EXPECT_FALSE(IsBlank(loaded.Picture()));
}

TEST(LabelTest, PressOnALinkRaisesLinkClickUntilTheTextIsEmpty)
{
    Label label;
    label.resize(300, 40);
    Load(label);
    label.SetText("Press <l here>here</l> please");
    ASSERT_EQ(label.HotAreas().size(), 1);
    const LabelHotArea area = label.HotAreas().at(0);
    // The centre of the area, turned from twips into pixels.
    const QPoint inside((area.left + area.right) / 2 / 15, (area.top + area.bottom) / 2 / 15);
    QSignalSpy links(&label, &Label::LinkClick);
    // A link reacts to the press, here with the right button, without waiting for a release.
    QTest::mousePress(&label, Qt::RightButton, {}, inside);
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links.at(0).at(0).toString(), "here");
    // The second argument is the position of the link in the list of hot areas.
    EXPECT_EQ(links.at(0).at(1).toInt(), 0);
    label.SetText("");
    // The same point must be dead now, because the empty text leaves no hot areas behind.
    QTest::mousePress(&label, Qt::LeftButton, {}, inside);
    EXPECT_EQ(links.count(), 1);
}

TEST(LabelTest, ButtonsShareTheListWithLinks)
{
    Label label;
    label.resize(400, 40);
    Load(label);
    label.SetText("<l a>a</l> <l b>b</l> <btn go>Go</btn>");
    ASSERT_EQ(label.HotAreas().size(), 3);
    const LabelHotArea button = label.HotAreas().at(2);
    QSignalSpy buttons(&label, &Label::ButtonClick);
    const QPoint inside((button.left + button.right) / 2 / 15, (button.top + button.bottom) / 2 / 15);
    QTest::mousePress(&label, Qt::LeftButton, {}, inside);
    // Letting go outside the button does not take the click back.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(1, 1));
    ASSERT_EQ(buttons.count(), 1);
    EXPECT_EQ(buttons.at(0).at(0).toString(), "go");
    // The two links hold positions 0 and 1, so the button reports 2 and not a count of its own.
    EXPECT_EQ(buttons.at(0).at(1).toInt(), 2);
}

TEST(LabelTest, TagsLeaveTheStoredFontAlone)
{
    Label label;
    label.resize(200, 40);
    Load(label);
    label.SetText("<b><i>open bold");
    // The open tags may affect the drawing only. If they reached the stored font, a save and
    // reload would make the whole label bold.
    EXPECT_FALSE(label.Font().bold());
    platform::com::PropertyBag bag;
    label.WriteProperties(bag);
    EXPECT_FALSE(bag.ReadProperty("Font").value<QFont>().bold());
    // A line space that still has its default value is left out of the bag.
    EXPECT_FALSE(bag.Contains("LineSpace"));
    EXPECT_EQ(bag.ReadProperty("Text").toString(), "<b><i>open bold");
}

TEST(LabelTest, StoredEntriesThatCannotBeAppliedAreSkipped)
{
    platform::com::PropertyBag bag;
    bag.WriteProperty("BackColor", "not a colour");
    bag.WriteProperty("LineSpace", 30);
    bag.WriteProperty("Text", "</l>"); // stored without rendering while loading
    Label label;
    EXPECT_NO_THROW(label.ReadProperties(bag));
    // The unusable entry leaves the default, system colour 15, and the entries after it are still
    // read.
    EXPECT_EQ(label.BackColor(), 0x8000000Fu);
    EXPECT_EQ(label.LineSpace(), 30);
    EXPECT_EQ(label.Text(), "</l>");
    EXPECT_THROW(label.Refresh(), platform::com::AutomationError);
}

TEST(LabelTest, LineSpaceDefaultsToThreePixelsOfTheScreen)
{
    platform::win::SetDpiOverride(120, 120); // 12 twips per pixel
    Label label;
    // The override ends before the properties are read, so the expected 36 shows that the default
    // is taken when the label is constructed: 3 pixels * 12 twips. The second label gets 3 * 15 =
    // 45.
    platform::win::SetDpiOverride(0, 0);
    label.ReadProperties(platform::com::PropertyBag());
    EXPECT_EQ(label.LineSpace(), 36);
    EXPECT_EQ(Label().LineSpace(), 45);
}

TEST(LabelTest, AServerTextWithALessThanShowsInFull)
{
    Label plain;
    Label literal;
    for (Label *label : {&plain, &literal}) {
        label->resize(400, 20);
        Load(*label);
    }
    const QString server = QStringLiteral("Value <1000 expected");
    plain.SetText(server);
    literal.SetText(LabelMarkup::Literal(server));
    // In the plain label the less-than sign opens a tag and the rest of the text is lost, leaving
    // little more than "Value ". Literal keeps the sign as text, so the line is more than twice as
    // wide.
    EXPECT_GT(literal.MaxLineWidth(), plain.MaxLineWidth() * 2);
}

// A picture of every element of the mark-up, for looking at.
TEST(LabelTest, RendersEveryElementToAPicture)
{
    Label label;
    label.resize(420, 60);
    Load(label);
    label.SetText(
        "<img 0> <li><b>Bold</b>, <i>italic</i>, <u>underlined</u> and a <l more>link</l>.<br>"
        "<xp 0><fc #C00000>Red text</fc>, <bc #FFFF80>boxed words</bc></bc> and "
        "<btn ok>a button</btn>.<sep><fn Serif>Serif</fn> <fs 12>twelve points</fs><br>"
        "Medium:<xp 72>FILE_01 <xm 12><ym 4>lowered<ym -4><br>"
        + LabelMarkup::Literal(u"Server: <-24100> ERR_ZEMLIB <b>"));
    // The text needs more lines than 60 pixels hold, so the label must have grown.
    EXPECT_GT(label.height(), 60);
    const QString folder = platform::testing::TestHome() + "/screens";
    QDir().mkpath(folder);
    // Only the default folder is created above. A directory given by the variable must already
    // exist, or save returns false and the test fails.
    const QString out = qEnvironmentVariable("ZEM_SCREENSHOT_DIR", folder);
    EXPECT_TRUE(label.grab().save(out + "/label.png"));
}

} // namespace
} // namespace zemlabel
