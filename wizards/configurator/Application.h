#pragma once

#include "wizards/common/WizardApplication.h"

namespace zemconfigurator {

class WizardData;
class frmMain;

// The configuration wizard's application object: the wizard state, the settings file
// "zemconfigurator.cfg" and the window, which ShowForm opens with the options of the command
// line ("-configtype" chooses the task and switches the welcome page off).
class Application final : public zemwizcommon::WizardApplication
{
    Q_OBJECT

public:
    // programFolder empty: the running program's folder (where a settings file may lie).
    explicit Application(const QString &programFolder = QString(), QObject *parent = nullptr);

    WizardData *Data() const { return m_data; }
    frmMain *Form() const;

protected:
    std::shared_ptr<zemobjects::Database> Database() const override;
    void SetShowConnect() override;
    void ApplyOptions(const zemcommon::clsCmdLine &cmdLine) override;
    std::unique_ptr<zemwizcommon::WizardWindow>
    CreateWindow(const zemwizcommon::WizardContext &context) override;
    void DataMembers(platform::com::MemberTable &table) override;

private:
    WizardData *m_data = nullptr;
};

} // namespace zemconfigurator
