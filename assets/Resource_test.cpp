/*
 * Checks the numbering of instance entries, the counts and sizes of the image lists, and the
 * pixels of strips and state icons. Tests of entries and pictures share one Resource built on
 * first use, while the colour-depth test builds its own objects under screen metrics it sets and
 * then clears. Pictures are compared with other entries of the same list or with a theme picture
 * rendered on the spot, so no reference images are stored. Counts and many entry numbers are
 * literals, so adding or moving a list entry means changing them here as well.
 */
#include "assets/Resource.h"

#include "assets/ResourceStrips.h"
#include "assets/ThemeIcons.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/ImageList.h"
#include "platform/win/ScreenMetrics.h"

#include <gtest/gtest.h>

#include <QSet>

namespace zemassets {
namespace {

using platform::controls::ImageList;

// One object for the tests that only read; building one renders every picture.
const Resource &Shared()
{
    // Built at the first call, under the screen metrics in force then, and kept until the program
    // ends; a test that needs other metrics must build its own object.
    static const Resource resource;
    return resource;
}

// The number is 21 + 6 x type + state, plus 18 for wait and 36 for hot standby. Type 1, state 3
// with wait gives 21 + 6 + 3 + 18 = 48; type 2, state 5 with both gives 21 + 12 + 5 + 18 + 36 =
// 92, the last entry.
TEST(ResourceTest, InstanceEntryNumbersFollowTheBlocks)
{
    const Resource &resource = Shared();
    EXPECT_EQ(resource.WaitOffset(), 18);
    EXPECT_EQ(resource.HotStandbyOffset(), 36);
    EXPECT_EQ(resource.InstanceID(0, 0), 21);
    EXPECT_EQ(resource.InstanceID(1, 3, true), 48);
    EXPECT_EQ(resource.InstanceID(2, 5, true, true), 92);
    EXPECT_EQ(resource.InstanceID(0, 2, false, true), 59);

    // Setting wait adds 18 and clearing it subtracts 18, but an entry already in the wanted state
    // stays put: 44 with wait remains 44 rather than becoming 62. Entry 15, below the first
    // instance block, is still moved, to 33.
    const std::tuple<int, bool, int> moves[] = {{26, true, 44}, {44, false, 26}, {44, true, 44},
                                                {60, true, 78}, {78, false, 60}, {15, true, 33},
                                                {60, false, 60}, {20, false, 20}};
    for (const auto &[index, wait, expected] : moves) {
        SCOPED_TRACE(index);
        EXPECT_EQ(resource.InstanceIDSetWait(index, wait), expected);
    }
    // Both edges of the blocks are probed: 21 to 38 and 57 to 74 are without wait, 39 to 56 and 75
    // to 92 with it.
    for (int index : {38, 57, 74})
        EXPECT_FALSE(resource.InstanceIDWait(index)) << index;
    for (int index : {39, 56, 75, 92})
        EXPECT_TRUE(resource.InstanceIDWait(index)) << index;
    // The argument counts blocks of 18 here, not instance types, and a block that does not exist
    // gives 0, which is no entry number.
    EXPECT_EQ(resource.InstanceIDFirst(0), 21);
    EXPECT_EQ(resource.InstanceIDFirst(1), 39);
    EXPECT_EQ(resource.InstanceIDFirst(2), 57);
    EXPECT_EQ(resource.InstanceIDFirst(3), 0);
    // The size index is 0 for the 32-pixel list and 1 for the 16-pixel one; any other index must
    // yield null or an empty picture instead of throwing.
    EXPECT_EQ(resource.Instances(2), nullptr);
    EXPECT_TRUE(resource.InstancePicture(2, 0).isNull());
    EXPECT_EQ(resource.Image16ID(zemResImg16Snapshot), 186);
    EXPECT_THROW(resource.Image16ID(40000), platform::com::AutomationError);
}

TEST(ResourceTest, ListsHoldTheirCountsInTheirSizes)
{
    const Resource &resource = Shared();
    const std::tuple<ImageList *, int, int> lists[] = {
        {resource.ImageList16(), 189, 16}, {resource.ImageList32(), 34, 32},
        {resource.ImageList48(), 5, 48},   {resource.Instances(1), 92, 16},
        {resource.Instances(0), 92, 32}};
    for (const auto &[list, count, size] : lists) {
        SCOPED_TRACE(size);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Images().Count(), count);
        EXPECT_EQ(list->ImageWidth(), size);
        EXPECT_EQ(list->MaskColor(), 0xFF00FFu);
    }
    // Both ask for one entry past the end: 190 of 189, and state 6 of type 2 with both flags,
    // which works out as 21 + 12 + 6 + 54 = 93 of 92. Without the flags that state would come to
    // 39, a valid entry of another block.
    EXPECT_THROW(resource.Image16(190), platform::com::AutomationError);
    EXPECT_THROW(resource.InstanceIcon(1, 2, 6, true, true), platform::com::AutomationError);
    EXPECT_EQ(resource.Message16(zemResMsgImgCritical).value<QPixmap>().size(), QSize(16, 15));
    EXPECT_EQ(resource.Message22(zemResMsgImgInfo).value<QPixmap>().size(), QSize(22, 22));
    EXPECT_EQ(resource.ImageWizard().size(), QSize(166, 336));
    EXPECT_EQ(resource.ImageHeader().size(), QSize(118, 59));
    {
        // The header is a band whose columns are each one colour, so the frame's logo is the
        // only picture in it; the watermark's gradient rows are one colour each, not dithered.
        const QImage header = resource.ImageHeader().convertToFormat(QImage::Format_RGB32);
        const QImage watermark = resource.ImageWizard().convertToFormat(QImage::Format_RGB32);
        int mixedColumns = 0;
        // Each column is compared with its own top pixel and counted once at the first difference,
        // so a gradient running from left to right still passes.
        for (int x = 0; x < header.width(); ++x)
            for (int y = 1; y < header.height(); ++y)
                if (header.pixel(x, y) != header.pixel(x, 0)) {
                    ++mixedColumns;
                    break;
                }
        EXPECT_EQ(mixedColumns, 0);
        int mixedRows = 0;
        // Just the top 100 of the 336 rows are compared.
        for (int y = 0; y < 100; ++y)
            for (int x = 1; x < watermark.width(); ++x)
                if (watermark.pixel(x, y) != watermark.pixel(0, y)) {
                    ++mixedRows;
                    break;
                }
        EXPECT_EQ(mixedRows, 0);
        // Without this a watermark filled with a single colour would pass the row check too.
        EXPECT_NE(watermark.pixel(0, 0), watermark.pixel(0, 99));
    }
    // Entries 15 and 16 of the large list are the same folder.
    EXPECT_EQ(resource.InstanceImageListPicture(0, 15), resource.InstanceImageListPicture(0, 16));
    // The small list has two different pictures here, which is why MeantRepeat allows the folder
    // repeat for the large list alone.
    EXPECT_NE(resource.InstanceImageListPicture(1, 15), resource.InstanceImageListPicture(1, 16));
}

// The entry that an entry is meant to repeat, 0 for none: the instance lists copy their
// pictures into the default and "not connected" states and the large list holds the folder
// twice; two names of the small list mean one thing.
int MeantRepeat(const Resource &resource, const ImageList *list, int index)
{
    // The entry returned must come earlier in the list than the index, because the caller compares
    // it with pictures it has already met.
    if (list == resource.ImageList16())
        return index == zemResImg16Propertie ? zemResImg16PROPERTIES
               : index == zemResImg16NewUser ? zemResImg16USER_NEW
                                             : 0;
    if (list == resource.Instances(0) && index == zemResInstImlFolderOpen)
        return zemResInstImlFolder;
    // States 0 and 1 of the three types in the first block repeat entries 1 to 6, two per type.
    // Entry 28 is 7 past 21, so type 1 and state 1, giving 1 x 2 + 1 + 1 = 4. The same states in
    // the later blocks must be pictures of their own.
    if ((list == resource.Instances(0) || list == resource.Instances(1)) && index >= 21
        && index <= 38 && (index - 21) % 6 <= 1)
        return (index - 21) / 6 * 2 + 1 + (index - 21) % 6;
    return 0;
}

TEST(ResourceTest, EveryEntryOfAListIsARealPictureOfItsOwn)
{
    const Resource &resource = Shared();
    for (ImageList *list : {resource.ImageList16(), resource.ImageList32(),
                            resource.ImageList48(), resource.Instances(1), resource.Instances(0)}) {
        SCOPED_TRACE(list->Images().Count());
        // Maps the raw pixels of a picture to the first entry showing them; it starts empty for
        // each list, so equal pictures in different lists do not count as repeats.
        QHash<QByteArray, int> seen;
        for (const auto &entry : list->Images()) {
            const QImage picture = entry->Picture();
            int opaque = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    opaque += picture.pixelColor(x, y).alpha() > 128 ? 1 : 0;
            // Eight pixels more than half opaque are enough, so a sparse icon passes while a blank
            // or merely faint one fails.
            EXPECT_GE(opaque, 8) << "entry " << entry->Index() << " is empty";
            const QByteArray bytes(reinterpret_cast<const char *>(picture.constBits()),
                                   picture.sizeInBytes());
            // A picture not met before looks up as 0, the same value MeantRepeat gives for no
            // repeat, so one comparison catches both an unintended copy and a missing one.
            EXPECT_EQ(seen.value(bytes, 0), MeantRepeat(resource, list, entry->Index()))
                << "entry " << entry->Index();
            if (!seen.contains(bytes))
                seen.insert(bytes, entry->Index());
        }
    }
}

// The cells are drawn on several threads, in the background too: each one must land in its own
// place, at each scale, as the picture drawn here shows it.
TEST(ResourceTest, StripCellsDrawnOnOtherThreadsSitInTheirPlaces)
{
    const qreal scales[] = {1.0, 2.0};
    const int strips[] = {222, 232};
    // Started before any LoadStrip call, so the loads below ask for strips that may still be in
    // the making.
    PreloadStripsInBackground(strips, scales);
    for (const int id : strips) {
        const auto pictures = id == 222 ? Image16Pictures() : Image32Pictures();
        for (const qreal scale : scales) {
            SCOPED_TRACE(id * 10 + int(scale));
            QString error;
            const QImage strip = LoadStrip(id, error, scale);
            ASSERT_FALSE(strip.isNull()) << error.toStdString();
            const int design = id == 222 ? 16 : 32;
            const int size = qRound(design * scale);
            for (size_t cell = 0; cell < pictures.size(); ++cell) {
                // Converted because QImage equality also compares the format; a strip with the
                // same pixels in another format would count as different.
                QImage expected = RenderThemePicture(pictures[cell], size, design).convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < size; ++y)
                    for (int x = 0; x < size; ++x)
                        if (qAlpha(expected.pixel(x, y)) == 0)
                            expected.setPixel(x, y, qRgb(255, 0, 255));
                // Cells run row by row, 20 to a row. At scale 2 the 16-pixel design is 32 pixels
                // wide, so cell 45, counted from 0, sits in column 5 of row 2, at 160, 64.
                const QImage actual = strip.copy(int(cell % 20) * size, int(cell / 20) * size, size, size);
                EXPECT_EQ(actual, expected) << "cell " << cell + 1;
            }
        }
    }
}

TEST(ResourceTest, StateIconsKeepTheInstanceWhereTheMarkIsTransparent)
{
    const Resource &resource = Shared();
    for (int size : {0, 1}) {
        SCOPED_TRACE(size);
        const QImage base = resource.InstanceImageListPicture(size, zemResInstImlAMB);
        const QImage mark = resource.InstanceImageListPicture(size, zemResInstImlRed);
        const QImage red = resource.InstancePicture(size, zemResBMPInstTypeAMB,
                                                    zemResBMPInstStateRed);
        int kept = 0;
        int marked = 0;
        for (int y = 0; y < base.height(); ++y) {
            for (int x = 0; x < base.width(); ++x) {
                // Pixels where the mark is partly transparent are blends of both pictures and are
                // left unchecked.
                if (mark.pixelColor(x, y).alpha() == 0) {
                    EXPECT_EQ(red.pixel(x, y), base.pixel(x, y)) << x << "," << y;
                    ++kept;
                } else if (mark.pixelColor(x, y).alpha() == 255) {
                    EXPECT_EQ(red.pixel(x, y), mark.pixel(x, y)) << x << "," << y;
                    ++marked;
                }
            }
        }
        // The two counts keep the loop from passing on nothing: more than half the instance must
        // show through (over 512 of 1024 pixels at size 0), and the mark must have some opaque
        // pixels.
        EXPECT_GT(kept, base.width() * base.height() / 2);
        EXPECT_GT(marked, 4);
        EXPECT_EQ(resource.InstancePicture(size, 1, 0), base);
        EXPECT_EQ(resource.InstancePicture(size, 1, 1),
                  resource.InstanceImageListPicture(size, zemResInstImlAMBWhite));
    }
}

class LowColourTest : public ::testing::Test
{
protected:
    // The metrics outlive the test that sets them, so they are cleared here, which also happens
    // when an assertion ends the test early.
    void TearDown() override { platform::win::ClearScreenMetrics(); }
};

TEST_F(LowColourTest, EightBitsPerPixelTakeTheSixteenColourStripsAndThe8BitHeader)
{
    platform::win::ScreenMetrics metrics;
    metrics.bitsPerPixel = 8;
    platform::win::SetScreenMetrics(metrics);
    const Resource low;
    EXPECT_TRUE(low.LowColor());
    EXPECT_EQ(low.BitsPerPixel(), 8);
    EXPECT_EQ(low.ImageHeader().format(), QImage::Format_Indexed8);
    // Counts the distinct colours of pixels that are at least partly visible; the transparent
    // background adds none to the limit of 16.
    const auto colours = [](const QImage &picture) {
        QSet<QRgb> found;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y).alpha() > 0)
                    found.insert(picture.pixel(x, y));
        return found.size();
    };
    EXPECT_LE(colours(low.ImageList16()->Images().Item(zemResImg16BACKUP_SAVE).Picture()), 16);
    EXPECT_EQ(low.ImageList16()->Images().Count(), 189);

    metrics.bitsPerPixel = 24;
    platform::win::SetScreenMetrics(metrics);
    // Must be built while low still exists and before its large list is asked for, since the
    // checks below depend on that order.
    const Resource high;
    EXPECT_FALSE(high.LowColor());
    EXPECT_FALSE(low.LowColor()); // library-wide: the last form to load decides
    EXPECT_NE(high.ImageHeader().format(), QImage::Format_Indexed8);
    // The large lists of each form, first asked for now, keep the colours it loaded with.
    EXPECT_LE(colours(low.ImageList32()->Images().Item(zemResImg32Question).Picture()), 16);
    EXPECT_GT(colours(high.ImageList32()->Images().Item(zemResImg32Question).Picture()), 16);
    EXPECT_LE(colours(low.InstancePicture(0, zemResBMPInstTypeOLTP)), 16);
}

} // namespace
} // namespace zemassets
