/*
 * Drives the line reader through real pipes, with the test holding both ends. Text is written
 * before the read starts, so a single thread is enough: the few bytes fit into the pipe's buffer
 * and the write does not wait for a reader.
 */
#include "platform/shell/Shell.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <string>

#include <unistd.h>

namespace platform::shell {
namespace {

struct Pipe
{
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe()
    {
        CloseWriter();
        ::close(fds[0]);
    }
    void Write(const std::string &text) { ASSERT_EQ(::write(fds[1], text.data(), text.size()), ssize_t(text.size())); }
    void CloseWriter()
    {
        // The -1 marks the end as closed, so the destructor can call this again after a test has
        // done so.
        if (fds[1] >= 0)
            ::close(fds[1]);
        fds[1] = -1;
    }
};

TEST(StandardInputTest, TakesTheFirstLineWithoutItsEnd)
{
    const struct
    {
        std::string input;
        // Where the writer stays open, the line end alone must finish the read; without a line
        // end, closing does it.
        bool close;
        std::optional<QString> expected;
    } cases[] = {
        {"secret\n", false, QStringLiteral("secret")},
        {"s3 cr,et\r\nmore\n", false, QStringLiteral("s3 cr,et")},
        {"no line end", true, QStringLiteral("no line end")},
        {"\n", false, std::nullopt},
        {"", true, std::nullopt},
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.input);
        Pipe pipe;
        pipe.Write(entry.input);
        if (entry.close)
            pipe.CloseWriter();
        EXPECT_EQ(ReadLineFromDescriptor(pipe.fds[0], 2000), entry.expected);
    }
}

TEST(StandardInputTest, GivesUpOnASilentInput)
{
    // The writer stays open and unused, so the reader sees neither data nor an end and must run
    // into its timeout.
    Pipe pipe;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(ReadLineFromDescriptor(pipe.fds[0], 200), std::nullopt);
    EXPECT_LT(timer.elapsed(), 2000);
}

} // namespace
} // namespace platform::shell
