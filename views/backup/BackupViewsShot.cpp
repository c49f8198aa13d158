// Renders the backup views with realistic data from a simulator it starts itself: the media
// view, the medium page of a parallel medium (General and Extended), the Label tab of a single
// medium with a label read, and the history view with its details pane open.
// Usage: zembackupviewsshot <folder>

#include "views/backup/ZEMDocHistory.h"
#include "views/backup/ZEMDocMedia.h"
#include "views/backup/frmPPGMedium.h"
#include "views/core/ViewTesting_p.h"

#include "commands/CommandItem.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "objects/backup/Backup.h"
#include "objects/backup/History.h"
#include "objects/backup/HistoryItems.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "platform/controls/ListView.h"
#include "simulator/testing/SimulatorProcess.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

using namespace Qt::StringLiterals;

// main depends on the names in this profile: it opens the session on the instance PROD as the
// operator given here and selects the rows COMPLETE and WEEKLY by key. The three names that begin
// with "WEEKLY\" appear in the media view as one parallel medium. The figures agree with each
// other: the log backup from page 182044 to page 190370 holds 190370 - 182044 + 1 = 8327 pages,
// its size, and the next entry starts at page 190371. In the raw string, backslashes stand for
// themselves.
const char *const Profile = R"(<zemsim>
  <server name="dbhost01" release="7.6.00.12" os="WIN32">
    <instance name="PROD" state="ONLINE" param.MAXBACKUPDEVS="4">
      <operator name="dbm" password="dbm"/>
      <medium name="COMPLETE" location="D:\backup\prod\complete" size="2560000" overwrite="YES" modified="20240128093000">
        <label file="1" label="DAT_000000041" pages="1843200" date="20240131" time="00220000"/>
      </medium>
      <medium name="INCREMENTAL" location="D:\backup\prod\incremental" type="PAGES" modified="20240128093500"/>
      <medium name="AUTOLOG" location="D:\backup\prod\log\autolog" type="AUTO" modified="20240129080000"/>
      <medium name="BACKLOG" location="\\.\pipe\backlog" device="PIPE" type="LOG" tooltype="BACK" modified="20240129081000"/>
      <medium name="TAPE" location="\\.\tape0" device="TAPE" size="4096000" oscommand="mt -f \\.\tape0 rewind" modified="20240130110000"/>
      <medium name="WEEKLY\P01" location="E:\weekly\prod_01" size="1024000" modified="20240130120000"/>
      <medium name="WEEKLY\P02" location="F:\weekly\prod_02" size="1024000" modified="20240130120000"/>
      <medium name="WEEKLY\P03" location="G:\weekly\prod_03" size="1024000" modified="20240130120000"/>
      <history date="20240201120000">
        <entry key="7F0000000041" label="DAT_000000041" action="SAVE WARM" stamp1="2024-01-30 22:00:00" start="2024-01-30 22:00:05" stop="2024-01-30 22:41:40" page="182044" medium="COMPLETE" size="1843200">
          <medium name="COMPLETE" location="D:\backup\prod\complete"/>
        </entry>
        <entry key="7F0000000042" label="LOG_000000042" action="SAVE WARM" stamp1="2024-01-31 06:00:00" stamp2="2024-01-31 06:59:58" start="2024-01-31 07:00:00" stop="2024-01-31 07:02:10" page="182044" topage="190370" medium="AUTOLOG" size="8327">
          <medium name="AUTOLOG" location="D:\backup\prod\log\autolog.007"/>
        </entry>
        <entry key="7F0000000043" label="PAG_000000043" action="SAVE WARM" stamp1="2024-01-31 12:00:00" start="2024-01-31 12:00:03" stop="2024-01-31 12:04:21" page="190371" medium="INCREMENTAL" rc="-903" text="Host file I/O error"/>
        <entry key="7F0000000044" label="PAG_000000044" action="SAVE WARM" stamp1="2024-01-31 18:00:00" start="2024-01-31 18:00:02" stop="2024-01-31 18:06:47" page="193120" medium="INCREMENTAL" size="20480">
          <medium name="INCREMENTAL" location="D:\backup\prod\incremental"/>
        </entry>
        <entry key="7F0000000045" label="DAT_000000045" action="SAVE COLD" stamp1="2024-01-31 22:00:00" start="2024-01-31 22:00:04" stop="2024-01-31 22:30:12" page="195000" medium="WEEKLY" size="1850000" volumes="3">
          <medium name="WEEKLY" kind="M" location="E:\weekly\prod_01" device="VFTPIPE" tooltype="BACK"/>
          <medium name="WEEKLY" kind="M" location="F:\weekly\prod_02" device="VFTPIPE" tooltype="BACK"/>
          <medium name="WEEKLY" kind="M" location="G:\weekly\prod_03" device="VFTPIPE" tooltype="BACK"/>
          <extid state="AVAILABLE" id="BACK 20240131220004 001"/>
          <extid state="AVAILABLE" id="BACK 20240131220004 002"/>
          <extid state="UNAVAILABLE" id="BACK 20240131220004 003"/>
        </entry>
        <entry key="7F0000000046" label="LOG_000000042" action="RESTORE" stamp1="2024-02-01 08:00:00" start="2024-02-01 08:10:00" stop="2024-02-01 08:12:30"/>
      </history>
    </instance>
  </server>
</zemsim>)";

// Writes what the widget shows at this moment, so callers first let pending events run. The result
// is reported and returned instead of ending the program, so one failed picture does not cost the
// others.
bool Save(QWidget &widget, const QString &path)
{
    // No format is passed, so Qt takes it from the suffix of the path; a path without a known
    // suffix fails.
    const bool saved = widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

// Runs the action on the medium page once it is shown.
void WhenPageOpens(std::function<void(zemviews::frmPPGMedium &)> action)
{
    // Arm this before giving the command that opens the page: the function returns at once, and
    // the timer then ticks in the event loop that runs while the modal page is up. The action has
    // to close the page, or the command that opened it does not come back. The timer has no parent
    // and deletes itself after its one use.
    auto *timer = new QTimer;
    // The lambda holds copies of the timer pointer and the action, because this function has long
    // returned when the page appears. With the timer as context object, the connection ends when
    // the timer is deleted.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        auto *page = qobject_cast<zemviews::frmPPGMedium *>(QApplication::activeModalWidget());
        if (!page || !page->isVisible())
            return;
        // The timer must stop before the wait below and before the action, which may wait too.
        // Both run the event loop, where a further tick would find the same page still active and
        // start the action a second time.
        timer->stop();
        timer->deleteLater();
        QTest::qWait(50);
        action(*page);
    });
    timer->start(10);
}

// The key has the form MediaRules::RowKey builds, such as "K0COMPLETE" for a single medium and
// "K1WEEKLY" for a parallel one. The row must already be listed, so this is called after the
// view's Refresh.
void Select(zemviews::ZEMDocMedia &view, const QString &key)
{
    platform::controls::ListItem &row = view.lvwMedia()->ListItems().Item(key);
    view.lvwMedia()->SetSelectedItem(&row);
    // Emitted by hand to give listeners the signal of a user's click on the row, in addition to
    // the changed selection.
    emit view.lvwMedia()->ItemClick(&row);
}

} // namespace

// Exit codes: 0 when every picture was written, 1 when the simulator, the session or a picture
// failed, 2 when the folder argument is missing.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zembackupviewsshot <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders as well. The result is not looked at here: without the folder
    // the saves fail and the exit code becomes 1.
    QDir().mkpath(folder);
    zemsim::testing::ProcessOptions options;
    options.profileXml = Profile;
    zemsim::testing::SimulatorProcess simulator(options);
    if (!simulator.Start()) {
        std::fprintf(stderr, "%s\n", qPrintable(simulator.Error()));
        return 1;
    }
    zemviews::testing::ViewHost host;
    auto database = std::make_shared<zemobjects::Database>();
    // The address is known only once the simulator runs, so the name is put together after Start.
    // Instance and logon must match the profile above.
    database->SetName(simulator.Address() + u":PROD"_s);
    database->SetUserName(u"dbm,dbm"_s);
    if (!database->OpenSession(true)) {
        std::fprintf(stderr, "%s\n", qPrintable(database->LastError()->Text()));
        return 1;
    }
    // Save stands to the left of "&& ok" throughout, so it runs even after an earlier failure; the
    // other way round, the first failed picture would suppress all later ones.
    bool ok = true;
    auto commands = std::make_shared<zemcommands::CommandList>();
    {
        // The block ends the view's life before the history view is built and before the database
        // is cleaned up.
        zemviews::ZEMDocMedia media;
        media.Init();
        media.SetPreferredUnit(1);
        media.SetDatabase(database);
        media.SetCommandList(commands);
        media.resize(1020, 250);
        media.show();
        media.Refresh();
        Select(media, u"K0COMPLETE"_s);
        // Runs the event loop for a moment so that the new selection is painted before the picture
        // is taken.
        QTest::qWait(50);
        ok = Save(media, folder + u"/media-view.png"_s) && ok;

        Select(media, u"K1WEEKLY"_s);
        // The action is armed first and the command given after it. The lambda refers to ok and
        // folder by reference, which needs the page to be closed before these locals go away; the
        // click on Cancel at its end sees to that.
        WhenPageOpens([&](zemviews::frmPPGMedium &page) {
            ok = Save(page, folder + u"/medium-parallel-general.png"_s) && ok;
            page.ShowPage(2);
            QTest::qWait(50);
            ok = Save(page, folder + u"/medium-parallel-extended.png"_s) && ok;
            QTest::mouseClick(page.ButtonCancel(), Qt::LeftButton);
        });
        commands->EventItemClick(commands->CommandItems()->Item(zemviews::cmdMediaProperties).get());

        Select(media, u"K0COMPLETE"_s);
        // COMPLETE is chosen because it is the medium to which the profile gives a label, so the
        // read on the Label tab has something to show. Page 2 was the Extended tab above, page 3
        // is the Label tab.
        WhenPageOpens([&](zemviews::frmPPGMedium &page) {
            ok = Save(page, folder + u"/medium-single-general.png"_s) && ok;
            page.ShowPage(3);
            QTest::mouseClick(page.cmdReadLabel(), Qt::LeftButton);
            QTest::qWait(50);
            ok = Save(page, folder + u"/medium-single-label.png"_s) && ok;
            QTest::mouseClick(page.ButtonCancel(), Qt::LeftButton);
        });
        commands->EventItemClick(commands->CommandItems()->Item(zemviews::cmdMediaProperties).get());

        // The third page belongs to a new medium, so no row is selected for it. The wait after the
        // change of the tool type lets the page adapt before it is drawn.
        WhenPageOpens([&](zemviews::frmPPGMedium &page) {
            page.cmbToolType()->setCurrentIndex(1);
            QTest::qWait(50);
            ok = Save(page, folder + u"/medium-new-tool.png"_s) && ok;
            QTest::mouseClick(page.ButtonCancel(), Qt::LeftButton);
        });
        commands->EventItemClick(commands->CommandItems()->Item(zemviews::cmdMediaNewSingle).get());
        // The view lets go of the command list before it is reset and cleaned up, while the list
        // and the database both still exist.
        media.SetCommandList(nullptr);
        media.Reset();
        media.CleanUp();
    }
    {
        // The history view gets a list of its own, so it does not share one with the commands set
        // up for the media view.
        commands = std::make_shared<zemcommands::CommandList>();
        zemviews::ZEMDocHistory history;
        history.Init();
        history.SetDatabase(database);
        history.SetCommandList(commands);
        history.resize(1100, 420);
        history.show();
        history.Refresh(true);
        // Taken after Refresh, so that the items belong to the history the view has just loaded.
        const auto items = database->Backup()->History()->HistoryItems();
        history.SetSelectedItem(items->Item(5).get());
        commands->EventItemClick(
            commands->CommandItems()->Item(zemviews::cmdHistoryShowDetails).get());
        // The columns are fitted after the details pane has been opened, since the pane changes
        // the layout that the picture shows.
        history.FitColumnSize();
        QTest::qWait(50);
        ok = Save(history, folder + u"/history-details.png"_s) && ok;
        // No page action is armed for this command: the picture is again one of the history view
        // itself, not of a modal page.
        commands->EventItemClick(commands->CommandItems()->Item(zemviews::cmdHistoryColumns).get());
        QTest::qWait(50);
        ok = Save(history, folder + u"/history-columns.png"_s) && ok;
        history.SetCommandList(nullptr);
        history.Reset();
        history.CleanUp();
    }
    // The session's objects are cleaned up while the simulator still runs; stopping it first would
    // leave them without a server to talk to.
    database->CleanUp();
    simulator.Stop();
    return ok ? 0 : 1;
}
