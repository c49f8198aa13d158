#pragma once

// The application object every wizard shares (its public automation class Application):
// creating it creates the settings file object and the settings and loads the file; ending it
// closes the window and saves the file. CommandLine (the let parses the text at once), HWnd,
// HideForm, the resource, the notifier and the standard-input password are here; ShowForm runs
// the common option steps ("w" shows the welcome page, "c" the trace console, then the
// connection options with the password line read from standard input when "-u" holds no
// comma, and ShowConnect when the instance, operator or password is missing), then the
// wizard's own options, then makes and shows the window. A wizard derives its Application:
//
//   class Application final : public zemwizcommon::WizardApplicationOf<WizardData, frmMain> {
//   public:
//       explicit Application(const QString &programFolder = QString())
//           : WizardApplicationOf(modMain::Entry(), u"zemmaintenance"_s, false, programFolder,
//                                 nullptr)
//       {}
//   protected:
//       std::shared_ptr<zemobjects::Database> Database() const override;
//       void SetShowConnect() override { m_data->ShowConnect = true; }
//       void ApplyOptions(const zemcommon::clsCmdLine &cmdLine) override; // "maintenancetype"
//       void DataMembers(platform::com::MemberTable &table) override; // Data for clients
//       std::unique_ptr<zemwizcommon::WizardWindow> CreateWindow(
//           const zemwizcommon::WizardContext &context) override;
//   };
//
// This class is also the one place where a wizard's automation export belongs.

#include "wizards/common/StandardInputLine.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace platform::com {
class Dispatch;
class MemberTable;
} // namespace platform::com
namespace platform::ipc {
class InstanceNotifier;
}
namespace zemassets {
class Resource;
}
namespace zemcommon {
class clsCmdLine;
}
namespace zemobjects {
class Database;
}
namespace zempagehost {
class Framework;
}

namespace zemwizcommon {

class WizardEntry;
class WizardWindow;
struct WizardContext;
class clsConfigFile;
class clsSettings;

class WizardApplication : public QObject
{
    Q_OBJECT

public:
    using StandardInputReader = StandardInputLine::Reader;

    // settingsName: the stem of the settings file; showWelcome: the welcome setting of a
    // missing file; programFolder empty: the running program's folder (where a settings file
    // may lie).
    WizardApplication(WizardEntry &entry, const QString &settingsName, bool showWelcome,
                      const QString &programFolder = QString(), QObject *parent = nullptr);
    ~WizardApplication() override;

    QString CommandLine() const;
    // Parses the text at once; the options take effect at the next ShowForm.
    void SetCommandLine(const QString &text);
    // The window's handle; 0 while it is not loaded.
    quintptr hWnd() const;
    void ShowForm();
    void HideForm();

    // The window while it is loaded and shown; null else.
    WizardWindow *Window() const;
    zempagehost::Framework *Framework() const;
    clsSettings *Settings() const { return m_settings.get(); }
    zemassets::Resource *Resource();
    // The program's notifier, made on first use; may be null.
    platform::ipc::InstanceNotifier *Notifier();
    QString ProgramFolder() const { return m_programFolder; }
    // The frame's instance line: the state picture and the name of the wizard's instance.
    void RefreshInstanceInfo();
    // Where the password of "-u <user>" comes from; read once per program run.
    void SetStandardInputReader(StandardInputReader reader)
    {
        m_standardInput.SetReader(std::move(reader));
    }
    QString StandardInputText() { return m_standardInput.Text(); }

    // The object for automation clients (CommandLine, Data, HWnd, HideForm, ShowForm) over an
    // application that it keeps; the program serves it when a client started it.
    static std::shared_ptr<platform::com::Dispatch>
    AutomationObject(std::shared_ptr<WizardApplication> application);

protected:
    // The members of Data that automation clients reach; none by default.
    virtual void DataMembers(platform::com::MemberTable &) {}
    // The wizard's one session; the connection options go into it.
    virtual std::shared_ptr<zemobjects::Database> Database() const = 0;
    // The connect page must be shown.
    virtual void SetShowConnect() = 0;
    // "c": the trace console of every session the wizard holds; by default of Database().
    virtual void SetConsole();
    // The wizard's own option steps, after the common ones.
    virtual void ApplyOptions(const zemcommon::clsCmdLine &) {}
    virtual std::unique_ptr<WizardWindow> CreateWindow(const WizardContext &context) = 0;
    // After the window was made, before it loads.
    virtual void WindowCreated(WizardWindow *) {}

    // Keeps the wizard's state object beside the window, which is unloaded first at the end.
    template <class T>
    T *KeepData(std::unique_ptr<T> data)
    {
        T *pointer = data.get();
        m_data = std::shared_ptr<T>(std::move(data));
        return pointer;
    }
    WizardEntry &Entry() const { return m_entry; }

private:
    void WindowUnloaded();

    WizardEntry &m_entry;
    QString m_programFolder;
    std::shared_ptr<void> m_data;
    std::unique_ptr<clsConfigFile> m_configFile;
    std::unique_ptr<clsSettings> m_settings;
    std::unique_ptr<zemassets::Resource> m_resource;
    std::unique_ptr<platform::ipc::InstanceNotifier> m_notifier;
    std::unique_ptr<WizardWindow> m_window;
    QPointer<zempagehost::Framework> m_framework;
    StandardInputLine m_standardInput;
    bool m_ending = false;
};

// The typed part of a wizard's Application: its state object, made at creation and kept beside
// the window, and its window class.
template <class DataType, class FormType>
class WizardApplicationOf : public WizardApplication
{
public:
    DataType *Data() const { return m_typedData; }
    FormType *Form() const { return static_cast<FormType *>(Window()); }

protected:
    WizardApplicationOf(WizardEntry &entry, const QString &settingsName, bool showWelcome,
                        const QString &programFolder, QObject *parent)
        : WizardApplication(entry, settingsName, showWelcome, programFolder, parent)
        , m_typedData(KeepData(std::make_unique<DataType>()))
    {}

private:
    DataType *m_typedData = nullptr;
};

} // namespace zemwizcommon
