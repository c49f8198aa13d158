/*
 * Connects the pages to the frame: without a frame, the button and header setters do nothing. A
 * page's chosen focus control is handed over once, either when the page is shown or when the
 * window asks for it first. The busy flag of the state views is kept here as well.
 */
#include "wizards/common/WizardPage.h"

#include "controls/pagehost/Framework.h"

#include <QTimer>

namespace zemwizcommon {

namespace {
// Each thread has its own copy, so a value set on another thread would not reach the
// user-interface thread.
thread_local bool stateViewBusy = false;
} // namespace

bool StateViewBusy()
{
    return stateViewBusy;
}

void SetStateViewBusy(bool busy)
{
    stateViewBusy = busy;
}

WizardPage::WizardPage(zempagehost::Framework *framework, QWidget *parent)
    : QWidget(parent ? parent : static_cast<QWidget *>(framework))
    , m_framework(framework)
{}

void WizardPage::SetButtons(int back, int next, int user, int cancel)
{
    if (!m_framework)
        return;
    m_framework->SetButtonBackState(back);
    m_framework->SetButtonNextState(next);
    m_framework->SetButtonUserState(user);
    m_framework->SetButtonCancelState(cancel);
}

void WizardPage::SetButtons(int back, int next, int user, int cancel, int close,
                            const QString &userCaption)
{
    if (!m_framework)
        return;
    if (!userCaption.isEmpty())
        m_framework->SetButtonUserCaption(userCaption);
    SetButtons(back, next, user, cancel);
    // Keep (-1) skips the call and Close stays as it was, whereas 0 would hide it.
    if (close != Keep)
        m_framework->SetButtonCloseState(close);
}

void WizardPage::SetUser2Button(int state, const QString &caption)
{
    if (!m_framework)
        return;
    if (!caption.isEmpty())
        m_framework->SetButtonUser2Caption(caption);
    m_framework->SetButtonUser2State(state);
}

void WizardPage::SetHeader(const QString &title, const QString &subtitle)
{
    if (!m_framework)
        return;
    m_framework->SetHeaderTitle(title);
    m_framework->SetHeaderSubtitle(subtitle);
}

void WizardPage::SetCaption(const QString &caption)
{
    if (QWidget *window = m_framework ? m_framework->window() : this->window())
        window->setWindowTitle(caption);
}

QWidget *WizardPage::TakeFocusTarget()
{
    QWidget *target = m_focusTarget;
    // Cleared on taking, so that showing the page again does not pull the focus back to this
    // control.
    m_focusTarget = nullptr;
    return target;
}

void WizardPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A disabled window (a step in progress) takes no focus; the target waits for the window.
    if (m_focusTarget && m_focusTarget->isEnabled())
        TakeFocusTarget()->setFocus(Qt::OtherFocusReason);
}

} // namespace zemwizcommon
