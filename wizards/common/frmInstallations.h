#pragma once

#include <QDialog>

#include <memory>

class QPushButton;

namespace platform::controls {
class ListView;
}
namespace zemobjects {
class Server;
}

namespace zemwizcommon {

// Lets the user choose one of the software installations of a server, from a release on.
class frmInstallations final : public QDialog
{
    Q_OBJECT

public:
    explicit frmInstallations(QWidget *parent = nullptr);
    ~frmInstallations() override;

    // Lists the installations of sServer from lMinVersion (a Version::Number) on and lets the
    // user choose; true with the chosen version text and path. A failed enumeration shows
    // the server's error and gives false without showing the list.
    bool GetInstallation(const QString &sServer, qint32 lMinVersion, QString &sVersion,
                         QString &sInstPath);
    // The steps before the dialog is shown: caption, enumeration and rows; false when the
    // enumeration failed (its error is shown).
    bool Fill(const QString &sServer, qint32 lMinVersion);

    // Created on first use.
    std::shared_ptr<zemobjects::Server> Server();
    platform::controls::ListView *lvwInstallations() const { return m_list; }
    QPushButton *cmdOK() const { return m_cmdOK; }
    QPushButton *cmdCancel() const { return m_cmdCancel; }

private:
    void cmdOK_Click();

    platform::controls::ListView *m_list = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    std::shared_ptr<zemobjects::Server> m_server;
    bool m_cancel = true;
    bool m_mouseDownOnRow = false;
    QString m_version;
    QString m_instPath;
};

} // namespace zemwizcommon
