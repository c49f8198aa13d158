// Not part of the library: renders the state view on an online instance of the simulator and
// the two state-change dialogs to PNG files to look at.
// Usage: zemviewcoreshot [folder]   (default: the current folder)

#include "assets/Resource.h"
#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/core/PropertySheet.h"
#include "views/core/ZEMDocEventHandler.h"
#include "views/core/ZEMDocState.h"
#include "views/core/frmOnlineUntil.h"
#include "views/core/frmShutdown.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The instance name and the operator here have to agree with the name and login that main sets on
// its database.
const QByteArray Profile = R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="PRODDB" state="ONLINE" dataPages="12000" maxUserTasks="120">
      <operator name="dbm" password="dbm"/>
    </instance>
  </server>
</zemsim>)";

// Shows the widget and lets the pending events run first, so that layout and painting are done
// when the picture is taken. A failed write is printed and returned, not fatal.
bool Save(QWidget &widget, const QString &path)
{
    widget.show();
    QApplication::processEvents();
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // The folder isn't created here; with a missing one the pictures can't be written and the exit
    // code becomes 1.
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    // The resource and the relay are handed on as plain pointers, so they are declared out here,
    // where they outlive the views in the blocks below.
    zemassets::Resource resource;
    zemviews::ZEMDocEventHandler relay;
    bool allSaved = true;

    zemsim::testing::ProcessOptions options;
    options.profileXml = Profile;
    zemsim::testing::SimulatorProcess simulator(options);
    if (!simulator.Start()) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(simulator.Error()));
        return 1;
    }
    auto database = std::make_shared<zemobjects::Database>();
    database->SetName(simulator.Address() + QStringLiteral(":PRODDB"));
    database->SetUserName(QStringLiteral("dbm"));
    database->SetPassword(QStringLiteral("dbm"));
    if (!database->OpenSession()) {
        std::fprintf(stderr, "session: %s\n", qPrintable(database->LastError()->Text()));
        return 1;
    }

    {
        // The block destroys the host and its children before the database is cleaned up at the
        // end.
        QWidget host;
        host.resize(760, 160);
        auto commands = std::make_shared<zemcommands::CommandList>();
        commands->SetImageList(resource.ImageList16());
        auto *toolbar = new zemcommands::ToolBar(&host);
        auto *view = new zemviews::ZEMDocState(&host);
        // The resource has to be set before Init, which asks it whether the display has few
        // colours.
        view->SetResource(&resource);
        view->SetEventHandler(&relay);
        view->Init();
        view->SetPreferredUnit(1);
        view->SetDatabase(database);
        view->SetCommandList(commands);
        view->SetPadding(60);
        toolbar->SetCommandList(commands.get());
        toolbar->SetShowCaptions(true);
        toolbar->SetStyleList(true);
        host.show();
        // The database must be set by now, as Refresh does nothing without one.
        view->Refresh();
        toolbar->AddCommandItems(commands->CommandItems(), 1, commands->CommandItems()->Count());
        toolbar->setGeometry(0, 0, host.width(), 10);
        toolbar->FitSize();
        // The view is placed after FitSize because it uses the toolbar's final height. A toolbar
        // of 40 pixels puts it at 44 with a height of 160 - 40 - 4 = 116.
        view->setGeometry(0, toolbar->height() + 4, host.width(),
                          host.height() - toolbar->height() - 4);
        // The &= always evaluates Save, so one failed picture doesn't keep the later ones from
        // being made.
        allSaved &= Save(host, folder.filePath(QStringLiteral("viewcore_state_online.png")));
    }
    {
        zemviews::frmShutdown dialog;
        dialog.SetName(database->Name2());
        allSaved &= Save(dialog, folder.filePath(QStringLiteral("viewcore_shutdown.png")));
    }
    {
        zemviews::frmOnlineUntil dialog;
        dialog.Prepare(database->Name2(), QDateTime(QDate(2026, 12, 17), QTime(6, 30, 0)));
        allSaved &= Save(dialog, folder.filePath(QStringLiteral("viewcore_onlineuntil.png")));
    }
    {
        zemviews::PropertySheet sheet;
        sheet.setWindowTitle(QStringLiteral("Properties"));
        // Apply is hidden by default; as disabled it appears in the picture, greyed.
        sheet.SetButtonApplyState(zemviews::PropertySheet::ButtonDisabled);
        auto *general = new QWidget;
        auto *form = new QFormLayout(general);
        form->addRow(QStringLiteral("&Name:"), new QLineEdit(QStringLiteral("DATA")));
        form->addRow(QStringLiteral("&Location:"), new QLineEdit(QStringLiteral("/var/backup/data")));
        form->addRow(QString(), new QCheckBox(QStringLiteral("&Overwrite")));
        sheet.AddPage(general, QStringLiteral("&General"));
        sheet.AddPage(new QWidget, QStringLiteral("&Extended"));
        sheet.resize(420, 260);
        allSaved &= Save(sheet, folder.filePath(QStringLiteral("viewcore_propertysheet.png")));
    }
    // The database is cleaned up while its server still runs, the same order as in
    // SimViewTest::TearDown.
    database->CleanUp();
    simulator.Stop();
    return allSaved ? 0 : 1;
}
