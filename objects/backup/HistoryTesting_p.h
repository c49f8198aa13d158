#pragma once

// Test helpers of the backup history: history lines in the server's column layout and list
// replies made of them.

#include <string>
#include <vector>

namespace zemobjects::testing {

// The columns of one history line.
struct Row
{
    std::u16string key = u"7F0000000001";
    std::u16string label = u"DAT_000000001";
    std::u16string action = u"SAVE WARM";
    std::u16string stamp1 = u"2024-01-30 10:00:00";
    std::u16string page = u"";   // log page, or first log page of a log save
    std::u16string toPage = u""; // last log page of a log save
    std::u16string returnCode = u"0";
    std::u16string returnText = u"";
    std::u16string medium = u"DATA1";
    std::u16string stamp2 = stamp1;
};

// Fields padded to the widths and joined by "|", with a "|" at the end.
inline std::u16string Padded(const std::vector<std::u16string> &fields,
                             const std::vector<size_t> &widths)
{
    std::u16string line;
    for (size_t at = 0; at < fields.size(); ++at) {
        line += fields[at];
        if (at < widths.size() && fields[at].size() < widths[at])
            line.append(widths[at] - fields[at].size(), u' ');
        line += u'|';
    }
    return line;
}

// The history line of the row; wide makes every column two characters wider.
inline std::u16string HistoryLine(const Row &row, bool wide = false)
{
    std::vector<size_t> widths = {16, 13, 10, 19, 19, 19, 19, 10, 10, 3, 16, 10, 5, 6, 20};
    if (wide) {
        for (size_t &width : widths)
            width += 2;
    }
    return Padded({row.key, row.label, row.action, row.stamp1, row.stamp2, row.stamp1,
                   row.stamp1, row.page, row.toPage, u"NO", row.medium, u"20000", u"1",
                   row.returnCode, row.returnText},
                  widths);
}

// A medium line: name, device, size, block size, kind, location, tool type.
inline std::u16string MediumLine(const std::u16string &name, const std::u16string &kind,
                                 const std::u16string &location,
                                 const std::u16string &device = u"VFTFILE",
                                 const std::u16string &toolType = u"NONE")
{
    return u"M:"
           + Padded({name, device, u"", u"20000", u"8", kind, location, toolType},
                    {16, 12, 8, 10, 10, 1, 34, 4});
}

// OK, the paging word and the lines.
inline std::u16string ListReply(const std::vector<std::u16string> &lines, bool more = false)
{
    std::u16string reply = more ? u"OK\nCONTINUE\n" : u"OK\nEND\n";
    for (const std::u16string &line : lines)
        reply += line + u"\n";
    return reply;
}

} // namespace zemobjects::testing
