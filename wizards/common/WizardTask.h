#pragma once

// The work a wizard runs from its Start button. A wizard's task (its WizardData, or a task
// object it owns) implements this interface; the window runs it with WizardWindow::RunTask:
//
//   bool cancel = false;
//   page->UserClick(cancel);                       // the page stores its options
//   if (!cancel && task.Question())
//       RunTask(task, progressPage, resultPage);   // shows the progress page, runs, then the
//                                                  // result page (or closes, see CloseWizard)
//
// While Run is on the stack the session lets window messages through, so Cancel and the close
// box reach the window: it calls Cancel (which asks and reaches Database.Cancel) and keeps the
// wizard open; Back and Close stay locked until Run has returned. The result page is shown
// only after Run returned, so that it shows the final outcome once.

#include <QString>

#include <memory>

namespace zemobjects {
class Database;
}

namespace zemwizcommon {

class WizardTask
{
public:
    virtual ~WizardTask() = default;

    // True when the run may start without a further question (or the user agreed).
    virtual bool Question() = 0;
    // Runs the work synchronously; true on success, else the reason is in the session's
    // LastError.
    virtual bool Run() = 0;
    // True exactly while Run executes.
    virtual bool Running() const = 0;
    // Asks whether the running action is to be cancelled and cancels it; true on Yes.
    virtual bool Cancel() = 0;
    // True when a successful run ends the wizard instead of showing the result page.
    virtual bool CloseWizard() const { return false; }
    // The progress page's text while the work runs, and the result page's text after a
    // successful run.
    virtual QString StartText() const { return QString(); }
    virtual QString FinishText() const { return QString(); }
};

// The usual Cancel of a running task: asks text under title (warning, Yes and No); on Yes sets
// the session's cancel flag, so that the running command ends with the canceled error, and
// gives true. No: nothing is sent, false.
bool ConfirmCancel(zemobjects::Database *database, const QString &text, const QString &title);

// A task's Running flag for the time of a run: set on creation, cleared on every way out.
class RunningFlag final
{
public:
    explicit RunningFlag(bool &running)
        : m_running(running)
    {
        m_running = true;
    }
    ~RunningFlag() { m_running = false; }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;

private:
    bool &m_running;
};

} // namespace zemwizcommon
