#pragma once

// The command toolbar of a page that hosts a document view (state view, media view): flat,
// pictures only, along the page's bottom, filled with the view's commands on first use. A page
// makes it in its constructor, binds the view when it fills the page, places it when it lays
// itself out and cleans it up after the view:
//
//   m_bar = std::make_unique<zemwizcommon::PageCommandBar>(this, resource);
//   m_bar->Bind(docMedia);                                       // InitPage
//   docMedia->setGeometry(0, 0, width(), m_bar->Place(*this));   // resizeEvent
//   docMedia->SetCommandList(nullptr); docMedia->CleanUp(); m_bar->CleanUp();   // CleanUp

#include <memory>

class QWidget;

namespace zemassets {
class Resource;
}
namespace zemcommands {
class CommandList;
class ToolBar;
} // namespace zemcommands
namespace zemviews {
class ZEMDocView;
}

namespace zemwizcommon {

// The toolbar is a child of the page; the resource is not owned.
class PageCommandBar final
{
public:
    // borderStyle: the toolbar's border (4 on a page, 5 in a dialog).
    PageCommandBar(QWidget *page, zemassets::Resource *resource, int borderStyle = 4);
    ~PageCommandBar();

    zemcommands::ToolBar *ToolBar() const { return m_toolBar; }
    zemcommands::CommandList *Commands() const { return m_commands.get(); }
    // The view's commands into the list and the toolbar, the first time only.
    void Bind(zemviews::ZEMDocView *view);
    // Lays the toolbar along the page's bottom; the height left above it.
    int Place(const QWidget &page);
    void CleanUp();

private:
    zemcommands::ToolBar *m_toolBar = nullptr;
    std::shared_ptr<zemcommands::CommandList> m_commands;
};

} // namespace zemwizcommon
