#pragma once

#include "wizards/common/WizardPage.h"

#include <functional>
#include <memory>

class QToolBar;

namespace zemassets {
class Resource;
}
namespace zemlabel {
class Label;
}
namespace zemviews {
class ZEMDocState;
}

namespace zeminstaller {

class Wizard;

// The finish page: the new instance's state, the result of the run, the announcement to the
// main program, saving the template and, for an instance created for recovery, the start of
// the recovery wizard. The engine and the resource are not owned.
class ctlWPGFinished final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGFinished(zempagehost::Framework *framework, Wizard *wizard,
                   zemassets::Resource *resource, QWidget *parent = nullptr);
    ~ctlWPGFinished() override;

    void ShowPage(bool &Cancel) override;
    void InitPage();
    // Starts the recovery wizard; never cancels.
    void UserClick(bool &Cancel) override;
    void CleanUp() override;
    void tbrTemplate_ButtonClick(const QString &key);

    // The recovery wizard's arguments for the engine's instance (no password among them).
    QString RecoveryArguments() const;
    // Starts a wizard (number, arguments, password on its standard input); tests replace it.
    using WizardStarter = std::function<void(int, const QString &, const QString &)>;
    void SetWizardStarter(WizardStarter starter) { m_starter = std::move(starter); }

    zemviews::ZEMDocState *docState = nullptr;
    zemlabel::Label *lblInfo = nullptr;
    QToolBar *tbrTemplate = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetFrameworkButtons();
    void ArrangeControls();

    Wizard *m_wizard = nullptr;
    zemassets::Resource *m_resource = nullptr;
    WizardStarter m_starter;
};

} // namespace zeminstaller
