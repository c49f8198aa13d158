/*
 * Turns the machine's registry and the files on disk into the rows of the tool list.
 * ReadProgramPath and ReadInstallations come first, since the searches below product folders use
 * the folders they store. Search then picks the places for one tool type, and each place ends in
 * Candidate, which looks for the file through the shared m_file and hands a hit to AddProgram.
 * Rows keep the order of the searches, and notes gather beside them for registered tools that
 * could not be listed.
 */
#include "tools/launcher/ProgramSearch.h"

#include "registry/Key.h"
#include "registry/Keys.h"
#include "registry/Registry.h"
#include "registry/Value.h"
#include "registry/Values.h"

#include "platform/registry/RegistryApi.h"

#include <memory>

namespace zemlauncher {

namespace {

const QString ProductKey = QStringLiteral("SOFTWARE\\Varn\\Varn Quillon");
const QString ProgramPathValue = QStringLiteral("IndepPrograms");
const QString InstallationsKey = QStringLiteral("Installations");
// Room for 255 characters and the terminating null.
constexpr uint32_t KeyNameRoom = 256;
constexpr qsizetype ShownNameLength = 60;
const QString MissingProgramNote
    = QStringLiteral("%1: %2 is registered for %3, but there is no such file.");
const QString LongInstallationNote
    = QStringLiteral("An installation folder is registered under a name of %1 characters, more "
                     "than the registry's 255; "
                     "its tools are not listed: %2");

// A long text cut for a message, its start kept.
QString Shortened(const QString &text)
{
    // A text of 60 characters stays whole; one of 61 becomes its first 60 and three dots.
    return text.size() <= ShownNameLength ? text
                                          : text.left(ShownNameLength) + QStringLiteral("...");
}

// Each read makes a registry object of its own, so nothing is kept open between calls. Its
// messages are off because a missing key is an ordinary answer here.
std::unique_ptr<zemhive::Registry> QuietRegistry()
{
    auto registry = std::make_unique<zemhive::Registry>(nullptr, nullptr, zemhive::RegistryCalls::WideReadOnly);
    registry->SetShowErrors(false);
    return registry;
}

// "/db/inst" becomes "/db/inst/" and "/db/two/" stays. An empty text would become the root folder,
// so failed reads leave their folders cleared instead of coming through here.
QString WithSeparator(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The default value of a key of the classes branch; empty when it cannot be read.
QString ClassDefault(zemhive::Registry &registry, const QString &path)
{
    const auto key = registry.Keys()->Add(zemhive::HKEY_CLASSES_ROOT, path);
    if (!key->Check(false, false))
        return QString();
    const auto value = key->Default();
    return value ? value->Value_().toString() : QString();
}

} // namespace

ProgramSearch::ProgramSearch(QString launcherFolder)
    : m_launcherFolder(std::move(launcherFolder))
{}

// The value is added to the key first and filled by QueryValues. Clearing beforehand means that a
// failed read leaves the path empty and not at its former value.
void ProgramSearch::ReadProgramPath()
{
    const auto registry = QuietRegistry();
    const auto key = registry->Keys()->Add(zemhive::HKEY_LOCAL_MACHINE, ProductKey);
    const auto value = key->Values()->Add(ProgramPathValue, QVariant(), zemhive::REG_NONE);
    m_programPath.clear();
    if (key->Check(false, true) && key->QueryValues(false))
        m_programPath = WithSeparator(value->Value_().toString());
}

void ProgramSearch::ReadInstallations()
{
    const auto registry = QuietRegistry();
    const auto key = registry->Keys()->Add(zemhive::HKEY_LOCAL_MACHINE, ProductKey + u'\\' + InstallationsKey);
    m_installations.clear();
    if (!key->Check(false, false) || !key->EnumKeys(false, false))
        return;
    // The name of each subkey is itself the folder; the keys need no values.
    for (const auto &installation : *key->Keys())
        m_installations << WithSeparator(installation->Name());
    NoteLongInstallations(*registry);
}

// The enumeration skips a key whose name does not fit the registry's room; such a folder is
// named here instead of leaving the list short without a word.
void ProgramSearch::NoteLongInstallations(zemhive::Registry &registry)
{
    namespace pr = platform::registry;
    pr::RegistryApi &api = registry.Api();
    pr::HKEY handle = 0;
    if (api.RegOpenKeyExW(zemhive::HKEY_LOCAL_MACHINE, ProductKey + u'\\' + InstallationsKey,
                          pr::KEY_ENUMERATE_SUB_KEYS, handle)
        != pr::ERROR_SUCCESS)
        return;
    // Walks the indexes until the registry answers with something other than success or "more
    // data", such as the end of the keys.
    for (uint32_t index = 0;; ++index) {
        QString name;
        // The call also writes to the length, so it is set anew for each key.
        uint32_t length = KeyNameRoom;
        int32_t code = api.RegEnumKeyExW(handle, index, name, length);
        if (code == pr::ERROR_SUCCESS)
            continue;
        if (code != pr::ERROR_MORE_DATA)
            break;
        // The same index again with room for 65536 characters, to get the whole name for the note.
        // If that fails too, the key is passed over and the walk goes on.
        length = 1u << 16;
        code = api.RegEnumKeyExW(handle, index, name, length);
        if (code == pr::ERROR_SUCCESS)
            m_notes << LongInstallationNote.arg(name.size()).arg(Shortened(name));
    }
    api.RegCloseKey(handle);
}

// For "/my tools/zemclient" -Embedding the closing quote is at index 20, so the 19 characters
// between the quotes are the program. Without a closing quote everything after the opening one
// counts. An unquoted value is returned as it stands, spaces included, since a blank may belong to
// the path.
QString ProgramSearch::ProgramOfCommand(const QString &localServer)
{
    // Installers quote the program and put its arguments after it.
    const QString text = localServer.trimmed();
    if (!text.startsWith(u'"'))
        return localServer;
    const qsizetype closing = text.indexOf(u'"', 1);
    return closing < 0 ? text.mid(1) : text.mid(1, closing - 1);
}

// Goes from the ProgID to its class id and from there to the class's LocalServer32 value. The
// output is cleared first, so false comes with an empty program. True says only that a program is
// registered, not that the file exists.
bool ProgramSearch::GetLocalServerPath(const QString &progId, QString &programFile)
{
    const auto registry = QuietRegistry();
    programFile.clear();
    const QString classId = ClassDefault(*registry, progId + QStringLiteral("\\CLSID"));
    if (classId.isEmpty())
        return false;
    programFile = ProgramOfCommand(ClassDefault(
        *registry, QStringLiteral("CLSID\\") + classId + QStringLiteral("\\LocalServer32")));
    return !programFile.isEmpty();
}

// The first row for a label and folder wins, compared without regard to case; type and file name
// play no part. This keeps a product folder that is also an installation from listing its tool
// twice.
void ProgramSearch::AddProgram(int type, const QString &label, File &file)
{
    for (const ProgramRow &row : m_rows) {
        if (row.label.compare(label, Qt::CaseInsensitive) == 0
            && row.path.compare(file.Path(), Qt::CaseInsensitive) == 0)
            return;
    }
    // The row holds its own strings, so m_file can move on to the next candidate.
    m_rows.push_back(ProgramRow{type, label, file.VersionString(), file.FileDateString(), file.Path(),
                                file.FullName()});
}

// True means that the file exists, even when AddProgram dropped it as a duplicate. LocalServer
// relies on this to note only files that are really gone.
bool ProgramSearch::Candidate(int type, const QString &label, const QString &folder,
                              const QString &name)
{
    m_file.SetName(name);
    m_file.SetPath(folder);
    m_file.Refresh();
    if (!m_file.Exists())
        return false;
    AddProgram(type, label, m_file);
    return true;
}

// The stored folders end in a separator, so "/db/inst/" and "bin" join directly. A tool missing
// here gives no note, as nothing registered it by name.
void ProgramSearch::InProductFolders(int type, const QString &label, const QString &sub, const QString &name)
{
    if (!m_programPath.isEmpty())
        Candidate(type, label, m_programPath + sub, name);
    // The signed index lets the loop end below zero and skips an empty list, which starts at -1.
    for (qsizetype i = m_installations.size() - 1; i >= 0; --i)
        Candidate(type, label, m_installations[i] + sub, name);
}

void ProgramSearch::LocalServer(int type, const QString &label, const QString &progId)
{
    QString programFile;
    if (!GetLocalServerPath(progId, programFile))
        return;
    // A program file without a folder counts as not registered.
    const qsizetype separator = programFile.lastIndexOf(u'/');
    if (separator < 0)
        return;
    // "/opt/querdesk/querdesk" is looked up as "querdesk" in "/opt/querdesk".
    if (!Candidate(type, label, programFile.left(separator), programFile.mid(separator + 1)))
        m_notes << MissingProgramNote.arg(label, programFile, progId);
}

void ProgramSearch::Search(int type)
{
    switch (type) {
    case toolTessary:
        InProductFolders(type, QStringLiteral("Tessary"), QStringLiteral("java/Tessary"), QStringLiteral("tessary"));
        break;
    case toolZemwork:
        LocalServer(type, QStringLiteral("Zemwork Quenz"), QStringLiteral("zemclient.Application"));
        LocalServer(type, QStringLiteral("Zemwork Second Edition"), QStringLiteral("ZEMGUI2.Application"));
        LocalServer(type, QStringLiteral("Zemwork"), QStringLiteral("ZEMGUI.Application"));
        break;
    case toolQuerdesk:
        LocalServer(type, QStringLiteral("Querdesk"), QStringLiteral("Querdesk.Querdesk73"));
        // Shares its label with the search above, so both registrations in one folder give one
        // row.
        LocalServer(type, QStringLiteral("Querdesk"), QStringLiteral("Querdesk.QUERDK"));
        break;
    case toolAnalyzer:
        InProductFolders(type, QStringLiteral("DB Analyzer"), QStringLiteral("bin"), QStringLiteral("zemanalyzer"));
        break;
    case toolXProbe:
        Candidate(type, QStringLiteral("Check Routing (x_probe)"), m_launcherFolder, QStringLiteral("x_probe"));
        break;
    case toolSqlProbe:
        Candidate(type, QStringLiteral("Check Routing (sqlprobe)"), m_launcherFolder, QStringLiteral("sqlprobe"));
        break;
    case toolCommandLine: {
        const QString label = QStringLiteral("ZEM Command Line");
        QString older;
        // The command line tool is looked for beside the registered older program, whose own file
        // name is cut off.
        if (GetLocalServerPath(QStringLiteral("ZEMGUI.Application"), older) && older.contains(u'/'))
            Candidate(type, label, older.left(older.lastIndexOf(u'/')), QStringLiteral("zemcli"));
        InProductFolders(type, label, QStringLiteral("pgm"), QStringLiteral("zemcli"));
        break;
    }
    case toolRouterTest:
        Candidate(type, QStringLiteral("Test Router"), m_launcherFolder + QStringLiteral("/relaycheck"),
                  QStringLiteral("relaycheck.jar"));
        break;
    default:
        break;
    }
}

void ProgramSearch::FillPrograms()
{
    // This order is the order of the list. The other tool types are reached through Search alone.
    for (int type : {toolZemwork, toolQuerdesk, toolAnalyzer, toolXProbe, toolSqlProbe})
        Search(type);
}

} // namespace zemlauncher
