#include "platform/win/GuardedApplication.h"

#include "platform/win/EventGuard.h"

namespace platform::win {

GuardedApplication::GuardedApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    // The class name is static text: still readable if the handler deleted the receiver.
    const char *className = receiver ? receiver->metaObject()->className() : nullptr;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowEscapedError(className ? QString::fromLatin1(className) : QString());
    }
    return false;
}

} // namespace platform::win
