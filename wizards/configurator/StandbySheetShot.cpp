// Not part of the program: renders the standby instance property sheet of the configuration
// wizard, both tabs for a new standby and the General tab of a configured one, to PNG files.
// Usage: zemstandbysheetshot [folder]   (default: the current folder)

#include "assets/Resource.h"
#include "objects/session/Database.h"
#include "simulator/testing/SimulatorProcess.h"
#include "wizards/common/WizardShot_p.h"
#include "wizards/configurator/pages/frmPPGStandby.h"

#include <QApplication>
#include <QTabWidget>

#include <cstdio>
#include <memory>

namespace {

// A server on Windows, so that the sheet shows its Extended tab.
const QByteArray Profile = QByteArrayLiteral(R"(<zemsim>
  <server name="hsshost" release="7.6.00.12" os="WIN32">
    <instance name="HSSDB" state="ONLINE"><operator name="dbm" password="dbm"/>
      <hotstandby official="HSVIRT" current="127.0.0.1" storageDll="libhsstorage">
        <node number="1" name="127.0.0.1" state="ONLINE"/>
        <node number="2" name="hssnode2" delay="30" state="STANDBY"/>
      </hotstandby>
    </instance>
  </server>
</zemsim>)");

using zemwizcommon::shot::Save;

} // namespace

// Starts a simulator with the profile above, opens a session on its instance and saves three
// pictures of the sheet. The exit code is 1 when the simulator or the session fails or a picture
// was not saved, otherwise 0.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Line buffering brings out each finished line at once, even when the output goes to a pipe or
    // a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    zemwizcommon::shot::SetFolder(argc, argv);
    zemsim::testing::ProcessOptions options;
    options.profileXml = Profile;
    zemsim::testing::SimulatorProcess simulator(options);
    if (!simulator.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(simulator.Error()));
        return 1;
    }
    auto database = std::make_shared<zemobjects::Database>();
    // The address comes from the running simulator, so this has to follow its start. User and
    // password are given as one text, parted by a comma.
    database->SetServername(simulator.Address());
    database->SetDatabaseName(QStringLiteral("HSSDB"));
    database->SetUserName(QStringLiteral("dbm,dbm"));
    if (!database->OpenSession()) {
        std::fprintf(stderr, "cannot connect to HSSDB\n");
        return 1;
    }
    zemassets::Resource resource;
    {
        // Sample entries for a new standby; nothing is sent for them, they only fill the fields.
        const zemconfigurator::StandbyValues values{QStringLiteral("hssnode3"),
                                                    QStringLiteral("dbm"),
                                                    QStringLiteral("dbm"),
                                                    QStringLiteral("C:\\Program Files\\zem\\7.6"),
                                                    60,
                                                    true};
        zemconfigurator::frmPPGStandby sheet(database, false, values, nullptr, &resource);
        sheet.show();
        Save(sheet, "standby_sheet_general.png");
        // Index 1 is the Extended tab, which is there because the profile names a Windows server.
        sheet.Tabs()->setCurrentIndex(1);
        Save(sheet, "standby_sheet_extended.png");
    }
    {
        // A configured standby has no login or path to show. Name and delay match node 2 of the
        // profile.
        const zemconfigurator::StandbyValues values{QStringLiteral("hssnode2"), {}, {}, {}, 30,
                                                    false};
        zemconfigurator::frmPPGStandby sheet(database, true, values, nullptr, &resource);
        sheet.show();
        Save(sheet, "standby_sheet_configured.png");
    }
    // The session is ended while the simulator still runs; it is destroyed only when main returns.
    database->CleanUp();
    return zemwizcommon::shot::allSaved ? 0 : 1;
}
