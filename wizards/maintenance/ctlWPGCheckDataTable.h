#pragma once

#include "wizards/common/WizardPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace zemlabel {
class Label;
}

namespace zemmaintenance {

class WizardData;

// The table check's options: the owner (schema from 7.6) and the table, and the Extended, With
// Long Check and Catalog boxes; Start only with a table name, and only names the server could
// have written go into the check. The state is not owned.
class ctlWPGCheckDataTable final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGCheckDataTable(zempagehost::Framework *framework, WizardData *data,
                         QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void UserClick(bool &Cancel) override;

    zemlabel::Label *lblInfo = nullptr;
    QLabel *lblOwner = nullptr;
    QLineEdit *txtOwner = nullptr;
    QLabel *lblTablename = nullptr;
    QLineEdit *txtTablename = nullptr;
    QCheckBox *chkExtended = nullptr;
    zemlabel::Label *lblExtended = nullptr;
    QCheckBox *chkWithLongCheck = nullptr;
    zemlabel::Label *lblWithLongCheck = nullptr;
    QCheckBox *chkCatalog = nullptr;
    zemlabel::Label *lblCatalog = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Fill();
    void SetFrameworkButtons();
    void ArrangeControls();
    // Shows why a typed name cannot be checked; true when it can.
    bool AcceptName(const QString &name);

    WizardData *m_data = nullptr;
};

} // namespace zemmaintenance
