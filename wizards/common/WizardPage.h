#pragma once

// The interface every wizard page offers to the window that routes the pages: Init once,
// ShowPage before the page appears (Cancel keeps it away), NextClick, BackClick and UserClick
// when the user leaves it (Cancel keeps the page), CleanUp when the window unloads. A page sets
// the frame's header and button states itself; the frame is not owned and outlives the page.

#include <QPointer>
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
    virtual void CleanUp() {}

    zempagehost::Framework *Framework() const { return m_framework; }

protected:
    // Back, Next, User, Cancel: 0 hidden, 1 disabled, 2 enabled.
    void SetButtons(int back, int next, int user, int cancel);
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
