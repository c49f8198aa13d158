/*
 * Keeps the backup history in a slot of the instance, so callers of HistoryOf for one instance
 * share one object, which Append extends and dates in UTC.
 */
#include "simulator/commands/HistoryModel.h"

#include "simulator/SimText.h"

#include <cstdio>

namespace zemsim::history {

std::string DateText(std::time_t time)
{
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[24];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

bool IsDateText(const std::string &text)
{
    if (text.empty())
        return true;
    if (text.size() != 19)
        return false;
    for (size_t at = 0; at < text.size(); ++at) {
        // Only the form is checked, not the ranges: a month 13 passes.
        const char expected = at == 4 || at == 7 ? '-' : at == 10 ? ' ' : at == 13 || at == 16 ? ':' : '0';
        if (expected == '0' ? (text[at] < '0' || text[at] > '9') : text[at] != expected)
            return false;
    }
    return true;
}

History &HistoryOf(SimInstance &instance)
{
    return instance.Slot<History>("history");
}

void Append(SimInstance &instance, Entry entry)
{
    History &history = HistoryOf(instance);
    // The number of entries is added to a fixed base before the new one goes in: with two entries
    // present the key is 7F0000000003.
    if (entry.key.empty()) {
        char key[16];
        std::snprintf(key, sizeof key, "%012llX",
                      static_cast<unsigned long long>(history.entries.size()) + 0x7F0000000001ULL);
        entry.key = key;
    }
    history.entries.push_back(std::move(entry));
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char date[16];
    std::strftime(date, sizeof date, "%Y%m%d%H%M%S", &parts);
    history.date = date;
}

} // namespace zemsim::history
