// The backup wizard walked as a user walks it against the simulator: a complete data backup
// with its progress and result, a cancelled one, a full medium, a refused continuation and
// the automatic log backup.

#include "wizards/backup/BackupWindowTesting_p.h"

#include "controls/label/Label.h"
#include "controls/status/ProgressBar.h"
#include "objects/backup/AutoLog.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "objects/session/LastError.h"
#include "objects/session/ZEMServer.h"
#include "platform/controls/RichTextBox.h"
#include "platform/testing/TestEnvironment.h"
#include "simulator/testing/CrossingStop.h"
#include "simulator/testing/ZemApiClient.h"
#include "wizards/backup/WizardData.h"
#include "wizards/backup/ctlWPGBackupAutoLog.h"
#include "wizards/backup/ctlWPGBackupFor.h"
#include "wizards/backup/ctlWPGBackupNotice.h"
#include "wizards/backup/ctlWPGBackupReady.h"
#include "wizards/backup/ctlWPGBackupReplace.h"
#include "wizards/backup/ctlWPGBackupStart.h"
#include "wizards/backup/ctlWPGBackupState.h"
#include "wizards/backup/modMain.h"
#include "wizards/common/ctlWPGConnect.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <array>
#include <functional>
#include <set>
#include <utility>

using namespace Qt::StringLiterals;

namespace zembackup {
namespace {

using namespace zempagehost;
using platform::win::vbNo;
using platform::win::vbYes;

class BackupWizardSimTest : public testing::BackupWindowTest
{
protected:
    // The figures below are spelled as the C locale formats them.
    const platform::testing::FigureLocale m_figures;
    struct Progress
    {
        qint32 page;
        qint16 percent;
        QString label;
    };
    // What the progress page shows each time new figures arrived (read once the page had
    // its turn at them).
    void FollowProgress()
    {
        const auto database = app->Data()->Database();
        QObject::connect(database.get(), &zemobjects::Database::BackupState, Form(),
                         [this](zemobjects::ZEMBackupStateActionConstants action) {
                             if (action != zemobjects::zemBSRefresh)
                                 return;
                             QTimer::singleShot(0, Form(), [this] {
                                 auto *page = Form()->pgcBackupState;
                                 progress.push_back({Shown(), page->pgbState->Percent(),
                                                     page->lblState->text()});
                                 if (onProgress)
                                     onProgress(int(progress.size()));
                             });
                         });
    }

    // True when the server holds no interrupted save of the instance that waits to go on.
    bool NoSaveWaits(const QString &instance)
    {
        zemsim::testing::ZemApiClient server(Sim().Address(), instance, u"dbm,dbm"_s);
        const QString connected = server.Run(u"util_connect"_s);
        EXPECT_TRUE(connected.startsWith(u"OK"_s)) << connected.toStdString();
        const QString reply = server.Run(u"backup_save_cancel"_s);
        return reply.contains(u"ERR_NOBACKUP"_s);
    }

    std::vector<Progress> progress;
    std::function<void(int)> onProgress;
};

TEST_F(BackupWizardSimTest, ACompleteDataBackupShowsItsProgressAndTheServersResult)
{
    Start(Connection(u"DB1"_s), u"dbm"_s);
    // Complete connection data, welcome page off: the session opens and the type page shows.
    ASSERT_EQ(Shown(), 4);
    EXPECT_EQ(Form()->windowTitle(), u"Backup Database Instance"_s);
    EXPECT_TRUE(Form()->pgcBackupType->optType[3]->isEnabled());
    EXPECT_EQ(Form()->pgcBackupType->optType[1]->text(), u"&Incremental Data Backup"_s);
    const QString history = Form()->pgcBackupType->rtbInfo->Text();
    EXPECT_TRUE(history.contains(u"DAT_000000001"_s)) << history.toStdString();
    EXPECT_TRUE(history.contains(u"Never"_s));
    ChooseType(0);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 6);
    // Release 7.6: no purpose page, and only the complete data media are listed.
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Create/select a medium for Complete Data backup."_s);
    EXPECT_EQ(MediaListed(), (QStringList{u"WEEKLY"_s, u"SMALL"_s}));
    ChooseMedium(u"WEEKLY"_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 7);
    EXPECT_EQ(Form()->pgcBackupStart->lblText->text(),
              u"You have completed the steps required to perform a Complete Data backup."_s);
    const QString summary = Form()->pgcBackupStart->rtbStart->Text();
    EXPECT_TRUE(summary.contains(u"Backup Device:\tWEEKLY"_s)) << summary.toStdString();
    EXPECT_TRUE(summary.contains(u"Device/File:\t/backup/weekly"_s));
    EXPECT_EQ(Frame()->ButtonUserCaption(), u"Start"_s);

    FollowProgress();
    ASSERT_TRUE(User());
    ASSERT_FALSE(progress.empty());
    for (const Progress &seen : progress) {
        EXPECT_EQ(seen.page, 8);
        EXPECT_TRUE(seen.label.endsWith(u" Pages transferred."_s)) << seen.label.toStdString();
    }
    EXPECT_GT(progress.back().percent, 0);
    EXPECT_LT(progress.front().percent, 100);

    ASSERT_EQ(Shown(), 9);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Backup Action Completed"_s);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Complete Data backup successfully completed."_s);
    auto *ready = Form()->pgcBackupReady;
    EXPECT_EQ(ready->pgbState->Percent(), 100);
    EXPECT_EQ(ready->lblState->text(), u"32,000 KB | 4,000 Pages transferred."_s);
    const QString result = ready->rtbReady->Text();
    EXPECT_TRUE(result.contains(u"Label:\tDAT_000000002"_s)) << result.toStdString();
    EXPECT_TRUE(result.contains(u"Medium:\tWEEKLY"_s));
    EXPECT_TRUE(result.contains(u"Volumes:\t1"_s));
    // The result's figures as the server reported them, every value in one column.
    EXPECT_TRUE(result.contains(u"Size:\t32000 KB  |  4000 Pages"_s)) << result.toStdString();
    std::set<int> valueColumns;
    for (QTextBlock block = ready->rtbReady->document()->begin(); block.isValid();
         block = block.next()) {
        const qsizetype tab = block.text().indexOf(u'\t');
        if (tab < 0)
            continue;
        QTextCursor cursor(ready->rtbReady->document());
        cursor.setPosition(block.position() + int(tab) + 1);
        valueColumns.insert(ready->rtbReady->cursorRect(cursor).left());
    }
    EXPECT_EQ(valueColumns.size(), 1u);
    EXPECT_TRUE(result.contains(u"Is consistent:\tNo"_s)) << result.toStdString();
    EXPECT_FALSE(result.contains(u"Log Range:"_s));
    // The log page the server reported is the one the history lists for the new backup.
    const QRegularExpressionMatch logPage
        = QRegularExpression(u"Log Page:\t([0-9,]+)"_s).match(result);
    ASSERT_TRUE(logPage.hasMatch()) << result.toStdString();
    EXPECT_NE(logPage.captured(1), u"0"_s);
    EXPECT_EQ(State(wbtClose), wbsEnabled);
    EXPECT_EQ(State(wbtCancel), wbsHidden);
    const auto name = app->Data()->Database()->Name();
    const auto refreshes = Announced("DBRefresh");
    ASSERT_FALSE(refreshes.empty());
    EXPECT_EQ(refreshes.back(), QStringList{name});

    // Back starts another backup action on the same session, with the new backup listed.
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 4);
    EXPECT_EQ(app->Data()->BackupType, 3);
    EXPECT_EQ(app->Data()->Medium, nullptr);
    EXPECT_TRUE(app->Data()->Database()->Connected());
    const QString newHistory = Form()->pgcBackupType->rtbInfo->Text();
    EXPECT_TRUE(newHistory.contains(u"DAT_000000002"_s));
    // Its figures in the form of every other page.
    EXPECT_TRUE(newHistory.contains(u"Size:\t4,000 Pages"_s)) << newHistory.toStdString();
    const QRegularExpressionMatch listedLogPage
        = QRegularExpression(u"Log Page:\t([0-9,]+)"_s).match(newHistory);
    ASSERT_TRUE(listedLogPage.hasMatch()) << newHistory.toStdString();
    EXPECT_EQ(listedLogPage.captured(1).remove(u','), logPage.captured(1));
    // Back from the type page closes the session and shows the welcome page.
    ASSERT_TRUE(Back());
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(app->Data()->Database()->Connected());
    EXPECT_TRUE(Frame()->InfoText().contains(u"DB1"_s));
}

TEST_F(BackupWizardSimTest, TheMediumPageShowsItsSelectionAndKeepsItAcrossBack)
{
    Start(Connection(u"DB1"_s), u"dbm"_s);
    ASSERT_EQ(Shown(), 4);
    Form()->show();
    Form()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form()));
    auto *list = Form()->pgcBackupMedia->docMedia->lvwMedia();
    // The medium the page holds as chosen is the row the list shows selected, Next goes with
    // it, and the page opens in the list so that arrow keys move the choice.
    const auto showsChosen = [&](const QString &name) {
        QApplication::processEvents();
        const auto held = Form()->pgcBackupMedia->SelectedMedium();
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->Name(), name);
        ASSERT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->selectedItems().front()->text(0), name);
        EXPECT_EQ(list->currentItem(), list->selectedItems().front());
        EXPECT_EQ(State(wbtNext), wbsEnabled);
        EXPECT_EQ(QApplication::focusWidget(), list);
    };
    ChooseType(0);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 6);
    showsChosen(u"WEEKLY"_s);

    ChooseMedium(u"SMALL"_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 7);
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 6);
    showsChosen(u"SMALL"_s);
    // Back to the type page and on with the same type keeps the list and the choice.
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 4);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 6);
    showsChosen(u"SMALL"_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 7);
    EXPECT_TRUE(Form()->pgcBackupStart->rtbStart->Text().contains(u"Backup Device:\tSMALL"_s));
}

TEST_F(BackupWizardSimTest, CancelOnTheProgressPageAsksAndYesEndsTheSaveOnTheCanceledPage)
{
    Start(Connection(u"SLOW"_s), u"dbm"_s);
    WalkToStart(0, u"WEEKLY"_s);
    FollowProgress();
    // No lets the save run on; Yes stops it.
    onProgress = [this](int count) {
        if (count == 1) {
            dialogs.Answer(vbNo);
            EXPECT_TRUE(Cancel());
            EXPECT_EQ(Shown(), 8);
        } else if (count == 2) {
            dialogs.Answer(vbYes);
            EXPECT_TRUE(Cancel());
        }
    };
    ASSERT_TRUE(User());
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    for (const auto &call : dialogs.Calls()) {
        EXPECT_EQ(call.prompt, u"Do you want to cancel this backup?"_s);
        EXPECT_EQ(call.title, u"Confirm"_s);
    }
    ASSERT_EQ(Shown(), 12);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Backup Canceled"_s);
    EXPECT_EQ(Form()->pgcBackupCanceled->lblCanceled->text(), u"Complete Data backup was canceled."_s);
    EXPECT_EQ(Form()->pgcBackupCanceled->lblText->text(),
              u"Choose 'Close' to close the Backup Wizard. Choose 'Back' to perform another "
              u"backup action."_s);
    EXPECT_EQ(State(wbtCancel), wbsHidden);
    EXPECT_EQ(State(wbtClose), wbsEnabled);
    // The server's save was ended and the utility session it needed released.
    EXPECT_FALSE(app->Data()->Database()->ConnectedUtil());
    EXPECT_TRUE(NoSaveWaits(u"SLOW"_s));
    // Close ends the session and tells the main program that wizard 1 closed.
    const auto database = app->Data()->Database();
    ASSERT_TRUE(Click(wbtClose));
    EXPECT_EQ(app->Form(), nullptr);
    EXPECT_FALSE(database->Connected());
    EXPECT_EQ(Announced("WizardClose"), (std::vector<QStringList>{{u"1"_s}}));
}

// A user who answers the cancel question only after the server has ended the save: the
// question is modal, so the save's reply waits behind it. Every other box is recorded and
// gets its default button.
class LateYes final : public platform::win::DialogService
{
public:
    explicit LateYes(std::function<bool()> saveEnded)
        : m_saveEnded(std::move(saveEnded))
        , m_previous(platform::win::Dialogs())
    {
        platform::win::SetDialogService(this);
    }
    ~LateYes() override { platform::win::SetDialogService(m_previous); }

    int MsgBox(const QString &prompt, int buttons, const QString &title) override
    {
        calls.push_back({prompt, buttons, title});
        if (prompt != u"Do you want to cancel this backup?"_s) {
            if (behind)
                behind();
            return platform::win::DefaultButtonResult(buttons);
        }
        ended = QTest::qWaitFor(m_saveEnded, 30000);
        return vbYes;
    }

    std::vector<platform::win::MsgBoxCall> calls;
    bool ended = false;
    // Called while any other box is open.
    std::function<void()> behind;

private:
    std::function<bool()> m_saveEnded;
    platform::win::DialogService *m_previous = nullptr;
};

TEST_F(BackupWizardSimTest, YesAfterTheSaveHadEndedSaysSoAndShowsTheResult)
{
    Start(Connection(u"SLOW"_s), u"dbm"_s);
    WalkToStart(0, u"WEEKLY"_s);
    FollowProgress();
    zemsim::testing::ZemApiClient server(Sim().Address(), u"SLOW"_s, u"dbm,dbm"_s);
    // Ended: the server runs no save any more; its reply is on its way or already read.
    LateYes user([&server] {
        return server.Run(u"backup_save_state"_s).contains(u"ERR_NOBACKUP"_s);
    });
    // What the progress page shows behind the box.
    qint16 percentBehind = -1;
    QString transferredBehind;
    user.behind = [&] {
        percentBehind = Form()->pgcBackupState->pgbState->Percent();
        transferredBehind = Form()->pgcBackupState->lblState->text();
    };
    onProgress = [this](int count) {
        if (count == 1) {
            EXPECT_TRUE(Cancel());
        }
    };
    ASSERT_TRUE(User());
    ASSERT_TRUE(user.ended);
    ASSERT_EQ(user.calls.size(), 2u);
    EXPECT_EQ(user.calls[1].prompt, u"The backup had already finished; it was not canceled."_s);
    EXPECT_EQ(percentBehind, 100);
    ASSERT_EQ(Shown(), 9);
    // The end's figures, as the result page gives them.
    EXPECT_EQ(transferredBehind, Form()->pgcBackupReady->lblState->text());
    EXPECT_EQ(Frame()->HeaderTitle(), u"Backup Action Completed"_s);
    EXPECT_EQ(Form()->pgcBackupReady->pgbState->Percent(), 100);
    EXPECT_TRUE(Form()->pgcBackupReady->rtbReady->Text().contains(u"Medium:\tWEEKLY"_s));
    EXPECT_TRUE(NoSaveWaits(u"SLOW"_s));
}

// A user who answers Yes to the cancel question once the save has ended, and sees every other
// box as the screen shows it: the window it belongs to and where it stands.
class LateYesRealBoxes final : public platform::win::DialogService
{
public:
    explicit LateYesRealBoxes(std::function<bool()> saveEnded)
        : m_saveEnded(std::move(saveEnded))
        , m_previous(platform::win::Dialogs())
    {
        platform::win::SetDialogService(nullptr);
        m_real = platform::win::Dialogs();
        platform::win::SetDialogService(this);
    }
    ~LateYesRealBoxes() override { platform::win::SetDialogService(m_previous); }

    int MsgBox(const QString &prompt, int buttons, const QString &title) override
    {
        if (prompt == u"Do you want to cancel this backup?"_s) {
            ended = QTest::qWaitFor(m_saveEnded, 30000);
            return vbYes;
        }
        QTimer watch;
        int ticks = 0;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box && box->isVisible()) {
                watch.stop();
                seen.push_back({box->text(), box->parentWidget(), box->frameGeometry(),
                                percentBehind ? percentBehind() : qint16(-1)});
                box->accept();
            } else if (++ticks > 1000) {
                watch.stop(); // no box came: the run goes on, the test fails on what it saw
            }
        });
        watch.start(10);
        return m_real->MsgBox(prompt, buttons, title);
    }

    struct Box
    {
        QString text;
        QPointer<QWidget> parent;
        QRect frame;
        qint16 percent; // of the progress behind the box
    };
    std::vector<Box> seen;
    bool ended = false;
    std::function<qint16()> percentBehind;

private:
    std::function<bool()> m_saveEnded;
    platform::win::DialogService *m_previous = nullptr;
    platform::win::DialogService *m_real = nullptr;
};

TEST_F(BackupWizardSimTest, TheAlreadyFinishedBoxOpensOverTheWizard)
{
    Start(Connection(u"SLOW"_s), u"dbm"_s);
    Form()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form()));
    WalkToStart(0, u"WEEKLY"_s);
    FollowProgress();
    zemsim::testing::ZemApiClient server(Sim().Address(), u"SLOW"_s, u"dbm,dbm"_s);
    LateYesRealBoxes user([&server] {
        return server.Run(u"backup_save_state"_s).contains(u"ERR_NOBACKUP"_s);
    });
    user.percentBehind = [this] { return Form()->pgcBackupState->pgbState->Percent(); };
    onProgress = [this](int count) {
        if (count == 1) {
            EXPECT_TRUE(Cancel());
        }
    };
    ASSERT_TRUE(User());
    ASSERT_TRUE(user.ended);
    ASSERT_EQ(user.seen.size(), 1u);
    const auto &box = user.seen.front();
    EXPECT_EQ(box.text, u"The backup had already finished; it was not canceled."_s);
    EXPECT_EQ(box.parent, Form()->window());
    // Centred over the wizard, not over the screen.
    const QPoint offset = box.frame.center() - Form()->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
    // Behind it the save's end, not the last progress read.
    EXPECT_EQ(box.percent, 100);
    ASSERT_EQ(Shown(), 9);
}

// A user who reads the progress behind the cancel question for a while and then answers No.
class WatchingNo final : public platform::win::DialogService
{
public:
    explicit WatchingNo(std::function<qint16()> percent)
        : m_percent(std::move(percent))
        , m_previous(platform::win::Dialogs())
    {
        platform::win::SetDialogService(this);
    }
    ~WatchingNo() override { platform::win::SetDialogService(m_previous); }

    int MsgBox(const QString &prompt, int buttons, const QString &) override
    {
        if (prompt != u"Do you want to cancel this backup?"_s)
            return platform::win::DefaultButtonResult(buttons);
        asked = m_percent();
        moved = QTest::qWaitFor([this] { return m_percent() > asked; }, 5000);
        return vbNo;
    }

    qint16 asked = -1;
    bool moved = false;

private:
    std::function<qint16()> m_percent;
    platform::win::DialogService *m_previous = nullptr;
};

TEST_F(BackupWizardSimTest, TheProgressGoesOnBehindTheCancelQuestion)
{
    Start(Connection(u"SLOW"_s), u"dbm"_s);
    WalkToStart(0, u"WEEKLY"_s);
    WatchingNo user([this] { return Form()->pgcBackupState->pgbState->Percent(); });
    // The click reaches the window while the progress is read: the events go on meanwhile.
    bool clicked = false;
    QObject::connect(app->Data()->Database().get(), &zemobjects::Database::BackupState, Form(),
                     [&](zemobjects::ZEMBackupStateActionConstants action) {
                         if (action == zemobjects::zemBSRefresh && !std::exchange(clicked, true)) {
                             EXPECT_TRUE(Cancel());
                         }
                     }, Qt::DirectConnection);
    ASSERT_TRUE(User());
    ASSERT_TRUE(clicked);
    ASSERT_GE(user.asked, 0);
    EXPECT_TRUE(user.moved) << "stayed at " << user.asked << " %";
    ASSERT_EQ(Shown(), 9);
}

// The wizard's sessions send their stop requests only once the server has sent the reply.
class CrossingStops final
{
public:
    CrossingStops() { zemobjects::ZEMServer::SetDefaultZemApi(&zemsim::testing::CrossingStopApi()); }
    ~CrossingStops() { zemobjects::ZEMServer::SetDefaultZemApi(nullptr); }
};

TEST_F(BackupWizardSimTest, AStopThatCrossesTheSavesReplySaysSoAndShowsTheResult)
{
    const CrossingStops crossing;
    Start(Connection(u"SLOW"_s), u"dbm"_s);
    WalkToStart(0, u"WEEKLY"_s);
    FollowProgress();
    // Yes while the save runs: the stop leaves, but the save's reply was sent before it
    // reached the server.
    onProgress = [this](int count) {
        if (count == 1) {
            dialogs.Answer(vbYes);
            EXPECT_TRUE(Cancel());
        }
    };
    ASSERT_TRUE(User());
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[0].prompt, u"Do you want to cancel this backup?"_s);
    EXPECT_EQ(dialogs.Calls()[1].prompt, u"The backup had already finished; it was not canceled."_s);
    ASSERT_EQ(Shown(), 9);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Backup Action Completed"_s);
    EXPECT_EQ(Form()->pgcBackupReady->pgbState->Percent(), 100);
    EXPECT_TRUE(
        Form()->pgcBackupReady->rtbReady->Text().contains(u"Size:\t64000 KB  |  8000 Pages"_s))
        << Form()->pgcBackupReady->rtbReady->Text().toStdString();
    EXPECT_TRUE(NoSaveWaits(u"SLOW"_s));
}

TEST_F(BackupWizardSimTest, CloseOnTheProgressPageAsksAndKeepsTheWindowOpen)
{
    Start(Connection(u"SLOW"_s), u"dbm"_s);
    WalkToStart(0, u"WEEKLY"_s);
    FollowProgress();
    bool closed = true;
    onProgress = [this, &closed](int count) {
        if (count != 1)
            return;
        dialogs.Answer(vbNo);
        closed = Form()->close();
        dialogs.Answer(vbYes);
        EXPECT_TRUE(Cancel());
    };
    ASSERT_TRUE(User());
    EXPECT_FALSE(closed);
    EXPECT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(Shown(), 12);
}

TEST_F(BackupWizardSimTest, AFullMediumIsReplacedAndTheSaveGoesOnAtTheNewLocation)
{
    Start(Connection(u"DB1"_s), u"dbm"_s);
    WalkToStart(0, u"SMALL"_s);
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 10);
    auto *replace = Form()->pgcBackupReplace;
    EXPECT_EQ(Frame()->HeaderTitle(), u"Replace Backup Medium"_s);
    EXPECT_EQ(replace->lblText->text(),
              u"Medium is full. Specify another location to continue Complete Data backup."_s);
    EXPECT_EQ(replace->lblState->text(), u"16,000 KB | 2,000 Pages transferred."_s);
    EXPECT_EQ(replace->pgbState->Percent(), 50);
    EXPECT_EQ(replace->txtLocation->text(), u"/backup/small"_s);
    EXPECT_TRUE(replace->optIgnore->isHidden()); // a single data medium
    EXPECT_EQ(State(wbtBack), wbsHidden);
    EXPECT_EQ(Frame()->ButtonUserCaption(), u"Continue"_s);
    replace->txtLocation->clear();
    EXPECT_EQ(State(wbtUser), wbsVisible);
    QTest::keyClicks(replace->txtLocation, u"/backup/small2"_s);
    EXPECT_EQ(State(wbtUser), wbsEnabled);
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 9);
    const QString result = Form()->pgcBackupReady->rtbReady->Text();
    EXPECT_TRUE(result.contains(u"Volumes:\t2"_s)) << result.toStdString();
    EXPECT_EQ(app->Data()->BackupCommand, bacCmdReplace);
}

TEST_F(BackupWizardSimTest, ARefusedStartStaysOnTheStartPageAndARefusedIgnoreShowsTheErrorPage)
{
    Start(Connection(u"DB1"_s), u"dbm"_s);
    WalkToStart(2, u"LOGS"_s);
    ASSERT_TRUE(Sim().InjectFault(
        u"command=backup_save error=\"-24920,ERR_BACKUPOP:medium refused\""_s));
    ASSERT_TRUE(User());
    EXPECT_EQ(Shown(), 7);
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Error"_s);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(u"medium refused"_s))
        << dialogs.Calls()[0].prompt.toStdString();

    // Again: the log medium becomes full; a single log medium may be ignored.
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 10);
    auto *replace = Form()->pgcBackupReplace;
    EXPECT_FALSE(replace->optIgnore->isHidden());
    EXPECT_TRUE(replace->optReplace->isChecked());
    QTest::mouseClick(replace->optIgnore, Qt::LeftButton, {}, QPoint(6, 6));
    ASSERT_TRUE(replace->optIgnore->isChecked());
    ASSERT_TRUE(Sim().InjectFault(
        u"command=backup_save_ignore error=\"-24920,ERR_BACKUPOP:ignore refused\""_s));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 11);
    auto *error = Form()->pgcBackupError;
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"An error during Log backup."_s);
    EXPECT_TRUE(error->lblError->text().startsWith(u"-24920 ignore refused"_s))
        << error->lblError->text().toStdString();
    EXPECT_EQ(Frame()->ButtonUserCaption(), u"Continue"_s);
    EXPECT_EQ(State(wbtUser), wbsVisible);
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 10);

    // Cancel on the replace page: No stays, Yes ends the save on the canceled page.
    dialogs.Answer(vbNo);
    ASSERT_TRUE(Cancel());
    EXPECT_EQ(Shown(), 10);
    dialogs.Answer(vbYes);
    ASSERT_TRUE(Cancel());
    EXPECT_EQ(Shown(), 12);
    EXPECT_EQ(dialogs.Calls().back().title, u"Confirm Backup Cancel"_s);
    EXPECT_TRUE(NoSaveWaits(u"DB1"_s));
}

TEST_F(BackupWizardSimTest, TheAutomaticLogBackupIsSwitchedOnWithItsMediumAndOffAgain)
{
    Start(Connection(u"DB1"_s), u"dbm"_s);
    ASSERT_EQ(Shown(), 4);
    ChooseType(3);
    ASSERT_TRUE(Next());
    // Off: the medium page lists the log media first.
    ASSERT_EQ(Shown(), 6);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Create/select a medium for automatic log backup."_s);
    EXPECT_EQ(MediaListed(), (QStringList{u"LOGS"_s, u"AUTOLOG"_s}));
    ChooseMedium(u"AUTOLOG"_s);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 13);
    auto *page = Form()->pgcBackupAutoLog;
    EXPECT_EQ(page->lblText[0]->text(),
              u"You have completed the steps required to activate automatic log backup."_s);
    EXPECT_EQ(Frame()->ButtonUserCaption(), u"On"_s);
    // Back from the page while off returns to the medium page.
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 6);
    ASSERT_TRUE(Next());
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 9);
    EXPECT_EQ(Frame()->HeaderTitle(), u"Automatic Log Backup"_s);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Automatic log backup is activated."_s);
    EXPECT_TRUE(Form()->pgcBackupReady->rtbReady->isHidden());
    const auto autoLog = app->Data()->Database()->AutoLog();
    autoLog->SetState(zemobjects::zemAutoLogUnknown);
    ASSERT_TRUE(autoLog->Refresh());
    EXPECT_EQ(autoLog->State(), zemobjects::zemAutoLogOn);

    // On: straight to the automatic log page with the running medium, and off.
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 4);
    ChooseType(3);
    ASSERT_TRUE(Next());
    ASSERT_EQ(Shown(), 13);
    EXPECT_EQ(Frame()->ButtonUserCaption(), u"Off"_s);
    EXPECT_EQ(page->lblText[0]->text(),
              u"Automatic log backup is activated. Log backup uses the medium defined below:"_s);
    EXPECT_TRUE(page->rtbStart->Text().contains(u"Backup Device:\tAUTOLOG"_s));
    ASSERT_TRUE(User());
    ASSERT_EQ(Shown(), 9);
    EXPECT_EQ(Frame()->HeaderSubtitle(), u"Automatic log backup is deactivated."_s);
    EXPECT_EQ(app->Data()->Database()->AutoLog()->State(), zemobjects::zemAutoLogOff);
}

TEST_F(BackupWizardSimTest, AnOfflineInstanceKeepsTheStatePageInTheRoute)
{
    Start(Connection(u"COLD"_s), u"dbm"_s);
    ASSERT_EQ(Shown(), 3);
    EXPECT_EQ(State(wbtNext), wbsVisible);
    EXPECT_TRUE(app->Data()->ShowDBState);
    // Back from the state page without the connect page closes the session.
    ASSERT_TRUE(Back());
    EXPECT_EQ(Shown(), 1);
    EXPECT_FALSE(app->Data()->Database()->Connected());
}

TEST_F(BackupWizardSimTest, TheTasksOfferedFollowStateHistoryAndRelease)
{
    const QString notice = u"No backup item in the history found. A complete data backup is "
                           u"required to perform an incremental data or log backup or activate "
                           u"the automatic log backup."_s;
    struct Case
    {
        QString instance;
        int server;
        std::array<bool, 4> enabled;
        bool withNotice;
        qint32 afterComplete; // the page after Next with a complete data backup
    };
    const Case cases[] = {
        {u"DB1"_s, 0, {true, true, true, true}, false, 6},
        {u"MAINT"_s, 0, {true, true, true, false}, false, 6},
        {u"NEWDB"_s, 0, {true, false, false, false}, true, 6},
        // Release 7.3: the purpose page follows for a data backup of an ONLINE instance.
        {u"OLDDB"_s, 1, {true, false, false, false}, true, 5},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.instance.toStdString());
        if (app && app->Form())
            app->Form()->close();
        app.reset();
        Start(Connection(entry.instance, entry.server), u"dbm"_s);
        ASSERT_EQ(Shown(), 4);
        auto *page = Form()->pgcBackupType;
        for (size_t option = 0; option < entry.enabled.size(); ++option)
            EXPECT_EQ(page->optType[option]->isEnabled(), entry.enabled[option]) << option;
        EXPECT_EQ(page->lblInfo->Text().contains(notice), entry.withNotice);
        // The notice is drawn where the user reads it, not only held as text.
        const QImage drawn = page->lblInfo->grab().toImage();
        bool ink = false;
        for (int y = 0; y < drawn.height() && !ink; ++y)
            for (int x = 0; x < drawn.width() && !ink; ++x)
                ink = qGray(drawn.pixel(x, y)) < 96;
        EXPECT_EQ(ink, entry.withNotice);
        EXPECT_EQ(State(wbtNext), wbsEnabled);
        ASSERT_TRUE(Next());
        EXPECT_EQ(Shown(), entry.afterComplete);
        EXPECT_EQ(app->Data()->BackupForPage, entry.afterComplete == 5);
    }
    // The purpose page always starts with recovery; migration goes into the summary.
    auto *purpose = static_cast<ctlWPGBackupFor *>(Form()->Page(5));
    QTest::mouseClick(purpose->optFor[1], Qt::LeftButton, {}, QPoint(6, 6));
    ASSERT_TRUE(Next());
    EXPECT_EQ(app->Data()->BackupFor, zemobjects::zemSaveForMigration);
    EXPECT_EQ(app->Data()->BackupForText, u"Migration (with checkpoint)"_s);
    ASSERT_TRUE(Back());
    ASSERT_EQ(Shown(), 5);
    EXPECT_TRUE(purpose->optFor[0]->isChecked());
}

// The command line as the main window and a user give it.
TEST_F(BackupWizardSimTest, TheCommandLineFillsTheConnectionAndTheFirstPageFollows)
{
    const QString address = Sim().Address();
    struct Case
    {
        QString commandLine;
        std::optional<QString> input;
        bool showWelcome;
        qint32 page;
        QString user;
        QString password;
    };
    const Case cases[] = {
        {u"-n %1 -d DB1 -u dbm"_s.arg(address), std::nullopt, false, 2, u"dbm"_s, QString()},
        {u"-n %1 -d DB1 -u dbm"_s.arg(address), u"dbm"_s, false, 4, u"dbm"_s, u"dbm"_s},
        {u"-n %1 -d DB1 -u dbm,dbm"_s.arg(address), std::nullopt, false, 4, u"dbm"_s, u"dbm"_s},
        {u"-d DB1"_s, u"dbm"_s, false, 2, QString(), QString()},
        {u"-n %1 -d DB1 -u dbm -w"_s.arg(address), u"dbm"_s, false, 1, u"dbm"_s, u"dbm"_s},
        {u"-n %1 -d DB1 -u dbm"_s.arg(address), u"wrong"_s, false, 2, u"dbm"_s, u"wrong"_s},
    };
    for (const Case &entry : cases) {
        SCOPED_TRACE(entry.commandLine.toStdString());
        if (app && app->Form())
            app->Form()->close();
        app.reset();
        const size_t boxes = dialogs.Calls().size();
        Start(entry.commandLine, entry.input, entry.showWelcome);
        EXPECT_EQ(Shown(), entry.page);
        const auto database = app->Data()->Database();
        EXPECT_EQ(database->UserName(), entry.user);
        EXPECT_EQ(database->Password(), entry.password);
        EXPECT_EQ(app->Data()->ShowConnect, entry.page == 2);
        if (entry.page == 2) {
            auto *connect = static_cast<zemwizcommon::ctlWPGConnect *>(Form()->Page(2));
            EXPECT_EQ(connect->txtDatabase->text(), u"DB1"_s);
            EXPECT_EQ(connect->txtUser->text(), entry.user);
            EXPECT_EQ(connect->txtPassword->text(), entry.password);
        }
        // Only the failed logon reports itself.
        EXPECT_EQ(dialogs.Calls().size() - boxes, entry.password == u"wrong"_s ? 1u : 0u);
        if (entry.commandLine.contains(u"-w"_s)) {
            EXPECT_TRUE(app->Settings()->ShowWelcome());
        }
    }
}

TEST_F(BackupWizardSimTest, TheUsageTextIsShownForTheQuestionMark)
{
    EXPECT_FALSE(modMain::Main(u"-?"_s));
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].title, u"Usage"_s);
    const QString usage = dialogs.Calls()[0].prompt;
    for (const char *text : {"Name of servernode.", "<username>[,<pwd>]", "FAST|QUICK|SLOW|TEST",
                             "Show the welcome page."})
        EXPECT_TRUE(usage.contains(QString::fromLatin1(text))) << usage.toStdString();
    EXPECT_EQ(modMain::TheApplication(), nullptr);
}

} // namespace
} // namespace zembackup
