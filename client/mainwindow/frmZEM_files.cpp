// The settings file commands with their save question, the release of every session, the
// instance properties, the options and the help commands.

#include "client/mainwindow/frmZEM.h"

#include "client/app/Application.h"
#include "client/app/clsHTMLHelp.h"
#include "client/app/frmDBProperties.h"
#include "client/app/frmOptions.h"
#include "common/modMsgBox.h"
#include "client/mainwindow/modDBColumns.h"
#include "objects/session/Database.h"
#include "pages/Browser.h"
#include "platform/controls/ListView.h"
#include "platform/shell/Shell.h"
#include "platform/win/MsgBox.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Databases.h"
#include "settings/Document.h"
#include "settings/Server.h"
#include "settings/Servers.h"

#include <QDir>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

namespace zemclient {

namespace {

const QString SaveNewPrompt = QStringLiteral("Save changes to the new configuration file?");
const QString SaveOwnPrompt = QStringLiteral("Do you want to save the changes to %1?");
const QString SaveTitle = QStringLiteral("Zemwork");
const QString FileFilter = QStringLiteral("ZEM Config Files(*.zem)|*.zem|All Files|*.*");
const QString FileExtension = QStringLiteral("zem");
const QString SaveAsTitle = QStringLiteral("Save As");
const QString OpenTitle = QStringLiteral("Open");
const QString StartTopic = QStringLiteral("start/content");
constexpr int SaveFlags = 6;
constexpr int OpenFlags = 4100;

// Save As and Open share this, so both offer the same filter and default extension. The caller
// keeps the request, because the dialog writes the chosen name into its fileName.
platform::win::FileDialogRequest SettingsFileRequest(bool save, const QString &title,
                                                     const QString &folder, int flags)
{
    platform::win::FileDialogRequest request;
    request.save = save;
    request.title = title;
    request.initDir = folder;
    request.filter = FileFilter;
    request.filterIndex = 1;
    request.defaultExt = FileExtension;
    request.flags = flags;
    return request;
}

// What the options dialog changes in the window besides the settings.
class WindowOptions final : public OptionsTarget
{
public:
    std::function<void(qint32)> unit;
    std::function<void(const QFont &)> font;
    std::function<void(const QList<int> &)> columns;
    platform::controls::ListView *list = nullptr;

    // Lists the shown columns by their place on screen, not by number. With visible "1,0,1" and
    // position "3,-1,1", column 0 has place 3 and column 2 has place 1, so the result is 2, 0.
    QList<int> ShownColumns() const override
    {
        QString visible, position, width, sort;
        modDBColumns::GetColumnConfig(list, visible, position, width, sort);
        const QStringList shown = visible.split(u',');
        const QStringList places = position.split(u',');
        QList<std::pair<int, int>> byPlace;
        // Column 0 counts as shown whatever its flag says. A column with no entry in position
        // takes its own number as its place, and entries past ColumnCount are ignored.
        for (int column = 0; column < shown.size() && column < modDBColumns::ColumnCount; ++column)
            if (shown[column] == u"1" || column == 0)
                byPlace.append({column < places.size() ? places[column].toInt() : column, column});
        std::sort(byPlace.begin(), byPlace.end());
        QList<int> result;
        for (const auto &[place, column] : byPlace)
            result << column;
        return result;
    }
    void ApplyColumns(const QList<int> &shownColumns) override { columns(shownColumns); }
    void SetPreferredUnit(qint32 value) override { unit(value); }
    void SetProtocolFont(const QFont &value) override { font(value); }
};

} // namespace

// Decides whether the current document may be left. In default mode it is saved without a
// question; in the other modes the question comes only for a dirty document. bCancel returns true
// when the user stops, and then the caller must not replace the document. No leaves it false and
// the changes unsaved.
void frmZEM::DocumentQuerySave(bool &bCancel)
{
    bCancel = false;
    auto *document = m_application.Document();
    if (!document)
        return;
    const zemclientDocumentMode mode = m_application.DocMode();
    if (mode == zemguiDocModeDefault) {
        DocumentSave(bCancel);
        return;
    }
    if (!document->IsDirty())
        return;
    platform::shell::FileSystemObject fileSystem;
    const QString prompt = mode == zemguiDocModeNew
                               ? SaveNewPrompt
                               : SaveOwnPrompt.arg(fileSystem.GetFileName(document->Filename()));
    const int answer = zemcommon::modMsgBox::MsgBoxBreak(
        prompt, platform::win::vbYesNoCancel | platform::win::vbExclamation, SaveTitle);
    // Yes hands bCancel on to DocumentSave, so closing the Save As dialog of a new document stops
    // the caller just as Cancel does.
    if (answer == platform::win::vbCancel)
        bCancel = true;
    else if (answer == platform::win::vbYes)
        DocumentSave(bCancel);
}

void frmZEM::DocumentSave(bool &bCancel)
{
    bCancel = false;
    auto *document = m_application.Document();
    if (!document)
        return;
    if (m_application.DocMode() == zemguiDocModeNew) {
        DocumentSaveAs(bCancel);
        return;
    }
    // The selection is written by the tree part of the window when it saves the layout.
    LayoutSave();
    document->Save(document->Filename());
}

// The working directory is noted before the file dialog and put back on both ways out, since a
// file dialog may change it and relative paths would then resolve elsewhere.
void frmZEM::DocumentSaveAs(bool &bCancel)
{
    bCancel = false;
    const QString current = QDir::currentPath();
    auto request = SettingsFileRequest(true, SaveAsTitle, m_application.DocSavePath(), SaveFlags);
    if (!platform::win::Dialogs()->FileDialog(request)) {
        bCancel = true;
    } else {
        // The layout goes into the settings before they are written, but after the dialog, so a
        // cancelled Save As leaves them alone.
        LayoutSave();
        m_application.DocSave(request.fileName);
    }
    QDir::setCurrent(current);
}

// Runs after the application has switched documents. The command object gets the new configuration
// before the tree is rebuilt, and the commands are updated last, for the new state.
void frmZEM::DocumentReplaced()
{
    m_cmdObject.SetConfiguration(m_application.Configuration());
    TreeBuild();
    UpdateCommands();
}

void frmZEM::DocumentOpen()
{
    const QString current = QDir::currentPath();
    auto request = SettingsFileRequest(false, OpenTitle, m_application.DocOpenPath(), OpenFlags);
    if (!platform::win::Dialogs()->FileDialog(request)) {
        QDir::setCurrent(current);
        return;
    }
    // The command object lets go of its item before the list is emptied, and the selected instance
    // is dropped before DocOpen swaps the document, so neither refers to rows or instances of the
    // old one.
    m_cmdObject.SetItem(nullptr);
    m_lvwDatabases->ListItems().Clear();
    DatabaseSelect(nullptr);
    m_application.DocOpen(request.fileName);
    DocumentReplaced();
    QDir::setCurrent(current);
}

// The save question comes before the list and selection are cleared, so a cancel leaves the window
// as it was.
void frmZEM::DocumentNew()
{
    bool cancel = false;
    DocumentQuerySave(cancel);
    if (cancel)
        return;
    m_cmdObject.SetItem(nullptr);
    m_lvwDatabases->ListItems().Clear();
    DatabaseSelect(nullptr);
    m_application.DocNew();
    DocumentReplaced();
}

void frmZEM::DocumentDefault()
{
    bool cancel = false;
    DocumentQuerySave(cancel);
    if (cancel)
        return;
    m_cmdObject.SetItem(nullptr);
    m_lvwDatabases->ListItems().Clear();
    DatabaseSelect(nullptr);
    m_application.DocDefault();
    DocumentReplaced();
}

void frmZEM::DatabasesCleanUp()
{
    auto servers = m_application.Servers();
    if (!servers)
        return;
    // The settings collections count from 1. An entry whose Object() is null has no session object
    // to release and is passed over, and so is a server without a database collection.
    for (qint32 s = 1; s <= servers->Count(); ++s) {
        auto databases = servers->Item(s)->Databases();
        for (qint32 d = 1; databases && d <= databases->Count(); ++d) {
            auto entry = databases->Item(d);
            if (entry && entry->Object())
                entry->Object()->CleanUp();
        }
    }
}

void frmZEM::DatabaseProperties()
{
    auto entry = m_cmdObject.XmlDBShared();
    if (!entry)
        return;
    frmDBProperties::Properties(entry, m_cmdObject.LibDB(), this);
}

// The target lives in this stack frame and its functions capture this window, so the dialog must
// be done with it by the time Options returns.
void frmZEM::OptionsShow()
{
    auto configuration = m_application.Configuration();
    if (!configuration)
        return;
    WindowOptions target;
    target.list = m_lvwDatabases;
    target.unit = [this](qint32 unit) { m_wbr->SetPreferredUnit(unit); };
    target.font = [this](const QFont &font) { m_fontProtocol = font; };
    target.columns = [this](const QList<int> &shown) {
        // Columns shown before keep their widths; the sort goes back to the first column.
        QString visible, position, width, sort;
        modDBColumns::GetColumnConfig(m_lvwDatabases, visible, position, width, sort);
        const QStringList widths = width.split(u',');
        QStringList newVisible, newPosition, newWidth;
        // Turns the ordered list back into one value per column, the reverse of ShownColumns. For
        // shown 2, 0 the first three columns get visible 1,0,1 and position 2,-1,1: places count
        // from 1 and a hidden column has -1.
        for (int column = 0; column < modDBColumns::ColumnCount; ++column) {
            const int place = shown.indexOf(column);
            newVisible << (place >= 0 ? QStringLiteral("1") : QStringLiteral("0"));
            newPosition << QString::number(place >= 0 ? place + 1 : -1);
            newWidth << (column < widths.size() ? widths[column] : QStringLiteral("-1"));
        }
        modDBColumns::SetColumnConfig(m_lvwDatabases, newVisible.join(u','), newPosition.join(u','),
                                      newWidth.join(u','), QStringLiteral("0,0"));
        NodeFillLists();
        DBListSetBars();
    };
    frmOptions::Options(configuration->Settings(), &target, this);
}

void frmZEM::HelpContents()
{
    HTMLHelp().ShowTopic(StartTopic);
}

void frmZEM::HelpIndex()
{
    HTMLHelp().ShowIndex();
}

void frmZEM::HelpSearch()
{
    HTMLHelp().ShowSearch();
}

} // namespace zemclient
