#pragma once

// The files of a simulated server as the file commands and the analyzer control share them:
// a tree of entries per instance, from the <files> element of the profile or a default tree
// (KNLDIAG, KNLDIAG.ERR, DBM.PRT, the DIAGHISTORY folder and the analyzer folder ANALYZER).
//
// Full names: a top entry is known by its name, an entry of the first level below it by
// <top>#<prefix><name>, a deeper one by <parent full name>/<name>.

#include "simulator/SimInstance.h"

#include <string>
#include <vector>

namespace zemsim::files {

struct Entry
{
    std::string name;
    std::string type = "ASCII"; // ASCII, BINARY, DIRECTORY or UNKNOWN
    std::string date = "20240115";
    std::string time = "083015";
    std::string description;
    std::string filename;
    std::string prefix = "/"; // only on the first level below a top entry
    std::string content;
    std::vector<Entry> children;

    bool IsFolder() const { return type == "DIRECTORY"; }
};

struct Tree
{
    bool seeded = false;
    std::vector<Entry> top;
};

// The instance's tree; the default tree on first use unless the profile gave one.
Tree &TreeOf(SimInstance &instance);
// The entry of a full name, or nullptr.
Entry *Find(SimInstance &instance, const std::string &fullName);
// The full name of child under the folder whose full name is parentName.
std::string ChildName(const std::string &parentName, bool parentIsTop, const Entry &child);
// Bytes of text from from on that make at most units UTF-16 units, never half a character: the
// part of a paged reply that fits the packet size.
size_t PartLength(const std::string &text, size_t from, size_t units);
// The top folder ANALYZER, created when missing.
Entry &AnalyzerFolder(SimInstance &instance);

} // namespace zemsim::files
