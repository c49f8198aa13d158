// Not part of the program: walks the log road of the configuration wizard against the
// simulator and renders each of its pages to PNG files to look at.
// Usage: zemconfiguratorpagesshot [folder]   (default: the current folder)

#include "assets/Resource.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/core/ZEMDocState.h"
#include "views/core/modScripting.h"
#include "wizards/common/WizardShot_p.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/configurator/Application.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/frmMain.h"
#include "wizards/configurator/pages/ctlWPGHotStandby1.h"
#include "wizards/configurator/pages/ctlWPGHotStandby2.h"
#include "wizards/configurator/pages/ctlWPGHotStandby3.h"
#include "wizards/configurator/pages/ctlWPGHotStandbySettings.h"
#include "wizards/configurator/pages/ctlWPGLogSettings.h"
#include "wizards/configurator/pages/ctlWPGSQLUser.h"
#include "wizards/configurator/pages/ctlWPGSQLUserConnect.h"
#include "wizards/configurator/pages/frmSQLUserDelete.h"
#include "wizards/configurator/pages/ctlWPGZEMUser.h"
#include "wizards/configurator/pages/ctlWPGState.h"
#include "wizards/configurator/pages/frmPPGStandby.h"
#include "wizards/configurator/pages/frmPPGUser.h"
#include "objects/catalog/SQLUser.h"
#include "objects/catalog/SQLUsers.h"
#include "objects/configuration/Users.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

// The simulator's world for the whole walk. The order of the servers counts, because Address() is
// the first, Address(1) the second and Address(2) the third. Each instance serves a road below:
// SALESDB the log settings and the operators, ERPDB the mirrored log, HRDB the database users,
// HSSDB and HSSMAINT the hot standby pages and OLDDB the old release. The names and passwords are
// repeated in the walk, so a change here has to be made there too.
const QByteArray Profile = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="SALESDB" state="ONLINE" logOverwrite="ON">
      <operator name="dbm" password="dbm"/>
      <operator name="DBA" password="dba"/>
      <operator name="OPBACKUP" password="backup" comment="Nightly backups" secondPassword="two"/>
      <operator name="OPMONITOR" password="monitor" comment="Monitoring" disabled="YES"/>
      <sqluser name="MONA" password="mona" mode="DBA"/>
      <volume class="DATA" number="1" location="/var/opt/zem/data/SALESDB/DISKD0001" size="12800"/>
      <volume class="LOG" number="1" location="/var/opt/zem/log/SALESDB/DISKL001" size="6400"/>
      <volume class="LOG" number="2" location="/var/opt/zem/log/SALESDB/DISKL002" size="6400"/>
    </instance>
    <instance name="HRDB" state="ONLINE">
      <operator name="dbm" password="dbm"/>
      <sqluser name="MONA" password="mona" mode="DBA"/>
      <sqluser group="ACCOUNTING" mode="RESOURCE" owner="MONA"/>
      <sqluser name="ANNA" password="anna" group="ACCOUNTING" mode="RESOURCE" owner="MONA"/>
      <sqluser name="BORIS" password="boris" group="ACCOUNTING" mode="RESOURCE" owner="MONA"/>
      <sqluser group="REPORTING" mode="STANDARD" owner="MONA" connect="MULTIPLE"/>
      <sqluser name="WEBSHOP" password="web" mode="RESOURCE" owner="MONA" connect="MULTIPLE"/>
      <sqluser name="NIGHTLY" password="night" mode="STANDARD" owner="MONA"/>
      <sqluser name="&quot;Intern&quot;" password="intern" mode="STANDARD" owner="MONA"
               connect="DISABLED"/>
      <sqluser name="AUDITOR" password="audit" mode="DBA" owner="MONA" connect="MULTIPLE"/>
    </instance>
    <instance name="ERPDB" state="ONLINE" param.LOG_MIRRORED="YES">
      <operator name="dbm" password="dbm"/>
      <volume class="DATA" number="1" location="/var/opt/zem/data/ERPDB/DISKD0001" size="12800"/>
      <volume class="LOG" number="1" location="/var/opt/zem/log/ERPDB/DISKL001" size="6400"
              mirror="/var/opt/zem/mlog/ERPDB/DISKL001" mirrorType="F"/>
    </instance>
  </server>
  <server name="hsshost" release="7.6.00.12" os="WIN32">
    <instance name="HSSDB" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="HSVIRT" current="127.0.0.1" storageDll="libhsstorage">
        <node number="1" name="127.0.0.1" state="ONLINE"/>
        <node number="2" name="hssnode2" delay="30" state="STANDBY"/>
        <node number="3" name="hssnode3" state="OFFLINE"/>
      </hotstandby>
    </instance>
    <instance name="HSSMAINT" state="ADMIN"><operator name="dbm" password="dbm"/>
      <hotstandby official="127.0.0.1" current="hssmaster">
        <node number="1" name="hssmaster" state="ADMIN"/>
        <node number="2" name="hssnode5" delay="30" state="STANDBY"/>
      </hotstandby>
    </instance>
  </server>
  <server name="legacy" release="7.4.02.05">
    <instance name="OLDDB" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)");

using zemwizcommon::shot::Click;
using zemwizcommon::shot::Save;

// Opens a wizard the way the program does. The password source, the welcome switch and the command
// line are set first, because ShowForm opens the window from them. An empty password optional
// means that none is supplied, so the connect page has to ask for it. The reader holds its own
// copy of the password and stays valid after this function returns.
std::unique_ptr<zemconfigurator::Application> Start(const QString &commandLine,
                                                    std::optional<QString> password, bool welcome)
{
    auto app = std::make_unique<zemconfigurator::Application>();
    app->SetStandardInputReader([password] { return password; });
    app->Settings()->SetShowWelcome(welcome);
    app->SetCommandLine(commandLine);
    app->ShowForm();
    return app;
}

// option is the index of the radio button and must lie within the array. click() is used instead
// of setChecked() because it also emits clicked, as a user's choice does.
void Choose(zemconfigurator::frmMain *form, int option)
{
    form->pgcLogSetting->optLogSetting[size_t(option)]->click();
}

} // namespace

// Each road starts its own wizard, walks it to the pages it wants and closes it before the next
// one starts. The exit code is 1 if the simulator did not start or a picture could not be made,
// otherwise 0.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Line buffering makes each message appear at once, even when the output goes to a pipe or a
    // file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The folder has to be known before the first Save.
    zemwizcommon::shot::SetFolder(argc, argv);
    QTemporaryDir config; // the wizard's settings file stays out of the user's folder
    // This must come before the first wizard is created, as its settings file is looked up below
    // this folder. config lives until main ends, so the folder outlasts every wizard.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    zemsim::testing::ProcessOptions options;
    options.profileXml = Profile;
    zemsim::testing::SimulatorProcess simulator(options);
    if (!simulator.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(simulator.Error()));
        return 1;
    }
    zemviews::modScripting::CreateFileSystem();
    platform::win::ScriptedDialogs dialogs; // no box may stop the walk
    using namespace zempagehost;

    // Welcome and connect page: the operator's password is missing.
    auto app = Start(QStringLiteral("-n %1 -d SALESDB -u dbm").arg(simulator.Address()),
                     std::nullopt, true);
    // form and frame point into the wizard held by app. After each app.reset() they have to be
    // taken again from the new one.
    zemconfigurator::frmMain *form = app->Form();
    Framework *frame = app->Framework();
    Save(*form, "config_01_welcome.png");
    Click(frame, wbtNext);
    Save(*form, "config_02_connect.png");
    // No password came with the command line, so it is typed in here, or the step to the next page
    // could not log on.
    form->pgcConnect->txtPassword->setText(QStringLiteral("dbm"));
    // Tabbed to Cancel: it carries the default look while it has the focus.
    form->activateWindow();
    frame->Button(wbtCancel)->setFocus(Qt::TabFocusReason);
    Save(*form, "config_02_connect_cancel_focused.png");
    // The focus leaves Cancel again, and with it the default look, before the walk goes on.
    form->pgcConnect->txtPassword->setFocus(Qt::TabFocusReason);
    Click(frame, wbtNext);
    // The number in a picture's name is not its place in the walk: the state page has 03 but is
    // reached after 08.
    Save(*form, "config_04_type.png");
    Click(frame, wbtNext);
    Save(*form, "config_05_log_settings.png");
    Click(frame, wbtNext);
    Save(*form, "config_06_log_mode_single.png");
    Click(frame, wbtNext);
    Save(*form, "config_07_log_mode_volumes.png");
    // Two steps back, from the volumes over the log mode to the choice of the log setting, where
    // another option can be taken.
    Click(frame, wbtBack);
    Click(frame, wbtBack);
    Choose(form, 1);
    Click(frame, wbtNext);
    Save(*form, "config_08_log_overwrite.png");
    Click(frame, wbtBack);
    Choose(form, 2);
    // The log writer needs ADMIN while SALESDB is ONLINE, so the state page comes in between and
    // shows its wrong-state text.
    Click(frame, wbtNext);
    Save(*form, "config_03_state_wrong.png");
    auto *state = form->pgcDBState;
    // Admin is chosen through the page's own command list, so the page reacts as it does to its
    // button. The next picture shows the right-state text, and Next is free to lead on to the log
    // writer page.
    state->Commands()->EventItemClick(
        state->Commands()->CommandItems()->Item(zemviews::cmdStateAdmin).get());
    Save(*form, "config_03_state_right.png");
    Click(frame, wbtNext);
    Save(*form, "config_09_log_writer.png");
    // The running page is shown directly by its number. Nothing is carried out for this picture,
    // which is why its text is set by hand.
    frame->ShowPage(18);
    form->pgcState->SetText(QStringLiteral("..."));
    Save(*form, "config_18_running.png");
    // The user button belongs to the task's page, so the walk returns there from the running page
    // before pressing it to reach the finish page.
    frame->ShowPage(9);
    Click(frame, wbtUser);
    Save(*form, "config_19_finish.png");
    form->close();
    // From here on form, frame and state must not be used until they are assigned again.
    app.reset();

    // A mirrored log area.
    app = Start(QStringLiteral("-n %1 -d ERPDB -u dbm -configtype LOG").arg(simulator.Address()),
                QStringLiteral("dbm"), false);
    // With -configtype the welcome page and the choice of the task are skipped, and the password
    // is supplied. One step therefore leads from the log settings to the log mode page.
    Click(app->Framework(), wbtNext);
    Save(*app->Form(), "config_06_log_mode_mirrored.png");
    app->Form()->close();
    app.reset();

    // The hot standby road on a master with two standbys.
    app = Start(QStringLiteral("-n %1 -d HSSDB -u dbm -configtype HSS").arg(simulator.Address(1)),
                QStringLiteral("dbm"), false);
    form = app->Form();
    frame = app->Framework();
    Save(*form, "config_10_hss_choice.png");
    // The first setting, to enable or disable the system, is still chosen, so this step leads to
    // its page.
    Click(frame, wbtNext);
    Save(*form, "config_11_hss_enable.png");
    Click(frame, wbtBack);
    form->pgcHotStandbySetting->optHotStandbySetting[1]->click();
    Click(frame, wbtNext);
    // rows is a reference to the page's own list. A row has to be selected before
    // DeleteStandbyRow, which is given no row to work on.
    auto &rows = form->pgcHotStandby2->lvwHotStandby->ListItems();
    form->pgcHotStandby2->lvwHotStandby->SetSelectedItem(&rows.Item(1));
    form->pgcHotStandby2->DeleteStandbyRow();
    Save(*form, "config_12_hss_standbys.png");
    Click(frame, wbtBack);
    form->pgcHotStandbySetting->optHotStandbySetting[2]->click();
    Click(frame, wbtNext);
    auto &states = form->pgcHotStandby3->lvwHotStandby->ListItems();
    form->pgcHotStandby3->lvwHotStandby->SetSelectedItem(&states.Item(1));
    // The toolbar's handler is called directly with the button's key, after the selection that it
    // works on.
    form->pgcHotStandby3->tbrHotStandby_ButtonClick(QStringLiteral("OFFLINE"));
    Save(*form, "config_13_hss_states.png");
    Click(frame, wbtNext);
    Save(*form, "config_17_hss_start.png");
    Click(frame, wbtUser);
    Save(*form, "config_19_hss_finish.png");
    {
        const zemconfigurator::StandbyValues values{QStringLiteral("hssnode4"),
                                                    QStringLiteral("dbm"),
                                                    QStringLiteral("dbm"),
                                                    QStringLiteral("/opt/zem/7.6"),
                                                    60,
                                                    true};
        // The sheet is opened with show() instead of being run as a modal dialog, so control comes
        // straight back and both tabs can be rendered in turn. The block ends the sheet's life
        // before form, which it was given, is closed and destroyed.
        zemconfigurator::frmPPGStandby sheet(app->Data()->Database(), false, values, form);
        sheet.show();
        Save(sheet, "config_ppg_standby_general.png");
        // Tabs count from 0, so 1 is the second one, with the extended fields.
        sheet.Tabs()->setCurrentIndex(1);
        Save(sheet, "config_ppg_standby_extended.png");
        sheet.hide();
    }
    form->close();
    app.reset();

    // A standby added on an instance in ADMIN: the state page asks for ONLINE.
    app = Start(QStringLiteral("-n %1 -d HSSMAINT -u dbm -configtype HSS").arg(simulator.Address(1)),
                QStringLiteral("dbm"), false);
    form = app->Form();
    frame = app->Framework();
    // Option 1 is the setting that adds or removes standby instances. It needs ONLINE, and
    // HSSMAINT is in ADMIN.
    form->pgcHotStandbySetting->optHotStandbySetting[1]->click();
    Click(frame, wbtNext);
    {
        // The user fills the property sheet of the new standby instance and chooses OK.
        auto *timer = new QTimer(form);
        // ADD opens the sheet as a modal dialog and does not return until it is closed, so the
        // timer must be running before the call. It then fires inside the dialog's own event loop.
        QObject::connect(timer, &QTimer::timeout, form, [timer] {
            auto *sheet
                = qobject_cast<zemconfigurator::frmPPGStandby *>(QApplication::activeModalWidget());
            // The first ticks may come before the sheet is up. The timer keeps running and looks
            // again after 10 ms.
            if (!sheet || !sheet->isVisible())
                return;
            // The timer is stopped before OK is clicked, so that no second tick fills the sheet
            // again. deleteLater is used because the timer is still emitting the signal that runs
            // this code.
            timer->stop();
            timer->deleteLater();
            sheet->txtNode->setText(QStringLiteral("hssnode6"));
            sheet->txtServerUser->setText(QStringLiteral("dbm"));
            sheet->txtServerPassword->setText(QStringLiteral("dbm"));
            // Accepting the sheet closes it, and the ADD call below can return.
            sheet->ButtonOK()->click();
        });
        timer->start(10);
        form->pgcHotStandby2->tbrHotStandby_ButtonClick(QStringLiteral("ADD"));
    }
    Click(frame, wbtNext);
    Save(*form, "config_03_hss_state_wrong.png");
    state = form->pgcDBState;
    {
        // As the user sees it: the button once the view has enabled it, then the new state.
        const auto online = state->Commands()->CommandItems()->Item(zemviews::cmdStateOnline);
        // Lets the application work in slices of up to 20 ms until the condition holds or 10
        // seconds have passed. A time-out is not reported; the walk goes on and the picture shows
        // whatever state was reached.
        const auto until = [](const std::function<bool()> &done) {
            QElapsedTimer waited;
            waited.start();
            while (!done() && waited.elapsed() < 10000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
        };
        // The command is enabled by the view's own refresh, which needs the event loop, so the
        // click has to wait for it.
        until([&] { return online->Enabled(); });
        state->Commands()->EventItemClick(online.get());
        // Next serves as the sign that the new state has arrived, since the rule for this page
        // enables it when the instance is in a required state.
        until([&] { return frame->Button(wbtNext)->isEnabled(); });
    }
    Save(*form, "config_03_hss_state_right.png");
    form->close();
    app.reset();

    // The operators road, its property sheet and the administrator logon.
    app = Start(QStringLiteral("-n %1 -d SALESDB -u dbm -configtype ZEMUSER").arg(simulator.Address()),
                QStringLiteral("dbm"), false);
    form = app->Form();
    {
        // Both property sheets below take the address of this object. It is declared before them
        // and so destroyed after them.
        zemassets::Resource resource;
        auto *operators = form->findChild<zemconfigurator::ctlWPGZEMUser *>();
        auto &users = operators->lvwZEMUser->ListItems();
        // The key of a row is the operator's name with a K in front: OPBACKUP is found as
        // KOPBACKUP.
        operators->lvwZEMUser->SetSelectedItem(users.Find(QStringLiteral("KOPBACKUP")));
        // The selection is made from code, so the click signal is emitted by hand to let the page
        // follow it.
        emit operators->lvwZEMUser->ItemClick(operators->lvwZEMUser->SelectedItem());
        Save(*form, "config_16_operators.png");
        const auto database = app->Data()->Database();
        // Editing needs an existing operator, and OPBACKUP has a comment and a second password to
        // show. The sheet for a new one further down gets a null pointer in that place.
        zemconfigurator::frmPPGUser edit(database, zemconfigurator::frmPPGUser::ModeEdit,
                                         database->Users()->ItemByName(QStringLiteral("OPBACKUP")),
                                         &resource, nullptr, form);
        edit.show();
        Save(edit, "config_ppg_operator_general.png");
        edit.Tabs()->setCurrentIndex(1);
        Save(edit, "config_ppg_operator_rights.png");
        edit.hide();
        zemconfigurator::frmPPGUser created(database, zemconfigurator::frmPPGUser::ModeNew,
                                            nullptr, &resource, nullptr, form);
        created.txtName->setText(QStringLiteral("OPNIGHT"));
        created.show();
        Save(created, "config_ppg_operator_new.png");
        created.hide();
        // The logon page is not on the operators road, so one is built on its own, outside the
        // window. It has to be given the size of a page by hand.
        zemconfigurator::ctlWPGSQLUserConnect logon(nullptr, app->Data());
        logon.resize(operators->size());
        bool cancel = false;
        // ShowPage is called by hand because no frame leads to this page. Its cancel argument has
        // to be a variable, but the answer is not used here.
        logon.ShowPage(cancel);
        logon.txtUser->setText(QStringLiteral("mona"));
        logon.txtPassword->setText(QStringLiteral("mona"));
        logon.show();
        Save(logon, "config_14_sql_logon.png");
        logon.hide();
    }
    form->close();
    app.reset();

    // The database users road: the logon, the users page at the top and in a group, and the
    // question before a drop.
    app = Start(
        QStringLiteral("-n %1 -d HRDB -u dbm -configtype SQLUSER").arg(simulator.Address()),
        QStringLiteral("dbm"), false);
    form = app->Form();
    {
        // This road starts at the administrator logon, which has to succeed before the users can
        // be listed. The name is typed in lower case, while the profile has MONA.
        auto *logon = form->findChild<zemconfigurator::ctlWPGSQLUserConnect *>();
        logon->txtUser->setText(QStringLiteral("mona"));
        logon->txtPassword->setText(QStringLiteral("mona"));
        Click(app->Framework(), wbtNext);
        zemconfigurator::ctlWPGSQLUser *users = form->pgcSQLUser;
        // A row at the top level is found by its plain name. A member of a group is found by group
        // and name with a colon between them, as in ACCOUNTING:ANNA.
        users->lvwSQLUser->SetSelectedItem(users->RowOf(QStringLiteral("WEBSHOP")));
        emit users->lvwSQLUser->ItemClick(users->lvwSQLUser->SelectedItem());
        Save(*form, "config_15_sql_users.png");
        users->lvwSQLUser->SetSelectedItem(users->RowOf(QStringLiteral("ACCOUNTING")));
        // OpenGroup takes no argument and works on the selected row, so the group is selected
        // first. ANNA can be selected once the group is open.
        users->OpenGroup();
        users->lvwSQLUser->SetSelectedItem(users->RowOf(QStringLiteral("ACCOUNTING:ANNA")));
        emit users->lvwSQLUser->ItemClick(users->lvwSQLUser->SelectedItem());
        Save(*form, "config_15_sql_users_group.png");
        // Closes the group again, so the list is back at the top level before the drop question.
        users->CloseGroup();
        zemassets::Resource resource;
        const auto entry
            = app->Data()->Database()->SQLUsers()->ItemByName(QStringLiteral("NIGHTLY"));
        // Queued before Delete is called, because Delete waits in a modal dialog. The zero timer
        // fires in that dialog's event loop, takes the picture and presses Cancel, so NIGHTLY is
        // not dropped and Delete returns.
        QTimer::singleShot(0, form, [] {
            if (auto *dialog = qobject_cast<zemconfigurator::frmSQLUserDelete *>(
                    QApplication::activeModalWidget())) {
                Save(*dialog, "config_sql_user_delete.png");
                dialog->cmdCancel->click();
            }
        });
        bool bRestrict = false;
        // A missing user would mean a missing picture, so it is counted as a failure and turns the
        // exit code into 1.
        if (entry)
            zemconfigurator::frmSQLUserDelete::Delete(*entry, bRestrict, &resource, form);
        else
            zemwizcommon::shot::allSaved = false;
    }
    form->close();
    app.reset();

    // A release that offers only the redo log management.
    app = Start(QStringLiteral("-n %1 -d OLDDB -u dbm -configtype LOG").arg(simulator.Address(2)),
                QStringLiteral("dbm"), false);
    Save(*app->Form(), "config_05_log_settings_7402.png");
    app->Form()->close();
    app.reset();
    return zemwizcommon::shot::allSaved ? 0 : 1;
}
