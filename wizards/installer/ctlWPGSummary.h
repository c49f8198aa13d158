#pragma once

#include "wizards/common/WizardPage.h"

#include <QStringList>

class QToolBar;
class QTreeWidget;

namespace zemassets {
class Resource;
}

namespace zeminstaller {

class Wizard;

// The last page before the run: one line per setting the run applies, and a toolbar that
// saves the template. Its User button "&Start" hands over to the window. The engine and the
// resource are not owned.
class ctlWPGSummary final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGSummary(zempagehost::Framework *framework, Wizard *wizard,
                  zemassets::Resource *resource, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void InitPage();
    void UserClick(bool &Cancel) override;

    // The lines as the list shows them.
    QStringList Lines() const;

    QTreeWidget *tvwSummary = nullptr;
    QToolBar *tbrTemplate = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetFrameworkButtons();
    void ArrangeControls();

    Wizard *m_wizard = nullptr;
};

} // namespace zeminstaller
