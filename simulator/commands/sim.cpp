// Commands of the simulator itself, for tests and benchmarks: echo, long and slow replies,
// paging, fault injection and a look at the session.

#include "simulator/CommandRegistry.h"
#include "simulator/PagedList.h"
#include "simulator/SimInstance.h"
#include "simulator/SimServer.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"

#include <cstdio>

namespace zemsim {

namespace {

// 67108864 characters, the most sim_fill accepts. The limit of sim_list is derived from it.
constexpr long long MaxFill = 64LL * 1024 * 1024;

// The usage reply shared by the commands that take numbers.
Reply BadArguments(const std::string &usage)
{
    return Reply::Error(ErrParam, "ERR_PARAM", "usage: " + usage);
}

// sim_echo <text>: the text as the reply data.
Reply Echo(CommandContext &context)
{
    return Reply::Ok(context.Arguments());
}

// sim_sleep <ms>: answers after ms milliseconds unless canceled.
Reply SleepCommand(CommandContext &context)
{
    const auto ms = ParseInteger(Trim(context.Arguments()));
    // From 0 to one hour. The bound also keeps the value within int for the cast below.
    if (!ms || *ms < 0 || *ms > 3600000)
        return BadArguments("sim_sleep <milliseconds>");
    // A false result means the wait was broken off, and the client gets the cancel error in place
    // of the "slept" line.
    if (!context.Sleep(static_cast<int>(*ms)))
        return Reply::Error(ErrCanceled, "ERR_CANCELED", "command canceled");
    return Reply::OkLines({"slept " + std::to_string(*ms)});
}

// sim_fill <n>: n characters of data, without a line end.
Reply Fill(CommandContext &context)
{
    const auto count = ParseInteger(Trim(context.Arguments()));
    // Checked before the string is built, so a huge count is refused without allocating it.
    if (!count || *count < 0 || *count > MaxFill)
        return BadArguments("sim_fill <characters>");
    std::string data(static_cast<size_t>(*count), ' ');
    // The alphabet repeats every 26 characters, so a character's position gives its letter:
    // sim_fill 28 ends in "zab".
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('a' + i % 26);
    return Reply::Ok(data);
}

// sim_list <count> [<width>]: count lines "<number> xxx..." of width characters, paged;
// sim_list_next gives the next page.
Reply List(CommandContext &context)
{
    const auto arguments = context.SplitArguments();
    // A missing count becomes an empty value and fails the check below, as an unreadable one does.
    const auto count = arguments.empty() ? std::nullopt : ParseInteger(arguments[0]);
    // Only a missing width means 40; one that is given but is no number is refused. The least
    // width is 8, because the separating blank is written at index 7.
    const auto width = arguments.size() < 2 ? std::optional<long long>(40) : ParseInteger(arguments[1]);
    if (!count || *count < 0 || !width || *width < 8 || *width > 100000
        || *count * *width > MaxFill * 4)
        return BadArguments("sim_list <count> [<width>]");
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(*count));
    for (long long i = 1; i <= *count; ++i) {
        char number[24];
        std::snprintf(number, sizeof number, "%07lld", i);
        std::string line(number);
        line.resize(static_cast<size_t>(*width), 'x');
        line[7] = ' ';
        lines.push_back(std::move(line));
    }
    // The key must be the one ListNext uses, or the next page is not found.
    return StartPagedReply(context, "sim_list", PagedList(std::move(lines)));
}

// Continues the list that List stored under the same key; the error is the reply for a session
// without one.
Reply ListNext(CommandContext &context)
{
    return NextPagedReply(context, "sim_list",
                          Reply::Error(ErrParam, "ERR_PARAM", "no list is open"));
}

// sim_fault [scope=session|instance|server] <fault options> | sim_fault clear [scope=...]
Reply FaultCommand(CommandContext &context)
{
    std::string error;
    const auto options = ParseOptions(context.Arguments(), error);
    if (!options)
        return Reply::Error(ErrParam, "ERR_PARAM", error);
    // The scope picks which of three fault lists is changed. Without the option it is the
    // session's own; upper and lower case are alike.
    const std::string scope = ToLower(FindOption(*options, "scope").value_or("session"));
    std::vector<Fault> *list = nullptr;
    if (scope == "session")
        list = &context.Session().faults;
    else if (scope == "instance" && context.Instance())
        list = &context.Instance()->faults;
    else if (scope == "server")
        list = &context.Server().faults;
    else
        return Reply::Error(ErrParam, "ERR_PARAM", "unknown scope \"" + scope + "\"");
    // Looked at before a fault is built, so fault options given along with clear have no effect.
    // Only the list of the chosen scope is emptied.
    if (FindOption(*options, "clear")) {
        list->clear();
        return Reply::Ok();
    }
    auto fault = Fault::FromOptions(*options, error);
    if (!fault)
        return Reply::Error(ErrParam, "ERR_PARAM", error);
    // Added behind the faults already in the list; it replaces none of them.
    list->push_back(std::move(*fault));
    return Reply::Ok();
}

// sim_session: who this session is, as property lines.
Reply SessionInfo(CommandContext &context)
{
    // A session without an instance is allowed here and gives an empty INSTANCE value.
    const SimSession &session = context.Session();
    return Reply::OkLines({
        "SESSION=" + std::to_string(session.Id()),
        "SERVER=" + context.Server().name,
        "INSTANCE=" + (session.Instance() ? session.Instance()->name : std::string()),
        "USER=" + session.UserName(),
        "INSTROOT=" + session.InstRoot(),
        std::string("TLS=") + (session.IsTls() ? "YES" : "NO"),
        "PACKETSIZE=" + std::to_string(context.Server().packetSize),
        "SESSIONS=" + std::to_string(context.Server().activeSessions),
    });
}

} // namespace

// None of these handlers demands an instance; only the instance scope of sim_fault needs one.
ZEMSIM_AREA(sim)
{
    registry.Add("sim_echo", &Echo);
    registry.Add("sim_sleep", &SleepCommand);
    registry.Add("sim_fill", &Fill);
    registry.Add("sim_list", &List);
    registry.Add("sim_list_next", &ListNext);
    registry.Add("sim_fault", &FaultCommand);
    registry.Add("sim_session", &SessionInfo);
}

} // namespace zemsim
