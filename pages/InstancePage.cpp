/*
 * Carries an instance page from its template to its shown content and back. ShowPage keeps the
 * database and has the owner load the pane; the loaded document comes back to DocumentComplete,
 * which fills it through the derived page's hooks and reports completion. Refresh takes the same
 * path again, with a pending flag that makes DocumentComplete end the action. Keys, clicks and
 * menu items end in Close, Refresh or the page's Command, and without an owner the page shows and
 * raises nothing.
 */
#include "pages/InstancePage.h"

#include "assets/Resource.h"
#include "commands/CommandItem.h"
#include "commands/CommandList.h"
#include "objects/session/Database.h"
#include "pages/Browser.h"
#include "pages/PageDefault.h"
#include "pages/ZEMHTMLForm.h"
#include "pages/modGlobal.h"
#include "platform/com/AutomationError.h"
#include "platform/com/Missing.h"

namespace zempages {

namespace {
// The number shown for exceptions that bring none of their own.
constexpr qint32 ErrAutomation = 440;
}

InstancePage::InstancePage() = default;
InstancePage::~InstancePage() = default;

ZEMHTMLForm *InstancePage::Frame()
{
    if (!m_frame)
        m_frame = std::make_unique<ZEMHTMLForm>();
    return m_frame.get();
}

void InstancePage::ShowPage(std::shared_ptr<zemobjects::Database> database)
{
    // Stored before the owner is asked to show the page, because Fill needs it once the document
    // is there.
    m_database = std::move(database);
    if (Owner())
        Owner()->Show(this, WebBrowser());
}

void InstancePage::Hide()
{
    // The page's own objects go first, while the page still holds the database they may belong to.
    ReleaseObjects();
    m_database.reset();
    Page::Hide();
}

void InstancePage::DocumentComplete(platform::html::HtmlDocument *oDocument)
{
    m_document = oDocument;
    Frame()->Init(oDocument);
    try {
        InitDocument();
        // The list outlives the document, so a refresh doesn't add the commands again; only
        // CleanUp discards it.
        if (!m_commandList) {
            m_commandList = std::make_unique<zemcommands::CommandList>();
            if (zemassets::Resource *resource = modGlobal::Resource())
                m_commandList->SetImageList(resource->ImageList16());
            connect(m_commandList.get(), &zemcommands::CommandList::ItemClick, this,
                    &InstancePage::OnItemClick);
            // The list has to exist by now, as AddCommand does nothing without one.
            BuildCommands();
        }
        Fill();
        // Comes after Fill, so that an exception leaves the half-filled content unshown.
        Frame()->ShowContent(HasFooter());
    } catch (const platform::com::AutomationError &error) {
        modGlobal::ShowInternalError(Name(), error.Number(), error.Description());
    } catch (const std::exception &error) {
        modGlobal::ShowInternalError(Name(), ErrAutomation, QString::fromLocal8Bit(error.what()));
    }
    // Raised after a failed fill too, so whoever waits for the page isn't left waiting.
    if (Owner())
        Owner()->RaisePageComplete(this);
    if (m_refreshPending) {
        // Cleared before the signal, so that a handler which refreshes again can set it anew. A
        // first load leaves it unset and raises no ActionComplete.
        m_refreshPending = false;
        if (Owner())
            Owner()->RaiseActionComplete(false);
    }
}

void InstancePage::AddCommand(qint32 key, const QString &caption, int image, bool enabled)
{
    if (!m_commandList)
        return;
    // Without a resource the command is still added, just with no picture.
    QVariant picture = platform::com::MissingValue();
    if (zemassets::Resource *resource = modGlobal::Resource())
        picture = resource->Image16ID(image);
    m_commandList->CommandItems()->Add(0, key, caption, picture, enabled, true, 0, 0);
}

bool InstancePage::RaiseGuiCommand(const QString &sID)
{
    static const QString Prefix = QStringLiteral("guicmd");
    // The id has to be exactly 11 characters: "guicmd00123" raises command 123, while "guicmd123"
    // is refused.
    if (!sID.startsWith(Prefix) || sID.size() != Prefix.size() + 5 || !Owner())
        return false;
    bool ok = false;
    const qint32 command = sID.right(5).toInt(&ok);
    if (!ok)
        return false;
    Owner()->RaiseCommand(command);
    return true;
}

void InstancePage::OnItemClick(zemcommands::CommandItem *Item)
{
    if (NoEvents() || !Item)
        return;
    // While the command runs, a further click is dropped by the check above; this matters when the
    // command runs an event loop of its own.
    SetNoEvents(true);
    try {
        Command(Item->Key());
    } catch (...) {
        // A menu click ends here: nothing may escape into the event loop.
    }
    SetNoEvents(false);
}

void InstancePage::CleanUp()
{
    if (m_commandList) {
        m_commandList->CleanUp();
        m_commandList.reset();
    }
    ReleaseObjects();
    m_database.reset();
    Page::CleanUp();
}

void InstancePage::Refresh()
{
    // Set before the pane reloads, because DocumentComplete reads it and may run before Refresh
    // returns.
    m_refreshPending = true;
    if (Owner()) {
        Owner()->RaiseActionBegin();
        Owner()->Refresh(WebBrowser());
    }
}

void InstancePage::Close()
{
    if (!Owner())
        return;
    switch (WebBrowser()) {
    case zemWebBrowserWork:
        Owner()->ShowOnTop(zemWebBrowserMain);
        break;
    case zemWebBrowserDetail:
        Owner()->ShowOnTop(zemWebBrowserWork);
        break;
    case zemWebBrowserMain:
        Owner()->PageDefault()->Show();
        break;
    }
}

void InstancePage::EmphasizeReadButtons(bool more)
{
    platform::html::HtmlDocument *document = Document();
    if (!document)
        return;
    for (const char *id : {"btnReadMore", "btnReadAll"}) {
        const platform::html::HtmlElement button = document->Item(QString::fromLatin1(id));
        // A template need not have both buttons; a missing one is passed over.
        if (!button.IsNull())
            button.SetClassName(more ? QStringLiteral("zemBtnEmph") : QStringLiteral("zemButton"));
    }
}

bool InstancePage::ActiveElementEmphasized() const
{
    const platform::html::HtmlElement active =
        Document() ? Document()->ActiveElement() : platform::html::HtmlElement();
    return !active.IsNull() && active.ClassName() == u"zemBtnEmph";
}

bool InstancePage::KeyCommand(qint32 keyCode, qint32 closeCommand, qint32 refreshCommand)
{
    if (keyCode != KeyEscape && keyCode != KeyF5)
        return false;
    Command(keyCode == KeyEscape ? closeCommand : refreshCommand);
    return true;
}

bool InstancePage::ReadButtonCommand(const QString &id, qint32 readMoreCommand, qint32 readAllCommand)
{
    if (id != u"btnReadMore" && id != u"btnReadAll")
        return false;
    // The focused element is tested, not the id. A button without emphasis does nothing, but its
    // click still counts as handled.
    if (ActiveElementEmphasized())
        Command(id == u"btnReadMore" ? readMoreCommand : readAllCommand);
    return true;
}

bool InstancePage::HandleOnClick(const QString &sID)
{
    if (sID == u"btnFormClose" || (WebBrowser() == zemWebBrowserDetail && sID == u"btnClose"))
        Close();
    // False even after a close, so the result doesn't tell whether the page has closed.
    return false;
}

bool InstancePage::HandleOnKeyDown(qint32 &lKeyCode, platform::html::HtmlElement oElement)
{
    switch (lKeyCode) {
    case KeyEscape:
        Close();
        return true;
    case KeyF5:
        Refresh();
        return true;
    case KeyEnter:
        // On other pages Enter is left to the caller; on a list page it is handled even when no
        // element has the focus.
        if (!ListsItems())
            return false;
        if (!oElement.IsNull())
            HandleOnClick(oElement.Id());
        return true;
    default:
        return false;
    }
}

} // namespace zempages
