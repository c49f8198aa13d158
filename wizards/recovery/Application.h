#pragma once

#include "wizards/common/WizardApplication.h"

#include <memory>

namespace zemrecovery {

class WizardData;
class frmMain;

// The recovery wizard's application object: the wizard state, the settings file
// "zemrecovery.cfg" and the window, which ShowForm opens with the options of the command line,
// "recoverymode" among them.
class Application final : public zemwizcommon::WizardApplicationOf<WizardData, frmMain>
{
    Q_OBJECT

public:
    // programFolder empty: the running program's folder (where a settings file may lie).
    explicit Application(const QString &programFolder = QString(), QObject *parent = nullptr);
    ~Application() override;

protected:
    std::shared_ptr<zemobjects::Database> Database() const override;
    void SetShowConnect() override;
    void ApplyOptions(const zemcommon::clsCmdLine &cmdLine) override;
    void DataMembers(platform::com::MemberTable &table) override;
    std::unique_ptr<zemwizcommon::WizardWindow>
    CreateWindow(const zemwizcommon::WizardContext &context) override;
};

} // namespace zemrecovery
