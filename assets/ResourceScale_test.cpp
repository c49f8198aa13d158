// The resource's pictures and the message dialog on a screen with device pixel ratio 2: drawn
// for the screen's pixels, not at scale 1 and stretched.

#include "assets/Resource.h"

#include "assets/ThemeIcons.h"
#include "platform/controls/ImageList.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

#include <cmath>

namespace zemassets {
namespace {

// Set before the test main creates the application.
const bool ScaleTwo = qputenv("QT_SCALE_FACTOR", "2");

class ResourceScaleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ScaleTwo);
        ASSERT_EQ(qGuiApp->devicePixelRatio(), 2.0);
    }
    // Shows the message, keeps the dialog's picture and saves the dialog as a PNG.
    QPixmap ShowAndGrab(const QString &text, int image, const QString &file)
    {
        QPixmap shown;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = dialog->findChild<QLabel *>()->pixmap();
            const QString folder = qEnvironmentVariable(
                "ZEM_SCREENSHOT_DIR", platform::testing::TestHome() + QStringLiteral("/screens"));
            QDir().mkpath(folder);
            EXPECT_TRUE(dialog->grab().save(folder + u'/' + file));
            dialog->close();
        });
        resource.Message(text, image, zemResMsgBtnOK, QStringLiteral("Zemwork"));
        return shown;
    }

    Resource resource;
};

TEST_F(ResourceScaleTest, PixmapsAreDrawnForTheScreenAndListsKeepTheirSize)
{
    const QPixmap image32 = resource.Image32(zemResImg32Question);
    EXPECT_EQ(image32.devicePixelRatio(), 2.0);
    EXPECT_EQ(image32.size(), QSize(64, 64));
    EXPECT_EQ(image32.deviceIndependentSize().toSize(), QSize(32, 32));
    const QPixmap image16 = resource.Image16(1);
    EXPECT_EQ(image16.deviceIndependentSize().toSize(), QSize(16, 16));
    EXPECT_EQ(image16.size(), QSize(32, 32));
    const QPixmap instance = resource.InstanceIcon(1, zemResBMPInstTypeOLTP, zemResBMPInstStateGreen,
                                                   true, true);
    EXPECT_EQ(instance.size(), QSize(32, 32));
    EXPECT_EQ(instance.devicePixelRatio(), 2.0);
    // The lists and their pictures keep one pixel per picture pixel.
    EXPECT_EQ(resource.ImageList32()->Images().Item(1).Picture().size(), QSize(32, 32));
    EXPECT_EQ(resource.InstancePicture(0, zemResBMPInstTypeOLTP).size(), QSize(32, 32));
}

// How far two pictures of one size differ, as the mean of their channels' differences (0-255).
double Difference(const QImage &a, const QImage &b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                   + std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return sum / (4.0 * left.width() * left.height());
}

TEST_F(ResourceScaleTest, SmallPicturesKeepTheirLookForTheScreensPixels)
{
    // The tree and the lists show the 16-pixel pictures: drawn for twice the pixels, each is
    // the picture of scale 1 made sharper, never another drawing of the icon.
    // A picture the theme cannot draw is a fault here, not a case to pass over.
    ASSERT_FALSE(ThemeFolder().isEmpty()) << "the icon theme is not installed";
    const auto pictures = Image16Pictures();
    ASSERT_FALSE(pictures.empty());
    int others = 0;
    for (int id = 1; id <= int(pictures.size()); ++id) {
        const QImage sharp = resource.Image16(id).toImage();
        const QImage plain = RenderThemePicture(pictures[size_t(id - 1)], 16);
        if (sharp.isNull() || plain.isNull()) {
            ++others;
            ADD_FAILURE() << pictures[size_t(id - 1)].name << " (" << pictures[size_t(id - 1)].icon
                          << ") has no picture" << (sharp.isNull() ? " at scale 2" : "")
                          << (plain.isNull() ? " at scale 1" : "");
            continue;
        }
        const QImage reduced = sharp.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double difference = Difference(reduced, plain);
        if (difference > 12) {
            ++others;
            ADD_FAILURE() << pictures[size_t(id - 1)].name << " (" << pictures[size_t(id - 1)].icon
                          << ") differs by " << difference;
        }
    }
    EXPECT_EQ(others, 0);
}

TEST_F(ResourceScaleTest, TheMessageDialogShowsItsIconInTheScreensPixels)
{
    const struct
    {
        int image;
        const char *file;
    } cases[] = {
        {zemResMsgImgInfo, "message-info-scale2.png"},
        {zemResMsgImgQuestion, "message-question-scale2.png"},
        {zemResMsgImgWarning, "message-warning-scale2.png"},
        {zemResMsgImgError, "message-error-scale2.png"},
        {zemResMsgImgCritical, "message-critical-scale2.png"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.file);
        const QPixmap shown = ShowAndGrab(QStringLiteral("The database instance <b>ZEMDB</b> is online."),
                                          test.image, QString::fromLatin1(test.file));
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.devicePixelRatio(), 2.0);
        EXPECT_EQ(shown.size(), shown.deviceIndependentSize().toSize() * 2);
        EXPECT_GE(shown.deviceIndependentSize().width(), 32);
    }
    ShowAndGrab(QStringLiteral("The backup could not be saved to the medium.<br><br>-24100 "
                               "ERR_ZEMLIB: the file is locked by another session.<br><br>"
                               "Do you want to choose another medium and try again?"),
                zemResMsgImgError, QStringLiteral("message-lines-scale2.png"));
}

} // namespace
} // namespace zemassets
