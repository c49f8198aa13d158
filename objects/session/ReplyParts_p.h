#pragma once

// The one bound of every paged read of the library, as its readers name it.

#include "objects/session/ReplyParts.h"

namespace zemobjects::detail {

using zemobjects::MaxReplyParts;
using zemobjects::MayReadNextPart;

} // namespace zemobjects::detail
