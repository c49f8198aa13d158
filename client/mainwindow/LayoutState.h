#pragma once

#include <QRect>
#include <QString>

#include <vector>

namespace zemclient::LayoutState {

// One coolbar band as the ToolbarState text keeps it.
struct BandState
{
    int position = 0; // one digit
    bool newRow = false;
    int widthTwips = 0; // five digits
};

// Seven characters per band: position, new-row flag, width in twips with five digits.
QString ToolbarStateText(const std::vector<BandState> &bands);
// The bands of a text; a text whose length is no multiple of seven, or with a non-digit,
// gives none.
std::vector<BandState> ParseToolbarState(const QString &text);

// The stored pane percents; the old 27-character form is replaced by the default.
QString PanelPercentAtLoad(const QString &stored);
constexpr const char16_t *DefaultPanelPercent = u"100020080015085015085";
// How the default panes are shown: the tree and the list take 40 percent of the height, the
// tree 22 percent of the width, so that a landscape's tree shows its servers' names whole.
constexpr const char16_t *ShownDefaultPanelPercent = u"100040060022078015085";
// The percents the window shows for the stored text: the default (and what replaces the old
// form) as ShownDefaultPanelPercent, anything else as it is.
QString PanelPercentShown(const QString &stored);
// What a save writes: the text loaded (its replacement for the old form) while the panes are
// as they were shown, else what they show now.
QString PanelPercentToSave(const QString &shownNow, const QString &storedAtLoad);

struct Placement
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int state = 0; // 0 normal, 1 minimized, 2 maximized
};

// True when the placement is outside the screen (W x H at the screen's origin).
bool OffScreen(const Placement &placement, const QRect &screen);
// 70 percent of the screen, centred, normal.
Placement Defaults(const QRect &screen);
// The first start's: 80 percent of the screen, centred, normal, as a new settings file has it.
Placement FirstPlacement(const QRect &screen);
// The placement to use: the stored one when it lies on one of the screens; the first start's
// when none was stored (no size: the file was written where no screen was known); else the
// defaults of the first screen.
Placement PlacementAtLoad(const Placement &stored, const std::vector<QRect> &screens,
                          bool &fellBack);

} // namespace zemclient::LayoutState
