// Not part of the program: renders the dialogs the main window opens for an instance, with
// instances served by a simulator, to PNGs in a folder to look at.
// Usage: zeminstancedialogsshot <folder>   (QT_SCALE_FACTOR=2 for the scale 2 shots)

#include "assets/Resource.h"
#include "client/app/frmAutoExtend.h"
#include "client/app/frmAutoLog.h"
#include "client/app/frmAutoUpdStat.h"
#include "client/app/frmDBProperties.h"
#include "client/app/frmDrop.h"
#include "client/app/frmFolderName.h"
#include "client/app/frmFolderProperties.h"
#include "client/app/frmRegister.h"
#include "client/app/frmServerProperties.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Server.h"
#include "settings/Servers.h"
#include "client/app/frmLoadSysTabs.h"
#include "client/app/frmOptions.h"
#include "settings/Authorizations.h"
#include "settings/Configuration.h"
#include "settings/Document.h"
#include "settings/Items.h"
#include "settings/Node.h"
#include "settings/Nodes.h"
#include "settings/Settings.h"
#include "settings/Tree.h"
#include "client/app/frmSnapshot.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/core/modGlobal.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QTabWidget>
#include <QPushButton>
#include <QTreeWidgetItem>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// PRODDB is online and has backup media and a history, so its dialogs have something to list.
// WAREHOUSE has an older release, is in the ADMIN state and has no media, which gives the shots of
// the restricted cases.
const char Profile[] = R"(<zemsim>
  <server name="localhost" release="7.6.00.12" instroot="/opt/zem/7.6.00">
    <instance name="PRODDB" state="ONLINE"><operator name="dbm" password="dbm"/>
      <medium name="DATA" location="/var/opt/zem/backup/data">
        <label file="1" label="DAT_000000001" pages="25000"/>
      </medium>
      <medium name="LOGS" location="/var/opt/zem/backup/log" type="AUTO"/>
      <medium name="LOGARCHIVE" location="/mnt/archive/prod/log" type="AUTO"/>
      <history date="20240131120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE WARM" stamp1="2024-01-29 22:00:00" stop="2024-01-29 22:14:00" page="1000" medium="DATA" size="25000">
          <medium name="DATA" location="/var/opt/zem/backup/data"/>
        </entry>
      </history>
    </instance>
    <instance name="WAREHOUSE" release="7.5.00.18" instroot="/opt/zem/7.5.00" state="ADMIN"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)";

// Writes widgets to PNG files in one folder and remembers whether all of them could be written.
class Shots
{
public:
    explicit Shots(QString folder)
        : m_folder(std::move(folder))
    {}
    // Goes to false at the first file that cannot be written and is never set back. The remaining
    // shots are still taken, and main turns the flag into the exit code.
    bool ok = true;

    void Save(QWidget &widget, const QString &name)
    {
        widget.show();
        // Only dialogs are fitted to their contents; another kind of widget keeps the size it has.
        if (qobject_cast<QDialog *>(&widget))
            widget.adjustSize();
        // Layout and painting wait for events, so they are handled before the picture is taken.
        QApplication::processEvents();
        const QString path = QDir(m_folder).filePath(name);
        if (!widget.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ok = false;
        }
        // Only hidden, not closed: the widget belongs to the caller, who may change it and save it
        // again, as the loops over the tabs do.
        widget.hide();
    }

private:
    QString m_folder;
};

// Opens a session on one simulated instance. A failed logon is only reported on stderr: the object
// is returned all the same and is never null, so the shots go on without a session.
std::shared_ptr<zemobjects::Database> Connect(const QString &address, const QString &name)
{
    auto database = std::make_shared<zemobjects::Database>();
    // The full name is the simulator's address, a colon and the instance name.
    database->SetName(address + u':' + name);
    // User and password in one text, separated by a comma; they match the operator that the
    // profile defines for both instances.
    database->SetUserName(QStringLiteral("dbm,dbm"));
    if (!database->OpenSession(true))
        std::fprintf(stderr, "%s: %s\n", qPrintable(name),
                     qPrintable(database->LastError()->Text()));
    return database;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zeminstancedialogsshot <folder>\n");
        // Wrong usage ends with 2, whereas a simulator that does not start or a picture that
        // cannot be written ends with 1.
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders as well, and an existing folder is fine. If it fails, the
    // first Save reports it.
    QDir().mkpath(folder);
    zemassets::Resource resource;
    // The global keeps a pointer to a local of main, so it is set before the first dialog is made
    // and cleared again before main returns.
    zemviews::modGlobal::SetResource(&resource);
    Shots shots(folder);

    zemsim::testing::ProcessOptions options;
    options.profileXml = QByteArray(Profile);
    zemsim::testing::SimulatorProcess sim(options);
    // Has to succeed before anything connects, as the address for the sessions comes from the
    // running simulator.
    if (!sim.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.Error()));
        return 1;
    }
    const auto prod = Connect(sim.Address(), QStringLiteral("PRODDB"));
    const auto warehouse = Connect(sim.Address(), QStringLiteral("WAREHOUSE"));

    {
        // Each group of dialogs has a block of its own, so the dialogs are gone before the next
        // group starts. The sessions and the simulator are shared, so a change made in one block
        // remains for the later ones.
        zemclient::frmAutoExtend dialog;
        dialog.Prepare(prod.get());
        shots.Save(dialog, QStringLiteral("autoextend-off.png"));
    }
    {
        // This dialog is never shown. Its OK applies the setting to the instance, and a new dialog
        // then has to read the changed state for the second picture.
        zemclient::frmAutoExtend on;
        on.Prepare(prod.get());
        on.cmdOK->click();
        zemclient::frmAutoExtend dialog;
        dialog.Prepare(prod.get());
        shots.Save(dialog, QStringLiteral("autoextend-on.png"));
    }
    {
        zemclient::frmAutoUpdStat dialog;
        dialog.Prepare(prod.get());
        shots.Save(dialog, QStringLiteral("autoupdstat.png"));
    }
    {
        // The choice is shown for the instance in the ADMIN state, the creation for the one that
        // is online.
        zemclient::frmSnapshot dialog;
        dialog.Prepare(warehouse.get(), zemclient::frmSnapshot::ActionChoose);
        shots.Save(dialog, QStringLiteral("snapshot-choose.png"));
        zemclient::frmSnapshot create;
        create.Prepare(prod.get(), zemclient::frmSnapshot::ActionCreate);
        shots.Save(create, QStringLiteral("snapshot-create.png"));
    }

    {
        zemclient::frmAutoLog off;
        off.Prepare(prod, 1);
        shots.Save(off, QStringLiteral("autolog-off.png"));
        // Save has hidden the dialog, but click still works on its button. The order matters: the
        // picture of the off state must be taken before OK changes the instance.
        off.cmdOK->click();
        zemclient::frmAutoLog on;
        on.Prepare(prod, 1);
        shots.Save(on, QStringLiteral("autolog-on.png"));
        zemclient::frmAutoLog none;
        // WAREHOUSE has neither media nor history in the profile, which is the case this picture
        // is for.
        none.Prepare(warehouse, 1);
        shots.Save(none, QStringLiteral("autolog-nobackup.png"));
    }

    {
        zemclient::frmDrop drop;
        drop.Prepare(prod.get());
        shots.Save(drop, QStringLiteral("drop.png"));
        zemclient::frmLoadSysTabs plain;
        plain.PreparePlain(prod.get());
        shots.Save(plain, QStringLiteral("systables.png"));
        zemclient::frmLoadSysTabs logon;
        logon.PrepareAuthorization(prod.get(), QStringLiteral("SYSDBA"), QString(), QString());
        shots.Save(logon, QStringLiteral("systables-logon.png"));
        // The same logon form and user as before, but on the 7.5 instance, so that the two
        // pictures can be compared.
        zemclient::frmLoadSysTabs old;
        old.PrepareAuthorization(warehouse.get(), QStringLiteral("SYSDBA"), QString(), QString());
        shots.Save(old, QStringLiteral("systables-logon-75.png"));
    }

    {
        zemsettings::Document document;
        // The document starts empty and is filled here, so the pictures do not depend on the
        // settings of whoever runs the program.
        document.Clear();
        const auto settings = document.Configuration()->Settings();
        settings->SetPreferredUnit(1);
        settings->Authorizations()->Add(QStringLiteral("dbm"), QString(), true);
        zemclient::frmOptions options;
        options.Prepare(settings, nullptr);
        const char *names[] = {"options-general.png", "options-columns.png",
                               "options-authorization.png", "options-appearance.png"};
        // The names stand in the order of the tabs. A new tab needs both another name and a higher
        // limit, otherwise it gets no picture.
        for (int tab = 0; tab < 4; ++tab) {
            options.tabOptions->setCurrentIndex(tab);
            shots.Save(options, QString::fromLatin1(names[tab]));
        }
    }

    {
        zemclient::frmFolderName folderName;
        folderName.Prepare(QStringLiteral("Production"));
        shots.Save(folderName, QStringLiteral("foldername.png"));
        zemsettings::Document document;
        document.Clear();
        const auto servers = document.Configuration()->Servers();
        // The server is added first, because the next statement finds it by its address to put the
        // database below it.
        servers->Add(sim.Address())->SetComment(QStringLiteral("Rack 4, production"));
        const auto item = servers->ItemByName(sim.Address())->Databases()->Add(
            sim.Address(), QStringLiteral("PRODDB"), QStringLiteral("dbm"), QString());
        item->SetSystemname(QStringLiteral("Production ERP"));
        item->SetInterval(30000);
        item->SetAutorefresh(true);
        zemclient::frmDBProperties properties;
        // The dialog takes both the stored entry and the open session, so entry and session have
        // to stand for the same instance, here PRODDB.
        properties.Prepare(item, prod);
        const char *names[] = {"properties-general.png", "properties-authorization.png",
                               "properties-autorefresh.png", "properties-kernel.png"};
        for (int tab = 0; tab < 4; ++tab) {
            properties.tabProperties->setCurrentIndex(tab);
            shots.Save(properties, QString::fromLatin1(names[tab]));
        }
        zemclient::frmServerProperties server;
        server.Prepare(sim.Address(), servers);
        shots.Save(server, QStringLiteral("serverproperties.png"));
    }

    {
        zemsettings::Document document;
        document.Clear();
        const auto settings = document.Configuration()->Settings();
        // Puts another server into the settings before Prepare, so that the dialog starts with a
        // remembered name.
        settings->SetServer(1, QStringLiteral("dbhost02"));
        zemclient::frmRegister dialog;
        dialog.Prepare(document.Configuration(), nullptr);
        // The address is put into the edit field first, and AddServer is then called directly
        // instead of through a click. It has to run before Save for its result to be in the
        // picture.
        dialog.comServer->setEditText(sim.Address());
        dialog.AddServer();
        shots.Save(dialog, QStringLiteral("register.png"));
    }

    {
        zemsettings::Document document;
        document.Clear();
        const auto configuration = document.Configuration();
        const auto root = configuration->Tree()->Node();
        root->SetName(QStringLiteral("My Folders"));
        const auto sales = root->Nodes()->Add(QStringLiteral("Sales"));
        sales->SetAutoConnect(true);
        const auto europe = sales->Nodes()->Add(QStringLiteral("Europe"));
        europe->Items()->Add(QStringLiteral("dbhost2:EU"));
        sales->Items()->Add(QStringLiteral("dbhost:ERP"));
        // An entry in a folder is only a name, so the instances are registered here as well, as in
        // the settings of a real user.
        configuration->AddDatabase(QStringLiteral("dbhost:ERP"));
        configuration->AddDatabase(QStringLiteral("dbhost2:EU"));
        QTreeWidgetItem node;
        node.setText(0, QStringLiteral("Europe"));
        node.setData(0, Qt::UserRole, QStringLiteral("/*/Sales/Europe"));
        zemclient::frmFolderProperties folder;
        folder.Prepare(&node, configuration);
        shots.Save(folder, QStringLiteral("folderproperties.png"));
        QTreeWidgetItem servers;
        servers.setText(0, QStringLiteral("Servers"));
        // A special folder has a fixed key instead of a path and needs no node in the settings
        // tree.
        servers.setData(0, Qt::UserRole, QStringLiteral("SER"));
        zemclient::frmFolderProperties special;
        special.Prepare(&servers, configuration);
        shots.Save(special, QStringLiteral("folderproperties-servers.png"));
    }

    // The sessions are ended while the simulator still runs, since they are connected to it.
    prod->CleanUp();
    warehouse->CleanUp();
    sim.Stop();
    // Cleared while the resource still exists, because it is destroyed when main returns and the
    // global would otherwise point to a dead object.
    zemviews::modGlobal::SetResource(nullptr);
    return shots.ok ? 0 : 1;
}
