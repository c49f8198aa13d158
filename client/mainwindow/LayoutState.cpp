/*
 * Converts the main window's layout between its stored form and the values in use. Toolbar bands
 * become fixed-width text and back, pane percents pass from stored to shown to saved text, and a
 * stored placement is checked against the screens before it is used. The functions keep no state,
 * so the caller must hold on to the pane text it loaded until it saves.
 */
#include "client/mainwindow/LayoutState.h"

#include <cmath>

namespace zemclient::LayoutState {

// The bounds keep each band at seven characters, on which the parser relies: {2, true, 2280} gives
// "2102280".
QString ToolbarStateText(const std::vector<BandState> &bands)
{
    QString text;
    for (const BandState &band : bands) {
        text += QString::number(qBound(0, band.position, 9));
        text += band.newRow ? u'1' : u'0';
        text += QStringLiteral("%1").arg(qBound(0, band.widthTwips, 99999), 5, 10, QChar(u'0'));
    }
    return text;
}

std::vector<BandState> ParseToolbarState(const QString &text)
{
    std::vector<BandState> bands;
    if (text.isEmpty() || text.size() % 7 != 0)
        return bands;
    for (qsizetype at = 0; at < text.size(); at += 7) {
        const QStringView part = QStringView(text).mid(at, 7);
        // isDigit also accepts digits of other scripts, hence the second test. One bad character
        // discards the bands already read too.
        for (QChar c : part)
            if (!c.isDigit() || c.unicode() > u'9')
                return {};
        if (part[1] != u'0' && part[1] != u'1')
            return {};
        bands.push_back({part[0].digitValue(), part[1] == u'1', part.mid(2).toInt()});
    }
    return bands;
}

QString PanelPercentAtLoad(const QString &stored)
{
    return stored.size() == 27 ? QString::fromUtf16(DefaultPanelPercent) : stored;
}

QString PanelPercentShown(const QString &stored)
{
    const QString loaded = PanelPercentAtLoad(stored);
    return loaded == QString::fromUtf16(DefaultPanelPercent)
        ? QString::fromUtf16(ShownDefaultPanelPercent)
        : loaded;
}

// Comparing with the shown text keeps the roomier default out of the settings while the panes are
// unmoved.
QString PanelPercentToSave(const QString &shownNow, const QString &storedAtLoad)
{
    return shownNow == PanelPercentShown(storedAtLoad) ? PanelPercentAtLoad(storedAtLoad)
                                                       : shownNow;
}

// Only the left and top edges and the size are tested, so a window may reach past the right or
// bottom edge.
bool OffScreen(const Placement &placement, const QRect &screen)
{
    const int left = placement.left - screen.left();
    const int top = placement.top - screen.top();
    return placement.height > screen.height() || left > screen.width() || left < 0 || top < 0
        || top > screen.height() || placement.width > screen.width();
}

namespace {
Placement Centred(const QRect &screen, double share)
{
    Placement placement;
    placement.width = int(std::lround(screen.width() * share));
    placement.height = int(std::lround(screen.height() * share));
    placement.left = screen.left() + (screen.width() - placement.width) / 2;
    placement.top = screen.top() + (screen.height() - placement.height) / 2;
    placement.state = 0;
    return placement;
}
} // namespace

Placement Defaults(const QRect &screen)
{
    return Centred(screen, 0.7);
}

Placement FirstPlacement(const QRect &screen)
{
    return Centred(screen, 0.8);
}

Placement PlacementAtLoad(const Placement &stored, const std::vector<QRect> &screens,
                          bool &fellBack)
{
    fellBack = false;
    // Checked first, because a placement of all zeros would pass OffScreen on a screen at the
    // origin.
    if (stored.width <= 0 || stored.height <= 0) {
        fellBack = true;
        return FirstPlacement(screens.empty() ? QRect(0, 0, 1024, 768) : screens.front());
    }
    for (const QRect &screen : screens)
        if (!OffScreen(stored, screen))
            return stored;
    fellBack = true;
    return Defaults(screens.empty() ? QRect(0, 0, 1024, 768) : screens.front());
}

} // namespace zemclient::LayoutState
