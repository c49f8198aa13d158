#pragma once

// The backup media definitions of an instance, as the media and external-id areas share them:
// one definition per single medium or parallel member ("<group>\<member>"), each with the
// labels of the files on it and the external backup ids its tool knows. Seeded from the
// <medium> elements of the profile; every session of the instance sees the same list.

#include "simulator/SimInstance.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zemsim::media {

// What a label read of one file on a medium reports.
struct Label
{
    std::string label;  // DAT_000000001, PAG_..., LOG_...
    long long pages = 0;
    std::string date;   // YYYYMMDD
    std::string time;   // 00HHMMSS
    bool consistent = true;
};

struct ExternalId
{
    std::string state; // AVAILABLE, UNAVAILABLE, NONE, UNKNOWN
    std::string id;
    std::string label;
    std::string stamp;
};

struct Definition
{
    std::string name; // full name
    std::string location;
    std::string deviceType = "FILE";
    std::string backupType = "DATA"; // or AUTO
    long long sizePages = 0;
    long long blocksize = 8;
    std::string overwrite = "NO";
    std::string autoLoader = "NO";
    std::string osCommand;
    std::string created; // 14 digits
    std::string modified;
    bool old = false;
    std::string toolType = "NONE";
    std::map<int, Label> labels; // by file number
    std::vector<ExternalId> externalIds;
};

struct Media
{
    std::vector<Definition> definitions;

    // Names compare without regard to case; nullptr when there is none.
    Definition *Find(std::string_view fullName);
};

Media &MediaOf(SimInstance &instance);

// The tool types a 7.5.01 server offers, with their descriptions; the first means no tool.
const std::vector<std::pair<std::string, std::string>> &ToolTypes();

// The definition line of getall and get: 12 tab-separated fields, and from 7.5.01 the tool
// type as the 13th.
std::string DefinitionLine(const SimInstance &instance, const Definition &definition);

} // namespace zemsim::media
