// The server as a whole: db_enum, installation_enum, user_system, db_create and db_drop.
//
// Profile attributes: <instance kernels="FAST,SLOW"> lists an instance once per kernel
// variant; <server installations="<version> <root>;..."> adds installations beside the
// server's own; <server userSystem="NO"> makes user_system an unknown command (older
// servers). Operating-system logons are checked against the <operator> elements of <server>.

#include "simulator/CommandRegistry.h"
#include "simulator/SimServer.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zemsim {

namespace {

// Parts are trimmed and blank ones dropped, so "FAST, ,SLOW" gives two parts and an empty text
// gives none, which DbEnum uses to detect a missing list.
std::vector<std::string> SplitAt(const std::string &text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // The bound includes text.size() so that the last part is handled like the others; there end
    // becomes text.size() and start moves one past it, which ends the loop. "A," gives A, then an
    // empty part that is dropped.
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        const std::string part = Trim(text.substr(start, end - start));
        if (!part.empty())
            parts.push_back(part);
        start = end + 1;
    }
    return parts;
}

std::string ValueOf(const std::map<std::string, std::string> &values, const std::string &key)
{
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

Reply DbEnum(CommandContext &context)
{
    std::vector<std::string> lines;
    for (const auto &instance : context.Server().instances) {
        std::vector<std::string> kernels = SplitAt(ValueOf(instance->values, "kernels"), ',');
        // Without a list of variants the instance still gets one line, with its own kernel.
        if (kernels.empty())
            kernels.push_back(instance->kernel);
        for (const std::string &kernel : kernels)
            lines.push_back(instance->name + "\t" + instance->instroot + "\t" + instance->release
                            + "\t" + kernel + "\t" + instance->StateWord());
    }
    return Reply::OkLines(lines);
}

Reply InstallationEnum(CommandContext &context)
{
    const SimServer &server = context.Server();
    std::vector<std::string> lines{server.release + " " + server.instroot};
    for (const std::string &entry : SplitAt(ValueOf(server.values, "installations"), ';'))
        lines.push_back(entry);
    return Reply::OkLines(lines);
}

// Splits at the first comma, so a password may itself hold commas: "anna,x,y" is user anna with
// password "x,y". A missing comma or an empty user name fails before the lookup.
bool SystemLogonValid(SimServer &server, const std::string &logon)
{
    const size_t comma = logon.find(',');
    if (comma == std::string::npos || comma == 0)
        return false;
    const SimOperator *user = server.FindSystemUser(logon.substr(0, comma));
    return user && user->password == logon.substr(comma + 1);
}

Reply UserSystem(CommandContext &context)
{
    SimServer &server = context.Server();
    // Tested before the logon, so a server with the command switched off answers the same for good
    // and bad credentials.
    if (EqualsNoCase(Trim(ValueOf(server.values, "userSystem")), "NO"))
        return model::UnknownCommand(context);
    if (!SystemLogonValid(server, Trim(context.Arguments())))
        return Reply::Error(model::ErrUserFail, "ERR_USRFAIL", "operating-system logon refused");
    return Reply::Ok();
}

// db_create [-a] [-u] <db> <operator>,<password> [<os user>,<os password>]
Reply DbCreate(CommandContext &context)
{
    if (context.Instance())
        return Reply::Error(ErrParam, "ERR_PARAM", "db_create needs a session without instance");
    SimServer &server = context.Server();
    std::vector<std::string> words;
    bool serviceAccount = false;
    // Options are picked out wherever they stand, and the remaining words keep their order: name,
    // operator, system logon. -a is accepted and has no effect here.
    for (const std::string &argument : context.SplitArguments()) {
        if (argument == "-a")
            continue;
        if (argument == "-u")
            serviceAccount = true;
        else
            words.push_back(argument);
    }
    const auto usage = Reply::Error(
        ErrParam, "ERR_PARAM", "usage: db_create [-a] [-u] <db> <op>,<pwd> [<osuser>,<ospwd>]");
    if (words.size() < 2 || words.size() > 3)
        return usage;
    // The name is stored in upper case, and the search for an existing instance uses that form, so
    // "demo" is created as DEMO.
    const std::string name = ToUpper(words[0]);
    const size_t comma = words[1].find(',');
    if (name.empty() || comma == std::string::npos || comma == 0)
        return usage;
    // -u makes the system logon mandatory, and leaving it out gives the logon error rather than
    // the usage text. Without -u it is optional but still checked when given. A server that lists
    // no system users accepts any third word.
    if ((serviceAccount && words.size() < 3)
        || (words.size() == 3 && !server.systemUsers.empty()
            && !SystemLogonValid(server, words[2])))
        return Reply::Error(model::ErrUserFail, "ERR_USRFAIL", "operating-system logon refused");
    if (server.FindInstance(name))
        return Reply::Error(ErrParam, "ERR_PARAM", "database instance \"" + name + "\" exists");

    auto instance = std::make_shared<SimInstance>();
    instance->server = &server;
    instance->name = name;
    instance->release = server.release;
    instance->build = server.build;
    instance->os = server.os;
    instance->sysname = server.sysname;
    // An installation root set in the session takes precedence over the server's own.
    const std::string root = context.Session().InstRoot();
    instance->instroot = root.empty() ? server.instroot : root;
    instance->state = InstanceState::Offline;
    instance->operators.push_back({words[1].substr(0, comma), words[1].substr(comma + 1), {}, {}});
    // Runs after the fields are filled and before the instance joins the server's list, so the
    // set-up code sees its name, release and state, and the list receives a finished instance.
    CommandRegistry::Global().SetUpInstance(*instance);
    // The move leaves the local pointer empty, so anything that still needs the instance has to
    // come before this line.
    server.instances.push_back(std::move(instance));
    return Reply::Ok();
}

// db_drop [WITHOUTFILES]: removes the session's instance from the server; the session ends
// with its next command as far as the instance is concerned.
Reply DbDrop(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    // Upper-casing lets the option be written in any case. WITHOUTFILES is only validated; the
    // instance is removed the same way with or without it.
    const std::string arguments = ToUpper(Trim(context.Arguments()));
    if (!arguments.empty() && arguments != "WITHOUTFILES")
        return Reply::Error(ErrParam, "ERR_PARAM", "unknown option \"" + arguments + "\"");
    auto &instances = context.Server().instances;
    // Entries are matched by address, not by name. The erase gives up the list's shared ownership,
    // so the raw instance pointer must not be used after it.
    instances.erase(std::remove_if(instances.begin(), instances.end(),
                                   [instance](const std::shared_ptr<SimInstance> &entry) {
                                       return entry.get() == instance;
                                   }),
                    instances.end());
    return Reply::Ok();
}

} // namespace

// Of these handlers only DbCreate and DbDrop ask for the session's instance: the first refuses to
// run with one, the second needs one.
ZEMSIM_AREA(enumeration)
{
    registry.Add("db_enum", &DbEnum);
    registry.Add("installation_enum", &InstallationEnum);
    registry.Add("user_system", &UserSystem);
    registry.Add("db_create", &DbCreate);
    registry.Add("db_drop", &DbDrop);
}

} // namespace zemsim
