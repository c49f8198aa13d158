#pragma once

#include "wizards/common/WizardApplication.h"

namespace zeminstaller {

class Wizard;
class frmMain;

// The installation wizard's application object: the engine, the wizard's settings file and
// the window, which ShowForm opens with the options of the command line.
class Application final : public zemwizcommon::WizardApplicationOf<Wizard, frmMain>
{
    Q_OBJECT

public:
    // programFolder empty: the running program's folder (settings file, default templates).
    explicit Application(const QString &programFolder = QString(), QObject *parent = nullptr);
    ~Application() override;

protected:
    void SetConsole() override;
    std::shared_ptr<zemobjects::Database> Database() const override;
    void DataMembers(platform::com::MemberTable &table) override;
    void SetShowConnect() override;
    void ApplyOptions(const zemcommon::clsCmdLine &cmdLine) override;
    std::unique_ptr<zemwizcommon::WizardWindow>
    CreateWindow(const zemwizcommon::WizardContext &context) override;
    void WindowCreated(zemwizcommon::WizardWindow *window) override;
};

} // namespace zeminstaller
