/*
 * Runs the program's start: ShowForm reads the command line and either connects to an instance,
 * giving a new document with one database entry, or loads a settings file, before it opens the
 * main window. The connection values are members shared by ShowForm, ConnectPath, ConnectDialog
 * and Register, so what one step sets the next one uses. The command line and, for a windowless
 * start, the connection values have to be set before ShowForm. The window itself comes from a
 * factory installed beforehand, with a plain window as the substitute. The application owns its
 * document, main form, splash and any dialog left open.
 */
#include "client/app/Application.h"

#include "assets/Resource.h"
#include "client/app/frmAbout.h"
#include "client/app/frmCmdLineOpt.h"
#include "client/app/frmConnect.h"
#include "common/modDBName.h"
#include "common/modSHFolder.h"
#include "platform/basic/Basic.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/com/AutomationError.h"
#include "platform/shell/Shell.h"
#include "platform/win/Win.h"
#include "settings/Configuration.h"
#include "settings/Database.h"
#include "settings/Document.h"
#include "settings/Settings.h"

#include <QMainWindow>
#include <QPointer>

namespace zemclient {

namespace {

const QString ProgramName = QStringLiteral("Zemwork");
const QString NewDocumentText = QStringLiteral("[New]");
const QString CaptionSeparator = QStringLiteral(" - ");
// The tree node that ConnectPath marks as selected in the new document.
const QString AllNodeKey = QStringLiteral("ALL");
// What a windowless start answers when it would have to ask for the connection.
const QString ConnectDataMissingText = QStringLiteral(
    "The connection needs the instance, the operator and the password: set Databasename, "
    "Username and Password before ShowForm, without the option \"prompt\".");

// Not owned. It is set through SetTheApplication and cleared by the destructor of the application
// it points to.
Application *g_application = nullptr; // GUI thread only

// Made on first use, so a factory can be installed at any time, even before an application exists.
// It is empty until then, which OpenMainForm checks for.
MainFormFactory &Factory()
{
    static MainFormFactory factory;
    return factory;
}

// Stands in for the main window until its factory is installed: a plain window with the
// caption, so that a start shows where the program is.
class PlaceholderForm final : public MainForm
{
public:
    void Show() override
    {
        m_window.resize(640, 400);
        m_window.show();
    }
    void Start() override {}
    void SetCaption(const QString &caption) override { m_window.setWindowTitle(caption); }
    QString Caption() const override { return m_window.windowTitle(); }
    bool IsVisible() const override { return m_window.isVisible(); }
    // The method is const but callers need a widget they can use as a dialog's parent, hence the
    // cast on the member.
    QWidget *Window() const override { return const_cast<QMainWindow *>(&m_window); }
    // Only closes the window; the widget itself lives until the form object is destroyed.
    void Unload() override { m_window.close(); }

private:
    QMainWindow m_window;
};

} // namespace

Application *TheApplication()
{
    return g_application;
}

void SetTheApplication(Application *application)
{
    g_application = application;
}

// Takes effect for the next form that is made. A form that already exists is kept by OpenMainForm
// and not replaced.
void Application::SetMainFormFactory(MainFormFactory factory)
{
    Factory() = std::move(factory);
}

// Starts with defaults for the program folder and for the reader of standard input. The reader is
// a callable that may be empty, in which case SplitUserPassword reads nothing.
Application::Application()
    : m_programFolder(platform::shell::ProgramFolder())
    , m_readStandardInput([] { return platform::shell::ReadStandardInputLine(); })
{
    InitCommandLine();
}

// The form is unloaded while the members and the global pointer are still in place, so code that
// runs on closing can still reach the application. The pointer is cleared only if it still names
// this object, so another application registered meanwhile stays registered.
Application::~Application()
{
    HideSplash();
    if (m_form)
        m_form->Unload();
    if (g_application == this)
        g_application = nullptr;
}

// Declares the options with the texts for the usage dialog. ShowForm looks them up by these same
// names as plain text, so a renamed option must be changed in both places; a name that is not
// found simply counts as not given.
void Application::InitCommandLine()
{
    struct Option
    {
        const char *name, *valueDesc, *description;
    };
    static constexpr Option Options[] = {
        {"n", "<node>", "Name of servernode."},
        {"d", "<database>", "Name of the database instance."},
        {"u", "<username>[,<pwd>]", "Zemwork Operator name and password."},
        {"e", "", "Use an encrypted connection."},
        {"f", "<filename>", "Name of configuration file."},
        {"prompt", "", "Prompt for connection."},
        {"register", "", "Register connection only."},
        {"version", "", "Show version infos."},
        {"nologo", "", "Do not show the startup screen."},
        {"c", "", "Show a console windows for trace output."},
        {"test", "", "Run Zemwork in test mode."},
        {"?", "", "Show usage information."},
    };
    for (const Option &option : Options) {
        m_cmdLine.Add(1, QString::fromLatin1(option.name), true, true,
                      QString::fromLatin1(option.valueDesc),
                      QString::fromLatin1(option.description));
    }
}

QString Application::Encryption() const
{
    return m_encryption ? QStringLiteral("True") : QStringLiteral("False");
}

// Accepts True and False in any case and with blanks around them, or a number where anything but
// zero means on: " true " and "2" switch it on, "0" off. Other text throws error 13 and leaves the
// old value as it was.
void Application::SetEncryption(const QString &value)
{
    const QString text = value.trimmed();
    if (text.compare(u"True", Qt::CaseInsensitive) == 0)
        m_encryption = true;
    else if (text.compare(u"False", Qt::CaseInsensitive) == 0)
        m_encryption = false;
    else if (platform::basic::IsNumeric(text))
        m_encryption = platform::basic::Val(text) != 0;
    else
        throw platform::com::AutomationError(13, QStringLiteral("Type mismatch"));
}

// Automation wins over the command line, so an application started for a client reports that mode
// whatever its command line holds.
zemclientCallMode Application::CallMode() const
{
    if (m_automation)
        return zemguiCallModeAutomation;
    return m_cmdLine.Text().isEmpty() ? zemguiCallModeDefault : zemguiCallModeCmdLine;
}

// Made on first request, so the result is never null. Configuration, Servers and HotStandbys all
// go through here, and asking for any of them may therefore create the document.
zemsettings::Document *Application::Document()
{
    if (!m_document)
        m_document = std::make_unique<zemsettings::Document>();
    return m_document.get();
}

std::shared_ptr<zemsettings::Configuration> Application::Configuration()
{
    return Document()->Configuration();
}

std::shared_ptr<zemsettings::Servers> Application::Servers()
{
    return Configuration()->Servers();
}

std::shared_ptr<zemsettings::HotStandbys> Application::HotStandbys()
{
    return Configuration()->HotStandbys();
}

// Finding the option is not enough: the declared ones exist whether typed or not, and InCmdLine
// tells them apart.
bool Application::Given(const QString &name) const
{
    const auto option = m_cmdLine.Item(name);
    return option && option->InCmdLine();
}

// An option that was not given yields an empty string, so a caller that needs to know whether it
// was there has to ask Given.
QString Application::Value(const QString &name) const
{
    const auto option = m_cmdLine.Item(name);
    return option && option->InCmdLine() ? option->Value() : QString();
}

// Splits at the first comma only, so a password may contain commas: "dbm,a,b" gives the user "dbm"
// and the password "a,b". A comma with nothing after it sets an empty password. Without a comma,
// and with a user named, one line of standard input is the password; if that is missing or empty,
// the earlier password stays.
void Application::SplitUserPassword(QString &sUser, QString &sPassword)
{
    const qsizetype comma = sUser.indexOf(u',');
    if (comma >= 0) {
        sPassword = platform::basic::Trim(sUser.mid(comma + 1));
        sUser = platform::basic::Trim(sUser.left(comma));
        return;
    }
    if (sUser.isEmpty() || !m_readStandardInput)
        return;
    if (const std::optional<QString> line = m_readStandardInput(); line && !line->isEmpty())
        sPassword = *line;
}

// Usage and version end the start before anything is loaded. Otherwise the options select one of
// three ways: connect, register an entry and stop, or load a settings file. A failed or cancelled
// step returns before a main window is made.
void Application::ShowForm()
{
    if (Given(QStringLiteral("?"))) {
        auto usage = std::make_unique<frmCmdLineOpt>();
        usage->SetCmdLine(&m_cmdLine);
        ShowDialog(std::move(usage));
        return;
    }
    if (Given(QStringLiteral("version"))) {
        ShowAbout();
        return;
    }
    m_testMode = Given(QStringLiteral("test"));
    const bool noLogo = Given(QStringLiteral("nologo"));

    bool connectPath = false;
    bool prompt = false;
    bool registerOnly = false;
    QString serverText;
    QString settingsFile;
    // The operand takes precedence over the named options. Database, user and password set earlier
    // are dropped, so the dialog does not mix them with the server from the operand.
    if (m_cmdLine.Exists(QStringLiteral("O1"))) {
        serverText = Value(QStringLiteral("O1"));
        m_databasename.clear();
        m_username.clear();
        m_password.clear();
        m_encryption = false;
        connectPath = true;
        prompt = true; // an operand always shows the dialog
    } else if (Given(QStringLiteral("n")) || Given(QStringLiteral("d"))
               || Given(QStringLiteral("u")) || Given(QStringLiteral("prompt"))) {
        // Database and user are replaced even when their option is missing: with only "n" given
        // both become empty, and ConnectDialog has to ask for them or, without a window, fails.
        serverText = Value(QStringLiteral("n"));
        m_databasename = Value(QStringLiteral("d")).toUpper();
        m_username = Value(QStringLiteral("u"));
        SplitUserPassword(m_username, m_password);
        m_encryption = Given(QStringLiteral("e"));
        prompt = Given(QStringLiteral("prompt"));
        registerOnly = Given(QStringLiteral("register"));
        connectPath = true;
    } else if (Given(QStringLiteral("f"))) {
        settingsFile = Value(QStringLiteral("f"));
    }

    // A nonzero m_mode leads to the connection even when the command line names none, using the
    // values that were set on the object.
    if ((connectPath && !registerOnly) || m_mode != 0) {
        m_saveUserPwd = false;
        // A server that is already set wins over the one from the command line. The split fills
        // both the server name and the port.
        if (m_servername.isEmpty() && !serverText.isEmpty())
            zemcommon::modDBName::SplitServerName(serverText, m_servername, m_port);
        if (!ConnectPath(prompt))
            return;
    } else {
        if (!registerOnly)
            zemassets::Resource::Prepare(); // the window's pictures draw while the file loads
        // Register changes the loaded document and saves it, so the settings file must be loaded
        // first in that case too.
        if (!LoadSettingsAtStart(settingsFile))
            return;
        if (registerOnly) {
            Register();
            return;
        }
    }

    if (!noLogo)
        ShowSplash(5000, true);
    // A document with its own file opens and saves next to it: "/data/a.zem" gives "/data". In the
    // other modes the data folder is used.
    if (m_docMode == zemguiDocModeOwn) {
        platform::shell::FileSystemObject fileSystem;
        m_docOpenPath = fileSystem.GetParentFolderName(
            fileSystem.GetAbsolutePathName(Document()->Filename()));
    } else {
        m_docOpenPath = zemcommon::modSHFolder::GetDataFolder();
    }
    m_docSavePath = m_docOpenPath;
    OpenMainForm();
    // Has to come after OpenMainForm, because SetCaption does nothing while there is no form.
    SetCaption();
    if (!noLogo)
        HideSplash();
}

// Repeats connecting and asking until a connection works or the user gives up. On success the new
// document holds the connected entry, selected; on failure after the first dialog it is cleared.
bool Application::ConnectPath(bool bPrompt)
{
    // The store answer of the first dialog counts as well as that of a later one.
    if (!ConnectDialog(bPrompt))
        return false;
    NewDocument();
    std::shared_ptr<zemsettings::Database> entry;
    QString name;
    for (;;) {
        // Built anew in every round, since the dialog may have changed server, port or database.
        name = zemcommon::modDBName::MakeDBNameByPort(m_servername, m_port, m_databasename);
        entry = Configuration()->AddDatabase(name);
        bool authorizationError = false;
        if (DatabaseConnect(entry.get(), m_username, m_password, m_encryption, authorizationError,
                            true, true)) {
            m_niConnect = zemcommon::modDBName::IsRouteName(m_servername);
            break;
        }
        // The entry of a failed attempt goes before the next question, otherwise the document
        // would keep an entry for a database that was never connected.
        Configuration()->RemoveDatabase(entry->Name());
        // Without a window the failure DatabaseConnect kept goes to the client.
        if (Windowless() || !ConnectDialog(true)) {
            Document()->Clear();
            return false;
        }
    }
    // ShowForm resets this flag, so user and password are stored only if the dialog was shown and
    // set it. The password is stored encoded.
    if (m_saveUserPwd) {
        entry->SetUsername(m_username);
        platform::codec::PasswordCodec codec;
        entry->SetPassword(codec.Encode(m_password));
        entry->SetEncryption(m_encryption);
    }
    const auto settings = Configuration()->Settings();
    settings->SetSelectedNodeName(AllNodeKey);
    settings->SetSelectedItemName(name);
    // This mode makes CaptionText show "[New]" in place of a file name.
    m_docMode = zemguiDocModeNew;
    m_docPath = zemcommon::modSHFolder::GetPersonalFolder(false);
    return true;
}

// Skips the dialog when no prompt is wanted and database, user and password are all there; an
// empty server name does not force the question. Without a window a wanted prompt fails even if
// the data is complete, because nobody could answer it.
bool Application::ConnectDialog(bool bPrompt)
{
    if (!bPrompt && !m_databasename.isEmpty() && !m_username.isEmpty() && !m_password.isEmpty())
        return true;
    if (Windowless()) {
        ReportFailure(platform::com::ErrInvalidProcedureCall, ConnectDataMissingText);
        return false;
    }
    return frmConnect::Options(m_servername, m_port, m_databasename, m_username, m_password,
                               m_encryption, m_saveUserPwd, false, false, false, false, false);
}

// The search runs first, and a file is created only if it finds none. Both work on a copy of the
// name, and the file loaded is the one they leave in it.
bool Application::LoadSettingsAtStart(const QString &sFilename)
{
    QString name = sFilename;
    if (!FindSettingsFile(name) && !CreateSettingsFile(name))
        return false;
    Document()->Clear();
    if (!LoadDocument(name))
        return false;
    SetPathsFromFile();
    return true;
}

void Application::Register()
{
    // ShowForm splits the server text only on the connect path, so the registration has to do it
    // here.
    zemcommon::modDBName::SplitServerName(Value(QStringLiteral("n")), m_servername, m_port);
    const QString name
        = zemcommon::modDBName::MakeDBNameByPort(m_servername, m_port, m_databasename);
    // The search uses "<Local>" for an empty server name, whereas a new entry is added under the
    // name built from the empty one.
    const QString fullName = zemcommon::modDBName::MakeDBNameByPort(
        m_servername.isEmpty() ? QStringLiteral("<Local>") : m_servername, m_port,
        m_databasename);
    // Registering an instance again updates its entry instead of adding a second one.
    std::shared_ptr<zemsettings::Database> entry = Configuration()->GetDatabase(fullName);
    if (!entry)
        entry = Configuration()->AddDatabase(name);
    entry->SetUsername(m_username);
    // Without a password the stored one is kept; the user name, in contrast, is always
    // overwritten.
    if (!m_password.isEmpty()) {
        platform::codec::PasswordCodec codec;
        entry->SetPassword(codec.Encode(m_password));
    }
    SaveDocument(QString());
}

// Makes the form once and shows the same one on later calls. With no factory, or one that returns
// nothing, the placeholder is used. Events are handled between Show and Start so that the window
// can paint before its start work begins.
void Application::OpenMainForm()
{
    if (!m_form) {
        if (Factory())
            m_form = Factory()(*this);
        if (!m_form)
            m_form = std::make_unique<PlaceholderForm>();
    }
    m_form->Show();
    platform::win::DoEvents();
    // The first paint's events may have closed the window.
    if (m_form)
        m_form->Start();
}

void Application::HideForm()
{
    if (!m_form)
        return;
    m_form->Unload();
    m_form.reset();
}

void Application::ShowAbout()
{
    // Over a shown main window the box is its dialog, centred on it.
    QWidget *owner = m_form && m_form->IsVisible() ? m_form->Window() : nullptr;
    ShowDialog(std::make_unique<frmAbout>(owner));
}

// Takes over the dialog. With a window it blocks until the dialog is closed; without one it
// returns at once and the dialog lives on in m_shownDialog, where the next one replaces it.
void Application::ShowDialog(std::unique_ptr<QDialog> dialog)
{
    // A client of a windowless start waits for its call: the dialog stays open without
    // holding the call.
    if (Windowless()) {
        m_shownDialog = std::move(dialog);
        m_shownDialog->show();
        return;
    }
    // An owner that closes meanwhile takes its dialog with it.
    const QPointer<QDialog> open(dialog.get());
    dialog->exec();
    // The QPointer turns null when the owner has already deleted the dialog; the unique_ptr must
    // then let go, or it would delete it a second time.
    if (!open)
        (void)dialog.release();
}

void Application::ShowSplash(qint32 lDelay, bool bOnClickClose)
{
    m_splash = std::make_unique<frmAbout>();
    m_splash->SetSplash(true);
    m_splash->SetDelay(lDelay);
    m_splash->SetOnClickClose(bOnClickClose);
    m_splash->show();
    // The start goes on without returning to the event loop, so the splash gets its first paint
    // here.
    platform::win::DoEvents();
}

void Application::HideSplash()
{
    m_splash.reset();
}

// A new document gives "[New] - Zemwork", the file "/data/a.zem" gives "a.zem - Zemwork", and any
// other mode or an empty file name just "Zemwork".
QString Application::CaptionText()
{
    QString text;
    if (m_docMode == zemguiDocModeNew) {
        text = NewDocumentText;
    } else if (m_docMode == zemguiDocModeOwn) {
        platform::shell::FileSystemObject fileSystem;
        text = fileSystem.GetFileName(Document()->Filename());
    }
    return text.isEmpty() ? ProgramName : text + CaptionSeparator + ProgramName;
}

void Application::SetCaption()
{
    if (m_form)
        m_form->SetCaption(CaptionText());
}

} // namespace zemclient
