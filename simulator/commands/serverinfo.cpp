// Server information: zem_version, the older version and zem_getpath.
//
// The values come from the session's instance (a server-level session: from the server).
// Profile attributes of <instance>/<server> read here: unicode="YES|NO" (default NO),
// indepDataPath and indepProgPath. Releases below 7.2 do not know zem_version, so that clients
// take the path of older servers; every release answers version.

#include "simulator/CommandRegistry.h"
#include "simulator/SimInstance.h"
#include "simulator/SimServer.h"
#include "simulator/SimText.h"

#include <map>
#include <string>

namespace zemsim {

namespace {

constexpr uint32_t FirstReleaseWithZemVersion = 0x07020000; // 7.2

struct Software
{
    std::string release;
    std::string build;
    std::string os;
    std::string sysname;
    std::string instroot;
    std::string unicode;
    std::string instanceType;
};

std::string Value(const std::map<std::string, std::string> &values, const std::string &key,
                  const std::string &fallback)
{
    const auto found = values.find(key);
    return found == values.end() ? fallback : found->second;
}

Software SoftwareOf(CommandContext &context)
{
    if (const SimInstance *instance = context.Instance()) {
        return {instance->release, instance->build, instance->os, instance->sysname,
                instance->instroot, ToUpper(Trim(Value(instance->values, "unicode", "NO"))),
                instance->type};
    }
    const SimServer &server = context.Server();
    return {server.release, server.build,    server.os,
            server.sysname, server.instroot, ToUpper(Trim(Value(server.values, "unicode", "NO"))),
            "(UNKNOWN)"};
}

Reply UnknownCommand(CommandContext &context)
{
    return Reply::Error(ErrCommand, "ERR_COMMAND", "unknown command \"" + context.Word() + "\"");
}

// zem_version: one property line per item.
Reply ZemVersion(CommandContext &context)
{
    const Software software = SoftwareOf(context);
    if (SimInstance::ReleaseNumberOf(software.release) < FirstReleaseWithZemVersion)
        return UnknownCommand(context);
    return Reply::OkLines({
        "VERSION=" + software.release,
        "BUILD=" + software.build,
        "OS=" + software.os,
        "INSTROOT=" + software.instroot,
        "SYSNAME=" + software.sysname,
        "UNICODE=" + software.unicode,
        "INSTANCE=" + software.instanceType,
    });
}

// version: a title line, then "<release>","<os>","<instroot>" and the build.
Reply VersionCommand(CommandContext &context)
{
    const Software software = SoftwareOf(context);
    return Reply::OkLines({
        "Version of the administration server",
        "\"" + software.release + "\",\"" + software.os + "\",\"" + software.instroot + "\",\""
            + software.build + "\"",
    });
}

// zem_getpath IndepDataPath | IndepProgPath: the path on the first line.
Reply ZemGetPath(CommandContext &context)
{
    const SimServer &server = context.Server();
    const bool windows = EqualsNoCase(server.os, "WIN32");
    const std::string name = Trim(context.Arguments());
    if (EqualsNoCase(name, "IndepDataPath"))
        return Reply::OkLines({Value(server.values, "indepDataPath",
                                     windows ? "C:\\zem\\data" : "/var/opt/zem")});
    if (EqualsNoCase(name, "IndepProgPath"))
        return Reply::OkLines({Value(server.values, "indepProgPath",
                                     windows ? "C:\\zem\\programs" : "/opt/zem/programs")});
    return Reply::Error(ErrParam, "ERR_PARAM", "unknown path \"" + name + "\"");
}

} // namespace

ZEMSIM_AREA(serverinfo)
{
    registry.Add("zem_version", &ZemVersion);
    registry.Add("version", &VersionCommand);
    registry.Add("zem_getpath", &ZemGetPath);
}

} // namespace zemsim
