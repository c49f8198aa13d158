#include "tools/migrate/modSHFolder.h"

#include "common/modSHFolder.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/com/AutomationError.h"
#include "platform/registry/FileHiveStore.h"
#include "platform/shell/Shell.h"
#include "platform/win/MsgBox.h"
#include "registry/Key.h"
#include "registry/Keys.h"
#include "registry/Value.h"
#include "registry/Values.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Document.h"
#include "settings/Items.h"
#include "settings/Node.h"
#include "settings/Nodes.h"
#include "settings/Settings.h"
#include "settings/Tree.h"
#include "tools/migrate/RegDatabases.h"
#include "tools/migrate/RegReader_p.h"
#include "tools/migrate/RegSettings.h"
#include "tools/migrate/RegTree.h"
#include "tools/migrate/Registry.h"
#include "tools/migrate/modMain.h"

#include <QLocale>

#include <algorithm>

namespace zemmigrate::modSHFolder {

using namespace detail;

namespace {

const QString SuiteFolder = QStringLiteral("Quenz");
const QString DataFolder = QStringLiteral("ZEM");
const QString RootFolderName = QStringLiteral("My Folders");
const QString LocalServer = QStringLiteral("<Local>");
const QString CodecPrefix = QStringLiteral("zpc1:");
constexpr int ErrFileAccess = 75;
constexpr int ErrCodec = 5;
constexpr size_t ListedSkips = 10;
const QString MessageTitle = QStringLiteral("Zemwork");
const QString SkippedText = QStringLiteral("%1 could not be read whole: %2 of its lines (%3 bytes) were skipped.");
const QString CutShortText = QStringLiteral("%1 could not be read whole.");
const QString MoreSkipsText = QStringLiteral("... %1 more ...");
const QString GoOnText = QStringLiteral(
    "The settings document would hold only what could be read; the file itself stays as it is.\r\n"
    "Do you want to save the settings that could be read?");

QString &RememberedFolder()
{
    static QString folder;
    return folder;
}

QString ValueText(zemhive::Key &key, const char *name)
{
    return AsText(key.Values()->Item(QLatin1StringView(name))->Value_());
}

qint32 ValueLong(zemhive::Key &key, const char *name)
{
    return AsLong(key.Values()->Item(QLatin1StringView(name))->Value_());
}

void CopySettings(const RegSettings &from, zemsettings::Settings &to)
{
    to.SetWindowLeft(from.WindowLeft());
    to.SetWindowTop(from.WindowTop());
    to.SetWindowWidth(from.WindowWidth());
    to.SetWindowHeight(from.WindowHeight());
    to.SetWindowState(from.WindowState());
    to.SetSplitterSize(from.SplitterSize());
    to.SetPanelPercent(from.PanelPercent());
    to.SetViewToolbar(from.ViewToolbar());
    to.SetViewStatusbar(from.ViewStatusbar());
    to.SetViewTree(from.ViewTree());
    to.SetViewMenu(from.ViewMenu());
    // A view the older release never stored leaves the list in the document's own (details).
    if (from.DatabaseViewHeld())
        to.SetDBListView(from.DatabaseView());
    to.SetProtocolFontName(from.ProtocolFontName());
    to.SetProtocolFontSize(from.ProtocolFontSize());
    for (qint16 index = 1; index <= 10; ++index)
        to.SetServer(index, from.Server(index));
}

void CopyInstances(zemhive::Key &databases, zemsettings::Configuration &configuration)
{
    for (const auto &instance : *databases.Keys()) {
        const QString server = ValueText(*instance, "Server");
        const QString name = ValueText(*instance, "Name");
        const auto entry = configuration.AddDatabase(server.isEmpty() ? name : server + u':' + name);
        entry->SetUsername(ValueText(*instance, "Username"));
        entry->SetPassword(MigratedPassword(ValueText(*instance, "Password")));
        entry->SetVersion(ValueText(*instance, "Version"));
        entry->SetKernel(ValueLong(*instance, "Kernel"));
        entry->SetInstanceType(ValueLong(*instance, "InstanceType"));
    }
}

} // namespace

QString SkippedLinesText(const platform::registry::FileHiveStore &file)
{
    const auto &warnings = file.Warnings();
    if (warnings.empty())
        return QString();
    qsizetype lines = 0;
    qint64 characters = 0;
    for (const platform::registry::RegFileKeptLines &kept : file.KeptLines()) {
        lines += kept.lines.size();
        for (const QString &line : kept.lines)
            characters += line.size() + 2; // with the line end
    }
    const int width = file.Format() == platform::registry::RegFileFormat::Version5 ? 2 : 1;
    QString text = lines > 0 ? SkippedText.arg(file.Path(), QLocale().toString(lines),
                                               QLocale().toString(qMin(characters * width, file.LoadedSize())))
                             : CutShortText.arg(file.Path());
    text += QStringLiteral("\r\n");
    // The first skipped lines, and the last, where the damage ends (a file cut short says so).
    const size_t listed = warnings.size() <= ListedSkips ? warnings.size() : ListedSkips - 1;
    for (size_t i = 0; i < listed; ++i)
        text += QStringLiteral("\r\n") + warnings[i].Text();
    if (warnings.size() > listed) {
        text += QStringLiteral("\r\n") + MoreSkipsText.arg(QLocale().toString(qulonglong(warnings.size() - listed - 1)))
                + QStringLiteral("\r\n") + warnings.back().Text();
    }
    return text + QStringLiteral("\r\n\r\n") + GoOnText;
}

bool GetDefaultConfigFolder(QString &folder)
{
    folder.clear();
    RememberedFolder().clear();
    const QString appData = zemcommon::modSHFolder::GetAppDataFolder(true);
    if (appData.isEmpty())
        return false;
    platform::shell::FileSystemObject fileSystem;
    const QString suite = fileSystem.BuildPath(appData, SuiteFolder);
    if (!fileSystem.FolderExists(suite))
        fileSystem.CreateFolder(suite);
    RememberedFolder() = fileSystem.BuildPath(suite, DataFolder);
    if (!fileSystem.FolderExists(RememberedFolder()))
        fileSystem.CreateFolder(RememberedFolder());
    if (!fileSystem.FolderExists(RememberedFolder()))
        return false;
    folder = RememberedFolder();
    return true;
}

QString DefaultFolder()
{
    return RememberedFolder();
}

QString InstanceName(zemhive::Key &instance)
{
    const QString server = ValueText(instance, "Server");
    return (server.isEmpty() ? LocalServer : server) + u':' + ValueText(instance, "Name");
}

QString MigratedPassword(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    platform::codec::PasswordCodec codec;
    const QString password = stored.startsWith(CodecPrefix) ? codec.Decode(stored) : stored;
    if (password.isEmpty())
        return QString();
    const QString encoded = codec.Encode(password);
    if (encoded.isEmpty())
        throw platform::com::AutomationError(ErrCodec, codec.LastError());
    return encoded;
}

void ExportTree(zemsettings::Node &node, zemhive::Key &key, zemhive::Key &databases,
                QString *selectedPath)
{
    for (const auto &folder : *key.Keys()) {
        const auto added = node.Nodes()->Add(folder->Name());
        const bool hasFolders = folder->Keys()->Count() > 0;
        const auto values = folder->Values();
        added->SetExpanded(hasFolders && values->Exists(QStringLiteral("Expanded"))
                           && AsBool(values->Item(QStringLiteral("Expanded"))->Value_()));
        if (selectedPath && selectedPath->isEmpty() && values->Exists(QStringLiteral("Selected"))
            && AsBool(values->Item(QStringLiteral("Selected"))->Value_()))
            *selectedPath = added->PathName();
        ExportTree(*added, *folder, databases, selectedPath);
        for (const auto &value : *values) {
            if (!value->Name().startsWith(QLatin1StringView("DB"), Qt::CaseInsensitive))
                continue;
            const QString instanceKey = AsText(value->Value_());
            if (!instanceKey.isEmpty() && databases.Keys()->Exists(instanceKey))
                added->Items()->Add(InstanceName(*databases.Keys()->Item(instanceKey)));
        }
    }
}

bool ExportRegistry(const QString &filename, platform::registry::HiveStore *store,
                    const std::function<void()> &saved)
{
    try {
        Registry registry(store);
        if (!registry.LoadError().isEmpty())
            throw platform::com::AutomationError(
                ErrFileAccess, QStringLiteral("The registry cannot be read: %1").arg(registry.LoadError()));
        if (const auto *file = registry.File(); file && !file->Warnings().empty()
            && platform::win::MsgBox(SkippedLinesText(*file), platform::win::vbExclamation | platform::win::vbYesNo,
                                     MessageTitle)
                   != platform::win::vbYes)
            return false;
        registry.Init(true, true, true, true);
        zemsettings::Document document;
        const auto configuration = document.Configuration();
        CopySettings(*registry.Settings(), *configuration->Settings());
        if (const auto databases = registry.Databases()->Key())
            CopyInstances(*databases, *configuration);
        const auto root = configuration->Tree()->Node();
        root->SetName(RootFolderName);
        // The folder the older release showed is the one the main window opens on.
        QString selectedPath;
        if (const auto tree = registry.Tree()->Key(); tree && registry.Databases()->Key())
            ExportTree(*root, *tree, *registry.Databases()->Key(), &selectedPath);
        if (!selectedPath.isEmpty())
            configuration->Settings()->SetSelectedNodeName(selectedPath);
        if (!document.Save(filename))
            return false;
        // The write-back of the branch and the end of the readers follow the report.
        if (saved)
            saved();
        return true;
    } catch (const platform::com::AutomationError &error) {
        modMain::ShowRunTimeError(error.Number(), error.Description());
    } catch (const std::exception &error) {
        modMain::ShowRunTimeError(ErrFileAccess, QString::fromLocal8Bit(error.what()));
    }
    return false;
}

} // namespace zemmigrate::modSHFolder
