#pragma once

#include "wizards/common/StandardInputLine.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform::ipc {
class InstanceNotifier;
}
namespace zemassets {
class Resource;
}
namespace zempagehost {
class Framework;
}
namespace zemwizcommon {
class clsConfigFile;
class clsSettings;
} // namespace zemwizcommon

namespace zemrecovery {

class WizardData;
class frmMain;

// The recovery wizard's application object: the wizard state, the settings file "zemrecovery.cfg"
// and the window, which ShowForm opens with the options of the command line. Creating it loads
// the settings file; ending it saves the file.
class Application final : public QObject
{
    Q_OBJECT

public:
    using StandardInputReader = zemwizcommon::StandardInputLine::Reader;

    // programFolder empty: the running program's folder (where a settings file may lie).
    explicit Application(const QString &programFolder = QString(), QObject *parent = nullptr);
    ~Application() override;

    QString CommandLine() const;
    // Parses the text at once; the options take effect at the next ShowForm.
    void SetCommandLine(const QString &text);
    WizardData *Data() const { return m_data.get(); }
    // The window's handle; 0 while it is not loaded.
    quintptr hWnd() const;
    void ShowForm();
    void HideForm();

    frmMain *Form() const;
    zempagehost::Framework *Framework() const;
    zemwizcommon::clsSettings *Settings() const { return m_settings.get(); }
    zemassets::Resource *Resource();
    // The program's notifier, made on first use; may be null.
    platform::ipc::InstanceNotifier *Notifier();
    void RefreshInstanceInfo();
    // Where the password of "-u <user>" comes from; read once per program run.
    void SetStandardInputReader(StandardInputReader reader)
    {
        m_standardInput.SetReader(std::move(reader));
    }

private:
    void FormUnloaded();

    std::unique_ptr<WizardData> m_data;
    std::unique_ptr<zemwizcommon::clsConfigFile> m_configFile;
    std::unique_ptr<zemwizcommon::clsSettings> m_settings;
    std::unique_ptr<zemassets::Resource> m_resource;
    std::unique_ptr<platform::ipc::InstanceNotifier> m_notifier;
    std::unique_ptr<frmMain> m_form;
    QPointer<zempagehost::Framework> m_framework;
    zemwizcommon::StandardInputLine m_standardInput;
};

} // namespace zemrecovery
