// Not part of the engine: renders the custom road's pages (name, installations, operator,
// parameter mode and source, instance type, parameters, volumes) in a wizard frame to PNG
// files to look at, against the simulator. Usage: zeminstallerpages2shot [folder]

#include "assets/Resource.h"
#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "controls/pagehost/Pages.h"
#include "objects/session/Version.h"
#include "settings/InstallTemplate.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/core/modScripting.h"
#include "wizards/installer/Wizard.h"
#include "wizards/installer/ctlWPGAuthorization.h"
#include "wizards/installer/ctlWPGInstallations.h"
#include "wizards/installer/ctlWPGInstanceType.h"
#include "wizards/installer/ctlWPGName.h"
#include "wizards/installer/ctlWPGParamInitMode.h"
#include "wizards/installer/ctlWPGParameters.h"
#include "wizards/installer/ctlWPGParamsFromDB.h"
#include "wizards/installer/ctlWPGVolumes.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

QByteArray Profile(const QString &indepDataPath)
{
    return QStringLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.10" os="UNIX" instroot="/opt/zem/7.6.00"
          indepDataPath="%1" packetSize="32768"
          installations="7.5.00.31 /opt/zem/7.5.00;7.4.04.01 /opt/zem/7.4.04;7.0.05.10 /opt/zem/7.0">
    <operator name="root" password="rootpw"/>
    <instance name="SALESDB" type="OLTP" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="HR" type="OLTP" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
    <instance name="ARCHIVE" type="OLTP" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)")
        .arg(indepDataPath)
        .toUtf8();
}

// One page in a frame of its own: the frame shows it, then the page fills the frame's texts.
struct Frame
{
    explicit Frame(const zemassets::Resource &resource)
    {
        // A fixed size gives the pictures the same dimensions from run to run.
        framework.resize(600, 440);
        framework.SetHeaderImage(resource.ImageHeader());
    }
    // Puts the page into the frame, shows the frame and only then lets the page fill itself.
    // Events are processed before and after, so layout and painting have caught up when the caller
    // takes the picture. Returns false when the page set cancel, which callers use to skip the
    // picture.
    bool Show(zemwizcommon::WizardPage *page, const std::function<void(bool &)> &showPage)
    {
        framework.Pages()->Add(page, zempagehost::wptInterior);
        framework.show();
        QApplication::processEvents();
        bool cancel = false;
        showPage(cancel);
        if (cancel)
            std::fprintf(stderr, "a page refused to show\n");
        QApplication::processEvents();
        return !cancel;
    }
    zempagehost::Framework framework;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // With line buffering a redirected output also gets its "wrote" line as soon as a picture is
    // done, not in one block at the end.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    // Both folders are declared before the simulator and the wizard, so they are removed after
    // these two have been destroyed.
    QTemporaryDir indep;
    QTemporaryDir programFolder;
    zemsim::testing::ProcessOptions options;
    options.profileXml = Profile(indep.path());
    zemsim::testing::SimulatorProcess simulator(options);
    if (!simulator.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(simulator.Error()));
        return 1;
    }
    // The port is known only once the simulator has started, and it has to be in the environment
    // before the wizard first contacts the local server.
    qputenv("ZEM_DEFAULT_PORT", QByteArray::number(simulator.Port()));
    zemviews::modScripting::CreateFileSystem();
    zemassets::Resource resource;
    bool allSaved = true;
    // Renders the frame into a file. A failure is remembered in allSaved and turns the exit code
    // to 1, but the remaining pictures are still tried.
    auto save = [&](Frame &frame, const char *name) {
        const QString path = folder.filePath(QString::fromLatin1(name));
        const bool saved = frame.framework.grab().save(path);
        std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
        allSaved &= saved;
    };

    zeminstaller::Wizard wizard;
    wizard.SetProgramFolder(programFolder.path());
    // The type is chosen before InitInstallation, which prepares the template that the pages below
    // read.
    wizard.SetConfigType(zeminstaller::configTypeCustom);
    wizard.InitInstallation();
    const auto tpl = wizard.Template();
    {
        Frame frame(resource);
        // The frame's widget is the page's parent, so the page is deleted with the frame at the
        // end of the block.
        auto *page = new zeminstaller::ctlWPGName(&frame.framework, &wizard, &frame.framework);
        // A fixed answer keeps the encryption box the same on machines with and without encryption
        // support.
        page->SetEncryptionQuery([](bool &available) {
            available = true;
            return true;
        });
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        save(frame, "page_name.png");
        // Filled in directly to show the state for a remote server. Next is not called here, so
        // none of this reaches the template.
        page->txtServerName->setText(QStringLiteral("dbhost01.example.com"));
        page->txtPort->setText(QStringLiteral("7210"));
        page->txtServerUser->setText(QStringLiteral("root"));
        page->txtServerPassword->setText(QStringLiteral("rootpw"));
        save(frame, "page_name_remote.png");
    }
    {
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGInstallations(&frame.framework, &wizard, &frame.framework);
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        save(frame, "page_installations.png");
    }
    {
        // Without an operator in the template the page fills in its default name.
        tpl->SetZEMUsername(QString());
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGAuthorization(&frame.framework, &wizard, &frame.framework);
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        page->txtZEMPassword->setText(QStringLiteral("zempw"));
        page->txtZEMConfirm->setText(QStringLiteral("zempw"));
        save(frame, "page_authorization.png");
        bool cancel = false;
        // Next writes the operator into the template, where the parameters page needs it to create
        // the instance.
        page->NextClick(cancel);
    }
    {
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGParamInitMode(&frame.framework, &wizard, &frame.framework);
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        save(frame, "page_paraminit.png");
    }
    {
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGParamsFromDB(&frame.framework, &wizard, &frame.framework);
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        save(frame, "page_paramsfromdb.png");
    }
    for (const auto &[version, name] : {std::pair{"7.6.00.10", "page_instancetype.png"},
                                        std::pair{"7.4.04.01", "page_instancetype74.png"}}) {
        tpl->Version()->SetText(QString::fromLatin1(version));
        wizard.SetInitInstanceType(false);
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGInstanceType(&frame.framework, &wizard, &frame.framework);
        frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); });
        save(frame, name);
    }
    tpl->Version()->SetText(QStringLiteral("7.6.00.10"));
    tpl->SetInstallPath(QStringLiteral("/opt/zem/7.6.00"));
    tpl->SetDatabaseName(QStringLiteral("QUENZ1"));
    {
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGParameters(&frame.framework, &wizard, &resource,
                                                        &frame.framework);
        // Init and CleanUp frame the use of this page: Init comes before the first showing, and
        // CleanUp runs while the frame and the wizard still exist.
        page->Init();
        if (frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); }))
            save(frame, "page_parameters.png");
        bool cancel = false;
        // Next closes the parameter session, as in the normal walk through the wizard, before the
        // volumes page opens its own view of the configuration.
        page->NextClick(cancel);
        page->CleanUp();
    }
    {
        Frame frame(resource);
        auto *page = new zeminstaller::ctlWPGVolumes(&frame.framework, &wizard, &resource,
                                                     &frame.framework);
        page->Init();
        if (frame.Show(page, [&](bool &cancel) { page->ShowPage(cancel); }))
            save(frame, "page_volumes.png");
        page->CleanUp();
    }
    // Logs off while the simulator is still running, as it ends with the scope.
    wizard.DisconnectDatabase();
    qunsetenv("ZEM_DEFAULT_PORT");
    return allSaved ? 0 : 1;
}
