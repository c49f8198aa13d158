// The main window as the application's main form.

#include "client/app/Application.h"
#include "client/app/MainForm.h"
#include "client/mainwindow/frmZEM.h"
#include "settings/Document.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace zemclient {

namespace {

class MainWindowForm final : public MainForm
{
public:
    explicit MainWindowForm(Application &application)
        : m_window(std::make_unique<frmZEM>(application))
    {
        // The desktop session ends: the default settings file keeps its changes, then the
        // window closes without questions and without clean-up.
        m_connection = QObject::connect(qApp, &QGuiApplication::commitDataRequest, m_window.get(),
                                        [this](QSessionManager &) { SessionEnds(); },
                                        Qt::DirectConnection);
    }
    ~MainWindowForm() override
    {
        QObject::disconnect(m_connection);
        // Closed from an event delivered while one of its roads waits for a reply: the road is
        // still running on the window, which goes once it has returned.
        if (m_window->Waiting())
            m_window.release()->DeleteWhenWaitsEnd();
    }

    void Show() override { m_window->show(); }
    void Start() override { m_window->Start(); }
    void SetCaption(const QString &caption) override { m_window->setWindowTitle(caption); }
    QString Caption() const override { return m_window->windowTitle(); }
    bool IsVisible() const override { return m_window->isVisible() && !m_window->CleanedUp(); }
    QWidget *Window() const override { return m_window.get(); }
    void Unload() override
    {
        // Closed by the application: the default file is saved as on closing, nothing is asked.
        SaveDefaultDocument();
        m_window->CleanUpAll();
        m_window->close();
    }

    void SessionEnds() { m_window->SessionEnd(); }

private:
    void SaveDefaultDocument() { m_window->SaveDefaultDocument(); }

    std::unique_ptr<frmZEM> m_window;
    QMetaObject::Connection m_connection;
};

} // namespace

void InstallMainWindow()
{
    Application::SetMainFormFactory(
        [](Application &application) { return std::make_unique<MainWindowForm>(application); });
}

} // namespace zemclient
