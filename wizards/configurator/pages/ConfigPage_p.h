#pragma once

// What several pages of the configuration wizard share: their mark-up label, the error box of
// a failed read, and the twips of their layouts.

#include "platform/win/Twips.h"

#include <QString>

#include <functional>

namespace zemlabel {
class Label;
}
namespace zemobjects {
class Database;
}
namespace platform::controls {
class ListView;
}
class QLineEdit;
class QWidget;

namespace zemconfigurator::ConfigPage {

// 60 twips: the gap between the controls of a page.
inline int Gap()
{
    return platform::win::TwipsToPixelsY(60);
}

// A flat mark-up label whose height follows its text.
zemlabel::Label *NewLabel(QWidget *parent, qint32 lineSpace = 0);
// The label as wide as the page at the top (y), its height following the text; returns its
// bottom.
int PlaceLabel(zemlabel::Label *label, int left, int top, int width);
// A typed user or operator name in upper case unless it begins with a double quote; the caret
// and the selection stay where they were.
void KeepNameCase(QLineEdit *box);
// The session's last error in the "Error" box.
void ShowError(zemobjects::Database &database);
// Opens the node views of the hot standby nodes that have none yet, so that their states are
// known; a failure is shown in the error box. The session read lists the nodes only.
void OpenNodeViews(zemobjects::Database &database);
// The list over the whole page from top down to the tool bar at its bottom.
void PlaceListOverBar(QWidget *page, QWidget *list, QWidget *bar, int top = 0);
// Runs a server call with the wait cursor and the window disabled; its result.
bool Busy(QWidget *window, const std::function<bool()> &call);
// Fits the columns of the list to their contents and captions, with or without rows.
void AutoSizeList(platform::controls::ListView *list);

} // namespace zemconfigurator::ConfigPage
