/*
 * Splits, compares, parses and quotes the texts of commands. The case-insensitive comparisons rest
 * on AsciiLower, so they agree on what counts as the same name. There are three separate scanners
 * for quoted input: SplitArguments accepts whatever it gets, Tokens refuses badly placed quotes,
 * and ParseOptions reads key=value pairs and explains a failure in its error text.
 * IsQuotedArgument repeats the scan of SplitArguments, so the two have to change together.
 */
#include "simulator/SimText.h"

#include "platform/zemapi/Wire.h"

#include <algorithm>

namespace zemsim {

char AsciiLower(char c)
{
    // Bytes of a multi-byte UTF-8 character lie outside A to Z and pass through unchanged, so
    // folding cannot damage the encoding.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string ToLower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
    return out;
}

std::string ToUpper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // With equal lengths, a matching prefix is the whole text.
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    // An empty prefix skips the loop and matches any text.
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiLower(text[i]) != AsciiLower(prefix[i]))
            return false;
    }
    return true;
}

std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::pair<std::string, std::string> SplitWord(std::string_view text)
{
    const auto blank = text.find(' ');
    if (blank == std::string_view::npos)
        return {std::string(text), {}};
    // Just one blank is dropped: "a  b" gives "a" and " b", and a leading blank gives an empty
    // first word.
    return {std::string(text.substr(0, blank)), std::string(text.substr(blank + 1))};
}

// Quotes only switch blank splitting off and on, so they may stand inside a word: a"b c"d becomes
// the single argument ab cd. With an unclosed quote, the rest of the text belongs to the last
// argument.
std::vector<std::string> SplitArguments(std::string_view text)
{
    std::vector<std::string> out;
    std::string current;
    bool inQuotes = false;
    bool hasToken = false;
    for (const char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
            // Set by the quote itself, so that "" yields an empty argument instead of none.
            hasToken = true;
        } else if (c == ' ' && !inQuotes) {
            if (hasToken)
                out.push_back(std::move(current));
            // The string may have been moved from, which leaves its content unspecified until it
            // is cleared.
            current.clear();
            hasToken = false;
        } else {
            current.push_back(c);
            hasToken = true;
        }
    }
    if (hasToken)
        out.push_back(std::move(current));
    return out;
}

bool IsQuotedArgument(std::string_view text, size_t index)
{
    size_t current = 0;
    bool inQuotes = false;
    bool hasToken = false;
    bool quoted = false;
    for (const char c : text) {
        if (c == ' ' && !inQuotes) {
            // The counter advances only when an argument ends, so a run of blanks is not counted
            // as several. For a "b c" d, index 1 reaches the blank behind the closing quote and
            // returns true.
            if (hasToken && current++ == index)
                return quoted;
            hasToken = quoted = false;
            continue;
        }
        if (c == '"') {
            inQuotes = !inQuotes;
            quoted = true;
        }
        hasToken = true;
    }
    // The last argument has no blank behind it and is judged here; an index beyond the last
    // argument gives false.
    return hasToken && current == index && quoted;
}

// Each round skips blanks and tabs, reads a key up to a blank, tab or '=', then reads a value if
// '=' follows directly. The text size=10 name="a b" force gives (size, 10), (name, a b) and
// (force, empty). Duplicate keys are kept in order, and error is written only on failure.
std::optional<OptionList> ParseOptions(std::string_view text, std::string &error,
                                       QuotedValues quoted)
{
    OptionList options;
    size_t pos = 0;
    while (true) {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
        if (pos >= text.size())
            return options;
        size_t end = pos;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '=')
            ++end;
        std::string key(text.substr(pos, end - pos));
        std::string value;
        pos = end;
        if (pos < text.size() && text[pos] == '=') {
            ++pos;
            if (pos < text.size() && text[pos] == '"') {
                ++pos;
                bool closed = false;
                while (pos < text.size()) {
                    const char c = text[pos++];
                    if (c == '"') {
                        closed = true;
                        break;
                    }
                    // An escaped character is consumed together with its backslash, so \" adds a
                    // quote without closing the value. Characters other than n and t stand for
                    // themselves.
                    if (c == '\\' && pos < text.size() && quoted == QuotedValues::Escapes) {
                        const char next = text[pos++];
                        value.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : next);
                    } else {
                        value.push_back(c);
                    }
                }
                if (!closed) {
                    error = "unterminated quote in the value of \"" + key + "\"";
                    return std::nullopt;
                }
                // In Escapes mode this check does not apply: k="a"b gives k with value a, then the
                // bare word b.
                if (quoted == QuotedValues::Plain && pos < text.size() && text[pos] != ' '
                    && text[pos] != '\t') {
                    error = "the value of \"" + key + "\" goes on after its closing quote";
                    return std::nullopt;
                }
            } else {
                while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t')
                    value.push_back(text[pos++]);
                if (quoted == QuotedValues::Plain && value.find('"') != std::string::npos) {
                    error = "a double quote inside the value of \"" + key + "\"";
                    return std::nullopt;
                }
            }
        }
        options.emplace_back(std::move(key), std::move(value));
    }
}

std::optional<std::string> FindOption(const OptionList &options, std::string_view key)
{
    for (const auto &[name, value] : options) {
        if (EqualsNoCase(name, key))
            return value;
    }
    return std::nullopt;
}

std::optional<long long> ParseInteger(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    size_t pos = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // Eighteen digits always fit into long long, while nineteen may overflow. Leading zeros count
    // towards the limit, and a lone sign is refused.
    if (pos == text.size() || text.size() - pos > 18)
        return std::nullopt;
    long long value = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9')
            return std::nullopt;
        value = value * 10 + (text[pos] - '0');
    }
    return text[0] == '-' ? -value : value;
}

bool AllDigits(std::string_view text, size_t length)
{
    return text.size() == length
           && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

// Doubling the quote character keeps it from ending the literal: O'Brien in single quotes becomes
// 'O''Brien'.
std::string Enclosed(std::string_view text, char quote)
{
    std::string out(1, quote);
    for (const char c : text) {
        out += c;
        if (c == quote)
            out += quote;
    }
    return out + quote;
}

} // namespace

std::string SqlQuoted(std::string_view text)
{
    return Enclosed(text, '\'');
}

std::string SqlName(std::string_view name)
{
    return Enclosed(name, '"');
}

std::string JoinLines(const std::vector<std::string> &lines)
{
    std::string out;
    for (const auto &line : lines) {
        out += line;
        out += '\n';
    }
    return out;
}

size_t Utf16Length(std::string_view text)
{
    return zemapi::wire::Utf16Length(text);
}

// Scans from one token start to the next and gives up at the first misplaced quote, so a caller
// gets either the full list or nothing. An empty pair of quotes gives an empty token marked as
// quoted, and blank text gives an empty list.
std::optional<std::vector<Token>> Tokens(const std::string &text)
{
    std::vector<Token> tokens;
    size_t index = 0;
    while (index < text.size()) {
        if (text[index] == ' ') {
            ++index;
            continue;
        }
        Token token;
        if (text[index] == '"') {
            const size_t close = text.find('"', index + 1);
            if (close == std::string::npos)
                return std::nullopt;
            token = {text.substr(index + 1, close - index - 1), true};
            index = close + 1;
            // Only a blank or the end may follow a closing quote, so "a b"c is refused.
            if (index < text.size() && text[index] != ' ')
                return std::nullopt;
        } else {
            const size_t end = std::min(text.find(' ', index), text.size());
            token.text = text.substr(index, end - index);
            if (token.text.find('"') != std::string::npos)
                return std::nullopt;
            index = end;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

} // namespace zemsim
