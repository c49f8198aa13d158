#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zemsettings {
class Servers;
}

namespace zemclient {

// The installation data of a server as its administration server reports it, and the comment
// and automatic connection and synchronisation flags of a registered server.
class frmServerProperties final : public QDialog
{
    Q_OBJECT

public:
    explicit frmServerProperties(QWidget *parent = nullptr);

    // Shows the server ("host[:port]") modally; servers are the registered ones (may be null).
    static void ShowProperties(const QString &servername,
                               std::shared_ptr<zemsettings::Servers> servers,
                               QWidget *owner = nullptr);
    // Reads the server and fills the page; the dialog is not shown.
    void Prepare(const QString &servername, std::shared_ptr<zemsettings::Servers> servers);

    QLabel *imgGServer = nullptr;
    QLineEdit *txtGName = nullptr;
    QLineEdit *txtGVersion = nullptr;
    QLineEdit *txtGBuild = nullptr;
    QLineEdit *txtGPath = nullptr;
    QLineEdit *txtGType = nullptr;
    QLineEdit *txtGLocation = nullptr;
    QLineEdit *txtGContains = nullptr;
    QLineEdit *txtGComment = nullptr;
    QCheckBox *chkGAutoConnect = nullptr;
    QCheckBox *chkGAutoSync = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SaveGeneral();

    QString m_servername;
    std::shared_ptr<zemsettings::Servers> m_servers;
    // Only what was read from a registered server is written back.
    bool m_loaded = false;
};

} // namespace zemclient
