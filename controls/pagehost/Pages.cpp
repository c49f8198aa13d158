/*
 * Stores the pages of a wizard frame: a new control is hidden, its page is stored, and then the
 * frame is told to show or place it.
 */
#include "controls/pagehost/Pages.h"

#include "controls/pagehost/Framework.h"
#include "platform/com/AutomationError.h"

namespace zempagehost {

namespace {
constexpr int ErrObjectNotSet = 91;
}

Page &Pages::Add(QWidget *control, int pageType, const QString &key)
{
    if (control)
        control->setVisible(false);
    auto page = std::make_shared<Page>(control, pageType);
    m_items.Add(page, key);
    if (!m_frame)
        throw platform::com::AutomationError(
            ErrObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    // The new page is already counted here, so 1 means it is the first.
    if (Count() == 1)
        m_frame->ShowPage(1);
    else
        m_frame->Resize(page->Index());
    return *page;
}

void Pages::CleanUp()
{
    m_items.Clear(); // each page drops its control
    m_frame = nullptr;
}

} // namespace zempagehost
