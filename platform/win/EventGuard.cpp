/*
 * Turns an exception that escaped a callback into a message box or, while such a box is open on
 * the same thread, into a log line. RunGuarded catches whatever the call throws and hands over to
 * ShowEscapedError, which sorts it by type. The number and description found there go to
 * ShowInternalError, where the thread's flag decides between box and log.
 */
#include "platform/win/EventGuard.h"

#include "platform/com/AutomationError.h"
#include "platform/win/MsgBox.h"

#include <QDebug>

#include <new>

namespace platform::win {

namespace {

const QString InternalErrorTitle = QStringLiteral("Internal Error");
const QString UnknownErrorText = QStringLiteral("Unknown error");
const QString OutOfMemoryText = QStringLiteral("Out of memory");
constexpr int ErrOutOfMemory = 7;

thread_local bool t_showing = false;

} // namespace

QString InternalErrorText(const QString &context, int number, const QString &description)
{
    QString text = InternalErrorTitle;
    if (!context.isEmpty())
        text += QStringLiteral(" in ") + context;
    return text + QStringLiteral("\r\n\r\n") + QString::number(number) + QStringLiteral(": ")
           + description;
}

void ShowInternalError(const QString &context, int number, const QString &description)
{
    const QString text = InternalErrorText(context, number, description);
    if (t_showing) {
        qWarning().noquote() << text;
        return;
    }
    t_showing = true;
    // Clears the flag even when MsgBox throws; otherwise later errors on this thread would only be
    // logged.
    struct Reset
    {
        ~Reset() { t_showing = false; }
    } reset;
    MsgBox(text, vbOKOnly | vbExclamation, InternalErrorTitle);
}

void ShowEscapedError(const QString &context)
{
    try {
        // Rethrows the exception the caller is handling; with none active, a bare throw ends in
        // std::terminate.
        throw;
    } catch (const com::AutomationError &error) {
        ShowInternalError(context, error.Number(), error.Description());
    } catch (const std::bad_alloc &) {
        // Must stand before the std::exception handler, which would take it and show number 0
        // instead of 7.
        ShowInternalError(context, ErrOutOfMemory, OutOfMemoryText);
    } catch (const std::exception &error) {
        ShowInternalError(context, 0, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowInternalError(context, 0, UnknownErrorText);
    }
}

bool RunGuarded(const std::function<void()> &call, const QString &context)
{
    try {
        call();
        return true;
    } catch (...) {
        ShowEscapedError(context);
    }
    return false;
}

} // namespace platform::win
