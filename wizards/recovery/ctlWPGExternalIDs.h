#pragma once

#include "wizards/common/WizardPage.h"

namespace zemassets {
class Resource;
}

namespace zemrecovery {

class WizardData;
class ctlExternalIDs;

// The backup of an external backup tool to restore from the chosen medium, by its external
// backup id; Next writes the ticked ids into the medium's parts. The state is not owned.
class ctlWPGExternalIDs final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGExternalIDs(zempagehost::Framework *framework, WizardData *data,
                      zemassets::Resource *resource, QWidget *parent = nullptr);

    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;

    ctlExternalIDs *ctlIDs = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetPageButtons(bool complete);

    WizardData *m_data = nullptr;
    bool m_complete = false;
};

} // namespace zemrecovery
