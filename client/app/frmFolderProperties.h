#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

namespace zemsettings {
class Configuration;
class Node;
} // namespace zemsettings

namespace zemclient {

// What a node of the main window's folder tree contains, and the automatic connection of a
// folder. The tree node gives its key ("/*", "/*/A", "SER", "HSS", "ALL") and its text.
class frmFolderProperties final : public QDialog
{
    Q_OBJECT

public:
    explicit frmFolderProperties(QWidget *parent = nullptr);

    // Shows the node modally over owner.
    static void ShowProperties(const QTreeWidgetItem *node,
                               std::shared_ptr<zemsettings::Configuration> configuration,
                               QWidget *owner = nullptr);
    // Fills the page for the node; the dialog is not shown.
    void Prepare(const QTreeWidgetItem *node,
                 std::shared_ptr<zemsettings::Configuration> configuration);
    // Instances and folders below a folder, at every depth; the folder itself is not counted.
    static void CountContents(zemsettings::Node &node, qint32 &instances, qint32 &folders);

    QLabel *imgGFolder = nullptr;
    QLineEdit *txtGName = nullptr;
    QLineEdit *txtGType = nullptr;
    QLineEdit *txtGLocation = nullptr;
    QLineEdit *txtGContains = nullptr;
    QCheckBox *chkGAutoConnect = nullptr;
    QCheckBox *chkGSync = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    void LoadGeneral(const QTreeWidgetItem *node);
    void SaveGeneral();

    std::shared_ptr<zemsettings::Configuration> m_configuration;
    // The folder whose flag OK writes; none for the special folders.
    std::shared_ptr<zemsettings::Node> m_folder;
};

} // namespace zemclient
