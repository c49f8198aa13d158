// Not part of the library: renders the parameter and volume views and their pages against the
// simulator into PNG files to look at. Usage: zemparamvolumeshots <output folder>

#include "commands/CommandList.h"
#include "objects/configuration/Volume.h"
#include "objects/configuration/Volumes.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TabStrip.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorProcess.h"
#include "views/configuration/ZEMDocDevSpaces.h"
#include "views/configuration/ZEMDocParameters.h"
#include "views/configuration/frmPPGParameter.h"
#include "views/configuration/frmPPGVolume.h"
#include "views/core/ViewTesting_p.h"
#include "views/core/modGlobal.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using namespace zemviews;

// Builds the simulator profile of one instance DB1. extra lands inside the instance's start tag,
// so it must be complete attributes, such as logModeInfo="DUAL", or empty. The three arguments are
// replaced in one pass, so a percent sign inside one of them is not expanded again.
QByteArray Profile(const QString &release, const QString &state, const QString &extra)
{
    return uR"(<zemsim>
  <server name="localhost" release="%1" os="UNIX">
    <instance name="DB1" state="%2" maxDataVolumes="6" maxLogVolumes="2" %3>
      <operator name="dbm" password="dbm"/>
      <volume class="DATA" number="1" location="/var/opt/zem/data/DB1/DAT_0001" size="64000" used="41000"/>
      <volume class="DATA" number="2" location="/var/opt/zem/data/DB1/DAT_0002" size="64000"/>
      <volume class="DATA" number="3" location="/dev/rdsk/c0t1d0s4" type="R" size="128000"/>
      <volume class="LOG" number="1" location="/var/opt/zem/log/DB1/LOG_001" size="16000" mirror="/var/opt/zem/mlog/DB1/LOG_M_001"/>
    </instance>
  </server>
</zemsim>)"_s.arg(release, state, extra)
        .toUtf8();
}

// Owns the simulator and the database session that the pictures are taken against, one pair at a
// time. The database is declared after the simulator and so is destroyed before it.
class Shots
{
public:
    explicit Shots(QString folder) : m_folder(std::move(folder))
    {
        // Runs in the body, when m_host is already built.
        modGlobal::Main();
    }

    // Replaces the running simulator with a fresh one and opens a session on its DB1. Call Db()
    // again after each Start, since a pointer fetched earlier belongs to the previous simulator.
    // On false the reason is on stderr and the caller must not go on to build views.
    bool Start(const QString &release, const QString &state, const QString &extra = {})
    {
        // This reference goes before the simulator it talks to is stopped.
        m_database.reset();
        if (m_sim)
            m_sim->Stop();
        zemsim::testing::ProcessOptions options;
        options.profileXml = Profile(release, state, extra);
        m_sim = std::make_unique<zemsim::testing::SimulatorProcess>(options);
        if (!m_sim->Start()) {
            std::fprintf(stderr, "%s\n", qPrintable(m_sim->Error()));
            return false;
        }
        m_database = std::make_shared<zemobjects::Database>();
        // The address is known only once the simulator has started, so the name can't be set
        // earlier.
        m_database->SetName(m_sim->Address() + u":DB1"_s);
        m_database->SetUserName(u"dbm,dbm"_s);
        if (!m_database->OpenSession(true)) {
            std::fprintf(stderr, "%s\n", qPrintable(m_database->LastError()->Text()));
            return false;
        }
        return true;
    }
    // Cleans up the database while its simulator is still running, then stops that. Both pointers
    // are checked, so this also works after a failed Start or a second Stop.
    void Stop()
    {
        if (m_database)
            m_database->CleanUp();
        m_database.reset();
        if (m_sim)
            m_sim->Stop();
        m_sim.reset();
    }

    // Renders the widget as it looks now; the suffix of name picks the image format. A failed
    // write is reported and the run goes on with the next picture.
    void Save(QWidget &widget, const QString &name)
    {
        const QString path = QDir(m_folder).filePath(name);
        if (!widget.grab().save(path))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        else
            std::printf("%s\n", qPrintable(path));
    }

    // Grabs the next modal page once it is shown, after prepare, then cancels it.
    void GrabPage(const QString &name, std::function<void(QWidget &)> prepare = {})
    {
        // Must be armed before the command that opens the page, because that command doesn't
        // return until the page closes; the timer fires inside the page's own event loop. If no
        // page opens, it keeps polling and takes the next one under this name.
        auto *timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer, name, prepare] {
            // Null while no modal widget is up or it is not a PropertySheet; the next tick tries
            // again.
            auto *page = qobject_cast<PropertySheet *>(QApplication::activeModalWidget());
            if (!page)
                return;
            // Stopped first, so that no further tick grabs the page again if events are processed
            // below. The timer is deleted later because this slot is still running on it.
            timer->stop();
            timer->deleteLater();
            if (prepare)
                prepare(*page);
            Save(*page, name);
            // Ends the modal loop, so the blocked command returns and edits made by prepare are
            // dropped.
            page->ButtonCancel()->click();
        });
        timer->start();
    }

    std::shared_ptr<zemobjects::Database> Db() const { return m_database; }
    std::shared_ptr<zemcommands::CommandList> NewCommandList() const
    {
        return std::make_shared<zemcommands::CommandList>();
    }

private:
    QString m_folder;
    zemviews::testing::ViewHost m_host;
    std::unique_ptr<zemsim::testing::SimulatorProcess> m_sim;
    std::shared_ptr<zemobjects::Database> m_database;
};

// Takes the parameter pictures in two rounds: an ONLINE 7.6 instance, then an OFFLINE 7.4 one.
void ParameterShots(Shots &shots)
{
    if (!shots.Start(u"7.6.00.12"_s, u"ONLINE"_s))
        return;
    ZEMDocParameters view;
    view.resize(820, 420);
    view.Init();
    view.SetDatabase(shots.Db());
    view.SetCommandList(shots.NewCommandList());
    view.show();
    view.RefreshParameters();
    shots.Save(view, u"parameters_general.png"_s);
    // Tabs count from 1, so Item(2) is Extended and Item(1), used further down, is General.
    auto &tabs = view.TabStrip()->Tabs();
    view.TabStrip()->SetSelectedItem(&tabs.Item(2));
    shots.Save(view, u"parameters_extended.png"_s);

    // Selects a row by its parameter name. No mouse is involved, so ItemClick is emitted by hand.
    // An unknown name leaves the selection as it was.
    const auto select = [&view](const QString &name) {
        if (auto *row = view.List()->ListItems().Find(name)) {
            view.List()->SetSelectedItem(row);
            emit view.List()->ItemClick(row);
        }
    };
    select(u"MAXCPU"_s);
    shots.GrabPage(u"parameter_page_running.png"_s, [](QWidget &page) {
        // The cast is unchecked: it relies on the next command opening the parameter page. The 4
        // appears in the picture only, as the page is then cancelled.
        static_cast<frmPPGParameter &>(page).NewValueBox()->setText(u"4"_s);
    });
    view.Command(cmdParametersProperties);
    select(u"DATE_TIME_FORMAT"_s);
    shots.GrabPage(u"parameter_page_valueset.png"_s);
    view.Command(cmdParametersProperties);
    // INSTANCE_TYPE is in the General group, so that tab must be listed again before its row can
    // be found.
    view.TabStrip()->SetSelectedItem(&tabs.Item(1));
    select(u"INSTANCE_TYPE"_s);
    shots.GrabPage(u"parameter_page_locked.png"_s);
    view.Command(cmdParametersProperties);
    // Closes the parameter session before the next Start stops the simulator behind it.
    view.Reset();

    if (!shots.Start(u"7.4.04.05"_s, u"OFFLINE"_s))
        return;
    ZEMDocParameters older;
    older.resize(820, 420);
    older.Init();
    older.SetDatabase(shots.Db());
    older.show();
    // Offline, the rows show Value() as the value in force and leave the pending column empty.
    older.RefreshParameters();
    shots.Save(older, u"parameters_offline_74.png"_s);
    if (auto *row = older.List()->ListItems().Find(u"MAXUSERTASKS"_s)) {
        older.List()->SetSelectedItem(row);
        emit older.List()->ItemClick(row);
    }
    shots.GrabPage(u"parameter_page_74.png"_s);
    older.Command(cmdParametersProperties);
    older.Reset();
}

// Takes the volume pictures from two simulators; the first one serves both the normal view and the
// log mode view.
void VolumeShots(Shots &shots)
{
    if (!shots.Start(u"7.6.00.12"_s, u"ONLINE"_s, u"logModeInfo=\"DUAL\""_s))
        return;
    ZEMDocDevSpaces view;
    view.resize(820, 360);
    view.Init();
    view.SetDatabase(shots.Db());
    view.SetCommandList(shots.NewCommandList());
    view.SetPreferredUnit(1);
    view.show();
    view.RefreshVolumes();
    shots.Save(view, u"volumes_data.png"_s);
    shots.GrabPage(u"volume_page_new.png"_s);
    view.Command(cmdVolumeNew);
    // The key joins the class and a four-digit number: this is DATA volume 3, the profile's only
    // one with type R.
    if (auto *row = view.List()->ListItems().Find(u"DATA0003"_s)) {
        view.List()->SetSelectedItem(row);
        emit view.List()->ItemClick(row);
    }
    shots.GrabPage(u"volume_page_existing.png"_s);
    view.Command(cmdVolumeProperties);
    view.TabStrip()->SetSelectedItem(&view.TabStrip()->Tabs().Item(2));
    shots.Save(view, u"volumes_log.png"_s);
    shots.GrabPage(u"volume_page_mirrored_log.png"_s);
    view.Command(cmdVolumeProperties);
    view.Reset();

    ZEMDocDevSpaces logMode;
    // The mode is set before Init, the order the test helper PlaceView uses too.
    logMode.SetMode(zemVolumesModeLogMode);
    logMode.resize(820, 200);
    logMode.Init();
    logMode.SetDatabase(shots.Db());
    logMode.show();
    logMode.RefreshVolumes();
    shots.Save(logMode, u"volumes_logmode.png"_s);
    logMode.Reset();

    // A 7.3 instance with MAXDATAPAGES set, for the picture of the new-volume page with a limit.
    if (!shots.Start(u"7.3.00.25"_s, u"ONLINE"_s, u"param.MAXDATAPAGES=\"512000\""_s))
        return;
    ZEMDocDevSpaces older;
    older.resize(820, 360);
    older.Init();
    older.SetDatabase(shots.Db());
    older.SetCommandList(shots.NewCommandList());
    older.show();
    older.RefreshVolumes();
    shots.Save(older, u"volumes_73.png"_s);
    shots.GrabPage(u"volume_page_73_limit.png"_s);
    older.Command(cmdVolumeNew);
    older.Reset();
}

} // namespace

int main(int argc, char **argv)
{
    // Must exist before Shots and the views, which create widgets.
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zemparamvolumeshots <output folder>\n");
        return 2;
    }
    // Creates missing parent folders too and accepts an existing one; Save itself creates none.
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    platform::win::ScriptedDialogs dialogs; // no box stops the renderings
    Shots shots(QString::fromLocal8Bit(argv[1]));
    ParameterShots(shots);
    // Runs even if the parameter round ended early, since it starts its own simulator.
    VolumeShots(shots);
    shots.Stop();
    return 0;
}
