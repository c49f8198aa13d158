/*
 * Collects what the areas define and runs the handler for a command word. Registrar objects first
 * enter their areas in a list; the first call of Global() then sorts that list and lets each area
 * fill the one registry. Registration mistakes don't stop this: they are recorded as errors and
 * the first entry stays in force. Later, SetUpInstance applies the collected setups to an
 * instance, and Dispatch looks up a word and turns exceptions into replies.
 */
#include "simulator/CommandRegistry.h"

#include "simulator/SimInstance.h"
#include "simulator/SimText.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>

namespace zemsim {

namespace {

using AreaList = std::vector<std::pair<std::string, void (*)(CommandRegistry &)>>;

// A local static is created on first use, so registrars in other source files can add to the list
// during static initialization, in whatever order those files are initialized.
AreaList &Areas()
{
    static AreaList areas;
    return areas;
}

} // namespace

AreaRegistrar::AreaRegistrar(const char *name, void (*define)(CommandRegistry &registry))
{
    Areas().emplace_back(name, define);
}

CommandRegistry &CommandRegistry::Global()
{
    static CommandRegistry registry;
    static std::once_flag once;
    // An area's function must use the registry it is given: calling Global() from it would enter
    // this call_once again.
    std::call_once(once, [] {
        AreaList areas = Areas();
        std::sort(areas.begin(), areas.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        // Equal names are neighbours after the sort, so comparing with the previous entry is
        // enough. An area defined twice is still run twice, which can add further errors for its
        // words.
        for (size_t i = 0; i < areas.size(); ++i) {
            if (i > 0 && areas[i].first == areas[i - 1].first)
                registry.m_errors.push_back("area \"" + areas[i].first + "\" is defined twice");
            registry.m_area = areas[i].first;
            areas[i].second(registry);
        }
        registry.m_area.clear();
    });
    return registry;
}

void CommandRegistry::Add(std::string_view word, CommandHandler handler)
{
    const std::string key = ToLower(Trim(word));
    if (key.empty() || key.find(' ') != std::string::npos || !handler) {
        m_errors.push_back("area \"" + m_area + "\" registers an invalid command \""
                           + std::string(word) + "\"");
        return;
    }
    // emplace leaves an existing entry alone, so the first area keeps the word and m_owners can
    // still name it in the message.
    if (!m_commands.emplace(key, std::move(handler)).second) {
        m_errors.push_back("command \"" + key + "\" of area \"" + m_area
                           + "\" is already registered by area \"" + m_owners[key] + "\"");
        return;
    }
    m_owners[key] = m_area;
}

void CommandRegistry::AddInstanceElement(std::string_view element, InstanceElementHook hook)
{
    const std::string key(element);
    if (!m_instanceElements.emplace(key, std::move(hook)).second)
        m_errors.push_back("instance element <" + key + "> of area \"" + m_area
                           + "\" is already registered");
}

// Element names are compared exactly, with case, unlike command words.
void CommandRegistry::AddServerElement(std::string_view element, ServerElementHook hook)
{
    const std::string key(element);
    if (!m_serverElements.emplace(key, std::move(hook)).second)
        m_errors.push_back("server element <" + key + "> of area \"" + m_area
                           + "\" is already registered");
}

void CommandRegistry::AddInstanceSetup(InstanceSetup setup)
{
    m_setups.push_back(std::move(setup));
}

void CommandRegistry::AddInstanceRename(InstanceRename rename)
{
    m_renames.push_back(std::move(rename));
}

void CommandRegistry::AddSqlFunctions(SqlFunctions functions)
{
    m_sqlFunctions.push_back(functions);
}

void CommandRegistry::SetUpInstance(SimInstance &instance) const
{
    const auto connect = [this](sqlite3 *db) {
        for (const SqlFunctions functions : m_sqlFunctions)
            functions(db);
    };
    // The SQL functions are registered before the setups run, so that a setup's SQL can call them.
    // An instance without a connection skips only that step.
    const auto setUp = [this, &connect](SimInstance &target) {
        if (sqlite3 *db = target.Sql())
            connect(db);
        for (const auto &setup : m_setups)
            setup(target);
    };
    const auto rename = [this](SimInstance &target, const std::string &from) {
        for (const auto &step : m_renames)
            step(target, from);
    };
    if (m_templatesOn)
        m_templates.Apply(instance, setUp, connect, rename);
    else
        setUp(instance);
}

// The pointer stays valid while further words are added, as the map does not move its elements
// when it grows.
const CommandHandler *CommandRegistry::Find(std::string_view word) const
{
    const auto found = m_commands.find(ToLower(word));
    return found == m_commands.end() ? nullptr : &found->second;
}

const InstanceElementHook *CommandRegistry::FindInstanceElement(std::string_view element) const
{
    const auto found = m_instanceElements.find(std::string(element));
    return found == m_instanceElements.end() ? nullptr : &found->second;
}

const ServerElementHook *CommandRegistry::FindServerElement(std::string_view element) const
{
    const auto found = m_serverElements.find(std::string(element));
    return found == m_serverElements.end() ? nullptr : &found->second;
}

std::vector<std::string> CommandRegistry::Words() const
{
    std::vector<std::string> words;
    for (const auto &entry : m_commands)
        words.push_back(entry.first);
    std::sort(words.begin(), words.end());
    return words;
}

Reply CommandRegistry::Dispatch(CommandContext &context) const
{
    const CommandHandler *handler = Find(context.Word());
    if (!handler) {
        // The word is taken from the text again because Word() is in lower case: "DB_Foo" is
        // reported as it was typed.
        const std::string word = SplitWord(Trim(context.Text())).first;
        return Reply::Error(ErrCommand, "ERR_COMMAND", "unknown command \"" + word + "\"");
    }
    // A throwing handler costs its caller an error reply, not the connection thread. Changes it
    // had already made to the model are not rolled back.
    try {
        return (*handler)(context);
    } catch (const std::exception &error) {
        return Reply::Error(ErrSimulator, "ERR_SIMULATOR",
                            std::string("internal simulator error: ") + error.what());
    } catch (...) {
        return Reply::Error(ErrSimulator, "ERR_SIMULATOR", "internal simulator error");
    }
}

} // namespace zemsim
