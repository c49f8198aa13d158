/*
 * Checks the date text in two locales by switching Qt's default locale, which DateTimeText reads
 * on each call.
 */
#include "views/core/DateTimeText.h"

#include "platform/basic/Basic.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace zemviews {
namespace {

using namespace Qt::StringLiterals;

TEST(DateTimeTextTest, WritesTheGeneralDateOfTheUsersLocale)
{
    // Holds the default locale of the process, which the last line puts back for the tests that
    // run afterwards.
    const QLocale saved;
    const struct
    {
        QLocale::Language language;
        QLocale::Territory territory;
        QString morning;
        QString midnight;
    } cases[] = {
        {QLocale::English, QLocale::UnitedStates, u"1/15/24 8:30:15 AM"_s, u"1/9/24"_s},
        {QLocale::German, QLocale::Germany, u"15.01.24 08:30:15"_s, u"09.01.24"_s},
    };
    for (const auto &entry : cases) {
        QLocale::setDefault(QLocale(entry.language, entry.territory));
        SCOPED_TRACE(QLocale().name().toStdString());
        // The EXPECT checks let the test go on after a failure, so the locale is still restored.
        EXPECT_EQ(DateTimeText(QDateTime(QDate(2024, 1, 15), QTime(8, 30, 15))), entry.morning);
        EXPECT_EQ(DateTimeText(QDateTime(QDate(2024, 1, 9), QTime(0, 0))), entry.midnight);
        EXPECT_EQ(DateTimeText(QDateTime()), QString());
        EXPECT_EQ(DateTimeText(platform::basic::FromOleDate(0)), QString()); // no date
    }
    QLocale::setDefault(saved);
}

} // namespace
} // namespace zemviews
