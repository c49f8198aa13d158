#include "client/app/ApplicationObject.h"

#include "client/app/Application.h"
#include "platform/com/AutomationError.h"
#include "platform/com/MemberTable.h"

namespace zemclient {

namespace {

using platform::com::MemberTable;

const QString NotForOtherPrograms
    = QStringLiteral("Object doesn't support this property or method");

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
    Application *app = &application;
    using Text = QString (Application::*)() const;
    using SetText = void (Application::*)(const QString &);
    const std::tuple<const char *, Text, SetText> texts[] = {
        {"CommandLine", &Application::CommandLine, &Application::SetCommandLine},
        {"Servername", &Application::Servername, &Application::SetServername},
        {"Databasename", &Application::Databasename, &Application::SetDatabasename},
        {"Username", &Application::Username, &Application::SetUsername},
        {"Password", &Application::Password, &Application::SetPassword},
        {"Encryption", &Application::Encryption, &Application::SetEncryption},
    };
    for (const auto &[name, get, set] : texts) {
        object->AddProperty(
            QLatin1StringView(name), [app, get = get] { return QVariant((app->*get)()); },
            [app, set = set](const QVariant &value) { (app->*set)(MemberTable::Text(value)); });
    }
    object->AddProperty(
        QStringLiteral("SaveUserPwd"), [app] { return QVariant(app->SaveUserPwd()); },
        [app](const QVariant &value) { app->SetSaveUserPwd(MemberTable::Boolean(value)); });
    object->AddProperty(QStringLiteral("NIConnect"), [app] { return QVariant(app->NIConnect()); });
    object->AddProperty(QStringLiteral("TestMode"), [app] { return QVariant(app->TestMode()); });
    object->AddProperty(
        QStringLiteral("Mode"), [app] { return QVariant(app->Mode()); },
        [app](const QVariant &value) { app->SetMode(MemberTable::Long(value)); });
    object->AddProperty(QStringLiteral("CallMode"),
                        [app] { return QVariant(qint32(app->CallMode())); });
    for (const char *name : {"Document", "Configuration", "Servers", "HotStandbys"}) {
        object->AddProperty(QLatin1StringView(name), []() -> QVariant {
            throw platform::com::AutomationError(platform::com::ErrMemberNotSupported,
                                                 NotForOtherPrograms);
        });
    }
    object->AddProperty(QStringLiteral("DocMode"), [app] { return QVariant(qint32(app->DocMode())); });
    object->AddProperty(QStringLiteral("DocPath"), [app] { return QVariant(app->DocPath()); });
    object->AddProperty(QStringLiteral("DocOpenPath"), [app] { return QVariant(app->DocOpenPath()); });
    object->AddProperty(QStringLiteral("DocSavePath"), [app] { return QVariant(app->DocSavePath()); });
    object->AddMethod(QStringLiteral("ShowForm"), 0, Void([app](const QVariantList &) { app->ShowForm(); }));
    object->AddMethod(QStringLiteral("HideForm"), 0, Void([app](const QVariantList &) { app->HideForm(); }));
    object->AddMethod(QStringLiteral("DatabaseConnect"), 7, [](const QVariantList &) -> QVariant {
        throw platform::com::AutomationError(platform::com::ErrMemberNotSupported,
                                             NotForOtherPrograms);
    });
    object->AddMethod(QStringLiteral("DocNew"), 0, Void([app](const QVariantList &) { app->DocNew(); }));
    object->AddMethod(QStringLiteral("DocOpen"), 1, [app](const QVariantList &arguments) {
        return QVariant(app->DocOpen(MemberTable::Text(arguments[0])));
    });
    object->AddMethod(QStringLiteral("DocDefault"), 0,
                      [app](const QVariantList &) { return QVariant(app->DocDefault()); });
    object->AddMethod(QStringLiteral("DocSave"), 1, [app](const QVariantList &arguments) {
        return QVariant(app->DocSave(MemberTable::Text(arguments[0])));
    });
    object->AddMethod(QStringLiteral("ShowAbout"), 0, Void([app](const QVariantList &) { app->ShowAbout(); }));
    return object;
}

} // namespace zemclient
