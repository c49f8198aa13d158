#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zemsim {

// Error codes that the core itself answers with.
constexpr int ErrCommand = -24977;   // unknown command word (ERR_COMMAND)
constexpr int ErrSql = -24988;       // SQL error (ERR_SQL)
constexpr int ErrParam = -24996;     // bad parameter (ERR_PARAM)
constexpr int ErrCanceled = -24998;  // reply of a canceled command (ERR_CANCELED; never read)
constexpr int ErrSimulator = -24999; // a handler failed inside the simulator (ERR_SIMULATOR)

// A reply as the server sends it: "OK\n<data>" or "ERR\n<code>,<VALUE>:<text>\n[<lines>]".
struct Reply
{
    std::string text;
    bool drop = false; // end the connection without sending anything

    // "OK\n" followed by data as it stands.
    static Reply Ok(std::string_view data = {});
    // "OK\n" followed by each line and "\n".
    static Reply OkLines(const std::vector<std::string> &lines);
    // "ERR\n<code>,<value>:<message>\n" followed by each extra line and "\n".
    static Reply Error(int code, std::string_view value, std::string_view message,
                       const std::vector<std::string> &extraLines = {});
    // -24988 with the SQL line "<sqlCode>,<sqlText>".
    static Reply SqlError(int sqlCode, std::string_view sqlText,
                          std::string_view message = "SQL error");
    static Reply Raw(std::string text);
    static Reply Drop();
};

} // namespace zemsim
