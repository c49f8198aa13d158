// Not part of the program: walks the hot standby road of the configuration wizard against the
// simulator and renders its pages and the standby sheet's tabs to PNG files to look at.
// Usage: zemconfiguratorhssshot [folder]   (default: the current folder)

#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/core/modScripting.h"
#include "wizards/common/WizardShot_p.h"
#include "wizards/common/clsSettings.h"
#include "wizards/configurator/Application.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/frmMain.h"
#include "wizards/configurator/pages/ctlWPGHotStandby2.h"
#include "wizards/configurator/pages/ctlWPGHotStandby3.h"
#include "wizards/configurator/pages/ctlWPGHotStandbySettings.h"
#include "wizards/configurator/pages/frmPPGStandby.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// Starts a simulator with two instances, walks the hot standby pages on each of them in turn and
// saves a picture at every stop worth seeing. NEWDB has no cluster and shows the enable page
// switched off; SALESDB has three nodes in different states and feeds the lists. Start opens a
// wizard, Choose and Select act as the user, and Click and Save move on and write the PNG files.
// The settings folder and the simulator must be ready before the first Start, and one wizard has
// to be gone before the next begins.
const QByteArray Profile = QByteArrayLiteral(R"(<zemsim>
  <server name="dbprod01" release="7.6.00.12" os="WIN32" sysname="Windows">
    <instance name="SALESDB" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="127.0.0.1" current="dbprod01" storageDll="hsstorage.dll">
        <node number="1" name="dbprod01" state="ONLINE"/>
        <node number="2" name="dbprod02" delay="30" state="STANDBY"/>
        <node number="3" name="dbprod03" delay="120" state="OFFLINE"/>
      </hotstandby>
    </instance>
    <instance name="NEWDB" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)");

using zemwizcommon::shot::Click;
using zemwizcommon::shot::Save;

// The reader, the welcome switch and the command line must be set before ShowForm(), which uses
// them to log on and pick the first page. The password fits the operators in Profile. The caller
// owns the application and, through it, the window.
std::unique_ptr<zemconfigurator::Application> Start(const QString &commandLine)
{
    auto app = std::make_unique<zemconfigurator::Application>();
    app->SetStandardInputReader([] { return std::optional<QString>(QStringLiteral("dbm")); });
    app->Settings()->SetShowWelcome(false);
    app->SetCommandLine(commandLine);
    app->ShowForm();
    return app;
}

// Option 1 leads to the list of instances and 2 to the list of their states. A real click makes
// the page react as it does for a user.
void Choose(zemconfigurator::frmMain *form, int option)
{
    form->pgcHotStandbySetting->optHotStandbySetting[size_t(option)]->click();
}

// Rows are found by their key, which is "K" and the node name: "dbprod03" is looked up as
// "Kdbprod03".
void Select(platform::controls::ListView *list, const QString &node)
{
    list->SetSelectedItem(&list->ListItems().Item(QStringLiteral("K") + node));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    zemwizcommon::shot::SetFolder(argc, argv);
    QTemporaryDir config;
    // Settings go to a temporary folder that vanishes at the end, so the user's own configuration
    // is neither read nor changed. This has to happen before an Application is created.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    zemsim::testing::ProcessOptions options;
    options.profileXml = Profile;
    zemsim::testing::SimulatorProcess simulator(options);
    if (!simulator.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(simulator.Error()));
        return 1;
    }
    zemviews::modScripting::CreateFileSystem();
    platform::win::ScriptedDialogs dialogs;
    using namespace zempagehost;
    const QString address = simulator.Address();

    // An instance without a cluster: the enable page and its start text.
    auto app = Start(QStringLiteral("-n %1 -d NEWDB -u dbm -configtype HSS").arg(address));
    Save(*app->Form(), "hss_10_choice_disabled.png");
    Click(app->Framework(), wbtNext);
    Save(*app->Form(), "hss_11_enable_off.png");
    app->Form()->close();
    // Without this reset the assignment below would create the second wizard while the first still
    // exists, because the right side runs before the old object is released.
    app.reset();

    app = Start(QStringLiteral("-n %1 -d SALESDB -u dbm -configtype HSS").arg(address));
    zemconfigurator::frmMain *form = app->Form();
    Framework *frame = app->Framework();
    Save(*form, "hss_10_choice.png");
    Click(frame, wbtNext);
    Save(*form, "hss_11_enable_on.png");
    Click(frame, wbtBack);
    Choose(form, 1);
    Click(frame, wbtNext);
    auto *instances = form->pgcHotStandby2;
    // Fills in the values and returns true as if the sheet had been confirmed. Otherwise ADD would
    // open the sheet and wait for a user.
    instances->SetSheetOpener([](bool, zemconfigurator::StandbyValues &values) {
        values = {QStringLiteral("dbprod04"), QStringLiteral("dbm"), QStringLiteral("dbm"),
                  QStringLiteral("C:\\Program Files\\Zemwork 7.6"), 60, true};
        return true;
    });
    instances->tbrHotStandby_ButtonClick(QStringLiteral("ADD"));
    // DELETE works on the selected row. With one node added and one removed, the start page has
    // both kinds of change to describe.
    Select(instances->lvwHotStandby, QStringLiteral("dbprod03"));
    instances->tbrHotStandby_ButtonClick(QStringLiteral("DELETE"));
    Save(*form, "hss_12_instances.png");
    Click(frame, wbtNext);
    Save(*form, "hss_17_start_nodes.png");

    zemconfigurator::StandbyValues values{QStringLiteral("dbprod04"), QStringLiteral("dbm"),
                                          QStringLiteral("dbm"),
                                          QStringLiteral("C:\\Program Files\\Zemwork 7.6"), 60,
                                          true};
    // The sheet is opened directly with show(), which does not block, so its tabs can be saved one
    // after the other.
    zemconfigurator::frmPPGStandby sheet(app->Data()->Database(), false, values);
    sheet.show();
    Save(sheet, "hss_sheet_general.png");
    sheet.ShowPage(2);
    Save(sheet, "hss_sheet_extended.png");
    sheet.close();

    // Two steps lead from the start page over the list of instances to the choice. Start was not
    // pressed, so dbprod03 is still there for the next list.
    Click(frame, wbtBack);
    Click(frame, wbtBack);
    Choose(form, 2);
    Click(frame, wbtNext);
    auto *states = form->pgcHotStandby3;
    // The two changes go in opposite directions: dbprod02 from STANDBY to OFFLINE, dbprod03 from
    // OFFLINE to STANDBY. The picture is taken between them, with the first requested and the
    // second row selected.
    Select(states->lvwHotStandby, QStringLiteral("dbprod02"));
    states->tbrHotStandby_ButtonClick(QStringLiteral("OFFLINE"));
    Select(states->lvwHotStandby, QStringLiteral("dbprod03"));
    Save(*form, "hss_13_states.png");
    states->tbrHotStandby_ButtonClick(QStringLiteral("STANDBY"));
    Click(frame, wbtNext);
    // The only place where the user button is pressed, so the finish page shows the result of a
    // real run against the simulator.
    Click(frame, wbtUser);
    Save(*form, "hss_19_finish.png");
    form->close();
    app.reset();
    // A picture that could not be saved makes the exit code 1, though the walk itself goes on to
    // the end.
    return zemwizcommon::shot::allSaved ? 0 : 1;
}
