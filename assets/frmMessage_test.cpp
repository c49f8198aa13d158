/*
 * Runs Resource::Message with real modal dialogs and checks results, sizes, positions and icons.
 * Since Message blocks, the fixture's Show queues a callback beforehand; it fires inside the
 * dialog's event loop, records size and title, and runs an action that has to close the dialog, or
 * the call doesn't return. Click, Key and CloseBox build the common actions, while other tests
 * pass lambdas that copy out geometry or pixmaps first. Sizes are compared in twips at 15 per
 * pixel.
 */
#include "assets/frmMessage.h"

#include "assets/Resource.h"
#include "controls/label/Label.h"
#include "controls/label/LabelMarkup.h"
#include "platform/com/AutomationError.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/win/Twips.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <functional>

namespace zemassets {
namespace {

using DialogAction = std::function<void(QDialog &)>;

// Compares the raw text, so the caption must include its ampersand. Hidden buttons are found too,
// which is why Click also checks visibility; an unknown caption gives null.
QPushButton *Button(QDialog &dialog, const QString &caption)
{
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        if (button->text() == caption)
            return button;
    }
    return nullptr;
}

class MessageTest : public ::testing::Test
{
protected:
    // Shows the message and runs the action on the shown dialog; the size seen is kept.
    int Show(const QString &text, int image, int buttons, DialogAction action)
    {
        // Stays false if the callback finds no modal dialog, so a test can't pass without its
        // action having run.
        bool acted = false;
        // Must be queued before Message is called: the zero timer fires only once the dialog's own
        // event loop is running.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            acted = true;
            // Turns pixels into twips with the fixed scale of 15, so the bounds in the tests can
            // be written in the dialog's own unit.
            innerWidth = dialog->width() * 15;
            innerHeight = dialog->height() * 15;
            caption = dialog->windowTitle();
            action(*dialog);
        });
        const int result = resource.Message(text, image, buttons, QStringLiteral("Zemwork"));
        EXPECT_TRUE(acted);
        return result;
    }

    // The lambda keeps just the pointer, so the caption must outlive it, as a string literal does.
    static DialogAction Click(const char *caption)
    {
        return [caption](QDialog &dialog) {
            QPushButton *button = Button(dialog, QString::fromLatin1(caption));
            ASSERT_TRUE(button && button->isVisible()) << caption;
            QTest::mouseClick(button, Qt::LeftButton);
        };
    }
    // Sends the key to the focused widget, as real typing would, which lets Enter reach the button
    // that Message focused. The dialog itself gets the key when nothing has the focus.
    static DialogAction Key(Qt::Key key)
    {
        return [key](QDialog &dialog) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dialog, key); };
    }
    // close() sends a close event, which QDialog turns into reject(), the same path as the title
    // bar's button.
    static DialogAction CloseBox()
    {
        return [](QDialog &dialog) { dialog.close(); };
    }

    Resource resource;
    qint32 innerWidth = 0;
    qint32 innerHeight = 0;
    QString caption;
};

TEST_F(MessageTest, ButtonsKeysAndCloseBoxGiveTheirResults)
{
    // The twips figures in these tests hold only at this scale, so a different one stops the test
    // here.
    ASSERT_EQ(platform::win::TwipsPerPixelX(), 15);
    // One row per way of closing. The rows to watch are the dismissals: Yes/No answers No, while a
    // lone OK answers Cancel although it has no such button.
    const struct
    {
        int buttons;
        DialogAction action;
        int expected;
        const char *what;
    } cases[] = {
        {zemResMsgBtnOK, Click("&OK"), zemResMsgReturnOK, "OK"},
        {zemResMsgBtnOKCancel, Click("&Cancel"), zemResMsgReturnCancel, "OK/Cancel: Cancel"},
        {zemResMsgBtnYesNo, Click("&Yes"), zemResMsgReturnYes, "Yes/No: Yes"},
        {zemResMsgBtnYesNo, Click("&No"), zemResMsgReturnNo, "Yes/No: No"},
        {zemResMsgBtnYesNoCancel, Click("&No"), zemResMsgReturnNo, "Yes/No/Cancel: No"},
        {zemResMsgBtnYesNo, Key(Qt::Key_Return), zemResMsgReturnYes, "Yes/No: Enter"},
        {zemResMsgBtnYesNo, Key(Qt::Key_Escape), zemResMsgReturnNo, "Yes/No: Esc"},
        {zemResMsgBtnYesNo, CloseBox(), zemResMsgReturnNo, "Yes/No: close box"},
        {zemResMsgBtnOKCancel, Key(Qt::Key_Escape), zemResMsgReturnCancel, "OK/Cancel: Esc"},
        {zemResMsgBtnYesNoCancel, Key(Qt::Key_Escape), zemResMsgReturnCancel, "YNC: Esc"},
        {zemResMsgBtnYesNoCancel, CloseBox(), zemResMsgReturnCancel, "YNC: close box"},
        {zemResMsgBtnOK, Key(Qt::Key_Return), zemResMsgReturnOK, "OK: Enter"},
        {zemResMsgBtnOK, CloseBox(), zemResMsgReturnCancel, "OK: close box"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(Show("Continue?", zemResMsgImgQuestion, test.buttons, test.action),
                  test.expected);
        EXPECT_EQ(caption, "Zemwork");
    }
}

TEST_F(MessageTest, SizesItselfToTheTextWithinItsBounds)
{
    // Button row widths: 1035 + 2 * 240 = 1515 for one button, 2 * 1035 + 120 + 2 * 240 = 2670 for
    // two, 3 * 1035 + 2 * 120 + 2 * 240 = 3825 for three.
    const std::pair<int, qint32> minimums[] = {
        {zemResMsgBtnOK, 1515},
        {zemResMsgBtnOKCancel, 2670},
        {zemResMsgBtnYesNo, 2670},
        {zemResMsgBtnYesNoCancel, 3825},
    };
    for (const auto &[buttons, minimum] : minimums) {
        SCOPED_TRACE(buttons);
        // Image 0 still reserves 330 twips, so the text side needs 1050 plus the width of the
        // word, usually less than the button row.
        Show("Hi", 0, buttons, CloseBox());
        EXPECT_GE(innerWidth, minimum);
        EXPECT_LT(innerWidth, minimum + 600); // a short word adds no more than its width
        EXPECT_LT(innerHeight, 1650);         // one line: no empty room below it
    }
    // 600 characters with spaces have to wrap, so the width ends somewhat below the limit,
    // depending on where the words break, and the height grows.
    QString longText;
    for (int word = 0; word < 120; ++word)
        longText += QStringLiteral("word ");
    Show(longText, zemResMsgImgInfo, zemResMsgBtnOK, CloseBox());
    EXPECT_LE(innerWidth, 6135);
    EXPECT_GT(innerWidth, 5000);
    EXPECT_GT(innerHeight, 2790);
    // Without spaces there is no word boundary to wrap at, so the width must hit the limit
    // exactly. 6135 is 409 whole pixels, so rounding up adds nothing.
    Show(QString(200, u'W'), zemResMsgImgInfo, zemResMsgBtnOK, CloseBox());
    EXPECT_EQ(innerWidth, 6135);
}

TEST_F(MessageTest, TheBoxFitsItsTextAndImageWithTheMarginsOnly)
{
    const auto lines = [](int count) {
        QStringList text;
        for (int line = 1; line <= count; ++line)
            text << QStringLiteral("Line %1 of the message.").arg(line);
        return text.join(QStringLiteral("<br>"));
    };
    int oneLineHeight = 0;
    // 1 must come first: its pass sets oneLineHeight, which the other two are measured against.
    for (const int count : {1, 2, 6}) {
        SCOPED_TRACE(count);
        QRect image;
        QRect text;
        QRect button;
        int height = 0;
        // The geometry is copied out while the dialog is still open, and the checks follow after
        // Show has returned.
        Show(lines(count), zemResMsgImgWarning, zemResMsgBtnOK, [&](QDialog &dialog) {
            image = dialog.findChild<QLabel *>()->geometry();
            text = dialog.findChild<zemlabel::Label *>()->geometry();
            button = Button(dialog, QStringLiteral("&OK"))->geometry();
            height = dialog.height();
            dialog.close();
        });
        constexpr int Margin = 240 / 15;
        EXPECT_EQ(image.top(), Margin);
        EXPECT_EQ(button.top(), Margin + std::max(image.height(), text.height()) + Margin);
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1.
        EXPECT_EQ(height, button.bottom() + 1 + Margin);
        if (count == 1) {
            oneLineHeight = text.height();
            EXPECT_LT(text.height(), image.height());
            // One pixel of play, because halving the spare height and converting to pixels both
            // round down.
            EXPECT_LE(std::abs(text.center().y() - image.center().y()), 1); // beside its middle
        } else {
            // The tolerance grows with the number of lines: with a 13-pixel line, six lines may
            // take from 54 up to 101 pixels.
            EXPECT_GE(text.height(), count * (oneLineHeight - 4));
            EXPECT_LT(text.height(), count * (oneLineHeight + 4));
        }
    }
}

// The share of the image's strongly coloured pixels whose hue is within the range.
double HueShare(const QImage &image, int fromHue, int toHue)
{
    int coloured = 0;
    int inRange = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Leaves out see-through, greyish and dark pixels, so smoothed edges and white or
            // black marks don't dilute the share.
            if (colour.alpha() < 200 || colour.hsvSaturation() < 128 || colour.value() < 96)
                continue;
            ++coloured;
            const int hue = colour.hsvHue();
            // A range with fromHue above toHue runs through 0: from 340 to 10, hues 350 and 5
            // count and 180 doesn't.
            inRange += (fromHue <= toHue ? hue >= fromHue && hue <= toHue
                                         : hue >= fromHue || hue <= toHue) ? 1 : 0;
        }
    }
    // An image without strong colours gives 0, which fails the test's threshold and avoids
    // dividing by zero.
    return coloured == 0 ? 0.0 : double(inRange) / coloured;
}

TEST_F(MessageTest, ShowsTheColouredDialogIconOfEachImageAtDialogSize)
{
    const struct
    {
        int image;
        int fromHue;
        int toHue;
        const char *what;
    } cases[] = {
        {zemResMsgImgInfo, 190, 230, "information: blue"},
        {zemResMsgImgQuestion, 260, 300, "question: purple"},
        {zemResMsgImgWarning, 25, 50, "warning: orange"},
        {zemResMsgImgError, 340, 10, "error: red"},
        {zemResMsgImgCritical, 340, 10, "critical: red"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        QPixmap shown;
        int iconSize = 0;
        Show("Message", test.image, zemResMsgBtnOK, [&](QDialog &dialog) {
            shown = dialog.findChild<QLabel *>()->pixmap();
            // The same style metric that Message asks for, so the expected size follows the
            // running style.
            iconSize = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
            dialog.close();
        });
        ASSERT_FALSE(shown.isNull());
        EXPECT_GE(iconSize, 32);
        // Compares logical sizes: on a screen with ratio 2, a 64-pixel pixmap counts as 32.
        EXPECT_EQ(shown.deviceIndependentSize().toSize(), QSize(iconSize, iconSize));
        EXPECT_GT(HueShare(shown.toImage(), test.fromHue, test.toHue), 0.8);
    }
}

TEST_F(MessageTest, CentresTheButtonsOfEachSet)
{
    QList<QRect> places;
    Show("Save the changes?", zemResMsgImgWarning, zemResMsgBtnYesNoCancel, [&](QDialog &dialog) {
        for (const char *name : {"&Yes", "&No", "&Cancel"})
            places << Button(dialog, QString::fromLatin1(name))->geometry();
        dialog.close();
    });
    ASSERT_EQ(places.size(), 3);
    // Integer centres round down for an odd width: a 69-pixel button at 93 has centre 127, and 127
    // * 2 + 1 = 255 pixels, the 3825-twip window.
    EXPECT_EQ(places[1].center().x() * 2 + 1, innerWidth / 15);
    // right() is the last pixel inside, so with neighbours at 16 to 84 and 93 the gap is 93 - 84 -
    // 1 = 8.
    EXPECT_EQ(places[1].left() - places[0].right() - 1, 120 / 15);
    EXPECT_EQ(places[2].left() - places[1].right() - 1, 120 / 15);
}

TEST_F(MessageTest, ImageZeroShowsTheDialogAndOtherBadImagesFail)
{
    EXPECT_EQ(Show("No image", 0, zemResMsgBtnOK, Click("&OK")), zemResMsgReturnOK);
    // Called directly rather than through Show, as the exception comes before any dialog whose
    // loop could run the queued callback.
    EXPECT_THROW(resource.Message("Bad image", 6), platform::com::AutomationError);
}

TEST_F(MessageTest, RendersAShortAndALongMessage)
{
    // The variable picks the output folder; otherwise the pictures go below the test home. Only
    // the saving is checked, the look is left to the eye.
    const QString folder = qEnvironmentVariable("ZEM_SCREENSHOT_DIR",
                                                platform::testing::TestHome() + "/screens");
    QDir().mkpath(folder);
    const auto grab = [&](const QString &file) {
        // The file name is captured by value, because the action runs after grab has returned.
        return [file](QDialog &dialog) {
            EXPECT_TRUE(dialog.grab().save(file));
            dialog.close();
        };
    };
    const std::pair<int, const char *> images[] = {
        {zemResMsgImgInfo, "info"},   {zemResMsgImgQuestion, "question"},
        {zemResMsgImgWarning, "warning"}, {zemResMsgImgError, "error"},
        {zemResMsgImgCritical, "critical"}};
    for (const auto &[image, name] : images)
        Show("The database instance <b>ZEMDB</b> is online.", image, zemResMsgBtnOK,
             grab(folder + "/message-" + name + ".png"));
    Show("The database instance <b>ZEMDB</b> is online.", zemResMsgImgInfo, zemResMsgBtnOK,
         grab(folder + "/message-short.png"));
    // The server's answer contains angle brackets, so it goes through Literal, while the breaks
    // around it remain mark-up.
    Show("The backup could not be saved to the medium. The server answered:<br><br>"
             + zemlabel::LabelMarkup::Literal(u"-24100 <ERR_ZEMLIB> file \"/var/backup/data<1>\" "
                                              u"is locked by another session")
             + "<br><br>Do you want to choose another medium and try again?",
         zemResMsgImgError, zemResMsgBtnYesNoCancel, grab(folder + "/message-long.png"));
}

} // namespace
} // namespace zemassets
