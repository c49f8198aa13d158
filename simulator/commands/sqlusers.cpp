// SQL users and user groups: the table USERS (the columns of the release: PERMLIMIT and
// TEMPLIMIT below 7.4, DEFAULTCODE from 7.4.03, ISREPLICATIONUSER from 7.6.00.04), the logon
// check of sql_connect and db_connect with credentials, and the statements CREATE, ALTER,
// DROP (RESTRICT or CASCADE) and RENAME of USER and USERGROUP, CREATE USER ... LIKE and ALTER
// PASSWORD. Passwords stay in the model, never in a table. A connect without credentials acts
// as the SYSDBA.
//
// Statements need their sub-session open and a DBA or the SYSDBA as the acting user; a DBA
// creates RESOURCE and STANDARD users only and changes only what it owns. Options the release
// does not know are syntax errors, and so are numbers beyond 32 bits; DEFAULTCODE UNICODE needs
// a Unicode instance. A new entry without DEFAULTCODE has the code DEFAULT, a copy (LIKE) takes
// the source's settings but not its replication flag, a user of a group and every alter of a
// group take the group's settings. Profile: <instance sysdba="DBA" sysdbaPassword="dba"
// domainPassword="domain"> and <sqluser name="" password="" mode="STANDARD" owner="<sysdba>"
// group="" connect="SINGLE|MULTIPLE|DISABLED" defaultCode="ASCII"/> (a group without password).
// A user name in double quotes keeps its case, in the profile and at the logon.

#include "simulator/CommandRegistry.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/SqlStatements.h"

#include <sqlite3.h>

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zemsim {

namespace {

using model::Exec;
using model::Release;

// The first three thresholds decide which columns USERS has, and CreateUsers, InsertAccount, Find
// and AlterAssignments each test them on their own. A column added or moved to another release
// must change in all four, or a statement names a column the table lacks and fails to prepare.
// ReadOptions tests them again, so that an option is accepted only where its column exists.
constexpr uint32_t Release74 = Release(7, 4, 0);
constexpr uint32_t Release7403 = Release(7, 4, 3);
constexpr uint32_t Release760004 = Release(7, 6, 0, 4);
// Gates syntax only: DISABLE CONNECT and ENABLE CONNECT write to CONNECTMODE, a column that every
// release has, so no table definition depends on this one.
constexpr uint32_t Release760005 = Release(7, 6, 0, 5);

// Error codes the handlers pass to Reply::SqlError. SqlRestrict comes only from a DROP with
// RESTRICT, SqlNotAllowed only from DEFAULTCODE UNICODE on an instance that is not Unicode.
constexpr int SqlSyntax = -3005;
constexpr int SqlUnknownUser = -4003;
constexpr int SqlBadLogon = -4008;
constexpr int SqlMissingPrivilege = -5001;
constexpr int SqlDuplicateName = -6006;
constexpr int SqlRestrict = -7055;
// Counted in bytes, as std::string::size gives them: a name of 32 bytes passes and one of 33 does
// not, and a letter that takes two bytes in UTF-8 counts twice.
constexpr size_t MaxNameLength = 32;
constexpr long long MaxNumber = 2147483647;
constexpr int SqlNotAllowed = -3008;

const std::string PasswordsSlot = "sqlusers.passwords";

// A USERS row as the statements change it.
struct Account
{
    // For a user that a statement creates, this is the name of the acting user. RefusalToChange
    // compares it with the acting DBA, and DROP USER and RENAME USER follow it to the entries that
    // belong to a user.
    std::string owner;
    // Empty for a user outside any group. A member holds its group's name here and its own in
    // name; a group holds the same name in both.
    std::string group;
    std::string name;
    // These defaults serve the entries built in CreateUsers. CreateAccount clears the mode and
    // replaces the default code before it reads options, so the defaults don't stand in for
    // something the statement left out.
    std::string mode = "STANDARD";
    std::string connect = "SINGLE";
    // An empty optional stands for SQL NULL, meaning that no limit is set, and stays distinct from
    // a limit of 0. Number and the number lambda in Find convert in the two directions.
    std::optional<long long> permLimit, tempLimit, timeout, costWarning, costLimit;
    std::string defaultCode = "ASCII";
    bool replication = false;
};

// A group's row has an empty USERNAME; the model holds its name in both fields.
bool IsGroup(const Account &account)
{
    // The test for an empty group matters for a user outside any group. A member BOB of group DEV
    // has DEV and BOB and is no group; the group itself has DEV and DEV.
    return !account.group.empty() && account.group == account.name;
}

// Keyed by the name as stored, so upper case unless it was quoted. The rows of USERS and this map
// are changed separately: creating, renaming or dropping a user has to touch both, since a logon
// needs a row as well as a password.
std::map<std::string, std::string> &Passwords(SimInstance &instance)
{
    return instance.Slot<std::map<std::string, std::string>>(PasswordsSlot);
}

// Holds the <sqluser> entries between reading the profile and creating the table. They can't be
// inserted as they are read, because USERS doesn't exist until CreateUsers runs.
std::vector<Account> &ProfileAccounts(SimInstance &instance)
{
    return instance.Slot<std::vector<Account>>("sqlusers.profile");
}

// Upper case here matches how names and owners are stored, so the result can be compared directly
// with Account::name and Account::owner.
std::string Sysdba(const SimInstance &instance)
{
    return ToUpper(model::Value(instance, "sysdba", "DBA"));
}

// "YYYYMMDD" and "00HHMMSS" of now.
std::pair<std::string, std::string> Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared static one. Both results have
    // eight characters and fit the buffers with their terminator; 14:05:09 gives "00140509", the
    // leading 00 being literal text in the format.
    localtime_r(&now, &local);
    char date[16];
    char time[16];
    std::strftime(date, sizeof date, "%Y%m%d", &local);
    std::strftime(time, sizeof time, "00%H%M%S", &local);
    return {date, time};
}

// The result goes into the SQL text without quotes, so that an empty value becomes the keyword
// NULL and not a string.
std::string Number(const std::optional<long long> &value)
{
    return value ? std::to_string(*value) : "NULL";
}

// The column list and the value list grow side by side, and each release test must add to both in
// the same order. Columns are named in the INSERT, so their order in the table doesn't matter, but
// their names must match those in CreateUsers.
void InsertAccount(SimInstance &instance, const Account &account)
{
    const uint32_t release = instance.ReleaseNumber();
    const auto [date, time] = Now();
    std::string columns = "OWNER,GROUPNAME,USERNAME,USERMODE,CONNECTMODE";
    // A group goes in with an empty USERNAME, which is what Find and the group updates look for.
    // Group DEV is stored as GROUPNAME 'DEV', USERNAME ''; its member BOB as 'DEV', 'BOB'.
    std::string values = SqlQuoted(account.owner) + "," + SqlQuoted(account.group) + ","
                         + SqlQuoted(IsGroup(account) ? std::string() : account.name) + ","
                         + SqlQuoted(account.mode) + "," + SqlQuoted(account.connect);
    if (release < Release74) {
        columns += ",PERMLIMIT,TEMPLIMIT";
        values += "," + Number(account.permLimit) + "," + Number(account.tempLimit);
    }
    columns += ",MAXTIMEOUT,COSTWARNING,COSTLIMIT";
    values += "," + Number(account.timeout) + "," + Number(account.costWarning) + ","
              + Number(account.costLimit);
    if (release >= Release7403) {
        columns += ",DEFAULTCODE";
        values += "," + SqlQuoted(account.defaultCode);
    }
    columns += ",CREATEDATE,CREATETIME,ALTERDATE,ALTERTIME,PWCREADATE,PWCREATIME";
    // One pass for each date and time pair named above: created, altered and password set. A new
    // entry has the same moment in all three.
    for (int pair = 0; pair < 3; ++pair)
        values += "," + SqlQuoted(date) + "," + SqlQuoted(time);
    if (release >= Release760004) {
        columns += ",ISREPLICATIONUSER";
        values += std::string(",") + (account.replication ? "'YES'" : "'NO'");
    }
    Exec(instance.Sql(), "INSERT INTO USERS (" + columns + ") VALUES (" + values + ")");
}

// A user name as the server keeps it: in double quotes its case stays and the quotes go,
// otherwise it counts in upper case.
std::string IdentifierName(const std::string &name)
{
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one. So "Bob" in quotes becomes Bob, while bob without them becomes BOB.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        return name.substr(1, name.size() - 2);
    return ToUpper(name);
}

// Turns one profile element into an Account and parks it for CreateUsers. Mode and connect mode
// are taken over in upper case without a check against the known words.
bool ReadSqlUserElement(const pugi::xml_node &node, SimInstance &instance, std::string &error)
{
    Account account;
    account.name = IdentifierName(node.attribute("name").as_string());
    account.group = ToUpper(node.attribute("group").as_string());
    // An owner that is not given stays empty here; CreateUsers puts the SYSDBA in its place.
    account.owner = ToUpper(node.attribute("owner").as_string(""));
    account.mode = ToUpper(node.attribute("mode").as_string("STANDARD"));
    account.connect = ToUpper(node.attribute("connect").as_string("SINGLE"));
    account.defaultCode = ToUpper(node.attribute("defaultCode").as_string("ASCII"));
    const std::string password = node.attribute("password").as_string();
    // An empty name is the mark of a group, so this must be read before the name is filled in
    // below. With name="" and group="dev" both fields end as DEV, which is the form IsGroup
    // recognises.
    const bool group = account.name.empty();
    if ((group && account.group.empty()) || (!group && password.empty())) {
        error = "an <sqluser> needs a name and a password, or a group";
        return false;
    }
    if (group)
        account.name = account.group;
    Passwords(instance)[account.name] = password;
    ProfileAccounts(instance).push_back(account);
    return true;
}

// Builds USERS for the instance's release, then fills it: the SYSDBA, the user DOMAIN, and last
// the profile's entries. The profile elements have to be read before this runs, or their accounts
// don't reach the table. Without a database nothing is created.
void CreateUsers(SimInstance &instance)
{
    sqlite3 *db = instance.Sql();
    if (!db)
        return;
    const uint32_t release = instance.ReleaseNumber();
    std::string table = "CREATE TABLE USERS (OWNER TEXT, GROUPNAME TEXT, USERNAME TEXT, USERMODE "
                        "TEXT, CONNECTMODE TEXT";
    if (release < Release74)
        table += ", PERMLIMIT INTEGER, TEMPLIMIT INTEGER";
    table += ", MAXTIMEOUT INTEGER, COSTWARNING INTEGER, COSTLIMIT INTEGER";
    if (release >= Release7403)
        table += ", DEFAULTCODE TEXT";
    table += ", CREATEDATE TEXT, CREATETIME TEXT, ALTERDATE TEXT, ALTERTIME TEXT, PWCREADATE "
             "TEXT, PWCREATIME TEXT";
    if (release >= Release760004)
        table += ", ISREPLICATIONUSER TEXT";
    Exec(db, table + ")");
    const std::string sysdba = Sysdba(instance);
    Account dba;
    // The SYSDBA owns itself. That is why the query for owned users in DropAccount leaves out the
    // name being dropped.
    dba.owner = sysdba;
    dba.name = sysdba;
    dba.mode = "SYSDBA";
    dba.connect = "MULTIPLE";
    InsertAccount(instance, dba);
    Passwords(instance)[sysdba] = model::Value(instance, "sysdbaPassword", "dba");
    Account domain;
    domain.owner = sysdba;
    domain.name = "DOMAIN";
    domain.mode = "DBA";
    InsertAccount(instance, domain);
    Passwords(instance)["DOMAIN"] = model::Value(instance, "domainPassword", "domain");
    // Works on a copy, so the owner filled in below goes into the row and not back into the parked
    // entry.
    for (Account account : ProfileAccounts(instance)) {
        if (account.owner.empty())
            account.owner = sysdba;
        InsertAccount(instance, account);
    }
}

// Tokens of a user statement: words (upper-cased), "quoted names" (as written, "" read as
// one quote) and anything else, which no statement takes.
struct Token
{
    std::string text;
    bool quoted = false;
    bool word = false;
};

// Digits count, also at the start, so a number such as 300 reaches the parser as a word. Bytes
// from 0x80 up let UTF-8 letters through; the cast is needed because char may be signed, and such
// bytes would then compare as negative.
bool IsWordCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
           || c == '#' || c == '@' || c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// Splits on blanks and tabs. nullopt means that the text can't be a user statement, because of a
// character outside words and quotes, such as a comma or a minus sign, or a quoted name that never
// closes; the caller answers with a syntax error.
std::optional<std::vector<Token>> Tokenize(const std::string &statement)
{
    std::vector<Token> tokens;
    size_t at = 0;
    while (at < statement.size()) {
        const char c = statement[at];
        if (c == ' ' || c == '\t') {
            ++at;
        } else if (c == '"') {
            Token token;
            token.quoted = true;
            for (++at;; ++at) {
                if (at >= statement.size())
                    return std::nullopt;
                if (statement[at] == '"') {
                    // A doubled quote inside a quoted name stands for one quote. The increment
                    // here passes the first of the two and the loop's own increment the second, so
                    // "a""b" gives the text a"b.
                    if (at + 1 < statement.size() && statement[at + 1] == '"') {
                        token.text += '"';
                        ++at;
                        continue;
                    }
                    ++at;
                    break;
                }
                token.text += statement[at];
            }
            tokens.push_back(token);
        } else if (IsWordCharacter(c)) {
            Token token;
            token.word = true;
            // The word keeps its spelling here. Accept and Name bring it to upper case themselves,
            // while Password needs the letters as they were typed.
            while (at < statement.size() && IsWordCharacter(statement[at]))
                token.text += statement[at++];
            tokens.push_back(token);
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

Reply Syntax(const std::string &what = "Invalid SQL statement")
{
    return Reply::SqlError(SqlSyntax, what);
}

Reply UnknownUser(const std::string &name)
{
    return Reply::SqlError(SqlUnknownUser, "Unknown user name: " + name);
}

Reply MissingPrivilege()
{
    return Reply::SqlError(SqlMissingPrivilege, "Missing privilege");
}

// Reads one statement's tokens front to back.
class Parser
{
public:
    explicit Parser(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

    bool AtEnd() const { return m_at >= m_tokens.size(); }
    // The next token is this keyword (words only); it is consumed.
    bool Accept(const char *keyword)
    {
        // Only the token is brought to upper case, so callers must pass the keyword in capitals. A
        // quoted token doesn't match: a user may be named "LIKE" in quotes without being read as
        // the keyword. On a mismatch nothing is consumed, which lets callers try one keyword after
        // another.
        if (AtEnd() || !m_tokens[m_at].word || ToUpper(m_tokens[m_at].text) != keyword)
            return false;
        ++m_at;
        return true;
    }
    // A user or group name: quoted as written, a word in upper case.
    std::optional<std::string> Name()
    {
        if (AtEnd())
            return std::nullopt;
        // The token is consumed even when the name is then refused. Callers give up with a syntax
        // error in that case, so the position no longer matters.
        const Token &token = m_tokens[m_at++];
        const std::string name = token.quoted ? token.text : ToUpper(token.text);
        if (name.empty() || name.size() > MaxNameLength)
            return std::nullopt;
        return name;
    }
    // Taken as written, quoted or not, so its case counts at the logon. An empty quoted password
    // is refused, and no length limit applies.
    std::optional<std::string> Password()
    {
        if (AtEnd() || !(m_tokens[m_at].word || m_tokens[m_at].quoted)
            || m_tokens[m_at].text.empty())
            return std::nullopt;
        return m_tokens[m_at++].text;
    }
    // The result is empty both for NULL and for a failure, so callers must look at ok to tell them
    // apart. TIMEOUT NULL gives no value with ok true; TIMEOUT abc gives no value with ok false.
    std::optional<long long> NumberOrNull(bool &ok)
    {
        ok = false;
        if (Accept("NULL")) {
            ok = true;
            return std::nullopt;
        }
        if (AtEnd() || !m_tokens[m_at].word)
            return std::nullopt;
        const auto number = ParseInteger(m_tokens[m_at].text);
        // The range is 0 to 2147483647, both included; 2147483648 is a syntax error.
        if (!number || *number < 0 || *number > MaxNumber)
            return std::nullopt;
        ++m_at;
        ok = true;
        return number;
    }

private:
    std::vector<Token> m_tokens;
    size_t m_at = 0;
};

// What the functions below share while one statement runs. It refers to the caller's context and
// instance, so it must not outlive that call.
struct Statement
{
    CommandContext &context;
    SimInstance &instance;
    sqlite3 *db;
    std::string acting; // the SQL user of the sub-session
};

// Looks up a user or a group by its stored name. Since one query covers both kinds, users and
// groups share one set of names, and CREATE and RENAME rely on this to detect duplicates. Callers
// that accept only one kind must test IsGroup on the result. A query that can't be prepared looks
// the same as a name that isn't there.
std::optional<Account> Find(Statement &statement, const std::string &name)
{
    const uint32_t release = statement.instance.ReleaseNumber();
    std::string text = "SELECT OWNER, GROUPNAME, USERNAME, USERMODE, CONNECTMODE, MAXTIMEOUT, "
                       "COSTWARNING, COSTLIMIT";
    if (release < Release74)
        text += ", PERMLIMIT, TEMPLIMIT";
    if (release >= Release7403)
        text += ", DEFAULTCODE";
    if (release >= Release760004)
        text += ", ISREPLICATIONUSER";
    text += " FROM USERS WHERE USERNAME = ?1 OR (USERNAME = '' AND GROUPNAME = ?1)";
    sqlite3_stmt *query = nullptr;
    if (sqlite3_prepare_v2(statement.db, text.c_str(), -1, &query, nullptr) != SQLITE_OK)
        return std::nullopt;
    // SQLITE_TRANSIENT makes SQLite copy the text, so the binding doesn't depend on how long the
    // string lives.
    sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<Account> found;
    if (sqlite3_step(query) == SQLITE_ROW) {
        const auto column = [query](int index) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(query, index));
            // A NULL column gives a null pointer, from which a std::string can't be built.
            return std::string(text ? text : "");
        };
        const auto number = [query](int index) -> std::optional<long long> {
            if (sqlite3_column_type(query, index) == SQLITE_NULL)
                return std::nullopt;
            return sqlite3_column_int64(query, index);
        };
        found = Account{};
        found->owner = column(0);
        found->group = column(1);
        found->name = column(2).empty() ? column(1) : column(2);
        found->mode = column(3);
        found->connect = column(4);
        found->timeout = number(5);
        found->costWarning = number(6);
        found->costLimit = number(7);
        int next = 8;
        if (release < Release74) {
            found->permLimit = number(next++);
            found->tempLimit = number(next++);
        }
        if (release >= Release7403)
            found->defaultCode = column(next++);
        if (release >= Release760004)
            found->replication = column(next++) == "YES";
    }
    // Finalizing ends the life of the text SQLite returned, so the account has to hold its own
    // copies by now, which the lambdas make.
    sqlite3_finalize(query);
    return found;
}

// Runs an update with the names bound as ?1, ?2 ...
bool Update(Statement &statement, const std::string &text, const std::vector<std::string> &names)
{
    sqlite3_stmt *update = nullptr;
    if (sqlite3_prepare_v2(statement.db, text.c_str(), -1, &update, nullptr) != SQLITE_OK)
        return false;
    // SQLite counts parameters from 1, so names[0] becomes ?1.
    for (size_t at = 0; at < names.size(); ++at)
        sqlite3_bind_text(update, int(at + 1), names[at].c_str(), -1, SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(update) == SQLITE_DONE;
    sqlite3_finalize(update);
    return ok;
}

// May the acting user change the entry? The SYSDBA changes everything, a DBA what it owns.
std::optional<Reply> RefusalToChange(Statement &statement, const Account &target)
{
    // The acting user is looked up afresh for every statement, so a changed mode or a dropped user
    // takes effect at once, even in a session that is already open.
    const auto acting = Find(statement, statement.acting);
    if (!acting || (acting->mode != "SYSDBA" && acting->mode != "DBA"))
        return MissingPrivilege();
    // Ownership is what counts for a DBA, and it usually doesn't own itself: a DBA made by the
    // SYSDBA has the SYSDBA as owner and can't alter its own entry. AlterPassword makes its own
    // exception for this.
    if (acting->mode == "SYSDBA" || target.owner == acting->name)
        return std::nullopt;
    return MissingPrivilege();
}

bool IsUnicodeInstance(const SimInstance &instance)
{
    return ToUpper(Trim(model::Value(instance, "unicode", "NO"))) == "YES";
}

// The options of a create or an alter into the account; a syntax error for what the release
// does not take and for a number beyond 32 bits.
std::optional<Reply> ReadOptions(Statement &statement, Parser &parser, Account &account,
                                 bool create)
{
    const uint32_t release = statement.instance.ReleaseNumber();
    // The mode can stand only in front of the other options. In the loop below it is no known
    // option, so TIMEOUT 10 DBA is a syntax error while DBA TIMEOUT 10 is accepted.
    for (const char *mode : {"DBA", "RESOURCE", "STANDARD"}) {
        if (parser.Accept(mode)) {
            account.mode = mode;
            break;
        }
    }
    // Works only because CreateAccount empties the mode first. An alter also arrives with an empty
    // mode, but there it means that the mode stays as it is.
    if (create && account.mode.empty())
        return Syntax("Missing user mode");
    // Each round takes one option with its argument, and a repeated option overwrites the earlier
    // one. An option the release doesn't have fails its release test, falls through to the last
    // branch and becomes a syntax error. The account may be partly changed by then, so callers
    // must drop it when a refusal comes back.
    while (!parser.AtEnd()) {
        bool ok = true;
        const bool limits = release < Release74;
        if (limits && parser.Accept("PERMLIMIT"))
            account.permLimit = parser.NumberOrNull(ok);
        else if (limits && parser.Accept("TEMPLIMIT"))
            account.tempLimit = parser.NumberOrNull(ok);
        else if (parser.Accept("TIMEOUT"))
            account.timeout = parser.NumberOrNull(ok);
        else if (parser.Accept("COSTWARNING"))
            account.costWarning = parser.NumberOrNull(ok);
        else if (parser.Accept("COSTLIMIT"))
            account.costLimit = parser.NumberOrNull(ok);
        else if (parser.Accept("EXCLUSIVE"))
            account.connect = account.connect == "DISABLED" ? "DISABLED" : "SINGLE";
        else if (parser.Accept("NOT"))
            ok = parser.Accept("EXCLUSIVE") && (account.connect = "MULTIPLE", true);
        else if (release >= Release7403 && parser.Accept("DEFAULTCODE")) {
            if (parser.Accept("ASCII")) {
                account.defaultCode = "ASCII";
            } else if (parser.Accept("UNICODE")) {
                // This is a refusal with its own code and not a syntax error, since the statement
                // itself is well formed.
                if (!IsUnicodeInstance(statement.instance))
                    return Reply::SqlError(SqlNotAllowed,
                                           "Default code UNICODE needs a Unicode instance");
                account.defaultCode = "UNICODE";
            } else {
                ok = false;
            }
        } else if (release >= Release760005 && parser.Accept("DISABLE"))
            ok = parser.Accept("CONNECT") && (account.connect = "DISABLED", true);
        else if (release >= Release760005 && parser.Accept("ENABLE"))
            ok = parser.Accept("CONNECT")
                 && (account.connect = account.connect == "DISABLED" ? "SINGLE" : account.connect,
                     true);
        else if (release >= Release760004 && parser.Accept("REPLICATION"))
            account.replication = true;
        else
            ok = false;
        if (!ok)
            return Syntax();
    }
    return std::nullopt;
}

// Settings come from exactly one source: the user after LIKE, the group after USERGROUP, or the
// options. Owner and name are set after that, because the first two replace the whole account.
// Nothing is written until every check has passed, so a refused statement leaves neither a row nor
// a password.
Reply CreateAccount(Statement &statement, Parser &parser, bool group)
{
    const auto name = parser.Name();
    if (!name)
        return Syntax("Invalid user name");
    Account account;
    // Account starts with the mode STANDARD; it is emptied so that ReadOptions notices when the
    // statement names none.
    account.mode.clear();
    // A new entry has the instance's default code until an option names another.
    account.defaultCode = "DEFAULT";
    std::optional<std::string> password;
    // For a group the test stops at once, the password stays unset, and no entry is made for it in
    // the password map further down.
    if (!group && (!parser.Accept("PASSWORD") || !(password = parser.Password())))
        return Syntax("Missing password");
    const auto acting = Find(statement, statement.acting);
    if (!acting || (acting->mode != "SYSDBA" && acting->mode != "DBA"))
        return MissingPrivilege();
    if (!group && parser.Accept("LIKE")) {
        const auto source = parser.Name();
        if (!source || !parser.AtEnd())
            return Syntax();
        const auto like = Find(statement, *source);
        if (!like || IsGroup(*like))
            return UnknownUser(*source);
        // The classes of the system are not handed on.
        if (like->mode == "SYSDBA" || like->mode == "ADMIN")
            return MissingPrivilege();
        account = *like;
        // The copy stands outside the source's group, so that later alters of that group don't
        // reach it.
        account.group.clear();
        account.replication = false;
    } else if (!group && parser.Accept("USERGROUP")) {
        const auto groupName = parser.Name();
        if (!groupName || !parser.AtEnd())
            return Syntax();
        const auto found = Find(statement, *groupName);
        if (!found || !IsGroup(*found))
            return UnknownUser(*groupName);
        // Putting a user into a group takes the right to change that group: a DBA can use only the
        // groups it owns.
        if (auto refusal = RefusalToChange(statement, *found))
            return *refusal;
        // The group's name comes along in the group field. Once the name is replaced below, the
        // two fields differ and the entry counts as a member and not as a group.
        account = *found;
    } else if (auto refusal = ReadOptions(statement, parser, account, true)) {
        return *refusal;
    }
    // Checked after the settings are known, because the mode may have come from an option, a
    // copied user or a group. A DBA that names another DBA after LIKE is refused here.
    if (account.mode == "DBA" && acting->mode != "SYSDBA")
        return MissingPrivilege();
    if (Find(statement, *name))
        return Reply::SqlError(SqlDuplicateName, "Duplicate name: " + *name);
    account.owner = acting->name;
    account.name = *name;
    // With the name in both fields InsertAccount stores the entry as a group.
    if (group)
        account.group = *name;
    InsertAccount(statement.instance, account);
    if (password)
        Passwords(statement.instance)[*name] = *password;
    return Reply::Ok();
}

// The columns of an alter as SET assignments, as the release has them.
std::string AlterAssignments(const SimInstance &instance, const Account &changed)
{
    const uint32_t release = instance.ReleaseNumber();
    std::string set = "USERMODE = " + SqlQuoted(changed.mode) + ", CONNECTMODE = "
                      + SqlQuoted(changed.connect) + ", MAXTIMEOUT = " + Number(changed.timeout)
                      + ", COSTWARNING = " + Number(changed.costWarning)
                      + ", COSTLIMIT = " + Number(changed.costLimit);
    if (release < Release74)
        set += ", PERMLIMIT = " + Number(changed.permLimit)
               + ", TEMPLIMIT = " + Number(changed.tempLimit);
    if (release >= Release7403)
        set += ", DEFAULTCODE = " + SqlQuoted(changed.defaultCode);
    if (release >= Release760004)
        set += std::string(", ISREPLICATIONUSER = ") + (changed.replication ? "'YES'" : "'NO'");
    return set;
}

// Reads the options into a copy of the present entry, so settings that the statement doesn't
// mention keep their values, and then writes all of them back. A statement without options is
// accepted and moves only the alter date and time.
Reply AlterAccount(Statement &statement, Parser &parser, bool group)
{
    const auto name = parser.Name();
    if (!name)
        return Syntax("Invalid user name");
    const auto target = Find(statement, *name);
    // A member of a group can't be altered by itself and is reported as unknown, since its
    // settings belong to the group. USER with a group's name and USERGROUP with a user's name end
    // here too.
    if (!target || IsGroup(*target) != group || (!group && !target->group.empty()))
        return UnknownUser(*name);
    if (auto refusal = RefusalToChange(statement, *target))
        return *refusal;
    Account changed = *target;
    // Emptied to tell whether the statement names a mode at all. The SYSDBA and DOMAIN can have
    // other settings altered but no mode given, not even the one they have. If it is still empty
    // after the checks, the old mode is put back.
    changed.mode.clear();
    if (auto refusal = ReadOptions(statement, parser, changed, false))
        return *refusal;
    if (!changed.mode.empty() && (target->mode == "SYSDBA" || target->name == "DOMAIN"))
        return MissingPrivilege();
    // Only the SYSDBA makes a DBA.
    const auto acting = Find(statement, statement.acting);
    // Applies only to a step up: a target that is already DBA may be given DBA again.
    if (changed.mode == "DBA" && target->mode != "DBA" && (!acting || acting->mode != "SYSDBA"))
        return MissingPrivilege();
    if (changed.mode.empty())
        changed.mode = target->mode;
    // Bound as ?2 and ?3 behind the name as ?1; the order in the list of names has to match these
    // numbers.
    const auto [date, time] = Now();
    const std::string set = AlterAssignments(statement.instance, changed);
    Update(statement,
           "UPDATE USERS SET " + set + ", ALTERDATE = ?2, ALTERTIME = ?3"
               + (group ? " WHERE GROUPNAME = ?1 AND USERNAME = ''"
                        : " WHERE USERNAME = ?1 AND GROUPNAME = ''"),
           {*name, date, time});
    // The members of a group have its settings.
    if (group)
        Update(statement, "UPDATE USERS SET " + set + " WHERE GROUPNAME = ?1 AND USERNAME <> ''",
               {*name});
    return Reply::Ok();
}

// Sets the password in the model and only its date and time in the table. It works for members of
// a group as well, since a password is not a group setting.
Reply AlterPassword(Statement &statement, Parser &parser)
{
    const auto name = parser.Name();
    const auto password = parser.Password();
    if (!name || !password || !parser.AtEnd())
        return Syntax();
    const auto target = Find(statement, *name);
    if (!target || IsGroup(*target))
        return UnknownUser(*name);
    // Every user may change its own password, whatever its mode. For another user's the rules of
    // RefusalToChange apply.
    if (target->name != statement.acting) {
        if (auto refusal = RefusalToChange(statement, *target))
            return *refusal;
    }
    Passwords(statement.instance)[*name] = *password;
    const auto [date, time] = Now();
    Update(statement, "UPDATE USERS SET PWCREADATE = ?2, PWCREATIME = ?3 WHERE USERNAME = ?1",
           {*name, date, time});
    return Reply::Ok();
}

// Entries that can't be dropped or renamed, by the SYSDBA either. The acting user is among them,
// because the session's statements look it up by name and would no longer find it.
bool IsBuiltIn(Statement &statement, const Account &account)
{
    return account.name == Sysdba(statement.instance) || account.name == "DOMAIN"
           || account.name == statement.acting;
}

// The refusal of a drop or rename of the named user or group; nullopt when it may go on.
std::optional<Reply> RefusalToDropOrRename(Statement &statement, const std::string &name,
                                           bool group)
{
    // The order decides the answer: a name that doesn't exist, or is of the other kind, is
    // reported as unknown before any privilege is looked at.
    const auto target = Find(statement, name);
    if (!target || IsGroup(*target) != group)
        return UnknownUser(name);
    if (auto refusal = RefusalToChange(statement, *target))
        return refusal;
    if (IsBuiltIn(statement, *target))
        return MissingPrivilege();
    return std::nullopt;
}

// The names (first column) of the rows the query with the name bound as ?1 gives.
std::vector<std::string> UserNames(Statement &statement, const char *query, const std::string &name)
{
    // A query that can't be prepared gives an empty list, the same as one without rows.
    std::vector<std::string> names;
    sqlite3_stmt *prepared = nullptr;
    if (sqlite3_prepare_v2(statement.db, query, -1, &prepared, nullptr) != SQLITE_OK)
        return names;
    sqlite3_bind_text(prepared, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(prepared) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(prepared, 0));
        names.emplace_back(text ? text : "");
    }
    sqlite3_finalize(prepared);
    return names;
}

// DROP USER|USERGROUP name [RESTRICT|CASCADE]: CASCADE is the default. A group goes with its
// members, a user with the users it owns; RESTRICT refuses when there are any.
Reply DropAccount(Statement &statement, Parser &parser, bool group)
{
    const auto name = parser.Name();
    const bool restrict = parser.Accept("RESTRICT");
    // With neither word given, nothing is consumed and the drop cascades. Both words together are
    // a syntax error, as the second is left over.
    if (!restrict)
        parser.Accept("CASCADE");
    if (!name || !parser.AtEnd())
        return Syntax();
    if (auto refusal = RefusalToDropOrRename(statement, *name, group))
        return *refusal;
    // The query for a user also finds groups it owns. Their USERNAME is empty, so the CASE gives
    // the group's name instead.
    const char *dependants
        = group ? "SELECT USERNAME FROM USERS WHERE GROUPNAME = ?1 AND USERNAME <> ''"
                : "SELECT CASE USERNAME WHEN '' THEN GROUPNAME ELSE USERNAME END FROM USERS "
                  "WHERE OWNER = ?1 AND USERNAME <> ?1";
    // Collected before the DELETE, because afterwards the rows that name the users are gone and
    // their passwords couldn't be found any more.
    const std::vector<std::string> going = UserNames(statement, dependants, *name);
    if (restrict && !going.empty())
        return Reply::SqlError(SqlRestrict, group ? "Restrict violation: the group has members"
                                                  : "Restrict violation: the user owns users");
    if (group)
        Update(statement, "DELETE FROM USERS WHERE GROUPNAME = ?1", {*name});
    else
        Update(statement, "DELETE FROM USERS WHERE USERNAME = ?1 OR OWNER = ?1", {*name});
    auto &passwords = Passwords(statement.instance);
    passwords.erase(*name);
    for (const std::string &user : going)
        passwords.erase(user);
    return Reply::Ok();
}

// Moves a name everywhere it serves as a key. For a group, one update changes its own row and its
// members' rows. For a user, the OWNER of the entries it owns and its password must follow, or
// those entries would lose their owner and the user its logon.
Reply RenameAccount(Statement &statement, Parser &parser, bool group)
{
    const auto name = parser.Name();
    if (!name || !parser.Accept("TO"))
        return Syntax();
    const auto newName = parser.Name();
    if (!newName || !parser.AtEnd())
        return Syntax();
    if (auto refusal = RefusalToDropOrRename(statement, *name, group))
        return *refusal;
    if (Find(statement, *newName))
        return Reply::SqlError(SqlDuplicateName, "Duplicate name: " + *newName);
    if (group) {
        Update(statement, "UPDATE USERS SET GROUPNAME = ?2 WHERE GROUPNAME = ?1",
               {*name, *newName});
    } else {
        Update(statement, "UPDATE USERS SET USERNAME = ?2 WHERE USERNAME = ?1", {*name, *newName});
        Update(statement, "UPDATE USERS SET OWNER = ?2 WHERE OWNER = ?1", {*name, *newName});
        auto &passwords = Passwords(statement.instance);
        // The password is copied under the new name before the old entry goes. The new name was
        // free in USERS, as the check above made sure.
        passwords[*newName] = passwords[*name];
        passwords.erase(*name);
    }
    return Reply::Ok();
}

// Entry point for statements: decides whether the text is a user statement, finds out who is
// acting and hands the tokens on. nullopt means that it isn't one and leaves it to others.
std::optional<Reply> RunUserStatement(CommandContext &context, const std::string &kind,
                                      const std::string &text)
{
    const std::string upper = ToUpper(text);
    // CREATE USER also matches CREATE USERGROUP, as the test covers only the beginning. It lets
    // CREATE USERS through as well; that is refused further down, where the whole word must be
    // USER or USERGROUP.
    const bool mine = upper.rfind("CREATE USER", 0) == 0 || upper.rfind("ALTER USER", 0) == 0
                      || upper.rfind("ALTER PASSWORD", 0) == 0 || upper.rfind("DROP USER", 0) == 0
                      || upper.rfind("RENAME USER", 0) == 0;
    SimInstance *instance = context.Instance();
    if (!mine || !instance || !instance->Sql())
        return std::nullopt;
    // The session holds a value under the kind itself while that sub-session is open, and one
    // under the kind with ".user" when it was opened with credentials.
    const auto session = context.Session().values.find(kind);
    if (session == context.Session().values.end())
        return Reply::Error(ErrParam, "ERR_PARAM", "no " + kind + " session is open");
    auto tokens = Tokenize(text);
    if (!tokens)
        return Syntax();
    const auto user = context.Session().values.find(kind + ".user");
    // No stored user means a connect without credentials, which acts as the SYSDBA. CheckLogon
    // writes the entry read here.
    Statement statement{context, *instance, instance->Sql(),
                        user == context.Session().values.end() ? Sysdba(*instance) : user->second};
    Parser parser(std::move(*tokens));
    // Accept consumes only on a match, so the chain stops at the verb and leaves the parser on the
    // word after it.
    const std::string verb = parser.Accept("CREATE")   ? "CREATE"
                             : parser.Accept("ALTER")  ? "ALTER"
                             : parser.Accept("DROP")   ? "DROP"
                             : parser.Accept("RENAME") ? "RENAME"
                                                       : "";
    if (verb == "ALTER" && parser.Accept("PASSWORD"))
        return AlterPassword(statement, parser);
    const bool group = parser.Accept("USERGROUP");
    if (!group && !parser.Accept("USER"))
        return Syntax();
    if (verb == "CREATE")
        return CreateAccount(statement, parser, group);
    if (verb == "ALTER")
        return AlterAccount(statement, parser, group);
    if (verb == "DROP")
        return DropAccount(statement, parser, group);
    // Only RENAME is left: the test at the top lets no other verb through, and the other three
    // have returned.
    return RenameAccount(statement, parser, group);
}

// nullopt lets the connect go on; a reply refuses it. On success the user's name is kept in the
// session for RunUserStatement.
std::optional<Reply> CheckLogon(CommandContext &context, const std::string &kind,
                                const std::string &user, const std::string &password)
{
    SimInstance *instance = context.Instance();
    // Comes before every check, so that neither a failed logon nor a connect without credentials
    // leaves the user of an earlier session in place.
    context.Session().values.erase(kind + ".user");
    // Both must be empty to count as no credentials. A user name with an empty password is checked
    // like any other.
    if (!instance || (user.empty() && password.empty()))
        return std::nullopt;
    const std::string name = IdentifierName(user);
    const auto &passwords = Passwords(*instance);
    const auto stored = passwords.find(name);
    Statement statement{context, *instance, instance->Sql(), name};
    const auto account = instance->Sql() ? Find(statement, name) : std::nullopt;
    // All causes give the same reply: an unknown name, a wrong password, a group's name and a user
    // with CONNECT disabled. The password is compared exactly, including its case.
    if (stored == passwords.end() || stored->second != password || !account || IsGroup(*account)
        || account->connect == "DISABLED")
        return Reply::SqlError(SqlBadLogon, "Unknown user name/password combination");
    context.Session().values[kind + ".user"] = name;
    return std::nullopt;
}

} // namespace

ZEMSIM_AREA(sqlusers)
{
    // The element reader only collects entries, and the setup function turns them into rows. The
    // statement handler and the logon check then work on the table and passwords that the setup
    // left.
    registry.AddInstanceElement("sqluser", &ReadSqlUserElement);
    registry.AddInstanceSetup(&CreateUsers);
    sqlstatements::AddStatementHandler(&RunUserStatement);
    sqlstatements::AddLogonCheck(&CheckLogon);
}

} // namespace zemsim
