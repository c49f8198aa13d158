#pragma once

#include "wizards/common/WizardPage.h"

#include <memory>

namespace platform::controls {
class ImageList;
class ListView;
} // namespace platform::controls

namespace zeminstaller {

class Wizard;

// The instances of the target server; the chosen one gives the parameters that are copied.
// The engine is not owned.
class ctlWPGParamsFromDB final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGParamsFromDB(zempagehost::Framework *framework, Wizard *wizard,
                       QWidget *parent = nullptr);
    ~ctlWPGParamsFromDB() override;

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;

    platform::controls::ListView *lvwDatabases = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool FillDatabases();
    void SetFrameworkButtons();

    Wizard *m_wizard = nullptr;
    std::unique_ptr<platform::controls::ImageList> m_imlInstType;
    bool m_rowHit = false; // a mouse button was once pressed over a row
};

} // namespace zeminstaller
