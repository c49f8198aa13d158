#pragma once

#include "wizards/common/WizardPage.h"

class QCheckBox;

namespace platform::controls {
class RichTextBox;
}

namespace zemwizcommon {

class clsSettings;

// The first page of a wizard: its welcome document (RTF in code page 1252) and "Do not show this
// page again.", which Next stores in the settings. A wizard gives the document and sets the
// frame's buttons. The settings are not owned.
class WelcomePage : public WizardPage
{
    Q_OBJECT

public:
    explicit WelcomePage(zempagehost::Framework *framework, QWidget *parent = nullptr);

    // The settings whose ShowWelcome the page shows and writes; null: the box stays clear.
    void SetSettings(clsSettings *settings) { m_settings = settings; }

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;

    platform::controls::RichTextBox *rtbWelcome = nullptr;
    QCheckBox *chkWelcome = nullptr;

protected:
    // The document to show now.
    virtual QByteArray WelcomeDocument() const = 0;
    virtual void SetWelcomeButtons() = 0;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ArrangeControls();

    clsSettings *m_settings = nullptr;
};

} // namespace zemwizcommon
