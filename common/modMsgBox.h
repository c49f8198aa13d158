#pragma once

#include <QString>

// Message boxes that suspend the program's wait cursor while the user answers.
namespace zemcommon::modMsgBox {

// Shows the box (VB button and icon flags) through the dialog service between Hourglass()
// Break and Continue; returns the chosen button (VbMsgBoxResult).
int MsgBoxBreak(const QString &prompt, int buttons, const QString &title);

} // namespace zemcommon::modMsgBox
