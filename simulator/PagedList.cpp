/*
 * Cuts a list of lines into pages that fit a packet and keeps the unsent rest in the session
 * between commands. StartPagedReply sends the first page and stores the list only if something is
 * left; NextPagedReply continues it and removes it after the last page. Both rely on NextPage,
 * which puts the paging word and the head around what Take delivers. The position in the list is a
 * line index and a byte offset, while budgets count UTF-16 units.
 */
#include "simulator/PagedList.h"

#include "platform/zemapi/Wire.h"
#include "simulator/CommandContext.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"

#include <string_view>

namespace zemsim {

namespace {
constexpr std::string_view Continue = "CONTINUE\n";
constexpr std::string_view End = "END\n";
constexpr size_t OkLength = 3; // "OK\n"
} // namespace

PagedList::PagedList(std::vector<std::string> lines, std::vector<std::string> head,
                     bool headOnEveryPage)
    : m_lines(std::move(lines))
    , m_head(std::move(head))
    , m_headOnEveryPage(headOnEveryPage)
{}

size_t PagedList::Take(size_t budget, std::string &out)
{
    size_t used = 0;
    while (More()) {
        const std::string_view rest = std::string_view(m_lines[m_next]).substr(m_offset);
        const size_t units = Utf16Length(rest) + 1;
        if (used + units <= budget) {
            out.append(rest);
            out.push_back('\n');
            used += units;
            ++m_next;
            m_offset = 0;
            continue;
        }
        // A line that does not fit waits for the next page if this one already holds something;
        // only a line that is too long for an empty page is cut. With a budget of 10, a line of 10
        // characters needs 11 units: its text goes out now and its line end opens the next page.
        if (used > 0)
            break;
        size_t bytes = zemapi::wire::Utf8PrefixForUnits(rest, budget);
        if (bytes == 0)
            bytes = zemapi::wire::Utf8PrefixForUnits(rest, 2);
        if (bytes == 0)
            bytes = 1;
        out.append(rest.substr(0, bytes));
        used += Utf16Length(rest.substr(0, bytes));
        m_offset += bytes;
        break;
    }
    return used;
}

std::string PagedList::NextPage(size_t budget)
{
    std::string head = m_headSent ? std::string() : JoinLines(m_firstHead);
    if (!m_headSent || m_headOnEveryPage)
        head += JoinLines(m_head);
    m_headSent = true;
    // Whether the page says CONTINUE or END is known only after Take, so room is kept for the
    // longer word. A budget of 100 without a head leaves 91 units for lines.
    const size_t fixed = Continue.size() + Utf16Length(head);
    std::string body;
    Take(budget > fixed ? budget - fixed : 0, body);
    std::string page(More() ? Continue : End);
    page += head;
    page += body;
    return page;
}

Reply StartPagedReply(CommandContext &context, const std::string &key, PagedList list)
{
    // The "OK\n" in front counts towards the packet too: a packet size of 300 leaves 297 units for
    // the page.
    const size_t budget = context.PacketSize() > OkLength ? context.PacketSize() - OkLength : 0;
    Reply reply = Reply::Ok(list.NextPage(budget));
    auto &lists = context.Session().pagedLists;
    if (list.More())
        lists[key] = std::move(list);
    else
        lists.erase(key);
    return reply;
}

Reply NextPagedReply(CommandContext &context, const std::string &key, Reply whenNone)
{
    auto &lists = context.Session().pagedLists;
    const auto found = lists.find(key);
    if (found == lists.end())
        return whenNone;
    const size_t budget = context.PacketSize() > OkLength ? context.PacketSize() - OkLength : 0;
    Reply reply = Reply::Ok(found->second.NextPage(budget));
    if (!found->second.More())
        lists.erase(found);
    return reply;
}

} // namespace zemsim
