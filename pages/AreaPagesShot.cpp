// Not part of the library: renders the parameter, data area, log area and analyzer pages,
// filled from the simulator, and the analyzer's dialogs to PNG files to look at.
// Usage: zeminfopagesshot [folder]   (default: the current folder; QT_SCALE_FACTOR picks the scale)

#include "assets/Resource.h"
#include "objects/configuration/DBAnalyzer.h"
#include "objects/configuration/Parameter.h"
#include "objects/configuration/Parameters.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "pages/Browser.h"
#include "pages/PageDBAnalyzer.h"
#include "pages/PageDataArea.h"
#include "pages/PageLogArea.h"
#include "pages/PageParameter.h"
#include "pages/PageParameters.h"
#include "pages/PagesTesting_p.h"
#include "pages/frmDBAnalyzerDelete.h"
#include "pages/frmDBAnalyzerStart.h"
#include "platform/html/HtmlView.h"
#include "simulator/testing/SimulatorProcess.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

#include <cstdio>

namespace {

// The volumes add up to the area totals: 25600 + 25600 + 12800 = 64000 data pages, and the one log
// volume holds the 20000 log pages. Change a size and its total together. The instance name and
// the operator must also match the name and the login that main gives the database.
const QByteArray Profile = R"(<zemsim>
  <server name="dbhost" release="7.6.00.12" os="UNIX" instroot="/opt/zem/7.6.00">
    <instance name="PRODDB" state="ONLINE" maxDataVolumes="8" maxLogVolumes="2" analyzer="RUNNING"
              dataAreaPages="64000" logAreaPages="20000" usedLogPages="5200">
      <operator name="dbm" password="dbm"/>
      <volume class="DATA" number="1" location="/var/opt/zem/data/PRODDB/DISKD0001" size="25600" used="8525"/>
      <volume class="DATA" number="2" location="/var/opt/zem/data/PRODDB/DISKD0002" size="25600" used="6000"/>
      <volume class="DATA" number="3" location="/var/opt/zem/data/PRODDB/DISKD0003" size="12800" used="320"/>
      <volume class="LOG" number="1" location="/var/opt/zem/log/PRODDB/DISKL001" size="20000"/>
    </instance>
  </server>
</zemsim>)";

// Only goes into the file names. Qt reads QT_SCALE_FACTOR itself and does the scaling.
QString g_scale;
QDir g_folder;

// Events are processed between showing and grabbing, so that pending layout and loading work
// reaches the picture. The result is false when the PNG could not be written, for example because
// the folder does not exist; no folder is created here.
bool Save(QWidget &widget, const QString &name)
{
    widget.show();
    QApplication::processEvents();
    // With the name "parameter" and the scale 1.5 this gives parameter-x1.5.png. A file of that
    // name from an earlier run is replaced.
    const QString path = g_folder.filePath(QStringLiteral("%1-x%2.png").arg(name, g_scale));
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// Works on any element with an id, not just tabs. The pane has to be the visible one, because the
// browser ignores clicks from panes behind it. Events are processed once afterwards, so that what
// the click queued can run before the next picture.
void ClickTab(zempages::Browser &browser, int pane, const QString &id)
{
    browser.WBR(pane)->Document()->Item(id).Click();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    g_folder = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    g_scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    zemassets::Resource resource;
    // Declared before the browser, so it is destroyed after the control that loads files from its
    // path.
    zempages::testing::TemplateFolder templates;
    bool allSaved = true;

    zemsim::testing::ProcessOptions options;
    options.profileXml = Profile;
    zemsim::testing::SimulatorProcess simulator(options);
    if (!simulator.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(simulator.Error()));
        return 1;
    }
    auto database = std::make_shared<zemobjects::Database>();
    // Address and database name are joined by a colon; the login below is user and password joined
    // by a comma.
    database->SetName(simulator.Address() + QStringLiteral(":PRODDB"));
    database->SetUserName(QStringLiteral("dbm,dbm"));
    if (!database->OpenSession(true)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(database->LastError()->Text()));
        return 1;
    }
    // MAXUSERTASKS is written twice, to 80 with a comment and then to 100 without one, with
    // CACHE_SIZE in between. The changes come before the parameter pages are shown, which picture
    // them.
    database->Parameters()->Item(QStringLiteral("MAXUSERTASKS"))->PutDirect(QStringLiteral("80"), QStringLiteral("more users at month end"));
    database->Parameters()->Item(QStringLiteral("CACHE_SIZE"))->PutDirect(QStringLiteral("20000"), QString());
    database->Parameters()->Item(QStringLiteral("MAXUSERTASKS"))->PutDirect(QStringLiteral("100"), QString());

    zempages::Browser browser;
    browser.SetResource(&resource);
    browser.SetHTMLPath(templates.Path());
    browser.SetPreferredUnit(1);
    browser.resize(820, 560);
    browser.show();

    browser.PageDataArea()->Show(database);
    // The &= calls Save even after an earlier failure, so one picture that cannot be written does
    // not stop the others; it only turns the exit code into 1.
    allSaved &= Save(browser, QStringLiteral("dataarea-volumes"));
    const char *dataTabs[] = {"settings", "usage", "io"};
    // The volumes picture above shows the page as it opens, so the loop starts at tab 1. The names
    // start at index 0: tbsTab1DataArea gives dataarea-settings.
    for (int tab = 1; tab <= 3; ++tab) {
        ClickTab(browser, 1, QStringLiteral("tbsTab%1DataArea").arg(tab));
        allSaved &= Save(browser, QStringLiteral("dataarea-%1").arg(QString::fromLatin1(dataTabs[tab - 1])));
    }
    browser.PageLogArea()->Show(database);
    allSaved &= Save(browser, QStringLiteral("logarea-volumes"));
    const char *logTabs[] = {"settings", "usage", "io", "activity"};
    for (int tab = 1; tab <= 4; ++tab) {
        ClickTab(browser, 1, QStringLiteral("tbsTab%1LogArea").arg(tab));
        allSaved &= Save(browser, QStringLiteral("logarea-%1").arg(QString::fromLatin1(logTabs[tab - 1])));
    }

    browser.PageParameters()->Show(database);
    // This id and PARAMMAXUSERTASKS below end in the name of the parameter changed above, so they
    // have to follow if another parameter is used there.
    ClickTab(browser, 1, QStringLiteral("PHISTMAXUSERTASKS"));
    allSaved &= Save(browser, QStringLiteral("parameters-general"));
    ClickTab(browser, 1, QStringLiteral("tbsTab3Parameters"));
    allSaved &= Save(browser, QStringLiteral("parameters-history"));
    ClickTab(browser, 1, QStringLiteral("PARAMMAXUSERTASKS"));
    allSaved &= Save(browser, QStringLiteral("parameter"));

    // A fresh start writes today's protocol set.
    database->DBAnalyzer()->StopIt();
    database->DBAnalyzer()->StartIt(60, 0, QStringLiteral("dbanalyzer.cfg"), true, false);
    browser.PageDBAnalyzer()->Show(database);
    allSaved &= Save(browser, QStringLiteral("dbanalyzer"));

    {
        // One dialog gives two pictures, first as it opens and then with its fields filled. The
        // block destroys it before the next dialog is made.
        zempages::frmDBAnalyzerStart dialog;
        allSaved &= Save(dialog, QStringLiteral("dbanalyzer-start"));
        dialog.IntervalBox()->setText(QStringLiteral("60"));
        dialog.NumberBox()->setText(QStringLiteral("10"));
        dialog.ConfigBox()->setText(QStringLiteral("dbanalyzer.cfg"));
        dialog.ReconnectBox()->setChecked(true);
        allSaved &= Save(dialog, QStringLiteral("dbanalyzer-start-filled"));
    }
    {
        zempages::frmDBAnalyzerDelete dialog;
        dialog.Prepare(QDate(2026, 12, 17));
        allSaved &= Save(dialog, QStringLiteral("dbanalyzer-delete"));
    }
    // The order matters: the pages let go while the database object still exists, and the database
    // is cleaned up while the simulator still runs.
    browser.CleanUp();
    database->CleanUp();
    simulator.Stop();
    return allSaved ? 0 : 1;
}
