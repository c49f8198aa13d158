#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace zemsim::model {

// One statement on an instance's SQL catalog, prepared once and run as often as needed; a
// statement SQLite refuses does nothing.
class PreparedStatement final
{
public:
    PreparedStatement(sqlite3 *db, const std::string &statement)
    {
        if (sqlite3_prepare_v2(db, statement.c_str(), -1, &m_statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
        }
    }
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;
    ~PreparedStatement() { sqlite3_finalize(m_statement); }

    // Runs a query, handing each row to take.
    template <class Take>
    void ForEachRow(const Take &take)
    {
        if (!m_statement)
            return;
        while (sqlite3_step(m_statement) == SQLITE_ROW)
            take(m_statement);
        sqlite3_reset(m_statement);
    }
    // Runs the statement once with the parameters that bind sets on it.
    template <class Bind>
    void RunBound(const Bind &bind)
    {
        if (!m_statement)
            return;
        bind(m_statement);
        sqlite3_step(m_statement);
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    // Binds values to the parameters in their order and runs the statement.
    void RunWith(const std::vector<sqlite3_value *> &values)
    {
        RunBound([&values](sqlite3_stmt *statement) {
            for (size_t index = 0; index < values.size(); ++index)
                sqlite3_bind_value(statement, int(index + 1), values[index]);
        });
    }
    // Binds texts and numbers to the parameters in their order and runs the statement.
    template <class... Values>
    void Run(const Values &...values)
    {
        RunBound([&](sqlite3_stmt *statement) {
            int index = 0;
            (Bind(statement, ++index, values), ...);
        });
    }
    int Columns() const { return m_statement ? sqlite3_column_count(m_statement) : 0; }
    const char *ColumnName(int column) const { return sqlite3_column_name(m_statement, column); }

private:
    static void Bind(sqlite3_stmt *statement, int index, const std::string &text)
    {
        sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    static void Bind(sqlite3_stmt *statement, int index, const char *text)
    {
        sqlite3_bind_text(statement, index, text, -1, SQLITE_TRANSIENT);
    }
    static void Bind(sqlite3_stmt *statement, int index, long long number)
    {
        sqlite3_bind_int64(statement, index, number);
    }

    sqlite3_stmt *m_statement = nullptr;
};

} // namespace zemsim::model
