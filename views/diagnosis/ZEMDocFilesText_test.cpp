/*
 * Checks the naming and column functions against tables of inputs and exact expected texts,
 * without a window or a server. The fixture pins the default locale to US English, because digit
 * grouping and date formats depend on it.
 */
#include "views/diagnosis/ZEMDocFilesText.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{' << texts.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;

class ZEMDocFilesTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The previous default is kept and put back in TearDown, since the default locale is
        // process-wide and would leak into other tests.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(m_locale); }

private:
    QLocale m_locale;
};

TEST_F(ZEMDocFilesTextTest, CopyNamesLeaveOutLocalAndRouteServersAndPlainTheItemName)
{
    struct Case
    {
        QString server, database, item, expected;
    };
    // Covers a plain server, an empty one and route names in either case. In the fifth row the
    // separators and the colon become "_" one by one, and the six characters after x give six
    // underscores; the dots stay.
    const Case cases[] = {
        {u"dbhost"_s, u"DB1"_s, u"knldiag"_s, u"dbhost_DB1_knldiag"_s},
        {{}, u"DB1"_s, u"IO"_s, u"DB1_IO"_s},
        {u"/H/router/H/dbhost"_s, u"DB1"_s, u"knldiag"_s, u"DB1_knldiag"_s},
        {u"/h/router"_s, u"DB1"_s, u"knldiag"_s, u"DB1_knldiag"_s},
        {u"dbhost"_s, u"DB1"_s, u"..\\wrk/DB1:x*?\"<>|"_s, u"dbhost_DB1_.._wrk_DB1_x______"_s},
        {{}, u"DB1"_s, u"line\nbreak"_s, u"DB1_line_break"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        EXPECT_EQ(ZEMDocFilesText::CopyName(c.server, c.database, c.item), c.expected);
    }
}

TEST_F(ZEMDocFilesTextTest, SizesAreWholeKilobytesWithGroupingAndAZeroPaddedSortKey)
{
    struct Case
    {
        double bytes;
        QString text, key;
    };
    // 511 / 1024 + 0.5 stays just below 1, so the digits vanish from the text while the key keeps
    // fifteen zeros. 5e12 bytes divide exactly into 4,882,812,500.
    const Case cases[] = {
        {2097152, u"2,048KB"_s, u"000000000002048"_s},
        {511, u"KB"_s, u"000000000000000"_s},
        {512, u"1KB"_s, u"000000000000001"_s}, // half a kilobyte rounds up
        {1535, u"1KB"_s, u"000000000000001"_s},
        {1536, u"2KB"_s, u"000000000000002"_s},
        {0, u"KB"_s, u"000000000000000"_s},
        {5e12, u"4,882,812,500KB"_s, u"000004882812500"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ZEMDocFilesText::SizeText(c.bytes), c.text);
        EXPECT_EQ(ZEMDocFilesText::SizeKey(c.bytes), c.key);
    }
}

TEST_F(ZEMDocFilesTextTest, ModifiedTextsShowSecondsAndKeysSortAsText)
{
    const QDateTime morning(QDate(2024, 1, 15), QTime(8, 30, 15));
    const QDateTime midnight(QDate(2024, 1, 9), QTime(0, 0));
    EXPECT_EQ(ZEMDocFilesText::ModifiedText(morning), u"1/15/24 8:30:15 AM"_s);
    EXPECT_EQ(ZEMDocFilesText::ModifiedText(midnight), u"1/9/24"_s);
    EXPECT_EQ(ZEMDocFilesText::ModifiedKey(morning), u"20240115083015"_s);
    // The shown texts would sort wrongly, "1/9/24" after "1/15/24"; the keys compare
    // 20240109000000 with 20240115083015.
    EXPECT_LT(ZEMDocFilesText::ModifiedKey(midnight), ZEMDocFilesText::ModifiedKey(morning));
    EXPECT_EQ(ZEMDocFilesText::ModifiedText(QDateTime()), QString());
}

} // namespace
} // namespace zemviews
