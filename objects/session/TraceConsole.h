#pragma once

#include <QString>

#include <memory>

namespace zemobjects {

// Client side of the trace console's automation object, as the session uses it: one
// registered in this program for TraceConsoleProgID (tests), else the console program's object
// on the session bus. Any member may throw for a window number it never handed out; callers
// ignore every failure.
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
    // The folder Save As offers first (set by the main window).
    virtual void SetMyDocumentPath(const QString &) {}
    // Shows the console's main window without opening a console.
    virtual void ShowForm() {}
};

inline const QString TraceConsoleProgID = QStringLiteral("zemconsole.Application");

// A console object, or null when none can be created. The one of the console program sends
// everything but OpenConsole without waiting, so a console that hangs or is gone costs the
// session nothing.
std::shared_ptr<TraceConsole> CreateTraceConsole();

} // namespace zemobjects
