/*
 * Feeds byte strings to the record parser, one well-formed and the others each spoilt in one way:
 * three numbers only, a number above 65535, no line end, no marker. The good record sits between
 * other bytes, as it would in a program file.
 */
#include "platform/shell/Shell.h"

#include <gtest/gtest.h>

namespace platform::shell {
namespace {

TEST(FileVersionTest, ReadsOnlyACompleteRecord)
{
    const QByteArray marker = QByteArray("\x7f") + "ZEMFILE" + "VERSION:";
    const struct
    {
        QByteArray content;
        bool found;
        std::array<quint16, 4> version;
    } cases[] = {
        {"head" + marker + "7.6.0.25\ntail", true, {7, 6, 0, 25}},
        {marker + "7.6.0\n", false, {}},
        {marker + "7.6.0.70000\n", false, {}},
        {marker + "7.6.0.1", false, {}},
        {"no record at all", false, {}},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.content.toStdString());
        std::array<quint16, 4> version{};
        EXPECT_EQ(ParseFileVersion(entry.content, version), entry.found);
        // The numbers count only after a success.
        if (entry.found) {
            EXPECT_EQ(version, entry.version);
        }
    }
}

} // namespace
} // namespace platform::shell
