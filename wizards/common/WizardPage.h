#pragma once

// The interface every wizard page offers to the window that routes the pages (WizardWindow):
// Init once at load, ShowPage before the page appears (Cancel keeps it away), NextClick,
// BackClick, UserClick, User2Click and CancelClick when the user presses that button (Cancel
// keeps the page), CleanUp when the window unloads. A page sets the frame's header, the window
// caption and its button states itself, with SetHeader, SetCaption and SetButtons; the frame is
// not owned and outlives the page.
//
// A wizard page derives from WizardPage, builds its controls in its constructor and overrides
// what it handles; the window calls the operation of the same kind as the button before it
// routes. A page that needs more (the page it was entered from) takes it in its own setter.

#include <QPointer>
#include <QString>
#include <QWidget>

namespace zempagehost {
class Framework;
}

namespace zemwizcommon {

class WizardPage : public QWidget
{
    Q_OBJECT

public:
    // Without a parent the page is a child of the frame.
    explicit WizardPage(zempagehost::Framework *framework, QWidget *parent = nullptr);

    virtual void Init() {}
    virtual void ShowPage(bool &Cancel) { Cancel = false; }
    virtual void NextClick(bool &Cancel) { Cancel = false; }
    virtual void BackClick(bool &) {}
    virtual void UserClick(bool &Cancel) { Cancel = false; }
    virtual void User2Click(bool &Cancel) { Cancel = false; }
    virtual void CancelClick(bool &Cancel) { Cancel = false; }
    virtual void CleanUp() {}

    zempagehost::Framework *Framework() const { return m_framework; }
    // The control the page chose for the focus and has not given it yet; the window hands it
    // the focus once it can take it.
    QWidget *TakeFocusTarget();

    // Button states: 0 hidden, 1 shown and disabled, 2 enabled.
    static constexpr int Hidden = 0;
    static constexpr int Disabled = 1;
    static constexpr int Enabled = 2;
    // Close, User2 and the User caption are left as they are unless given.
    static constexpr int Keep = -1;

protected:
    // Back, Next, User, Cancel.
    void SetButtons(int back, int next, int user, int cancel);
    // Back, Next, User, Cancel and Close, the User caption when not empty.
    void SetButtons(int back, int next, int user, int cancel, int close,
                    const QString &userCaption = QString());
    void SetUser2Button(int state, const QString &caption = QString());
    void SetHeader(const QString &title, const QString &subtitle);
    // The caption of the window the page stands in.
    void SetCaption(const QString &caption);
    // The control that gets the focus when the page next becomes visible.
    void SetFocusTarget(QWidget *control) { m_focusTarget = control; }
    void showEvent(QShowEvent *event) override;

private:
    zempagehost::Framework *m_framework = nullptr;
    QPointer<QWidget> m_focusTarget;
};

// True while a state view of a page runs a refresh or a state command; the window refuses
// to close meanwhile. One per program (its user-interface thread).
bool StateViewBusy();
void SetStateViewBusy(bool busy);

} // namespace zemwizcommon
