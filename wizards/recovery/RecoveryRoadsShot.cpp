// Not part of the program: walks the recovery wizard's roads beyond the last backup against
// the simulator and renders their pages and dialogs to PNG files to look at.
// Usage: zemrecoveryroadsshot [folder]   (default: the current folder)

#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "objects/backup/Backup.h"
#include "objects/backup/Media.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ListView.h"
#include "views/backup/ZEMDocMedia.h"
#include "wizards/common/WizardWalkTesting_p.h"
#include "wizards/recovery/Application.h"
#include "wizards/recovery/RecoveryRoadsProfile_p.h"
#include "wizards/recovery/WizardData.h"
#include "wizards/recovery/ctlExternalIDs.h"
#include "wizards/recovery/ctlWPGExternalIDs.h"
#include "wizards/recovery/ctlWPGRecoveryExternal.h"
#include "wizards/recovery/ctlWPGRecoveryMedia.h"
#include "wizards/recovery/ctlWPGRecoveryType.h"
#include "wizards/recovery/frmCheckMedium.h"
#include "wizards/recovery/frmExternalIDs.h"
#include "wizards/recovery/frmMain.h"
#include "wizards/recovery/frmMedia.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace {

using zemwizcommon::shot::Click;
using zemwizcommon::shot::Save;

// Picks a row by a simulated mouse click rather than by setting the selection, so the list's own
// mouse handling runs. A name that is not in the first column leaves the selection as it was.
void ChooseMedium(zemrecovery::frmMain *form, const QString &name)
{
    auto *list = form->pgcRecoveryMedia->docMedia->lvwMedia();
    const auto found = list->findItems(name, Qt::MatchExactly, 0);
    if (found.isEmpty())
        return;
    // The item's rectangle is in viewport coordinates, which is why the position is mapped from
    // the viewport and the events go there and not to the list.
    const QPointF at = list->visualItemRect(found.front()).center();
    const QPointF global = list->viewport()->mapToGlobal(at);
    // A click needs both events; the left button counts as held during the press and as no longer
    // held at the release.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QApplication::sendEvent(list->viewport(), &event);
    }
}

// Renders the dialog once its modal loop runs, then closes it.
void SaveWhenShown(QDialog *dialog, const char *name)
{
    // Has to be called before the dialog's modal call, which returns only after the dialog closes;
    // the timer then fires inside the modal loop. As a child of the dialog the timer goes away
    // with it. The name is kept as a bare pointer, so pass a literal.
    auto *timer = new QTimer(dialog);
    QObject::connect(timer, &QTimer::timeout, dialog, [dialog, timer, name] {
        if (!dialog->isVisible())
            return;
        // Stopped before the picture is taken, so a further timeout cannot save or reject a second
        // time.
        timer->stop();
        Save(*dialog, name);
        dialog->reject();
    });
    timer->start(10);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Declared before app and therefore destroyed after it, so the simulator outlasts the wizard
    // that talks to it.
    zemwizcommon::shot::SimulatorWalk walk(argc, argv,
                                           zemrecovery::testing::RecoveryRoadsProfile());
    if (!walk.Started())
        return 1;
    auto &simulator = walk.Simulator();
    using namespace zempagehost;
    // Just the address is filled in here; the second marker stays open for the instance, so that
    // open("ROADS") ends in "-d ROADS -u dbm".
    const QString connection = QStringLiteral("-n %1 -d %2 -u dbm").arg(simulator.Address());

    std::unique_ptr<zemrecovery::Application> app;
    zemrecovery::frmMain *form = nullptr;
    zempagehost::Framework *frame = nullptr;
    // Ends the running wizard before the next one starts. form and frame point into the
    // application, so pointers taken from them earlier are void after this call.
    const auto open = [&](const char *instance) {
        if (app && app->Form())
            app->Form()->close();
        app.reset();
        app = zemwizcommon::shot::StartWizard<zemrecovery::Application>(
            connection.arg(QLatin1String(instance)), QStringLiteral("dbm"), false);
        form = app->Form();
        frame = app->Framework();
    };

    // A backup from the history, its incremental backups.
    open("ROADS");
    form->pgcRecoveryType->optType[1]->click();
    Click(frame, wbtNext);
    Save(*form, "recovery_05_history.png");
    Click(frame, wbtNext);
    Save(*form, "recovery_06_select.png");
    // The restore until the second log, whose medium is gone: error page, then replace.
    Click(frame, wbtNext);
    Click(frame, wbtUser);
    // Goes on from page 13 until another page comes up, at most four times, so the walk ends even
    // if the page does not change.
    for (int step = 0; step < 4 && frame->SelectedPage() == 13; ++step)
        Click(frame, wbtUser);
    Click(frame, wbtBack);
    Save(*form, "recovery_14_replace.png");

    // The medium dialog of the replace page, the medium check dialog.
    {
        // The dialog lives on the stack with form as its Qt parent. The block ends it while form
        // still exists; a parent destroyed first would try to delete it.
        zemrecovery::frmMedia dialog(form->Context().resource, form);
        std::shared_ptr<zemobjects::Medium> medium;
        SaveWhenShown(&dialog, "recovery_dialog_media.png");
        dialog.GetMedium(form->Data()->Database(), 3, medium);
    }
    {
        const auto media = form->Data()->Database()->Backup()->Media();
        // The difference is put together by hand from two media that both exist, so the dialog
        // shows its texts without a real mismatch in the profile.
        zemrecovery::MediumDifference difference;
        difference.medium = media->ItemByName(QStringLiteral("PAGES1"));
        difference.existing = media->ItemByName(QStringLiteral("PAGES2"));
        difference.wrongLocation = true;
        difference.wrongToolType = true;
        zemrecovery::frmCheckMedium dialog(form->Context().resource, form);
        bool create = false, change = false, nothing = false;
        SaveWhenShown(&dialog, "recovery_dialog_checkmedium.png");
        dialog.CheckMedium(difference, create, change, nothing);
        // Turns the same difference into the case of a missing medium: no existing one to compare
        // with, while the two flags set above stay set. A second dialog is used for it.
        difference.notExists = true;
        difference.existing = nullptr;
        zemrecovery::frmCheckMedium missing(form->Context().resource, form);
        SaveWhenShown(&missing, "recovery_dialog_checkmedium_missing.png");
        missing.CheckMedium(difference, create, change, nothing);
    }

    // A medium of the media view; a log medium's number; a tool's ids.
    open("ROADS");
    form->pgcRecoveryType->optType[2]->click();
    Click(frame, wbtNext);
    ChooseMedium(form, QStringLiteral("LOG1"));
    Save(*form, "recovery_08_media.png");
    Click(frame, wbtNext);
    Save(*form, "recovery_10_lognum.png");
    // Back to the media list for another medium: the log medium led to the log number page, the
    // tool's medium leads to its backup ids.
    Click(frame, wbtBack);
    ChooseMedium(form, QStringLiteral("TOOL1"));
    Click(frame, wbtNext);
    form->pgcRecoveryExternalIDs->ctlIDs->ToggleIdRow(1);
    Save(*form, "recovery_09_externalids.png");
    {
        zemrecovery::frmExternalIDs dialog(form->Context().resource, form);
        qint32 position = 0;
        SaveWhenShown(&dialog, "recovery_dialog_externalids.png");
        dialog.SelectExternalIDs(form->Data()->Database(), form->Data()->Medium, position);
    }

    // A backup on two media of a backup tool.
    open("TOOLS");
    form->pgcRecoveryType->optType[0]->click();
    Click(frame, wbtNext);
    // Opened up so that the picture also shows what lies below the two media of the entry.
    form->pgcRecoveryExternal->ExpandAll(true);
    Save(*form, "recovery_07_external.png");

    // The window is closed and the application destroyed before the walk's result is taken, while
    // the simulator is still there.
    form->close();
    app.reset();
    return walk.Result();
}
