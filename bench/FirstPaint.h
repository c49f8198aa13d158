#pragma once

// The probe of both sides of mainwindow_start: at the first paint of a widget of a main window it
// lets that paint pass end (every widget of the window drawn), then prints "painted" on standard
// output and ends the program. Installed on the application; Qt alone.

#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace bench {

class FirstPaint final : public QObject
{
public:
    // done runs once the pass has ended, before the program ends (the main side's picture).
    explicit FirstPaint(std::function<void(QWidget *window)> done = {})
        : m_done(std::move(done))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_seen || !watched->isWidgetType())
            return false;
        QWidget *window = static_cast<QWidget *>(watched)->window();
        if (!qobject_cast<QMainWindow *>(window))
            return false;
        m_seen = true;
        // Posted now, delivered once the paint pass that draws the whole window returned.
        QMetaObject::invokeMethod(
            qApp,
            [this, window] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                if (m_done)
                    m_done(window);
                std::_Exit(0);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(QWidget *)> m_done;
    bool m_seen = false;
};

} // namespace bench
