/*
 * Builds the object that lets automation clients use the Application by member name. It fills a
 * MemberTable with lambdas that hold a pointer to the application and forward to it, converting
 * incoming QVariant values to text, Boolean or long and wrapping results on the way out. Nothing
 * is cached here, so a read asks the application at that moment. Calls whose failure the client
 * must learn of run through Application::ForClient, which turns a failure kept by a windowless run
 * into an AutomationError.
 */
#include "client/app/ApplicationObject.h"

#include "client/app/Application.h"
#include "client/app/SettingsObjects.h"
#include "platform/com/AutomationError.h"
#include "platform/com/MemberTable.h"

namespace zemclient {

namespace {

using platform::com::MemberTable;

// Adapts a callable without a result to the table's method type by answering with an empty
// QVariant. The callable is captured by value because the temporary passed in is gone when a
// client later invokes the member.
template <typename Call> MemberTable::Method Void(Call call)
{
    return [call](const QVariantList &arguments) {
        call(arguments);
        return QVariant();
    };
}

} // namespace

platform::com::DispatchPtr ApplicationObject(Application &application)
{
    auto object = std::make_shared<MemberTable>();
    // The lambdas copy this pointer, as an Application cannot be copied itself. It is also why the
    // application has to outlive the returned object.
    Application *app = &application;
    // Pairs of member pointers let the text properties share one loop. A property fits only if its
    // getter is const and returns QString and its setter takes a const QString reference.
    struct TextMember
    {
        const char *name;
        QString (Application::*get)() const;
        void (Application::*set)(const QString &);
    };
    const TextMember texts[] = {
        {"CommandLine", &Application::CommandLine, &Application::SetCommandLine},
        {"Servername", &Application::Servername, &Application::SetServername},
        {"Databasename", &Application::Databasename, &Application::SetDatabasename},
        {"Username", &Application::Username, &Application::SetUsername},
        {"Password", &Application::Password, &Application::SetPassword},
        {"Encryption", &Application::Encryption, &Application::SetEncryption},
    };
    for (const TextMember &member : texts) {
        // The member pointers are copied into the lambdas by init-capture. Capturing the loop
        // variable by reference would leave them pointing into the local array after this function
        // returns.
        object->AddProperty(
            QLatin1StringView(member.name),
            [app, get = member.get] { return QVariant((app->*get)()); },
            [app, set = member.set](const QVariant &value) {
                (app->*set)(MemberTable::Text(value));
            });
    }
    object->AddProperty(
        QStringLiteral("SaveUserPwd"), [app] { return QVariant(app->SaveUserPwd()); },
        [app](const QVariant &value) { app->SetSaveUserPwd(MemberTable::Boolean(value)); });
    // Without a setter the property is read-only. A client that puts a value gets
    // ErrWrongArgumentCount, as the test does for TestMode.
    object->AddProperty(QStringLiteral("NIConnect"), [app] { return QVariant(app->NIConnect()); });
    object->AddProperty(QStringLiteral("TestMode"), [app] { return QVariant(app->TestMode()); });
    object->AddProperty(
        QStringLiteral("Mode"), [app] { return QVariant(app->Mode()); },
        [app](const QVariant &value) { app->SetMode(MemberTable::Long(value)); });
    // The enum is cast to a plain 32-bit number for the client, so zemguiCallModeAutomation
    // arrives as 2.
    object->AddProperty(QStringLiteral("CallMode"),
                        [app] { return QVariant(qint32(app->CallMode())); });
    object->AddProperty(QStringLiteral("Document"),
                        [app] { return platform::com::ObjectValue(DocumentObject(*app)); });
    object->AddProperty(QStringLiteral("Configuration"), [app] {
        return platform::com::ObjectValue(ConfigurationObject(app->Configuration()));
    });
    object->AddProperty(QStringLiteral("Servers"), [app] {
        return platform::com::ObjectValue(ServersObject(app->Servers()));
    });
    object->AddProperty(QStringLiteral("HotStandbys"), [app] {
        return platform::com::ObjectValue(HotStandbysObject(app->HotStandbys()));
    });
    object->AddProperty(QStringLiteral("DocMode"), [app] { return QVariant(qint32(app->DocMode())); });
    object->AddProperty(QStringLiteral("DocPath"), [app] { return QVariant(app->DocPath()); });
    object->AddProperty(QStringLiteral("DocOpenPath"), [app] { return QVariant(app->DocOpenPath()); });
    object->AddProperty(QStringLiteral("DocSavePath"), [app] { return QVariant(app->DocSavePath()); });
    // A start given up on a failure that showed no box tells the client why.
    object->AddMethod(QStringLiteral("ShowForm"), 0, Void([app](const QVariantList &) {
                          // ForClient needs a Boolean, but ShowForm returns nothing, so the
                          // existence of the main window stands for success. The result is
                          // dropped: a kept failure leaves by exception, while a start that only
                          // shows the usage dialog ends normally without a window.
                          app->ForClient([app] {
                              app->ShowForm();
                              return app->Form() != nullptr;
                          });
                      }));
    object->AddMethod(QStringLiteral("HideForm"), 0, Void([app](const QVariantList &) { app->HideForm(); }));
    // The authorization flag goes back in its by-reference argument; a failure shown as a
    // box elsewhere is the call's automation error.
    object->AddRefMethod(QStringLiteral("DatabaseConnect"), 7, [app](QVariantList &arguments) {
        const auto entry = DatabaseOf(platform::com::ObjectOf(arguments[0]));
        // The flag is read first as its incoming value, because DatabaseConnect takes it by
        // reference and may leave it alone.
        bool authorizationError = MemberTable::Boolean(arguments[4]);
        const QString username = MemberTable::Text(arguments[1]);
        const QString password = MemberTable::Text(arguments[2]);
        const bool encryption = MemberTable::Boolean(arguments[3]);
        const bool show = MemberTable::Boolean(arguments[5]);
        const bool refresh = MemberTable::Boolean(arguments[6]);
        const bool connected = app->ForClient([&] {
            return app->DatabaseConnect(entry.get(), username, password, encryption,
                                        authorizationError, show, refresh);
        });
        // Reached only when ForClient returns normally. If it throws, the client's argument keeps
        // the value it came in with.
        arguments[4] = authorizationError;
        return QVariant(connected);
    });
    object->AddMethod(QStringLiteral("DocNew"), 0, Void([app](const QVariantList &) { app->DocNew(); }));
    object->AddMethod(QStringLiteral("DocOpen"), 1, [app](const QVariantList &arguments) {
        const QString name = MemberTable::Text(arguments[0]);
        // False comes back as a plain result only when no failure was kept for the client. Outside
        // automation mode the program shows its box instead and the client just sees false.
        return QVariant(app->ForClient([&] { return app->DocOpen(name); }));
    });
    object->AddMethod(QStringLiteral("DocDefault"), 0, [app](const QVariantList &) {
        return QVariant(app->ForClient([&] { return app->DocDefault(); }));
    });
    object->AddMethod(QStringLiteral("DocSave"), 1, [app](const QVariantList &arguments) {
        const QString name = MemberTable::Text(arguments[0]);
        return QVariant(app->ForClient([&] { return app->DocSave(name); }));
    });
    object->AddMethod(QStringLiteral("ShowAbout"), 0, Void([app](const QVariantList &) { app->ShowAbout(); }));
    return object;
}

} // namespace zemclient
