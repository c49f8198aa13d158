#pragma once

// The one guard between the program and Qt's event loop. An error that an event handler, a
// slot or a window timer lets escape ends nothing: it is caught at that boundary and shown in
// the internal-error box (warning icon, OK, title "Internal Error") through the dialog
// service, and the loop goes on. GuardedApplication.h holds the application object that
// guards every event; the window timers guard their callbacks. While that box is open,
// further escaped errors are only logged, so that a failing repaint cannot stack boxes.
// GUI thread only.

#include <QString>

#include <functional>

namespace platform::win {

// The text of the internal-error box: "Internal Error", " in <context>" when one is given, an
// empty line, then "<number>: <description>".
QString InternalErrorText(const QString &context, int number, const QString &description);

// Shows the internal-error box through the dialog service.
void ShowInternalError(const QString &context, int number, const QString &description);

// Shows the exception being handled; call it inside a catch block only.
void ShowEscapedError(const QString &context);

// Runs the call; an exception it lets escape is shown in the internal-error box (an
// automation error with its number and text, any other with number 0) and the answer is
// false.
bool RunGuarded(const std::function<void()> &call, const QString &context = QString());

} // namespace platform::win
