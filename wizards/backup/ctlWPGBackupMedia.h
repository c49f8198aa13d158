#pragma once

#include "wizards/common/WizardPage.h"

#include <memory>

namespace zemassets {
class Resource;
}
namespace zemcommands {
class CommandList;
class ToolBar;
} // namespace zemcommands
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

namespace zembackup {

class WizardData;

// The medium of the backup: the media view, filtered to the media of the chosen backup type,
// with its commands in a toolbar. The list is filled once per backup type. The state and the
// resource are not owned.
class ctlWPGBackupMedia final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGBackupMedia(zempagehost::Framework *framework, WizardData *data,
                      zemassets::Resource *resource, QWidget *parent = nullptr);
    ~ctlWPGBackupMedia() override;

    void Init() override;
    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;
    void CleanUp() override;
    void FillMedia();

    zemviews::ZEMDocMedia *docMedia = nullptr;
    zemcommands::ToolBar *tbrMedia = nullptr;
    std::shared_ptr<zemobjects::Medium> SelectedMedium() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetFrameworkButtons();
    void ArrangeControls();

    WizardData *m_data = nullptr;
    std::unique_ptr<zemwizcommon::PageCommandBar> m_bar;
    zemwizcommon::MediaSelection *m_selection = nullptr;
};

} // namespace zembackup
