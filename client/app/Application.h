#pragma once

#include "client/app/MainForm.h"
#include "common/clsCmdLine.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QDialog;

namespace zemobjects {
class Database;
}
namespace zemsettings {
class Configuration;
class Database;
class Document;
class HotStandbys;
class Servers;
} // namespace zemsettings

namespace zemclient {

class frmAbout;

enum zemclientCallMode {
    zemguiCallModeDefault = 0,
    zemguiCallModeCmdLine = 1,
    zemguiCallModeAutomation = 2,
};

enum zemclientDocumentMode {
    zemguiDocModeDefault = 0,
    zemguiDocModeNew = 1,
    zemguiDocModeOwn = 2,
};

// The one object of the program's run: the parsed command line, the connection data given
// on it, the settings document and the main window. Members in the order of the automation
// interface; the start-up flow is ShowForm. One per process (see TheApplication).
class Application final
{
public:
    Application();
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    QString CommandLine() const { return m_cmdLine.Text(); }
    void SetCommandLine(const QString &text) { m_cmdLine.SetText(text); }
    QString Servername() const { return m_servername; }
    void SetServername(const QString &value) { m_servername = value; }
    QString Databasename() const { return m_databasename; }
    void SetDatabasename(const QString &value) { m_databasename = value; }
    QString Username() const { return m_username; }
    void SetUsername(const QString &value) { m_username = value; }
    // Plain; kept in memory only.
    QString Password() const { return m_password; }
    void SetPassword(const QString &value) { m_password = value; }
    // "True" or "False"; a text that is no Boolean throws a type-mismatch AutomationError.
    QString Encryption() const;
    void SetEncryption(const QString &value);
    bool SaveUserPwd() const { return m_saveUserPwd; }
    void SetSaveUserPwd(bool value) { m_saveUserPwd = value; }
    bool NIConnect() const { return m_niConnect; }
    bool TestMode() const { return m_testMode; }
    qint32 Mode() const { return m_mode; }
    void SetMode(qint32 value) { m_mode = value; }
    zemclientCallMode CallMode() const;
    // Created on first read.
    zemsettings::Document *Document();
    zemclientDocumentMode DocMode() const { return m_docMode; }
    QString DocPath() const { return m_docPath; }
    QString DocOpenPath() const { return m_docOpenPath; }
    QString DocSavePath() const { return m_docSavePath; }
    std::shared_ptr<zemsettings::Configuration> Configuration();
    std::shared_ptr<zemsettings::Servers> Servers();
    std::shared_ptr<zemsettings::HotStandbys> HotStandbys();

    void ShowForm();
    void HideForm();
    bool DatabaseConnect(zemsettings::Database *oXmlDB, const QString &sUsername,
                         const QString &sPassword, bool bEncryption, bool &bAuthorizationError,
                         bool bAuthorizationErrorShow, bool bRefresh);
    // The session DatabaseConnect is opening, while it does (Stop cancels it); null otherwise.
    std::shared_ptr<zemobjects::Database> OpeningDatabase() const { return m_opening.lock(); }
    void DocNew();
    // False when the file could not be read: the document open before stays, with its file,
    // mode and caption, so that it is never saved over the unreadable file.
    bool DocOpen(const QString &sFilename);
    // False when the default file could not be found or read; as DocOpen, nothing changes.
    bool DocDefault();
    // False when the file could not be written: file name, mode, paths and caption stay.
    bool DocSave(const QString &sFilename);
    void ShowAbout();

    // The program's own parts.
    zemcommon::clsCmdLine &CmdLine() { return m_cmdLine; }
    // The caption the main window gets for the current document mode.
    QString CaptionText();
    MainForm *Form() const { return m_form.get(); }
    // Installs the main window's factory (the default opens a placeholder window).
    static void SetMainFormFactory(MainFormFactory factory);
    // The folder of the program; tests set another one.
    QString ProgramFolder() const { return m_programFolder; }
    void SetProgramFolder(const QString &folder) { m_programFolder = folder; }
    // Reads the password line handed over on standard input; nullopt when there is none.
    using StandardInputReader = std::function<std::optional<QString>()>;
    void SetStandardInputReader(StandardInputReader reader) { m_readStandardInput = std::move(reader); }
    void SetCallModeAutomation(bool automation) { m_automation = automation; }
    // Started for an automation client and no main window shown: a failure of a document
    // member or of DatabaseConnect shows no box, it is kept for the client.
    bool Windowless() const;
    // Runs a member for an automation client and gives its result; a failure kept instead of
    // a box is thrown to the client as an AutomationError.
    bool ForClient(const std::function<bool()> &call);
    // Document().Load and Save, without a box when windowless.
    bool LoadDocument(const QString &sFilename);
    bool SaveDocument(const QString &sFilename);

private:
    void InitCommandLine();
    void SplitUserPassword(QString &sUser, QString &sPassword);
    bool ConnectDialog(bool bPrompt);
    bool FindSettingsFile(QString &sFilename);
    bool IsDefaultSettingsFile(const QString &sFilename);
    bool CreateSettingsFile(QString &sFilename);
    void NewDocument();
    void ShowSplash(qint32 lDelay, bool bOnClickClose);
    // Modal, or shown without waiting when windowless.
    void ShowDialog(std::unique_ptr<QDialog> dialog);
    void HideSplash();
    void SetCaption();
    bool Given(const QString &name) const;
    QString Value(const QString &name) const;
    bool ConnectPath(bool bPrompt);
    bool LoadSettingsAtStart(const QString &sFilename);
    void Register();
    void OpenMainForm();
    QString PerUserFolder();
    void SetPathsFromFile();
    // Loads a file into a scratch document first, so a file that cannot be read leaves the
    // open document alone.
    bool FileLoads(const QString &sFilename);
    void KeepPreviousDocument(const QString &sFilename);
    // Shows the box, or keeps the failure when windowless.
    void ReportFailure(qint32 number, const QString &text);

    zemcommon::clsCmdLine m_cmdLine;
    QString m_servername;
    qint32 m_port = 0;
    QString m_databasename;
    QString m_username;
    QString m_password;
    bool m_encryption = false;
    bool m_saveUserPwd = false;
    bool m_niConnect = false;
    bool m_testMode = false;
    qint32 m_mode = 0;
    bool m_automation = false;
    zemclientDocumentMode m_docMode = zemguiDocModeDefault;
    QString m_docPath;
    QString m_docOpenPath;
    QString m_probeFailure; // why the last FileLoads failed
    QString m_docSavePath;
    std::unique_ptr<zemsettings::Document> m_document;
    std::unique_ptr<frmAbout> m_splash;
    // The usage dialog or about box a windowless start shows without waiting.
    std::unique_ptr<QDialog> m_shownDialog;
    std::unique_ptr<MainForm> m_form;
    QString m_programFolder;
    StandardInputReader m_readStandardInput;
    std::weak_ptr<zemobjects::Database> m_opening;
    struct Failure
    {
        qint32 number = 0;
        QString text; // empty: none
    };
    Failure m_failure; // kept by the member that runs for a client, instead of a box
};

// The process's application object; null while there is none.
Application *TheApplication();
void SetTheApplication(Application *application);

} // namespace zemclient
