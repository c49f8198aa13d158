#pragma once

// The scenarios' fixture: the simulator on the demo profile, the settings file that scripts/demo
// writes for it, the main window started on that file the way the program starts, and the
// user's means to reach things on screen (folders, instances, menu entries, the page text).

#include "client/app/Application.h"
#include "client/app/modZEM.h"
#include "client/mainwindow/frmZEM.h"
#include "client/mainwindow/MainWindowTesting_p.h"
#include "controls/pagehost/Framework.h"
#include "demo/DemoLandscape.h"
#include "objects/backup/Medium.h"
#include "objects/session/Database.h"
#include "pages/Browser.h"
#include "platform/controls/ListView.h"
#include "platform/html/HtmlView.h"
#include "platform/ipc/InstanceNotifier.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/win/MsgBox.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/backup/ZEMDocMedia.h"
#include "wizards/backup/Application.h"
#include "wizards/backup/ctlWPGBackupMedia.h"
#include "wizards/backup/frmMain.h"
#include "wizards/backup/WizardData.h"
#include "wizards/configurator/Application.h"
#include "wizards/configurator/RecorderProgram_p.h"
#include "wizards/configurator/WizardData.h"
#include "wizards/configurator/frmMain.h"
#include "wizards/maintenance/Application.h"
#include "wizards/maintenance/frmMain.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTextBlock>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zemclient::e2e {

inline constexpr int WaitMs = 20000;

// Runs the event loop until done() holds or the time is up; done() once more at the end.
inline bool WaitFor(const std::function<bool()> &done, int timeoutMs = WaitMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(5);
    return done();
}

// Acts on each modal window of type Dialog while it is open, as the user who fills it in; the
// action must close it. Seen() counts the windows acted on.
template <typename Dialog> class WhenModal
{
public:
    explicit WhenModal(std::function<void(Dialog &)> action)
        : m_action(std::move(action))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog == m_last.data())
                return;
            m_last = dialog;
            ++m_seen;
            m_action(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->close();
            }
        });
        m_timer.start();
    }
    int Seen() const { return m_seen; }

private:
    std::function<void(Dialog &)> m_action;
    QTimer m_timer;
    QPointer<Dialog> m_last;
    int m_seen = 0;
};

// A wizard program run in this process as the program runs it: the command line and the line
// on standard input that the main window hands it. A user's hand on its window.
template <class WizardApplication> class WizardRun
{
public:
    WizardRun(const QString &commandLine, const QString &standardInput)
        : m_application(std::make_unique<WizardApplication>())
    {
        m_application->SetStandardInputReader(
            [standardInput] { return std::optional<QString>(standardInput); });
        m_application->SetCommandLine(commandLine);
        m_application->ShowForm();
    }
    ~WizardRun()
    {
        if (Form())
            Form()->close();
    }
    WizardRun(const WizardRun &) = delete;
    WizardRun &operator=(const WizardRun &) = delete;

    auto *Form() const { return m_application->Form(); }
    zempagehost::Framework *Frame() const { return m_application->Framework(); }
    qint32 Shown() const { return Frame() ? Frame()->SelectedPage() : 0; }
    // Clicks a button of the wizard's frame; false when it is not there to click.
    bool Click(int button)
    {
        QPushButton *push = Frame() ? Frame()->Button(button) : nullptr;
        if (!push || push->isHidden() || !push->isEnabled())
            return false;
        QTest::mouseClick(push, Qt::LeftButton);
        return true;
    }

protected:
    std::unique_ptr<WizardApplication> m_application;
};

// The backup wizard (wizard 1), with the running save's figures to watch.
class BackupWizard : public WizardRun<zembackup::Application>
{
public:
    BackupWizard(const QString &commandLine, const QString &standardInput)
        : WizardRun(commandLine, standardInput)
    {
        QObject::connect(m_application->Data()->Database().get(),
                         &zemobjects::Database::BackupState, m_application.get(),
                         [this](zemobjects::ZEMBackupStateActionConstants action) {
                             if (action != zemobjects::zemBSRefresh || !m_onProgress)
                                 return;
                             // After the progress page has shown the new figures.
                             QTimer::singleShot(0, m_application.get(), [this] {
                                 if (m_onProgress)
                                     m_onProgress();
                             });
                         });
    }

    // Clicks the medium's row on the medium page; false when the page does not list it.
    bool ChooseMedium(const QString &name)
    {
        auto *list = Form()->pgcBackupMedia->docMedia->lvwMedia();
        const auto found = list->findItems(name, Qt::MatchExactly, 0);
        if (found.size() != 1)
            return false;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.front()).center());
        return Form()->pgcBackupMedia->SelectedMedium() != nullptr
               && Form()->pgcBackupMedia->SelectedMedium()->Name() == name;
    }
    // Runs each time the running save reported new figures.
    void OnProgress(std::function<void()> action) { m_onProgress = std::move(action); }

private:
    std::function<void()> m_onProgress;
};

// The maintenance wizard (wizard 4).
using MaintenanceWizard = WizardRun<zemmaintenance::Application>;

class DemoScenario : public zemsim::testing::SimulatorTest
{
protected:
    void SetUp() override
    {
        zemsim::testing::SimulatorTest::SetUp();
        std::vector<int> ports;
        for (int server = 0; server < int(zemdemo::DemoServers().size()); ++server)
            ports.push_back(Sim().Port(server));
        m_ports = ports;
        // As scripts/demo runs it: the local server is one of the demo's.
        qputenv("ZEM_DEFAULT_PORT", QByteArray::number(ports[size_t(zemdemo::LocalServerIndex)]));
        QString error;
        ASSERT_TRUE(zemdemo::WriteLandscape(LandscapeFile(), ports, error)) << error.toStdString();
    }

    void TearDown() override
    {
        if (m_application)
            m_application->HideForm();
        m_application.reset();
        SetTheApplication(nullptr);
        qunsetenv("ZEM_DEFAULT_PORT");
        zemsim::testing::SimulatorTest::TearDown();
    }

    static QString LandscapeFile() { return platform::testing::TestHome() + QStringLiteral("/Demo.zem"); }

    // The main window on the file, as the program opens it.
    frmZEM *Start(const QString &file = LandscapeFile())
    {
        m_application = std::make_unique<Application>();
        frmZEM *window = testing::StartMainWindow(*m_application, file);
        if (window) {
            window->showNormal();
            window->resize(1280, 800);
        }
        return window;
    }

    // The main window as the program opens it for a command line; nothing on standard input.
    frmZEM *StartWith(const QString &commandLine)
    {
        m_application = std::make_unique<Application>();
        m_application->SetStandardInputReader([] { return std::optional<QString>(); });
        InstallMainWindow();
        SetTheApplication(m_application.get());
        m_application->SetCommandLine(commandLine);
        m_application->ShowForm();
        frmZEM *window = testing::MainWindow();
        if (window) {
            window->showNormal();
            window->resize(1280, 800);
        }
        return window;
    }

    // Closes the window as the user does; true when it closed.
    bool Close(frmZEM *window)
    {
        const bool closed = window->close();
        if (closed)
            m_application.reset();
        return closed;
    }

    QString Instance(int server, const QString &name) const
    {
        return zemdemo::InstanceName(m_ports[size_t(server)], name);
    }

    // The folder below "My Folders" of that name, or the node at the top of the tree, clicked;
    // nullptr when there is none.
    static QTreeWidgetItem *OpenFolder(frmZEM *window, const QString &name)
    {
        QTreeWidget *tree = window->Tree();
        for (int top = 0; top < tree->topLevelItemCount(); ++top) {
            QTreeWidgetItem *node = tree->topLevelItem(top);
            for (int i = 0; node->text(0) != name && top == 0 && i < node->childCount(); ++i) {
                if (node->child(i)->text(0) == name)
                    node = node->child(i);
            }
            if (node->text(0) == name) {
                tree->setCurrentItem(node);
                window->NodeClick(node);
                return node;
            }
        }
        return nullptr;
    }

    // The instance's row of the list, clicked; nullptr when the list does not show it.
    static platform::controls::ListItem *ClickInstance(frmZEM *window, const QString &name)
    {
        auto *item = window->DatabaseList()->ListItems().Find(QStringLiteral("DB") + name);
        if (!item)
            return nullptr;
        window->DatabaseList()->setFocus();
        window->FocusSetType(3);
        window->DatabaseList()->setCurrentItem(item);
        window->DatabaseListItemClick(item);
        return item;
    }

    // The entry at the end of a path of menu texts from the menu bar, as the user reads them
    // (with their & marks, without the key beside them); nullptr when the path leads nowhere.
    static QAction *MenuEntry(frmZEM *window, const QStringList &path)
    {
        QList<QAction *> actions = window->menuBar()->actions();
        QAction *found = nullptr;
        for (const QString &text : path) {
            found = nullptr;
            for (QAction *action : actions) {
                if (action->text().section(u'\t', 0, 0) == text && action->isVisible()) {
                    found = action;
                    break;
                }
            }
            if (!found)
                return nullptr;
            if (found->menu()) {
                emit found->menu()->aboutToShow();
                actions = found->menu()->actions();
            }
        }
        return found;
    }

    // Chooses the entry when it is there and enabled; false otherwise.
    static bool Choose(frmZEM *window, const QStringList &path)
    {
        QAction *action = MenuEntry(window, path);
        if (!action || !action->isEnabled() || action->menu())
            return false;
        action->trigger();
        return true;
    }

    // Clicks the link of the shown page with that text; false when the page has none.
    static bool ClickLink(frmZEM *window, const QString &text)
    {
        zempages::Browser *browser = window->WebBrowser();
        if (browser->VisiblePane() < 0)
            return false;
        platform::html::HtmlView *view = browser->WBR(browser->VisiblePane());
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextCharFormat format = fragment.fragment().charFormat();
                if (format.isAnchor() && fragment.fragment().text().trimmed() == text) {
                    emit view->anchorClicked(QUrl(format.anchorHref()));
                    return true;
                }
            }
        }
        return false;
    }

    // The button of the main toolbar with that text (with its & mark); nullptr when none.
    static QAction *ToolbarButton(frmZEM *window, const QString &text)
    {
        for (QToolBar *bar : window->findChildren<QToolBar *>()) {
            for (QAction *action : bar->actions()) {
                if (action->text() == text || action->toolTip() == QString(text).remove(u'&'))
                    return action;
            }
        }
        return nullptr;
    }

    // The text of the page the window shows.
    static QString PageText(frmZEM *window)
    {
        zempages::Browser *browser = window->WebBrowser();
        const qint32 pane = browser->VisiblePane();
        return pane < 0 || !browser->isVisible() ? QString() : browser->WBR(pane)->toPlainText();
    }

    // Opens the folder, clicks the instance and connects it; false when any step fails.
    bool Connect(frmZEM *window, const QString &folder, const QString &name)
    {
        if (!OpenFolder(window, folder) || !ClickInstance(window, name)
            || !Choose(window, {QStringLiteral("&Instance"), QStringLiteral("C&onnect")}))
            return false;
        return WaitFor([&] { return window->Context().LibDB() != nullptr; });
    }

    // The state the instance list shows for the instance, in its column "State".
    static QString ListedState(frmZEM *window, const QString &name)
    {
        platform::controls::ListView *list = window->DatabaseList();
        auto *item = list->ListItems().Find(QStringLiteral("DB") + name);
        auto &columns = list->ColumnHeaders();
        for (int index = 1; item && index <= columns.Count(); ++index) {
            if (columns.Item(index).Text() == u"State")
                return index == 1 ? item->Text() : item->SubItems(index - 1);
        }
        return QString();
    }

    std::unique_ptr<Application> m_application;
    std::vector<int> m_ports;
};

// The configuration wizard (wizard 3), with the task's data to look at.
class ConfigurationWizard : public WizardRun<zemconfigurator::Application>
{
public:
    using WizardRun::WizardRun;
    zemconfigurator::WizardData *Data() const { return m_application->Data(); }
};

// Stands in for the program of the configuration wizard in the main window's program folder,
// and runs the wizard in this process as that program runs it.
class ConfigurationWizardStart
{
public:
    explicit ConfigurationWizardStart(Application &application)
    {
        application.SetProgramFolder(m_folder.path());
    }

    // Runs the user's command, which starts the program; the wizard on the command line and
    // the password line it was given, or nullptr when the command failed or nothing started.
    std::unique_ptr<ConfigurationWizard> Run(const std::function<bool()> &command)
    {
        QFile::remove(QDir(m_folder.path()).filePath(QStringLiteral("args.txt"))); // the last run's
        const zemconfigurator::testing::RecorderProgram started(m_folder.path(),
                                                                QStringLiteral("zemconfigurator"));
        if (!m_folder.isValid() || !command() || !started.WaitForRun()
            || !started.Input().endsWith(u'\n'))
            return nullptr;
        m_arguments = started.Arguments();
        return std::make_unique<ConfigurationWizard>(modZEM::CommandLineText(m_arguments),
                                                     started.Input().chopped(1));
    }
    // The last started program's value of an option such as "-configtype".
    QString Option(const QString &option) const
    {
        const qsizetype at = m_arguments.indexOf(option);
        return at >= 0 && at + 1 < m_arguments.size() ? m_arguments.at(at + 1) : QString();
    }
    const QStringList &Arguments() const { return m_arguments; }

private:
    QTemporaryDir m_folder;
    QStringList m_arguments;
};

// Hands every announcement of the wizards made while it lives to the main window, after the
// call that made it, as the session bus delivers them between the programs.
class WindowAnnouncements final : public platform::ipc::InstanceNotifier
{
public:
    // delivered (optional) counts the announcements the window has handled.
    explicit WindowAnnouncements(frmZEM *window, std::shared_ptr<int> delivered = {})
        : m_window(window)
        , m_delivered(std::move(delivered))
    {}
    void AnnounceInstalled(const QString &name, const QString &user,
                           const QString &password) override
    {
        Later([=](frmZEM &window) { window.DBInstalled(name, user, password); });
    }
    void AnnounceRefresh(const QString &name) override
    {
        Later([=](frmZEM &window) { window.DBRefresh(name); });
    }
    void AnnounceRegister(const QString &name, const QString &user,
                          const QString &password) override
    {
        Later([=](frmZEM &window) { window.DBRegister(name, user, password); });
    }
    void AnnouncePasswordChanged(const QString &name, const QString &user,
                                 const QString &password) override
    {
        Later([=](frmZEM &window) { window.DBPwdChanged(name, user, password); });
    }
    void AnnounceRefreshed(const QString &name) override
    {
        Later([=](frmZEM &window) { window.DBRefreshed(name); });
    }
    void AnnounceWizardClose(qint32 wizard) override
    {
        Later([=](frmZEM &window) { window.WizardClose(wizard); });
    }

private:
    void Later(std::function<void(frmZEM &)> call)
    {
        QPointer<frmZEM> window = m_window;
        QTimer::singleShot(0, [window, delivered = m_delivered, call = std::move(call)] {
            if (!window)
                return;
            call(*window);
            if (delivered)
                ++*delivered;
        });
    }

    QPointer<frmZEM> m_window;
    std::shared_ptr<int> m_delivered;
};

// While it lives, the wizards created announce to the main window.
class AnnouncingTo final
{
public:
    explicit AnnouncingTo(frmZEM *window)
    {
        QPointer<frmZEM> target(window);
        platform::ipc::SetInstanceNotifierFactory([target, delivered = m_delivered] {
            return std::make_unique<WindowAnnouncements>(target.data(), delivered);
        });
    }
    ~AnnouncingTo() { platform::ipc::SetInstanceNotifierFactory({}); }
    AnnouncingTo(const AnnouncingTo &) = delete;
    AnnouncingTo &operator=(const AnnouncingTo &) = delete;

    // How many announcements the window has handled so far.
    int Delivered() const { return *m_delivered; }

private:
    std::shared_ptr<int> m_delivered = std::make_shared<int>(0);
};

// The user's answers to message boxes: a box with that prompt gets the answer once ready()
// holds (the user reads it late), every other box its default button. All are recorded.
class LateAnswer final : public platform::win::DialogService
{
public:
    LateAnswer(QString prompt, int answer, std::function<bool()> ready)
        : m_prompt(std::move(prompt))
        , m_answer(answer)
        , m_ready(std::move(ready))
        , m_previous(platform::win::Dialogs())
    {
        platform::win::SetDialogService(this);
    }
    ~LateAnswer() override { platform::win::SetDialogService(m_previous); }
    LateAnswer(const LateAnswer &) = delete;
    LateAnswer &operator=(const LateAnswer &) = delete;

    int MsgBox(const QString &prompt, int buttons, const QString &title) override
    {
        calls.push_back({prompt, buttons, title});
        if (prompt != m_prompt)
            return platform::win::DefaultButtonResult(buttons);
        ready = WaitFor(m_ready);
        return m_answer;
    }

    std::vector<platform::win::MsgBoxCall> calls;
    bool ready = false;

private:
    QString m_prompt;
    int m_answer;
    std::function<bool()> m_ready;
    platform::win::DialogService *m_previous = nullptr;
};

} // namespace zemclient::e2e
