/*
 * Lets automation clients call a wizard without a dialog halting them while no window is shown,
 * and builds the session objects they read. Each member call on a wrapped object runs through
 * Call, which puts ClientDialogs in place of the current dialog service and turns a failed result
 * with a kept error box into an exception. Objects in results are wrapped on the way out, so the
 * rule follows the client from object to object. SessionOf goes the other way and takes the
 * wrapper off an argument.
 */
#include "wizards/common/WizardAutomation.h"

#include "objects/session/Database.h"
#include "objects/session/State.h"
#include "platform/com/AutomationError.h"
#include "platform/win/MsgBox.h"

#include <optional>

namespace zemwizcommon {

namespace {

using platform::com::Dispatch;
using platform::com::DispatchPtr;
using platform::com::MemberTable;

// The boxes of one client call that began while no window was shown; once the call has shown
// the window, its boxes show as usual.
class ClientDialogs final : public platform::win::DialogService
{
public:
    // The previous service is read before this one is installed; in the other order MsgBox would
    // forward to itself. Nested calls form a chain that unwinds in reverse.
    explicit ClientDialogs(const std::function<bool()> &windowShown)
        : m_previous(platform::win::Dialogs()), m_windowShown(windowShown)
    {
        platform::win::SetDialogService(this);
    }
    ~ClientDialogs() override { platform::win::SetDialogService(m_previous); }
    ClientDialogs(const ClientDialogs &) = delete;
    ClientDialogs &operator=(const ClientDialogs &) = delete;

    int MsgBox(const QString &prompt, int buttons, const QString &title) override
    {
        using namespace platform::win;
        // Asked again for every box, because the running call may itself show the window, as
        // ShowForm does.
        if (m_windowShown())
            return m_previous->MsgBox(prompt, buttons, title);
        // Only a box with a lone OK button and a warning or error icon is kept, and only the first
        // one, so a later message does not hide it. A warning with Yes and No is a question and is
        // just answered.
        const int icon = buttons & 0x70;
        if ((buttons & 0x7) == vbOKOnly && (icon == vbExclamation || icon == vbCritical)
            && !m_error)
            m_error = prompt;
        return DefaultButtonResult(buttons);
    }
    bool FileDialog(platform::win::FileDialogRequest &request) override
    {
        return m_windowShown() && m_previous->FileDialog(request);
    }

    // Throws the kept error box, if any.
    void ThrowKept() const
    {
        if (!m_error)
            return;
        bool numbered = false;
        // The text up to the first space must be a whole number: "-24988 SQL error" throws -24988,
        // while "Error -24988" and "0 rows" both throw 440.
        const int number = m_error->section(u' ', 0, 0).toInt(&numbered);
        throw platform::com::AutomationError(numbered && number != 0 ? number : ErrAutomation,
                                             *m_error);
    }

private:
    platform::win::DialogService *m_previous;
    const std::function<bool()> &m_windowShown;
    std::optional<QString> m_error;
};

// Failure is no value or a boolean False. A number 0 or an empty string is a normal result.
bool Failed(const QVariant &result)
{
    return !result.isValid()
           || (result.metaType() == QMetaType::fromType<bool>() && !result.toBool());
}

class WindowlessCalls final : public Dispatch
{
public:
    WindowlessCalls(DispatchPtr inner, std::function<bool()> windowShown)
        : m_inner(std::move(inner)), m_windowShown(std::move(windowShown))
    {}

    QVariant Invoke(const QString &member, const QVariantList &arguments) override
    {
        QVariantList copy = arguments;
        return Call([&] { return m_inner->Invoke(member, copy); });
    }
    QVariant InvokeByRef(const QString &member, QVariantList &arguments) override
    {
        // The caller's own list is passed on, so values the member writes into it reach the
        // client.
        return Call([&] { return m_inner->InvokeByRef(member, arguments); });
    }
    void Put(const QString &property, const QVariant &value) override
    {
        // A put has no result and so always counts as failed: an error box kept while the property
        // was set is thrown.
        Call([&] {
            m_inner->Put(property, value);
            return QVariant();
        });
    }
    const void *Identity() const override { return m_inner->Identity(); }
    const DispatchPtr &Inner() const { return m_inner; }

private:
    QVariant Call(const std::function<QVariant()> &call)
    {
        if (m_windowShown())
            return Wrapped(call());
        // Lives to the end of the call, so the previous service comes back even when the member or
        // ThrowKept throws. A kept box is forgotten when the result is not a failure.
        const ClientDialogs dialogs(m_windowShown);
        const QVariant result = call();
        if (Failed(result))
            dialogs.ThrowKept();
        return Wrapped(result);
    }

    QVariant Wrapped(const QVariant &result) const
    {
        if (const DispatchPtr object = platform::com::ObjectOf(result))
            return platform::com::ObjectValue(WindowlessObject(object, m_windowShown));
        return result;
    }

    DispatchPtr m_inner;
    std::function<bool()> m_windowShown;
};

// The session the object stands for; the object keeps it.
class SessionTable final : public MemberTable
{
public:
    explicit SessionTable(std::shared_ptr<zemobjects::Database> database)
        : m_database(std::move(database))
    {}
    // Each SessionObject call makes a new table, but the session's address as identity shows them
    // to stand for the same session.
    const void *Identity() const override { return m_database.get(); }
    const std::shared_ptr<zemobjects::Database> &Session() const { return m_database; }

private:
    std::shared_ptr<zemobjects::Database> m_database;
};

// The state the server last reported; it stands for the session's state object.
DispatchPtr StateObject(std::shared_ptr<zemobjects::State> state)
{
    struct StateTable final : MemberTable
    {
        std::shared_ptr<zemobjects::State> state;
        const void *Identity() const override { return state.get(); }
    };
    auto object = std::make_shared<StateTable>();
    object->state = std::move(state);
    // The getters hold a raw pointer, which stays valid because the table that owns them owns the
    // state too.
    zemobjects::State *raw = object->state.get();
    object->AddProperty(QStringLiteral("Value"), [raw] { return QVariant(qint32(raw->Value())); });
    object->AddProperty(QStringLiteral("Text"), [raw] { return QVariant(raw->Text()); });
    return object;
}

} // namespace

DispatchPtr WindowlessObject(DispatchPtr inner, std::function<bool()> windowShown)
{
    // An object already wrapped comes back as it is, so there is at most one wrapper to take off
    // in SessionOf.
    if (!inner || dynamic_cast<const WindowlessCalls *>(inner.get()))
        return inner;
    return std::make_shared<WindowlessCalls>(std::move(inner), std::move(windowShown));
}

DispatchPtr SessionObject(std::shared_ptr<zemobjects::Database> database)
{
    if (!database)
        return nullptr;
    auto object = std::make_shared<SessionTable>(std::move(database));
    zemobjects::Database *raw = object->Session().get();
    // Adds a property with a getter and no setter. The getter asks the session at each read, so
    // clients see current values, not those from when the object was made.
    const auto text = [&](const char *name, QString (zemobjects::Database::*get)() const) {
        object->AddProperty(QLatin1StringView(name),
                            [raw, get] { return QVariant((raw->*get)()); });
    };
    text("Name", &zemobjects::Database::Name);
    text("Name2", &zemobjects::Database::Name2);
    text("Servername", &zemobjects::Database::Servername);
    object->AddProperty(QStringLiteral("Port"), [raw] { return QVariant(raw->Port()); });
    text("DatabaseName", &zemobjects::Database::DatabaseName);
    text("UserName", &zemobjects::Database::UserName);
    object->AddProperty(QStringLiteral("Encryption"),
                        [raw] { return QVariant(raw->Encryption()); });
    object->AddProperty(QStringLiteral("Connected"), [raw] { return QVariant(raw->Connected()); });
    object->AddProperty(QStringLiteral("State"),
                        [raw] { return platform::com::ObjectValue(StateObject(raw->State())); });
    return object;
}

std::shared_ptr<zemobjects::Database> SessionOf(const QVariant &argument)
{
    DispatchPtr object = platform::com::ObjectOf(argument);
    // A client got its session object through a wrapped call, so it hands back the wrapper, on
    // which the cast to SessionTable below would fail.
    if (const auto *windowless = dynamic_cast<const WindowlessCalls *>(object.get()))
        object = windowless->Inner();
    const auto *session = dynamic_cast<const SessionTable *>(object.get());
    return session ? session->Session() : nullptr;
}

} // namespace zemwizcommon
