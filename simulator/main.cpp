// zemsim: the administration-server simulator.

#include "simulator/CommandRegistry.h"
#include "simulator/Profile.h"
#include "simulator/Simulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Goes to standard output for --help and to standard error after an unknown option. The defaults
// named here are text only, so a changed default has to be changed here as well.
constexpr const char *Usage =
    "Usage: zemsim [options]\n"
    "Simulates administration servers on the local machine.\n"
    "\n"
    "  --hosts-file FILE  write the names that reach each server there (server names and\n"
    "                     virtual server names, \"name address port\" lines, for ZEM_HOSTS),\n"
    "                     once listening and whenever a virtual server name changes\n"
    "  --listen ADDR      numeric address to listen on (default 127.0.0.1)\n"
    "  --logon-timeout MS close a connection that has not logged on after MS milliseconds\n"
    "                     (default 10000)\n"
    "  --port N           port of the first server (default 7575; 0 = any free port)\n"
    "  --port-file FILE   write the bound ports there, one line per server, once listening\n"
    "  --profile FILE     simulated servers and instances (default: the demo profile)\n"
    "  --tls-cert FILE    certificate chain (PEM) for TLS sessions; needs --tls-key\n"
    "  --tls-key FILE     private key (PEM) of that certificate\n"
    "  --verbose          log sessions and commands to standard error\n"
    "  --help             show this text\n";

// A signal handler receives nothing but the signal number, so the simulator has to be reachable
// through a global. It is null before listening has succeeded and again after Run returns.
zemsim::Simulator *g_simulator = nullptr;

// Runs in signal context, so RequestStop must keep to what is allowed there: no locks, no
// allocation, no buffered output.
void OnStopSignal(int)
{
    if (g_simulator)
        g_simulator->RequestStop();
}

// Writes to a temporary name and then renames it, so a program waiting for the file sees either
// nothing new or the complete list. The temporary file lies beside the target because rename does
// not work across file systems.
bool WritePortFile(const std::string &path, const std::vector<int> &ports)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::trunc);
        for (const int port : ports)
            file << port << '\n';
        // The flush brings out write errors, such as a full disk, before the file gets its final
        // name. A file that could not be opened fails here too. The block around it closes the
        // stream before the rename.
        if (!file.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Returns the exit status, so that main can report and leave in one statement.
int Fail(const std::string &message)
{
    std::fprintf(stderr, "zemsim: %s\n", message.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    zemsim::SimulatorOptions options;
    std::string portFile;
    std::string profilePath;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Moves the loop's own index forward, so the value is not read as an option in the next
        // round. The next argument is taken whatever it looks like: "--port-file --verbose" names
        // a file "--verbose".
        const auto value = [&](std::string &out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (argument == "--help" || argument == "-h") {
            std::fputs(Usage, stdout);
            return 0;
        } else if (argument == "--hosts-file") {
            if (!value(options.hostsFile))
                return Fail("--hosts-file needs a file name");
        } else if (argument == "--listen") {
            if (!value(options.listen))
                return Fail("--listen needs an address");
        } else if (argument == "--logon-timeout") {
            char *end = nullptr;
            // If the value is missing, strtol does not run and end stays null. The test for empty
            // text below therefore has to come before *end is read. "50x" stops at the x and is
            // refused, and a number too long for a long is cut to its limit and falls outside the
            // range.
            const long timeout = value(text) ? std::strtol(text.c_str(), &end, 10) : -1;
            if (text.empty() || *end != '\0' || timeout < 1 || timeout > 3600000)
                return Fail("--logon-timeout needs milliseconds from 1 to 3600000");
            options.logonTimeoutMs = static_cast<int>(timeout);
        } else if (argument == "--port") {
            char *end = nullptr;
            // Works like the timeout above, except that 0 is valid here and asks for any free
            // port.
            const long port = value(text) ? std::strtol(text.c_str(), &end, 10) : -1;
            if (text.empty() || *end != '\0' || port < 0 || port > 65535)
                return Fail("--port needs a number from 0 to 65535");
            options.port = static_cast<int>(port);
        } else if (argument == "--port-file") {
            if (!value(portFile))
                return Fail("--port-file needs a file name");
        } else if (argument == "--profile") {
            if (!value(profilePath))
                return Fail("--profile needs a file name");
        } else if (argument == "--tls-cert") {
            if (!value(options.tlsCertFile))
                return Fail("--tls-cert needs a file name");
        } else if (argument == "--tls-key") {
            if (!value(options.tlsKeyFile))
                return Fail("--tls-key needs a file name");
        } else if (argument == "--verbose") {
            options.verbose = true;
        } else {
            std::fprintf(stderr, "zemsim: unknown option \"%s\"\n%s", argument.c_str(), Usage);
            return 2;
        }
    }

    const auto &registry = zemsim::CommandRegistry::Global();
    // Prints all registration errors before giving up, so that they can be mended in one go.
    for (const auto &error : registry.Errors())
        std::fprintf(stderr, "zemsim: %s\n", error.c_str());
    if (!registry.Errors().empty())
        return 2;

    std::string error;
    // An empty list is the sign of failure for both ways of loading, and error then holds the
    // reason.
    auto servers = profilePath.empty()
                       ? zemsim::Profile::Load(zemsim::Profile::DemoText(), "demo.xml", error)
                       : zemsim::Profile::LoadFile(profilePath, error);
    if (servers.empty())
        return Fail(error);

    // A client may close its connection while a reply is being written. By default the signal
    // would end the whole process; ignored, the write just fails with an error.
    std::signal(SIGPIPE, SIG_IGN);
    zemsim::Simulator simulator(std::move(servers));
    if (!simulator.Listen(options, error))
        return Fail(error);
    // Set before the handlers are installed, so a signal that arrives right after sigaction
    // already finds the simulator.
    g_simulator = &simulator;
    // The braces clear all fields, sa_flags included. Without SA_RESTART, a blocking call that
    // allows it returns with EINTR when a stop signal arrives.
    struct sigaction action{};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    // Both files are written after Listen, because with port 0 the real ports are known only then.
    // The port file comes second, so whoever waits for it finds the hosts file in place.
    if (!simulator.WriteHostsFile())
        return Fail("cannot write the hosts file \"" + options.hostsFile + "\"");
    if (!portFile.empty() && !WritePortFile(portFile, simulator.Ports()))
        return Fail("cannot write the port file \"" + portFile + "\"");
    for (size_t i = 0; i < simulator.ServerCount(); ++i)
        std::printf("zemsim: server %s listening on %s:%d\n", simulator.Server(i).name.c_str(),
                    options.listen.c_str(), simulator.Ports()[i]);
    std::printf("zemsim: ready\n");
    // Standard output is fully buffered when it goes to a pipe or file, so without the flush a
    // waiting parent process would not see the ready line while Run is busy.
    std::fflush(stdout);

    simulator.Run();
    // The handlers stay installed while main returns and the simulator is destroyed. With the
    // pointer cleared, a late signal does nothing instead of reaching a dead object.
    g_simulator = nullptr;
    return 0;
}
