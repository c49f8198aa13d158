#pragma once

#include "pages/Page.h"

#include <memory>

namespace zemobjects {
class Database;
}
namespace zemcommands {
class CommandItem;
class CommandList;
} // namespace zemcommands

namespace zempages {

class ZEMHTMLForm;

// The common skeleton of the pages that show one instance: Show keeps the Database and loads
// the template; DocumentComplete builds the command list once, fills the template under an
// error handler, shows the content and reports completion; Esc closes, F5 refreshes, and
// "btnFormClose" (and "btnClose" on detail pages) closes. A page derives from it and
// supplies Fill and its own ids, keys and commands.
class InstancePage : public Page
{
    Q_OBJECT

public:
    ~InstancePage() override;

    std::shared_ptr<zemobjects::Database> Database() const { return m_database; }
    zemcommands::CommandList *Commandlist() const override { return m_commandList.get(); }

    void Hide() override;
    void DocumentComplete(platform::html::HtmlDocument *oDocument) override;
    void CleanUp() override;
    bool HandleOnClick(const QString &sID) override;
    bool HandleOnKeyDown(qint32 &lKeyCode, platform::html::HtmlElement oElement) override;

    // Refresh: pending flag, ActionBegin, then the pane loads again and the page refills.
    void Refresh();
    // Close: the pane below comes on top (the start page for a main-pane page).
    void Close();

protected:
    InstancePage();

    // Keeps the database and shows the page in its pane.
    void ShowPage(std::shared_ptr<zemobjects::Database> database);
    // Created on first use; kept for the page's life.
    ZEMHTMLForm *Frame();
    // The Read More and Read All buttons bear the emphasis, and so act, while more can be read.
    void EmphasizeReadButtons(bool more);
    // True when the element that has the focus bears the emphasis of an acting button.
    bool ActiveElementEmphasized() const;
    // Esc and F5 run the page's close and refresh commands; false for any other key.
    bool KeyCommand(qint32 keyCode, qint32 closeCommand, qint32 refreshCommand);
    // "btnReadMore" and "btnReadAll" run their commands while they bear the emphasis; false
    // for any other id.
    bool ReadButtonCommand(const QString &id, qint32 readMoreCommand, qint32 readAllCommand);

    // Fills the template. A platform::com::AutomationError (or any exception) ends the fill
    // with the internal-error box; the content is then not shown.
    virtual void Fill() = 0;
    // Called before Fill on every new document (tab strips).
    virtual void InitDocument() {}
    // Adds the page's commands with AddCommand; called once, at the first document.
    virtual void BuildCommands() {}
    // Releases the page's own objects on Hide.
    virtual void ReleaseObjects() {}
    virtual bool HasFooter() const { return false; }
    // List pages take Enter as a click on the focused element.
    virtual bool ListsItems() const { return false; }

    void AddCommand(qint32 key, const QString &caption, int image, bool enabled = true);
    // For an id "guicmd" followed by five digits: raises the host's command of that number.
    bool RaiseGuiCommand(const QString &sID);

    std::shared_ptr<zemobjects::Database> m_database;

private:
    void OnItemClick(zemcommands::CommandItem *Item);

    std::unique_ptr<ZEMHTMLForm> m_frame;
    std::unique_ptr<zemcommands::CommandList> m_commandList;
};

} // namespace zempages
