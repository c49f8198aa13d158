// Not part of the program: renders the database user property sheet against the simulator, both
// tabs of a new user, an edited user, a new member of a group and a copy, to PNG files to look
// at. Usage: zemsqlusersheetshot [folder]   (default: the current folder)

#include "assets/Resource.h"
#include "objects/catalog/SQLUser.h"
#include "objects/catalog/SQLUsers.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorProcess.h"
#include "wizards/common/WizardShot_p.h"
#include "wizards/configurator/pages/frmPPGSQLUser.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// main looks RITA and CLERKS up by name and uses both without testing the result, so they must
// stay in this profile, as must the logons dbm and DBA.
const QByteArray Profile = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="SALESDB" state="ONLINE" sysdba="DBA" sysdbaPassword="dba" unicode="YES">
      <operator name="dbm" password="dbm"/>
      <sqluser name="MONA" password="mona" mode="DBA"/>
      <sqluser name="RITA" password="rita" mode="RESOURCE" connect="MULTIPLE"
               defaultCode="UNICODE"/>
      <sqluser group="CLERKS" mode="STANDARD" connect="SINGLE"/>
    </instance>
  </server>
</zemsim>)");

using zemconfigurator::frmPPGSQLUser;
using zemwizcommon::shot::Save;

// Both tabs of the sheet, as <name>_general.png and <name>_extended.png.
void SaveTabs(frmPPGSQLUser &sheet, const QString &name)
{
    sheet.show();
    // The tab is chosen explicitly before each picture, so the result does not depend on the page
    // the sheet was left on.
    sheet.Tabs()->setCurrentIndex(0);
    Save(sheet, qPrintable(name + QStringLiteral("_general.png")));
    sheet.Tabs()->setCurrentIndex(1);
    Save(sheet, qPrintable(name + QStringLiteral("_extended.png")));
    sheet.hide();
}

} // namespace

// Returns 1 when the simulator does not start, a logon fails or allSaved is false at the end, so a
// script can tell a complete run by the exit code.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Line buffering makes each line appear as soon as it ends, even when the output goes to a
    // pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    zemwizcommon::shot::SetFolder(argc, argv);
    QTemporaryDir config;
    // Set before the database and the sheets exist, so that settings kept under the XDG folder
    // come from an empty temporary one, which is deleted when main ends.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    zemsim::testing::ProcessOptions options;
    options.profileXml = Profile;
    zemsim::testing::SimulatorProcess simulator(options);
    if (!simulator.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(simulator.Error()));
        return 1;
    }
    // While this object lives, message boxes are recorded in it and do not wait for a click.
    platform::win::ScriptedDialogs dialogs;
    auto database = std::make_shared<zemobjects::Database>();
    database->SetServername(simulator.Address());
    database->SetDatabaseName(QStringLiteral("SALESDB"));
    database->SetUserName(QStringLiteral("dbm"));
    database->SetPassword(QStringLiteral("dbm"));
    const auto users = database->SQLUsers();
    // The order matters: the operator's session comes first, then the check of the SQL user, then
    // the read of the list. A step that fails skips the later ones.
    if (!database->OpenSession(true) || !users->CheckSQLUser(QStringLiteral("DBA"), QStringLiteral("dba"))
        || !users->OpenSQLUsers(QStringLiteral("DBA"), QStringLiteral("dba"))) {
        std::fprintf(stderr, "logon: %s\n", qPrintable(database->LastError()->Text()));
        return 1;
    }
    zemassets::Resource resource;
    {
        frmPPGSQLUser sheet(database, frmPPGSQLUser::ModeNew, 0, users->NewItem(), nullptr,
                            &resource);
        // The entries are only for the picture. OK is not pressed, so no user NEWBIE is created.
        sheet.txtName->setText(QStringLiteral("NEWBIE"));
        sheet.txtPassword->setText(QStringLiteral("secret"));
        sheet.txtConfirmPassword->setText(QStringLiteral("secret"));
        sheet.txtTimeout->setText(QStringLiteral("600"));
        SaveTabs(sheet, QStringLiteral("sqluser_new"));
    }
    const auto rita = users->ItemByName(QStringLiteral("RITA"));
    // These values are set on the entry alone, with no refresh of the list after them; they give
    // the number fields of the edited user something to show.
    rita->SetMaxTimeout(900);
    rita->SetCostWarning(1000);
    rita->SetCostLimit(5000);
    {
        frmPPGSQLUser sheet(database, frmPPGSQLUser::ModeEdit, 0, rita, nullptr, &resource);
        SaveTabs(sheet, QStringLiteral("sqluser_edit"));
        // SaveTabs left the sheet hidden with its second tab in front, so both are put back before
        // the password fields are opened.
        sheet.Tabs()->setCurrentIndex(0);
        sheet.show();
        sheet.cmdPassword_Click();
        Save(sheet, "sqluser_edit_change_password.png");
        sheet.hide();
    }
    const auto clerks = users->ItemByName(QStringLiteral("CLERKS"));
    {
        // Item type 2 is a member of a group, and clerks is the group it inherits from.
        frmPPGSQLUser sheet(database, frmPPGSQLUser::ModeNew, 2, users->NewItem(), clerks,
                            &resource);
        SaveTabs(sheet, QStringLiteral("sqluser_new_member"));
    }
    {
        frmPPGSQLUser sheet(database, frmPPGSQLUser::ModeEdit, 0, clerks, nullptr, &resource);
        SaveTabs(sheet, QStringLiteral("sqluser_edit_group"));
    }
    {
        // A copy takes two entries: an empty one to fill and rita as the source of the settings.
        frmPPGSQLUser sheet(database, frmPPGSQLUser::ModeCopy, 0, users->NewItem(), rita,
                            &resource);
        SaveTabs(sheet, QStringLiteral("sqluser_copy"));
    }
    // The list is closed while its session is still open; the simulator stops last, when main
    // leaves its scope.
    users->CloseSQLUsers();
    database->CleanUp();
    return zemwizcommon::shot::allSaved ? 0 : 1;
}
