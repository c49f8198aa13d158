/*
 * Keeps one console window per thread and offers it to other programs as an automation object.
 * Application objects hold nothing of their own here: they work on the same thread-local state, so
 * a second object reaches the window the first one opened. OpenConsole and ShowForm create the
 * window when there is none, while the calls that set a title or file name or add text throw
 * without it, so one of those two has to come first. HideForm destroys the window.
 */
#include "tools/console/Application.h"

#include "platform/com/AutomationError.h"
#include "platform/com/MemberTable.h"
#include "platform/ipc/AutomationBus.h"
#include "tools/console/frmMain.h"

#include <memory>

namespace zemconsole {

namespace {

const QString NoWindowText = QStringLiteral("The console window is not open.");
// Every program of the suite names its sessions alike; the caption tells whose it is.
const QString CallerTitle = QStringLiteral("%1 - %2, process %3");

// The state all Application objects of the program share.
struct ProgramState
{
    QString documentPath;
    // Owned here; null means that no window is open.
    std::unique_ptr<frmMain> mainWindow;
    // Kept apart from the window, so it can be set before one exists and still holds for the next
    // one.
    std::function<void()> windowUnloaded;
};

ProgramState &State()
{
    thread_local ProgramState state;
    return state;
}

frmMain &MakeMainWindow()
{
    ProgramState &state = State();
    if (!state.mainWindow) {
        // The path is looked up when the window asks for it, so a later SetMyDocumentPath reaches
        // a window that is already open.
        state.mainWindow = std::make_unique<frmMain>([] { return State().documentPath; });
        state.mainWindow->SetUnloaded([] {
            // Calling an empty std::function would throw, so an unset handler is skipped.
            if (State().windowUnloaded)
                State().windowUnloaded();
        });
    }
    return *state.mainWindow;
}

frmMain &ExistingMainWindow()
{
    if (!State().mainWindow)
        throw platform::com::AutomationError(platform::com::ErrObjectNotSet, NoWindowText);
    return *State().mainWindow;
}

} // namespace

QString Application::MyDocumentPath() const
{
    return State().documentPath;
}

void Application::SetMyDocumentPath(const QString &path)
{
    State().documentPath = path;
}

qint16 Application::OpenConsole()
{
    frmMain &window = MakeMainWindow();
    const qint16 n = window.OpenConsole();
    window.show();
    return n;
}

void Application::SetTitle(qint16 n, const QString &s)
{
    frmMain &window = ExistingMainWindow();
    const platform::ipc::CallingProgram caller = platform::ipc::CurrentCaller();
    // With the title Log, the caller backup and process 42 the caption is "Log - backup, process
    // 42". Without a caller name the title is used as given.
    window.SetTitle(n, caller.name.isEmpty() ? s : CallerTitle.arg(s, caller.name).arg(caller.pid));
}

void Application::SetFilename(qint16 n, const QString &s)
{
    ExistingMainWindow().SetFilename(n, s);
}

void Application::AddText(qint16 n, const QString &s)
{
    ExistingMainWindow().AddText(n, s);
}

void Application::AddLine(qint16 n, const QString &s)
{
    ExistingMainWindow().AddLine(n, s);
}

void Application::AddResult(qint16 n, const QString &s)
{
    ExistingMainWindow().AddResult(n, s);
}

void Application::ShowForm()
{
    MakeMainWindow().show();
}

void Application::HideForm()
{
    // The document path and the unload handler stay set for the next window.
    State().mainWindow.reset();
}

void Application::SetWindowUnloaded(std::function<void()> handler)
{
    State().windowUnloaded = std::move(handler);
}

// Null while no window is open. The state keeps ownership, so the pointer is not valid after
// HideForm.
frmMain *Application::MainWindow()
{
    return State().mainWindow.get();
}

platform::com::DispatchPtr Application::AutomationObject()
{
    using platform::com::MemberTable;
    auto object = std::make_shared<MemberTable>();
    // Each lambda below shares ownership, so the Application lives as long as the members that
    // call it.
    auto application = std::make_shared<Application>();
    object->AddProperty(
        QStringLiteral("MyDocumentPath"), [application] { return application->MyDocumentPath(); },
        [application](const QVariant &value) {
            application->SetMyDocumentPath(MemberTable::Text(value));
        });
    object->AddMethod(QStringLiteral("OpenConsole"), 0, [application](const QVariantList &) {
        return QVariant::fromValue(application->OpenConsole());
    });
    using Member = void (Application::*)(qint16, const QString &);
    const std::pair<const char *, Member> textMembers[] = {
        {"SetTitle", &Application::SetTitle},   {"SetFilename", &Application::SetFilename},
        {"AddText", &Application::AddText},     {"AddLine", &Application::AddLine},
        {"AddResult", &Application::AddResult},
    };
    for (const auto &[name, member] : textMembers) {
        // The member pointer is copied into the lambda, which outlives the loop. The 2 is the
        // argument count that the indexing below relies on.
        object->AddMethod(QLatin1StringView(name), 2,
                          [application, member = member](const QVariantList &arguments) {
                              ((*application).*member)(MemberTable::Integer(arguments[0]),
                                                       MemberTable::Text(arguments[1]));
                              return QVariant();
                          });
    }
    object->AddMethod(QStringLiteral("ShowForm"), 0, [application](const QVariantList &) {
        application->ShowForm();
        return QVariant();
    });
    object->AddMethod(QStringLiteral("HideForm"), 0, [application](const QVariantList &) {
        application->HideForm();
        return QVariant();
    });
    return object;
}

} // namespace zemconsole
