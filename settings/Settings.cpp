/*
 * Fills the remembered window, list and selection values with defaults and moves them between
 * memory and the Settings element. Both constructors end in SetDefaults, which derives the window
 * placement from a screen size. ReadXml then hands the child elements one by one to ReadChild,
 * which overwrites only what an element names, so a value without an element keeps what it had.
 * WriteXml puts out the same elements, and a name changed on one side has to change on the other.
 * Authorizations and Commands exist only when needed and do their own reading and writing.
 */
#include "settings/Settings.h"

#include "platform/basic/Basic.h"
#include "settings/modCommon_p.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstring>

namespace zemsettings {

using namespace modCommon;

namespace {

// The cast gives null when no application object exists or it is a plain QCoreApplication; asking
// for a screen makes sense only with a QGuiApplication.
QSize PrimaryScreenSize()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->size();
    }
    // No screen known: no placement, so that the window finds its own on the first start.
    return QSize();
}

// The comparison is exact, so an element name in another case counts as unknown.
bool IsNamed(const pugi::xml_node &node, const char *name)
{
    return std::strcmp(node.name(), name) == 0;
}

QString ValueText(const pugi::xml_node &element)
{
    return RequiredText(element, "Value");
}

void AppendValue(pugi::xml_node parent, const char *name, const QString &value)
{
    SetAttribute(parent.append_child(name), "Value", value);
}

} // namespace

Settings::Settings() : Settings(PrimaryScreenSize()) {}

Settings::Settings(QSize screenSize)
{
    SetDefaults(screenSize);
}

// The window gets 80 percent of the screen and is centred. A screen of 1366 x 768 gives 1092.8 and
// 614.4, rounded to 1093 x 614, with left 273 / 2 = 136 and top 154 / 2 = 77. The invalid QSize()
// is -1 x -1 and leads to a size of -1 x -1 at 0, 0. Other values keep the initializers of their
// declarations.
void Settings::SetDefaults(QSize screenSize)
{
    m_windowWidth = qint32(platform::basic::RoundHalfEven(screenSize.width() * 0.8));
    m_windowHeight = qint32(platform::basic::RoundHalfEven(screenSize.height() * 0.8));
    m_windowState = 0;
    m_windowLeft = (screenSize.width() - m_windowWidth) / 2; // toward zero
    m_windowTop = (screenSize.height() - m_windowHeight) / 2;
    for (qint16 index = 1; index <= RecentServerCount; ++index)
        SetServer(index, QString());
}

QString Settings::Server(qint16 index) const
{
    if (index < 1 || index > RecentServerCount)
        return QString();
    return m_servers[size_t(index - 1)];
}

void Settings::SetServer(qint16 index, const QString &name)
{
    if (index >= 1 && index <= RecentServerCount)
        m_servers[size_t(index - 1)] = name;
}

std::shared_ptr<Authorizations> Settings::Authorizations()
{
    // The type needs its namespace here because inside the class the plain name means this method.
    if (!m_authorizations)
        m_authorizations = std::make_shared<zemsettings::Authorizations>();
    return m_authorizations;
}

std::shared_ptr<Commands> Settings::Commands()
{
    if (!m_commands)
        m_commands = std::make_shared<zemsettings::Commands>();
    return m_commands;
}

void Settings::ReadXml(pugi::xml_node configurationElement)
{
    const pugi::xml_node element = configurationElement.child("Settings");
    if (!element)
        return;
    ForEachChildElement(element, [this](const pugi::xml_node &child) { ReadChild(child); });
}

// Elements are told apart by name, so their order in the file does not matter. An unknown name
// falls through all branches and is ignored. If an element occurs twice, the later one overwrites
// the single values of the earlier.
void Settings::ReadChild(pugi::xml_node child)
{
    // Authorizations and Commands receive the whole Settings element rather than their own child,
    // the same node that WriteXml gives them.
    const pugi::xml_node settingsElement = child.parent();
    if (IsNamed(child, "Window")) {
        m_windowLeft = RequiredNumber(child, "Left");
        m_windowTop = RequiredNumber(child, "Top");
        m_windowWidth = RequiredNumber(child, "Width");
        m_windowHeight = RequiredNumber(child, "Height");
        m_windowState = RequiredNumber(child, "State");
    } else if (IsNamed(child, "ToolbarState")) {
        m_toolbarState = ValueText(child);
    } else if (IsNamed(child, "SplitterSize")) {
        m_splitterSize = RequiredNumber(child, "Value");
    } else if (IsNamed(child, "PanelPercent")) {
        m_panelPercent = ValueText(child);
    } else if (IsNamed(child, "ViewToolbar")) {
        m_viewToolbar = RequiredBoolean(child, "Value");
    } else if (IsNamed(child, "ViewStatusbar")) {
        m_viewStatusbar = RequiredBoolean(child, "Value");
    } else if (IsNamed(child, "ViewTree")) {
        m_viewTree = RequiredBoolean(child, "Value");
    } else if (IsNamed(child, "ViewMenu")) {
        m_viewMenu = RequiredBoolean(child, "Value");
    } else if (IsNamed(child, "ServerListView")) {
        ReadList(child, m_serverList);
    } else if (IsNamed(child, "DatabaseListView")) {
        ReadList(child, m_dbList);
    } else if (IsNamed(child, "RecentServers")) {
        // The position of an entry decides its slot. After ten entries the rest are skipped
        // without reading their Name, and with fewer than ten the remaining slots keep their
        // content.
        qint16 index = 0;
        ForEachChildElement(child, [this, &index](const pugi::xml_node &server) {
            if (index < RecentServerCount)
                SetServer(++index, RequiredText(server, "Name"));
        });
    } else if (IsNamed(child, "Fonts")) {
        ForEachChildElement(child, [this](const pugi::xml_node &font) {
            if (IsNamed(font, "Protocol")) {
                m_protocolFontName = RequiredText(font, "Name");
                m_protocolFontSize = RequiredText(font, "Size");
            }
        });
    } else if (IsNamed(child, "Selected")) {
        m_selectedNodeName = RequiredText(child, "NodeName");
        m_selectedItemName = RequiredText(child, "ItemName");
    } else if (IsNamed(child, "PreferredUnit")) {
        m_preferredUnit = RequiredNumber(child, "Value");
    } else if (IsNamed(child, "Authorizations")) {
        Authorizations()->ReadXml(settingsElement);
        // An empty collection is dropped again, so WriteXml skips it just as if it had never been
        // requested.
        if (m_authorizations->Count() == 0)
            m_authorizations.reset();
    } else if (IsNamed(child, "CommandHistory")) {
        Commands()->ReadXml(settingsElement);
        if (m_commands->Count() == 0)
            m_commands.reset();
    } else if (IsNamed(child, "HTMLPath")) {
        m_htmlPath = ValueText(child);
    } else if (IsNamed(child, "TemplatePath")) {
        m_templatePath = ValueText(child);
    }
}

// These values are the text of the child elements, not Value attributes. Widths and sorting are
// also accepted under the spelling "Culumn", while WriteList writes only "Column".
void Settings::ReadList(pugi::xml_node element, ListLayout &layout)
{
    ForEachChildElement(element, [&layout](const pugi::xml_node &child) {
        if (IsNamed(child, "View"))
            layout.view = ReadNumber(ElementText(child), Place(child));
        else if (IsNamed(child, "ColumnVisible"))
            layout.visible = ElementText(child);
        else if (IsNamed(child, "ColumnPosition"))
            layout.position = ElementText(child);
        else if (IsNamed(child, "ColumnWidth") || IsNamed(child, "CulumnWidth"))
            layout.width = ElementText(child);
        else if (IsNamed(child, "ColumnSort") || IsNamed(child, "CulumnSort"))
            layout.sort = ElementText(child);
    });
}

void Settings::WriteList(pugi::xml_node parent, const char *name, const ListLayout &layout)
{
    pugi::xml_node element = parent.append_child(name);
    AppendTextElement(element, "View", QString::number(layout.view));
    // Pointers to the texts avoid copying the strings into the table.
    const std::pair<const char *, const QString *> columns[] = {
        {"ColumnVisible", &layout.visible},
        {"ColumnPosition", &layout.position},
        {"ColumnWidth", &layout.width},
        {"ColumnSort", &layout.sort},
    };
    for (const auto &[columnName, text] : columns) {
        // An empty text gets no element. Reading it back into a new object gives the same empty
        // text, as that is the default of a ListLayout.
        if (!text->isEmpty())
            AppendTextElement(element, columnName, *text);
    }
}

// Appends a new element without looking for an existing one, so a second call on the same node
// would leave two Settings elements, of which ReadXml takes the first.
void Settings::WriteXml(pugi::xml_node configurationElement)
{
    pugi::xml_node element = configurationElement.append_child("Settings");
    pugi::xml_node window = element.append_child("Window");
    SetAttribute(window, "Left", m_windowLeft);
    SetAttribute(window, "Top", m_windowTop);
    SetAttribute(window, "Width", m_windowWidth);
    SetAttribute(window, "Height", m_windowHeight);
    SetAttribute(window, "State", m_windowState);
    AppendValue(element, "ToolbarState", m_toolbarState);
    AppendValue(element, "SplitterSize", QString::number(m_splitterSize));
    AppendValue(element, "PanelPercent", m_panelPercent);
    AppendValue(element, "ViewToolbar", BooleanText(m_viewToolbar));
    AppendValue(element, "ViewStatusbar", BooleanText(m_viewStatusbar));
    AppendValue(element, "ViewTree", BooleanText(m_viewTree));
    AppendValue(element, "ViewMenu", BooleanText(m_viewMenu));
    WriteList(element, "ServerListView", m_serverList);
    WriteList(element, "DatabaseListView", m_dbList);
    pugi::xml_node recent = element.append_child("RecentServers");
    // Empty slots are written too. If they were left out, the servers behind a gap would move up
    // when the file is read, because reading goes by position.
    for (const QString &server : m_servers)
        SetAttribute(recent.append_child("Server"), "Name", server);
    pugi::xml_node protocol = element.append_child("Fonts").append_child("Protocol");
    SetAttribute(protocol, "Name", m_protocolFontName);
    SetAttribute(protocol, "Size", m_protocolFontSize);
    pugi::xml_node selected = element.append_child("Selected");
    SetAttribute(selected, "NodeName", m_selectedNodeName);
    SetAttribute(selected, "ItemName", m_selectedItemName);
    AppendValue(element, "PreferredUnit", QString::number(m_preferredUnit));
    if (m_authorizations)
        m_authorizations->WriteXml(element);
    if (m_commands)
        m_commands->WriteXml(element);
    AppendValue(element, "HTMLPath", m_htmlPath);
    AppendValue(element, "TemplatePath", m_templatePath);
}

} // namespace zemsettings
