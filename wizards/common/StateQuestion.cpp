/*
 * Puts a question off while the backup state is being polled. Each retry checks again and, if
 * polling still runs, starts another timer.
 */
#include "wizards/common/StateQuestion.h"

#include "objects/backup/modBackupState.h"

#include <QTimer>
#include <QWidget>

#include <utility>

namespace zemwizcommon {

void AskWhenNotPolling(QWidget *page, bool &waits, int retryMs, const std::function<void()> &ask)
{
    if (!zemobjects::modBackupState::Polling()) {
        ask();
        return;
    }
    if (std::exchange(waits, true))
        return;
    // The timer goes with the page, and waits with it.
    QTimer::singleShot(retryMs, page, [page, &waits, retryMs, ask] {
        // Cleared before the new call, which would otherwise return at the exchange and never ask.
        waits = false;
        // A page hidden meanwhile drops the question.
        if (page->isVisible())
            AskWhenNotPolling(page, waits, retryMs, ask);
    });
}

} // namespace zemwizcommon
