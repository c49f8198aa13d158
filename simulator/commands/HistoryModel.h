#pragma once

// The backup history of an instance: its entries (saves, restores, history-lost marks) with
// the medium and external id lines that follow each one, and the date of its last change.
// Seeded from the <history> element of the profile; saves and restores append to it. Every
// session of the instance sees the same history.

#include "simulator/SimInstance.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace zemsim::history {

// The text form of the date and time columns: "YYYY-MM-DD HH:MM:SS".
std::string DateText(std::time_t time);
// Empty or in that form.
bool IsDateText(const std::string &text);

struct MediumLine
{
    std::string name;
    std::string device = "VFTFILE"; // VFTFILE, VFTTAPEREW, VFTPIPE, VFTUNKNOWN, VFTTAPENOREW
    long long sizePages = 0;
    long long blocksize = 8;
    std::string kind = "S"; // S single, M parallel member, R replacement
    std::string location;
    std::string toolType = "NONE";
};

struct IdLine
{
    std::string state = "AVAILABLE"; // AVAILABLE, UNAVAILABLE, NONE, UNKNOWN
    std::string id;
};

// A medium or an id line, in the order they follow the entry.
struct Attached
{
    bool isMedium = true;
    MediumLine medium;
    IdLine id;
};

struct Entry
{
    std::string key; // system key
    std::string label; // DAT_000000001, PAG_..., LOG_...; blank for a history-lost mark
    std::string action; // SAVE WARM, SAVE COLD, RESTORE, HISTLOST, ...
    std::string stamp1, stamp2, start, stop; // DateText or ""
    std::string page;   // log page, or first log page of a log save
    std::string toPage; // last log page of a log save
    std::string logRequired = "NO";
    std::string medium;
    long long sizePages = 0;
    long long volumes = 1;
    std::string returnCode = "0";
    std::string returnText;
    std::vector<Attached> attached;
};

// The widths of the list columns over the whole history, in UTF-16 units: measured once and
// then only for the entries that come, so that a listing need not measure the history first.
// Medium columns depend on the release they were measured for.
struct ColumnWidths
{
    size_t measured = 0; // entries measured, from the oldest
    uint32_t release = 0;
    std::vector<size_t> history;
    std::vector<size_t> medium;
};

struct History
{
    std::vector<Entry> entries; // oldest first
    std::string date = "20240131120000"; // 14 digits, moved by every change
    ColumnWidths widths; // kept by the list commands
};

History &HistoryOf(SimInstance &instance);
// Appends the entry (a key is made when it has none) and moves the history date to now.
void Append(SimInstance &instance, Entry entry);

} // namespace zemsim::history
