/*
 * Checks the error record of a database, the fixed texts of return codes and the error list of a
 * server session. The record is filled by one source after another to show which fields each of
 * them replaces. The list is filled beyond its capacity, read at and beyond its ends, then cleared
 * and used again.
 */
#include "objects/session/LastError.h"

#include "objects/session/ZEMServerConstants.h"
#include "objects/session/ZEMServerError.h"

#include <gtest/gtest.h>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;

TEST(LastErrorTest, LibraryAndSqlErrorsFillTheirFields)
{
    LastError error;
    // Set beforehand to show the difference between the two writers: the SQL error keeps the flag,
    // the library error resets it.
    error.SetCanceled(true);
    error.SetSQLError(-4004, u"Unknown table name"_s);
    EXPECT_EQ(error.Number(), -24988);
    EXPECT_EQ(error.Value(), u"ERR_SQL"_s);
    EXPECT_EQ(error.Data(), u"-4004,Unknown table name"_s);
    EXPECT_EQ(error.Text(), u"sql error;-4004,Unknown table name"_s);
    EXPECT_EQ(error.SQLNumber(), -4004);
    EXPECT_EQ(error.SQLText(), u"Unknown table name"_s);
    EXPECT_TRUE(error.Canceled());

    error.SetLibraryError(u"Not connected"_s);
    EXPECT_EQ(error.Number(), -24100);
    EXPECT_EQ(error.Value(), u"ERR_ZEMLIB"_s);
    EXPECT_EQ(error.Text(), u"Not connected"_s);
    // The SQL fields and the data of the error before must not show through.
    EXPECT_EQ(error.SQLNumber(), 0);
    EXPECT_EQ(error.SQLText(), QString());
    EXPECT_EQ(error.Data(), QString());
    EXPECT_FALSE(error.Canceled());
}

TEST(LastErrorTest, ClearIfSQLErrorClearsOnlyTheNamedError)
{
    LastError error;
    error.SetSQLError(100, u"Row not found"_s);
    // Another number than the recorded 100 must leave the whole record as it is.
    EXPECT_FALSE(error.ClearIfSQLError(-4004));
    EXPECT_EQ(error.Number(), -24988);
    EXPECT_TRUE(error.ClearIfSQLError(100));
    EXPECT_EQ(error.Number(), 0);
    EXPECT_EQ(error.Text(), QString());
    EXPECT_EQ(error.SQLNumber(), 0);
}

TEST(LastErrorTest, ReturnCodesHaveTheirFixedTexts)
{
    // Codes without a text of their own, such as -9 and the positive 1, share one fallback text.
    const std::pair<qint32, const char *> cases[] = {
        {0, "everything works fine"}, {-2, "wrong username password combination"},
        {-5, "communication buffer to small"}, {-12, "USC2 conversion error"},
        {-200, "canceled"}, {-9, "unknown returncode"}, {1, "unknown returncode"}};
    for (const auto &[code, text] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(ReturnCodeText(code), QString::fromUtf8(text));
    }
}

TEST(ZEMServerErrorTest, KeepsEightErrorsAndStartsAgainAfterClear)
{
    ZEMServerError errors;
    // The ninth error finds the list full and is dropped, so the first eight stay and entry 8 is
    // still -8.
    for (int i = 1; i <= 9; ++i)
        errors.AddError(-i, u"text %1"_s.arg(i), u"V"_s, u"-4004"_s, i);
    EXPECT_EQ(errors.Count(), 8);
    EXPECT_EQ(errors.ReturnCode(8), -8);
    EXPECT_EQ(errors.ErrorText(1), u"text 1"_s);
    EXPECT_EQ(errors.ErrorValue(1), u"V"_s);
    // The SQL number went in as text and comes back as a number; the SQL text went in as the
    // number 3 and comes back as text.
    EXPECT_EQ(errors.SQLErrorNumber(1), -4004);
    EXPECT_EQ(errors.SQLErrorText(3), u"3"_s);
    // Entries count from 1. An index of 0 or one above the count gives 0 or an empty text.
    EXPECT_EQ(errors.ReturnCode(9), 0);
    EXPECT_EQ(errors.ErrorText(0), QString());

    errors.Clear();
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(errors.ReturnCode(1), 0);
    // The SQL arguments are left out here, and the SQL number then reads as 0, not as the -4004
    // that this place held before.
    errors.AddError(-42, u"again"_s);
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.ReturnCode(1), -42);
    EXPECT_EQ(errors.SQLErrorNumber(1), 0);
}

} // namespace
} // namespace zemobjects
