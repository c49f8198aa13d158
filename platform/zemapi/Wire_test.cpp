/*
 * Checks framing, field splitting and text conversion in memory, without a socket. Encoded frames
 * are fed back through FrameReader, while malformed headers and texts are written out as bytes so
 * that they do not depend on the encoder.
 */
#include "platform/zemapi/Wire.h"

#include <gtest/gtest.h>

#include <string>

namespace zemapi::wire {
namespace {

TEST(WireTest, FramesSurviveByteByByteDelivery)
{
    // The explicit length 5 keeps the NUL and the x after it; without it the string would end at
    // the NUL. The highest sequence number checks that no byte is sign-extended.
    const std::string stream = EncodeFrame(FrameType::Command, 7, "db_state")
                               + EncodeFrame(FrameType::Reply, 0xFFFFFFFF, std::string("OK\n\0x", 5))
                               + EncodeFrame(FrameType::Cancel, 8, "");
    FrameReader reader;
    std::vector<Frame> frames;
    std::string error;
    for (const char byte : stream) {
        reader.Append(&byte, 1);
        Frame frame;
        while (reader.Next(frame, error) == FrameReader::Ready)
            frames.push_back(frame);
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].type, FrameType::Command);
    EXPECT_EQ(frames[0].sequence, 7u);
    EXPECT_EQ(frames[0].payload, "db_state");
    EXPECT_EQ(frames[1].sequence, 0xFFFFFFFFu);
    EXPECT_EQ(frames[1].payload, std::string("OK\n\0x", 5));
    EXPECT_EQ(frames[2].type, FrameType::Cancel);
    EXPECT_TRUE(frames[2].payload.empty());
    EXPECT_EQ(reader.Buffered(), 0u);
}

TEST(WireTest, RejectsOversizedAndUnknownFrames)
{
    // The first length, 0x01000000, is one above MaxPayload. The types 9 and 0 lie on either side
    // of the valid range. No payload follows, so the header alone must cause the refusal.
    const struct
    {
        std::string bytes;
        const char *why;
    } cases[] = {
        {std::string("\x01\x00\x00\x00\x04\x00\x00\x00\x01", 9), "longer than allowed"},
        {std::string("\x00\x00\x00\x00\x09\x00\x00\x00\x01", 9), "unknown frame type"},
        {std::string("\x00\x00\x00\x00\x00\x00\x00\x00\x01", 9), "unknown frame type"},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.why);
        FrameReader reader;
        reader.Append(entry.bytes.data(), entry.bytes.size());
        Frame frame;
        std::string error;
        EXPECT_EQ(reader.Next(frame, error), FrameReader::Malformed);
        EXPECT_NE(error.find(entry.why), std::string::npos) << error;
    }
}

TEST(WireTest, FieldsKeepEmptyParts)
{
    EXPECT_EQ(SplitFields(JoinFields({"ZEM1", "", "/opt", "dbm,a,b"})),
              (std::vector<std::string>{"ZEM1", "", "/opt", "dbm,a,b"}));
    // No bytes at all still mean one empty field.
    EXPECT_EQ(SplitFields(""), (std::vector<std::string>{""}));
}

TEST(WireTest, ConvertsUtf16AndRefusesBrokenText)
{
    const std::u16string text = u"A\u00e4\u20ac\U0001F600z";
    std::string utf8;
    ASSERT_TRUE(Utf16ToUtf8(text, utf8));
    EXPECT_EQ(utf8, "A\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80z");
    std::u16string back;
    ASSERT_TRUE(Utf8ToUtf16(utf8, back));
    EXPECT_EQ(back, text);
    // Six units, as the emoji takes two, against eleven bytes of UTF-8.
    EXPECT_EQ(Utf16Length(utf8), text.size());

    EXPECT_FALSE(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)), utf8));
    EXPECT_FALSE(Utf16ToUtf8(u"x" + std::u16string(1, char16_t(0xDC00)), utf8));
    // In order: two overlong forms, an encoded surrogate, a value above 0x10FFFF, a cut-off
    // sequence and a lone continuation byte.
    for (const std::string bad : {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                                  "\xC3", "\x80"}) {
        SCOPED_TRACE(testing::PrintToString(bad));
        EXPECT_FALSE(Utf8ToUtf16(bad, back));
    }
}

TEST(WireTest, PrefixForUnitsNeverSplitsACharacter)
{
    // The literal is split before c because a hex escape would otherwise take the c as another
    // digit.
    const std::string utf8 = "ab\xF0\x9F\x98\x80" "c"; // a, b, U+1F600 (two units), c
    EXPECT_EQ(Utf8PrefixForUnits(utf8, 2), 2u);
    // A third unit would be half of the emoji, so the prefix stays at two bytes.
    EXPECT_EQ(Utf8PrefixForUnits(utf8, 3), 2u);
    EXPECT_EQ(Utf8PrefixForUnits(utf8, 4), 6u);
    EXPECT_EQ(Utf8PrefixForUnits(utf8, 100), utf8.size());
}

} // namespace
} // namespace zemapi::wire
