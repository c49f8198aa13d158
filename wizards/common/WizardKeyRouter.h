#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QEvent;

namespace zemwizcommon {

// The keys of a wizard window, seen by its application-wide event filter: Alt+B and Alt+N go to
// the frame before any access key of a page can take them, and every other key press within the
// window reaches the window's key handler once, not again for each parent it travels up.
class WizardKeyRouter final
{
public:
    using KeyDown = std::function<void(int &KeyCode, int &Shift)>;

    // True when the handler consumed the key (set KeyCode to 0): the filter stops the event.
    bool Route(QWidget *window, QObject *watched, QEvent *event, const KeyDown &keyDown);

private:
    const void *m_lastKey = nullptr;
    QPointer<QWidget> m_lastKeyReceiver;
    quint64 m_lastKeyTime = 0;
};

} // namespace zemwizcommon
