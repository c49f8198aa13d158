// Kernel sessions: "db_cons kill <task id>" ends the session of that task. The sessions are
// the lines of the USERS info section (info.cpp); a killed one is taken out of it, and the
// number of active sessions of the STATE section follows.

#include "simulator/CommandRegistry.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"

#include <string>
#include <vector>

namespace zemsim {

namespace {

// Data lines of a paged info reply: paging line, header and separator come first.
bool DataLines(const std::string &replyText, std::vector<std::string> &lines, bool &more)
{
    size_t start = 0;
    std::vector<std::string> all;
    while (start < replyText.size()) {
        size_t end = replyText.find('\n', start);
        if (end == std::string::npos)
            end = replyText.size();
        all.push_back(replyText.substr(start, end - start));
        start = end + 1;
    }
    if (all.size() < 4 || Trim(all[0]) != "OK")
        return false;
    more = Trim(all[1]) == "CONTINUE";
    lines.insert(lines.end(), all.begin() + 4, all.end());
    return true;
}

std::string TaskOf(const std::string &line)
{
    size_t start = 0;
    for (int column = 1; column < 3; ++column) {
        start = line.find('|', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    const size_t end = line.find('|', start);
    return Trim(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
}

Reply Kill(CommandContext &context, const std::string &task)
{
    SimInstance &instance = *context.Instance();
    std::vector<std::string> lines;
    Reply reply = context.Dispatch("info USERS");
    bool more = true;
    for (int part = 0; more && part < 1000; ++part) {
        if (!DataLines(reply.text, lines, more))
            return reply; // the section's own error
        if (more)
            reply = context.Dispatch("info_next");
    }
    context.Session().pagedLists.erase("info");
    std::vector<std::string> remaining;
    bool found = false;
    for (const std::string &line : lines) {
        if (Trim(line).empty())
            continue;
        if (!found && TaskOf(line) == task)
            found = true;
        else
            remaining.push_back(line);
    }
    if (!found)
        return Reply::Error(ErrParam, "ERR_PARAM", "no session of task " + task);
    std::string section;
    for (const std::string &line : remaining)
        section += (section.empty() ? "" : "\n") + line;
    if (section.empty()) {
        instance.values.erase("info.USERS");
        instance.values["userRows"] = "0";
    } else {
        instance.values["info.USERS"] = section;
    }
    instance.values["sessions"] = std::to_string(remaining.size());
    return Reply::Ok();
}

Reply DbCons(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    const auto words = context.SplitArguments();
    if (words.size() == 2 && EqualsNoCase(words[0], "kill") && ParseInteger(words[1]))
        return Kill(context, words[1]);
    return Reply::Error(ErrParam, "ERR_PARAM", "usage: db_cons kill <task id>");
}

} // namespace

ZEMSIM_AREA(sessions)
{
    registry.Add("db_cons", &DbCons);
}

} // namespace zemsim
