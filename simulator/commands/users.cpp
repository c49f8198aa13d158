// The operators of an instance: zem_configget pelox12 (the first operator) and pelox5 (the
// SYSDBA), user_getall, user_get, user_getrights, user_put, user_create and user_delete.
//
// Operators are the <operator> elements of the instance; what the commands change is seen by
// later logons (user_create adds an operator that can log on, PASSWORD= changes the
// password). An operator's server rights are those named in its "rights" attribute, or all of
// them when it has none. Profile attributes of <operator> read here: comment, disabled,
// secondPassword, systemName, sqlUser, sqlUserMode, zemUser, guiRights; of <instance>:
// sysdba (the SYSDBA's name, default DBA). Creating, changing and dropping other operators
// needs the right OperatorAdmin; the first operator and the operator of the session itself
// cannot be dropped. Below 7.4 user_put also takes SYSTEMNAME, SYSTEMPASSWORD, SQLUSER,
// SQLUSERMODE and ZEMUSER; from 7.4 these are unknown.

#include "simulator/CommandRegistry.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace zemsim {

namespace {

using model::Release;

constexpr int ErrUser = -24944;  // no such operator, or one of that name exists
constexpr int ErrRight = -24945; // the operator of the session lacks a right

// The one list of rights: RightsText and GetRights report in its order, IsRight checks names
// against it, and ApplyRights drops a stored right that is missing from it.
constexpr std::pair<const char *, const char *> ServerRights[] = {
    {"Backup", "Save backups"},
    {"Recovery", "Restore backups"},
    {"StartStop", "Change the operational state"},
    {"ParamRead", "Read the kernel parameters"},
    {"ParamWrite", "Change the kernel parameters"},
    {"VolumeAdmin", "Add and delete volumes"},
    {"OperatorAdmin", "Create, change and drop operators"},
    {"FileAccess", "Read the server files"},
    {"SQLAccess", "Run SQL statements"},
    {"Utility", "Run utility statements"},
    {"Trace", "Switch the kernel trace"},
};

Reply UserError(const std::string &message)
{
    return Reply::Error(ErrUser, "ERR_USRFAIL", message);
}

Reply Usage(const std::string &text)
{
    return Reply::Error(ErrParam, "ERR_PARAM", "usage: " + text);
}

// A missing key yields the fallback, whereas a key stored with an empty value yields the empty
// text.
std::string Property(const SimOperator &entry, const std::string &key,
                     const std::string &fallback = {})
{
    const auto found = entry.properties.find(key);
    return found == entry.properties.end() ? fallback : found->second;
}

bool IsYes(const std::string &value)
{
    const std::string upper = ToUpper(Trim(value));
    return upper == "YES" || upper == "TRUE" || upper == "1";
}

bool IsRight(const std::string &name)
{
    return std::any_of(std::begin(ServerRights), std::end(ServerRights),
                       [&name](const auto &right) { return EqualsNoCase(right.first, name); });
}

// No rights listed means all rights, unless "rightsSet" is present, which makes an empty list mean
// none. Code that empties the list must set that property, or the operator would gain every right.
bool HasRight(const SimOperator &entry, const std::string &right)
{
    if (entry.rights.empty() && Property(entry, "rightsSet").empty())
        return true;
    return std::any_of(entry.rights.begin(), entry.rights.end(),
                       [&right](const std::string &name) { return EqualsNoCase(name, right); });
}

// First by position in the list. Create appends at the end and Delete refuses the first entry, so
// these commands do not change who it is.
std::string FirstOperator(const SimInstance &instance)
{
    return instance.operators.empty() ? std::string() : instance.operators.front().name;
}

std::string Sysdba(const SimInstance &instance)
{
    return model::Value(instance, "sysdba", "DBA");
}

// Lists withdrawn rights too, in the form "Backup+,Recovery-", which is the form SERVERRIGHTS= of
// user_put reads.
std::string RightsText(const SimOperator &entry)
{
    std::string text;
    for (const auto &[name, description] : ServerRights)
        text += (text.empty() ? "" : ",") + std::string(name) + (HasRight(entry, name) ? "+" : "-");
    return text;
}

// The operator the command names, with the reply for a missing one.
SimOperator *Named(CommandContext &context, const std::string &name, Reply &error)
{
    SimInstance *instance = context.Instance();
    if (!instance) {
        error = model::NoInstance(context);
        return nullptr;
    }
    SimOperator *entry = instance->FindOperator(name);
    if (!entry)
        error = UserError("operator \"" + name + "\" does not exist");
    return entry;
}

// True for the operator of the session itself or for a holder of OperatorAdmin; a session without
// an operator may do nothing here. An empty target leaves only the test of the right for operators
// that have a name.
bool SessionMay(CommandContext &context, const std::string &target)
{
    const SimOperator *self = context.Session().Operator();
    if (self && EqualsNoCase(self->name, target))
        return true;
    return self && HasRight(*self, "OperatorAdmin");
}

Reply MissingRight()
{
    return Reply::Error(ErrRight, "ERR_MISSRIGHT", "the operator lacks the right OperatorAdmin");
}

Reply ConfigGet(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    // Lowered before the comparison, so the key may be typed in either case; the error text shows
    // it in lower case.
    const std::string key = ToLower(Trim(context.Arguments()));
    if (key == "pelox12")
        return Reply::OkLines({FirstOperator(*instance)});
    if (key == "pelox5")
        return Reply::OkLines({Sysdba(*instance)});
    return Reply::Error(ErrParam, "ERR_PARAM", "no configuration value \"" + key + "\"");
}

Reply GetAll(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    std::vector<std::string> names;
    for (const SimOperator &entry : instance->operators)
        names.push_back(entry.name);
    return Reply::OkLines(names);
}

Reply Get(CommandContext &context)
{
    Reply error;
    const std::string name = Trim(context.Arguments());
    SimOperator *entry = Named(context, name, error);
    if (!entry)
        return error;
    const SimInstance &instance = *context.Instance();
    const auto yesNo = [](bool flag) { return std::string(flag ? "YES" : "NO"); };
    std::string type;
    // The SYSDBA is tested first, so an operator that is both SYSDBA and first operator is
    // reported as DBA. For the others the type stays empty.
    if (EqualsNoCase(entry->name, Sysdba(instance)))
        type = "DBA";
    else if (EqualsNoCase(entry->name, FirstOperator(instance)))
        type = "ZEM";
    // Clients read these as KEY=value lines. Of the second password only its presence is told, not
    // its value.
    std::vector<std::string> lines = {
        "SERVERRIGHTS=" + RightsText(*entry),
        "GUIRIGHTS=" + Property(*entry, "guiRights"),
        "SECONDPASSWORD=" + yesNo(!Property(*entry, "secondPassword").empty()),
        "DISABLED=" + yesNo(IsYes(Property(*entry, "disabled"))),
        "COMMENT=" + Property(*entry, "comment"),
        "USERTYPE=" + type,
    };
    // The same release limit as in Put, which accepts these keys only below 7.4. Without stored
    // values SQLUSERMODE reads DBA, SQLUSER reads NO and ZEMUSER reads YES.
    if (!model::Reaches(instance, Release(7, 4, 0))) {
        lines.push_back("SYSTEMNAME=" + Property(*entry, "systemName"));
        lines.push_back("SQLUSER=" + yesNo(IsYes(Property(*entry, "sqlUser"))));
        lines.push_back("SQLUSERMODE=" + ToUpper(Property(*entry, "sqlUserMode", "DBA")));
        lines.push_back("ZEMUSER=" + yesNo(IsYes(Property(*entry, "zemUser", "YES"))));
    }
    return Reply::OkLines(lines);
}

Reply GetRights(CommandContext &context)
{
    const auto arguments = context.SplitArguments();
    // SERVERRIGHTS is the only kind of rights the command reports; GUIRIGHTS is a usage error
    // here, though user_get shows it.
    if (arguments.size() != 2 || !EqualsNoCase(arguments[1], "SERVERRIGHTS"))
        return Usage("user_getrights <name> SERVERRIGHTS");
    Reply error;
    SimOperator *entry = Named(context, arguments[0], error);
    if (!entry)
        return error;
    std::vector<std::string> lines;
    for (const auto &[name, description] : ServerRights)
        lines.push_back(std::string(name) + "\t" + (HasRight(*entry, name) ? "+" : "-") + "\t"
                        + description);
    return Reply::OkLines(lines);
}

// "Backup+,Recovery-": the granted and withdrawn rights; false for an unknown right.
bool ApplyRights(SimOperator &entry, const std::string &text, std::string &error)
{
    // Starts from the rights in effect, so that unnamed ones are kept. An operator with all 11
    // rights by default who gets "Backup-" ends up with the other 10 listed by name.
    std::vector<std::string> granted;
    for (const auto &[name, description] : ServerRights) {
        if (HasRight(entry, name))
            granted.emplace_back(name);
    }
    size_t start = 0;
    // With "<=" the loop also runs for an empty text or after a closing comma; the empty item is
    // then skipped. After the last item start is one past the size, which ends the loop.
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = Trim(text.substr(start, comma - start));
        start = comma + 1;
        if (item.empty())
            continue;
        // The sign is the last character, so "Backup+" splits into "Backup" and "+". A lone "+"
        // leaves an empty name, which IsRight refuses.
        const char sign = item.back();
        const std::string name = item.substr(0, item.size() - 1);
        if ((sign != '+' && sign != '-') || !IsRight(name)) {
            error = "unknown right \"" + item + "\"";
            return false;
        }
        // Removed for both signs: "-" is then done, and "+" adds the right once even if it was
        // there before. If a right is named twice, the last sign counts.
        granted.erase(
            std::remove_if(granted.begin(), granted.end(),
                           [&name](const std::string &g) { return EqualsNoCase(g, name); }),
            granted.end());
        if (sign == '+')
            granted.push_back(name);
    }
    entry.rights = std::move(granted);
    // Needed when the last right is withdrawn, since HasRight would read the empty list as all
    // rights.
    entry.properties["rightsSet"] = "1";
    return true;
}

Reply Put(CommandContext &context)
{
    // A quoted value (COMMENT="...", PASSWORD="two words") ends at the next double quote.
    const std::string &text = context.Arguments();
    // Counted on the raw text before it is split, as an odd number of quotes leaves one of them
    // open.
    if (std::count(text.begin(), text.end(), '"') % 2 != 0)
        return Reply::Error(ErrParam, "ERR_PARAM", "unterminated quote");
    const auto arguments = context.SplitArguments();
    if (arguments.size() < 2)
        return Usage("user_put <name> <KEY>=<value> ...");
    Reply error;
    SimOperator *entry = Named(context, arguments[0], error);
    if (!entry)
        return error;
    const bool below74 = !model::Reaches(*context.Instance(), Release(7, 4, 0));
    // Only a change of one's own passwords needs no right.
    bool ownPasswordsOnly = true;
    std::vector<std::pair<std::string, std::string>> clauses;
    for (size_t index = 1; index < arguments.size(); ++index) {
        const std::string &clause = arguments[index];
        // Splits at the first "=", so the value may contain further ones.
        const size_t equals = clause.find('=');
        if (equals == std::string::npos)
            return Usage("user_put <name> <KEY>=<value> ...");
        const std::string key = ToUpper(clause.substr(0, equals));
        const std::string value = clause.substr(equals + 1);
        // These five keys are known only below 7.4; from 7.4 on they end in the same error as a
        // misspelt key.
        const bool olderKey = key == "SYSTEMNAME" || key == "SYSTEMPASSWORD" || key == "SQLUSER"
                              || key == "SQLUSERMODE" || key == "ZEMUSER";
        const bool known = olderKey ? below74
                                    : key == "PASSWORD" || key == "SECONDPASSWORD"
                                          || key == "SERVERRIGHTS" || key == "GUIRIGHTS"
                                          || key == "DISABLED" || key == "COMMENT";
        if (!known)
            return Reply::Error(ErrParam, "ERR_PARAM", "unknown option \"" + key + "\"");
        if ((key == "DISABLED" || key == "SQLUSER" || key == "ZEMUSER") && ToUpper(value) != "YES"
            && ToUpper(value) != "NO")
            return Reply::Error(ErrParam, "ERR_PARAM", key + " takes YES or NO");
        if (key == "SQLUSERMODE" && ToUpper(value) != "DBA" && ToUpper(value) != "RESOURCE"
            && ToUpper(value) != "STANDARD")
            return Reply::Error(ErrParam, "ERR_PARAM",
                                "SQLUSERMODE takes DBA, RESOURCE or STANDARD");
        // Only PASSWORD must not be empty. An empty SECONDPASSWORD is accepted, and user_get then
        // reports NO for it.
        if (key == "PASSWORD" && value.empty())
            return Reply::Error(ErrParam, "ERR_PARAM", "a password cannot be empty");
        // One clause with another key is enough to turn this off for the whole command, so
        // PASSWORD together with COMMENT needs the right even for oneself.
        ownPasswordsOnly
            = ownPasswordsOnly
              && (key == "PASSWORD" || key == "SECONDPASSWORD" || key == "SYSTEMPASSWORD");
        clauses.emplace_back(key, value);
    }
    const SimOperator *self = context.Session().Operator();
    const bool own = self && EqualsNoCase(self->name, entry->name);
    // Decided after the clauses are read, because the need for OperatorAdmin depends on their
    // keys. A session without an operator fails both tests.
    if (!(own && ownPasswordsOnly) && !(self && HasRight(*self, "OperatorAdmin")))
        return MissingRight();
    // The clauses work on a copy, since a bad SERVERRIGHTS item shows up only while they are
    // applied. Returning then leaves the operator as it was, including clauses before the bad one.
    SimOperator changed = *entry;
    // Applied in the order typed: of a repeated key the last value stays, while repeated
    // SERVERRIGHTS clauses build on one another.
    for (const auto &[key, value] : clauses) {
        std::string rightsError;
        if (key == "PASSWORD")
            changed.password = value;
        else if (key == "SECONDPASSWORD")
            changed.properties["secondPassword"] = value;
        else if (key == "SYSTEMPASSWORD")
            changed.properties["systemPassword"] = value;
        else if (key == "SYSTEMNAME")
            changed.properties["systemName"] = value;
        else if (key == "SQLUSER")
            changed.properties["sqlUser"] = ToUpper(value);
        else if (key == "SQLUSERMODE")
            changed.properties["sqlUserMode"] = ToUpper(value);
        else if (key == "ZEMUSER")
            changed.properties["zemUser"] = ToUpper(value);
        else if (key == "DISABLED")
            changed.properties["disabled"] = ToUpper(value);
        else if (key == "COMMENT")
            changed.properties["comment"] = value;
        else if (key == "GUIRIGHTS")
            changed.properties["guiRights"] = value;
        else if (key == "SERVERRIGHTS" && !ApplyRights(changed, value, rightsError))
            return Reply::Error(ErrParam, "ERR_PARAM", rightsError);
    }
    *entry = std::move(changed);
    return Reply::Ok();
}

// Accepts 1 to 32 ASCII letters, digits or underscores. The ranges are written out, so the result
// does not depend on the locale.
bool IsOperatorName(const std::string &name)
{
    if (name.empty() || name.size() > 32)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
               || c == '_';
    });
}

Reply Create(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const auto arguments = context.SplitArguments();
    // Anything but exactly one argument leaves logon empty, which has no comma and so ends in the
    // usage reply.
    const std::string logon = arguments.size() == 1 ? arguments[0] : std::string();
    const size_t comma = logon.find(',');
    if (comma == std::string::npos)
        return Usage("user_create <name>,<password>");
    // Split at the first comma: a name cannot contain one, but the password can, so "OP,a,b" gives
    // the password "a,b".
    const std::string name = logon.substr(0, comma);
    const std::string password = logon.substr(comma + 1);
    if (!IsOperatorName(name) || password.empty())
        return Reply::Error(ErrParam, "ERR_PARAM", "bad operator name or empty password");
    // The new operator cannot be the one of the session, so an empty target is passed and
    // OperatorAdmin decides.
    if (!SessionMay(context, std::string()))
        return MissingRight();
    if (instance->FindOperator(name))
        return UserError("operator \"" + name + "\" exists already");
    SimOperator entry;
    entry.name = name;
    entry.password = password;
    // A new operator starts without rights; with the empty list alone HasRight would grant all of
    // them. Rights are then given by user_put with SERVERRIGHTS.
    entry.properties["rightsSet"] = "1";
    instance->operators.push_back(std::move(entry));
    return Reply::Ok();
}

Reply Delete(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const std::string name = Trim(context.Arguments());
    Reply error;
    // Called for its checks only: a missing instance or operator is reported before the right of
    // the session is looked at.
    if (!Named(context, name, error))
        return error;
    const SimOperator *self = context.Session().Operator();
    if (!self || !HasRight(*self, "OperatorAdmin"))
        return MissingRight();
    // Keeping the first operator means the list cannot become empty through this command, and
    // FirstOperator keeps its answer. The operator of the session stays because the session still
    // refers to it.
    if (EqualsNoCase(name, FirstOperator(*instance)) || EqualsNoCase(name, self->name))
        return UserError("operator \"" + name + "\" cannot be dropped");
    auto &list = instance->operators;
    // Compares without regard to case, as the test above does, so a spelling that differs only in
    // case cannot get round the protection and still delete.
    list.erase(std::remove_if(
                   list.begin(), list.end(),
                   [&name](const SimOperator &entry) { return EqualsNoCase(entry.name, name); }),
               list.end());
    return Reply::Ok();
}

} // namespace

ZEMSIM_AREA(users)
{
    registry.Add("zem_configget", &ConfigGet);
    registry.Add("user_getall", &GetAll);
    registry.Add("user_get", &Get);
    registry.Add("user_getrights", &GetRights);
    registry.Add("user_put", &Put);
    registry.Add("user_create", &Create);
    registry.Add("user_delete", &Delete);
}

} // namespace zemsim
