// Not part of the program: walks the recovery wizard against the simulator and renders each of
// its pages to PNG files to look at, the progress page halfway through a restore among them.
// Usage: zemrecoverypagesshot [folder]   (default: the current folder)

#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "wizards/common/WizardWalkTesting_p.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/recovery/Application.h"
#include "wizards/recovery/RecoveryProfile_p.h"
#include "wizards/recovery/ctlUntilTime.h"
#include "wizards/recovery/ctlWPGRecoveryContinue.h"
#include "wizards/recovery/ctlWPGRecoveryType.h"
#include "wizards/recovery/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

using zemwizcommon::shot::Click;
using zemwizcommon::shot::Save;

// From the type page to the start page of the last backup.
void ChooseTheLastBackup(zemrecovery::frmMain *form, zempagehost::Framework *frame)
{
    form->pgcRecoveryType->optType[0]->click();
    Click(frame, zempagehost::wbtNext);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Beside the recovery's instances, an older server whose ONLINE instance has a full log.
    QByteArray profile = zemrecovery::testing::RecoveryProfile(1500);
    profile.replace("</zemsim>", R"(  <server name="erpwin" release="7.4.03.32" os="WIN32">
    <instance name="ERP" pageSize="8192" type="OLTP" state="ONLINE" dataPages="9400"
              dataMaxPages="38400" logPages="3000" logMaxPages="3000" logAreaPages="3000"
              usedLogPages="3000" logFull="YES" sessions="22" maxUserTasks="40">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)");
    zemwizcommon::shot::SimulatorWalk walk(argc, argv, profile);
    if (!walk.Started())
        return 1;
    auto &simulator = walk.Simulator();
    auto &dialogs = walk.Dialogs();
    using namespace zempagehost;
    const QString connection = QStringLiteral("-n %1 -d %2 -u dbm").arg(simulator.Address());

    std::unique_ptr<zemrecovery::Application> app;
    zemrecovery::frmMain *form = nullptr;
    zempagehost::Framework *frame = nullptr;
    const auto open = [&](const char *instance, std::optional<QString> password, bool welcome) {
        if (app && app->Form())
            app->Form()->close();
        app.reset();
        app = zemwizcommon::shot::StartWizard<zemrecovery::Application>(
            connection.arg(QLatin1String(instance)), std::move(password), welcome);
        form = app->Form();
        frame = app->Framework();
    };

    // Welcome and connect page: the operator's password is missing.
    open("LOST", std::nullopt, true);
    Save(*form, "recovery_01_welcome.png");
    Click(frame, wbtNext);
    Save(*form, "recovery_02_connect.png");
    static_cast<zemwizcommon::ctlWPGConnect *>(form->Page(2))->txtPassword->setText(
        QStringLiteral("dbm"));
    Click(frame, wbtNext);
    Save(*form, "recovery_04_type.png");
    ChooseTheLastBackup(form, frame);
    Save(*form, "recovery_11_start.png");
    QTimer::singleShot(1200, form, [&] { Save(*form, "recovery_12_progress.png"); });
    Click(frame, wbtUser);
    Save(*form, "recovery_13_continue.png");
    form->pgcRecoveryContinue->ctlUntil->chkUntil->click();
    Save(*form, "recovery_13_continue_until.png");
    form->pgcRecoveryContinue->ctlUntil->chkUntil->click();
    // The server refuses the second log backup; then the recovery is canceled.
    simulator.InjectFault(QStringLiteral(
        "command=backup_restore_replace error=\"-24920,ERR_BACKUPOP:medium cannot be opened\""));
    Click(frame, wbtUser);
    Save(*form, "recovery_16_error.png");
    dialogs.Answer(platform::win::vbYes);
    Click(frame, wbtCancel);
    Save(*form, "recovery_17_canceled.png");

    // Every backup restored, then the restart.
    open("FRESH", QStringLiteral("dbm"), false);
    ChooseTheLastBackup(form, frame);
    Click(frame, wbtUser);
    Click(frame, wbtUser);
    Save(*form, "recovery_15_ready.png");
    Click(frame, wbtUser);
    Save(*form, "recovery_15_restarted.png");

    // The state page of an instance that is not in the admin state.
    open("LIVE", QStringLiteral("dbm"), false);
    Save(*form, "recovery_03_state.png");
    // The same for a full log on a server that still reads its figures.
    app->Form()->close();
    app.reset();
    app = zemwizcommon::shot::StartWizard<zemrecovery::Application>(
        QStringLiteral("-n %1 -d ERP -u dbm").arg(simulator.Address(1)), QStringLiteral("dbm"),
        false);
    form = app->Form();
    Save(*form, "recovery_03_state_log_full.png");
    form->close();
    app.reset();
    return walk.Result();
}
