// Terminal and mapping character sets in the catalog tables TERMCHARSETS and MAPCHARSETS, one
// row per entry, read with the SQL of the clients (the function ASCII is registered for them)
// and changed with the utility statements
//
//     CREATE|ALTER TERMCHAR SET <name> AS ASCII|EBCDIC [ENABLE] WITH X'<i>' TO X'<e>' [FOR '<c>'], ...
//     CREATE|ALTER MAPCHAR SET <name> AS ASCII|EBCDIC|UNICODE WITH X'<i>' TO X'<m>', ...
//     DROP TERMCHAR SET <name>, DROP MAPCHAR SET <name>
//
// while the instance is ONLINE. Names are identifiers (stored in upper case); a set needs at
// least one entry. Profile elements of <instance>:
//
//     <termcharset name="GERMAN" code="ASCII" state="ENABLED">
//       <entry intern="41" extern="C1" comment="A"/>
//     </termcharset>
//     <mapcharset name="MAPA" code="UNICODE"><entry intern="0041" map="00410000"/></mapcharset>

#include "simulator/CommandRegistry.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/UtilityStatements.h"

#include <sqlite3.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace zemsim {

namespace {

constexpr int SqlSyntax = -3005;
constexpr int SqlDuplicateName = -6000;
constexpr int SqlUnknownName = -4024;
// Returned when BytesOfHex rejects the content of an X'..' literal. A literal missing from its
// place is a syntax error instead.
constexpr int SqlBadHex = -3016;

// One row of a catalog table. Both codes are held as raw bytes, already converted from
// hexadecimal, so they can be bound as blobs without further decoding.
struct Entry
{
    std::string intern; // bytes
    std::string other;  // extern code or map code
    // Stays unset for mapping sets read from statements, and is never written for mapping sets,
    // because MAPCHARSETS has no such column. Unset becomes SQL NULL in TERMCHARSETS.
    std::optional<std::string> comment;
};

// A whole set in memory, used both for profile elements and for parsed statements. In the catalog
// it has no row of its own: name, code and state are repeated on the row of each entry, so a set
// without entries could not be represented.
struct CharSet
{
    bool mapping = false;
    std::string name;
    std::string code;
    // Applies when a statement omits ENABLE. Mapping sets carry the value too, but Store does not
    // write it for them.
    std::string state = "DISABLED";
    std::vector<Entry> entries;
};

// Sets of the profile, written into the catalog once the instance is set up.
using Seeds = std::vector<CharSet>;

// Turns one to eight hexadecimal digits, blanks ignored, into one to four bytes. No digits, too
// many digits or any other character gives nullopt.
std::optional<std::string> BytesOfHex(std::string hex)
{
    std::string digits;
    for (const char c : hex) {
        if (c == ' ')
            continue;
        // The cast matters because isxdigit is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        digits += c;
    }
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    // An odd count gets a leading zero so that digits pair up from the right: "141" becomes "0141"
    // and yields the bytes 01 and 41.
    if (digits.size() % 2)
        digits.insert(digits.begin(), '0');
    std::string bytes;
    // stoi cannot throw here, since each pair consists of two digits checked above, and the result
    // fits one byte.
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes += char(std::stoi(digits.substr(i, 2), nullptr, 16));
    return bytes;
}

// Requires a letter first, then letters, digits, or one of _ # @ $. Callers convert to upper case
// themselves before or after calling, as nothing is changed here.
bool IsIdentifier(const std::string &text)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front())))
        return false;
    for (const char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '#' && c != '@'
            && c != '$')
            return false;
    }
    return true;
}

// Hands the argument back as text, keeping NULL as NULL. The text belongs to SQLite and may vanish
// after the call, so SQLITE_TRANSIENT makes SQLite take its own copy.
void AsciiFunction(sqlite3_context *context, int, sqlite3_value **arguments)
{
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto *text = sqlite3_value_text(arguments[0]);
    sqlite3_result_text(context, reinterpret_cast<const char *>(text), -1, SQLITE_TRANSIENT);
}

// Executes one statement that returns no rows. Parameters are numbered from 1, first all texts,
// then all blobs, so the placeholders in the SQL must follow that order.
bool Run(sqlite3 *db, const std::string &statement, const std::vector<std::optional<std::string>> &texts = {},
         const std::vector<std::string> &blobs = {})
{
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(db, statement.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
        return false;
    int index = 1;
    for (const auto &text : texts) {
        if (text)
            sqlite3_bind_text(prepared, index++, text->c_str(), int(text->size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(prepared, index++);
    }
    // The explicit size keeps zero bytes inside a code: the four bytes of 00410000 are bound in
    // full, not cut at the first zero.
    for (const std::string &blob : blobs)
        sqlite3_bind_blob(prepared, index++, blob.data(), int(blob.size()), SQLITE_TRANSIENT);
    const int step = sqlite3_step(prepared);
    sqlite3_finalize(prepared);
    // A row result counts as failure, so queries cannot go through here. A DELETE that matches
    // nothing still ends with SQLITE_DONE and gives true.
    return step == SQLITE_DONE;
}

// Table and column names cannot be bound as parameters, so they are spliced into the SQL text.
// They come only from these fixed strings, while the set name is always bound.
const char *Table(bool mapping)
{
    return mapping ? "MAPCHARSETS" : "TERMCHARSETS";
}

const char *NameColumn(bool mapping)
{
    return mapping ? "MAPCHARSETNAME" : "TERMCHARSETNAME";
}

// A set may have many rows, one per entry, so a single step is enough to tell whether it is there.
// A statement that cannot be prepared also gives false.
bool Exists(sqlite3 *db, bool mapping, const std::string &name)
{
    sqlite3_stmt *prepared = nullptr;
    const std::string statement = std::string("SELECT 1 FROM ") + Table(mapping) + " WHERE "
                                  + NameColumn(mapping) + " = ?";
    if (sqlite3_prepare_v2(db, statement.c_str(), -1, &prepared, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_text(prepared, 1, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(prepared) == SQLITE_ROW;
    sqlite3_finalize(prepared);
    return found;
}

// Removes the set with all its entries, since they share the name. An unknown name is no error
// here, so callers that must report it ask Exists first.
bool Drop(sqlite3 *db, bool mapping, const std::string &name)
{
    return Run(db, std::string("DELETE FROM ") + Table(mapping) + " WHERE " + NameColumn(mapping)
                       + " = ?",
               {name});
}

// Inserts one row per entry and stops at the first failure, leaving the rows inserted before it in
// place.
bool Store(sqlite3 *db, const CharSet &set)
{
    for (const Entry &entry : set.entries) {
        // The mapping INSERT relies on the column order in CreateTables. The terminal INSERT lists
        // its columns with COMMENT ahead of the codes, because Run binds texts before blobs.
        const bool ok = set.mapping
                            ? Run(db, "INSERT INTO MAPCHARSETS VALUES (?, ?, ?, ?)",
                                  {set.name, set.code}, {entry.intern, entry.other})
                            : Run(db,
                                  "INSERT INTO TERMCHARSETS (TERMCHARSETNAME, CODE, STATE, "
                                  "COMMENT, INTERN, EXTERN) VALUES (?, ?, ?, ?, ?, ?)",
                                  {set.name, set.code, set.state, entry.comment},
                                  {entry.intern, entry.other});
        if (!ok)
            return false;
    }
    return true;
}

// IF NOT EXISTS keeps tables and rows that are already there when setup runs again.
void CreateTables(sqlite3 *db)
{
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS TERMCHARSETS (TERMCHARSETNAME TEXT, CODE TEXT, "
                 "STATE TEXT, INTERN BLOB, EXTERN BLOB, COMMENT TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS MAPCHARSETS (MAPCHARSETNAME TEXT, CODE TEXT, "
                 "INTERN BLOB, MAP_CODE BLOB)",
                 nullptr, nullptr, nullptr);
}

void AddFunctions(sqlite3 *db)
{
    sqlite3_create_function(db, "ASCII", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            &AsciiFunction, nullptr, nullptr);
}

// Creates the tables, then moves the sets collected by ReadSet from the instance slot into them.
// The tables must exist before the first Store.
void SetUp(SimInstance &instance)
{
    sqlite3 *db = instance.Sql();
    if (!db)
        return;
    CreateTables(db);
    for (const CharSet &set : instance.Slot<Seeds>("charsets.seed"))
        Store(db, set);
    // Dropping the slot keeps the same sets from being inserted a second time if setup is
    // repeated.
    instance.DropSlot("charsets.seed");
}

// Checks one profile element and parks it in the slot that SetUp empties; the catalog is not
// touched here. On bad input it fills error and returns false, and nothing of the set is kept.
bool ReadSet(const pugi::xml_node &element, SimInstance &instance, std::string &error, bool mapping)
{
    CharSet set;
    set.mapping = mapping;
    set.name = ToUpper(element.attribute("name").value());
    set.code = ToUpper(element.attribute("code").as_string("ASCII"));
    set.state = ToUpper(element.attribute("state").as_string("DISABLED"));
    // UNICODE is accepted for mapping sets only, the same rule Statement applies.
    const bool codeOk = set.code == "ASCII" || set.code == "EBCDIC"
                        || (mapping && set.code == "UNICODE");
    if (!IsIdentifier(set.name) || !codeOk || (set.state != "ENABLED" && set.state != "DISABLED")) {
        error = "a character set needs an identifier as name, a known code and state";
        return false;
    }
    for (const pugi::xml_node &child : element.children("entry")) {
        const auto intern = BytesOfHex(child.attribute("intern").value());
        const auto other = BytesOfHex(child.attribute(mapping ? "map" : "extern").value());
        if (!intern || !other) {
            error = "each entry needs hexadecimal codes";
            return false;
        }
        Entry entry{*intern, *other, std::nullopt};
        // Tests whether the attribute is present, not whether it has content: comment="" is kept
        // as an empty text, a missing one becomes NULL.
        if (child.attribute("comment"))
            entry.comment = child.attribute("comment").value();
        set.entries.push_back(entry);
    }
    if (set.entries.empty()) {
        error = "a character set needs at least one entry";
        return false;
    }
    instance.Slot<Seeds>("charsets.seed").push_back(set);
    return true;
}

// Words, X'..' and '..' literals and commas of a statement.
struct Token
{
    enum Kind { Word, Hex, Text, Comma } kind = Word;
    std::string text;
};

// Splits a statement without judging its content; hexadecimal digits are checked later by
// BytesOfHex. X'41' TO X'C1' gives Hex "41", Word "TO", Hex "C1".
std::optional<std::vector<Token>> Tokens(const std::string &statement)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < statement.size()) {
        const char c = statement[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == ',') {
            tokens.push_back({Token::Comma, ","});
            // placeholder
            ++i;
        } else if (c == '\'' || ((c == 'X' || c == 'x') && i + 1 < statement.size()
                                 && statement[i + 1] == '\'')) {
            const bool hex = c != '\'';
            i += hex ? 2 : 1;
            std::string text;
            while (true) {
                if (i >= statement.size())
                    return std::nullopt; // unterminated literal
                if (statement[i] == '\'') {
                    // A doubled quote stands for one quote inside the literal, so 'it''s' gives
                    // it's. Only a single quote ends it.
                    if (i + 1 < statement.size() && statement[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += statement[i++];
            }
            tokens.push_back({hex ? Token::Hex : Token::Text, text});
        } else {
            std::string word;
            // Stops at a quote or comma without consuming it, so the next round of the outer loop
            // makes its own token from it.
            while (i < statement.size() && statement[i] != ' ' && statement[i] != ','
                   && statement[i] != '\'' && statement[i] != '\t')
                word += statement[i++];
            tokens.push_back({Token::Word, word});
        }
    }
    return tokens;
}

Reply Syntax(const std::string &what)
{
    return Reply::SqlError(SqlSyntax, "Invalid SQL statement: " + what);
}

// Handles one statement. An empty optional means it is not one of the character set statements,
// while a Reply, good or bad, means it was dealt with here.
std::optional<Reply> Statement(CommandContext &context, const std::string &statement)
{
    const auto tokens = Tokens(statement);
    // The shortest accepted form, DROP TERMCHAR SET with a name, has four tokens.
    if (!tokens || tokens->size() < 4)
        return std::nullopt;
    // Gives the upper-case word at a position, or an empty string for a literal, a comma or a
    // position past the end. The keyword checks below can therefore advance without testing the
    // length first.
    const auto word = [&](size_t index) {
        return index < tokens->size() && (*tokens)[index].kind == Token::Word
                   ? ToUpper((*tokens)[index].text)
                   : std::string();
    };
    const std::string verb = word(0);
    const std::string kind = word(1);
    if ((verb != "CREATE" && verb != "ALTER" && verb != "DROP")
        || (kind != "TERMCHAR" && kind != "MAPCHAR") || word(2) != "SET")
        return std::nullopt;
    // Checked only after the keywords match, so that other statements are passed on whatever state
    // the instance is in.
    if (auto refusal = model::RefusalUnlessOnline(context))
        return *refusal;
    sqlite3 *db = context.Instance()->Sql();
    if (!db)
        return Reply::Error(ErrSimulator, "ERR_SIMULATOR", "no SQL catalog");

    CharSet set;
    set.mapping = kind == "MAPCHAR";
    set.name = word(3);
    if (!IsIdentifier(set.name))
        return Syntax("character set name expected");
    const bool exists = Exists(db, set.mapping, set.name);
    if (verb == "DROP") {
        if (tokens->size() != 4)
            return Syntax("unexpected text after the name");
        if (!exists)
            return Reply::SqlError(SqlUnknownName, "Unknown character set name");
        Drop(db, set.mapping, set.name);
        return Reply::Ok();
    }
    if (verb == "CREATE" && exists)
        return Reply::SqlError(SqlDuplicateName, "Duplicate character set name");
    if (verb == "ALTER" && !exists)
        return Reply::SqlError(SqlUnknownName, "Unknown character set name");
    size_t at = 4;
    if (word(at++) != "AS")
        return Syntax("AS expected");
    set.code = word(at++);
    if (set.code != "ASCII" && set.code != "EBCDIC" && !(set.mapping && set.code == "UNICODE"))
        return Syntax("code type expected");
    // For a mapping set the word ENABLE is not consumed and ends in the "WITH expected" error
    // below.
    if (!set.mapping && word(at) == "ENABLE") {
        set.state = "ENABLED";
        ++at;
    }
    if (word(at++) != "WITH")
        return Syntax("WITH expected");
    while (at < tokens->size()) {
        // The first entry has no comma before it. For later ones the token at this place must be a
        // comma and is stepped over; short-circuiting leaves the position alone on the first
        // round.
        if (!set.entries.empty() && (*tokens)[at++].kind != Token::Comma)
            return Syntax("comma expected");
        // Needs three tokens from here on. In CREATE TERMCHAR SET G AS ASCII WITH X'41' TO X'C1'
        // the entry starts at 7 and ends at 9 of ten tokens. A trailing comma fails here as well.
        if (at + 2 >= tokens->size() || (*tokens)[at].kind != Token::Hex || word(at + 1) != "TO"
            || (*tokens)[at + 2].kind != Token::Hex)
            return Syntax("X'..' TO X'..' expected");
        const auto intern = BytesOfHex((*tokens)[at].text);
        const auto other = BytesOfHex((*tokens)[at + 2].text);
        if (!intern || !other)
            return Reply::SqlError(SqlBadHex, "Invalid hexadecimal value");
        Entry entry{*intern, *other, std::nullopt};
        at += 3;
        // FOR belongs to terminal sets; after a mapping entry it is met by the comma check of the
        // next round.
        if (!set.mapping && word(at) == "FOR") {
            if (at + 1 >= tokens->size() || (*tokens)[at + 1].kind != Token::Text)
                return Syntax("comment expected");
            entry.comment = (*tokens)[at + 1].text;
            at += 2;
        }
        set.entries.push_back(entry);
    }
    if (set.entries.empty())
        return Syntax("a character set needs at least one entry");
    // ALTER replaces the set as a whole: entries not listed again are gone, and without ENABLE a
    // terminal set becomes DISABLED. Parsing is complete by now, so a malformed statement leaves
    // the old rows untouched. For CREATE there is nothing to delete.
    Drop(db, set.mapping, set.name);
    if (!Store(db, set))
        return Reply::Error(ErrSimulator, "ERR_SIMULATOR", "cannot store the character set");
    return Reply::Ok();
}

} // namespace

// Both profile elements share ReadSet and differ only in the mapping flag. Elements fill the slot,
// and SetUp later writes it to the catalog that Statement works on.
ZEMSIM_AREA(charsets)
{
    registry.AddInstanceElement("termcharset", [](const pugi::xml_node &element,
                                                  SimInstance &instance, std::string &error) {
        return ReadSet(element, instance, error, false);
    });
    registry.AddInstanceElement("mapcharset", [](const pugi::xml_node &element,
                                                 SimInstance &instance, std::string &error) {
        return ReadSet(element, instance, error, true);
    });
    registry.AddSqlFunctions(&AddFunctions);
    registry.AddInstanceSetup(&SetUp);
    utility::AddStatementHandler(&Statement);
}

} // namespace zemsim
