// The kernel trace of an instance, in both generations of the administration server.
//
// From 7.4: "trace_show verbose" (header, then <name>\t<ON|OFF>\t<level>\t<description>, with
// TRACE_STOP_ERRORCODE whose level is the stop error or 0), "trace_on <NAME>[ <level>]...",
// "trace_off <NAME>...", "trace_on TRACE_STOP_ERRORCODE <error>", "trace_clear" and
// "trace_flush". Every release: "trace_protopt" and "trace_prot <options>". Below 7.4 the trace
// is switched with the utility statements DIAGNOSE VTRACE <words> ON|OFF and DIAGNOSE VTRACE
// CLEAR; on every release DIAGNOSE VTRACE AUDIT (below 7.4.02) or SESSION (from 7.4.02)
// <*|=|x'hex'> sets the traced session and DIAGNOSE VTRACE STOP ON ERROR <n> the stop error.
// The state is mirrored into SYSDD.SERVER_DB_STATE ('VTRACE', 'VTRACE CHECK', 'VTRACE SESSION',
// 'STOP ON ERROR' rows) and into the "Kernel Trace" line of the STATE section.
//
// The catalog's LIKE takes "*" and "?" as wildcards besides "%" and "_", as the server's SQL
// does. Profile attributes of <instance>: traceOn ("INDEX,LOCK": options switched on at the
// start, names of the option list of the release), traceStopErrorCode (NO: the server knows no
// stop-error option and refuses it with ERR_PARAM).

#include "simulator/CommandRegistry.h"
#include "simulator/SimText.h"
#include "simulator/commands/CatalogModel.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/ServerFiles.h"
#include "simulator/commands/UtilityStatements.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace zemsim {

namespace {

using model::ParamError;
using model::Release;

// From this release on, options carry levels, the stop-error option exists and the commands that
// go through NewTraceInstance answer. Below it, options are switched by the words of DIAGNOSE
// VTRACE.
constexpr uint32_t Release74 = Release(7, 4, 0);
constexpr uint32_t Release7402 = Release(7, 4, 2);
// Not an entry of the option list: TraceShow and TraceSwitch handle it apart, because its value is
// an error number kept in Trace::stopError and not a level.
constexpr char StopErrorCode[] = "TRACE_STOP_ERRORCODE";

// OptionList fills the first five members by position, so a member inserted among them would shift
// its initialisers. Only on and level change afterwards.
struct Option
{
    std::string name;
    std::string description;
    bool levels = false; // takes a level 1 to 9
    std::string traceWord;  // the words of DIAGNOSE VTRACE (below 7.4)
    // Can differ from the statement words: ORDER STANDARD is published as "ORDER STNDRD". With an
    // empty value Publish writes no row.
    std::string stateValue; // the VALUE of its 'VTRACE' row (below 7.4)
    bool on = false;
    std::string level = "-";
};

// The trace state of one instance, kept in its "trace" slot. TraceSwitch and Statement change a
// copy of it and assign that back once the whole input has proved valid.
struct Trace
{
    std::vector<Option> options;
    // A session number is kept without its wrapping, x'1f' as "1F". Publish parses anything but
    // "*" and "=" as hexadecimal, so no other text may be stored here.
    std::string session = "*"; // "*", "=" or a session number in hexadecimal
    long long stopError = 0;
    // A counter, not recorded entries: a successful trace_on, trace_off or word-switching
    // statement adds one, clearing sets it to 0 and trace_prot prints it.
    int entries = 0;
};

// The list order is also the line order of trace_show and trace_prot.
std::vector<Option> OptionList(bool from74)
{
    // Below 7.4 the server knows the options only by their statement words.
    std::vector<Option> options = {
        {"DEFAULT", "Default trace", false, "DEFAULT", "DEFAULT"},
        {"INDEX", "Index accesses", true, "INDEX", "INDEX"},
        {"LOCK", "Lock collisions", false, "LOCK", "LOCK"},
        {"LONG", "LONG column accesses", false, "LONG", "LONG"},
        {"PAGES", "Page I/O", false, "PAGES", "PAGES"},
        {"STANDARD", "Packet interface", false, "ORDER STANDARD", "ORDER STNDRD"},
        {"TABLE", "Primary data accesses", false, "TABLE", "TABLE"},
        {"OBJECT", "Object accesses", false, "OBJECT", "OBJECT"},
        {"OBJECTADD", "Object adds", false, "OBJECT ADD", "OBJECT ADD"},
        {"OBJECTGET", "Object reads", false, "OBJECT GET", "OBJECT GET"},
        {"OBJECTALTER", "Object changes", false, "OBJECT ALTER", "OBJECT ALTER"},
        {"OBJECTFREE", "Object frees", false, "OBJECT FREEPAGE", "OBJECT FREE"},
        {"SELECT", "SELECT message buffers", false, "SELECT", "SELECT"},
        {"INSERT", "INSERT message buffers", false, "INSERT", "INSERT"},
        {"UPDATE", "UPDATE message buffers", false, "UPDATE", "UPDATE"},
        {"DELETE", "DELETE message buffers", false, "DELETE", "DELETE"},
        {"ORDER", "Order packets", false, "ORDER", "ORDER"},
        {"OPTIMIZER", "Optimizer output", true, "OPTIMIZE", "OPTIMIZE"},
        {"TIME", "Elapsed times", false, "TIME", "TIME"},
        {"CHECK", "Region checks", false, "CHECK", "ON"},
        {"COMMANDS", "All order packets", false, "ANALYZE", "AK"},
    };
    if (from74) {
        // JOIN has neither statement words nor a published value, so it can be switched by name
        // only and leaves no row in the catalog.
        options.push_back({"JOIN", "Join operations", true, "", ""});
        // Runs after JOIN is added, so that JOIN starts at level 1 like INDEX and OPTIMIZER.
        for (Option &option : options) {
            if (option.levels)
                option.level = "1";
        }
    }
    return options;
}

// An empty option list marks a slot not used before; it is filled here for the release of the
// instance. Reach the slot through this function, since the callers rely on a filled list.
Trace &TraceOf(SimInstance &instance)
{
    Trace &trace = instance.Slot<Trace>("trace");
    if (trace.options.empty())
        trace.options = OptionList(model::Reaches(instance, Release74));
    return trace;
}

// The pointer leads into the given Trace and is good only while its vector is neither replaced nor
// resized. TraceSwitch therefore searches the copy it is changing.
Option *FindOption(Trace &trace, const std::string &name)
{
    for (Option &option : trace.options) {
        if (EqualsNoCase(option.name, name))
            return &option;
    }
    return nullptr;
}

bool KnowsStopErrorCode(const SimInstance &instance)
{
    // Without the profile attribute the option counts as known from 7.4 on. DIAGNOSE VTRACE STOP
    // ON ERROR does not ask here and works on older releases too.
    return model::Reaches(instance, Release74)
           && !EqualsNoCase(model::Value(instance, "traceStopErrorCode", "YES"), "NO");
}

// Matches LIKE patterns without regard to ASCII case; "%" and "*" match any text, "_" and
// "?" one character.
bool Like(const char *pattern, const char *text, int escape)
{
    while (*pattern) {
        const char p = *pattern;
        // Tested before the wildcards, so that an escaped one is compared literally: with "!" as
        // escape, "10!%" matches "10%" but not "100". An escape that ends the pattern has nothing
        // to protect and falls through to the tests below.
        if (escape && p == escape && pattern[1]) {
            // At the end of the text *text is the zero byte, which differs from the escaped
            // character, so the function returns before ++text could step past the end.
            if (AsciiLower(pattern[1]) != AsciiLower(*text))
                return false;
            pattern += 2;
            ++text;
            continue;
        }
        if (p == '%' || p == '*') {
            while (*pattern == '%' || *pattern == '*')
                ++pattern;
            if (!*pattern)
                return true;
            // Tries the rest of the pattern at each remaining position. For "IN%X" and "INDEX" the
            // rest "X" fails at "DEX" and "EX" and matches at "X".
            for (const char *rest = text; *rest; ++rest) {
                if (Like(pattern, rest, escape))
                    return true;
            }
            return Like(pattern, "", escape);
        }
        if (!*text)
            return false;
        if (p != '_' && p != '?' && AsciiLower(p) != AsciiLower(*text))
            return false;
        ++pattern;
        ++text;
    }
    // The pattern is used up, which is a match only if the text is too: "IND" does not match
    // "INDEX".
    return !*text;
}

// SQLite evaluates "X LIKE Y ESCAPE Z" as like(Y, X, Z), so the pattern arrives before the text.
void LikeFunction(sqlite3_context *context, int count, sqlite3_value **arguments)
{
    const auto *pattern = reinterpret_cast<const char *>(sqlite3_value_text(arguments[0]));
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(arguments[1]));
    int escape = 0;
    if (count == 3) {
        const auto *escapeText = reinterpret_cast<const char *>(sqlite3_value_text(arguments[2]));
        // Only the first byte of the ESCAPE text counts; NULL or an empty text gives 0, which Like
        // takes as no escape.
        escape = escapeText && *escapeText ? *escapeText : 0;
    }
    // A NULL operand makes the result NULL rather than false, as SQL expects of LIKE.
    if (!pattern || !text) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int(context, Like(pattern, text, escape) ? 1 : 0);
}

// Adds one state row and returns false if preparing or inserting fails. Publish ignores the
// result, so a failed row does not fail the command.
bool Insert(sqlite3 *db, const std::string &description, const std::string &value, long long number)
{
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO SYSDD.SERVER_DB_STATE (DESCRIPTION, VALUE, NUMERIC_VALUE) "
                               "VALUES (?, ?, ?)",
                           -1, &prepared, nullptr)
        != SQLITE_OK)
        return false;
    sqlite3_bind_text(prepared, 1, description.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(prepared, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(prepared, 3, number);
    // An INSERT yields no rows, so success is SQLITE_DONE. The result is taken before the
    // finalize, which has to run either way to release the statement.
    const bool ok = sqlite3_step(prepared) == SQLITE_DONE;
    sqlite3_finalize(prepared);
    return ok;
}

// Mirrors the trace into the catalog and the STATE section.
void Publish(SimInstance &instance)
{
    // To be called after a change of options, session or stop error. The rows are rebuilt from the
    // Trace as a whole, so repeated calls leave no duplicates.
    Trace &trace = TraceOf(instance);
    const bool anyOn = std::any_of(trace.options.begin(), trace.options.end(),
                                   [](const Option &option) { return option.on; });
    // Set before the database is looked for, so the STATE section follows the trace even when
    // Sql() gives no database.
    instance.values["kernelTrace"] = anyOn ? "ON" : "OFF";
    sqlite3 *db = instance.Sql();
    if (!db)
        return;
    sqlite3_exec(db,
                 "DELETE FROM SYSDD.SERVER_DB_STATE WHERE DESCRIPTION IN ('VTRACE', "
                 "'VTRACE CHECK', 'VTRACE SESSION', 'STOP ON ERROR')",
                 nullptr, nullptr, nullptr);
    for (const Option &option : trace.options) {
        if (!option.on || option.stateValue.empty())
            continue;
        // The region check has a description of its own; the other options share 'VTRACE' and
        // differ in VALUE.
        if (option.name == "CHECK")
            Insert(db, "VTRACE CHECK", "ON", 0);
        else
            Insert(db, "VTRACE", option.stateValue, 0);
    }
    // "*" is the default and gets no row. "=" is written as it is with the number 0, and a session
    // number in decimal: "1F" becomes "31" and 31.
    if (trace.session != "*") {
        const bool number = trace.session != "=";
        // std::stoll throws on text it cannot convert. Statement admits one to eight hexadecimal
        // digits, at most FFFFFFFF, which fits.
        const long long value = number ? std::stoll(trace.session, nullptr, 16) : 0;
        Insert(db, "VTRACE SESSION", number ? std::to_string(value) : trace.session, value);
    }
    if (trace.stopError != 0)
        Insert(db, "STOP ON ERROR", "ON", trace.stopError);
}

void AddFunctions(sqlite3 *db)
{
    // SQLite's LIKE operator calls the function named "like", so this replaces it on the
    // connection. The three-argument form serves LIKE with ESCAPE, which would otherwise keep the
    // built-in wildcards.
    for (int arguments : {2, 3})
        sqlite3_create_function(db, "like", arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                nullptr, &LikeFunction, nullptr, nullptr);
}

void SetUp(SimInstance &instance)
{
    Trace &trace = TraceOf(instance);
    const std::string initial = model::Value(instance, "traceOn", "");
    size_t start = 0;
    while (start < initial.size()) {
        size_t end = initial.find(',', start);
        if (end == std::string::npos)
            end = initial.size();
        // A name missing from the list of the release is skipped without an error, JOIN below 7.4
        // for instance. The level keeps its starting value.
        if (Option *option = FindOption(trace, Trim(initial.substr(start, end - start))))
            option->on = true;
        start = end + 1;
    }
    // Runs even when nothing was switched on, so that kernelTrace holds "OFF" from the start.
    Publish(instance);
}

// The instance of a trace command of the newer generation; nullptr and the reply otherwise.
SimInstance *NewTraceInstance(CommandContext &context, Reply &refusal)
{
    SimInstance *instance = model::InstanceFrom(context, Release74, refusal);
    if (!instance)
        return nullptr;
    const InstanceState *state = model::StateOf(context);
    if (!state || (*state != InstanceState::Admin && *state != InstanceState::Online)) {
        refusal = model::NotInState(context, "ADMIN or ONLINE");
        return nullptr;
    }
    return instance;
}

Reply TraceShow(CommandContext &context)
{
    Reply refusal;
    SimInstance *instance = NewTraceInstance(context, refusal);
    if (!instance)
        return refusal;
    // The reply is the same with "verbose" and without an argument.
    if (!EqualsNoCase(Trim(context.Arguments()), "verbose") && !Trim(context.Arguments()).empty())
        return ParamError("usage: trace_show [verbose]");
    Trace &trace = TraceOf(*instance);
    std::vector<std::string> lines{"Name\tState\tLevel\tDescription"};
    for (const Option &option : trace.options)
        lines.push_back(option.name + "\t" + (option.on ? "ON" : "OFF") + "\t" + option.level + "\t"
                        + option.description);
    if (KnowsStopErrorCode(*instance))
        lines.push_back(std::string(StopErrorCode) + "\t" + (trace.stopError ? "ON" : "OFF") + "\t"
                        + std::to_string(trace.stopError) + "\tStop the trace at this error");
    return Reply::OkLines(lines);
}

Reply TraceSwitch(CommandContext &context, bool on)
{
    Reply refusal;
    SimInstance *instance = NewTraceInstance(context, refusal);
    if (!instance)
        return refusal;
    Trace &trace = TraceOf(*instance);
    const auto words = context.SplitArguments();
    if (words.empty())
        return ParamError(std::string("usage: ") + (on ? "trace_on" : "trace_off") + " <option> ...");
    // Everything is checked before anything changes.
    Trace changed = trace;
    for (size_t i = 0; i < words.size(); ++i) {
        if (EqualsNoCase(words[i], StopErrorCode)) {
            if (!KnowsStopErrorCode(*instance))
                return ParamError("unknown trace option TRACE_STOP_ERRORCODE");
            // Looks ahead to the next word, since the error number follows the name as a word of
            // its own.
            const auto code = i + 1 < words.size() ? ParseInteger(words[i + 1]) : std::nullopt;
            if (on && !code)
                return ParamError("TRACE_STOP_ERRORCODE needs an error number");
            changed.stopError = on ? *code : 0;
            // trace_on has used up the number and skips it. trace_off takes none, so a number
            // after the name is then looked up as an option and refused.
            i += on ? 1 : 0;
            continue;
        }
        Option *option = FindOption(changed, words[i]);
        if (!option)
            return ParamError("unknown trace option " + words[i]);
        option->on = on;
        const auto level = i + 1 < words.size() ? ParseInteger(words[i + 1]) : std::nullopt;
        // The next word is a level only if it is a number: "INDEX 3 LOCK" sets INDEX to level 3
        // and switches LOCK on, "INDEX LOCK" leaves the level of INDEX alone. "LOCK 3" is refused,
        // as LOCK takes no level.
        if (on && level) {
            if (!option->levels || *level < 1 || *level > 9)
                return ParamError("trace option " + option->name + " takes no level "
                                  + words[i + 1]);
            option->level = words[i + 1];
            ++i;
        }
    }
    // Reached only if no word was refused. The Publish below reads the slot again, so the copy
    // must be stored first.
    trace = changed;
    ++trace.entries;
    Publish(*instance);
    return Reply::Ok();
}

Reply TraceClear(CommandContext &context)
{
    Reply refusal;
    SimInstance *instance = NewTraceInstance(context, refusal);
    if (!instance)
        return refusal;
    // Only the counter is reset; options, session and stop error stay, so nothing has to be
    // published.
    TraceOf(*instance).entries = 0;
    return Reply::Ok();
}

// Changes nothing: it makes the checks of NewTraceInstance and passes on their refusal.
Reply TraceFlush(CommandContext &context)
{
    Reply refusal;
    return NewTraceInstance(context, refusal) ? Reply::Ok() : refusal;
}

const std::vector<std::pair<std::string, std::string>> &ProtocolOptions()
{
    static const std::vector<std::pair<std::string, std::string>> options = {
        {"a", "All entries"}, {"b", "Buffers"}, {"e", "Errors only"}, {"m", "Messages"},
        {"s", "Statistics"}};
    return options;
}

// Asks only for an instance, neither for a release nor for a state, as the command exists in both
// generations.
Reply TraceProtOpt(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    std::vector<std::string> lines{"Key\tDescription"};
    for (const auto &[key, description] : ProtocolOptions())
        lines.push_back(key + "\t" + description);
    return Reply::OkLines(lines);
}

void WriteProtocolFile(SimInstance &instance, const std::vector<std::string> &lines)
{
    std::string content;
    for (const std::string &line : lines)
        content += line + "\n";
    // The first eight digits and the six after them go into separate fields of the entry.
    const std::string digits = catalog::NowDigits();
    files::Tree &tree = files::TreeOf(instance);
    const auto found
        = std::find_if(tree.top.begin(), tree.top.end(),
                       [](const files::Entry &entry) { return entry.name == "KNLTRCPRT"; });
    // An existing entry is overwritten in place, so the tree keeps one KNLTRCPRT with the content
    // of the latest trace_prot.
    files::Entry &entry = found != tree.top.end() ? *found : tree.top.emplace_back();
    const std::string root = instance.instroot.empty() ? "/var/opt/zem/wrk" : instance.instroot;
    entry = {"KNLTRCPRT", "ASCII", digits.substr(0, 8), digits.substr(8, 6),
             "Database Trace Protocol", root + "/knltrace.prt", "/", content, {}};
}

Reply TraceProt(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const std::string options = Trim(context.Arguments());
    // The options are single letters written together, such as "ab". A blank between them is
    // refused like an unknown letter; blanks around them are trimmed above.
    for (const char key : options) {
        const auto &known = ProtocolOptions();
        if (std::none_of(known.begin(), known.end(),
                         [key](const auto &option) { return option.first[0] == key; }))
            return ParamError(std::string("unknown protocol option ") + key);
    }
    Trace &trace = TraceOf(*instance);
    std::vector<std::string> lines{"Kernel trace protocol of " + instance->name + " (options "
                                   + (options.empty() ? "none" : options) + ")"};
    for (const Option &option : trace.options) {
        if (option.on)
            lines.push_back("  " + option.name + " level " + option.level);
    }
    lines.push_back(std::to_string(trace.entries) + " trace entries");
    WriteProtocolFile(*instance, lines);
    return Reply::OkLines(lines);
}

// DIAGNOSE VTRACE ... of the utility session, and VTRACE.
std::optional<Reply> Statement(CommandContext &context, const std::string &statement)
{
    const std::string upper = ToUpper(statement);
    if (upper == "VTRACE")
        return Reply::Ok();
    // No reply, as opposed to an error reply, tells the caller that the statement is not one of
    // this handler.
    if (upper.rfind("DIAGNOSE VTRACE ", 0) != 0)
        return std::nullopt;
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    Trace &trace = TraceOf(*instance);
    // 16 is the length of "DIAGNOSE VTRACE " with its closing blank. The words come from the
    // statement as typed, so error texts can quote them unchanged.
    const auto words = SplitArguments(statement.substr(16));
    const auto syntax = [](const std::string &what) {
        return Reply::SqlError(-3005, "Invalid SQL statement: " + what);
    };
    if (words.empty())
        return syntax("trace words expected");
    const std::string first = ToUpper(words[0]);
    if (first == "CLEAR" && words.size() == 1) {
        trace.entries = 0;
        return Reply::Ok();
    }
    if (first == "AUDIT" || first == "SESSION") {
        const bool keywordKnown = model::Reaches(*instance, Release7402) ? first == "SESSION"
                                                                         : first == "AUDIT";
        if (!keywordKnown || words.size() != 2)
            return syntax("DIAGNOSE VTRACE " + first);
        const std::string target = words[1];
        if (target == "*" || target == "=") {
            trace.session = target;
        } else {
            // Accepts x'...' with one to eight digits. The size is tested first, so that the
            // quotes and the digit range exist before they are looked at.
            const bool hex = target.size() > 3 && (target[0] == 'x' || target[0] == 'X')
                             && target[1] == '\'' && target.back() == '\''
                             && target.size() <= 3 + 8
                             && std::all_of(target.begin() + 2, target.end() - 1, [](char c) {
                                    return std::isxdigit(static_cast<unsigned char>(c));
                                });
            if (!hex)
                return syntax("session expected");
            // Drops the leading x' and the closing quote: for x'1f', five characters long, it
            // takes two from position 2.
            trace.session = ToUpper(target.substr(2, target.size() - 3));
        }
        Publish(*instance);
        return Reply::Ok();
    }
    if (words.size() == 4 && first == "STOP" && EqualsNoCase(words[1], "ON")
        && EqualsNoCase(words[2], "ERROR")) {
        const auto code = ParseInteger(words[3]);
        if (!code)
            return syntax("error number expected");
        trace.stopError = *code;
        Publish(*instance);
        return Reply::Ok();
    }
    // Switching by statement words is the older generation's.
    const std::string last = ToUpper(words.back());
    // The last word is the switch, so at least one trace word must stand before it. From 7.4 on
    // this form is refused, and options are switched by trace_on and trace_off.
    if (model::Reaches(*instance, Release74) || (last != "ON" && last != "OFF") || words.size() < 2)
        return syntax("DIAGNOSE VTRACE " + first);
    Trace changed = trace;
    for (size_t i = 0; i + 1 < words.size();) {
        Option *found = nullptr;
        size_t length = 0;
        // Searches for the longest option that fits at word i, whatever the list order: "OBJECT
        // GET ON" first finds OBJECT with one word, then OBJECTGET with two, and switches only the
        // latter.
        for (Option &option : changed.options) {
            const auto optionWords = SplitArguments(option.traceWord);
            // Keeps the final ON or OFF out of the match. Options without statement words are
            // skipped as well, so a match has at least one word and the outer loop moves on.
            if (optionWords.size() <= length || i + optionWords.size() > words.size() - 1)
                continue;
            bool same = true;
            for (size_t j = 0; j < optionWords.size(); ++j)
                same = same && EqualsNoCase(optionWords[j], words[i + j]);
            if (same) {
                found = &option;
                length = optionWords.size();
            }
        }
        if (!found)
            return syntax("unknown trace word " + words[i]);
        found->on = last == "ON";
        i += length;
    }
    trace = changed;
    ++trace.entries;
    Publish(*instance);
    return Reply::Ok();
}

} // namespace

ZEMSIM_AREA(trace)
{
    // The hooks pair up: AddFunctions prepares the database connection, SetUp the trace of an
    // instance.
    registry.AddSqlFunctions(&AddFunctions);
    registry.AddInstanceSetup(&SetUp);
    registry.Add("trace_show", &TraceShow);
    registry.Add("trace_on", [](CommandContext &context) { return TraceSwitch(context, true); });
    registry.Add("trace_off", [](CommandContext &context) { return TraceSwitch(context, false); });
    registry.Add("trace_clear", &TraceClear);
    registry.Add("trace_flush", &TraceFlush);
    registry.Add("trace_protopt", &TraceProtOpt);
    registry.Add("trace_prot", &TraceProt);
    // DIAGNOSE VTRACE arrives as a statement of the utility session and not as a command, hence
    // the separate handler.
    utility::AddStatementHandler(&Statement);
}

} // namespace zemsim
