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

namespace zeminstaller {

class Wizard;

// The backup media of the instance being built: in restore mode the medium whose backup gives
// the parameters, in template mode only the media themselves. One control for both pages.
// The engine and the resource are not owned.
class ctlWPGMedia final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGMedia(zempagehost::Framework *framework, Wizard *wizard, zemassets::Resource *resource,
                QWidget *parent = nullptr);
    ~ctlWPGMedia() override;

    void Init() override;
    void ShowPage(bool RestoreMode, bool &Cancel);
    // As the parameters page shows it (restore mode).
    void ShowPage(bool &Cancel) override { ShowPage(true, Cancel); }
    bool InitPage();
    void NextClick(bool &Cancel) override;
    void BackClick(bool &Cancel) override;
    void CleanUp() override;

    zemviews::ZEMDocMedia *docMedia = nullptr;
    zemcommands::ToolBar *tbrMedia = nullptr;
    zemcommands::CommandList *Commands() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetFrameworkButtons();
    void ArrangeControls();

    Wizard *m_wizard = nullptr;
    std::unique_ptr<zemwizcommon::PageCommandBar> m_bar;
    bool m_restoreMode = false;
    zemwizcommon::MediaSelection *m_selection = nullptr;
};

} // namespace zeminstaller
