#include "wizards/common/WizardPage.h"

#include "controls/pagehost/Framework.h"

#include <QTimer>

namespace zemwizcommon {

namespace {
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

void WizardPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QWidget *target = m_focusTarget) {
        m_focusTarget = nullptr;
        target->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace zemwizcommon
