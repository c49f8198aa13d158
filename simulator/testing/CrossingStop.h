#pragma once

// A zemapi table whose stop request leaves only once the server has sent the reply the
// session waits for, as when a reply and a stop cross on the wire: the late-stop road made
// certain instead of left to timing.

#include "platform/zemapi/ZemApiTable.h"

#include <poll.h>

namespace zemsim::testing {

inline int32_t StopAfterTheReplyWasSent(int32_t handle)
{
    constexpr int LongestWaitMs = 30000;
    const int fd = zemapi::RealZemApi().zapiReplyWaitHandle(handle);
    if (fd >= 0) {
        pollfd wait{fd, POLLIN, 0};
        ::poll(&wait, 1, LongestWaitMs);
    }
    return zemapi::RealZemApi().zapiCmdCancelKeepReply(handle);
}

inline const zemapi::ZemApiTable &CrossingStopApi()
{
    static const zemapi::ZemApiTable table = [] {
        zemapi::ZemApiTable crossing = zemapi::RealZemApi();
        crossing.zapiCmdCancelKeepReply = &StopAfterTheReplyWasSent;
        return crossing;
    }();
    return table;
}

} // namespace zemsim::testing
