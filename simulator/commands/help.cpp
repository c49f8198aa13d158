// help [<text>]: the command words of the server, one a line; with a text only the words that
// begin with it (without case). A text that begins no word is refused as an unknown command.
// The simulator's own sim_ words are not listed.

#include "simulator/CommandRegistry.h"
#include "simulator/SimText.h"

#include <string>
#include <vector>

namespace zemsim {

namespace {

Reply Help(CommandContext &context)
{
    const std::string prefix = ToLower(Trim(context.Arguments()));
    std::vector<std::string> lines;
    for (const std::string &word : CommandRegistry::Global().Words()) {
        const std::string lower = ToLower(word);
        if (lower.starts_with("sim_") || !lower.starts_with(prefix))
            continue;
        lines.push_back(lower);
    }
    if (lines.empty())
        return Reply::Error(ErrCommand, "ERR_COMMAND", "unknown command \"" + prefix + "\"");
    return Reply::OkLines(lines);
}

} // namespace

ZEMSIM_AREA(help)
{
    registry.Add("help", &Help);
}

} // namespace zemsim
