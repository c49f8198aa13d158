#pragma once

#include <QString>

namespace zemobjects {

// Client side of the trace console's automation object, as the session uses it. The console
// program registers its implementation for TraceConsoleProgID with platform::com; without one
// no console object can be created and tracing is off. Any member may throw for a window number
// it never handed out; callers ignore every failure.
class TraceConsole
{
public:
    virtual ~TraceConsole() = default;

    // Opens one more console window and returns its number (1, 2, 3 ... never reused).
    virtual int OpenConsole() = 0;
    virtual void SetTitle(int window, const QString &title) = 0;
    // The file name proposed when the window's text is saved.
    virtual void SetFilename(int window, const QString &name) = 0;
    // Appends the text and a line break.
    virtual void AddLine(int window, const QString &text) = 0;
    // Appends a reply text as it stands.
    virtual void AddResult(int window, const QString &text) = 0;
};

inline const QString TraceConsoleProgID = QStringLiteral("zemconsole.Application");

} // namespace zemobjects
