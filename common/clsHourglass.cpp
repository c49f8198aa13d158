/*
 * Drives the platform's one mouse pointer from a count of open Show calls, changing it to the
 * hourglass on the first Show and back when Hide brings the count to 0.
 */
#include "common/clsHourglass.h"

#include "platform/win/Win.h"

namespace zemcommon {

clsHourglass::clsHourglass()
{
    // Touch the pointer state first, so that a static hourglass ends before it.
    (void)platform::win::MousePointer();
}

clsHourglass::~clsHourglass()
{
    platform::win::SetMousePointer(platform::win::vbDefault);
}

void clsHourglass::Show()
{
    // A nested Show leaves the pointer alone, even if other code has changed it meanwhile.
    if (m_count == 0)
        platform::win::SetMousePointer(platform::win::vbHourglass);
    ++m_count;
}

void clsHourglass::Hide()
{
    if (m_count > 0)
        --m_count;
    if (m_count == 0)
        platform::win::SetMousePointer(platform::win::vbDefault);
}

void clsHourglass::Break()
{
    // Must be read before the next line overwrites it; a second Break in a row therefore remembers
    // the default pointer.
    m_rememberedPointer = platform::win::MousePointer();
    platform::win::SetMousePointer(platform::win::vbDefault);
}

void clsHourglass::Continue()
{
    platform::win::SetMousePointer(m_rememberedPointer);
}

clsHourglass &Hourglass()
{
    static clsHourglass hourglass;
    return hourglass;
}

} // namespace zemcommon
