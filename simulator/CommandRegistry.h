#pragma once

#include "simulator/CommandContext.h"
#include "simulator/InstanceTemplates.h"
#include "simulator/Reply.h"

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zemsim {

class SimInstance;
class SimServer;

using CommandHandler = std::function<Reply(CommandContext &)>;
// Reads a child element of <instance> (or <server>) of a profile into the model; false with
// error for bad content.
using InstanceElementHook = std::function<bool(const pugi::xml_node &, SimInstance &, std::string &)>;
using ServerElementHook = std::function<bool(const pugi::xml_node &, SimServer &, std::string &)>;
// Runs for every instance after its profile element was read (defaults, SQL schemas ...).
using InstanceSetup = std::function<void(SimInstance &)>;
// Changes what the setups made of an instance's name, once a copy of an instance set up under
// another name (the second argument) took the instance's own (see InstanceTemplates).
using InstanceRename = std::function<void(SimInstance &, const std::string &)>;
// Registers SQL functions on an instance's SQL connection.
using SqlFunctions = void (*)(sqlite3 *);

// The command words of the simulator and the profile elements of the areas. Each area file
// (simulator/commands/<area>.cpp) fills it in a ZEMSIM_AREA block:
//
//     ZEMSIM_AREA(state)
//     {
//         registry.Add("db_state", &DbState);
//         registry.AddInstanceElement("volumes", &ReadVolumes);
//     }
//
// Global() runs every area once, in the order of their names. A word or element registered
// twice is recorded in Errors(), and zemsim refuses to start.
class CommandRegistry final
{
public:
    static CommandRegistry &Global();

    // Words are compared without case.
    void Add(std::string_view word, CommandHandler handler);
    void AddInstanceElement(std::string_view element, InstanceElementHook hook);
    void AddServerElement(std::string_view element, ServerElementHook hook);
    void AddInstanceSetup(InstanceSetup setup);
    // An area whose setup reads the instance's name says here how to change what it made.
    void AddInstanceRename(InstanceRename rename);
    void AddSqlFunctions(SqlFunctions functions);

    const CommandHandler *Find(std::string_view word) const;
    const InstanceElementHook *FindInstanceElement(std::string_view element) const;
    const ServerElementHook *FindServerElement(std::string_view element) const;
    const std::vector<InstanceSetup> &InstanceSetups() const { return m_setups; }
    // Sets up a new instance whose profile element was read: the SQL functions, then the
    // setups in order.
    void SetUpInstance(SimInstance &instance) const;
    // With templates on, an instance of plain fields (as db_create makes one) is set up once
    // per distinct set of the fields a setup reads and copied after, the renames making what
    // followed from the name follow its own (see InstanceTemplates): for fuzz targets that
    // create instances by the thousand. Off by default: a copy keeps the creation time of the
    // first (in the SQL user list).
    void SetInstanceTemplates(bool on) { m_templatesOn = on; }
    std::vector<std::string> Words() const;
    const std::vector<std::string> &Errors() const { return m_errors; }

    // Runs the handler of the context's word: -24977 for an unknown word, -24999 when the
    // handler throws.
    Reply Dispatch(CommandContext &context) const;

private:
    std::string m_area; // area being defined, for messages
    std::unordered_map<std::string, CommandHandler> m_commands; // looked up for every command
    std::map<std::string, InstanceElementHook> m_instanceElements;
    std::map<std::string, ServerElementHook> m_serverElements;
    std::vector<InstanceSetup> m_setups;
    std::vector<InstanceRename> m_renames;
    std::vector<SqlFunctions> m_sqlFunctions;
    bool m_templatesOn = false;
    mutable InstanceTemplates m_templates;
    std::vector<std::string> m_errors;
    std::map<std::string, std::string> m_owners; // word or element -> area

    friend class AreaRegistrar;
};

// Enters an area into the list that CommandRegistry::Global() runs; used by ZEMSIM_AREA.
class AreaRegistrar final
{
public:
    AreaRegistrar(const char *name, void (*define)(CommandRegistry &registry));
};

} // namespace zemsim

#define ZEMSIM_AREA(name)                                                                          \
    static void ZemsimDefineArea_##name(::zemsim::CommandRegistry &registry);                      \
    static const ::zemsim::AreaRegistrar zemsimAreaRegistrar_##name(#name, &ZemsimDefineArea_##name); \
    static void ZemsimDefineArea_##name([[maybe_unused]] ::zemsim::CommandRegistry &registry)
