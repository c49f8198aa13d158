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
class Parameter;
}
namespace zemviews {
class ZEMDocParameters;
}

namespace zeminstaller {

class Wizard;

// Creates (or takes) the instance, initialises its parameters from the chosen source and lets
// the user adjust them in the parameter view. Back undoes the creation. The engine and the
// resource are not owned.
class ctlWPGParameters final : public zemwizcommon::WizardPage
{
    Q_OBJECT

public:
    ctlWPGParameters(zempagehost::Framework *framework, Wizard *wizard,
                     zemassets::Resource *resource, QWidget *parent = nullptr);
    ~ctlWPGParameters() override;

    void Init() override;
    void ShowPage(bool &Cancel) override;
    void NextClick(bool &Cancel) override;
    void BackClick(bool &Cancel) override;
    void CleanUp() override;

    zemviews::ZEMDocParameters *docParameters = nullptr;
    zemcommands::ToolBar *tbrParameters = nullptr;
    zemcommands::CommandList *Commands() const { return m_commands.get(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool PrepareParameters();
    bool ReopenParameters();
    void SetFrameworkButtons();
    void BindView();
    void ShowLastError();
    void ArrangeControls();
    void docParameters_ParameterChange(std::shared_ptr<zemobjects::Parameter> parameter);

    Wizard *m_wizard = nullptr;
    zemassets::Resource *m_resource = nullptr;
    std::shared_ptr<zemcommands::CommandList> m_commands;
};

} // namespace zeminstaller
