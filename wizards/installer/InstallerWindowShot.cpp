// Not part of the program: walks the installation wizard's window through the desktop road
// against the simulator and renders every page, the progress and finish pages, the templates
// page with its properties dialog and the creation mode page to PNG files to look at.
// Usage: zeminstallerwindowshot [folder]   (default: the current folder)

#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "platform/win/MsgBox.h"
#include "settings/Document.h"
#include "settings/InstallTemplate.h"
#include "settings/Media.h"
#include "settings/Volumes.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/core/modScripting.h"
#include "wizards/common/WizardShot_p.h"
#include "wizards/common/clsSettings.h"
#include "wizards/installer/Application.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/ctlWPGConfigType.h"
#include "wizards/installer/ctlWPGDesktop1.h"
#include "wizards/installer/ctlWPGInstallMode.h"
#include "wizards/installer/ctlWPGTemplates.h"
#include "wizards/installer/frmMain.h"
#include "wizards/installer/frmPPGInstallationTemplate.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// The simulated server starts with one instance, SALESDB, which is online. The data path takes the
// place of %1, so it must be a folder that exists for as long as the simulator runs.
QByteArray Profile(const QString &indepDataPath)
{
    return QStringLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.10" os="UNIX" sysname="Linux"
          instroot="/opt/zem/7.6.00" indepDataPath="%1" packetSize="32768">
    <instance name="SALESDB" type="OLTP" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)")
        .arg(indepDataPath)
        .toUtf8();
}

using zemwizcommon::shot::Click;

// Showing the widget first matters for the properties dialog, which is rendered without being
// executed. For a window that is already visible the call changes nothing.
void Save(QWidget &widget, const char *name)
{
    widget.show();
    zemwizcommon::shot::Save(widget, name);
}

// Writes a template with every section filled, so that the summary and the properties dialog have
// parameters, volumes and media to show. Only the database name differs between the files made
// with it.
void WriteTemplate(const QString &path, const QString &name)
{
    zemsettings::Document document;
    const auto tpl = document.InstallTemplate();
    tpl->SetDescription(QStringLiteral("Sales department, standard layout"));
    tpl->SetDatabaseName(name);
    tpl->SetZEMUsername(QStringLiteral("ZEM"));
    tpl->SetZEMPassword(QStringLiteral("Zem9pw"));
    tpl->SetDBAUsername(QStringLiteral("DBADMIN"));
    tpl->SetDBAPassword(QStringLiteral("Dba9pw"));
    tpl->SetInstanceType(zemsettings::intInstanceTypeOLTP);
    tpl->SetParamInitMode(zemsettings::intParamInitModeInit);
    tpl->SetInstallMode(zemsettings::intInstallModeInstall);
    tpl->SetAutostartService(true);
    tpl->SetLoadTutorial(true);
    tpl->Parameters()->Add(QStringLiteral("MAXUSERTASKS"), QStringLiteral("20"));
    tpl->Parameters()->Add(QStringLiteral("CACHE_SIZE"), QStringLiteral("2500"));
    // The placeholders are stored as they stand; nothing is expanded while the template is
    // written.
    tpl->Volumes()->Add(zemsettings::intVolumeClassData,
                        QStringLiteral("${INDEPDATA}/${DBNAME}/data/DISKD0001"),
                        zemsettings::intVolumeDeviceTypeFile, 65536);
    tpl->Volumes()->Add(zemsettings::intVolumeClassLog,
                        QStringLiteral("${INDEPDATA}/${DBNAME}/log/DISKL001"),
                        zemsettings::intVolumeDeviceTypeFile, 6400);
    tpl->Media()->Add(QStringLiteral("COMPLETE"), QStringLiteral("/var/backup/sales2/complete"),
                      zemsettings::intMediumDeviceTypeFile,
                      zemsettings::intMediumBackupTypeComplete);
    document.Save(path);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Line buffering makes each message appear at once, even when the output goes to a pipe or a
    // file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    zemwizcommon::shot::SetFolder(argc, argv);
    // These folders are declared before the simulator and the application, so they are removed
    // only after both are destroyed.
    QTemporaryDir indep;
    QTemporaryDir programFolder;
    QTemporaryDir documents;
    QTemporaryDir config; // the wizard's settings file stays out of the user's folder
    // Both variables have to be set before the wizard is built, or it could look up the folders of
    // the user who runs this.
    qputenv("XDG_DOCUMENTS_DIR", documents.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QDir().mkpath(programFolder.path() + QStringLiteral("/Templates"));
    WriteTemplate(programFolder.path() + QStringLiteral("/Templates/Sales.dbi"), QStringLiteral("SALES2"));
    // SALESDB is the instance the simulated profile already holds, so an unattended run from this
    // template meets an existing name.
    WriteTemplate(programFolder.path() + QStringLiteral("/Templates/Sales again.dbi"),
                  QStringLiteral("SALESDB"));
    zemsim::testing::ProcessOptions options;
    options.profileXml = Profile(indep.path());
    zemsim::testing::SimulatorProcess simulator(options);
    // Without a server there is nothing to walk through, so the program ends here with status 1
    // and no pictures.
    if (!simulator.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(simulator.Error()));
        return 1;
    }
    // The port is known only once the simulator has started, and it must be in the environment
    // before the application looks for a server.
    qputenv("ZEM_DEFAULT_PORT", QByteArray::number(simulator.Port()));
    zemviews::modScripting::CreateFileSystem();
    platform::win::ScriptedDialogs dialogs; // no box may stop the walk

    zeminstaller::Application app(programFolder.path());
    // The reader returns an empty optional, so the wizard never waits for standard input.
    app.SetStandardInputReader([] { return std::optional<QString>(); });
    app.SetCommandLine(QString());
    app.ShowForm();
    zeminstaller::frmMain *form = app.Form();
    zempagehost::Framework *frame = app.Framework();
    Save(*form, "window_01_welcome.png");
    Click(frame, zempagehost::wbtNext);
    Save(*form, "window_02_configtype.png");
    Click(frame, zempagehost::wbtNext);
    // The cast is unchecked: page 3 has to be the desktop page. The fields are filled before the
    // picture is taken, so that it shows a completed page and the following Next has its input.
    auto *desktop = static_cast<zeminstaller::ctlWPGDesktop1 *>(form->Page(3));
    desktop->txtDatabase->setText(QStringLiteral("MYSHOP"));
    desktop->txtDBAPassword->setText(QStringLiteral("Dba7pw"));
    desktop->txtDBAConfirm->setText(QStringLiteral("Dba7pw"));
    Save(*form, "window_03_desktop_name.png");
    Click(frame, zempagehost::wbtNext);
    Save(*form, "window_04_desktop_folders.png");
    Click(frame, zempagehost::wbtNext);
    Save(*form, "window_22_summary.png");
    // The run takes place inside the click on the user button further down, and the finish page is
    // up when that click returns. The progress page can therefore be caught only from a handler of
    // the announcements. The flag keeps the first matching moment and stops later announcements
    // from overwriting the picture.
    bool progressSaved = false;
    QObject::connect(app.Data(), &zeminstaller::Wizard::InstallStateChange, form,
                     [&](QString &text, bool &) {
                         if (!progressSaved && text.startsWith(u"Loading system tables")) {
                             progressSaved = true;
                             Save(*form, "window_23_progress.png");
                         }
                     });
    // The handler must be connected before this click, which starts the creation of the instance.
    Click(frame, zempagehost::wbtUser);
    Save(*form, "window_24_finish.png");
    form->close();

    // The template road: the templates page, its properties dialog and an unattended run that
    // meets an instance of the same name.
    app.SetCommandLine(QString());
    // Without the welcome page the wizard opens on the configuration type page, so this road needs
    // one Next less than the first.
    app.Settings()->SetShowWelcome(false);
    app.ShowForm();
    // Window and frame are fetched again after the second ShowForm, so that nothing below relies
    // on pointers from the first passage.
    form = app.Form();
    frame = app.Framework();
    auto *type = static_cast<zeminstaller::ctlWPGConfigType *>(form->Page(2));
    type->optType[2]->setChecked(true);
    Click(frame, zempagehost::wbtNext);
    Save(*form, "window_06_templates.png");
    auto *templates = form->pgcTemplates;
    // Stands in for the modal dialog, which would block the walk until somebody closed it. It
    // fills a dialog, renders it and returns false, the same answer EditTemplate gives after
    // Cancel, so the template file is left alone.
    templates->SetPropertiesDialog([&app](const QString &name, zemsettings::InstallTemplate *tpl) {
        zeminstaller::frmPPGInstallationTemplate dialog(app.Resource());
        dialog.FillFor(name, tpl);
        Save(dialog, "dialog_template_properties.png");
        return false;
    });
    // Button 5 opens the properties, so the replacement above has to be installed by now.
    templates->tbrTemplates_ButtonClick(5);
    // The second template names an instance that exists: the unattended run refuses it.
    templates->lvwTemplates->setCurrentRow(0);
    // A click, unlike setChecked, also emits the clicked signal, as it would for a user. With the
    // box checked the run starts from the user button and not from Next.
    templates->chkUnattended->click();
    Click(frame, zempagehost::wbtUser);
    Save(*form, "window_23_progress_refused.png");
    // After a refusal Back is enabled and leads to the templates page again.
    Click(frame, zempagehost::wbtBack);

    // The creation mode page, reached directly.
    frame->ShowPage(20);
    Save(*form, "window_20_creationmode.png");
    form->close();
    // The status tells a calling script whether the pictures were written: 0 when the shared flag
    // is still true, otherwise 1.
    return zemwizcommon::shot::allSaved ? 0 : 1;
}
