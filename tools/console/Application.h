#pragma once

#include "platform/com/Dispatch.h"

#include <QString>

#include <functional>

namespace zemconsole {

class frmMain;

// The console's automation class "zemconsole.Application". Every object of the program
// shares one document folder and one main window, which the first OpenConsole or ShowForm
// makes and only HideForm ends. Errors reach the caller as AutomationError.
class Application final
{
public:
    QString MyDocumentPath() const;
    void SetMyDocumentPath(const QString &path);
    qint16 OpenConsole();
    void SetTitle(qint16 n, const QString &s);
    void SetFilename(qint16 n, const QString &s);
    void AddText(qint16 n, const QString &s);
    void AddLine(qint16 n, const QString &s);
    void AddResult(qint16 n, const QString &s);
    void ShowForm();
    void HideForm();

    // Called whenever the main window unloads (it may be made again later).
    static void SetWindowUnloaded(std::function<void()> handler);
    // The program's main window object; null while there is none.
    static frmMain *MainWindow();
    // The object's members for automation clients, by name.
    static platform::com::DispatchPtr AutomationObject();
};

} // namespace zemconsole
