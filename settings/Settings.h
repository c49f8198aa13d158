/*
 * Declares a plain store of user interface state with a getter and setter for each value and a
 * pair of methods that load and save it as XML. The setters take their value unchecked and trigger
 * nothing, so a change reaches the file only when WriteXml runs. Both constructors give a complete
 * object, and ReadXml then replaces the parts the file contains. The two collections are shared
 * pointers, which lets a caller hold on to one and change it in place.
 */
#pragma once

#include "settings/Authorizations.h"
#include "settings/Commands.h"

#include <QSize>
#include <QString>

#include <array>
#include <memory>

namespace pugi {
class xml_node;
}

namespace zemsettings {

// What the main program remembers between runs: window placement, panes, lists, recent
// servers, fonts, selection, unit, folders, stored logons and command history. A new object
// holds defaults fitted to the screen.
class Settings final
{
public:
    // Defaults for the primary screen (1024 x 768 when there is no screen).
    Settings();
    // Defaults for a screen of the given size in pixels.
    explicit Settings(QSize screenSize);

    // Placement is in pixels and is neither clamped to a screen nor checked for a sensible size,
    // here or when it is read. A caller that restores a window has to allow for a screen that has
    // changed since.
    qint32 WindowLeft() const { return m_windowLeft; }
    void SetWindowLeft(qint32 value) { m_windowLeft = value; }
    qint32 WindowTop() const { return m_windowTop; }
    void SetWindowTop(qint32 value) { m_windowTop = value; }
    qint32 WindowWidth() const { return m_windowWidth; }
    void SetWindowWidth(qint32 value) { m_windowWidth = value; }
    qint32 WindowHeight() const { return m_windowHeight; }
    void SetWindowHeight(qint32 value) { m_windowHeight = value; }
    qint32 WindowState() const { return m_windowState; }
    void SetWindowState(qint32 value) { m_windowState = value; }
    // Kept as text and passed through unchanged; its format is a matter for the code that sets it.
    QString ToolbarState() const { return m_toolbarState; }
    void SetToolbarState(const QString &value) { m_toolbarState = value; }
    qint32 SplitterSize() const { return m_splitterSize; }
    void SetSplitterSize(qint32 value) { m_splitterSize = value; }
    QString PanelPercent() const { return m_panelPercent; }
    void SetPanelPercent(const QString &value) { m_panelPercent = value; }
    bool ViewToolbar() const { return m_viewToolbar; }
    void SetViewToolbar(bool value) { m_viewToolbar = value; }
    bool ViewStatusbar() const { return m_viewStatusbar; }
    void SetViewStatusbar(bool value) { m_viewStatusbar = value; }
    bool ViewTree() const { return m_viewTree; }
    void SetViewTree(bool value) { m_viewTree = value; }
    bool ViewMenu() const { return m_viewMenu; }
    void SetViewMenu(bool value) { m_viewMenu = value; }
    // The accessors of the server list all work on one ListLayout, and those of the database list
    // below on a second one, so the two lists never share a value.
    qint32 ServerListView() const { return m_serverList.view; }
    void SetServerListView(qint32 value) { m_serverList.view = value; }
    QString ServerListColVisible() const { return m_serverList.visible; }
    void SetServerListColVisible(const QString &value) { m_serverList.visible = value; }
    QString ServerListColPosition() const { return m_serverList.position; }
    void SetServerListColPosition(const QString &value) { m_serverList.position = value; }
    QString ServerListColWidth() const { return m_serverList.width; }
    void SetServerListColWidth(const QString &value) { m_serverList.width = value; }
    QString ServerListColSort() const { return m_serverList.sort; }
    void SetServerListColSort(const QString &value) { m_serverList.sort = value; }
    qint32 DBListView() const { return m_dbList.view; }
    void SetDBListView(qint32 value) { m_dbList.view = value; }
    QString DBListColVisible() const { return m_dbList.visible; }
    void SetDBListColVisible(const QString &value) { m_dbList.visible = value; }
    QString DBListColPosition() const { return m_dbList.position; }
    void SetDBListColPosition(const QString &value) { m_dbList.position = value; }
    QString DBListColWidth() const { return m_dbList.width; }
    void SetDBListColWidth(const QString &value) { m_dbList.width = value; }
    QString DBListColSort() const { return m_dbList.sort; }
    void SetDBListColSort(const QString &value) { m_dbList.sort = value; }
    QString ProtocolFontName() const { return m_protocolFontName; }
    void SetProtocolFontName(const QString &value) { m_protocolFontName = value; }
    // The size is text like the name, not a number, so a caller has to convert it and deal with
    // text that is no number.
    QString ProtocolFontSize() const { return m_protocolFontSize; }
    void SetProtocolFontSize(const QString &value) { m_protocolFontSize = value; }
    QString SelectedNodeName() const { return m_selectedNodeName; }
    void SetSelectedNodeName(const QString &value) { m_selectedNodeName = value; }
    QString SelectedItemName() const { return m_selectedItemName; }
    void SetSelectedItemName(const QString &value) { m_selectedItemName = value; }
    qint32 PreferredUnit() const { return m_preferredUnit; }
    void SetPreferredUnit(qint32 value) { m_preferredUnit = value; }
    QString HTMLPath() const { return m_htmlPath; }
    void SetHTMLPath(const QString &value) { m_htmlPath = value; }
    QString TemplatePath() const { return m_templatePath; }
    void SetTemplatePath(const QString &value) { m_templatePath = value; }

    // Recent server 1 to 10; "" for any other index, whose let is ignored.
    QString Server(qint16 index) const;
    void SetServer(qint16 index, const QString &name);

    // Created on first access.
    std::shared_ptr<zemsettings::Authorizations> Authorizations();
    std::shared_ptr<zemsettings::Commands> Commands();

    // Library-internal: read from the configuration element and write into it.
    void ReadXml(pugi::xml_node configurationElement);
    void WriteXml(pugi::xml_node configurationElement);

private:
    // The remembered look of one list. Both lists use this type, which lets ReadList and WriteList
    // serve them alike. The order of the fields matters, since m_dbList is initialized by
    // position.
    struct ListLayout
    {
        qint32 view = 0;
        QString visible;
        QString position;
        QString width;
        QString sort;
    };
    // Sets the size of m_servers, the range that Server and SetServer accept and the number of
    // entries read and written. With a smaller value, further entries of an existing file would be
    // ignored.
    static constexpr int RecentServerCount = 10;

    // Covers only the window placement and the recent servers. The other defaults are the
    // initializers below, so this does not reset an object that has been changed.
    void SetDefaults(QSize screenSize);
    void ReadChild(pugi::xml_node child);
    // Static, as it works only on the layout passed in and touches no other setting.
    static void ReadList(pugi::xml_node element, ListLayout &layout);
    static void WriteList(pugi::xml_node parent, const char *name, const ListLayout &layout);

    // The zeros of the placement do not last: both constructors replace left, top, width and
    // height through SetDefaults.
    qint32 m_windowLeft = 0;
    qint32 m_windowTop = 0;
    qint32 m_windowWidth = 0;
    qint32 m_windowHeight = 0;
    qint32 m_windowState = 0;
    QString m_toolbarState;
    qint32 m_splitterSize = 4;
    // Handled as one piece of text. It must not become a number, because its 21 digits do not fit
    // into 64 bits.
    QString m_panelPercent = QStringLiteral("100020080015085015085");
    bool m_viewToolbar = true;
    bool m_viewStatusbar = true;
    bool m_viewTree = true;
    bool m_viewMenu = true;
    ListLayout m_serverList;
    // The 3 is the view, the first field, and the four texts are empty. The server list starts
    // with view 0 instead.
    ListLayout m_dbList{3, {}, {}, {}, {}};
    QString m_protocolFontName = QStringLiteral("Courier New");
    QString m_protocolFontSize = QStringLiteral("10");
    QString m_selectedNodeName;
    QString m_selectedItemName;
    qint32 m_preferredUnit = 0;
    QString m_htmlPath;
    QString m_templatePath;
    // Slot 0 holds recent server 1: the public index is one higher than the position in the array.
    std::array<QString, RecentServerCount> m_servers;
    // Null as long as nobody asked for the collection and no file supplied entries. The getter
    // creates it, and from then on WriteXml calls it even if it is still empty, so asking for it
    // only to look already changes what is called on saving.
    std::shared_ptr<zemsettings::Authorizations> m_authorizations;
    // Follows the same rule as m_authorizations. A caller may still hold the object after
    // ReadChild has dropped an empty one, and its changes would then no longer be saved.
    std::shared_ptr<zemsettings::Commands> m_commands;
};

} // namespace zemsettings
