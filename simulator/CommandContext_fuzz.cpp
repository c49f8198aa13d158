// Fuzz target for zemsim's command-argument parsing: each line of the input is a command
// text, run on a session of the demo instance and then on a server-level session of the demo
// server, as it was loaded. The simulator's own test words (sim_*) are left out: they sleep and fill on
// purpose.

#include "simulator/CommandContext.h"
#include "simulator/CommandRegistry.h"
#include "simulator/SimFuzzing_p.h"
#include "simulator/SimServer.h"
#include "simulator/SimSession.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A session script, not a batch: every command more costs each later input of its line, and
// the seeds need no more than a dozen.
constexpr size_t MaxCommands = 16;

std::vector<std::string> Commands(std::string_view input)
{
    std::vector<std::string> commands;
    while (!input.empty() && commands.size() < MaxCommands) {
        const size_t end = input.find('\n');
        std::string line(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        if (line.find_first_not_of(' ') != std::string::npos && !zemsim::fuzzing::IsTestWord(line))
            commands.push_back(std::move(line));
    }
    return commands;
}

void Run(zemsim::SimSession &session, const std::vector<std::string> &commands)
{
    for (const std::string &command : commands) {
        zemsim::CommandContext context(session, command);
        (void)context.SplitArguments();
        zemsim::CommandRegistry::Global().Dispatch(context);
    }
}

zemsim::fuzzing::DemoFixture *g_demo = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zemsim::fuzzing::CheckRegistry();
    // Instances that db_create makes are copied from one set up before.
    zemsim::CommandRegistry::Global().SetInstanceTemplates(true);
    // Its sessions are on the first server only.
    static zemsim::fuzzing::DemoFixture demo(1);
    g_demo = &demo;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<std::string> commands
        = Commands(std::string_view(reinterpret_cast<const char *>(data), size));
    zemsim::SimServer &server = *g_demo->Servers()[0];
    {
        zemsim::SimSession session(1, &server, server.FindInstance("DEMO"), "dbm", "/opt/zem", false);
        Run(session, commands);
    }
    {
        zemsim::SimSession serverSession(2, &server, nullptr, "", "", false);
        Run(serverSession, commands);
    }
    g_demo->PutBack();
    return 0;
}
