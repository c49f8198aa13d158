#pragma once

#include <QString>

class QWidget;

#include <functional>
#include <memory>

namespace zemclient {

class Application;

// What the start-up flow needs of the main window: show it, start it (bar layout, automatic
// connections), give it a caption and unload it. The main window program part implements it
// and installs its factory with Application::SetMainFormFactory; until one is installed the
// application shows a plain placeholder window.
class MainForm
{
public:
    virtual ~MainForm() = default;
    // Shows the window without waiting; it builds itself from the application's document.
    virtual void Show() = 0;
    virtual void Start() = 0;
    virtual void SetCaption(const QString &caption) = 0;
    virtual QString Caption() const = 0;
    virtual bool IsVisible() const = 0;
    // The window itself, the owner of the dialogs opened over it; none by default.
    virtual QWidget *Window() const { return nullptr; }
    // Closes the window without questions and releases what it holds.
    virtual void Unload() = 0;
};

using MainFormFactory = std::function<std::unique_ptr<MainForm>(Application &application)>;

} // namespace zemclient
