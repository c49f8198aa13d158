// Not part of the program: walks the backup wizard against the simulator and renders each of
// its pages to PNG files to look at, the progress page halfway through a save among them.
// Usage: zembackuppagesshot [folder]   (default: the current folder)

#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "objects/session/Database.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/ZemApiClient.h"
#include "views/backup/ZEMDocMedia.h"
#include "wizards/backup/Application.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/ctlWPGBackupMedia.h"
#include "wizards/backup/ctlWPGBackupReplace.h"
#include "wizards/backup/ctlWPGBackupType.h"
#include "wizards/backup/frmMain.h"
#include "wizards/common/WizardWalkTesting_p.h"
#include "wizards/common/ctlWPGConnect.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPainter>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The sizes steer the walk: a save of 64000 pages does not fit on TAPE1 with its 20000, so it
// stops on the replace page, and LOGS with 1000 fills up as well, while WEEKLY sets no size. At
// 6000 ms a save lasts long enough to be pictured midway. STOCKDB is OFFLINE for the state page;
// OLDDB has no history and an older release for the type and purpose pages.
const QByteArray Profile = QByteArrayLiteral(R"(<zemsim>
  <server name="localhost" release="7.6.00.12">
    <instance name="SALESDB" state="ONLINE" backupPages="64000" backupMs="6000">
      <operator name="dbm" password="dbm"/>
      <medium name="WEEKLY" location="/backup/salesdb/weekly"/>
      <medium name="TAPE1" location="/dev/nst0" device="TAPE" size="20000"/>
      <medium name="LOGS" location="/backup/salesdb/logs" type="LOG" size="1000"/>
      <medium name="AUTOLOG" location="/backup/salesdb/autolog" type="AUTO"/>
      <history date="20240201120000">
        <entry key="7F0000000001" label="DAT_000000001" action="SAVE WARM" stamp1="2024-01-30 10:00:00" page="100" medium="WEEKLY">
          <medium name="WEEKLY" location="/backup/salesdb/weekly"/>
        </entry>
        <entry key="7F0000000002" label="LOG_000000002" action="SAVE WARM" stamp1="2024-01-30 12:00:00" page="101" topage="200" medium="LOGS">
          <medium name="LOGS" location="/backup/salesdb/logs"/>
        </entry>
      </history>
    </instance>
    <instance name="STOCKDB" state="OFFLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
  <server name="legacy" release="7.3.00.20">
    <instance name="OLDDB" state="ONLINE"><operator name="dbm" password="dbm"/></instance>
  </server>
</zemsim>)");

using zemwizcommon::shot::Click;
using zemwizcommon::shot::Save;
const auto Start = zemwizcommon::shot::StartWizard<zembackup::Application>;

// Picks the medium by its exact name in the first column. An unknown name is reported on stderr
// and leaves the selection as it was, so the walk goes on with the medium chosen before.
void ChooseMedium(zembackup::frmMain *form, const QString &name)
{
    auto *list = form->pgcBackupMedia->docMedia->lvwMedia();
    const auto found = list->findItems(name, Qt::MatchExactly, 0);
    if (found.isEmpty()) {
        std::fprintf(stderr, "no medium %s\n", qPrintable(name));
        return;
    }
    list->setCurrentItem(found.front());
    // Emitted by hand so that the listeners of a click run as they would for a user's choice.
    emit list->ItemClick(static_cast<platform::controls::ListItem *>(found.front()));
}

// Answers Yes to the cancel question only once the server has ended the save, and shows every
// other box as the screen does; the box is saved drawn over its window.
class LateYesShownBoxes final : public platform::win::DialogService
{
public:
    LateYesShownBoxes(QWidget *window, std::function<bool()> saveEnded, const char *name)
        : m_window(window)
        , m_saveEnded(std::move(saveEnded))
        , m_name(name)
        , m_previous(platform::win::Dialogs())
    {
        // Setting no service makes Dialogs() hand out the default one, which is kept for the real
        // boxes before this object puts itself in front. The previous service has to be read
        // before that, as the initializer list does, or the destructor would restore the wrong
        // one.
        platform::win::SetDialogService(nullptr);
        m_real = platform::win::Dialogs();
        platform::win::SetDialogService(this);
    }
    ~LateYesShownBoxes() override { platform::win::SetDialogService(m_previous); }

    int MsgBox(const QString &prompt, int buttons, const QString &title) override
    {
        if (buttons & platform::win::vbYesNo) {
            QElapsedTimer waited;
            waited.start();
            // Events keep running during the wait, so the wizard stays alive behind the question.
            // After 30 seconds the answer is Yes even if the save still goes on.
            while (!m_saveEnded() && waited.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            return platform::win::vbYes;
        }
        // The box blocks in the call below until it is closed, so the picture and the accept are
        // queued first and run from the box's own event loop 300 ms later.
        QTimer::singleShot(300, m_window, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            SaveOver(*box);
            box->accept();
        });
        return m_real->MsgBox(prompt, buttons, title);
    }

private:
    void SaveOver(QWidget &box)
    {
        // The picture covers the rectangle around both windows, and subtracting its top left
        // corner turns screen positions into picture positions. A window at (100,100) of 600x400
        // and a box at (500,400) of 300x200 give an area of 700x500 with the box drawn at
        // (400,300).
        const QRect area = m_window->frameGeometry().united(box.frameGeometry());
        const QPixmap under = m_window->grab();
        const QPixmap over = box.grab();
        QPixmap picture(area.size() * under.devicePixelRatio());
        picture.setDevicePixelRatio(under.devicePixelRatio());
        picture.fill(Qt::darkGray);
        QPainter painter(&picture);
        painter.drawPixmap(m_window->geometry().topLeft() - area.topLeft(), under);
        painter.drawPixmap(box.geometry().topLeft() - area.topLeft(), over);
        painter.setPen(Qt::black);
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are
        // reduced by 1 to keep the frame on the box's own edge.
        painter.drawRect(QRect(box.geometry().topLeft() - area.topLeft(), box.size())
                             .adjusted(0, 0, -1, -1));
        painter.end();
        const QString path = zemwizcommon::shot::folder.filePath(QString::fromLatin1(m_name));
        const bool saved = picture.save(path);
        // One failed file keeps this false for the rest of the run, whatever is saved later.
        zemwizcommon::shot::allSaved &= saved;
        std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    }

    QWidget *m_window;
    std::function<bool()> m_saveEnded;
    // Not copied, so the string must outlive the object; the caller passes a literal.
    const char *m_name;
    platform::win::DialogService *m_previous = nullptr;
    platform::win::DialogService *m_real = nullptr;
};

} // namespace

// The stages build on one another: within one window each starts on the page where the one before
// ended, so a step moved or dropped changes what later pictures show. The number in a picture's
// name is that of the page, not of the order in which it is taken, which is why 12 is written
// before 11.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    zemwizcommon::shot::SimulatorWalk walk(argc, argv, Profile);
    if (!walk.Started())
        return 1;
    auto &simulator = walk.Simulator();
    auto &dialogs = walk.Dialogs();
    using namespace zempagehost;

    // Welcome and connect page: the operator's password is missing.
    auto app = Start(QStringLiteral("-n %1 -d SALESDB -u dbm").arg(simulator.Address()),
                     std::nullopt, true);
    zembackup::frmMain *form = app->Form();
    zempagehost::Framework *frame = app->Framework();
    Save(*form, "backup_01_welcome.png");
    Click(frame, wbtNext);
    Save(*form, "backup_02_connect.png");
    static_cast<zemwizcommon::ctlWPGConnect *>(form->Page(2))->txtPassword->setText(
        QStringLiteral("dbm"));
    Click(frame, wbtNext);
    Save(*form, "backup_04_type.png");
    Click(frame, wbtNext);
    Save(*form, "backup_06_medium_preselected.png");
    ChooseMedium(form, QStringLiteral("WEEKLY"));
    Save(*form, "backup_06_medium.png");
    Click(frame, wbtNext);
    Save(*form, "backup_07_start.png");
    int refreshes = 0;
    // The third refresh triggers the picture, and a zero timer delays it until the page has had
    // its turn at the new figures. The counter is not reset, so later saves in this window do not
    // write the file again.
    QObject::connect(app->Data()->Database().get(), &zemobjects::Database::BackupState, form,
                     [&](zemobjects::ZEMBackupStateActionConstants action) {
                         if (action == zemobjects::zemBSRefresh && ++refreshes == 3)
                             QTimer::singleShot(0, form, [&] {
                                 Save(*form, "backup_08_progress.png");
                             });
                     });
    Click(frame, wbtUser);
    Save(*form, "backup_09_result.png");

    // A full tape, then the error of a refused continuation and the canceled page.
    Click(frame, wbtBack);
    Click(frame, wbtNext);
    ChooseMedium(form, QStringLiteral("TAPE1"));
    Click(frame, wbtNext);
    Click(frame, wbtUser);
    form->pgcBackupReplace->txtLocation->setText(QStringLiteral("/dev/nst1"));
    Save(*form, "backup_10_replace.png");
    // The fault is meant for the next replace command, so it must be in place before Continue is
    // clicked.
    simulator.InjectFault(
        QStringLiteral("command=backup_save_replace error=\"-24920,ERR_BACKUPOP:tape not loaded\""));
    Click(frame, wbtUser); // a refused replace stays on the replace page
    form->pgcBackupReplace->txtLocation->setText(QStringLiteral("/dev/nst1"));
    // The answer is queued before the click, because the cancel question is modal and is asked
    // within it.
    dialogs.Answer(platform::win::vbYes);
    Click(frame, wbtCancel);
    Save(*form, "backup_12_canceled.png");
    Click(frame, wbtBack);
    form->pgcBackupType->optType[2]->click();
    Click(frame, wbtNext);
    ChooseMedium(form, QStringLiteral("LOGS"));
    Click(frame, wbtNext);
    Click(frame, wbtUser);
    // Ignoring is offered for a single log medium. Unlike a refused replace, a refused ignore
    // moves on to the error page.
    form->pgcBackupReplace->optIgnore->click();
    simulator.InjectFault(
        QStringLiteral("command=backup_save_ignore error=\"-24920,ERR_BACKUPOP:medium is in use\""));
    Click(frame, wbtUser);
    Save(*form, "backup_11_error.png");
    dialogs.Answer(platform::win::vbYes);
    Click(frame, wbtCancel);

    // The automatic log backup.
    Click(frame, wbtBack);
    form->pgcBackupType->optType[3]->click();
    Click(frame, wbtNext);
    ChooseMedium(form, QStringLiteral("AUTOLOG"));
    Click(frame, wbtNext);
    Save(*form, "backup_13_autolog.png");
    Click(frame, wbtUser);
    Save(*form, "backup_09_autolog_result.png");
    form->close();
    app.reset();

    // Yes to the cancel question after the save had ended: the box over the wizard.
    app = Start(QStringLiteral("-n %1 -d SALESDB -u dbm").arg(simulator.Address()),
                QStringLiteral("dbm"), false);
    form = app->Form();
    frame = app->Framework();
    form->show();
    Click(frame, wbtNext);
    ChooseMedium(form, QStringLiteral("WEEKLY"));
    Click(frame, wbtNext);
    {
        // A session of its own, so that the server can be asked whether the save has ended while
        // the wizard's session is busy with it. The block takes the box service away before the
        // next wizard starts.
        zemsim::testing::ZemApiClient server(simulator.Address(), QStringLiteral("SALESDB"),
                                             QStringLiteral("dbm,dbm"));
        LateYesShownBoxes user(
            form,
            [&server] {
                return server.Run(QStringLiteral("backup_save_state"))
                    .contains(QStringLiteral("ERR_NOBACKUP"));
            },
            "backup_08_ended_box.png");
        bool asked = false;
        QObject::connect(app->Data()->Database().get(), &zemobjects::Database::BackupState, form,
                         [&](zemobjects::ZEMBackupStateActionConstants action) {
                             // The first refresh alone clicks Cancel; the zero timer lets the
                             // signal's handlers finish before the modal question opens.
                             if (action == zemobjects::zemBSRefresh && !std::exchange(asked, true))
                                 QTimer::singleShot(0, form, [&] { Click(frame, wbtCancel); });
                         });
        Click(frame, wbtUser);
    }
    form->close();
    app.reset();

    // The state page of an instance that is not running.
    app = Start(QStringLiteral("-n %1 -d STOCKDB -u dbm").arg(simulator.Address()),
                QStringLiteral("dbm"), false);
    Save(*app->Form(), "backup_03_state.png");
    app->Form()->close();
    app.reset();

    // The purpose page of an older release.
    app = Start(QStringLiteral("-n %1 -d OLDDB -u dbm").arg(simulator.Address(1)),
                QStringLiteral("dbm"), false);
    // No history yet: the type page says why only the complete data backup is offered.
    Save(*app->Form(), "backup_04_type_disabled.png");
    // The release 7.3 instance is ONLINE, so the purpose page follows the type page for a data
    // backup.
    Click(app->Framework(), wbtNext);
    Save(*app->Form(), "backup_05_purpose.png");
    app->Form()->close();
    app.reset();
    return walk.Result();
}
