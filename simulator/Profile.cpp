/*
 * Turns a profile in XML into a list of servers with their instances, operators and faults. Load
 * parses the text and hands each <server> to the Reader, which goes down through attributes and
 * child elements and passes elements it does not know itself to hooks in the command registry.
 * Servers are read attributes first, since their instances start from those values. The first
 * error stops the reading, and the caller then gets its message and an empty list, never a partly
 * read one.
 */
#include "simulator/Profile.h"

#include "simulator/CommandRegistry.h"
#include "simulator/SimText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace zemsim {

namespace {

constexpr int MinPacketSize = 256;
constexpr int MaxPacketSize = 4 * 1024 * 1024;

// Reads the elements of one profile text; the first error stops it.
class Reader final
{
public:
    Reader(std::string_view text, const std::string &sourceName)
        : m_text(text)
        , m_source(sourceName)
    {}

    // Returns false in every case, so a check can report and leave in one statement. A null node
    // has no place in the text, and its message goes without a line number.
    bool Fail(const pugi::xml_node &node, const std::string &message)
    {
        return FailAt(node ? node.offset_debug() : -1, message);
    }
    bool FailAt(ptrdiff_t offset, const std::string &message)
    {
        // The first message wins; later ones, reported on the way out, would hide the cause.
        if (m_error.empty()) {
            m_error = m_source;
            if (offset >= 0) {
                const auto end = m_text.begin() + std::min<ptrdiff_t>(offset, m_text.size());
                m_error += " line " + std::to_string(1 + std::count(m_text.begin(), end, '\n'));
            }
            m_error += ": " + message;
        }
        return false;
    }
    const std::string &Error() const { return m_error; }

    // Writes out only when the value is within low and high, both included; otherwise the former
    // value stays.
    bool Integer(const pugi::xml_node &node, const pugi::xml_attribute &attribute, int low,
                 int high, int &out)
    {
        const auto value = ParseInteger(Trim(attribute.value()));
        if (!value || *value < low || *value > high)
            return Fail(node, std::string("attribute ") + attribute.name() + " must be a number from "
                                  + std::to_string(low) + " to " + std::to_string(high));
        out = static_cast<int>(*value);
        return true;
    }

    bool Release(const pugi::xml_node &node, const pugi::xml_attribute &attribute, std::string &out)
    {
        out = Trim(attribute.value());
        if (!SimInstance::IsRelease(out))
            return Fail(node, "release \"" + out + "\" is no release like 7.6.00.12");
        return true;
    }

    // Reads one operator into list, which may belong to an instance or to a server. Attributes
    // without a meaning here are kept as properties rather than refused, so a misspelt one raises
    // no error.
    bool Operator(const pugi::xml_node &node, std::vector<SimOperator> &list)
    {
        SimOperator entry;
        for (const auto &attribute : node.attributes()) {
            const std::string name = attribute.name();
            if (name == "name") {
                entry.name = Trim(attribute.value());
            } else if (name == "password") {
                // Taken as written, unlike the name: blanks around a password belong to it.
                entry.password = attribute.value();
            } else if (name == "rights") {
                // The value is split into arguments first and each of those at its commas. Empty
                // pieces are skipped, so "A,,B" gives A and B.
                for (auto right : SplitArguments(attribute.value())) {
                    std::stringstream parts(right);
                    std::string part;
                    while (std::getline(parts, part, ','))
                        if (!Trim(part).empty())
                            entry.rights.push_back(Trim(part));
                }
            } else {
                entry.properties[name] = attribute.value();
            }
        }
        if (entry.name.empty())
            return Fail(node, "an operator needs a name");
        // Names that differ only in case count as the same operator. The check covers this one
        // list, so a server and its instance may both have an operator of the same name.
        const bool duplicate = std::any_of(list.begin(), list.end(), [&entry](const SimOperator &o) {
            return EqualsNoCase(o.name, entry.name);
        });
        if (duplicate)
            return Fail(node, "operator \"" + entry.name + "\" is given twice");
        list.push_back(std::move(entry));
        return true;
    }

    // Passes the attributes on unchanged, so a <fault> obeys the same rules as the options of a
    // command. An unknown attribute is therefore an error here, while other elements keep theirs
    // as values.
    bool FaultElement(const pugi::xml_node &node, std::vector<Fault> &list)
    {
        OptionList options;
        for (const auto &attribute : node.attributes())
            options.emplace_back(attribute.name(), attribute.value());
        std::string error;
        auto fault = Fault::FromOptions(options, error);
        if (!fault)
            return Fail(node, "fault: " + error);
        list.push_back(std::move(*fault));
        return true;
    }

    bool Instance(const pugi::xml_node &node, SimServer &server)
    {
        auto instance = std::make_shared<SimInstance>();
        // The instance starts with what its server has, and its own attributes then replace single
        // fields. The pointer stays valid because the server lives on the heap and only its owner
        // is moved into the list.
        instance->server = &server;
        instance->release = server.release;
        instance->build = server.build;
        instance->os = server.os;
        instance->sysname = server.sysname;
        instance->instroot = server.instroot;
        bool ownBuild = false;
        for (const auto &attribute : node.attributes()) {
            const std::string name = attribute.name();
            const std::string value = attribute.value();
            bool ok = true;
            if (name == "name") {
                instance->name = Trim(value);
            } else if (name == "release") {
                ok = Release(node, attribute, instance->release);
            } else if (name == "build") {
                instance->build = value;
                ownBuild = true;
            } else if (name == "pageSize") {
                ok = Integer(node, attribute, 512, 1 << 20, instance->pageSize);
            } else if (name == "type") {
                instance->type = ToUpper(Trim(value));
            } else if (name == "os") {
                instance->os = ToUpper(Trim(value));
            } else if (name == "sysname") {
                instance->sysname = value;
            } else if (name == "instroot") {
                instance->instroot = value;
            } else if (name == "kernel") {
                instance->kernel = ToUpper(Trim(value));
            } else if (name == "state") {
                const auto state = SimInstance::StateFromWord(value);
                if (!state)
                    ok = Fail(node, "unknown state \"" + value + "\"");
                else
                    instance->state = *state;
            } else {
                // An unknown attribute becomes a value of the instance under its name as written.
                instance->values[name] = value;
            }
            if (!ok)
                return false;
        }
        // Decided after the loop, so the order of the attributes has no influence. A build of its
        // own wins; a release of its own without a build gets the default for that release; with
        // neither, the server's build stays.
        if (!ownBuild && node.attribute("release"))
            instance->build = DefaultBuild(instance->release);
        if (instance->name.empty())
            return Fail(node, "an instance needs a name");
        // This instance is not in the server's list yet, so a hit can only be an earlier one.
        if (server.FindInstance(instance->name))
            return Fail(node, "instance \"" + instance->name + "\" is given twice");
        const auto &registry = CommandRegistry::Global();
        for (const auto &child : node.children()) {
            // Text between the elements is a node of its own in pugixml and is passed over.
            if (child.type() != pugi::node_element)
                continue;
            const std::string element = child.name();
            if (element == "operator") {
                if (!Operator(child, instance->operators))
                    return false;
            } else if (element == "fault") {
                // The built-in names are tested first, so a hook registered as "operator" or
                // "fault" would never be called.
                if (!FaultElement(child, instance->faults))
                    return false;
            } else if (const auto *hook = registry.FindInstanceElement(element)) {
                std::string error;
                // The hook sees the complete attributes, but of the child elements only those that
                // stand before its own.
                if (!(*hook)(child, *instance, error))
                    return Fail(child, "<" + element + ">: " + error);
            } else {
                return Fail(child, "unknown element <" + element + "> in <instance>");
            }
        }
        // Runs after all attributes and children, so the setup finds the instance as the profile
        // describes it. The instance joins the server only after that.
        registry.SetUpInstance(*instance);
        server.instances.push_back(std::move(instance));
        return true;
    }

    // Reads one server and appends it to servers only when all of it was valid. Each return of
    // false has gone through Fail, so Load can rely on the error being set.
    bool Server(const pugi::xml_node &node, Profile::ServerList &servers)
    {
        auto server = std::make_unique<SimServer>();
        bool ownBuild = false;
        for (const auto &attribute : node.attributes()) {
            const std::string name = attribute.name();
            const std::string value = attribute.value();
            bool ok = true;
            if (name == "name")
                server->name = Trim(value);
            else if (name == "release")
                ok = Release(node, attribute, server->release);
            else if (name == "build") {
                server->build = value;
                ownBuild = true;
            } else if (name == "os")
                server->os = ToUpper(Trim(value));
            else if (name == "sysname")
                server->sysname = value;
            else if (name == "instroot")
                server->instroot = value;
            else if (name == "packetSize")
                ok = Integer(node, attribute, MinPacketSize, MaxPacketSize, server->packetSize);
            else if (name == "port")
                ok = Integer(node, attribute, 0, 65535, server->port);
            else
                server->values[name] = value;
            if (!ok)
                return false;
        }
        // Has to come before the children, because each instance copies the build. Unlike for an
        // instance, no release attribute is needed: the default is then made from the release a
        // new SimServer has.
        if (!ownBuild)
            server->build = DefaultBuild(server->release);
        const auto &registry = CommandRegistry::Global();
        for (const auto &child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            const std::string element = child.name();
            bool ok = true;
            if (element == "instance") {
                ok = Instance(child, *server);
            } else if (element == "operator") {
                ok = Operator(child, server->systemUsers);
            } else if (element == "fault") {
                ok = FaultElement(child, server->faults);
            } else if (const auto *hook = registry.FindServerElement(element)) {
                std::string error;
                if (!(*hook)(child, *server, error))
                    ok = Fail(child, "<" + element + ">: " + error);
            } else {
                ok = Fail(child, "unknown element <" + element + "> in <server>");
            }
            if (!ok)
                return false;
        }
        servers.push_back(std::move(server));
        return true;
    }

    // Only the low byte of the release number goes into the text, so it has three digits at most:
    // 12 gives "Build 012-000-000-000".
    static std::string DefaultBuild(const std::string &release)
    {
        const uint32_t number = SimInstance::ReleaseNumberOf(release);
        char text[32];
        std::snprintf(text, sizeof text, "Build %03u-000-000-000", number & 0xFF);
        return text;
    }

private:
    std::string_view m_text;
    std::string m_source;
    std::string m_error;
};

} // namespace

// On failure returns an empty list and sets error. A profile without servers is a failure too, so
// an empty result always comes with a message, while success leaves error untouched.
Profile::ServerList Profile::Load(std::string_view xmlText, const std::string &sourceName,
                                  std::string &error)
{
    Reader reader(xmlText, sourceName);
    pugi::xml_document document;
    const auto parsed = document.load_buffer(xmlText.data(), xmlText.size());
    if (!parsed) {
        // pugixml reports a syntax error as an offset into the text, which FailAt turns into a
        // line like that of other errors.
        reader.FailAt(parsed.offset, parsed.description());
        error = reader.Error();
        return {};
    }
    const auto root = document.document_element();
    ServerList servers;
    if (std::string(root.name()) != "zemsim") {
        reader.Fail(root, "the root element must be <zemsim>");
    } else {
        for (const auto &child : root.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (std::string(child.name()) != "server") {
                reader.Fail(child, std::string("unknown element <") + child.name() + "> in <zemsim>");
                break;
            }
            // Server has recorded its error already, so leaving the loop is enough.
            if (!reader.Server(child, servers))
                break;
        }
        if (reader.Error().empty() && servers.empty())
            reader.Fail(root, "the profile holds no <server>");
    }
    // Also drops the servers that were read without fault before the error.
    if (!reader.Error().empty()) {
        error = reader.Error();
        return {};
    }
    return servers;
}

Profile::ServerList Profile::LoadFile(const std::string &path, std::string &error)
{
    // Binary mode keeps the bytes as they are in the file, without any conversion of line ends.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the profile \"" + path + "\"";
        return {};
    }
    std::stringstream content;
    content << file.rdbuf();
    // The reader only keeps a view of the text. The temporary string lives until Load has
    // returned, which is long enough because the servers hold copies.
    return Load(content.str(), path, error);
}

} // namespace zemsim
