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
namespace zemviews {
class ZEMDocDevSpaces;
}

namespace zeminstaller {

class Wizard;

// Creates the template's data and log volumes in the instance's parameter file and lets the
// user adjust them in the volume view. The engine and the resource are not owned.
class ctlWPGVolumes final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGVolumes(zempagehost::Framework *framework, Wizard *wizard,
                  zemassets::Resource *resource, QWidget *parent = nullptr);
    ~ctlWPGVolumes() override;

    void Init() override;
    void ShowPage(bool &Cancel) override;
    bool InitPage();
    void NextClick(bool &Cancel) override;
    void CleanUp() override;

    zemviews::ZEMDocDevSpaces *docVolumes = nullptr;
    zemcommands::ToolBar *tbrVolumes = nullptr;
    zemcommands::CommandList *Commands() const { return m_commands.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetFrameworkButtons();
    void ArrangeControls();

    Wizard *m_wizard = nullptr;
    zemassets::Resource *m_resource = nullptr;
    std::shared_ptr<zemcommands::CommandList> m_commands;
};

} // namespace zeminstaller
