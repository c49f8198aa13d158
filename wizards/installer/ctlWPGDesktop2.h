#pragma once

#include "wizards/common/WizardPage.h"

class QLabel;
class QLineEdit;

namespace zeminstaller {

class Wizard;

// Second desktop page: the folders of the data and the log volume. The engine is not owned.
class ctlWPGDesktop2 final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGDesktop2(zempagehost::Framework *framework, Wizard *wizard, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void InitPage();
    void NextClick(bool &Cancel) override;

    QLineEdit *txtDataArea = nullptr;
    QLabel *lblDataSize = nullptr;
    QLineEdit *txtLogArea = nullptr;
    QLabel *lblLogSize = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Wizard *m_wizard = nullptr;
    QString m_dataFile; // the file names behind the folders
    QString m_logFile;
};

} // namespace zeminstaller
