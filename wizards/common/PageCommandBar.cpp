/*
 * Gives a page a flat toolbar fed by a command list that it shares with the page's document view.
 * Bind connects view, list and toolbar, Place gives the bar its strip at the bottom, and CleanUp
 * takes toolbar and list down in that order, since the toolbar was handed only a raw pointer to
 * the list.
 */
#include "wizards/common/PageCommandBar.h"

#include "assets/Resource.h"
#include "commands/CommandItems.h"
#include "commands/CommandList.h"
#include "commands/ToolBar.h"
#include "views/core/ZEMDocView.h"

#include <QWidget>

namespace zemwizcommon {

PageCommandBar::PageCommandBar(QWidget *page, zemassets::Resource *resource, int borderStyle)
    : m_toolBar(new zemcommands::ToolBar(page))
    , m_commands(std::make_shared<zemcommands::CommandList>())
{
    m_toolBar->SetBorderStyle(borderStyle);
    m_toolBar->SetStyleFlat(true);
    m_toolBar->SetShowCaptions(false);
    m_toolBar->SetStyleList(false);
    if (resource)
        m_commands->SetImageList(resource->ImageList16());
}

PageCommandBar::~PageCommandBar() = default;

void PageCommandBar::Bind(zemviews::ZEMDocView *view)
{
    zemcommands::CommandItems *items = m_commands->CommandItems();
    // A list that already holds items counts as bound, which makes repeated calls harmless.
    if (!items || items->Count() != 0)
        return;
    view->SetCommandList(m_commands);
    m_toolBar->SetCommandList(m_commands.get());
    m_toolBar->AddCommandItems(m_commands->CommandItems());
}

int PageCommandBar::Place(const QWidget &page)
{
    const int barHeight = qMax(m_toolBar->sizeHint().height(), m_toolBar->height());
    m_toolBar->setGeometry(0, page.height() - barHeight, page.width(), barHeight);
    // With a page 400 high and a bar of 28 the bar starts at 372 and 372 is returned; a page lower
    // than the bar gives 0, never a negative height.
    return qMax(0, page.height() - barHeight);
}

void PageCommandBar::CleanUp()
{
    m_toolBar->CleanUp();
    m_commands->CleanUp();
}

} // namespace zemwizcommon
