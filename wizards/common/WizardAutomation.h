#pragma once

// The members every wizard's Application has for automation clients: CommandLine (get,
// let), Data (the wizard's state, with the members the wizard lists), HWnd, HideForm and
// ShowForm.
//
// While the wizard's window is not shown, a client's call opens no box: an error box is kept
// and, when the member fails (gives False or nothing), thrown to the client as an automation
// error with the number the box's text begins with (440 when none); a question takes its
// default button, as Enter would; any other box is dropped.

#include "platform/com/MemberTable.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace zemobjects {
class Database;
}

namespace zemwizcommon {

// The number of the automation error of a kept box whose text begins with no number.
inline constexpr int ErrAutomation = 440;

// An object whose calls open no box while windowShown() is false (see above); the objects
// its members give are such objects too, each standing for what the inner one stands for.
platform::com::DispatchPtr WindowlessObject(platform::com::DispatchPtr inner,
                                            std::function<bool()> windowShown);

// A wizard's session for clients: its connection (Name, Name2, Servername, Port,
// DatabaseName, UserName, Encryption, read only), whether it is open (Connected) and the
// state the server reported (State with Value and Text).
platform::com::DispatchPtr SessionObject(std::shared_ptr<zemobjects::Database> database);
// The session an object argument stands for; null for any other object or none.
std::shared_ptr<zemobjects::Database> SessionOf(const QVariant &argument);

// Public fields of a wizard's object as read-write properties of a member table.
template <typename Object> class Fields
{
public:
    Fields(platform::com::MemberTable &table, Object *object)
        : m_table(table)
        , m_object(object)
    {}

    void Flag(const char *name, bool Object::*member) const
    {
        Add(name, member, [](const QVariant &value) { return platform::com::MemberTable::Boolean(value); });
    }
    void Text(const char *name, QString Object::*member) const
    {
        Add(name, member, [](const QVariant &value) { return platform::com::MemberTable::Text(value); });
    }
    // A 32-bit number or one of the program's enumerations.
    template <typename Number> void Long(const char *name, Number Object::*member) const
    {
        Object *object = m_object;
        m_table.AddProperty(
            QLatin1StringView(name), [object, member] { return QVariant(qint32(object->*member)); },
            [object, member](const QVariant &value) {
                object->*member = Number(platform::com::MemberTable::Long(value));
            });
    }

protected:
    platform::com::MemberTable &Table() const { return m_table; }

private:
    template <typename Value, typename Convert>
    void Add(const char *name, Value Object::*member, Convert convert) const
    {
        Object *object = m_object;
        m_table.AddProperty(
            QLatin1StringView(name), [object, member] { return QVariant(object->*member); },
            [object, member, convert](const QVariant &value) { object->*member = convert(value); });
    }

    platform::com::MemberTable &m_table;
    Object *m_object;
};

// An automation class of a wizard program: its ProgID and a new object of it.
struct AutomationClass
{
    QString progId;
    std::function<platform::com::DispatchPtr()> create;
};

// The object over a new application; dataMembers fills the table of its Data object, made
// once on first read.
template <class App>
platform::com::DispatchPtr WizardApplicationObject(
    std::shared_ptr<App> application,
    std::function<void(platform::com::MemberTable &, App &)> dataMembers)
{
    using platform::com::MemberTable;
    auto object = std::make_shared<MemberTable>();
    auto data = std::make_shared<std::shared_ptr<MemberTable>>();
    object->AddProperty(
        QStringLiteral("CommandLine"), [application] { return QVariant(application->CommandLine()); },
        [application](const QVariant &value) {
            application->SetCommandLine(MemberTable::Text(value));
        });
    object->AddProperty(QStringLiteral("Data"), [application, data, dataMembers] {
        if (!*data) {
            *data = std::make_shared<MemberTable>();
            dataMembers(**data, *application);
        }
        return platform::com::ObjectValue(*data);
    });
    object->AddProperty(QStringLiteral("HWnd"),
                        [application] { return QVariant(qulonglong(application->hWnd())); });
    object->AddMethod(QStringLiteral("HideForm"), 0, [application](const QVariantList &) {
        application->HideForm();
        return QVariant();
    });
    object->AddMethod(QStringLiteral("ShowForm"), 0, [application](const QVariantList &) {
        application->ShowForm();
        return QVariant();
    });
    return WindowlessObject(object, [application] { return application->Window() != nullptr; });
}

} // namespace zemwizcommon
