/*
 * Checks that paging loses nothing, keeps to its budget and cleans up after itself. The helpers
 * make numbered lines, fetch pages until the list is used up and strip the paging word, so that
 * the joined bodies can be compared with the original lines. The last test takes the same path
 * through the session, as a client would that asks for page after page.
 */
#include "simulator/PagedList.h"

#include "simulator/CommandContext.h"
#include "simulator/SimServer.h"
#include "simulator/SimSession.h"
#include "simulator/SimText.h"

#include <gtest/gtest.h>

namespace zemsim {
namespace {

// The number at the start makes each line different, so a lost or swapped line shows in the
// comparison. The width counts bytes, and a fill of several bytes can overshoot it a little.
std::vector<std::string> Lines(int count, size_t width, const std::string &fill = "x")
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string line = std::to_string(i) + " ";
        while (line.size() < width)
            line += fill;
        lines.push_back(line);
    }
    return lines;
}

// Collects every page of list; checks each against the budget and the paging word.
std::vector<std::string> AllPages(PagedList &list, size_t budget)
{
    std::vector<std::string> pages;
    // The first page is fetched before More is asked, because an empty list also answers with one
    // END page.
    do {
        pages.push_back(list.NextPage(budget));
        EXPECT_LE(Utf16Length(pages.back()), budget);
        // Ends the test if the list stops making progress, which would otherwise loop forever.
        if (pages.size() > 10000)
            break;
    } while (list.More());
    return pages;
}

std::string Body(const std::string &page, size_t headLength = 0)
{
    // 9 and 4 are the lengths of "CONTINUE\n" and "END\n". Searching with rfind from position 0
    // matches at the very start only.
    const size_t marker = page.rfind("CONTINUE\n", 0) == 0 ? 9 : 4;
    return page.substr(marker + headLength);
}

// The case of 100 lines of 90 in a budget of 100 is an exact fit: 9 units for the paging word and
// 91 for one line with its end.
TEST(PagedListTest, PagesFitTheBudgetAndGiveTheLinesBackInOrder)
{
    const struct
    {
        int count;
        size_t width;
        size_t budget;
        std::string fill;
    } cases[] = {
        {0, 10, 100, "x"},         {1, 10, 100, "x"},     {500, 37, 1021, "x"},
        {100, 90, 100, "x"},       {50, 30, 256, "\xC3\xA4"},
        {20, 400, 256, "\xF0\x9F\x98\x80"}, // lines longer than a page, with surrogate pairs
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(std::to_string(entry.count) + " lines of " + std::to_string(entry.width)
                     + " in " + std::to_string(entry.budget));
        const auto lines = Lines(entry.count, entry.width, entry.fill);
        PagedList list(lines);
        const auto pages = AllPages(list, entry.budget);
        std::string joined;
        for (size_t i = 0; i < pages.size(); ++i) {
            const bool last = i + 1 == pages.size();
            EXPECT_EQ(pages[i].rfind(last ? "END\n" : "CONTINUE\n", 0), 0u) << pages[i];
            joined += Body(pages[i]);
        }
        EXPECT_EQ(joined, JoinLines(lines));
    }
}

TEST(PagedListTest, HeadGoesOnTheFirstPageOrOnEveryPage)
{
    for (const bool everyPage : {false, true}) {
        SCOPED_TRACE(everyPage);
        PagedList list(Lines(40, 20), {"NAME | VALUE", "-----+------"}, everyPage);
        const auto pages = AllPages(list, 200);
        ASSERT_GT(pages.size(), 2u);
        for (size_t i = 0; i < pages.size(); ++i) {
            const bool hasHead = pages[i].find("NAME | VALUE\n-----+------\n") != std::string::npos;
            EXPECT_EQ(hasHead, everyPage || i == 0) << pages[i];
        }
    }
}

TEST(PagedListTest, SessionKeepsTheRestUntilTheLastPage)
{
    SimServer server;
    server.packetSize = 300;
    SimSession session(1, &server, nullptr, {}, {}, false);
    CommandContext context(session, "sim_list");
    const Reply none = Reply::Error(-1, "X", "none");

    // The budget is 297 after "OK\n" and 288 after the paging word, which holds 9 lines of 31
    // units; the 30 lines take 4 pages.
    Reply reply = StartPagedReply(context, "list", PagedList(Lines(30, 30)));
    std::string joined;
    int pages = 1;
    while (reply.text.rfind("OK\nCONTINUE\n", 0) == 0) {
        EXPECT_LE(Utf16Length(reply.text), 300u);
        // 12 is the length of "OK\nCONTINUE\n"; the 7 used for the last page is that of
        // "OK\nEND\n".
        joined += reply.text.substr(12);
        reply = NextPagedReply(context, "list", none);
        ++pages;
    }
    ASSERT_EQ(reply.text.rfind("OK\nEND\n", 0), 0u) << reply.text;
    joined += reply.text.substr(7);
    EXPECT_EQ(joined, JoinLines(Lines(30, 30)));
    EXPECT_GE(pages, 3);
    EXPECT_TRUE(session.pagedLists.empty());
    // After the last page a further request gets the fallback reply instead of starting over.
    EXPECT_EQ(NextPagedReply(context, "list", none).text, none.text);

    // A short list is answered in one page and leaves nothing behind.
    EXPECT_EQ(StartPagedReply(context, "list", PagedList({"a", "b"})).text, "OK\nEND\na\nb\n");
    EXPECT_TRUE(session.pagedLists.empty());
}

} // namespace
} // namespace zemsim
