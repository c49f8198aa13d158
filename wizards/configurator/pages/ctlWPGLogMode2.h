#pragma once

#include "wizards/common/WizardPage.h"

#include <array>
#include <memory>

namespace zemassets {
class Resource;
}
namespace zemcommands {
class CommandList;
class ToolBar;
} // namespace zemcommands
namespace zemlabel {
class Label;
}
namespace zemviews {
class ZEMDocDevSpaces;
}

namespace zemconfigurator {

class WizardData;

// The mirrored locations of the log volumes, entered in the volume view's log-mode display;
// Start mirrors the log area once every log volume has one. The state and the resource are not
// owned.
class ctlWPGLogMode2 final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGLogMode2(zempagehost::Framework *framework, WizardData *data,
                   zemassets::Resource *resource, QWidget *parent = nullptr);
    ~ctlWPGLogMode2() override;

    void Init() override;
    void ShowPage(bool &Cancel) override;
    bool InitPage();
    void CleanUp() override;

    std::array<zemlabel::Label *, 2> lblInfo{};
    zemviews::ZEMDocDevSpaces *docVolumes = nullptr;
    zemcommands::ToolBar *tbrVolumes = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void SetFrameworkButtons();
    void ArrangeControls();

    WizardData *m_data = nullptr;
    zemassets::Resource *m_resource = nullptr;
    std::shared_ptr<zemcommands::CommandList> m_commands;
};

} // namespace zemconfigurator
