// The document area: one view under the title bar, or the information pages; the view's or
// page's commands merged into the Actions menu and the control toolbar.

#include "client/mainwindow/frmZEM.h"

#include "assets/Resource.h"
#include "client/app/Application.h"
#include "client/mainwindow/PageShowTable.h"
#include "client/mainwindow/modCmdInit.h"
#include "commands/Button.h"
#include "commands/CommandItem.h"
#include "commands/CommandList.h"
#include "commands/MenuItem.h"
#include "commands/ToolBar.h"
#include "pages/Browser.h"
#include "pages/PageDefault.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TitleBar.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Settings.h"
#include "views/backup/ZEMDocMedia.h"
#include "views/configuration/ZEMDocDevSpaces.h"
#include "views/core/ZEMDocView.h"
#include "views/diagnosis/ZEMDocCommand.h"
#include "views/diagnosis/ZEMDocFiles.h"
#include "views/diagnosis/ZEMDocResult.h"

#include <QLabel>

namespace zemclient {

namespace {
const QString OpenStatus = QStringLiteral("Open '%1'");
const QString ConnectTip = QStringLiteral("Click here to connect to database instance.");
// Names of the command sets in the Actions menu. Views and pages both add theirs under SetA, so
// removing that set takes out the commands of whichever was shown before.
const QString SetA = QStringLiteral("A");
const QString SetB = QStringLiteral("B");
} // namespace

// Takes the merged commands out of the places that show them, and only then empties the lists they
// came from. Callers run it while m_actView still points to the outgoing view, because that view
// has to let go of its command list too.
void frmZEM::ControlCommandsClear()
{
    if (m_actView)
        m_actView->SetCommandList(nullptr);
    m_tbrControlSub->RemoveCommandItems();
    m_tbrControlMain->RemoveCommandItems();
    if (m_menuActions) {
        m_menuActions->RemoveCommandItems(SetA);
        m_menuActions->RemoveCommandItems(SetB);
    }
    m_cmlControlSub->CommandItems()->Clear();
    m_cmlControl->CommandItems()->Clear();
    m_cmlMain->CommandItems()->Item(modCmdInit::KeyActionsSeparator)->SetVisible(false);
    ToolbarsArrange();
}

// Clears the old view's commands and resets it before looking for the new one. Without a session
// or a view for the ID it stops there, and m_actView and m_lActView keep their values.
void frmZEM::ViewShow(qint32 lViewID, bool bRefresh)
{
    ControlCommandsClear();
    if (m_actView)
        m_actView->Reset();
    auto database = m_cmdObject.LibDB();
    if (!database)
        return;
    zemviews::ZEMDocView *view = ViewGet(lViewID);
    if (!view)
        return;
    auto settings = m_application.Configuration() ? m_application.Configuration()->Settings() : nullptr;
    // Without a configuration or its settings the unit falls back to 1.
    const qint32 unit = settings ? settings->PreferredUnit() : 1;
    // The casts are unchecked: each ID here must be one for which ViewGet returns exactly that
    // class. These settings go in before the view gets its database and loads.
    switch (lViewID) {
    case 2:
        static_cast<zemviews::ZEMDocMedia *>(view)->SetPreferredUnit(unit);
        break;
    case 4:
        static_cast<zemviews::ZEMDocFiles *>(view)->SetMyDocumentPath(m_application.DocSavePath());
        break;
    case 6:
        static_cast<zemviews::ZEMDocCommand *>(view)->SetProtocolFont(FontProtocol());
        break;
    case 12:
        static_cast<zemviews::ZEMDocDevSpaces *>(view)->SetPreferredUnit(unit);
        break;
    case 16:
        static_cast<zemviews::ZEMDocResult *>(view)->SetProtocolFont(FontProtocol());
        break;
    default:
        break;
    }
    StatusSetText(OpenStatus.arg(view->Caption()));
    m_tib->SetPicture(view->Picture());
    view->SetDatabase(database);
    view->SetCommandList(m_cmlControl);
    // ControlCommandsClear left this list empty, so a count above zero means that the view has
    // just put its commands in.
    if (m_cmlControl->CommandItems()->Count() > 0) {
        if (m_menuActions)
            m_menuActions->AddCommandItems(m_cmlControl->CommandItems(), SetA, -1, -1, 1, 0);
        m_tbrControlMain->SetCommandList(m_cmlControl.get());
        m_tbrControlMain->AddCommandItems(m_cmlControl->CommandItems());
    }
    ToolbarsArrange();
    if (bRefresh)
        view->Refresh();
    else
        view->Show();
    // The caption is read again after the load, so the title bar shows what the view reports now,
    // not what the status text used earlier.
    m_tib->SetCaption(view->Caption());
    // The old view is hidden after the new one is shown. The IDs are compared because a view
    // opened again is its own predecessor and would otherwise be hidden at once.
    zemviews::ZEMDocView *oldView = m_actView;
    const qint32 oldID = m_lActView;
    m_actView = view;
    m_lActView = lViewID;
    m_tib->show();
    view->show();
    if (oldView && oldID != lViewID)
        oldView->hide();
    m_wbr->hide();
    view->setFocus();
    OutputLayout();
    StatusSetText(QString());
}

// Leaves a view or a page, then opens the page asked for. A view is cleared through
// ControlCommandsClear while m_actView is still set; a page has its commands taken from the menu
// and toolbar here, and BrowserPageComplete adds those of the next one.
void frmZEM::PageShow(qint32 lPage)
{
    if (m_actView) {
        m_tib->hide();
        m_actView->hide();
        ControlCommandsClear();
        m_actView->Reset();
        m_actView = nullptr;
        m_lActView = 0;
    }
    if (m_wbr->ActPageObj()) {
        if (m_menuActions)
            m_menuActions->RemoveCommandItems(SetA);
        m_tbrControlMain->RemoveCommandItems();
    }
    if (lPage == 1) {
        // Before the first paint Start shows it.
        if (!m_started || m_wbr->ActPage() == zempages::zemWebBrowserPageDefault)
            return;
        zempages::PageDefault *page = m_wbr->PageDefault();
        // Connected once per page object. Connecting on each call would run PageDefaultClick
        // several times for one click.
        if (page != m_pageDefault) {
            m_pageDefault = page;
            connect(page, &zempages::PageDefault::Click, this,
                    [this](QString &sID) { PageDefaultClick(sID); });
        }
        page->Show();
        return;
    }
    // The page reads from the instance: Stop ends that wait as any other.
    const StopScope stop(*this);
    PageShowTable(*m_wbr, lPage, m_cmdObject.LibDB());
}

// Swaps the previous page's commands for those of the completed page. Removing first keeps a page
// that completes twice from listing its commands twice; a page without a command list leaves the
// menu set and the toolbar empty. A null page changes nothing.
void frmZEM::BrowserPageComplete(zempages::Page *oPage)
{
    if (!oPage)
        return;
    if (m_menuActions)
        m_menuActions->RemoveCommandItems(SetA);
    m_tbrControlMain->RemoveCommandItems();
    if (zemcommands::CommandList *list = oPage->Commandlist()) {
        if (m_menuActions)
            m_menuActions->AddCommandItems(list->CommandItems(), SetA, -1, -1, 1, 0);
        m_tbrControlMain->SetCommandList(list);
        m_tbrControlMain->AddCommandItems(list->CommandItems());
    }
    ToolbarsArrange();
    m_wbr->show();
    OutputLayout();
}

void frmZEM::DatabaseSelect(std::shared_ptr<zemsettings::Database> oXmlDB)
{
    // The move empties oXmlDB, so the code below reads the entry back from m_cmdObject. A null
    // entry is allowed and clears the selection.
    m_cmdObject.SetXmlDB(std::move(oXmlDB));
    if (!m_cmdObject.LibDB()) {
        PageShow(1);
        m_btnDatabase->setToolTip(ConnectTip);
    } else {
        PageShow(2);
    }
    StatusSetDatabase(m_cmdObject.XmlDB());
}

// Returns the wait state from before the call, so a caller can put it back later. On a row that is
// not waiting, a call with true swaps the icon and returns false; a second call with true returns
// true and leaves the icon alone. A missing entry, row or icon also gives false.
bool frmZEM::DatabaseSetWait(zemsettings::Database *oXmlDB, bool bWait)
{
    if (!oXmlDB)
        return false;
    platform::controls::ListItem *item =
        m_lvwDatabases->ListItems().Find(QStringLiteral("DB") + oXmlDB->Name());
    if (!item || item->SmallIcon() <= 0)
        return false;
    const bool before = m_resource->InstanceIDWait(item->SmallIcon());
    if (before != bWait)
        item->SetSmallIcon(m_resource->InstanceIDSetWait(item->SmallIcon(), bWait));
    return before;
}

bool frmZEM::CurrentSetWait(bool bWait)
{
    return DatabaseSetWait(m_cmdObject.XmlDB(), bWait);
}

} // namespace zemclient
