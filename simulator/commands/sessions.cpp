// Kernel sessions: "db_cons kill <task id>" ends the session of that task. The sessions are
// the lines of the USERS info section (info.cpp); a killed one is taken out of it, and the
// number of active sessions of the STATE section follows.

#include "simulator/CommandRegistry.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/InfoSections.h"
#include "simulator/commands/InstanceModel.h"

#include <string>
#include <vector>

namespace zemsim {

namespace {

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
    if (auto refusal = model::RefusalUnlessOnline(context))
        return *refusal;
    const std::vector<std::string> lines = info::UsersLines(instance);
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
