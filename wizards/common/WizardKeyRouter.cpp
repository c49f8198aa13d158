/*
 * Passes a key press of one window to the handler once. Qt offers an ignored key press to the
 * receiver's parents in turn, and an application-wide filter sees each delivery, so Route
 * remembers the last event's address, time and receiver.
 */
#include "wizards/common/WizardKeyRouter.h"

#include "platform/win/Keys.h"

#include <QKeyEvent>

namespace zemwizcommon {

namespace {
constexpr int AltBit = 4;
constexpr int KeyB = 66;
constexpr int KeyN = 78;
} // namespace

bool WizardKeyRouter::Route(QWidget *window, QObject *watched, QEvent *event,
                            const KeyDown &keyDown)
{
    if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != window)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int code = platform::win::VirtualKeyFromQt(key->key());
        const int shift = platform::win::ShiftMaskFromQt(key->modifiers());
        // Accepting the override makes Qt deliver an ordinary key press instead of a shortcut. The
        // mask must equal AltBit exactly: a further modifier leaves the shortcut alone.
        if ((code == KeyB || code == KeyN) && shift == AltBit)
            event->accept();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    auto *key = static_cast<QKeyEvent *>(event);
    // An address alone could be a new event in reused storage.
    if (event == m_lastKey && key->timestamp() == m_lastKeyTime && m_lastKeyReceiver
        && widget->isAncestorOf(m_lastKeyReceiver)) {
        m_lastKeyReceiver = widget;
        return false;
    }
    m_lastKey = event;
    m_lastKeyReceiver = widget;
    m_lastKeyTime = key->timestamp();
    int code = platform::win::VirtualKeyFromQt(key->key());
    int shift = platform::win::ShiftMaskFromQt(key->modifiers());
    if (code == 0)
        return false;
    if (keyDown)
        keyDown(code, shift);
    if (code == 0) {
        event->accept();
        return true;
    }
    return false;
}

} // namespace zemwizcommon
