#pragma once

#include "wizards/common/WizardPage.h"

#include <memory>

namespace zemassets {
class Resource;
}
namespace zemcommands {
class ToolBar;
}
namespace zemobjects {
class Medium;
}
namespace zemviews {
class ZEMDocMedia;
}
namespace zemwizcommon {
class MediaSelection;
class PageCommandBar;
} // namespace zemwizcommon

namespace zemrecovery {

class WizardData;

// The medium to restore from (in check mode: to check), picked, made or edited in the media
// view; Next hands it to the wizard state. The state and the resource are not owned.
class ctlWPGRecoveryMedia final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGRecoveryMedia(zempagehost::Framework *framework, WizardData *data,
                        zemassets::Resource *resource, QWidget *parent = nullptr);
    ~ctlWPGRecoveryMedia() override;

    void Init() override;
    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;
    void CleanUp() override;

    std::shared_ptr<zemobjects::Medium> ChosenMedium() const;

    zemviews::ZEMDocMedia *docMedia = nullptr;
    zemcommands::ToolBar *tbrMedia = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitPage();
    void SetFrameworkButtons();
    void MediumEdited(zemobjects::Medium *medium);
    void ClearLaterPages();

    WizardData *m_data = nullptr;
    std::unique_ptr<zemwizcommon::PageCommandBar> m_bar;
    zemwizcommon::MediaSelection *m_selection = nullptr;
};

} // namespace zemrecovery
