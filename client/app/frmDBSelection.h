#pragma once

#include <QDialog>

#include <memory>

class QPushButton;

namespace platform::controls {
class ListItem;
class ListView;
} // namespace platform::controls

namespace zemobjects {
class Server;
}

namespace zemclient {

// Lists the instances installed on one server (releases above 7.0) and lets the user pick one.
// OK stays disabled while the list is empty.
class frmDBSelection final : public QDialog
{
    Q_OBJECT

public:
    explicit frmDBSelection(QWidget *parent = nullptr);
    ~frmDBSelection() override;

    // sServer: "host[:port]", empty for the local server. True when a choice was confirmed.
    bool GetDatabase(const QString &sServer, QString &sDatabase);
    // Fills the list from the server without showing the dialog; false (error shown) when the
    // server could not be asked.
    bool Fill(const QString &sServer);
    bool ItemExists(const QString &key) const;
    QString SelectedName() const { return m_selectedName; }

    platform::controls::ListView *lvwDatabases = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void lvwDatabases_ItemClick(platform::controls::ListItem *item);
    void lvwDatabases_MouseDown(int button, int shift, double x, double y);
    void lvwDatabases_DblClick();
    void cmdOK_Click();
    void cmdCancel_Click();

    std::shared_ptr<zemobjects::Server> m_server;
    bool m_cancelled = true;
    bool m_pressOnItem = false;
    QString m_selectedName;
};

} // namespace zemclient
