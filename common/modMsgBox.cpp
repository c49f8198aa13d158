/*
 * Wraps one dialog call in the hourglass's Break and Continue and hands the answer back unchanged.
 */
#include "common/modMsgBox.h"

#include "common/clsHourglass.h"
#include "platform/win/MsgBox.h"

namespace zemcommon::modMsgBox {

int MsgBoxBreak(const QString &prompt, int buttons, const QString &title)
{
    Hourglass().Break();
    const int answer = platform::win::MsgBox(prompt, buttons, title);
    Hourglass().Continue();
    return answer;
}

} // namespace zemcommon::modMsgBox
