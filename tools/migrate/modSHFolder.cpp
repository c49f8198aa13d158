/*
 * Turns an older release's registry branch into a settings document, and finds the default folder
 * for it. ExportRegistry opens the registry, asks before going on with a damaged file or one
 * without settings, runs Init, copies settings, instances and folders into a new document and
 * saves it before the success callback runs. Text other than passwords passes through XmlText, and
 * one Cleaner gathers notes on what was lost for a closing message. GetDefaultConfigFolder leaves
 * the path it tried in a static that DefaultFolder returns, so the two are called in that order.
 */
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
// The longest list of warnings SkippedLinesText shows; beyond it, nine come from the front and one
// from the end.
constexpr size_t ListedSkips = 10;
const QString MessageTitle = QStringLiteral("Zemwork");
const QString SkippedText = QStringLiteral("%1 could not be read whole: %2 of its lines (%3 bytes) were skipped.");
const QString CutShortText = QStringLiteral("%1 could not be read whole.");
const QString MoreSkipsText = QStringLiteral("... %1 more ...");
const QString GoOnText = QStringLiteral(
    "The settings document would hold only what could be read; the file itself stays as it is.\r\n"
    "Do you want to save the settings that could be read?");
const QString NoSettingsText = QStringLiteral(
    "%1 holds no settings of an older release: no window settings, no instances and no folders.\r\n"
    "The settings document would hold only the defaults.\r\n\r\n"
    "Do you want to save it all the same?");
const QString CleanedText = QStringLiteral(
    "Some values held characters that a settings document cannot hold (control characters). "
    "So that any program can read the document, they were changed or left out:\r\n");
const QString RemovedNote = QStringLiteral("%1: %2 character(s) removed");
const QString LeftOutNote = QStringLiteral("%1: left out, it held nothing else");
const QString SettingsPlace = QStringLiteral("Settings \"%1\"");
const QString InstancePlace = QStringLiteral("Databases\\%1 \"%2\"");
const QString FolderPlace = QStringLiteral("Tree\\%1 (folder name)");

// Holds the default folder last tried, even if it could not be made, so that a message can still
// name it.
QString &RememberedFolder()
{
    static QString folder;
    return folder;
}

// Whether ch is a character XML 1.0 documents may hold.
bool IsXmlCharacter(char32_t ch)
{
    // Below 0x20 only tab, line feed and carriage return pass. The gap from 0xD800 to 0xDFFF holds
    // the surrogates, which XmlText handles in pairs before it asks here.
    return ch == 0x9 || ch == 0xA || ch == 0xD || (ch >= 0x20 && ch <= 0xD7FF)
           || (ch >= 0xE000 && ch <= 0xFFFD) || (ch >= 0x10000 && ch <= 0x10FFFF);
}

// A key name for a message: control characters as their pictures (U+2400 on).
QString Shown(const QString &place)
{
    QString shown = place;
    for (QChar &ch : shown) {
        // Adding 0x2400 makes the character visible: a tab (0x09) becomes U+2409.
        if (ch.unicode() < 0x20)
            ch = QChar(char16_t(0x2400 + ch.unicode()));
    }
    return shown;
}

// Notes which values lost characters on their way into the document.
class Cleaner final
{
public:
    // Returns text without the characters a document cannot hold, and notes the place if any were
    // lost. "a", U+0001, "b" gives "ab" and a note of 1 character removed; U+0001 alone gives an
    // empty text and the note that the value was left out.
    QString Clean(const QString &place, const QString &text)
    {
        qsizetype removed = 0;
        const QString clean = XmlText(text, removed);
        if (removed > 0)
            m_notes << (clean.isEmpty() ? LeftOutNote.arg(Shown(place))
                                        : RemovedNote.arg(Shown(place)).arg(removed));
        return clean;
    }
    QStringList Notes() const { return m_notes; }

private:
    QStringList m_notes;
};

QString ValueText(zemhive::Key &key, const char *name)
{
    return AsText(key.Values()->Item(QLatin1StringView(name))->Value_());
}

qint32 ValueLong(zemhive::Key &key, const char *name)
{
    return AsLong(key.Values()->Item(QLatin1StringView(name))->Value_());
}

void CopySettings(const RegSettings &from, zemsettings::Settings &to, Cleaner &cleaner)
{
    const auto clean = [&](const QString &name, const QString &text) {
        return cleaner.Clean(SettingsPlace.arg(name), text);
    };
    to.SetWindowLeft(from.WindowLeft());
    to.SetWindowTop(from.WindowTop());
    to.SetWindowWidth(from.WindowWidth());
    to.SetWindowHeight(from.WindowHeight());
    to.SetWindowState(from.WindowState());
    to.SetSplitterSize(from.SplitterSize());
    to.SetPanelPercent(clean(QStringLiteral("PanelPercent"), from.PanelPercent()));
    to.SetViewToolbar(from.ViewToolbar());
    to.SetViewStatusbar(from.ViewStatusbar());
    to.SetViewTree(from.ViewTree());
    to.SetViewMenu(from.ViewMenu());
    // A view the older release never stored leaves the list in the document's own (details).
    if (from.DatabaseViewHeld())
        to.SetDBListView(from.DatabaseView());
    to.SetProtocolFontName(clean(QStringLiteral("ProtocolFontName"), from.ProtocolFontName()));
    to.SetProtocolFontSize(clean(QStringLiteral("ProtocolFontSize"), from.ProtocolFontSize()));
    // Both sides number the servers from 1, so this copies Server1 to Server10.
    for (qint16 index = 1; index <= 10; ++index)
        to.SetServer(index, clean(QStringLiteral("Server%1").arg(index), from.Server(index)));
}

void CopyInstances(zemhive::Key &databases, zemsettings::Configuration &configuration,
                   Cleaner &cleaner)
{
    for (const auto &instance : *databases.Keys()) {
        const auto clean = [&](const char *name) {
            // The note carries the name of the registry key rather than the Name value, which may
            // itself be what had to be cleaned.
            return cleaner.Clean(InstancePlace.arg(instance->Name(), QLatin1StringView(name)),
                                 ValueText(*instance, name));
        };
        const QString server = clean("Server");
        const QString name = clean("Name");
        // An instance without a name of its own is left out, and so are its folder entries.
        if (name.isEmpty() && !ValueText(*instance, "Name").isEmpty())
            continue;
        // Server "SRV" and name "DEV" give "SRV:DEV"; without a server the name stands alone, with
        // no colon.
        const auto entry = configuration.AddDatabase(server.isEmpty() ? name : server + u':' + name);
        entry->SetUsername(clean("Username"));
        // The codec's stored form is plain text whatever the password holds.
        entry->SetPassword(MigratedPassword(ValueText(*instance, "Password")));
        entry->SetVersion(clean("Version"));
        entry->SetKernel(ValueLong(*instance, "Kernel"));
        entry->SetInstanceType(ValueLong(*instance, "InstanceType"));
    }
}

// Whether the store holds the older branch, or the still older one that Init moves.
bool HoldsOlderBranch(platform::registry::HiveStore &store)
{
    platform::registry::HiveKey *user = store.Root(zemhive::HKEY_CURRENT_USER);
    if (!user)
        return false;
    // ExportRegistry calls this before Init, so the still older branch would be found under its
    // own name. Either of the two names is enough.
    const QStringList parent = OlderBranchParent().split(u'\\');
    for (const char *name : {"Zemwork", "Control"}) {
        if (user->Find(parent + QStringList{QLatin1StringView(name)}))
            return true;
    }
    return false;
}

} // namespace

QString XmlText(const QString &text, qsizetype &removed)
{
    // The count is reset on each call, so it covers this text alone and does not add up over
    // several calls.
    removed = 0;
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A complete surrogate pair is copied whole, and the ++i steps over its second half. It
        // stands for a code point from 0x10000 to 0x10FFFF, which IsXmlCharacter accepts as well.
        // A half without its partner drops to the last branch and counts as one removed character.
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean += ch;
            clean += text.at(++i);
        } else if (!ch.isSurrogate() && IsXmlCharacter(ch.unicode())) {
            clean += ch;
        } else {
            ++removed;
        }
    }
    return clean;
}

// Builds the question asked when a registry file was read with losses; without warnings the text
// is empty. It names the file, gives the number of skipped lines and their approximate bytes,
// lists warnings and asks whether to go on. If warnings exist but no lines were kept, the shorter
// opening without figures is used.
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
    // Turns characters into bytes, two each for a Version5 file and one each otherwise. Three
    // lines of 10 characters count as 36 with their line ends, so 72 bytes in Version5. The qMin
    // below keeps the figure within the size of the file, for instance when a last line has no
    // line end.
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

// Creates the two folder levels below the application data folder where they are missing and puts
// the full path into folder. When it returns false, folder is empty.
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
    // Set before the folder is made, so that DefaultFolder can name it if that fails.
    RememberedFolder() = fileSystem.BuildPath(suite, DataFolder);
    if (!fileSystem.FolderExists(RememberedFolder()))
        fileSystem.CreateFolder(RememberedFolder());
    // Success is judged by what is on disk, since the result of CreateFolder is not looked at.
    if (!fileSystem.FolderExists(RememberedFolder()))
        return false;
    folder = RememberedFolder();
    return true;
}

QString DefaultFolder()
{
    return RememberedFolder();
}

// The "server:name" text by which a folder refers to an instance. An empty Server with the Name
// DEV gives "<Local>:DEV". The removed counts are ignored because, in an export, CopyInstances
// already notes what these values lost.
QString InstanceName(zemhive::Key &instance)
{
    qsizetype removed = 0;
    const QString server = XmlText(ValueText(instance, "Server"), removed);
    return (server.isEmpty() ? LocalServer : server) + u':'
           + XmlText(ValueText(instance, "Name"), removed);
}

// Brings a stored password into the codec's form. Text that starts with the codec's prefix is
// decoded first, other text is taken as the password itself, and the result is encoded anew. A
// password that is empty, or decodes to nothing, gives an empty result.
QString MigratedPassword(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    platform::codec::PasswordCodec codec;
    const QString password = stored.startsWith(CodecPrefix) ? codec.Decode(stored) : stored;
    if (password.isEmpty())
        return QString();
    const QString encoded = codec.Encode(password);
    // The password is not empty here, so an empty result means the codec failed. Throwing ends in
    // ExportRegistry's handler, which stops the export before anything is saved.
    if (encoded.isEmpty())
        throw platform::com::AutomationError(ErrCodec, codec.LastError());
    return encoded;
}

namespace {

// Copies the folders below key into node, calling itself for each level. selectedPath may be null
// if the caller does not want the selected folder; cleaner may be null too, and names are then
// still cleaned but not noted. place is the registry path so far and serves only the notes, while
// databases resolves folder entries to instances.
void ExportFolders(zemsettings::Node &node, zemhive::Key &key, zemhive::Key &databases,
                   QString *selectedPath, Cleaner *cleaner, const QString &place)
{
    for (const auto &folder : *key.Keys()) {
        const QString folderPlace
            = place.isEmpty() ? folder->Name() : place + u'\\' + folder->Name();
        qsizetype removed = 0;
        QString name = XmlText(folder->Name(), removed);
        // The name is already clean at this point; Clean is called for its note and returns the
        // same text.
        if (cleaner && removed > 0)
            name = cleaner->Clean(FolderPlace.arg(folderPlace), folder->Name());
        // A folder without a name of its own is left out with what it holds.
        if (name.isEmpty())
            continue;
        const auto added = node.Nodes()->Add(name);
        const bool hasFolders = folder->Keys()->Count() > 0;
        const auto values = folder->Values();
        // A folder without subfolders is stored as not expanded, whatever its value says. A
        // missing value counts as false.
        added->SetExpanded(hasFolders && values->Exists(QStringLiteral("Expanded"))
                           && AsBool(values->Item(QStringLiteral("Expanded"))->Value_()));
        // The first folder marked Selected wins, and a parent is looked at before its subfolders;
        // the isEmpty test keeps later marks from replacing it.
        if (selectedPath && selectedPath->isEmpty() && values->Exists(QStringLiteral("Selected"))
            && AsBool(values->Item(QStringLiteral("Selected"))->Value_()))
            *selectedPath = added->PathName();
        ExportFolders(*added, *folder, databases, selectedPath, cleaner, folderPlace);
        // A folder lists its instances in values whose names begin with DB, in any letter case;
        // the text of each is a key name in databases. Empty entries and those that name no
        // existing key are passed over.
        for (const auto &value : *values) {
            if (!value->Name().startsWith(QLatin1StringView("DB"), Qt::CaseInsensitive))
                continue;
            const QString instanceKey = AsText(value->Value_());
            if (instanceKey.isEmpty() || !databases.Keys()->Exists(instanceKey))
                continue;
            const auto instance = databases.Keys()->Item(instanceKey);
            qsizetype removed = 0;
            // The same condition as in CopyInstances: the name had characters and lost them all.
            // Without it the folder would refer to an instance the document does not hold.
            if (XmlText(ValueText(*instance, "Name"), removed).isEmpty() && removed > 0)
                continue; // the instance was left out
            added->Items()->Add(InstanceName(*instance));
        }
    }
}

} // namespace

void ExportTree(zemsettings::Node &node, zemhive::Key &key, zemhive::Key &databases,
                QString *selectedPath)
{
    // The same walk as in an export, but with no cleaner, so characters lost from folder names are
    // not reported.
    ExportFolders(node, key, databases, selectedPath, nullptr, QString());
}

// Returns true only if the document was saved. A declined question, a failed save or a caught
// exception gives false, and caught exceptions are shown here rather than passed on to the caller.
bool ExportRegistry(const QString &filename, platform::registry::HiveStore *store,
                    const std::function<void()> &saved)
{
    try {
        Registry registry(store);
        if (!registry.LoadError().isEmpty())
            throw platform::com::AutomationError(
                ErrFileAccess, QStringLiteral("The registry cannot be read: %1").arg(registry.LoadError()));
        // The box appears only for a file with warnings, as && stops at the first false condition.
        // Any answer but Yes ends the run before a document is built.
        if (const auto *file = registry.File(); file && !file->Warnings().empty()
            && platform::win::MsgBox(SkippedLinesText(*file), platform::win::vbExclamation | platform::win::vbYesNo,
                                     MessageTitle)
                   != platform::win::vbYes)
            return false;
        // A file read whole that holds nothing of the branch (an export of another key, or of
        // its header alone) would give a document of defaults as if it were the user's.
        if (const auto *file = registry.File();
            file && file->LoadedSize() > 0 && file->Warnings().empty()
            && !HoldsOlderBranch(*registry.Store())
            && platform::win::MsgBox(NoSettingsText.arg(file->Path()),
                                     platform::win::vbExclamation | platform::win::vbYesNo
                                         | platform::win::vbDefaultButton2,
                                     MessageTitle)
                   != platform::win::vbYes)
            return false;
        // Comes after the checks above because Init moves a still older branch; a user who
        // declines has left before that.
        registry.Init(true, true, true, true);
        zemsettings::Document document;
        const auto configuration = document.Configuration();
        // One cleaner serves all three copying steps, so their notes end up together in a single
        // box.
        Cleaner cleaner;
        CopySettings(*registry.Settings(), *configuration->Settings(), cleaner);
        // Without a key for the databases there is nothing to copy, and the folders are skipped
        // below as well, since their entries are resolved against it.
        if (const auto databases = registry.Databases()->Key())
            CopyInstances(*databases, *configuration, cleaner);
        const auto root = configuration->Tree()->Node();
        root->SetName(RootFolderName);
        // The folder the older release showed is the one the main window opens on.
        QString selectedPath;
        if (const auto tree = registry.Tree()->Key(); tree && registry.Databases()->Key())
            ExportFolders(*root, *tree, *registry.Databases()->Key(), &selectedPath, &cleaner,
                          QString());
        if (!selectedPath.isEmpty())
            configuration->Settings()->SetSelectedNodeName(selectedPath);
        if (!document.Save(filename))
            return false;
        // Reached only after a successful save, so the notes describe a document that exists; they
        // are shown before the success report.
        if (!cleaner.Notes().isEmpty())
            platform::win::MsgBox(CleanedText + QStringLiteral("\r\n")
                                      + cleaner.Notes().join(QStringLiteral("\r\n")),
                                  platform::win::vbExclamation, MessageTitle);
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
