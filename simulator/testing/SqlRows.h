#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

namespace zemsim::testing {

// A cell of the current row as text: its value, "<null>" for NULL.
inline std::string CellText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? text : "<null>";
}

// Every row of a query as one text, the texts that cell makes of its columns one after the other
// (by default the values with "|" between them).
inline std::vector<std::string> SqlRows(
    sqlite3 *db, const std::string &query,
    const std::function<std::string(sqlite3_stmt *, int column)> &cell =
        [](sqlite3_stmt *statement, int column) {
            return (column ? "|" : "") + CellText(statement, column);
        })
{
    std::vector<std::string> rows;
    sqlite3_stmt *statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr), SQLITE_OK) << query;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row += cell(statement, column);
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
}

} // namespace zemsim::testing
