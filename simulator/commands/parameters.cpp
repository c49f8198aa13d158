// The parameter file and the parameter session: param_startsession, param_abortsession,
// param_getvalue, param_getfull, param_extgetall, param_put, param_directput, param_checkall,
// param_commitsession, param_init, param_copy, param_versions, param_restore, param_rmfile,
// param_gethistory and param_gethistorynext. The model is in ParameterFile.h.
//
// A parameter session belongs to one client session and one hot standby node. Puts stay in
// the session until param_commitsession checks and writes them; param_getvalue and
// param_getfull inside a session show its own puts. Every commit stores the file before it
// as version 1 (nine versions are kept); changes outside a session (param_directput, the
// volume commands) store one version for each series of them; a param_directput into the new
// file of a session (param_init, param_copy) goes into that file. Checks answer -24973 with the
// parameter and the kind (REQUEST, CONSTRAINT, MANDATORY, UNKNOWN), the value and the value
// the server computes: values outside MIN/MAX or the value set, CACHE_SIZE below twice
// MAXUSERTASKS, LOG_MIRRORED YES while a log volume has no mirror. A commit keeps the values
// active before it as the running ones (ACTIVEVALUE) and sets __PARAM_CHANGED___ to 1 when it
// changed a parameter that is not dynamic.
// A value in double quotes is taken only from 7.6 and from 7.5.00.12 (TakesQuotes); the
// comment of a put is quoted on every release.
// Values: see ParameterFile.cpp; a profile attribute "param.<NAME>" of <instance> sets or adds
// one. Earlier changes for the history: <paramchange name= value= old= date="YYYYMMDD"
// time="00HHMMSS" action="C|A|D" comment=/> of <instance>, oldest first.

#include "simulator/CommandRegistry.h"
#include "simulator/SimServer.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/ParameterFile.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace zemsim {

namespace {

using namespace params;
using model::ParamError;
using model::Release;

// Answers the commands that read, change, check, version and log an instance's parameters. The
// handlers share two states: the File of the instance, from FileOf, which holds the current and
// the running values, the stored versions and the history, and the Session of the client, from
// SessionOf, which holds pending puts and, after param_init or param_copy, a whole new content in
// base. Reads go through View, which lays the session over the file. Writes are checked first,
// then the old content is stored as a version, then values and history change. History replies are
// cut to the packet size, and the rows left over wait in the client session under HistoryKey.
const std::string HistoryKey = "parameterHistory";

// Shared refusal for an instance without a parameter file. Where View is used, a new content in
// the session counts as a file, so this reply comes only when both are absent.
Reply NoFile()
{
    return ParamError("the instance has no parameter file");
}

// Refusal of the commands that work on pending changes. param_startsession must come first, and
// again after a commit without NOCLOSE or after an abort, since both close the session.
Reply NoSession()
{
    return ParamError("no parameter session is open");
}

// The file as the command sees it: inside a session with the session's own changes; nullopt
// when there is no file.
std::optional<FileContent> View(CommandContext &context)
{
    File &file = FileOf(*context.Instance());
    const Session &session = SessionOf(context);
    // A base alone is enough to have a view: after param_init on an instance without a file, reads
    // and checks already work on the new content before any commit.
    if (!file.exists && !session.base)
        return std::nullopt;
    if (!session.open)
        return file.current;
    // The view is a copy, so applying the puts below changes neither the file nor the base. The
    // base replaces the file's content completely instead of being merged with it.
    FileContent view = session.base ? *session.base : file.current;
    for (const auto &[name, put] : session.puts) {
        // Puts made only with -running are left out, because they never reach the file: the view
        // shows what the file will hold after the commit, not what the instance runs with.
        if (put.permanent)
            SetValue(*context.Instance(), view, name, put.value);
    }
    return view;
}

// Gives an empty text for a parameter that is not in the content, so a history row for a newly
// added parameter has an empty old value. Use Find where absent and empty must be told apart.
std::string DisplayValue(const std::string &name, const FileContent &view)
{
    const auto found = view.values.find(name);
    return found == view.values.end() ? std::string() : found->second;
}

// The value of the parameter in the view; nullopt when it is not in the file.
std::optional<std::string> Find(const FileContent &view, const std::string &name)
{
    // Looks up the upper-case form, as puts store their names in upper case; without this a name
    // typed in lower case would not be found.
    const auto found = view.values.find(ToUpper(name));
    if (found == view.values.end())
        return std::nullopt;
    return found->second;
}

// Pairs the upper-case name with its value, so that param_getfull can look up the definition and
// the running value without normalizing the argument again.
struct NamedValue
{
    std::string name;
    std::string value;
};

// The parameter that the arguments name, with its value in the view; nullopt and the reply
// when there is no instance, no file or no such parameter.
std::optional<NamedValue> ReadNamedValue(CommandContext &context, Reply &error)
{
    // The instance check must come before View, which dereferences the instance.
    if (!context.Instance()) {
        error = model::NoInstance(context);
        return std::nullopt;
    }
    const auto view = View(context);
    if (!view) {
        error = NoFile();
        return std::nullopt;
    }
    const std::string name = ToUpper(Trim(context.Arguments()));
    const auto value = Find(*view, name);
    if (!value) {
        error = ParamError("unknown parameter \"" + name + "\"");
        return std::nullopt;
    }
    return NamedValue{name, *value};
}

// Opens the session of this client. A second start while one is open succeeds and keeps the
// pending puts and the base, because only a closed session is reset.
Reply StartSession(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    Session &session = SessionOf(context);
    if (!session.open) {
        session = Session{};
        session.open = true;
    }
    // Ends the current series of direct changes, even when the session was already open, so the
    // next direct change counts as the start of a new series and stores a version of its own.
    FileOf(*context.Instance()).directChangeStored = false;
    return Reply::Ok();
}

// Replaces the session with an empty one, which drops puts and base and closes it in one step. The
// file is not touched, and an abort with no open session also answers Ok.
Reply AbortSession(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    SessionOf(context) = Session{};
    return Reply::Ok();
}

// Inside a session the answer includes the client's own permanent puts, since ReadNamedValue reads
// through View.
Reply GetValue(CommandContext &context)
{
    Reply error;
    const auto named = ReadNamedValue(context, error);
    if (!named)
        return error;
    return Reply::OkLines({named->value});
}

// Builds the reply by position first (type, default value, current value), then keyword lines
// split by a tab, then the HELP and EXPLAIN sections. Readers depend on this order.
Reply GetFull(CommandContext &context)
{
    Reply error;
    const auto named = ReadNamedValue(context, error);
    if (!named)
        return error;
    const std::string &name = named->name;
    const std::string &value = named->value;
    // A parameter that is in the file but has no definition is described with the defaults of an
    // empty Definition instead of being refused.
    Definition definition;
    if (const Definition *known = DefinitionOf(name))
        definition = *known;
    // These three lines are sent even when a text is empty, because they are known only by their
    // position; the keyword lines after them can be left out.
    std::vector<std::string> lines = {definition.type, definition.defaultValue, value};
    const auto property = [&lines](const std::string &keyword, const std::string &text) {
        if (!text.empty())
            lines.push_back(keyword + "\t" + text);
    };
    const auto yesNo = [](bool flag) { return std::string(flag ? "YES" : "NO"); };
    property("CHANGE", definition.change);
    property("INTERN", yesNo(definition.intern));
    property("MANDATORY", yesNo(definition.mandatory));
    property("CLEAR", "NO");
    property("DYNAMIC", yesNo(definition.dynamic));
    property("CASESENSITIVE", "NO");
    property("OVVERRIDE", "NO");
    property("DEVSPACE", "NO");
    // Derived, not stored: a parameter counts as modifiable unless its CHANGE property is exactly
    // NO.
    property("MODIFY", yesNo(definition.change != "NO"));
    property("GROUP", definition.group);
    property("DISPLAYNAME", definition.displayName);
    property("VALUESET", definition.valueSet);
    property("MIN", definition.min);
    property("MAX", definition.max);
    const File &file = FileOf(*context.Instance());
    // Sent only when the running value differs from the value of the view. As the view contains
    // pending puts, a put of 60 over a running 50 already gives ACTIVEVALUE 50 before the commit.
    if (const auto active = file.active.find(name);
        active != file.active.end() && active->second != value)
        property("ACTIVEVALUE", active->second);
    // The section words HELP and EXPLAIN are sent even without text, so a reader can find where
    // each section starts.
    lines.push_back("HELP");
    if (!definition.help.empty())
        lines.push_back(definition.help);
    lines.push_back("EXPLAIN");
    if (!definition.explain.empty())
        lines.push_back(definition.explain);
    return Reply::OkLines(lines);
}

// Parameters without a definition fall into GENERAL, so those added by a profile or a put can
// still be listed and selected by group.
std::string GroupOf(const std::string &name)
{
    const Definition *definition = DefinitionOf(name);
    return definition ? definition->group : std::string("GENERAL");
}

// Lists name and group of each parameter in the view, with an optional filter by groups. The
// values themselves are not sent.
Reply ExtGetAll(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    const auto view = View(context);
    if (!view)
        return NoFile();
    const std::string selection = Trim(context.Arguments());
    std::set<std::string> groups;
    if (!selection.empty()) {
        if (!StartsWithNoCase(selection, "GROUP="))
            return ParamError("usage: param_extgetall [GROUP=<group>[,<group>...]]");
        // Cuts off the six characters of "GROUP=" and splits the rest at commas: "GROUP=a,b" gives
        // the set A and B. Group names are compared exactly, so definitions need them in upper
        // case to match.
        std::string list = ToUpper(selection.substr(6));
        size_t start = 0;
        for (size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
            groups.insert(list.substr(start, comma - start));
        groups.insert(list.substr(start));
    }
    std::vector<std::string> lines;
    std::set<std::string> listed;
    const auto list = [&](const std::string &name) {
        // Skips defined parameters that this file lacks, and names already listed by the first of
        // the two passes below.
        if (!view->values.count(name) || listed.count(name))
            return;
        const std::string group = GroupOf(name);
        if (!groups.empty() && !groups.count(group))
            return;
        listed.insert(name);
        lines.push_back(name + "\t" + group);
    };
    // Defined parameters come first, in the order of DefinedNames; the second pass adds those that
    // only the file knows. Swapping the passes would change the order of the reply.
    for (const std::string &name : DefinedNames())
        list(name);
    for (const auto &[name, value] : view->values)
        list(name);
    return Reply::OkLines(lines);
}

// name, value and comment of a put; options before the name.
struct PutArguments
{
    bool permanent = false;
    bool running = false;
    std::string name;
    std::string value;
    std::string comment;
};

// Parses the arguments for param_put and param_directput; only the former allows options. Sets
// error just when it returns nullopt. The caller must have checked the instance, which is
// dereferenced here.
std::optional<PutArguments> ReadPut(CommandContext &context, bool withOptions, Reply &error)
{
    PutArguments put;
    const auto arguments = context.SplitArguments();
    size_t next = 0;
    while (withOptions && next < arguments.size() && !arguments[next].empty()
           && arguments[next][0] == '-') {
        if (!model::Reaches(*context.Instance(), Release(7, 6, 0, 12)))
            break;
        if (arguments[next] == "-permanent")
            put.permanent = true;
        else if (arguments[next] == "-running")
            put.running = true;
        else
            break;
        ++next;
    }
    // Permanent is the default: no option gives permanent only, "-running" gives running only, and
    // both options together give both.
    if (!put.running)
        put.permanent = true;
    // After the options one to three words are accepted. A missing value is taken as empty, a
    // missing comment likewise.
    if (next >= arguments.size() || arguments.size() > next + 3) {
        error
            = ParamError("usage: param_put [-permanent] [-running] <name> <value> [\"<comment>\"]");
        return std::nullopt;
    }
    // Only the word after the name, the value, is tested for quotes; the comment at next + 2 must
    // stay out of this list because it is quoted on every release.
    if (auto refusal = model::RefusalOfQuotes(context, {next + 1})) {
        error = *refusal;
        return std::nullopt;
    }
    put.name = ToUpper(arguments[next]);
    if (next + 1 < arguments.size())
        put.value = arguments[next + 1];
    if (next + 2 < arguments.size())
        put.comment = arguments[next + 2];
    return put;
}

// Records the change without checking the value; that happens at param_checkall or
// param_commitsession, so puts that are valid only together can be made in any order.
Reply Put(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    Session &session = SessionOf(context);
    if (!session.open)
        return NoSession();
    Reply error;
    const auto put = ReadPut(context, true, error);
    if (!put)
        return error;
    // A later put of the same parameter replaces the earlier one completely, with its comment and
    // its permanent and running flags.
    session.puts[put->name] = {put->value, put->comment, put->permanent, put->running};
    return Reply::Ok();
}

// Changes one parameter at once, outside the pending puts. The target is the file when it exists,
// otherwise the new content of this client's session.
Reply DirectPut(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    File &file = FileOf(*instance);
    Session &session = SessionOf(context);
    if (!file.exists && !(session.open && session.base))
        return NoFile();
    Reply error;
    const auto put = ReadPut(context, false, error);
    if (!put)
        return error;
    if (!file.exists) {
        // A new file of the session (param_init, param_copy) takes the value at once.
        if (auto failed = CheckPut(*session.base, put->name, put->value))
            return *failed;
        // The value goes into the base only: no version and no history row are written, as there
        // is no file yet. It becomes part of the file with the commit.
        SetValue(*instance, *session.base, put->name, put->value);
        return Reply::Ok();
    }
    // The check comes before the version is stored, so a refused value leaves the file, its
    // versions and its history as they were.
    if (auto failed = CheckPut(file.current, put->name, put->value))
        return *failed;
    StoreVersionForDirectChange(file);
    // The old value must be read before SetValue overwrites it, otherwise the history row would
    // show the new value twice.
    const std::string old = DisplayValue(put->name, file.current);
    SetValue(*instance, file.current, put->name, put->value);
    AddHistory(file, put->name, put->value, old, 'C', put->comment);
    return Reply::Ok();
}

// Runs the same Check on the same view as param_commitsession but writes nothing, so a client can
// learn of a refusal in advance and the puts stay pending.
Reply CheckAll(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    const Session &session = SessionOf(context);
    if (!session.open)
        return NoSession();
    const auto view = View(context);
    if (!view)
        return NoFile();
    if (auto failed = Check(*context.Instance(), *view, session.puts))
        return *failed;
    return Reply::Ok();
}

// Works in two stages. Up to Check nothing is changed, so after a refusal the session is still
// open with its puts and can be corrected and committed again. After that the steps write the
// file, the running values and the history, and empty the session.
Reply CommitSession(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    Session &session = SessionOf(context);
    if (!session.open)
        return NoSession();
    const std::string option = ToUpper(Trim(context.Arguments()));
    if (!option.empty() && option != "NOCLOSE")
        return ParamError("usage: param_commitsession [NOCLOSE]");
    const auto view = View(context);
    if (!view)
        return NoFile();
    if (auto failed = Check(*instance, *view, session.puts))
        return *failed;
    File &file = FileOf(*instance);
    // A commit without changes stores no version, so it does not push older versions towards the
    // end of the list.
    if (session.base || !session.puts.empty()) {
        if (file.exists)
            StoreVersion(file);
        // The new content must be in place before the puts are replayed, because they were made on
        // top of it and their old values are read from it. The running values are taken from it
        // too, before running puts override single ones.
        if (session.base) {
            file.current = *session.base;
            file.exists = true;
            file.active = file.current.values;
        }
        bool changed = false;
        for (const auto &[name, put] : session.puts) {
            // Read once before the change, so a put that is both permanent and running gets two
            // history rows, C and A, with the same old value.
            const std::string old = DisplayValue(name, file.current);
            if (put.permanent) {
                SetValue(*instance, file.current, name, put.value);
                AddHistory(file, name, put.value, old, 'C', put.comment);
                const Definition *definition = DefinitionOf(name);
                // One permanent put that is not dynamic, or has no definition, is enough to set
                // the flag; later dynamic ones do not clear it. Puts that are only running do not
                // count.
                changed = changed || !definition || !definition->dynamic;
            }
            if (put.running) {
                file.active[name] = put.value;
                AddHistory(file, name, put.value, old, 'A', put.comment);
            }
        }
        if (changed)
            file.current.values["__PARAM_CHANGED___"] = "1";
        // A new content replaces all values at once, so the volume tables are rebuilt from it,
        // after the puts are in.
        if (session.base)
            UpdateVolumeTables(*instance);
    }
    // Ends a series of direct changes, so the next param_directput stores a version of the file as
    // this commit leaves it.
    file.directChangeStored = false;
    session.puts.clear();
    session.base.reset();
    // With NOCLOSE the session stays open but empty: the next put starts from the committed file,
    // and a second commit does not write these changes again.
    if (option != "NOCLOSE")
        session.open = false;
    return Reply::Ok();
}

// Puts a default content for the instance type into the session; the file changes only at the
// commit. Without an argument the instance's own type is used.
Reply InitFile(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    Session &session = SessionOf(context);
    if (!session.open)
        return NoSession();
    std::string type = ToUpper(Trim(context.Arguments()));
    if (type.empty())
        type = ToUpper(instance->type);
    if (type != "OLTP" && type != "AMB" && type != "ARCHIVE")
        return ParamError("unknown instance type \"" + type + "\"");
    session.base = DefaultContent(*instance, type);
    // Earlier puts belonged to the content just replaced and are dropped. Clients must therefore
    // send param_init before their puts.
    session.puts.clear();
    return Reply::Ok();
}

Reply CopyFile(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    Session &session = SessionOf(context);
    if (!session.open)
        return NoSession();
    // The source is read as its file stands now; puts pending in a session of that instance are
    // not copied.
    const std::string sourceName = Trim(context.Arguments());
    const auto source = context.Server().FindInstance(sourceName);
    if (!source || !FileOf(*source).exists)
        return ParamError("no parameter file of instance \"" + sourceName + "\"");
    FileContent copy;
    copy.values = FileOf(*source).current.values;
    // The run directory must be that of the target. With the copied value this instance would
    // point to the directory of the source.
    copy.values["RUNDIRECTORY"] = RunDirectory(*instance, instance->name);
    session.base = std::move(copy);
    session.puts.clear();
    return Reply::Ok();
}

// Answers the bare instance name for the current file, then one numbered name for each stored
// version. The versions are listed even when the file itself is gone.
Reply Versions(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const File &file = FileOf(*instance);
    std::vector<std::string> lines;
    if (file.exists)
        lines.push_back(instance->name);
    for (size_t index = 0; index < file.versions.size(); ++index) {
        // Numbers start at 1 and have at least two digits: index 0 of an instance DB1 gives
        // DB1.01. param_restore takes the same numbers.
        const std::string number = std::to_string(index + 1);
        lines.push_back(instance->name + "." + (number.size() < 2 ? "0" : "") + number);
    }
    return Reply::OkLines(lines);
}

Reply Restore(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    File &file = FileOf(*instance);
    const auto version = ParseInteger(Trim(context.Arguments()));
    // The test for less than 1 must stand before the cast, since a negative number turned into
    // size_t would become a huge one. With three versions, 1 to 3 are accepted.
    if (!version || *version < 1 || size_t(*version) > file.versions.size())
        return ParamError("no parameter file version \"" + Trim(context.Arguments()) + "\"");
    // Number 1 is index 0. The version is copied, so it stays in the list and the numbers do not
    // shift.
    file.current = file.versions[size_t(*version - 1)];
    file.exists = true;
    file.directChangeStored = false;
    UpdateVolumeTables(*instance);
    return Reply::Ok();
}

// Versions and history survive the removal, so param_restore can bring the file back afterwards.
Reply RemoveFile(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    File &file = FileOf(*instance);
    if (!file.exists)
        return NoFile();
    file.exists = false;
    file.current = FileContent{};
    file.directChangeStored = false;
    UpdateVolumeTables(*instance);
    return Reply::Ok();
}

// The rows of a history reply in fixed columns, under a header whose words start the columns.
// Every column is as wide as its widest text and two blanks, also the last one, so that a
// reader that cuts rows by the header's positions gets every text whole.
std::vector<std::string> HistoryTable(const std::vector<std::string> &words,
                                      const std::vector<std::vector<std::string>> &rows)
{
    std::vector<size_t> widths;
    for (size_t column = 0; column < words.size(); ++column) {
        size_t width = words[column].size();
        // Each row must have a text for every word of the header, as it is indexed by the header's
        // columns.
        for (const auto &row : rows)
            width = std::max(width, row[column].size());
        // Example: the column NAME with the value MAXUSERTASKS is 12 wide and gets 14 characters,
        // so the next column starts 14 positions later in the header and in the rows.
        widths.push_back(width + 2);
    }
    // The header is padded to the end to show the width of the last column; rows end with their
    // last text, which keeps the reply shorter.
    const auto line = [&widths](const std::vector<std::string> &texts, bool padLast) {
        std::string text;
        for (size_t column = 0; column < texts.size(); ++column) {
            text += texts[column];
            if (column + 1 < texts.size() || padLast)
                text += std::string(widths[column] - texts[column].size(), ' ');
        }
        return text;
    };
    std::vector<std::string> lines = {line(words, true)};
    for (const auto &row : rows)
        lines.push_back(line(row, false));
    return lines;
}

// Maps a header word to the text of a row. The final return stands for COMMENT, which is right
// only because GetHistory refuses unknown words before; a new field needs an entry here and in
// that list.
std::string HistoryField(const HistoryRow &row, const std::string &field)
{
    if (field == "DATE")
        return row.date;
    if (field == "TIME")
        return row.time;
    if (field == "NAME")
        return row.name;
    if (field == "NEWVALUE")
        return row.newValue;
    if (field == "OLDVALUE")
        return row.oldValue;
    if (field == "ACTION")
        return std::string(1, row.action);
    if (field == "GROUP")
        return row.group;
    return row.comment;
}

// What is left of one history request: the header words and the rows not yet sent, already reduced
// to the requested columns.
struct PendingHistory
{
    std::vector<std::string> words;
    std::vector<std::vector<std::string>> rows;
};

// The next part of the history under the packet size: the header, then as many rows as fit.
Reply HistoryPart(CommandContext &context)
{
    PendingHistory &pending = context.Session().Slot<PendingHistory>(HistoryKey);
    // An Ok without lines tells the client that the history is finished.
    if (pending.rows.empty())
        return Reply::Ok();
    // Leaves 16 units of the packet free: a size of 1000 gives 984. Sizes up to 64 use a fixed 48,
    // so the subtraction cannot wrap.
    const size_t budget = context.PacketSize() > 64 ? context.PacketSize() - 16 : 48;
    size_t count = pending.rows.size();
    std::vector<std::string> lines;
    while (true) {
        std::vector<std::vector<std::string>> part(pending.rows.begin(),
                                                   pending.rows.begin() + std::ptrdiff_t(count));
        lines = HistoryTable(pending.words, part);
        // The table is built anew for each try, since fewer rows can mean narrower columns. Rows
        // are halved until they fit: 100, 50, 25. A single row is sent even when it is too long,
        // so each call makes progress and the loop ends.
        if (count == 1 || Utf16Length(JoinLines(lines)) <= budget)
            break;
        count = std::max<size_t>(1, count / 2);
    }
    // Only the rows sent are removed; the next call starts with the one after them and builds its
    // own header and column widths.
    pending.rows.erase(pending.rows.begin(), pending.rows.begin() + std::ptrdiff_t(count));
    return Reply::OkLines(lines);
}

// Without arguments all rows are given in the standard columns; otherwise NAME and FIELDS must
// both be present. The matching rows are copied at this moment, so later changes do not appear in
// the following parts.
Reply GetHistory(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const File &file = FileOf(*instance);
    const std::string arguments = Trim(context.Arguments());
    PendingHistory pending;
    std::string name;
    if (arguments.empty()) {
        pending.words = {"DATE", "TIME", "NAME", "NEWVALUE", "OLDVALUE", "ACTION", "GROUP"};
        if (model::Reaches(*instance, Release(7, 6, 0, 11)))
            pending.words.push_back("COMMENT");
    } else {
        std::string error;
        const auto options = ParseOptions(arguments, error);
        const auto nameOption = options ? FindOption(*options, "NAME") : std::nullopt;
        const auto fieldsOption = options ? FindOption(*options, "FIELDS") : std::nullopt;
        if (!nameOption || !fieldsOption)
            return ParamError("usage: param_gethistory [NAME=<name> FIELDS=<field>[,<field>...]]");
        name = ToUpper(*nameOption);
        std::string fields = ToUpper(*fieldsOption);
        size_t start = 0;
        while (true) {
            const size_t comma = fields.find(',', start);
            // For the last field comma is npos, and the length passed is then larger than the
            // rest, so substr takes all of it. "DATE,NAME" gives DATE, then NAME.
            const std::string field = fields.substr(start, comma - start);
            static const std::set<std::string> known
                = {"DATE", "TIME", "NAME", "NEWVALUE", "OLDVALUE", "ACTION", "GROUP", "COMMENT"};
            if (!known.count(field))
                return ParamError("unknown history field \"" + field + "\"");
            pending.words.push_back(field);
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
    }
    for (const HistoryRow &row : file.history) {
        if (!name.empty() && !EqualsNoCase(row.name, name))
            continue;
        std::vector<std::string> texts;
        for (const std::string &word : pending.words)
            texts.push_back(HistoryField(row, word));
        pending.rows.push_back(std::move(texts));
    }
    // Without a match the reply still has the header line, which distinguishes an empty history
    // from the empty reply that ends the parts.
    if (pending.rows.empty())
        return Reply::OkLines(HistoryTable(pending.words, {}));
    context.Session().Slot<PendingHistory>(HistoryKey) = std::move(pending);
    return HistoryPart(context);
}

// Continues the last request of this client session; the name and fields chosen there still apply,
// as the stored rows are already filtered.
Reply GetHistoryNext(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    return HistoryPart(context);
}

// Turns a paramchange element into a history row. Rows are appended in the order read, which is
// why the profile must list them oldest first.
bool ReadParamChange(const pugi::xml_node &element, SimInstance &instance, std::string &error)
{
    HistoryRow row;
    row.name = ToUpper(Trim(element.attribute("name").value()));
    row.newValue = element.attribute("value").value();
    row.oldValue = element.attribute("old").value();
    row.date = element.attribute("date").as_string("20240115");
    row.time = element.attribute("time").as_string("00083015");
    const std::string action = ToUpper(element.attribute("action").as_string("C"));
    row.comment = element.attribute("comment").value();
    // The length of action is tested before its first character is read. Nothing is added to the
    // history when a test fails.
    if (row.name.empty() || !AllDigits(row.date, 8) || !AllDigits(row.time, 8)
        || action.size() != 1 || std::string_view("CAD").find(action[0]) == std::string::npos) {
        error = "a parameter change needs a name, an 8-digit date and time and action C, A or D";
        return false;
    }
    row.action = action[0];
    const Definition *definition = DefinitionOf(row.name);
    row.group = definition ? definition->group : std::string("GENERAL");
    FileOf(instance).history.push_back(std::move(row));
    return true;
}

} // namespace

ZEMSIM_AREA(parameters)
{
    // The profile reader fills the same history that commits and direct puts extend, so
    // param_gethistory shows both kinds of rows alike.
    registry.AddInstanceElement("paramchange", &ReadParamChange);
    registry.AddInstanceSetup(&SetUpFile);
    registry.AddInstanceRename(&RenameFile);
    registry.Add("param_startsession", &StartSession);
    registry.Add("param_abortsession", &AbortSession);
    registry.Add("param_getvalue", &GetValue);
    registry.Add("param_getfull", &GetFull);
    registry.Add("param_extgetall", &ExtGetAll);
    registry.Add("param_put", &Put);
    registry.Add("param_directput", &DirectPut);
    registry.Add("param_checkall", &CheckAll);
    registry.Add("param_commitsession", &CommitSession);
    registry.Add("param_init", &InitFile);
    registry.Add("param_copy", &CopyFile);
    registry.Add("param_versions", &Versions);
    registry.Add("param_restore", &Restore);
    registry.Add("param_rmfile", &RemoveFile);
    registry.Add("param_gethistory", &GetHistory);
    registry.Add("param_gethistorynext", &GetHistoryNext);
}

} // namespace zemsim
