/*
 * Displays the properties of one node of the folder tree and lets the user change a folder's
 * automatic connection. ShowProperties runs the dialog modally after Prepare has stored the
 * configuration and called LoadGeneral. That method sorts the node by its key: the root and
 * ordinary folders are looked up in the settings tree and counted recursively, while the special
 * nodes get fixed names and totals. m_folder links loading and saving, since SaveGeneral writes
 * the flag to it on OK and does nothing when it is empty.
 */
#include "client/app/frmFolderProperties.h"

#include "assets/Resource.h"
#include "assets/ResourceConstants.h"
#include "client/app/DialogParts_p.h"
#include "common/clsHourglass.h"
#include "settings/Configuration.h"
#include "settings/Items.h"
#include "settings/Node.h"
#include "settings/Nodes.h"
#include "settings/Servers.h"
#include "settings/Tree.h"
#include "views/core/modGlobal.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace zemclient {

namespace {
const QString Caption = QStringLiteral("Folder Properties");
const QString GeneralTab = QStringLiteral("&General");
const QString OKText = QStringLiteral("OK");
const QString CancelText = QStringLiteral("&Cancel");
const QString FolderType = QStringLiteral("Folder");
const QString SpecialFolderType = QStringLiteral("Special Folder");
const QString RootLocation = QStringLiteral("My Folders");
const QString ServersName = QStringLiteral("Servers");
const QString HotStandbysName = QStringLiteral("Hot-Standbys");
const QString AllName = QStringLiteral("All");
const QString InstancesText = QStringLiteral(" Instances");
const QString InstancesSeparator = QStringLiteral(" Instances, ");
const QString FoldersText = QStringLiteral(" Folders");
const QString ServersText = QStringLiteral(" Servers");
const QString HotStandbyInstancesText = QStringLiteral(" Hot Standby Instances");
constexpr int FieldWidth = 300;

// NodeOther makes LoadGeneral stop early. NodeRoot and NodeFolder take its folder branch, the
// remaining kinds its special branch.
enum NodeKind { NodeOther = 0, NodeRoot = 1, NodeFolder = 2, NodeServers = 3, NodeHotStandbys = 5,
                NodeAll = 7 };

// The kinds of the tree's folder nodes by key; server and hot-standby system nodes have other
// dialogs.
NodeKind KindOfKey(const QString &key)
{
    if (key == QStringLiteral("/*"))
        return NodeRoot;
    if (key.startsWith(QStringLiteral("/*")))
        return NodeFolder;
    if (key.startsWith(QStringLiteral("SER")))
        return NodeServers;
    if (key.startsWith(QStringLiteral("HSS")))
        return NodeHotStandbys;
    if (key.startsWith(QStringLiteral("ALL")))
        return NodeAll;
    return NodeOther;
}
} // namespace

frmFolderProperties::frmFolderProperties(QWidget *parent)
    : QDialog(parent, dialogparts::FixedDialogFlags)
{
    setWindowTitle(Caption);
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget;
    tabs->addTab(page, GeneralTab);
    imgGFolder = new QLabel(page);
    imgGFolder->setFixedSize(32, 32);
    txtGName = dialogparts::ReadOnlyField(page, FieldWidth, QStringLiteral("<Name>"));
    txtGType = dialogparts::ReadOnlyField(page, FieldWidth, QStringLiteral("<Type>"));
    txtGLocation = dialogparts::ReadOnlyField(page, FieldWidth, QStringLiteral("<Location>"));
    txtGContains = dialogparts::ReadOnlyField(page, FieldWidth, QStringLiteral("<Contains>"));
    chkGAutoConnect = new QCheckBox(QStringLiteral("Autoconnect"), page);
    chkGSync = new QCheckBox(QStringLiteral("Sync"), page);
    chkGSync->hide();

    auto *form = new QFormLayout;
    // The icon takes the place of a row label, so it stands to the left of the name.
    form->addRow(imgGFolder, txtGName);
    form->addRow(QStringLiteral("Type:"), txtGType);
    form->addRow(QStringLiteral("Location:"), txtGLocation);
    form->addRow(QStringLiteral("Contains:"), txtGContains);
    auto *flags = new QHBoxLayout;
    flags->addWidget(chkGAutoConnect);
    flags->addWidget(chkGSync);
    flags->addStretch();
    form->addRow(QStringLiteral("Attributes:"), flags);
    page->setLayout(form);

    cmdOK = new QPushButton(OKText, this);
    cmdCancel = new QPushButton(CancelText, this);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(tabs);
    layout->addLayout(dialogparts::ButtonRow(cmdOK, cmdCancel));

    // The flag is saved before the dialog closes. Cancel and Esc bypass this handler, so a changed
    // tick is then dropped.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        SaveGeneral();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reports nothing back: a change confirmed with OK goes straight into the folder object. The
// dialog shares ownership of the configuration while it is open.
void frmFolderProperties::ShowProperties(const QTreeWidgetItem *node,
                                         std::shared_ptr<zemsettings::Configuration> configuration,
                                         QWidget *owner)
{
    zemcommon::clsHourglass &hourglass = zemcommon::Hourglass();
    hourglass.Show();
    frmFolderProperties dialog(owner);
    dialog.Prepare(node, std::move(configuration));
    hourglass.Hide();
    hourglass.Break();
    dialog.exec();
    hourglass.Continue();
}

void frmFolderProperties::Prepare(const QTreeWidgetItem *node,
                                  std::shared_ptr<zemsettings::Configuration> configuration)
{
    m_configuration = std::move(configuration);
    // Forgets the folder of an earlier call. LoadGeneral can return before it sets a new one, and
    // OK would then write the flag to the old folder.
    m_folder.reset();
    LoadGeneral(node);
}

// Goes down depth first and adds to both counters without clearing them, so the caller must start
// them at 0. Example: a folder with 1 instance and a subfolder A, where A holds 2 instances and a
// subfolder B with 3, gives 1 + 2 + 3 = 6 instances and 1 + 1 = 2 folders.
void frmFolderProperties::CountContents(zemsettings::Node &node, qint32 &instances,
                                        qint32 &folders)
{
    // Only collections that exist are read, so that counting adds nothing to the document.
    if (node.HasItems())
        instances += node.Items()->Count();
    if (!node.HasNodes())
        return;
    const auto children = node.Nodes();
    folders += children->Count();
    // Item numbers its entries from 1, so the last child is at Count().
    for (qint32 i = 1; i <= children->Count(); ++i)
        CountContents(*children->Item(i), instances, folders);
}

void frmFolderProperties::LoadGeneral(const QTreeWidgetItem *node)
{
    // Without a node or a configuration, or with a key of no known kind below, the page keeps its
    // initial texts and m_folder stays empty, so OK just closes the dialog.
    if (!node || !m_configuration)
        return;
    const QString key = node->data(0, Qt::UserRole).toString();
    const NodeKind kind = KindOfKey(key);
    if (kind == NodeOther)
        return;
    int image = zemassets::zemResImg32Folder;
    if (kind == NodeRoot || kind == NodeFolder) {
        // The lookup may find no folder. The name still comes from the tree node, but the location
        // is blank, both counts are 0 and the check box is locked.
        m_folder = m_configuration->Tree()->GetNodeByPath(key);
        txtGName->setText(node->text(0));
        txtGType->setText(FolderType);
        txtGLocation->setText(kind == NodeRoot || !m_folder
                                  ? QString()
                                  : RootLocation + m_folder->Path().mid(2));
        qint32 instances = 0;
        qint32 folders = 0;
        if (m_folder)
            CountContents(*m_folder, instances, folders);
        txtGContains->setText(QString::number(instances) + InstancesSeparator
                              + QString::number(folders) + FoldersText);
        chkGAutoConnect->setChecked(m_folder && m_folder->AutoConnect());
        chkGAutoConnect->setEnabled(m_folder != nullptr);
    } else {
        // Special nodes have no settings folder behind them, so m_folder stays empty and the
        // automatic connection is cleared and locked.
        txtGType->setText(SpecialFolderType);
        txtGLocation->clear();
        chkGAutoConnect->setChecked(false);
        chkGAutoConnect->setEnabled(false);
        // This total covers the configuration as a whole, not the entries below the node; the
        // servers and "All" texts both use it.
        const QString instances = QString::number(m_configuration->CountDatabase());
        if (kind == NodeServers) {
            image = zemassets::zemResImg32Servers;
            txtGName->setText(ServersName);
            txtGContains->setText(instances + InstancesSeparator
                                  + QString::number(m_configuration->Servers()->Count())
                                  + ServersText);
        } else if (kind == NodeHotStandbys) {
            image = zemassets::zemResImg32HSSNodes;
            txtGName->setText(HotStandbysName);
            // Counts the direct children of the tree widget's node, not entries of the
            // configuration, so the figure is right only when the tree is already filled.
            txtGContains->setText(QString::number(node->childCount()) + HotStandbyInstancesText);
        } else {
            // NodeAll is the one kind left here, as NodeOther returned near the top.
            image = zemassets::zemResImg32Databases;
            txtGName->setText(AllName);
            txtGContains->setText(instances + InstancesText);
        }
    }
    chkGSync->hide();
    if (zemassets::Resource *resource = zemviews::modGlobal::Resource())
        imgGFolder->setPixmap(resource->Image32(image));
}

void frmFolderProperties::SaveGeneral()
{
    if (m_folder)
        m_folder->SetAutoConnect(chkGAutoConnect->isChecked());
}

} // namespace zemclient
