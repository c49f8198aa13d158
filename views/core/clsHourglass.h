#pragma once

#include "common/clsHourglass.h"

namespace zemviews {

// The views library's own wait cursor: a separate count from the program's Hourglass(), so
// the two never nest with each other. Created on first use, one per user-interface thread.
using clsHourglass = zemcommon::clsHourglass;
clsHourglass &Hourglass();

} // namespace zemviews
