/*
 * Builds a Fault from key/value options and tells which commands it applies to. FromOptions reads
 * the options in one pass and checks their combinations only afterwards, so their order does not
 * matter; each refusal fills error and returns nullopt. Matches tests the command word alone and
 * leaves count as it is, so counting down is up to the caller.
 */
#include "simulator/Fault.h"

namespace zemsim {

bool Fault::Matches(std::string_view lowerWord) const
{
    if (count == 0)
        return false;
    // A fault without a command spares sim_fault; one that names sim_fault does hit it.
    return command.empty() ? lowerWord != "sim_fault" : command == lowerWord;
}

std::optional<Fault> Fault::FromOptions(const OptionList &options, std::string &error)
{
    Fault fault;
    std::optional<std::string> errorLine;
    std::string extra;
    for (const auto &[key, value] : options) {
        const std::string name = ToLower(key);
        if (name == "command") {
            fault.command = ToLower(value);
        } else if (name == "delay") {
            const auto ms = ParseInteger(value);
            if (!ms || *ms < 0 || *ms > 3600000) {
                error = "delay must be a number of milliseconds";
                return std::nullopt;
            }
            fault.delayMs = static_cast<int>(*ms);
        } else if (name == "error") {
            errorLine = value;
        } else if (name == "extra") {
            extra = value;
        } else if (name == "reply") {
            fault.reply = value;
        } else if (name == "drop") {
            // "after" sets both flags, while a bare drop, "true" or "1" sets drop alone. With
            // another value, such as "0", drop stays false and the fault needs a different effect
            // to be accepted.
            fault.dropAfter = EqualsNoCase(value, "after");
            fault.drop = fault.dropAfter || value.empty() || EqualsNoCase(value, "true")
                         || value == "1";
        } else if (name == "cut") {
            const auto ms = ParseInteger(value);
            if (!ms || *ms < 0 || *ms > 3600000) {
                error = "cut must be a number of milliseconds";
                return std::nullopt;
            }
            fault.cutMs = static_cast<int>(*ms);
        } else if (name == "count") {
            const auto number = ParseInteger(value);
            if (EqualsNoCase(value, "always")) {
                fault.count = -1;
            } else if (number && *number > 0 && *number < 1000000) {
                fault.count = static_cast<int>(*number);
            } else {
                error = "count must be a positive number or \"always\"";
                return std::nullopt;
            }
        } else if (name != "scope") {
            error = "unknown fault option \"" + key + "\"";
            return std::nullopt;
        }
    }
    if (errorLine) {
        if (fault.reply) {
            error = "give either error or reply, not both";
            return std::nullopt;
        }
        // For example, error="-5,X:no" without extra becomes "ERR\n-5,X:no\n".
        fault.reply = "ERR\n" + *errorLine + "\n" + (extra.empty() ? "" : extra + "\n");
    }
    if (fault.cutMs >= 0 && (fault.drop || fault.reply)) {
        error = "a cut ends the connection itself: give no drop, error or reply with it";
        return std::nullopt;
    }
    // A delay of 0 counts as no effect, so delay=0 alone is refused, but cut=0 is a real cut
    // because -1 stands for none.
    if (fault.delayMs == 0 && !fault.reply && !fault.drop && fault.cutMs < 0) {
        error = "a fault needs delay, error, reply, drop or cut";
        return std::nullopt;
    }
    return fault;
}

} // namespace zemsim
