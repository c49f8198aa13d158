/*
 * Checks the texts modPageFormat makes of shares, sizes and counts, and the two modal analyzer
 * dialogs. The format tests hold a FigureLocale so that separators do not depend on the machine. A
 * dialog call returns only when its dialog closes, so each dialog test queues a zero timer
 * beforehand; the callback then runs inside the dialog's event loop, finds the dialog as the
 * active modal widget and presses a button.
 */
#include "pages/frmDBAnalyzerDelete.h"
#include "pages/frmDBAnalyzerStart.h"
#include "pages/modPageFormat.h"
#include "platform/controls/DateInput.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zempages {
namespace {

using namespace Qt::StringLiterals;
namespace fmt = modPageFormat;

TEST(modPageFormatTest, SharesOfATotal)
{
    const platform::testing::FigureLocale figures; // figures spelled as the C locale formats them
    // The rounded text still has two decimals, but they are zeros: 1234 of 10000 is 12.34% exactly
    // and 12.00% rounded.
    struct Case
    {
        double total, part;
        QString exact, rounded;
    };
    const Case cases[] = {
        {1000, 333, u"33.30%"_s, u"33.00%"_s},
        {1000, 125, u"12.50%"_s, u"12.00%"_s}, // halves go to the even neighbour
        {1000, 135, u"13.50%"_s, u"14.00%"_s},
        {10000, 1234, u"12.34%"_s, u"12.00%"_s},
        {0, 0, u"100.00%"_s, u"100.00%"_s}, // a total of 0 is all
        {0, 50, u"100.00%"_s, u"100.00%"_s},
        {-1, 50, QString(), QString()}, // unknown figures give empty cells
        {1000, -1, QString(), QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fmt::PercentText(c.total, c.part), c.exact) << c.total << " " << c.part;
        EXPECT_EQ(fmt::RoundedPercentText(c.total, c.part), c.rounded) << c.total << " " << c.part;
    }
}

TEST(modPageFormatTest, SizesAndCounts)
{
    const platform::testing::FigureLocale figures; // figures spelled as the C locale formats them
    // The last argument picks the unit. 1000 pages of 8192 bytes are 8,192,000 bytes, which is
    // 8,000 KB, or 7.81 MB after one more division by 1024.
    EXPECT_EQ(fmt::SizeText(1000, 8192, 0), u"8,000 KB"_s);
    EXPECT_EQ(fmt::SizeText(1000, 8192, 1), u"7.81 MB"_s);
    EXPECT_EQ(fmt::SizeText(262144, 8192, 2), u"2.00 GB"_s);
    // Unit 3 gives the page count itself, so the page size plays no part.
    EXPECT_EQ(fmt::SizeText(1234, 8192, 3), u"1,234 Pages"_s);
    EXPECT_EQ(fmt::SizeText(-1, 8192, 1), QString());
    EXPECT_EQ(fmt::FormatCount(1234567), u"1,234,567"_s);
    // Zero is a real count and is printed; only a negative figure counts as unknown and gives an
    // empty text.
    EXPECT_EQ(fmt::FormatCount(0), u"0"_s);
    EXPECT_EQ(fmt::FormatCount(-1), QString());
}

TEST(frmDBAnalyzerStartTest, TakesDigitsOnlyAndHandsOutTheValuesOnOK)
{
    // None of these start values is expected afterwards, so an argument the dialog failed to write
    // would show in the checks.
    qint32 interval = -5, number = -5;
    QString config = u"keep"_s;
    bool reconnect = false, remove = false;
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<frmDBAnalyzerStart *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), u"Start Database Analyzer"_s);
        EXPECT_TRUE(dialog->IntervalBox()->text().isEmpty());
        // Typing key by key lets the box refuse the letters: 6x0 leaves 60 and 1a0 leaves 10.
        QTest::keyClicks(dialog->IntervalBox(), u"6x0"_s);
        QTest::keyClicks(dialog->NumberBox(), u"1a0"_s);
        // The surrounding blanks are expected to be gone in the result.
        dialog->ConfigBox()->setText(u"  my.cfg "_s);
        dialog->ReconnectBox()->setChecked(true);
        EXPECT_EQ(dialog->IntervalBox()->text(), u"60"_s);
        dialog->ButtonOK()->click();
    });
    ASSERT_TRUE(frmDBAnalyzerStart::StartIt(interval, number, config, reconnect, remove));
    EXPECT_EQ(interval, 60);
    EXPECT_EQ(number, 10);
    EXPECT_EQ(config, u"my.cfg"_s);
    EXPECT_TRUE(reconnect);
    EXPECT_FALSE(remove);

    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<frmDBAnalyzerStart *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->IntervalBox(), u"30"_s);
        dialog->ButtonCancel()->click();
    });
    // The 30 typed before Cancel is dropped, so interval keeps the 60 of the first call.
    EXPECT_FALSE(frmDBAnalyzerStart::StartIt(interval, number, config, reconnect, remove));
    EXPECT_EQ(interval, 60); // unchanged on Cancel
}

TEST(frmDBAnalyzerDeleteTest, OpensWithTodayAndGivesTheChosenDay)
{
    // A null date goes in, yet the dialog is expected to open with today.
    QDate chosen;
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<frmDBAnalyzerDelete *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Chosen(), QDate::currentDate());
        EXPECT_GT(dialog->ButtonOK()->geometry().top(), dialog->DateBox()->geometry().bottom());
        dialog->DateBox()->SetValue(QDate(2024, 1, 31));
        dialog->ButtonOK()->click();
    });
    ASSERT_TRUE(frmDBAnalyzerDelete::DeleteProtSets(chosen));
    EXPECT_EQ(chosen, QDate(2024, 1, 31));

    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<frmDBAnalyzerDelete *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->DateBox()->SetValue(QDate(2024, 1, 31));
        dialog->ButtonCancel()->click();
    });
    EXPECT_FALSE(frmDBAnalyzerDelete::DeleteProtSets(chosen));
    // Unlike the start dialog, this one changes its argument on Cancel too: 31 January 2024 went
    // in and today comes out. A caller has to go by the return value.
    EXPECT_EQ(chosen, QDate::currentDate());
}

} // namespace
} // namespace zempages
