/*
 * Builds the text of each kind of reply in the form the client parses, with the status word on the
 * first line. Nothing is sent here: the connection sends the text, or ends without an answer when
 * drop is set.
 */
#include "simulator/Reply.h"

#include "simulator/SimText.h"

namespace zemsim {

Reply Reply::Ok(std::string_view data)
{
    return Reply{"OK\n" + std::string(data), false};
}

Reply Reply::OkLines(const std::vector<std::string> &lines)
{
    return Reply{"OK\n" + JoinLines(lines), false};
}

Reply Reply::Error(int code, std::string_view value, std::string_view message,
                   const std::vector<std::string> &extraLines)
{
    const std::string number = std::to_string(code);
    std::string text;
    text.reserve(6 + number.size() + value.size() + message.size());
    text += "ERR\n";
    text += number;
    text += ',';
    text += value;
    text += ':';
    text += message;
    text += '\n';
    if (!extraLines.empty())
        text += JoinLines(extraLines);
    return Reply{std::move(text), false};
}

Reply Reply::SqlError(int sqlCode, std::string_view sqlText, std::string_view message)
{
    // The SQL line goes in as an extra line: code 100 with text "x" gives "ERR\n-24988,ERR_SQL:SQL
    // error\n100,x\n".
    return Error(ErrSql, "ERR_SQL", message, {std::to_string(sqlCode) + "," + std::string(sqlText)});
}

Reply Reply::Raw(std::string text)
{
    return Reply{std::move(text), false};
}

Reply Reply::Drop()
{
    return Reply{{}, true};
}

} // namespace zemsim
