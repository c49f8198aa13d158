// zemdemo: the helper of scripts/demo.
//   zemdemo landscape <settings file> <port file>
//       writes a settings file that registers the demo servers of the simulator's port file
//   zemdemo shot <png> [--size <w>x<h>] [<zemclient arguments>...]
//       starts the main program as zemclient does, saves the main window to the PNG once it is
//       shown, and ends
//   zemdemo exit [<zemclient arguments>...]
//       starts the main program as zemclient does and, once the window is shown, chooses
//       File > Exit as a user does; ends when the program has ended

#include "client/app/modZEM.h"
#include "demo/DemoLandscape.h"
#include "platform/shell/Shell.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

// Shot applies this limit only to the wait for the window, Exit to the whole run from opening to
// closing.
constexpr int ShownTimeoutMs = 30000;
// Counted in ticks of the 10 ms poll timers, so about 200 ms.
constexpr int SettleRounds = 20; // event-loop turns between shown and grabbed, for the pages

const char Usage[] = "usage: zemdemo landscape <settings file> <port file>\n"
                     "       zemdemo shot <png> [--size <width>x<height>] [<zemclient arguments>...]\n"
                     "       zemdemo exit [<zemclient arguments>...]\n";

// Returns 1 so that callers can report and leave in one statement; the timer callbacks ignore the
// value and set the exit code themselves.
int Fail(const QString &message)
{
    std::fprintf(stderr, "zemdemo: %s\n", qPrintable(message));
    return 1;
}

// Finds the window by its class name as a string, so renaming or moving that class makes both
// modes time out. Being visible is not enough: the window must also be exposed, meaning that the
// window system is really showing it.
QWidget *ShownMainWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qstrcmp(widget->metaObject()->className(), "zemclient::frmZEM") == 0
            && widget->isVisible() && widget->windowHandle() && widget->windowHandle()->isExposed())
            return widget;
    }
    return nullptr;
}

int Landscape(const QStringList &arguments)
{
    if (arguments.size() != 2)
        return Fail(QString::fromLatin1(Usage));
    const std::vector<int> ports = zemdemo::ReadPortFile(arguments[1]);
    // An empty list stands for an unreadable file as well as for a malformed one.
    if (ports.empty())
        return Fail(QStringLiteral("no ports in ") + arguments[1]);
    QString error;
    if (!zemdemo::WriteLandscape(arguments[0], ports, error))
        return Fail(error);
    return 0;
}

int Shot(QStringList arguments)
{
    if (arguments.isEmpty())
        return Fail(QString::fromLatin1(Usage));
    const QString png = arguments.takeFirst();
    QSize size;
    // The option is recognised only directly after the PNG path; what remains goes to the main
    // program.
    if (arguments.size() >= 2 && arguments[0] == u"--size") {
        // The pattern covers the whole argument: "800x600" gives 800 and 600, while "800x" is
        // refused.
        const auto match = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(arguments[1]);
        if (!match.hasMatch())
            return Fail(QStringLiteral("--size needs <width>x<height>"));
        size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
        arguments = arguments.mid(2);
    }
    if (!zemclient::modZEM::Main(platform::shell::ProgramFolder(),
                                 zemclient::modZEM::CommandLineText(arguments))) {
        zemclient::modZEM::End();
        return Fail(QStringLiteral("the main window did not open"));
    }
    // Stays 1 until the PNG is written, so an event loop that ends early counts as a failure.
    int result = 1;
    // -1 means that the window has not been seen yet; afterwards it counts down the remaining
    // settle rounds.
    int settle = -1;
    const QDeadlineTimer deadline(ShownTimeoutMs);
    QTimer poll;
    poll.setInterval(10);
    // Capturing by reference works because the locals outlive the event loop in which the callback
    // runs.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *window = ShownMainWindow();
        if (!window) {
            if (deadline.hasExpired()) {
                Fail(QStringLiteral("the main window was not shown within %1 s").arg(ShownTimeoutMs / 1000));
                QApplication::exit(1);
            }
            return;
        }
        if (settle < 0) {
            // Done once, on the first sighting, so that the settle rounds also cover the new
            // layout. showNormal() leaves a maximised state in which the requested size would not
            // hold. Without --size the size is invalid and the window keeps its own.
            if (size.isValid()) {
                window->showNormal();
                window->resize(size);
            }
            settle = SettleRounds;
        }
        // The first sighting sets 20 and uses up one round at once, so the picture is taken on the
        // 21st tick.
        if (settle-- > 0)
            return;
        // The countdown has just left settle at -1, which another tick would take for a first
        // sighting.
        poll.stop();
        if (window->grab().save(png)) {
            std::printf("zemdemo: saved the main window (%dx%d) to %s\n", window->width(),
                        window->height(), qPrintable(png));
            result = 0;
        } else {
            Fail(QStringLiteral("cannot write ") + png);
        }
        QApplication::exit(result);
    });
    poll.start();
    QApplication::exec();
    zemclient::modZEM::End();
    return result;
}

// One timer drives the whole sequence: wait for the window, let it settle, trigger the exit
// action, answer a question, and watch for the window to go.
int Exit(const QStringList &arguments)
{
    if (!zemclient::modZEM::Main(platform::shell::ProgramFolder(),
                                 zemclient::modZEM::CommandLineText(arguments))) {
        zemclient::modZEM::End();
        return Fail(QStringLiteral("the main window did not open"));
    }
    bool failed = false;
    int settle = SettleRounds;
    bool chosen = false;
    const QDeadlineTimer deadline(ShownTimeoutMs);
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Tested first on every tick, so the limit also ends a wait behind a message box or for a
        // window that stays open.
        if (deadline.hasExpired()) {
            failed = true;
            Fail(QStringLiteral("the main window did not open and close within %1 s").arg(ShownTimeoutMs / 1000));
            QApplication::exit(1);
            return;
        }
        // Asked whether to save the demo's settings file: not.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // A box that appears before the exit was chosen is not answered; it holds everything
            // up until it closes or the time runs out.
            if (chosen && box->button(QMessageBox::No))
                box->button(QMessageBox::No)->click();
            return;
        }
        QWidget *window = ShownMainWindow();
        // Once the exit was chosen, a missing main window means success; before that it only means
        // that the window is not up yet.
        if (chosen) {
            if (!window)
                QApplication::exit(0);
            return;
        }
        // The left side is tested first, so rounds are counted only while the window is shown.
        if (!window || settle-- > 0)
            return;
        for (QAction *action : window->findChildren<QAction *>()) {
            // The match includes the mnemonic mark, so a changed or translated caption ends in the
            // failure below.
            if (action->text() == u"E&xit" && action->isEnabled()) {
                // Set before the trigger, so that whatever the trigger sets off already counts as
                // following the choice.
                chosen = true;
                action->trigger();
                return;
            }
        }
        failed = true;
        Fail(QStringLiteral("the main window has no File > Exit"));
        QApplication::exit(1);
    });
    poll.start();
    // The event loop also ends by itself once the last window has closed.
    QApplication::exec();
    // Judged from the state and not from the loop's exit code, because the loop can end without
    // the callback having decided. It is taken before End(), so that it shows what the exit action
    // itself achieved.
    const bool ended = chosen && !failed && !ShownMainWindow();
    zemclient::modZEM::End();
    return ended ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Read from argv because the mode decides which kind of application object is created.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == u"landscape") {
        // No display needed to write the file.
        QCoreApplication application(argc, argv);
        return Landscape(QCoreApplication::arguments().mid(2));
    }
    if (mode == u"shot") {
        QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Zemwork"));
        return Shot(QApplication::arguments().mid(2));
    }
    if (mode == u"exit") {
        QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Zemwork"));
        return Exit(QApplication::arguments().mid(2));
    }
    std::fputs(Usage, stderr);
    // 2 marks a missing or unknown mode; failures within a mode return 1.
    return 2;
}
