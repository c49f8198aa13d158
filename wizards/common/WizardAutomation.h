#pragma once

// The members every wizard's Application has for automation clients: CommandLine (get,
// let), Data (the wizard's state, with the members the wizard lists), HWnd, HideForm and
// ShowForm.

#include "platform/com/MemberTable.h"

#include <QString>

#include <functional>
#include <memory>

namespace zemwizcommon {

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
    return object;
}

} // namespace zemwizcommon
