/*
 * Ties the configurator wizard to its start options, its window and its automation clients.
 * ApplyOptions turns the command line into the starting state of the wizard data, CreateWindow
 * builds the main window on that data, and DataMembers publishes it with its three task objects.
 * Window and clients work on the same WizardData, so a value set by a client is the one the
 * window's side reads. The task wrappers hold plain pointers into that data and own nothing, so
 * the data has to outlive them.
 */
#include "wizards/configurator/Application.h"

#include "platform/com/AutomationError.h"
#include "platform/com/MemberTable.h"
#include "wizards/common/WizardAutomation.h"
#include "wizards/common/WizardEntry.h"
#include "wizards/common/clsSettings.h"
#include "wizards/common/modWizardMain.h"
#include "wizards/configurator/SQLUser.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/frmMain.h"
#include "wizards/configurator/modMain.h"
#include "wizards/configurator/modRouter.h"
#include "wizards/configurator/tasks/HotStandbyTask.h"
#include "wizards/configurator/tasks/LogSettings.h"

#include <utility>

namespace zemconfigurator {

namespace {

const QString SettingsName = QStringLiteral("zemconfigurator");
const QString ConfigTypeOption = QStringLiteral("configtype");

// ApplyOptions turns the option's value into upper case before it compares, so a word with small
// letters in this table would not match.
constexpr std::pair<const char16_t *, CGWConfigTypeConstants> ConfigTypes[] = {
    {u"LOG", cgwConfigTypeLogSettings},
    {u"HSS", cgwConfigTypeHotStandby},
    {u"SQLUSER", cgwConfigTypeSQLUser},
    {u"ZEMUSER", cgwConfigTypeZEMUSer},
};

} // namespace

// KeepData takes over the new data object, and m_data is a plain pointer to it for use in this
// class.
Application::Application(const QString &programFolder, QObject *parent)
    : WizardApplication(modMain::Entry(), SettingsName, true, programFolder, parent),
      m_data(KeepData(std::make_unique<WizardData>()))
{
    // The backup wizard is started from the same folder as this program.
    m_data->LogSettings()->SetProgramFolder(programFolder);
}

// The cast is unchecked and rests on CreateWindow making a frmMain; a null window stays null.
frmMain *Application::Form() const
{
    return static_cast<frmMain *>(Window());
}

std::shared_ptr<zemobjects::Database> Application::Database() const
{
    return m_data->Database();
}

void Application::SetShowConnect()
{
    m_data->ShowConnect = true;
}

// Without the option the type page is shown and the welcome setting is left alone. "hss" becomes
// "HSS", selects the hot standby type and skips the type page if that task is available. An
// unknown word shows the type page and leaves ConfigType as it was.
void Application::ApplyOptions(const zemcommon::clsCmdLine &cmdLine)
{
    using zemwizcommon::modWizardMain::Given;
    if (!Given(cmdLine, ConfigTypeOption)) {
        m_data->ShowConfigType = true;
        return;
    }
    // Done before the value is looked at, so an unknown word switches the welcome page off as
    // well.
    Settings()->SetShowWelcome(false);
    const QString value = zemwizcommon::modWizardMain::Value(cmdLine, ConfigTypeOption).toUpper();
    for (const auto &[word, type] : ConfigTypes) {
        if (value == QStringView(word)) {
            m_data->ConfigType = type;
            // A task whose pages this program does not hold is chosen on the type page.
            m_data->ShowConfigType = !modRouter::TaskAvailable(type);
            return;
        }
    }
    m_data->ShowConfigType = true;
}

std::unique_ptr<zemwizcommon::WizardWindow>
Application::CreateWindow(const zemwizcommon::WizardContext &context)
{
    // The window gets the same data pointer that DataMembers hands to clients, not a copy.
    return std::make_unique<frmMain>(context, m_data);
}

// The wizard state and its task objects, with their members in the order of their interfaces.
namespace {

using platform::com::MemberTable;

// A task object of the wizard data, for clients; it stands for the task it was made for.
class TaskObject final : public MemberTable
{
public:
    explicit TaskObject(const void *task) : m_task(task) {}
    // Reading a task property twice makes two wrappers; both give the same address here, which
    // shows that they stand for one task.
    const void *Identity() const override { return m_task; }

private:
    // Serves for identity alone and is not dereferenced; the registered members reach the task
    // through pointers of their own.
    const void *m_task;
};

// Public fields of an object as properties, and the session it holds.
template <typename Object> class Fields final : public zemwizcommon::Fields<Object>
{
public:
    using zemwizcommon::Fields<Object>::Fields;

    // The session an object holds (get and set): a session object of this program or Nothing.
    void Session(std::function<std::shared_ptr<zemobjects::Database>()> get,
                 std::function<void(std::shared_ptr<zemobjects::Database>)> set)
    {
        // Table() belongs to a base class that depends on the template parameter, so it is found
        // only through "this->".
        this->Table().AddProperty(
            QStringLiteral("Database"),
            [get] { return platform::com::ObjectValue(zemwizcommon::SessionObject(get())); },
            [set](const QVariant &value) {
                // A null session has two possible meanings here. If the value is an object value
                // that holds no object, the client passed Nothing and the session is cleared.
                // Otherwise, for instance with a number, the value is no session, and the error is
                // thrown before set runs, so the old session stays.
                std::shared_ptr<zemobjects::Database> session = zemwizcommon::SessionOf(value);
                const bool nothing
                    = value.metaType() == QMetaType::fromType<platform::com::DispatchPtr>()
                      && !platform::com::ObjectOf(value);
                if (!session && !nothing)
                    throw platform::com::AutomationError::ObjectRequired();
                set(std::move(session));
            });
    }
};

// Fits a call without parameters to the table's method form, which passes an argument list; the
// list is ignored.
MemberTable::Method Result(std::function<QVariant()> call)
{
    return [call = std::move(call)](const QVariantList &) { return call(); };
}

// The lambdas capture the plain task pointer, so members act on the live task and not on a copy of
// its values.
platform::com::DispatchPtr LogSettingsObject(LogSettings *task)
{
    auto object = std::make_shared<TaskObject>(task);
    // A helper for registering members; it ends with this function, while the wrapper carries the
    // members on.
    Fields<LogSettings> fields(*object, task);
    fields.Session([task] { return task->Database(); },
                   [task](std::shared_ptr<zemobjects::Database> session) {
                       task->SetDatabase(std::move(session));
                   });
    fields.Long("Setting", &LogSettings::Setting);
    fields.Flag("RestartDB", &LogSettings::RestartDB);
    fields.Flag("InitLogMode1", &LogSettings::InitLogMode1);
    fields.Flag("InitLogMode2", &LogSettings::InitLogMode2);
    fields.Flag("InitLogOverwrite", &LogSettings::InitLogOverwrite);
    fields.Flag("InitLogWriter", &LogSettings::InitLogWriter);
    fields.Flag("MakeBackup", &LogSettings::MakeBackup);
    fields.Flag("CloseWizard", &LogSettings::CloseWizard);
    // The task also fills a subtitle through its reference parameter; the client gets the returned
    // text alone.
    object->AddMethod(QStringLiteral("TextFinish"), 0, Result([task] {
                          QString subtitle;
                          return QVariant(task->TextFinish(subtitle));
                      }));
    object->AddMethod(QStringLiteral("Question"), 0,
                      Result([task] { return QVariant(task->Question()); }));
    object->AddMethod(QStringLiteral("Run"), 0, Result([task] { return QVariant(task->Run()); }));
    return object;
}

// Built like the log settings wrapper, with methods for the list of standby actions in addition.
platform::com::DispatchPtr HotStandbyObject(HotStandbyTask *task)
{
    auto object = std::make_shared<TaskObject>(task);
    Fields<HotStandbyTask> fields(*object, task);
    fields.Session([task] { return task->Database(); },
                   [task](std::shared_ptr<zemobjects::Database> session) {
                       task->SetDatabase(std::move(session));
                   });
    fields.Long("Setting", &HotStandbyTask::Setting);
    fields.Flag("Init1", &HotStandbyTask::Init1);
    fields.Flag("Init2", &HotStandbyTask::Init2);
    fields.Flag("Init3", &HotStandbyTask::Init3);
    fields.Flag("Enable", &HotStandbyTask::Enable);
    fields.Text("OfficialNode", &HotStandbyTask::OfficialNode);
    fields.Text("StorageDLL", &HotStandbyTask::StorageDLL);
    // The task's call has no result to pass on, so the client gets an empty value.
    object->AddMethod(QStringLiteral("ClearStandbys"), 0, Result([task] {
                          task->ClearStandbys();
                          return QVariant();
                      }));
    object->AddMethod(
        QStringLiteral("AddStandby"), 7,
        [task](const QVariantList &arguments) {
            // Arguments the client left out become empty texts here, and 0 and false for the last
            // two below. A call with two arguments thus passes the action and text(1), then three
            // empty texts, 0 and false.
            const auto text = [&](int index) {
                return index < arguments.size() ? MemberTable::Text(arguments[index]) : QString();
            };
            // The first argument is read without a size test, so it has to be present in each
            // call.
            task->AddStandby(CGWHotStandbyActionConstants(MemberTable::Long(arguments[0])), text(1),
                             text(2), text(3), text(4),
                             arguments.size() > 5 ? MemberTable::Long(arguments[5]) : 0,
                             arguments.size() > 6 && MemberTable::Boolean(arguments[6]));
            return QVariant();
        },
        2);
    // The action's fields go into the by-reference arguments the client gave.
    object->AddRefMethod(
        QStringLiteral("GetStandby"), 8,
        [task](QVariantList &arguments) {
            StandbyAction action;
            // When the task has no action for the given number, the client gets false and its
            // other arguments stay untouched.
            if (!task->GetStandby(MemberTable::Long(arguments[0]), action))
                return QVariant(false);
            // The order is the contract with the client: the entry at index 0 goes into argument
            // 1, the one at index 6 into argument 7.
            const QVariant fields[]
                = {qint32(action.lAction), action.sNode,  action.sUser,    action.sPassword,
                   action.sInstPath,       action.lDelay, action.bSaveUser};
            // Only as many fields are written as the client gave arguments for: with three
            // arguments, lAction and sNode are filled in. Argument 0 is the number asked for and
            // is not changed. The array has seven entries, so the list may hold eight arguments at
            // most; a new field needs a higher count in the registration too.
            for (qsizetype position = 1; position < arguments.size(); ++position)
                arguments[position] = fields[position - 1];
            return QVariant(true);
        },
        1);
    // Registered with a getter alone, so a client can read the count but not set it.
    object->AddProperty(QStringLiteral("StandbyCount"),
                        [task] { return QVariant(task->StandbyCount()); });
    object->AddMethod(QStringLiteral("TextStart"), 0,
                      Result([task] { return QVariant(task->TextStart()); }));
    object->AddMethod(QStringLiteral("TextFinish"), 0, Result([task] {
                          QString subtitle;
                          return QVariant(task->TextFinish(subtitle));
                      }));
    object->AddMethod(QStringLiteral("Run"), 0, Result([task] { return QVariant(task->Run()); }));
    return object;
}

// The session is a public field of this object, so the lambdas read and assign it directly where
// the other two wrappers go through Database and SetDatabase.
platform::com::DispatchPtr SQLUserObject(SQLUser *user)
{
    auto object = std::make_shared<TaskObject>(user);
    Fields<SQLUser> fields(*object, user);
    fields.Session([user] { return user->Database; },
                   [user](std::shared_ptr<zemobjects::Database> session) {
                       user->Database = std::move(session);
                   });
    fields.Text("Username", &SQLUser::Username);
    fields.Text("Password", &SQLUser::Password);
    return object;
}

} // namespace

void Application::DataMembers(MemberTable &table)
{
    // The lambdas below capture this local pointer and not the application object, so they depend
    // on the life of the data alone.
    WizardData *data = m_data;
    Fields<WizardData> fields(table, data);
    fields.Flag("ShowConnect", &WizardData::ShowConnect);
    fields.Flag("ShowConfigType", &WizardData::ShowConfigType);
    fields.Session([data] { return data->Database(); },
                   [data](std::shared_ptr<zemobjects::Database> session) {
                       data->SetDatabase(std::move(session));
                   });
    fields.Long("ConfigType", &WizardData::ConfigType);
    // Running is reached through a getter and a setter, not as a public field, so it is registered
    // by hand.
    table.AddProperty(
        QStringLiteral("Running"), [data] { return QVariant(data->Running()); },
        [data](const QVariant &value) { data->SetRunning(MemberTable::Boolean(value)); });
    // The wrapper is made when the property is read. Each read gives a new one for the same task,
    // so a value set through one shows in the next. There is no setter, so a client can change the
    // task's values but not put another task in its place. The same holds for the two properties
    // that follow.
    table.AddProperty(QStringLiteral("LogSettings"), [data] {
        return platform::com::ObjectValue(LogSettingsObject(data->LogSettings()));
    });
    table.AddProperty(QStringLiteral("HotStandby"), [data] {
        return platform::com::ObjectValue(HotStandbyObject(data->HotStandby()));
    });
    table.AddProperty(QStringLiteral("SQLUser"), [data] {
        return platform::com::ObjectValue(SQLUserObject(data->SQLUser()));
    });
    // Question, Run, Cancel and CloseWizard hand the client whatever the wizard data returns.
    table.AddMethod(QStringLiteral("Question"), 0,
                    Result([data] { return QVariant(data->Question()); }));
    table.AddMethod(QStringLiteral("Run"), 0, Result([data] { return QVariant(data->Run()); }));
    table.AddMethod(QStringLiteral("Cancel"), 0,
                    Result([data] { return QVariant(data->Cancel()); }));
    // A method here, while the member of the same name on the log settings object is a flag.
    table.AddMethod(QStringLiteral("CloseWizard"), 0,
                    Result([data] { return QVariant(data->CloseWizard()); }));
}

} // namespace zemconfigurator
