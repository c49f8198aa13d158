/*
 * Holds the number and drawing rules of the status displays. InitTwipsPerPixel fills a per-thread
 * pair of factors that the two getters return, and Nearest supplies the rounding for it. The
 * checked conversions throw AutomationError instead of cutting a value off.
 */
#include "controls/status/modGlobalUtil.h"

#include "controls/status/StatusConstants.h"
#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"
#include "platform/win/Gdi.h"
#include "platform/win/SysColors.h"
#include "platform/win/Twips.h"

#include <QPainter>

#include <limits>

namespace zemstatus::modGlobalUtil {

namespace {
constexpr int ErrOverflow = 6;
constexpr int ErrTypeMismatch = 13;

// Each thread has its own pair, which stays at 15 until InitTwipsPerPixel has run on that thread.
thread_local int t_twipsPerPixelX = 15;
thread_local int t_twipsPerPixelY = 15;
} // namespace

void InitTwipsPerPixel()
{
    t_twipsPerPixelX = Nearest(platform::win::TwipsPerPixelX());
    t_twipsPerPixelY = Nearest(platform::win::TwipsPerPixelY());
}

int TwipsPerPixelX()
{
    return t_twipsPerPixelX;
}

int TwipsPerPixelY()
{
    return t_twipsPerPixelY;
}

int BorderWidthFor(int borderStyle, int current)
{
    switch (borderStyle) {
    case dbiBorderStyleNone:
        return 0;
    case dbiBorderStyleDefault:
        return 2;
    case dbiBorderStyleSingle:
    case dbiBorderStyleSoft:
        return 1;
    default:
        return current;
    }
}

void PaintBorder(QPainter &painter, int borderStyle, int width, int height)
{
    using namespace platform::win;
    // Coordinates of the last column and row: a surface 100 pixels wide ends at x = 99.
    const int right = width - 1;
    const int bottom = height - 1;
    switch (borderStyle) {
    case dbiBorderStyleDefault:
        DrawEdge(painter, QRect(0, 0, width, height), EDGE_RAISED, BF_RECT | BF_SOFT);
        break;
    case dbiBorderStyleSingle:
        FrameRectInclusive(painter, 0, 0, right, bottom, Qt::black);
        break;
    case dbiBorderStyleSoft: {
        const QColor highlight = GetSysColor(COLOR_3DHIGHLIGHT);
        const QColor shadow = GetSysColor(COLOR_BTNSHADOW);
        DrawLine(painter, 0, 0, right, 0, highlight);
        DrawLine(painter, 0, 0, 0, bottom, highlight);
        DrawLine(painter, 0, bottom, right, bottom, shadow);
        DrawLine(painter, right, 0, right, height, shadow);
        break;
    }
    // Style none and unknown values leave the cleared background as it is.
    default:
        break;
    }
}

qint16 ToInt16(qint32 value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        throw platform::com::AutomationError(ErrOverflow, QStringLiteral("Overflow"));
    return static_cast<qint16>(value);
}

qint32 ToInt32(const QVariant &value)
{
    bool ok = false;
    // Going through 64 bits lets both signed and unsigned 32-bit numbers pass. A system colour
    // stored as 2147483663 (0x8000000F) is accepted and comes back as -2147483633, the same bits;
    // 4294967296 is refused.
    const qint64 number = value.toLongLong(&ok);
    if (!ok || number < std::numeric_limits<qint32>::min()
        || number > std::numeric_limits<uint32_t>::max())
        throw platform::com::AutomationError(ErrTypeMismatch, QStringLiteral("Type mismatch"));
    return qint32(uint32_t(number));
}

int Nearest(double value)
{
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(platform::basic::RoundHalfEven(value));
}

} // namespace zemstatus::modGlobalUtil
