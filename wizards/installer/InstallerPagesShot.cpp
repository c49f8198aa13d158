// Not part of the engine: renders the installation pages, the shared connect and state pages
// and the backup template dialog in a wizard frame to PNG files to look at, against the
// simulator. Usage: zeminstallerpagesshot [folder]   (default: the current folder)

#include "assets/Resource.h"
#include "controls/pagehost/Framework.h"
#include "controls/pagehost/Pages.h"
#include "controls/pagehost/PageHostConstants.h"
#include "objects/session/Database.h"
#include "settings/InstallTemplate.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/core/modScripting.h"
#include "wizards/common/ctlWPGConnect.h"
#include "wizards/common/ctlWPGDBState.h"
#include "wizards/installer/InstallerConnect.h"
#include "wizards/installer/InstallerState.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/ctlWPGAdvanced.h"
#include "wizards/installer/ctlWPGConfigType.h"
#include "wizards/installer/ctlWPGDesktop1.h"
#include "wizards/installer/ctlWPGDesktop2.h"
#include "wizards/installer/ctlWPGMedia.h"
#include "wizards/installer/ctlWPGReinstall.h"
#include "wizards/installer/ctlWPGSettings.h"
#include "wizards/installer/ctlWPGSummary.h"
#include "wizards/installer/frmMedia.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Starts a simulator, leads one shared Wizard through the installer pages and grabs each page, in
// a Frame of its own, to an image. The profile built here describes a server with one online
// instance, SALESDB, whose operator and media names the later blocks rely on. The blocks depend on
// their order: InitInstallation fills the template that the desktop pages and the summary show,
// then the same template is pointed at SALESDB, and the connect page opens the session that the
// wizard holds for the pages and the dialog after it.
QByteArray Profile(const QString &indepDataPath)
{
    return QStringLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.10" os="UNIX" instroot="/opt/zem/7.6.00"
          indepDataPath="%1" packetSize="32768">
    <instance name="SALESDB" type="OLTP" state="ONLINE" dataPages="6400">
      <operator name="dbm" password="dbm"/>
      <medium name="COMPLETE" location="/var/backup/sales/complete" size="2560"/>
      <medium name="LOGS" location="/var/backup/sales/log" type="LOG"/>
      <medium name="NIGHTLY" location="/var/backup/sales/nightly" type="PAGES"/>
    </instance>
  </server>
</zemsim>)")
        .arg(indepDataPath)
        .toUtf8();
}

// Showing the widget and running the event loop once lets pending layout and posted updates finish
// before the grab. The image format follows from the suffix of the path, and QPixmap::save creates
// no folder, so a missing target folder ends in false.
bool Save(QWidget &widget, const QString &path)
{
    widget.show();
    QApplication::processEvents();
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// One page in a frame of its own: the frame shows it, then the page fills the frame's texts.
struct Frame
{
    explicit Frame(const zemassets::Resource &resource)
    {
        framework.resize(600, 440);
        framework.SetHeaderImage(resource.ImageHeader());
    }
    // The page joins the framework first, because its ShowPage writes titles and button states
    // there. The call comes in as a function since the signatures differ: the media page takes a
    // flag before cancel.
    void Show(zemwizcommon::WizardPage *page, const std::function<void(bool &)> &showPage)
    {
        framework.Pages()->Add(page, zempagehost::wptInterior);
        bool cancel = false;
        showPage(cancel);
        // A refusal is only reported: the frame is still shown and can be saved, and the exit code
        // does not change.
        if (cancel)
            std::fprintf(stderr, "a page refused to show\n");
        framework.show();
        QApplication::processEvents();
    }
    zempagehost::Framework framework;
};

} // namespace

// Returns 1 if the simulator does not start, the connect page gets no session or an image could
// not be written, otherwise 0.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Line buffering keeps the "wrote" lines in step with stderr when stdout is a pipe, which
    // would otherwise be buffered in blocks.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    // Both folders are declared before the simulator, so they are destroyed after it and its data
    // path exists for as long as it runs.
    QTemporaryDir indep;
    QTemporaryDir programFolder;
    zemsim::testing::ProcessOptions options;
    options.profileXml = Profile(indep.path());
    zemsim::testing::SimulatorProcess simulator(options);
    if (!simulator.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(simulator.Error()));
        return 1;
    }
    // Until the template gets the simulator's address further down, this variable is the one place
    // where its port is handed on, so it is set before the wizard exists.
    qputenv("ZEM_DEFAULT_PORT", QByteArray::number(simulator.Port()));
    zemviews::modScripting::CreateFileSystem();
    zemassets::Resource resource;
    bool allSaved = true;
    // Save stands on the right of &=, so it runs even after an earlier failure: one bad image does
    // not stop the others, but the result stays false.
    auto save = [&](Frame &frame, const char *name) {
        allSaved &= Save(frame.framework, folder.filePath(QString::fromLatin1(name)));
    };

    zeminstaller::Wizard wizard;
    wizard.SetProgramFolder(programFolder.path());
    wizard.SetConfigType(zeminstaller::configTypeDesktop);
    wizard.InitInstallation();
    {
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGConfigType(&frame.framework, &wizard, &frame.framework);
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        save(frame, "page_configtype.png");
    }
    {
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGDesktop1(&frame.framework, &wizard, &frame.framework);
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        page->txtDBAPassword->setText(QStringLiteral("secret"));
        save(frame, "page_desktop1.png");
    }
    {
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGDesktop2(&frame.framework, &wizard, &frame.framework);
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        save(frame, "page_desktop2.png");
    }
    {
        // The password typed into the first desktop page stayed in its text box, as NextClick was
        // not called there. The summary reads the template, so it is set here directly.
        wizard.Template()->SetDBAPassword(QStringLiteral("secret"));
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGSummary(&frame.framework, &wizard, &resource, &frame.framework);
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        save(frame, "page_summary.png");
    }

    // The custom road on an existing instance.
    const auto tpl = wizard.Template();
    tpl->SetServerName(simulator.Address());
    // Instance, operator and password must match the profile above, or the connect page's
    // NextClick sets cancel and the run ends.
    tpl->SetDatabaseName(QStringLiteral("SALESDB"));
    tpl->SetZEMUsername(QStringLiteral("dbm"));
    tpl->SetZEMPassword(QStringLiteral("dbm"));
    zeminstaller::InstallerConnect connectTarget(&wizard);
    {
        Frame frame(resource);
        auto *page = new zemwizcommon::ctlWPGConnect(&frame.framework, &connectTarget, &frame.framework);
        // Replaces the page's own query before ShowPage: the out parameter says that encryption is
        // available, the return value that the query worked.
        page->SetEncryptionQuery([](bool &available) {
            available = true;
            return true;
        });
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        save(frame, "page_connect.png");
        bool cancel = false;
        // The image is already taken; this call is made for its effect, the session that the pages
        // below work on.
        page->NextClick(cancel);
        if (cancel) {
            std::fprintf(stderr, "no session\n");
            return 1;
        }
    }
    wizard.SetInstallType(zeminstaller::installTypeInitialize);
    {
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGReinstall(&frame.framework, &wizard, &resource, &frame.framework);
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        save(frame, "page_reinstall.png");
    }
    {
        tpl->SetSYSUsername(QStringLiteral("root"));
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGAdvanced(&frame.framework, &wizard, &frame.framework);
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        save(frame, "page_advanced.png");
    }
    zeminstaller::InstallerState stateRule(&wizard);
    {
        Frame frame(resource);
        auto *page = new zemwizcommon::ctlWPGDBState(&frame.framework, &stateRule, &resource,
                                                     nullptr, &frame.framework);
        page->Init();
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        save(frame, "page_dbstate.png");
        // CleanUp pairs with Init and runs while the page and its frame still exist.
        page->CleanUp();
    }
    {
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGMedia(&frame.framework, &wizard, &resource, &frame.framework);
        page->Init();
        frame.Show(page, [&](bool &cancel) { page->ShowPage(true, cancel); });
        save(frame, "page_media.png");
        page->CleanUp();
    }
    {
        // Overwrite mode and automatic log backup exclude each other on the settings page, so one
        // is on and the other off. Both media names come from the profile.
        tpl->SetAutoLogBackup(true);
        tpl->SetLogOverwriteMode(false);
        tpl->SetAutoLogDataMediumName(QStringLiteral("COMPLETE"));
        tpl->SetAutoLogLogMediumName(QStringLiteral("LOGS"));
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGSettings(&frame.framework, &wizard, &resource, &frame.framework);
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        save(frame, "page_settings.png");
    }
    {
        zeminstaller::frmMedia dialog(&resource);
        // Taken once the dialog runs modally.
        QTimer poll;
        // GetMedium blocks until the dialog closes, so the picture has to be taken from inside its
        // event loop. The timer looks every 10 ms whether the dialog has become the active modal
        // widget.
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
            if (QApplication::activeModalWidget() != &dialog)
                return;
            // Stop before saving: Save processes events, and a further timeout would enter this
            // handler again.
            poll.stop();
            allSaved &= Save(dialog, folder.filePath(QStringLiteral("frmMedia.png")));
            // Ends the modal loop; without it GetMedium would wait for a user.
            dialog.reject();
        });
        poll.start(10);
        std::shared_ptr<zemobjects::Medium> medium;
        dialog.GetMedium(wizard.Database(), 1,
                         QStringLiteral("Create/Select a backup template for initial complete "
                                        "data backup."),
                         medium);
    }
    qunsetenv("ZEM_DEFAULT_PORT");
    return allSaved ? 0 : 1;
}
