#pragma once

// Shell services: the user's special folders, the file-system object's path operations and
// starting a program with one line on its standard input. Linux mapping: application data
// is $XDG_CONFIG_HOME (default ~/.config), documents $XDG_DOCUMENTS_DIR (default ~/Documents).
// Paths use "/"; nothing here touches server-side paths. Any thread, except StartProgram,
// which must run on a thread with an event loop (the GUI thread).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace platform::shell {

// Shell folder identifiers as the callers pass them.
enum SpecialFolder { CSIDL_PERSONAL = 0x05, CSIDL_APPDATA = 0x1A };
constexpr int CSIDL_FLAG_CREATE = 0x8000;

// The folder's path; with CSIDL_FLAG_CREATE in the id a missing folder is created. An unknown
// id, or a missing folder without the create flag, gives an empty text.
QString SHGetFolderPath(int folderId);

// The scripting file-system object's operations, on local paths.
class FileSystemObject final
{
public:
    // Joins with exactly one "/" between the parts; an empty part gives the other one.
    QString BuildPath(const QString &path, const QString &name) const;
    bool FileExists(const QString &path) const;
    bool FolderExists(const QString &path) const;
    // Creates one folder; false (with ErrorText) when it exists already or cannot be made.
    bool CreateFolder(const QString &path);
    // Absolute, cleaned path against the current folder; "\" counts as "/".
    QString GetAbsolutePathName(const QString &path) const;
    // The last component ("" for a path ending in "/").
    QString GetFileName(const QString &path) const;
    // Everything before the last component, without the trailing "/".
    QString GetParentFolderName(const QString &path) const;
    QString ErrorText() const { return m_errorText; }

private:
    QString m_errorText;
};

// Outcome of a program start.
struct StartResult
{
    bool started = false;
    int errorNumber = 0;     // errno-like code when not started
    QString errorText;       // what went wrong, for the user; never holds the stdin line
    qint64 processId = 0;
};

// Starts the program from an argument vector (no shell), without waiting for it. A program
// name ending in ".exe" is started without that extension. When stdinLine is not empty it is
// written to the child's standard input followed by "\n"; the pipe is then closed in every
// case. The child is reaped when it ends (no zombie), also after the caller is gone.
StartResult StartProgram(const QString &program, const QStringList &arguments,
                         const QString &stdinLine = QString(),
                         const QString &workingDirectory = QString());

// The folder of the running program.
QString ProgramFolder();

// A program file carries its file version as a record that ZEM_FILE_VERSION_RECORD("7.6.0.25")
// places in one of its sources; ReadFileVersion finds it. False for a file without the record
// or with a damaged one.
#define ZEM_FILE_VERSION_RECORD(text)                                                           \
    [[gnu::used]] static const char zemFileVersionRecord[] = "\x7f" "ZEMFILEVERSION:" text "\n"
bool ReadFileVersion(const QString &path, std::array<quint16, 4> &version);
// The same on a file's content.
bool ParseFileVersion(const QByteArray &content, std::array<quint16, 4> &version);

// The one line a starting program hands over on standard input (a password): read only when
// standard input is not a terminal, waiting at most timeoutMs for it. The line end ("\n" or
// "\r\n") is dropped; an input that ends without a line end counts as the line. nullopt when
// standard input is a terminal, empty, closed or silent for that long.
std::optional<QString> ReadStandardInputLine(int timeoutMs = 5000);
// The same on any descriptor; terminals are not read.
std::optional<QString> ReadLineFromDescriptor(int descriptor, int timeoutMs);

} // namespace platform::shell
