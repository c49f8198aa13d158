/*
 * Checks the trace against exact file content, with a clock that the tests advance by hand. The
 * fixture supplies a temporary folder, the log path and the clock value; a trace reads that value
 * through a lambda, so adding to m_now lets time pass without waiting.
 */
#include "pages/clsTrace.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zempages {
namespace {

class clsTraceTest : public ::testing::Test
{
protected:
    // Stamp takes its separator from the default locale, so the expected commas need a fixed one.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
    QStringList Lines() const
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The check on the ending shows that the last line is complete; the split then drops the
        // empty part behind it.
        QString text = QString::fromLocal8Bit(file.readAll());
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_folder;
    // Built from m_folder, which therefore has to be declared first.
    QString m_path = m_folder.filePath(QStringLiteral("trace.log"));
    uint32_t m_now = 4000000000u; // wraps during the test
};

TEST_F(clsTraceTest, WritesTimedIndentedLinesAndSectionDurations)
{
    clsTrace trace([this] { return m_now; });
    EXPECT_TRUE(trace.Text(QStringLiteral("early")));
    EXPECT_TRUE(trace.StopLogging());
    EXPECT_FALSE(QFile::exists(m_path)); // nothing before the start

    ASSERT_TRUE(trace.StartLogging(m_path));
    m_now += 1200;
    ASSERT_TRUE(trace.Push(QStringLiteral("Fill")));
    m_now += 100;
    ASSERT_TRUE(trace.Text(QStringLiteral("rows")));
    m_now += 150;
    ASSERT_TRUE(trace.Pop(QStringLiteral("Fill")));
    // This step takes the 32-bit clock past its end, yet the last stamp has to be 1,450 +
    // 300,000,000 = 300,001,450.
    m_now += 300000000u;
    ASSERT_TRUE(trace.StopLogging());
    // The one section is already closed, so the depth is 0 and Pop fails; the list below shows
    // that it wrote no line either.
    EXPECT_FALSE(trace.Pop(QStringLiteral("none open")));
    EXPECT_FALSE(trace.LastError().isEmpty());

    EXPECT_EQ(Lines(), (QStringList{
                           "[00,000,000]           Beginning",
                           "[00,001,200]             > Fill",
                           "[00,001,300]            rows",
                           "[00,001,450][00,000,250] < Fill",
                           "[300,001,450]           Ending",
                       }));

    // A second start appends and counts from 0 again.
    ASSERT_TRUE(trace.StartLogging(m_path));
    // Five lines of the first run and the new opening line.
    EXPECT_EQ(Lines().size(), 6);
    EXPECT_EQ(Lines().last(), QStringLiteral("[00,000,000]           Beginning"));
}

TEST_F(clsTraceTest, FailsWithoutAFileAndBeyondTheDeepestSection)
{
    clsTrace unstarted([this] { return m_now; });
    // Push fails here for want of a file name, Pop because no section is open.
    EXPECT_FALSE(unstarted.Push(QStringLiteral("x")));
    EXPECT_FALSE(unstarted.Pop(QStringLiteral("x")));

    clsTrace trace([this] { return m_now; });
    ASSERT_TRUE(trace.StartLogging(m_path));
    // Fills all 1025 places of the section stack, so the next Push is refused without writing.
    // With the opening line that makes 1026 lines.
    for (int i = 0; i < 1025; ++i)
        ASSERT_TRUE(trace.Push(QString()));
    EXPECT_FALSE(trace.Push(QStringLiteral("one too deep")));
    EXPECT_EQ(Lines().size(), 1026);

    // Uses the built-in clock. Opening for append creates a missing file but not missing folders,
    // so the start fails.
    clsTrace missing;
    EXPECT_FALSE(missing.StartLogging(m_folder.filePath(QStringLiteral("no/such/folder/trace.log"))));
    EXPECT_FALSE(missing.LastError().isEmpty());
}

} // namespace
} // namespace zempages
