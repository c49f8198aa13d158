#pragma once

#include <functional>

class QWidget;

namespace zemwizcommon {

// The question of a state page over a running save or restore waits for no reading of its
// progress: while one runs it is asked again after retryMs, once, and not at all when the page
// has gone meanwhile. waits, the page's own, keeps a second click from asking twice.
void AskWhenNotPolling(QWidget *page, bool &waits, int retryMs, const std::function<void()> &ask);

} // namespace zemwizcommon
