#pragma once

#include "wizards/common/WizardApplication.h"

namespace zemmaintenance {

class WizardData;
class frmMain;

// The maintenance wizard's application object: the wizard state with its check task, the
// settings file "zemmaintenance.cfg" (the welcome page off until switched on) and the window,
// which ShowForm opens with the options of the command line.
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
    std::unique_ptr<zemwizcommon::WizardWindow>
    CreateWindow(const zemwizcommon::WizardContext &context) override;
    void DataMembers(platform::com::MemberTable &table) override;
};

} // namespace zemmaintenance
