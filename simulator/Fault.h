#pragma once

#include "simulator/SimText.h"

#include <optional>
#include <string>
#include <string_view>

namespace zemsim {

// An injected fault: the next `count` commands that match are delayed, answered with a given
// reply, or end the connection without a reply (in that order when combined). The connection
// ends before the command runs, after it ran, or cutMs into it, as when the client went away
// then: the command meets the end of its connection and the server keeps what it left.
struct Fault
{
    std::string command; // command word in lower case; empty: any command but sim_fault
    int delayMs = 0;
    std::optional<std::string> reply; // full reply text sent in place of the command's own
    bool drop = false;
    bool dropAfter = false; // drop once the command ran, in place of its reply
    int cutMs = -1;         // -1: no cut
    int count = 1; // commands it still affects; -1: every matching command

    bool operator==(const Fault &) const = default;

    bool Matches(std::string_view lowerWord) const;
    // From the options of "sim_fault" or the attributes of a profile <fault> element:
    // command=<word> delay=<ms> error="<code>,<VALUE>:<text>" [extra="<lines>"]
    // reply="<full reply>" drop[=after] cut=<ms> count=<n>|always. Unknown options are an
    // error.
    static std::optional<Fault> FromOptions(const OptionList &options, std::string &error);
};

} // namespace zemsim
