// Not part of the program: walks the recovery wizard into a refused replace against the
// simulator and renders the error page after a refused cancel, the replace page and its
// external backup id dialog, and the question about a restore a lost connection left on the
// server, to PNG files to look at.
// Usage: zemrecoveryanswersshot [folder]   (default: the current folder; QT_SCALE_FACTOR=2 for
// the scale 2 shots)

#include "controls/pagehost/Framework.h"
#include "controls/pagehost/PageHostConstants.h"
#include "platform/controls/FlexGrid.h"
#include "platform/win/MsgBox.h"
#include "wizards/common/WizardWalkTesting_p.h"
#include "wizards/recovery/Application.h"
#include "wizards/recovery/RecoveryAnswersProfile_p.h"
#include "wizards/recovery/ctlExternalIDs.h"
#include "wizards/recovery/ctlWPGRecoveryReplace.h"
#include "wizards/recovery/ctlWPGRecoveryType.h"
#include "wizards/recovery/frmExternalIDs.h"
#include "wizards/recovery/frmMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <utility>

#include <cstdio>

namespace {

using zemwizcommon::shot::Click;
using zemwizcommon::shot::Save;

// Renders the next modal dialog of type Dialog once it shows and prepare has run on it, then
// closes it.
template <class Dialog>
void SaveNextDialog(QObject *owner, const char *name,
                    std::function<void(Dialog &)> prepare = nullptr)
{
    auto *timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, owner, [timer, name, prepare] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        QApplication::processEvents();
        if (prepare)
            prepare(*dialog);
        Save(*dialog, name);
        dialog->reject();
    });
    timer->start(10);
}

// Shows the box with the title as the program does, renders it over the window and answers
// No; every other box gets its scripted answer.
class ShownBox final : public platform::win::DialogService
{
public:
    ShownBox(QWidget *window, QString title, const char *name)
        : m_window(window), m_title(std::move(title)), m_name(name),
          m_previous(platform::win::Dialogs())
    {
        platform::win::SetDialogService(nullptr);
        m_real = platform::win::Dialogs();
        platform::win::SetDialogService(this);
    }
    ~ShownBox() override { platform::win::SetDialogService(m_previous); }

    int MsgBox(const QString &prompt, int buttons, const QString &title) override
    {
        if (title != m_title)
            return m_previous->MsgBox(prompt, buttons, title);
        QTimer::singleShot(300, m_window, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            const QRect area = m_window->frameGeometry().united(box->frameGeometry());
            const QPixmap under = m_window->grab();
            const QPixmap over = box->grab();
            QPixmap picture(area.size() * under.devicePixelRatio());
            picture.setDevicePixelRatio(under.devicePixelRatio());
            picture.fill(Qt::darkGray);
            QPainter painter(&picture);
            painter.drawPixmap(m_window->geometry().topLeft() - area.topLeft(), under);
            painter.drawPixmap(box->geometry().topLeft() - area.topLeft(), over);
            painter.end();
            const QString path = zemwizcommon::shot::folder.filePath(QString::fromLatin1(m_name));
            const bool saved = picture.save(path);
            zemwizcommon::shot::allSaved &= saved;
            std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
            if (QAbstractButton *no = box->button(QMessageBox::No))
                no->click();
        });
        return m_real->MsgBox(prompt, buttons, title);
    }

private:
    QWidget *m_window;
    QString m_title;
    const char *m_name;
    platform::win::DialogService *m_previous = nullptr;
    platform::win::DialogService *m_real = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    zemwizcommon::shot::SimulatorWalk walk(argc, argv, zemrecovery::testing::TwiceProfile());
    if (!walk.Started())
        return 1;
    auto &simulator = walk.Simulator();
    using namespace zempagehost;
    {
        // The data restore answered with a log's label: the error page names both backups.
        auto first = zemwizcommon::shot::StartWizard<zemrecovery::Application>(
            QStringLiteral("-n %1 -d TWICE -u dbm").arg(simulator.Address()),
            QStringLiteral("dbm"), false);
        zempagehost::Framework *frame = first->Framework();
        first->Form()->pgcRecoveryType->optType[0]->click();
        Click(frame, wbtNext);
        if (frame->SelectedPage() == 6)
            Click(frame, wbtNext);
        simulator.InjectFault(QStringLiteral(
            "command=backup_restore reply=\"OK\nReturncode\t0\nLabel\tLOG_000000003\n\""));
        Click(frame, wbtUser);
        if (frame->SelectedPage() != 16)
            std::fprintf(stderr, "not on the error page: %d\n", frame->SelectedPage());
        Save(*first->Form(), "recovery_16_error_foreign_label.png");
        first->Form()->close();
    }
    {
        // The connection ends in the middle of the data restore, and the server holds it: the
        // next Start asks whether to end it there.
        auto held = zemwizcommon::shot::StartWizard<zemrecovery::Application>(
            QStringLiteral("-n %1 -d TWICE -u dbm").arg(simulator.Address()), QStringLiteral("dbm"),
            false);
        zempagehost::Framework *frame = held->Framework();
        held->Form()->pgcRecoveryType->optType[0]->click();
        Click(frame, wbtNext);
        if (frame->SelectedPage() == 6)
            Click(frame, wbtNext);
        simulator.InjectFault(QStringLiteral("command=backup_restore cut=100"));
        Click(frame, wbtUser);
        {
            ShownBox box(held->Form(), QStringLiteral("Interrupted Restore"),
                         "recovery_11_start_held_restore.png");
            Click(frame, wbtUser);
        }
        if (frame->SelectedPage() != 11)
            std::fprintf(stderr, "not on the start page: %d\n", frame->SelectedPage());
        // The wizard's Cancel ends the restore left there.
        walk.Dialogs().Answer(platform::win::vbYes);
        Click(frame, wbtCancel);
        held.reset();
    }
    auto app = zemwizcommon::shot::StartWizard<zemrecovery::Application>(
        QStringLiteral("-n %1 -d TWICE -u dbm").arg(simulator.Address()), QStringLiteral("dbm"),
        false);
    zemrecovery::frmMain *form = app->Form();
    zempagehost::Framework *frame = app->Framework();

    // The last backup: its data restored, the replace of the second log refused.
    form->pgcRecoveryType->optType[0]->click();
    Click(frame, wbtNext);
    if (frame->SelectedPage() == 6)
        Click(frame, wbtNext);
    Click(frame, wbtUser);
    simulator.InjectFault(QStringLiteral(
        "command=backup_restore_replace error=\"-24920,ERR_BACKUPOP:medium cannot be opened\""));
    Click(frame, wbtUser);
    // Cancel, and the server refuses to end the restore: the error page stays.
    simulator.InjectFault(QStringLiteral(
        "command=backup_restore_cancel error=\"-24921,ERR_BACKUPOP:the restore cannot end now\""));
    walk.Dialogs().Answer(platform::win::vbYes);
    Click(frame, wbtCancel);
    if (frame->SelectedPage() != 16)
        std::fprintf(stderr, "not on the error page: %d\n", frame->SelectedPage());
    Save(*form, "recovery_16_error_refused_cancel.png");

    // Back to the replace page and its id dialog, opened with the step's medium.
    Click(frame, wbtBack);
    if (frame->SelectedPage() != 14)
        std::fprintf(stderr, "not on the replace page: %d\n", frame->SelectedPage());
    Save(*form, "recovery_14_replace_step.png");
    // The step's id ticked, as the user does with Space: OK is enabled.
    SaveNextDialog<zemrecovery::frmExternalIDs>(
        form, "recovery_14_replace_ids_dialog.png", [](zemrecovery::frmExternalIDs &dialog) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier,
                              QStringLiteral(" "));
            QApplication::sendEvent(dialog.ctlIDs->grdExternal, &press);
            QApplication::sendEvent(dialog.ctlIDs->grdExternal, &release);
            QApplication::processEvents();
            if (!dialog.cmdOK->isEnabled())
                std::fprintf(stderr, "the step's id could not be ticked\n");
        });
    form->pgcRecoveryReplace->cmdExternalID->click();

    form->close();
    app.reset();
    return walk.Result();
}
