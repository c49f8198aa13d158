#pragma once

// What the maintenance wizard's pages share: the flat mark-up label and the placing of a
// control whose height follows its content, in pixels (twips / 15).

class QWidget;

namespace zemlabel {
class Label;
}

namespace zemmaintenance::MaintenancePage {

constexpr int Twips30 = 2;
constexpr int Twips60 = 4;
constexpr int Twips90 = 6;
constexpr int Twips120 = 8;
constexpr int Twips240 = 16;
constexpr int Twips300 = 20;

// A flat label whose height follows its text.
zemlabel::Label *NewLabel(QWidget *parent);
// Places the label and lays its text out at that width; its bottom.
int Place(zemlabel::Label *label, int left, int top, int width);
// Places a control at its preferred height; its bottom.
int Place(QWidget *control, int left, int top, int width);

} // namespace zemmaintenance::MaintenancePage
