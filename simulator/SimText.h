#pragma once

// Small text helpers for command handlers and the profile reader. Texts are UTF-8; case
// folding is ASCII only, as for command words and names, and never follows the C locale
// (whose "I" folds to a dotless i in Turkish).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zemsim {

// key=value options of a command or profile element, in their order; a bare word is a key
// with an empty value.
using OptionList = std::vector<std::pair<std::string, std::string>>;

char AsciiLower(char c);
char AsciiUpper(char c);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// Removes blanks, tabs, CR and LF at both ends.
std::string Trim(std::string_view text);
// Word before the first blank and the text behind that blank.
std::pair<std::string, std::string> SplitWord(std::string_view text);
// Arguments separated by blanks; "double quoted" parts stay together (quotes removed).
std::vector<std::string> SplitArguments(std::string_view text);
// Whether the argument at index (counted as SplitArguments counts) holds a double quote.
bool IsQuotedArgument(std::string_view text, size_t index);
// How a quoted option value reads a backslash.
enum class QuotedValues { Escapes, Plain };
// key=value, key="quoted value" (\n, \t, \", \\ escapes, or with Plain every character as it
// stands up to the next double quote) and bare words. nullopt and error for an unterminated
// quote, and with Plain for a quote glued to what follows it.
std::optional<OptionList> ParseOptions(std::string_view text, std::string &error,
                                       QuotedValues quoted = QuotedValues::Escapes);
// Value of the first option named key (compared without case).
std::optional<std::string> FindOption(const OptionList &options, std::string_view key);
// Whole decimal number with an optional sign; nullopt for anything else.
std::optional<long long> ParseInteger(std::string_view text);
// Exactly length decimal digits and nothing else.
bool AllDigits(std::string_view text, size_t length);

// One argument of a command, and whether it stood between double quotes.
struct Token
{
    std::string text;
    bool quoted = false;
};
// Arguments split at blanks; a "double quoted" one keeps its blanks. nullopt for an unclosed
// quote, a quote inside a word or a word glued to a closing quote.
std::optional<std::vector<Token>> Tokens(const std::string &text);
// The text as an SQL string literal: in single quotes, inner quotes doubled.
std::string SqlQuoted(std::string_view text);
// The name as an SQL identifier: in double quotes, inner quotes doubled.
std::string SqlName(std::string_view name);
// Lines, each followed by "\n".
std::string JoinLines(const std::vector<std::string> &lines);
// Length in UTF-16 units, which is how the client counts the packet size.
size_t Utf16Length(std::string_view text);

} // namespace zemsim
