// The settings document of the program: which file it comes from, its one-time creation in
// the per-user folder, and the document members of Application.

#include "client/app/Application.h"

#include "common/modMsgBox.h"
#include "common/modSHFolder.h"
#include "platform/com/AutomationError.h"
#include "platform/shell/Shell.h"
#include "platform/win/MsgBox.h"
#include "settings/Document.h"
#include "settings/Servers.h"
#include "settings/Settings.h"
#include "settings/Tree.h"

#include <utility>

namespace zemclient {

namespace {

const QString DefaultFileName = QStringLiteral("Default.zem");
const QString SuiteFolder = QStringLiteral("plx");
const QString DataFolder = QStringLiteral("ZEM");
const QString RootFolderName = QStringLiteral("My Folders");
// Older per-user folders, in the order of preference.
const QString OlderFolders[] = {QStringLiteral("Quenz"), QStringLiteral("Pelox")};
const QString MessageTitle = QStringLiteral("Zemwork");
const QString KeptText = QStringLiteral(
    "The configuration file \"%1\" could not be loaded. The configuration that was open "
    "stays open and is not saved over that file.");
const QString NewInsteadText = QStringLiteral(
    "The configuration file \"%1\" could not be loaded. A new configuration was started "
    "instead; the file is not saved over.");

// The number the settings library put before its failure text; 75 (a file that cannot be
// reached) when it gave none.
qint32 FailureNumber(const QString &failure)
{
    bool ok = false;
    // Only the text before the first blank is tried: "53 Not found" gives 53, while "Not found" or
    // an empty text gives 75.
    const qint32 number = failure.section(u' ', 0, 0).toInt(&ok);
    return ok ? number : 75;
}

// Shared by NewDocument, which refills the open document, and FindSettingsFile, which fills a
// separate copy. It therefore works only on its argument and touches no member of Application.
void FillNewDocument(zemsettings::Document &document)
{
    document.Clear();
    const auto configuration = document.Configuration();
    configuration->Settings()->SetPreferredUnit(1);
    configuration->Tree()->Node()->SetName(RootFolderName);
    // The server is added without a name; the start test finds it as "<Local>".
    configuration->Servers()->Add(QString());
}

} // namespace

void Application::NewDocument()
{
    FillNewDocument(*Document());
}

QString Application::PerUserFolder()
{
    const QString appData = zemcommon::modSHFolder::GetAppDataFolder(true);
    if (appData.isEmpty())
        return QString();
    platform::shell::FileSystemObject fileSystem;
    return fileSystem.BuildPath(fileSystem.BuildPath(appData, SuiteFolder), DataFolder);
}

// With a name given, this only sets the mode and tells whether the file exists. With an empty name
// it looks in the program folder, then in the per-user folder, and at last creates the per-user
// file from an older one or from a new document. sFilename is filled only on success, but
// m_docMode changes even on failure, so a caller that keeps its document must restore the mode.
bool Application::FindSettingsFile(QString &sFilename)
{
    platform::shell::FileSystemObject fileSystem;
    if (!sFilename.isEmpty()) {
        m_docMode = IsDefaultSettingsFile(sFilename) ? zemguiDocModeDefault : zemguiDocModeOwn;
        return fileSystem.FileExists(sFilename);
    }
    m_docMode = zemguiDocModeDefault;
    const QString programDefault = fileSystem.BuildPath(
        fileSystem.GetAbsolutePathName(m_programFolder), DefaultFileName);
    if (fileSystem.FileExists(programDefault)) {
        sFilename = programDefault;
        return true;
    }
    const QString appData = zemcommon::modSHFolder::GetAppDataFolder(true);
    if (appData.isEmpty())
        return false;
    const QString suite = fileSystem.BuildPath(appData, SuiteFolder);
    const QString perUser = fileSystem.BuildPath(suite, DataFolder);
    const QString perUserFile = fileSystem.BuildPath(perUser, DefaultFileName);
    if (fileSystem.FileExists(perUserFile)) {
        sFilename = perUserFile;
        return true;
    }
    // The folders are created from the outside in, since the per-user folder lies within the suite
    // folder. Testing the inner one afterwards covers a failure of either step.
    if (!fileSystem.FolderExists(suite))
        fileSystem.CreateFolder(suite);
    if (!fileSystem.FolderExists(perUser))
        fileSystem.CreateFolder(perUser);
    if (!fileSystem.FolderExists(perUser))
        return false;

    // The copy goes through a document of its own: the open document stays as it is, and
    // the older file is only read.
    zemsettings::Document copy;
    const bool windowless = Windowless();
    copy.SetShowFailures(!windowless);
    const auto failed = [&] {
        // With a window the copy shows its own message. Without one the reason goes to
        // m_probeFailure, where KeepPreviousDocument picks it up.
        if (windowless)
            m_probeFailure = copy.LastFailure();
        return false;
    };
    bool filled = false;
    for (const QString &older : OlderFolders) {
        const QString olderFile = fileSystem.BuildPath(
            fileSystem.BuildPath(fileSystem.BuildPath(appData, older), DataFolder),
            DefaultFileName);
        if (fileSystem.FileExists(olderFile)) {
            // An older file that exists but does not load ends the search. The next folder is not
            // tried, so a less preferred configuration does not silently take its place.
            if (!copy.Load(olderFile))
                return failed();
            filled = true;
            break;
        }
    }
    if (!filled)
        FillNewDocument(copy);
    if (!copy.Save(perUserFile))
        return failed();
    sFilename = perUserFile;
    return true;
}

// The name alone is not enough: a Default.zem in some work folder is an own file. It must lie
// directly in the program folder or the per-user folder. Both sides are made absolute and compared
// without regard to case, so DEFAULT.ZEM in the program folder counts as well.
bool Application::IsDefaultSettingsFile(const QString &sFilename)
{
    platform::shell::FileSystemObject fileSystem;
    const QString absolute = fileSystem.GetAbsolutePathName(sFilename);
    if (fileSystem.GetFileName(absolute).compare(DefaultFileName, Qt::CaseInsensitive) != 0)
        return false;
    const QString folder = fileSystem.GetParentFolderName(absolute);
    const QString programFolder = fileSystem.GetAbsolutePathName(m_programFolder);
    if (folder.compare(programFolder, Qt::CaseInsensitive) == 0)
        return true;
    const QString perUser = PerUserFolder();
    // The test for an empty folder comes first, so that an unknown per-user folder matches
    // nothing.
    return !perUser.isEmpty()
           && folder.compare(fileSystem.GetAbsolutePathName(perUser), Qt::CaseInsensitive) == 0;
}

// Refills the open document before saving it, so its former contents are gone even if the save
// fails. Call it only when that document may be given up. sFilename becomes the absolute path on
// success and is otherwise left as it was.
bool Application::CreateSettingsFile(QString &sFilename)
{
    platform::shell::FileSystemObject fileSystem;
    // Without a name the save fails with the settings library's message.
    const QString absolute
        = sFilename.isEmpty() ? QString() : fileSystem.GetAbsolutePathName(sFilename);
    NewDocument();
    if (!SaveDocument(absolute))
        return false;
    sFilename = absolute;
    return true;
}

// Relies on the file name held by the document, so it belongs after a successful load or save. It
// sets m_docPath only; DocOpen and DocSave copy that to the open and save paths.
void Application::SetPathsFromFile()
{
    platform::shell::FileSystemObject fileSystem;
    m_docPath = fileSystem.GetParentFolderName(
        fileSystem.GetAbsolutePathName(Document()->Filename()));
}

// Tries the file in a throwaway document with messages off, so the open document is not touched.
// The reason is left in m_probeFailure for KeepPreviousDocument.
bool Application::FileLoads(const QString &sFilename)
{
    zemsettings::Document probe;
    probe.SetShowFailures(false);
    const bool loads = probe.Load(sFilename);
    m_probeFailure = probe.LastFailure();
    return loads;
}

// One box: what stays open, then why the file could not be read.
void Application::KeepPreviousDocument(const QString &sFilename)
{
    // Taking the text out empties the member, so this reason cannot be attached to a later
    // failure.
    const QString failure = std::exchange(m_probeFailure, {});
    const QString reason = failure.isEmpty() ? QString() : u"\n\n" + failure;
    // The reason is appended after arg() has run, so a "%1" inside it is not replaced by the file
    // name.
    ReportFailure(FailureNumber(failure), KeptText.arg(sFilename) + reason);
}

// True only under automation while the main window is absent or hidden. Failures are then handed
// to the calling client instead of waiting in a box that nobody sees.
bool Application::Windowless() const
{
    return m_automation && !(m_form && m_form->IsVisible());
}

void Application::ReportFailure(qint32 number, const QString &text)
{
    if (Windowless())
        m_failure = {number, text};
    else
        zemcommon::modMsgBox::MsgBoxBreak(text, platform::win::vbExclamation, MessageTitle);
}

// Wraps a call made for an automation client and turns a stored failure into an exception. A false
// result without failure text is returned as plain false, and a failure stored by a call that
// still succeeds is dropped.
bool Application::ForClient(const std::function<bool()> &call)
{
    // Cleared first, so that a failure left by an earlier call is not thrown for this one.
    m_failure = {};
    const bool result = call();
    const Failure failure = std::exchange(m_failure, {});
    if (!result && !failure.text.isEmpty())
        throw platform::com::AutomationError(failure.number, failure.text);
    return result;
}

// A failure takes one of two ways: the document shows it itself, or, without a window, it goes to
// m_failure. Messages are turned on again right after the save, as the document is shared with
// other callers.
bool Application::SaveDocument(const QString &sFilename)
{
    const bool windowless = Windowless();
    Document()->SetShowFailures(!windowless);
    const bool saved = Document()->Save(sFilename);
    Document()->SetShowFailures(true);
    if (!saved && windowless)
        m_failure = {FailureNumber(Document()->LastFailure()), Document()->LastFailure()};
    return saved;
}

bool Application::LoadDocument(const QString &sFilename)
{
    const bool windowless = Windowless();
    Document()->SetShowFailures(!windowless);
    const bool loaded = Document()->Load(sFilename);
    Document()->SetShowFailures(true);
    if (!loaded && windowless)
        m_failure = {FailureNumber(Document()->LastFailure()), Document()->LastFailure()};
    return loaded;
}

void Application::DocNew()
{
    NewDocument();
    m_docMode = zemguiDocModeNew;
    SetCaption();
}

// The file is read twice. The first read, in a separate document, decides whether the open
// document may be cleared at all, so a broken file costs the user nothing.
bool Application::DocOpen(const QString &sFilename)
{
    if (!FileLoads(sFilename)) {
        KeepPreviousDocument(sFilename);
        return false;
    }
    Document()->Clear();
    if (!LoadDocument(sFilename)) {
        // Read a moment ago, unreadable now: a new document rather than an empty one that
        // carries the file's name.
        DocNew();
        // Without a window this replaces the failure that LoadDocument stored, so the client also
        // learns that a new configuration was started.
        ReportFailure(FailureNumber(Document()->LastFailure()), NewInsteadText.arg(sFilename));
        return false;
    }
    SetPathsFromFile();
    m_docOpenPath = m_docSavePath = m_docPath;
    m_docMode = IsDefaultSettingsFile(Document()->Filename()) ? zemguiDocModeDefault
                                                              : zemguiDocModeOwn;
    SetCaption();
    return true;
}

bool Application::DocDefault()
{
    // FindSettingsFile sets the default mode even when it finds nothing, so the old mode is put
    // back if the open document stays.
    const zemclientDocumentMode previousMode = m_docMode;
    QString name;
    if (!FindSettingsFile(name) || !FileLoads(name)) {
        m_docMode = previousMode;
        // The name is still empty when no file was found or created; the message then names
        // Default.zem.
        KeepPreviousDocument(name.isEmpty() ? DefaultFileName : name);
        return false;
    }
    Document()->Clear();
    if (!LoadDocument(name)) {
        DocNew();
        ReportFailure(FailureNumber(Document()->LastFailure()), NewInsteadText.arg(name));
        return false;
    }
    m_docMode = zemguiDocModeDefault;
    SetCaption();
    return true;
}

// The paths and the mode are taken from the document's file name afterwards, not from sFilename,
// which may be empty. Saving a default file under another name thus makes it an own file.
bool Application::DocSave(const QString &sFilename)
{
    const QString previous = Document()->Filename();
    if (!SaveDocument(sFilename)) {
        // Undoes a file name taken over during the failed save, so the next save does not go to
        // the target that failed.
        Document()->SetFilename(previous);
        return false;
    }
    SetPathsFromFile();
    m_docOpenPath = m_docSavePath = m_docPath;
    m_docMode = IsDefaultSettingsFile(Document()->Filename()) ? zemguiDocModeDefault
                                                              : zemguiDocModeOwn;
    SetCaption();
    return true;
}

} // namespace zemclient
