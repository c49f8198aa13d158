#pragma once

// The tool list's search: the product folder and the installation folders in the machine's
// registry, the local-server programs registered for the tools' ProgIDs, and the candidate
// files of each tool type, in the order the list shows them. Reads the registry only, through
// the wide read-only registry classes, with every error message off.

#include "tools/launcher/File.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zemhive {
class Registry;
}

namespace zemlauncher {

// Tool types; each is also the row's icon number.
enum ToolType {
    toolTessary = 1,
    toolZemwork = 2,
    toolQuerdesk = 3,
    toolAnalyzer = 4,
    toolXProbe = 5,
    toolSqlProbe = 6,
    toolCommandLine = 7,
    toolRouterTest = 8,
};

// One row of the list: its label, tool type, version, date, folder and program file.
struct ProgramRow
{
    int type = 0;
    QString label;
    QString version;
    QString date;
    QString path;
    QString fullName;
};

class ProgramSearch final
{
public:
    // launcherFolder: where the route checkers and the router test lie (the launcher's own).
    explicit ProgramSearch(QString launcherFolder);

    void ReadProgramPath();
    void ReadInstallations();
    // Runs the searches of the list: types 2 to 6.
    void FillPrograms();
    // Runs the search of one tool type.
    void Search(int type);
    // The program file registered as the local server of the ProgID's class.
    // A quoted value counts as the path it quotes, without the arguments after it.
    static bool GetLocalServerPath(const QString &progId, QString &programFile);
    static QString ProgramOfCommand(const QString &localServer);
    void AddProgram(int type, const QString &label, File &file);

    // Empty, or ending in "/".
    QString ProgramPath() const { return m_programPath; }
    // Each ending in "/", in the registry's order.
    QStringList Installations() const { return m_installations; }
    const std::vector<ProgramRow> &Rows() const { return m_rows; }
    // Why registered tools are missing from the rows: a registered program file that does
    // not exist, an installation folder whose name the registry cannot hold.
    QStringList Notes() const { return m_notes; }

private:
    // Adds the file name in the folder when it exists; whether it does.
    bool Candidate(int type, const QString &label, const QString &folder, const QString &name);
    // The same in the program folder and then each installation folder (last first), below sub.
    void InProductFolders(int type, const QString &label, const QString &sub, const QString &name);
    void LocalServer(int type, const QString &label, const QString &progId);
    void NoteLongInstallations(zemhive::Registry &registry);

    QString m_launcherFolder;
    QString m_programPath;
    QStringList m_installations;
    std::vector<ProgramRow> m_rows;
    QStringList m_notes;
    File m_file; // reused by every candidate, as the search leaves it
};

} // namespace zemlauncher
