// Test helper: a guarded application whose slot, event handler and window timer each throw.
// Prints each internal-error box it was asked for (prompt, one line per box, breaks as "|")
// and ends with 0; an error that escaped the guard would end it with abort instead.
#include "platform/com/AutomationError.h"
#include "platform/win/GuardedApplication.h"
#include "platform/win/MsgBox.h"
#include "platform/win/Win.h"

#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <stdexcept>

namespace {

class ThrowingWidget final : public QWidget
{
protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("handler failed");
        return QWidget::event(event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::win::GuardedApplication app(argc, argv);
    platform::win::ScriptedDialogs dialogs;
    ThrowingWidget widget;

    QTimer::singleShot(0, &app, [] { throw platform::com::AutomationError::Overflow(); });
    QTimer::singleShot(0, &app, [&widget] {
        QCoreApplication::postEvent(&widget, new QEvent(QEvent::User));
    });
    int ticks = 0;
    platform::win::SetTimer(10, [&ticks](uintptr_t id) {
        if (++ticks == 1)
            throw platform::com::AutomationError(91, QStringLiteral("Object variable not set"));
        platform::win::KillTimer(id);
        QCoreApplication::quit();
    });
    const int code = app.exec();
    for (const platform::win::MsgBoxCall &call : dialogs.Calls()) {
        QString line = call.title + u'|' + QString::number(call.buttons) + u'|' + call.prompt;
        line.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
        std::printf("%s\n", qPrintable(line));
    }
    return code;
}
