#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace platform::controls {
class ColumnHeader;
class ListItem;
class ListView;
}
namespace zemcommands {
class CommandItem;
class CommandList;
class Popup;
}
namespace zemobjects {
class Database;
}

namespace zemviews {

// One row of a view's command table; the row's position is its key (0, 1, 2, ...).
struct ViewCommand
{
    bool separator = false;
    QString caption;   // with its "&" mnemonic; empty for a separator
    int image = -1;    // 16-pixel image number of the Resource; -1 none
    bool enabled = true;
    bool visible = true;
};

// The base of every document view: the common members in the host's calling order, the
// command list with its table, popup menus and dispatch, the enabling procedure with the busy
// relay, the busy bracket and the handling of one attached list view. The Database and the
// command list are held from their setters until Reset.
class ZEMDocView : public QWidget
{
    Q_OBJECT

public:
    explicit ZEMDocView(QWidget *parent = nullptr);
    ~ZEMDocView() override;

    virtual QPixmap Picture() const = 0;
    virtual QString Caption() const = 0;
    // Stores the reference; views that show something on it override and call this first.
    virtual void SetDatabase(std::shared_ptr<zemobjects::Database> database);
    std::shared_ptr<zemobjects::Database> Database() const { return m_database; }
    // A list: adds the command table (AddCommandItems), hands the list to the popup and builds
    // its menus. None: drops the list and empties the popup menus; the items stay in the list.
    virtual void SetCommandList(std::shared_ptr<zemcommands::CommandList> commandList);
    std::shared_ptr<zemcommands::CommandList> CommandList() const { return m_commandList; }

    // 0 flat, 1 three-dimensional; 0 no border, 1 single line. Setters raise PropertyChanged.
    qint16 Appearance() const { return m_appearance; }
    void SetAppearance(qint16 value);
    qint16 BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(qint16 value);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool value);

    virtual void Init();
    virtual void Refresh() {}
    virtual void Show() {}
    virtual void FitColumnSize();
    // Drops Database, command list and selection and empties the list; popups stay.
    virtual void Reset();
    // Releases the popup control.
    virtual void CleanUp();

    // The enabling procedure: relays busy (ActionBegin) or not (ActionComplete(False)); with a
    // command list it then sets the commands (busy: all off; else UpdateCommands) and the
    // view's Enabled to !bBusy.
    void SetBusy(bool bBusy);
    // The busy bracket around one server action; a false result shows Database's LastError
    // titled "Error" before the bracket closes. Returns the action's result.
    bool RunBusy(const std::function<bool()> &action);

    // The attached list view and the popup control (created by AttachList).
    platform::controls::ListView *ListView() const { return m_listView; }
    zemcommands::Popup *POP() const { return m_popup; }
    // The remembered selection; nullptr after Reset.
    platform::controls::ListItem *SelectedListItem() const;

    // The list handlers that AttachList connects: MouseDown remembers the hit, a right MouseUp
    // shows popup 1 or 2, DblClick and Enter run Properties, Delete runs Delete, F5 Refresh
    // (keys only without Shift, Ctrl, Alt), a header click sorts by that column.
    void ListMouseDown(bool itemHit);
    void ListMouseUp(int button);
    void ListItemClicked(platform::controls::ListItem *item);
    void ListDblClick();
    void ListKeyDown(int keyCode, int shift);
    void ListColumnClick(int columnIndex);

protected:
    // The rows of the view's command table in key order; none by default.
    virtual std::vector<ViewCommand> CommandTable() const { return {}; }
    // Popup 1 (not on an item) and popup 2 (on an item) as command keys; none by default.
    virtual std::vector<std::vector<qint32>> PopupTable() const { return {}; }
    // Adds CommandTable() to the list (InstanceType 0, VersionNumber 0).
    void AddCommandItems();
    // The view's enabling rules, run with a command list while not busy.
    virtual void UpdateCommands() {}
    // The command of a key of the view's list; keys the view does not know do nothing.
    virtual void DispatchCommand(qint32 key) { Q_UNUSED(key); }
    // Enables one command of the list; nothing without a list or for a key it lacks.
    void SetCommandEnabled(qint32 key, bool enabled);
    bool CommandEnabled(qint32 key) const;

    // List handling. The list fills the view; its events run the handlers below.
    void AttachList(platform::controls::ListView *listView);
    // The Properties and Delete commands of the list keys (Enter, double click; Delete);
    // -1 none.
    virtual qint32 PropertiesCommandKey() const { return -1; }
    virtual qint32 DeleteCommandKey() const { return -1; }
    // After a click on an item: the view looks up its object and raises its own event; the
    // base has remembered the item and runs SetBusy(False) afterwards when
    // SelectionEnablesCommands().
    virtual void ListItemClick(platform::controls::ListItem *item) { Q_UNUSED(item); }
    virtual bool SelectionEnablesCommands() const { return false; }
    // Runs the command of key when it is enabled; false otherwise.
    bool RunCommandIfEnabled(qint32 key);

    void resizeEvent(QResizeEvent *event) override;

signals:
    // The container's property-changed notification.
    void PropertyChanged(const QString &propertyName);

private:
    void OnItemClick(zemcommands::CommandItem *item);

    std::shared_ptr<zemobjects::Database> m_database;
    std::shared_ptr<zemcommands::CommandList> m_commandList;
    QMetaObject::Connection m_itemClickConnection;
    platform::controls::ListView *m_listView = nullptr;   // child of the view
    zemcommands::Popup *m_popup = nullptr;                // child of the view
    platform::controls::ListItem *m_selectedItem = nullptr; // owned by the list
    qint16 m_appearance = 1;
    qint16 m_borderStyle = 0;
    bool m_mouseDownHit = false;
};

} // namespace zemviews
