/*
 * Hands each thread its own hourglass, built at the first call.
 */
#include "views/core/clsHourglass.h"

namespace zemviews {

clsHourglass &Hourglass()
{
    thread_local clsHourglass hourglass;
    return hourglass;
}

} // namespace zemviews
