/*
 * Tests how the property bag drops default values and how it restores its bytes, and also the
 * marker value for a missing argument. The restore tests feed damaged bytes to a filled bag and to
 * an empty one and expect neither to change.
 */
#include "platform/com/PropertyBag.h"

#include "platform/com/Missing.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QIODevice>

namespace platform::com {
namespace {

TEST(PropertyBagTest, ValuesEqualToTheirDefaultAreNotStored)
{
    PropertyBag bag;
    bag.WriteProperty("Caption", QStringLiteral("Hello"), QString());
    bag.WriteProperty("Width", 100, 100);
    bag.WriteProperty("Enabled", false, true);
    // Caption and Enabled are stored; Width was written equal to its default of 100.
    EXPECT_EQ(bag.Count(), 2);
    EXPECT_EQ(bag.ReadProperty("caption", "none").toString(), "Hello");
    // The reader's own default comes back, not the 100 given when writing.
    EXPECT_EQ(bag.ReadProperty("Width", 250).toInt(), 250);
    EXPECT_EQ(bag.ReadProperty("Enabled", true).toBool(), false);

    bag.WriteProperty("CAPTION", QString(), QString()); // back to its default: removed
    EXPECT_FALSE(bag.Contains("Caption"));
    bag.WriteProperty("width", 101, 100);
    EXPECT_EQ(bag.ReadProperty("Width", 100).toInt(), 101);
    EXPECT_EQ(bag.Count(), 2);
}

TEST(PropertyBagTest, ContentsRoundTripAndBadContentsChangeNothing)
{
    PropertyBag bag;
    // With no default given, the default is an invalid QVariant, so any valid value is stored.
    bag.WriteProperty("Caption", QStringLiteral("Zemwork"));
    bag.WriteProperty("Size", 2.5);
    bag.WriteProperty("List", QStringList({"a", "b"}));
    const QByteArray contents = bag.Contents();

    PropertyBag restored;
    ASSERT_TRUE(restored.SetContents(contents));
    EXPECT_EQ(restored.Count(), 3);
    EXPECT_EQ(restored.ReadProperty("caption").toString(), "Zemwork");
    EXPECT_EQ(restored.ReadProperty("Size").toDouble(), 2.5);
    EXPECT_EQ(restored.ReadProperty("List").toStringList(), QStringList({"a", "b"}));

    QByteArray extra = contents;
    extra.append('x');
    // In order: no header at all, a wrong magic number, a last string cut short, and one byte too
    // many after a complete bag.
    const QByteArray broken[]
        = {QByteArray(), QByteArray("not a bag"), contents.left(contents.size() - 3), extra};
    for (const QByteArray &bad : broken) {
        // Shown as hex because the bytes are not readable text.
        SCOPED_TRACE(bad.toHex().toStdString());
        EXPECT_FALSE(restored.SetContents(bad));
        EXPECT_EQ(restored.Count(), 3);
        EXPECT_EQ(restored.ReadProperty("Caption").toString(), "Zemwork");
    }
}

TEST(PropertyBagTest, AHugeCountWithoutDataIsRejected)
{
    QByteArray contents;
    QDataStream stream(&contents, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    // The header is valid but announces 4294967295 entries; the first read past the end must stop
    // the loading.
    stream << quint32(0x5a504247) << quint16(1) << quint32(0xFFFFFFFF);
    PropertyBag bag;
    EXPECT_FALSE(bag.SetContents(contents));
    EXPECT_EQ(bag.Count(), 0);
}

TEST(MissingTest, TheMarkerIsNeitherEmptyNorAnyOtherValue)
{
    EXPECT_TRUE(IsMissing(MissingValue()));
    EXPECT_FALSE(IsMissing(QVariant()));
    EXPECT_FALSE(IsMissing(QVariant(0)));
    EXPECT_FALSE(IsMissing(QVariant(QString())));
    // The marker is a valid QVariant, which is what sets it apart from an empty one.
    EXPECT_TRUE(MissingValue().isValid());
    EXPECT_EQ(MissingValue(), MissingValue());
    EXPECT_NE(MissingValue(), QVariant());
}

} // namespace
} // namespace platform::com
