/*
 * Keeps a tree of simulated files per instance and turns full names into entries of it. TreeOf is
 * the way in for the other functions that need the tree: it holds the tree in the instance's
 * "files" slot and fills it once. Find takes apart the names that ChildName puts together, so the
 * two must change together. Entries are stored by value in vectors, so a pointer or reference to
 * one lasts only until its list grows, shrinks or is replaced.
 */
#include "simulator/commands/ServerFiles.h"

#include "simulator/SimText.h"
#include "simulator/commands/InstanceModel.h"

#include <algorithm>
#include <cstdio>

namespace zemsim::files {

namespace {

std::string Messages(const SimInstance &instance, long long lines)
{
    std::string text;
    for (long long line = 1; line <= lines; ++line) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer,
                      "2024-01-15 08:%02lld:%02lld  0x%04llX INFO  %5lld %s: kernel message %lld\n",
                      (line / 60) % 60, line % 60, 0x1F00 + line % 16, 19000 + line,
                      instance.name.c_str(), line);
        text += buffer;
    }
    return text;
}

void Seed(SimInstance &instance, Tree &tree)
{
    tree.seeded = true;
    const long long lines = model::Number(instance, "knldiagLines", 40);
    const std::string root = instance.instroot.empty() ? "/var/opt/zem/wrk" : instance.instroot;
    Entry knldiag{"KNLDIAG", "ASCII", "20240115", "083015", "Database Messages",
                  root + "/knldiag", "/", Messages(instance, lines), {}};
    Entry errors{"KNLDIAG.ERR", "ASCII", "20240115", "083015", "Database Errors",
                 root + "/knldiag.err", "/", "2024-01-15 08:30:15 ERR 11000 no errors\n", {}};
    Entry protocol{"DBM.PRT", "ASCII", "20240115", "083016", "Administration Server Protocol",
                   root + "/dbm.prt", "/", "db_state\nOK\n", {}};
    Entry old{"20240110_120000", "DIRECTORY", "20240110", "120000", "Diagnosis of 2024-01-10",
              root + "/DIAGHISTORY/20240110_120000", "/", {}, {}};
    // The file is added before old is copied into DIAGHISTORY below; added later, it would be
    // missing from the tree.
    old.children.push_back({"KNLDIAG", "ASCII", "20240110", "120000", "Database Messages",
                            root + "/DIAGHISTORY/20240110_120000/knldiag", "/",
                            Messages(instance, 5), {}});
    Entry history{"DIAGHISTORY", "DIRECTORY", "20240110", "120000", "Diagnosis History",
                  root + "/DIAGHISTORY", "/", {}, {old}};
    // This replaces the whole top list, so seeding has to come before anything else is added to
    // it.
    tree.top = {knldiag, errors, protocol, history};
}

// Matches one name per level and recurses with what follows the slash. The character after the
// name must be a slash, so a name that merely begins like an entry's does not match it.
Entry *FindIn(std::vector<Entry> &entries, const std::string &rest)
{
    for (Entry &entry : entries) {
        if (rest == entry.name)
            return &entry;
        if (rest.size() > entry.name.size() && rest.compare(0, entry.name.size(), entry.name) == 0
            && rest[entry.name.size()] == '/')
            return FindIn(entry.children, rest.substr(entry.name.size() + 1));
    }
    return nullptr;
}

} // namespace

Tree &TreeOf(SimInstance &instance)
{
    Tree &tree = instance.Slot<Tree>("files");
    // The flag decides, not an empty list, so a tree whose entries have all been removed is not
    // filled again.
    if (!tree.seeded)
        Seed(instance, tree);
    return tree;
}

// For DIAGHISTORY#/20240110_120000/KNLDIAG the part before # picks the top entry, the rest starts
// with the child's prefix and name, and FindIn looks for KNLDIAG among that child's children.
// Names are compared with case.
Entry *Find(SimInstance &instance, const std::string &fullName)
{
    Tree &tree = TreeOf(instance);
    const size_t hash = fullName.find('#');
    for (Entry &top : tree.top) {
        if (hash == std::string::npos) {
            if (top.name == fullName)
                return &top;
            continue;
        }
        if (fullName.compare(0, hash, top.name) != 0 || top.name.size() != hash)
            continue;
        const std::string rest = fullName.substr(hash + 1);
        for (Entry &child : top.children) {
            const std::string own = child.prefix + child.name;
            if (rest == own)
                return &child;
            if (rest.size() > own.size() && rest.compare(0, own.size(), own) == 0
                && rest[own.size()] == '/')
                return FindIn(child.children, rest.substr(own.size() + 1));
        }
    }
    return nullptr;
}

std::string ChildName(const std::string &parentName, bool parentIsTop, const Entry &child)
{
    return parentIsTop ? parentName + "#" + child.prefix + child.name
                       : parentName + "/" + child.name;
}

// Reads each character's byte count from its first UTF-8 byte. With units 3, "a", a two-byte
// letter and a four-byte character give 3 bytes: the first two use 2 units and the last would need
// 2 more. At the end of the text the result is 0.
size_t PartLength(const std::string &text, size_t from, size_t units)
{
    size_t at = from;
    size_t used = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A four-byte UTF-8 character is a surrogate pair in UTF-16.
        const size_t cost = bytes == 4 ? 2 : 1;
        if (used + cost > units || at + bytes > text.size())
            break;
        used += cost;
        at += bytes;
    }
    // A part carries at least one character, so that a long text always moves on.
    if (at == from && from < text.size())
        at = std::min(text.size(), from + 1);
    return at - from;
}

Entry &AnalyzerFolder(SimInstance &instance)
{
    Tree &tree = TreeOf(instance);
    for (Entry &top : tree.top) {
        if (top.name == "ANALYZER")
            return top;
    }
    const std::string root = instance.instroot.empty() ? "/var/opt/zem/wrk" : instance.instroot;
    // The default tree has no such folder, so the first call adds it; references to other top
    // entries may not survive this.
    tree.top.push_back({"ANALYZER", "DIRECTORY", "20240115", "083015", "Database Analyzer",
                        root + "/analyzer", "/", {}, {}});
    return tree.top.back();
}

} // namespace zemsim::files
