#pragma once

#include "simulator/Reply.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zemsim {

class CommandContext;

// A long list sent in parts that fit into the packet size. Each page is "CONTINUE\n" (more
// follows) or "END\n", the head lines (on the first page, or on every page), then as many
// whole lines as fit. A line longer than a whole page is cut without a line end, so that a
// reader that appends the pages gets the text back unchanged.
class PagedList final
{
public:
    PagedList() = default;
    explicit PagedList(std::vector<std::string> lines, std::vector<std::string> head = {},
                       bool headOnEveryPage = false);

    // Lines that go before the head on the first page only.
    void SetFirstPageHead(std::vector<std::string> lines) { m_firstHead = std::move(lines); }

    bool More() const { return m_next < m_lines.size(); }
    // Appends lines (each with "\n") to out within budget UTF-16 units; at least one
    // character when any is left. Returns the units used.
    size_t Take(size_t budget, std::string &out);
    // The next page within budget UTF-16 units.
    std::string NextPage(size_t budget);

private:
    std::vector<std::string> m_lines;
    std::vector<std::string> m_head;
    std::vector<std::string> m_firstHead;
    bool m_headOnEveryPage = false;
    bool m_headSent = false;
    size_t m_next = 0;   // next line
    size_t m_offset = 0; // bytes of that line already sent
};

// "OK\n" and the first page of list; the rest stays with the session under key (one list per
// key, a new one replaces it) until NextPagedReply has sent it.
Reply StartPagedReply(CommandContext &context, const std::string &key, PagedList list);
// "OK\n" and the next page of the list under key; whenNone when the session holds none.
Reply NextPagedReply(CommandContext &context, const std::string &key, Reply whenNone);

} // namespace zemsim
