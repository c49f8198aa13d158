#pragma once

#include "wizards/common/WizardPage.h"

#include <QStringList>

class QListWidget;

namespace zemassets {
class Resource;
}
namespace zemlabel {
class Label;
}

namespace zeminstaller {

class Wizard;

// The progress page: one row per step the engine announces, closed with " OK" or " ERROR",
// and the error or cancel notice in place of the list. Cancel asks before it cancels the run.
// The engine and the resource are not owned.
class ctlWPGState final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGState(zempagehost::Framework *framework, Wizard *wizard, zemassets::Resource *resource,
                QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void InitPage();
    // Asks whether to cancel the run; Cancel True when it cancelled.
    void CancelClick(bool &Cancel);

    // The rows as the list shows them.
    QStringList Rows() const;
    // The image number of a row's icon (from 0).
    int RowImage(int row) const;

    zemlabel::Label *lblStateTop = nullptr;
    QListWidget *lvwState = nullptr;
    zemlabel::Label *lblInfo = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetFrameworkButtons();
    void ArrangeControls();
    void ShowNotice(const QString &text);
    void oWizard_InstallStateChange(QString &Text, bool &Error);
    void oWizard_InstallError(QString &Text);
    void oWizard_InstallCanceled();

    Wizard *m_wizard = nullptr;
    zemassets::Resource *m_resource = nullptr;
    bool m_connected = false;
};

} // namespace zeminstaller
