#pragma once

#include "client/mainwindow/CmdObject.h"

#include <QFont>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform::controls {
class ListItem;
class ListView;
class TitleBar;
} // namespace platform::controls
namespace zemassets {
class Resource;
}
namespace zemcommands {
class Button;
class CommandItem;
class CommandList;
class MenuBar;
class MenuItem;
class OutMenu;
class Popup;
class ToolBar;
} // namespace zemcommands
namespace zempanes {
class SplitterBox;
}
namespace zempages {
class Browser;
class Page;
class PageDefault;
} // namespace zempages
namespace zemviews {
class ZEMDocEventHandler;
class ZEMDocState;
class ZEMDocView;
} // namespace zemviews
namespace zemobjects {
class TraceConsole;
}
namespace zemsettings {
class Database;
class Server;
class Settings;
} // namespace zemsettings

// What the tree and lists of the window use.
namespace platform::ipc {
class InstanceReceiver;
}
namespace zemsettings {
class Node;
class Server;
} // namespace zemsettings
namespace zemclient {
class clsListviewConfig;
class DBListView;
} // namespace zemclient

namespace zemclient {

class Application;

// The main window: coolbar, menu bar, splitter box with tree, lists, sidebar and document
// area, status bar. One per run, owned by its MainForm adapter. The procedures of the command
// table, the rules, the dispatcher and the document area are in their own files.
class frmZEM final : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmZEM(Application &application);
    ~frmZEM() override;

    std::shared_ptr<zemcommands::CommandList> CmlMain() const { return m_cmlMain; }
    std::shared_ptr<zemcommands::CommandList> CmlControl() const { return m_cmlControl; }
    std::shared_ptr<zemcommands::CommandList> CmlControlSub() const { return m_cmlControlSub; }
    QFont FontProtocol();

    // The one entry of every command (keys of the command table).
    void Command(qint32 lCommand);
    // Bands as stored, then the automatic connections.
    void Start();

    void LayoutLoad();
    void LayoutSave();
    void LayoutDefaults();
    void CoolbarRestore();
    QString ToolbarStateNow() const;

    // Closes without questions or clean-up (the desktop session ends).
    bool SessionEnding() const { return m_sessionEnding; }
    // The desktop session ends: a default settings file is saved with the layout, then the
    // window closes without questions and without clean-up.
    void SessionEnd();
    void SaveDefaultDocument();
    // The clean-up of the close sequence; the window is unusable afterwards.
    void CleanUpAll();
    bool CleanedUp() const { return m_cleanedUp; }
    // Whether a road of the window waits for replies now (a command, the automatic connect at
    // the start or on a node, a refresh from an announcement): its waits deliver events, which
    // may close the window; a window closed then deletes itself once the last road returned.
    bool Waiting() const { return m_waiting > 0; }
    void DeleteWhenWaitsEnd() { m_deleteWhenWaitsEnd = true; }

    CmdObject &Context() { return m_cmdObject; }
    bool Busy() const { return m_busy; }
    Application &App() { return m_application; }

    // Controls, for the other parts of the window and for tests.
    QTreeWidget *Tree() const { return m_tvwFolders; }
    QComboBox *FolderCombo() const { return m_cmbFolders; }
    platform::controls::ListView *DatabaseList() const { return m_lvwDatabases; }
    platform::controls::ListView *ServerList() const { return m_lvwServers; }
    zempanes::SplitterBox *Panes() const { return m_spbForm; }
    zemcommands::MenuBar *MenuBarControl() const { return m_mbr.get(); }
    zemcommands::Popup *Popups() const { return m_pop.get(); }
    zemcommands::ToolBar *MainToolBar() const { return m_tbrMain; }
    zemcommands::ToolBar *ControlToolBar() const { return m_tbrControlMain; }
    zemcommands::OutMenu *Sidebar() const { return m_out; }
    zemcommands::Button *DatabaseButton() const { return m_btnDatabase; }
    std::shared_ptr<zemcommands::MenuItem> MenuActions() const { return m_menuActions; }
    zempages::Browser *WebBrowser() const { return m_wbr; }
    platform::controls::TitleBar *TitleBarControl() const { return m_tib; }
    zemviews::ZEMDocView *ActView() const { return m_actView; }
    qint32 ActViewID() const { return m_lActView; }
    zemviews::ZEMDocView *ViewGet(qint32 lViewID);
    QString StatusText() const;
    QString StatusDatabase() const;
    std::array<QToolBar *, 3> Bands() const { return m_bands; }

    // The document area.
    void ViewShow(qint32 lViewID, bool bRefresh);
    void PageShow(qint32 lPage);
    void DatabaseSelect(std::shared_ptr<zemsettings::Database> oXmlDB);
    bool DatabaseSetWait(zemsettings::Database *oXmlDB, bool bWait);
    bool CurrentSetWait(bool bWait);
    void ControlCommandsClear();
    void ToolbarsArrange();
    void StatusSetText(const QString &text);

    // The enabling pass and the busy look of the window.
    void UpdateCommands();
    void CommandsBusy();

    // Focus, tree and list events that other parts and tests drive.
    void FocusSetType(qint32 focusType);
    void NodeClick(QTreeWidgetItem *oNode);
    void DatabaseListItemClick(platform::controls::ListItem *oItem);
    void ServerListItemClick(platform::controls::ListItem *oItem);
    void TreeBuild();
    void NodeFillLists();
    qint32 TreeGetPopupByNode(QTreeWidgetItem *oNode) const;
    // Tree, lists, folders, synchronisation and announcements.
    void Tree2Combo();
    void TreeSaveState();
    void TreeSetServer(zemsettings::Server *oXmlServer);
    void TreeAddHotStandby(zemsettings::Database *oXmlDB);
    void TreeFolderAddDB(zemsettings::Database *oXmlDB);
    void FolderRefresh();
    void DBListAdd(zemsettings::Database *oXmlDB);
    void DBListConnectAll();
    void NodeAutoConnect();
    // Writes the layout of both lists into the settings.
    void ListsSaveConfig();
    // Registers the bar columns again after the instance list's columns were rebuilt.
    void DBListSetBars();
    // The keys of folders, list styles and synchronisation; false for any other key.
    bool RunTreeCommand(qint32 key);
    void FolderNew();
    void FolderRename();
    void FolderDelete();
    // The end of a folder's label edit; cancel refuses the text.
    void FolderAfterLabelEdit(QString &newText, bool &cancel);
    void ServerSync(zemsettings::Server *oXmlServer);
    void ServerSyncSelected();
    // Drags: the start gives the allowed effects, drag-over the effect, drop the outcome.
    qint32 TreeDragStart(QTreeWidgetItem *pressNode);
    qint32 DatabaseListDragStart(platform::controls::ListItem *pressItem);
    qint32 TreeDragOver(QTreeWidgetItem *target, bool control);
    bool TreeDrop(QTreeWidgetItem *target, bool control);
    // The drag enter, move, leave and drop events of the tree's viewport.
    void TreeDragEvent(QEvent *event);
    void DragComplete();
    qint32 DragKind() const { return m_dragKind; }
    bool DropFolder(QTreeWidgetItem *oSource, QTreeWidgetItem *oTarget, bool bCopy);
    bool DropInstance(platform::controls::ListItem *oItem, QTreeWidgetItem *oTarget, bool bCopy);
    DBListView *BarDrawing() const { return m_dbListView; }
    platform::ipc::InstanceReceiver *Announcements() const { return m_ipc; }
    // True while the announcements of the other programs reach this window.
    bool AnnouncementsHeard() const;
    void DBInstalled(const QString &name, const QString &user, const QString &password);
    void DBRefresh(const QString &name);
    void DBRegister(const QString &name, const QString &user, const QString &password);
    void DBPwdChanged(const QString &name, const QString &user, const QString &password);
    void DBRefreshed(const QString &name);
    void WizardClose(qint32 wizard);
    // Selects the list item of the command context again when the list lost it.
    void ListSelectionKeep();

    // Part of the dispatcher that tests and later parts call directly.
    void DatabaseDisconnect();

    // Connecting, refreshing and disconnecting; the state display of entries and servers.
    void DatabaseLogon(zemsettings::Database *oXmlDB);
    void DatabaseConnectCurrent();
    void DatabaseShowState();
    void DatabaseRefresh();
    void DatabaseRefreshItem(zemsettings::Database *oXmlDB);
    void DatabaseDisconnectAsk();
    void DatabaseSetItem(zemsettings::Database *oXmlDB);
    // The same for the entry's row of the instance list, known to the caller.
    void DatabaseSetItem(zemsettings::Database *oXmlDB, platform::controls::ListItem *item);
    void DatabaseSetNode(zemsettings::Database *oXmlDB);
    void StatusSetDatabase(zemsettings::Database *oXmlDB);
    void ServerSetItem(zemsettings::Server *oXmlServer);
    bool HotStandbyCloseDirect(zemsettings::Database *oXmlDB);
    void HotStandbyRegisterNodes(zemsettings::Database *oXmlDB);
    // Servers and instances in the tree and lists.
    void ServerAdd(zemsettings::Server *oXmlServer);
    void ServerSelect(zemsettings::Server *oXmlServer);
    void ServerDelete(const QString &sServerName);
    void ServerProperties(const QString &sServerName);
    void DBListSelect();
    void DatabaseDelete();
    void DatabaseDrop();
    // The settings file commands; bCancel tells the caller that the user cancelled.
    void DocumentNew();
    void DocumentOpen();
    void DocumentDefault();
    void DocumentSave(bool &bCancel);
    void DocumentSaveAs(bool &bCancel);
    void DocumentQuerySave(bool &bCancel);
    void DatabasesCleanUp();
    // Upgrading system tables, the tutorial and Stop.
    void DatabaseLoadSysTab();
    void DatabaseLoadTutorial();
    void DatabaseCancel();
    // Wizards and tools; the kernel word of a kernel variant.
    void WizardInstallation(const QString &sCreateType);
    void WizardBackup();
    void WizardRecovery(const QString &sMode);
    void WizardMaintenance(const QString &sMode);
    void WizardConfiguration(const QString &sMode);
    void ConsoleShow();
    void QuerdeskStart();
    static QString KernelWord(qint32 lKernel);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

signals:
    // The dispatcher is asked for a command, by whatever road: a menu, a key, a page, a view.
    void CommandRequested(qint32 lCommand);

private:
    void BuildControls();
    void BuildBands();
    void Load();
    void InitViews();
    zemviews::ZEMDocView *NewView(qint32 id);
    void ConnectEvents();
    void OutputLayout();
    void MenuLayout();
    std::shared_ptr<zemsettings::Settings> CurrentSettings();
    void RunAction(qint32 key, std::optional<qint32> &page, std::optional<qint32> &view);
    void CommandDelete();
    void CommandProperties();
    void CommandRefresh();
    void ViewTreeToggle();
    void ViewMenuToggle();
    void PageDefaultClick(QString &sID);
    void BrowserPageComplete(zempages::Page *oPage);
    void ActionBegin();
    void ActionComplete(bool bRefresh);
    void TreeKeyDown(int keyCode, int shift);
    void DatabaseListKeyDown(int keyCode, int shift);
    void ServerListKeyDown(int keyCode, int shift);
    void ShowPopupAt(qint32 index, QWidget *client, QPoint position);
    std::shared_ptr<zemsettings::Database> EntryOfKey(const QString &itemKey) const;
    void ServerListInit();
    void DBListInit();
    // The large pictures of one list, or of both (nullptr).
    void ListsSetLargeIcons(platform::controls::ListView *only = nullptr);
    void ListsConnectEvents();
    void TreeAddServers();
    void TreeAddHotStandbys();
    void TreeAddFolders(QTreeWidgetItem *parent, const std::shared_ptr<zemsettings::Node> &node,
                        bool restore);
    QTreeWidgetItem *TreeNewFolderNode(QTreeWidgetItem *parent, const QString &key,
                                       const QString &text);
    void TreeSaveExpanded(const std::shared_ptr<zemsettings::Node> &node);
    void ServerListFill();
    void ServerListAdd(const zemsettings::Server &server);
    void DBListFillFolder(const std::shared_ptr<zemsettings::Node> &node);
    void DBListFillServer(zemsettings::Server *oXmlServer);
    void DBListFillHotStandbys();
    void DBListFillHotStandby(zemsettings::Database *oXmlDB);
    void DBListFillAll();
    void DBListShow(bool servers);
    void DBListRefresh();
    void DBListItemRefreshState(zemsettings::Database *oXmlDB);
    // The state value of the entry's live instance, -1 without one.
    qint32 StateOf(const zemsettings::Database *oXmlDB) const;
    // After a state change through the entry: the other connected entries that reach the same
    // instance are refreshed and drawn again; the second form only when the state the entry
    // had before differs from the one it has now.
    void RefreshSameInstance(zemsettings::Database *oXmlDB);
    void RefreshSameInstanceOnChange(zemsettings::Database *oXmlDB, qint32 stateBefore);
    // The members of a hot standby system into the instance list, registered first when the
    // settings do not hold them.
    void DBListAddHotStandbyNodes(zemsettings::Database *oXmlDB);
    // The list shown takes an entry that was registered while it showed.
    void DBListFollowRegistration(zemsettings::Database *oXmlDB);
    void FolderRenameKeys(QTreeWidgetItem *node, const QString &oldPath, const QString &newPath);
    void AnnouncedPageReload(zemsettings::Database *oXmlDB);
    void AnnouncementsStart();
    void AnnouncementsStop();
    void ListsUnhook();
    void ListSetView(qint32 key);
    // Marks the menu entry and button of the style of the list shown.
    void MarkViewStyle();

    // Runs the commands of the connect, entry, file, wizard and system-table parts; false
    // for a key that is not theirs.
    bool RunEntryCommand(qint32 key);
    bool RunDirectEntryCommand(qint32 key);
    void DatabaseProperties();
    void OptionsShow();
    void HelpContents();
    void HelpIndex();
    void HelpSearch();
    void DatabaseSnapshot(qint32 lAction);
    void DatabaseAutoLog();
    void DatabaseAutoExtend();
    void DatabaseAutoUpdStat();
    void DatabaseAdd();
    bool LogonAttempt(zemsettings::Database *oXmlDB, const QString &user, const QString &password,
                      bool encryption, bool &authorizationError, bool showAuthorizationError);
    bool LogonDialog(zemsettings::Database *oXmlDB, QString &user, QString &password,
                     bool &encryption, bool &storeLogon);
    void StartWizardProgram(qint32 wizard, const QString &modeOption, const QString &mode,
                            bool withConnection);
    void RemoveHotStandbyNode(const QString &instanceName);
    QTreeWidgetItem *FindTreeNode(const QString &key) const;
    void DocumentReplaced();

    Application &m_application;
    std::unique_ptr<zemassets::Resource> m_resource;
    std::shared_ptr<zemcommands::CommandList> m_cmlMain;
    std::shared_ptr<zemcommands::CommandList> m_cmlControl;
    std::shared_ptr<zemcommands::CommandList> m_cmlControlSub;
    std::unique_ptr<zemcommands::MenuBar> m_mbr;
    std::unique_ptr<zemcommands::Popup> m_pop;
    std::shared_ptr<zemcommands::MenuItem> m_menuActions;
    std::optional<QFont> m_fontProtocol;
    CmdObject m_cmdObject;
    // The trace console, from the first ConsoleShow for the life of the window.
    std::shared_ptr<zemobjects::TraceConsole> m_oConsole;

    std::array<QToolBar *, 3> m_bands{};
    QComboBox *m_cmbFolders = nullptr;
    zemcommands::ToolBar *m_tbrMain = nullptr;
    zemcommands::ToolBar *m_tbrControlMain = nullptr;
    zemcommands::ToolBar *m_tbrControlSub = nullptr;
    zempanes::SplitterBox *m_spbForm = nullptr;
    QTreeWidget *m_tvwFolders = nullptr;
    QWidget *m_picListview = nullptr;
    platform::controls::ListView *m_lvwServers = nullptr;
    platform::controls::ListView *m_lvwDatabases = nullptr;
    QWidget *m_picMenu = nullptr;
    zemcommands::Button *m_btnDatabase = nullptr;
    zemcommands::OutMenu *m_out = nullptr;
    QWidget *m_picOutput = nullptr;
    platform::controls::TitleBar *m_tib = nullptr;
    zempages::Browser *m_wbr = nullptr;
    zemviews::ZEMDocEventHandler *m_docEventHandler = nullptr;
    zemviews::ZEMDocState *m_docDBState = nullptr;
    std::array<zemviews::ZEMDocView *, 17> m_views{}; // by view id 2 to 16; made on first use
    QLabel *m_statusText = nullptr;
    QLabel *m_statusDatabase = nullptr;
    QLabel *m_statusPicture = nullptr;
    QString m_statusDatabaseName; // the instance the DB panel shows

    QTreeWidgetItem *m_nodeShown = nullptr;
    QPointer<QWidget> m_focusTarget;
    QPointer<QWidget> m_busyFocus;
    QPointer<QObject> m_dragFilter; // on the tree's and the instance list's viewports
    bool m_busy = false;
    // Held on each road that waits for replies; the last one out deletes a closed window.
    struct WaitScope
    {
        explicit WaitScope(frmZEM &window);
        ~WaitScope();
        WaitScope(const WaitScope &) = delete;
        WaitScope &operator=(const WaitScope &) = delete;
        frmZEM &window;
    };
    int m_waiting = 0;
    bool m_deleteWhenWaitsEnd = false;
    // Held where a road waits for a reply: the window looks busy with Stop on for the wait,
    // unless the road is busy already.
    struct StopScope
    {
        explicit StopScope(frmZEM &window);
        ~StopScope();
        StopScope(const StopScope &) = delete;
        StopScope &operator=(const StopScope &) = delete;
        WaitScope waiting;
        bool owner = false;
    };
    // The sessions being refreshed, which Stop cancels with the selected one, the one being
    // opened and every other that waits; whether Stop was chosen on the road that runs.
    std::vector<std::weak_ptr<zemobjects::Database>> m_refreshing;
    bool m_stopped = false;
    bool m_refreshingSameInstance = false;
    qint32 m_focusTypeAnnounced = 0;
    QPointer<zempages::PageDefault> m_pageDefault;
    zemviews::ZEMDocView *m_actView = nullptr;
    qint32 m_lActView = 0;
    bool m_sessionEnding = false;
    bool m_cleanedUp = false;
    // Set by Start, after the first paint: the default page shows from then on.
    bool m_started = false;
    bool m_closing = false;
    bool m_treeBuilding = false;
    qint32 m_dragKind = 0;
    QTreeWidgetItem *m_treePressNode = nullptr;
    QString m_listPressKey;
    bool m_copyOnly = false;
    QTreeWidgetItem *m_dropHighlight = nullptr;
    QTreeWidgetItem *m_renaming = nullptr;
    DBListView *m_dbListView = nullptr;
    std::unique_ptr<clsListviewConfig> m_serverListConfig;
    platform::ipc::InstanceReceiver *m_ipc = nullptr;
    // Without stored widths at the start the columns grow to fit the names and captions.
    bool m_fitNameColumn = false;
    // PanelPercent as the document held it at load.
    QString m_panelPercentLoaded;
};

// Installs the main window as the application's main form.
void InstallMainWindow();

} // namespace zemclient
