/*
 * Drives one shown button with synthetic mouse and drag events and checks its heights, signals,
 * pixels, registrations and stored properties. The fixture binds the button to a command of a list
 * and records the signals of both in one log, so a test can compare their order as well as their
 * presence. Pixel tests grab the widget and look at fixed coordinates, which hold only for the
 * fixture's metrics, font size and width of 120. googletest builds a new fixture for each test, so
 * the log starts empty.
 */
#include "commands/Button.h"
#include "commands/ButtonItem.h"
#include "commands/LinkedItems.h"
#include "commands/MenuTestFixture_p.h"

#include "platform/com/PropertyBag.h"
#include "platform/win/ScreenMetrics.h"
#include "platform/win/SysColors.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMimeData>

namespace zemcommands {
namespace {

using namespace zemcommands::testing;

// Caption-bar height 19 as the fixed metrics; a button bound to "Open..." logging its own
// events and the list's.
class ButtonTest : public ::testing::Test
{
protected:
    ButtonTest()
    {
        // The metrics go in before the button is built, so that the heights it works out rest on
        // 19 pixels and not on the machine's own caption bar.
        platform::win::ScreenMetrics metrics;
        metrics.captionHeight = 19;
        platform::win::SetScreenMetrics(metrics);
        button = std::make_unique<Button>();
        QFont font = button->font();
        font.setPointSizeF(8.25);
        button->SetFont(font);
        button->SetCommandList(list.get());
        button->SetCommandItem(items.Item(cmdOpen));
        button->resize(120, 40);
        button->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(button.get()));
        QObject::connect(button.get(), &Button::ButtonSelect, [this] { log.append("select"); });
        QObject::connect(button.get(), &Button::ButtonClick, [this] { log.append("click"); });
        QObject::connect(list.get(), &CommandList::ItemSelect, list.get(),
                         [this](CommandItem *item) { log.append(u"list select " + item->Caption()); });
        QObject::connect(list.get(), &CommandList::ItemClick, list.get(),
                         [this](CommandItem *item) { log.append(u"list click " + item->Caption()); });
    }
    // Without this the fixed metrics would carry over into later tests of the same run.
    ~ButtonTest() override { platform::win::ClearScreenMetrics(); }

    // The fixed coordinates in the tests need one image pixel per widget pixel, that is a device
    // pixel ratio of 1.
    QImage Shot() const { return button->grab().toImage(); }

    static bool Uniform(const QImage &shot, QRect area)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shot.pixel(x, y) != shot.pixel(area.topLeft()))
                    return false;
        return true;
    }

    // Members are built in this order and destroyed in reverse: the list needs the images, the
    // reference needs the list, and the button goes before the commands it is bound to.
    std::unique_ptr<platform::controls::ImageList> images = TwoColourImages();
    std::shared_ptr<CommandList> list = EditorCommands(images.get());
    CommandItems &items = *list->CommandItems();
    std::unique_ptr<Button> button;
    QStringList log;
};

TEST_F(ButtonTest, HeightFollowsFontPictureAndCaptionBar)
{
    EXPECT_EQ(button->height(), 23) << "8.25 points + 4 gives 12, raised to 19";
    button->resize(120, 60);
    EXPECT_EQ(button->height(), 23);

    // The font asks for 24 + 4 = 28 and the 16-pixel image for 16 + 4 = 20. The smaller gives the
    // content height, and 4 more make the widget 24 high.
    QFont large = button->font();
    large.setPointSizeF(24);
    button->SetFont(large);
    EXPECT_EQ(button->ContentHeight(), 20) << "against the 16-pixel image control";
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    button->SetPicture(picture);
    EXPECT_EQ(button->ContentHeight(), 20) << "the smaller of picture and font decides";
    EXPECT_EQ(button->height(), 24);
    QPixmap sharp(32, 32); // the same picture for a screen at scale 2
    sharp.fill(Qt::red);
    sharp.setDevicePixelRatio(2);
    button->SetPicture(sharp);
    EXPECT_EQ(button->ContentHeight(), 20);
    EXPECT_EQ(button->height(), 24);
    // With the picture gone the font alone decides: 24 + 4 = 28, and 4 more make 32.
    button->SetPicture(QPixmap());
    EXPECT_EQ(button->height(), 32);
}

TEST_F(ButtonTest, LeftClickRunsTheCommandOthersOnlySelect)
{
    QTest::mouseClick(button.get(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(log, (QStringList{"select", "list select &Open...", "click", "list click &Open..."}));

    log.clear();
    QTest::mouseClick(button.get(), Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_EQ(log, (QStringList{"select", "list select &Open..."})) << "a right-click clicks nothing";

    log.clear();
    QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button->Pressed());
    // The button is 120 wide, so x = 300 lies outside it and the release ends the press without a
    // click.
    QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(300, 10));
    EXPECT_FALSE(button->Pressed());
    EXPECT_EQ(log, (QStringList{"select", "list select &Open..."})) << "an aborted press clicks nothing";

    log.clear();
    // The command drops its events while disabled, before they reach the list; the button's own
    // two signals do not depend on that state.
    items.Item(cmdOpen)->SetEnabled(false);
    QTest::mouseClick(button.get(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(log, (QStringList{"select", "click"})) << "a disabled command raises nothing in the list";
}

TEST_F(ButtonTest, DrawsEdgeImageAndCaptionAsTheCommandIs)
{
    const QColor face = platform::win::GetSysColor(platform::win::COLOR_BTNFACE);
    const QColor text = platform::win::GetSysColor(platform::win::COLOR_BTNTEXT);
    const auto hasColour = [](const QImage &shot, QRect area, QRgb colour) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (shot.pixel(x, y) == colour)
                    return true;
        return false;
    };
    // The image covers x 4 to 19 and y 3 to 18; the text area, x 28 to 117 and y 2 to 20, stays
    // clear of both the image and the drawn edge.
    const QRect imageArea(4, 3, 16, 16);
    const QRect textArea(28, 2, 90, 19);
    QImage shot = Shot();
    EXPECT_EQ(shot.pixel(7, 8), QColor(Qt::darkBlue).rgb()) << "image 1 at (4, 3)";
    EXPECT_TRUE(hasColour(shot, textArea, text.rgb()));

    button->SetCommandItemCaption(false);
    EXPECT_TRUE(Uniform(Shot(), textArea)) << "only the image";
    button->SetCaption(QStringLiteral("Own caption"));
    EXPECT_FALSE(Uniform(Shot(), textArea)) << "its own caption still shows";

    items.Item(cmdOpen)->SetEnabled(false); // pushed to the button at once
    shot = Shot();
    EXPECT_FALSE(hasColour(shot, imageArea, QColor(Qt::darkBlue).rgb()));
    EXPECT_FALSE(hasColour(shot, textArea, text.rgb()));
    EXPECT_FALSE(Uniform(shot, textArea)) << "the embossed caption";

    Button unbound;
    unbound.SetCaption(QStringLiteral("Nothing"));
    unbound.resize(80, 23);
    EXPECT_FALSE(hasColour(unbound.grab().toImage(), QRect(4, 4, 70, 14), text.rgb()));
    EXPECT_EQ(unbound.grab().toImage().pixel(40, 11), face.rgb());
}

TEST_F(ButtonTest, PressDrawsSunkenAndShiftsTheContent)
{
    const QImage up = Shot();
    button->Draw(true);
    const QImage down = Shot();
    // Pressing moves the content 2 pixels right and down, so (9, 10) shows the image pixel that
    // (7, 8) shows when up. The image then starts at (6, 5), which leaves (5, 4) outside it.
    EXPECT_EQ(down.pixel(9, 10), QColor(Qt::darkBlue).rgb()) << "image at (6, 5)";
    EXPECT_NE(down.pixel(5, 4), QColor(Qt::darkBlue).rgb());
    EXPECT_EQ(up.pixel(5, 4), QColor(Qt::darkBlue).rgb());
    EXPECT_NE(up.pixel(0, 0), down.pixel(0, 0));
}

TEST_F(ButtonTest, BindingRegistersWithEveryCommandBound)
{
    button->SetCommandItem(items.Item(cmdSaveAs));
    // Binding another command leaves the earlier registration in place, so both commands count the
    // button.
    EXPECT_EQ(items.Item(cmdOpen)->LinkedItems()->Count(), 1);
    EXPECT_EQ(items.Item(cmdSaveAs)->LinkedItems()->Count(), 1);
    EXPECT_EQ(ErrorNumberOf([&] { button->SetCommandItem(items.Item(cmdSaveAs)); }), 457);
    EXPECT_EQ(button->CommandItem(), items.Item(cmdSaveAs));
}

TEST_F(ButtonTest, DragOverHandsTheHostsEffectBack)
{
    // No state has the value -1, so reading 0 later proves that the handler ran. The direct
    // connection matters because the handler writes through references into the event being
    // handled.
    qint16 lastState = -1;
    QObject::connect(button.get(), &Button::OLEDragOver, button.get(),
                     [&](const QMimeData *, qint32 &effect, qint16 &, qint16 &, float &, float &,
                         qint16 &state) {
                         lastState = state;
                         effect = 0;
                     }, Qt::DirectConnection);
    QMimeData data;
    data.setText(QStringLiteral("x"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(button.get(), &enter);
    EXPECT_EQ(lastState, 0);
    EXPECT_FALSE(enter.isAccepted()) << "the host refused the drop";
}

TEST_F(ButtonTest, PropertiesRoundTripThroughTheBag)
{
    button->SetCaption(QStringLiteral("Instance"));
    button->SetCommandItemCaption(false);
    platform::com::PropertyBag bag;
    button->WriteProperties(bag);
    Button other;
    other.ReadProperties(bag);
    EXPECT_EQ(other.Caption(), QStringLiteral("Instance"));
    EXPECT_FALSE(other.CommandItemCaption());
    EXPECT_TRUE(other.Enabled());
    EXPECT_DOUBLE_EQ(other.font().pointSizeF(), 8.25);

    // A new widget starts enabled, so false here comes from the reading, and true in the other
    // button above comes from the bag. The caption switch just keeps its initial true.
    Button empty;
    empty.ReadProperties(platform::com::PropertyBag());
    EXPECT_FALSE(empty.Enabled()) << "an absent Enabled disables";
    EXPECT_TRUE(empty.CommandItemCaption());
}

} // namespace
} // namespace zemcommands
