#pragma once

#include <QDialog>

#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace platform::controls {
class ListItem;
class ListView;
} // namespace platform::controls
namespace zemlabel {
class Label;
}
namespace zempagehost {
class Framework;
}
namespace zemsettings {
class Configuration;
class Server;
} // namespace zemsettings

namespace zemclient {

// What the add-instance dialog changes in the main window besides the settings. Implemented by
// the main window; every call takes a registered server of the settings.
class RegisterTarget
{
public:
    virtual ~RegisterTarget() = default;
    // A server new to the settings gets its tree node.
    virtual void ServerAdd(zemsettings::Server *server) = 0;
    // The server's instances in the tree follow the settings again.
    virtual void TreeSetServer(zemsettings::Server *server) = 0;
    virtual void Tree2Combo() = 0;
    virtual void ServerSelect(zemsettings::Server *server) = 0;
};

// Lists the instances (7.1 and later) of the servers the user names, each with a check mark,
// and registers the checked ones in the settings on OK. Keeps the ten servers used last in
// the settings, whichever way the dialog closes.
class frmRegister final : public QDialog
{
    Q_OBJECT

public:
    explicit frmRegister(QWidget *parent = nullptr);
    ~frmRegister() override;

    // Shows the dialog modally over owner; target may be null (no window to update).
    static void ShowModal(std::shared_ptr<zemsettings::Configuration> configuration,
                          RegisterTarget *target, QWidget *owner = nullptr);
    // Loads the form for the settings; the dialog is not shown.
    void Prepare(std::shared_ptr<zemsettings::Configuration> configuration,
                 RegisterTarget *target);
    // What Add does for the server and port texts typed.
    void AddServer();

    zempagehost::Framework *frwRegister = nullptr;
    QWidget *fraRegister = nullptr;
    zemlabel::Label *lblSelect = nullptr;
    QComboBox *comServer = nullptr;
    QLineEdit *txtPort = nullptr;
    QPushButton *cmdAdd = nullptr;
    platform::controls::ListView *lvwRegister = nullptr;
    QToolBar *tbrSelect = nullptr;
    QAction *btnProperties = nullptr;
    QAction *btnSelectAll = nullptr;
    QAction *btnUnselectAll = nullptr;
    QAction *btnClear = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void InitSelectPage();
    void UpdateOKState();
    void UpdateServerActions();
    bool EnumerateServer(const QString &host, qint32 port);
    bool IsListed(const QString &name) const;
    void RememberServer(const QString &host);
    void lvwRegister_ItemCheck(platform::controls::ListItem *item);
    void CheckAll(bool state);
    void RegisterChecked();
    void ShowServerProperties();
    void Unload();

    std::shared_ptr<zemsettings::Configuration> m_configuration;
    RegisterTarget *m_target = nullptr;
    bool m_prepared = false;
    bool m_unloaded = false;
    // Set while the check rules change marks themselves.
    bool m_applyingChecks = false;
};

} // namespace zemclient
