// Not part of the program: walks the maintenance wizard against the simulator and renders each
// of its pages to PNG files to look at, the progress page during a slow check among them.
// Usage: zemmaintenancepagesshot [folder]   (default: the current folder)

#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "wizards/common/WizardWalkTesting_p.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/maintenance/Application.h"
#include "wizards/maintenance/CheckOptionsPage.h"
#include "wizards/maintenance/ctlWPGCheckData.h"
#include "wizards/maintenance/ctlWPGCheckDataTable.h"
#include "wizards/maintenance/frmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

const QByteArray Profile = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="SALESDB" state="ONLINE" customerRows="40">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)");

using zemwizcommon::shot::Click;
using zemwizcommon::shot::Save;
const auto Start = zemwizcommon::shot::StartWizard<zemmaintenance::Application>;

void Choose(zemmaintenance::frmMain *form, int setting)
{
    form->pgcCheckData->optCheckData[size_t(setting)]->click();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    zemwizcommon::shot::SimulatorWalk walk(argc, argv, Profile);
    if (!walk.Started())
        return 1;
    auto &simulator = walk.Simulator();
    using namespace zempagehost;

    // By hand with the welcome page switched on: welcome, connect, type.
    auto app = Start(QStringLiteral("-n %1 -d SALESDB -u dbm -w").arg(simulator.Address()),
                     std::nullopt, true);
    zemmaintenance::frmMain *form = app->Form();
    Framework *frame = app->Framework();
    Save(*form, "maintenance_01_welcome.png");
    Click(frame, wbtNext);
    Save(*form, "maintenance_02_connect.png");
    static_cast<zemwizcommon::ctlWPGConnect *>(form->Page(2))->txtPassword->setText(
        QStringLiteral("dbm"));
    Click(frame, wbtNext);
    Save(*form, "maintenance_04_type.png");
    Click(frame, wbtNext);
    Save(*form, "maintenance_05_checktype.png");

    Choose(form, 0);
    Click(frame, wbtNext);
    Save(*form, "maintenance_06_online.png");
    Click(frame, wbtBack);
    Choose(form, 1);
    Click(frame, wbtNext); // the instance is ONLINE: the state page
    Save(*form, "maintenance_03_state.png");
    Click(frame, wbtBack);
    Choose(form, 2);
    Click(frame, wbtNext);
    form->pgcCheckDataTable->txtOwner->setText(QStringLiteral("SYSDBA"));
    form->pgcCheckDataTable->txtTablename->setText(QStringLiteral("CUSTOMER"));
    form->pgcCheckDataTable->chkExtended->setChecked(true);
    Save(*form, "maintenance_08_table.png");
    simulator.InjectFault(QStringLiteral("command=db_execute delay=1500"));
    QTimer::singleShot(400, [&] { Save(*form, "maintenance_09_progress.png"); });
    Click(frame, wbtUser);
    Save(*form, "maintenance_10_result.png");

    // A failed check: the error on the result page.
    Click(frame, wbtBack);
    form->pgcCheckDataTable->txtTablename->setText(QStringLiteral("NOSUCHTABLE"));
    Click(frame, wbtUser);
    Save(*form, "maintenance_10_result_error.png");
    form->close();
    app.reset();

    // The admin options page, on an instance in ADMIN.
    simulator.RunCommand(QStringLiteral("db_admin"), QStringLiteral("SALESDB"),
                         QStringLiteral("dbm,dbm"));
    app = Start(QStringLiteral("-n %1 -d SALESDB -u dbm -maintenancetype CHECKDATA")
                    .arg(simulator.Address()),
                QStringLiteral("dbm"), false);
    form = app->Form();
    frame = app->Framework();
    Choose(form, 1);
    Click(frame, wbtNext);
    Save(*form, "maintenance_07_admin.png");
    form->close();
    app.reset();
    return walk.Result();
}
