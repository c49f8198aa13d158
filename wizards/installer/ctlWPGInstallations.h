#pragma once

#include "wizards/common/WizardPage.h"

#include <memory>

namespace platform::controls {
class ListView;
}
namespace zemassets {
class Resource;
}

namespace zeminstaller {

class Wizard;

// The installations of the target server that the template accepts; the chosen one becomes
// the template's version and installation path. The engine is not owned.
class ctlWPGInstallations final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGInstallations(zempagehost::Framework *framework, Wizard *wizard,
                        QWidget *parent = nullptr);
    ~ctlWPGInstallations() override;

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;

    platform::controls::ListView *lvwInstallations = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FillInstallations();
    void SetFrameworkButtons();
    void lvwInstallations_DblClick();

    Wizard *m_wizard = nullptr;
    std::unique_ptr<zemassets::Resource> m_resource;
    double m_mouseX = -1; // twips, of the last left press on the list
    double m_mouseY = -1;
};

} // namespace zeminstaller
