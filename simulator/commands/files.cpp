// The server's files: "file_getlist" (header, then <name>\t<type>\t<size>\t<YYYYMMDD>\t<HHMMSS>
// \t<description>\t<file name> per top entry), "file_getfirst <full name>" and
// "file_getnext <full name> <handle>" (the paged file reply: handle, CONTINUE or END, a line
// with the total size and the part size in 20 characters each, then as much of the data as
// fits the packet size; a folder's data is a header line and its entries, named by their full
// names) and "file_close <handle>". A file is read through a handle of the session until its
// END part has been sent or it is closed.
//
// Profile element of <instance> (replaces the default tree, see ServerFiles.h):
//
//     <files>
//       <file name="KNLDIAG" description="Database Messages" filename="/wrk/knldiag">text</file>
//       <folder name="DIAGHISTORY"><folder name="OLD" prefix="/"><file name="X">..</file></folder></folder>
//     </files>
//
// Attribute knldiagLines of <instance>: lines of the default KNLDIAG (default 40).

#include "simulator/CommandRegistry.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"
#include "simulator/commands/ServerFiles.h"

#include <cstdio>
#include <map>
#include <string>

namespace zemsim {

namespace {

struct OpenFile
{
    std::string name;
    std::string data;
    size_t offset = 0;
};

struct OpenFiles
{
    int nextHandle = 1;
    std::map<int, OpenFile> files;
};

const char ListHeader[] = "Name\tType\tSize\tDate\tTime\tDescription\tFile";

bool ReadEntries(const pugi::xml_node &element, std::vector<files::Entry> &entries, bool top,
                 std::string &error)
{
    for (const pugi::xml_node &child : element.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string kind = child.name();
        if (kind != "file" && kind != "folder") {
            error = "unknown element <" + kind + ">";
            return false;
        }
        files::Entry entry;
        entry.name = child.attribute("name").value();
        entry.type = kind == "folder" ? "DIRECTORY" : ToUpper(child.attribute("type").as_string("ASCII"));
        entry.date = child.attribute("date").as_string("20240115");
        entry.time = child.attribute("time").as_string("083015");
        entry.description = child.attribute("description").value();
        entry.filename = child.attribute("filename").as_string(entry.name.c_str());
        entry.prefix = child.attribute("prefix").as_string("/");
        if (entry.name.empty() || entry.name.find_first_of("#/\t\n") != std::string::npos
            || (top && entry.name == "ANALYZER")) {
            error = "each file needs a name without \"#\", \"/\", tabs or line ends";
            return false;
        }
        if (kind == "folder") {
            if (!ReadEntries(child, entry.children, false, error))
                return false;
        } else {
            entry.content = child.text().get();
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

bool ReadFiles(const pugi::xml_node &element, SimInstance &instance, std::string &error)
{
    files::Tree &tree = instance.Slot<files::Tree>("files");
    tree.seeded = true;
    tree.top.clear();
    return ReadEntries(element, tree.top, true, error);
}

std::string Line(const std::string &name, const files::Entry &entry)
{
    const size_t size = entry.IsFolder() ? 0 : entry.content.size();
    return name + "\t" + entry.type + "\t" + std::to_string(size) + "\t" + entry.date + "\t"
           + entry.time + "\t" + entry.description + "\t" + entry.filename;
}

Reply Part(CommandContext &context, int handle, OpenFiles &open)
{
    OpenFile &file = open.files.at(handle);
    const size_t head = Utf16Length("OK\n" + std::to_string(handle) + "\nCONTINUE\n") + 41;
    const size_t budget = context.PacketSize() > head + 1 ? context.PacketSize() - head : 1;
    const size_t length = files::PartLength(file.data, file.offset, budget);
    const std::string data = file.data.substr(file.offset, length);
    file.offset += length;
    const bool more = file.offset < file.data.size();
    char sizes[48];
    std::snprintf(sizes, sizeof sizes, "%20zu%20zu", file.data.size(), data.size());
    const std::string reply = std::to_string(handle) + "\n" + (more ? "CONTINUE" : "END") + "\n"
                              + sizes + "\n" + data;
    if (!more)
        open.files.erase(handle);
    return Reply::Ok(reply);
}

Reply FileError(const std::string &message)
{
    return Reply::Error(ErrParam, "ERR_PARAM", message);
}

Reply GetList(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    files::TreeOf(*instance);
    files::AnalyzerFolder(*instance);
    std::vector<std::string> lines{ListHeader};
    for (const files::Entry &entry : files::TreeOf(*instance).top)
        lines.push_back(Line(entry.name, entry));
    return Reply::OkLines(lines);
}

Reply GetFirst(CommandContext &context)
{
    SimInstance *instance = context.Instance();
    if (!instance)
        return model::NoInstance(context);
    const std::string name = Trim(context.Arguments());
    if (name == "ANALYZER")
        files::AnalyzerFolder(*instance);
    const files::Entry *entry = files::Find(*instance, name);
    if (!entry)
        return FileError("unknown file \"" + name + "\"");
    OpenFile file{name, {}, 0};
    if (entry->IsFolder()) {
        std::vector<std::string> lines{ListHeader};
        const bool top = name.find('#') == std::string::npos;
        for (const files::Entry &child : entry->children)
            lines.push_back(Line(files::ChildName(name, top, child), child));
        file.data = JoinLines(lines);
    } else {
        file.data = entry->content;
    }
    OpenFiles &open = context.Session().Slot<OpenFiles>("files");
    const int handle = open.nextHandle++;
    open.files[handle] = std::move(file);
    return Part(context, handle, open);
}

// The handle is the last word; the name before it may hold blanks.
Reply GetNext(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    const std::string arguments = Trim(context.Arguments());
    const size_t blank = arguments.rfind(' ');
    const auto handle = blank == std::string::npos ? std::nullopt
                                                   : ParseInteger(arguments.substr(blank + 1));
    OpenFiles &open = context.Session().Slot<OpenFiles>("files");
    if (!handle || !open.files.count(int(*handle))
        || open.files.at(int(*handle)).name != Trim(arguments.substr(0, blank)))
        return FileError("no file \"" + arguments + "\" is being read");
    return Part(context, int(*handle), open);
}

Reply Close(CommandContext &context)
{
    if (!context.Instance())
        return model::NoInstance(context);
    const auto handle = ParseInteger(Trim(context.Arguments()));
    OpenFiles &open = context.Session().Slot<OpenFiles>("files");
    if (!handle || open.files.erase(int(*handle)) == 0)
        return FileError("no file with handle \"" + Trim(context.Arguments()) + "\" is open");
    return Reply::Ok();
}

} // namespace

ZEMSIM_AREA(files)
{
    registry.AddInstanceElement("files", &ReadFiles);
    registry.Add("file_getlist", &GetList);
    registry.Add("file_getfirst", &GetFirst);
    registry.Add("file_getnext", &GetNext);
    registry.Add("file_close", &Close);
}

} // namespace zemsim
