// The folder properties of the tree's folder nodes.

#include "client/app/frmFolderProperties.h"

#include "client/app/AppTesting_p.h"
#include "settings/Databases.h"
#include "settings/Items.h"
#include "settings/Node.h"
#include "settings/Nodes.h"
#include "settings/Server.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>

#include <memory>

namespace zemclient {
namespace {

// A tree node as the main window keeps it: the key in the user role of column 0.
std::unique_ptr<QTreeWidgetItem> TreeNode(const QString &key, const QString &text)
{
    // The node belongs to the caller and is in no tree widget. The dialog gets a bare pointer to
    // it, so the tests keep it alive for as long as the dialog.
    auto node = std::make_unique<QTreeWidgetItem>();
    node->setText(0, text);
    node->setData(0, Qt::UserRole, key);
    return node;
}

// Builds a new document for each test and keeps the two nodes the tests look at afterwards, so
// that what a dialog stored can be checked on the settings themselves.
class FolderPropertiesTest : public ::testing::Test
{
protected:
    // My Folders / Sales (2 entries) / Sales / Europe (1 entry) and My Folders / Test;
    // three registered instances on two servers.
    void SetUp() override
    {
        document.Clear();
        const auto configuration = document.Configuration();
        const auto root = configuration->Tree()->Node();
        root->SetName(QStringLiteral("My Folders"));
        sales = root->Nodes()->Add(QStringLiteral("Sales"));
        sales->Items()->Add(QStringLiteral("dbhost:ERP"));
        sales->Items()->Add(QStringLiteral("dbhost:CRM"));
        europe = sales->Nodes()->Add(QStringLiteral("Europe"));
        europe->Items()->Add(QStringLiteral("dbhost2:EU"));
        root->Nodes()->Add(QStringLiteral("Test"));
        // The folders hold only the names of instances; registering them is a separate step. The
        // special folders "SER" and "ALL" are expected to count three instances, on the servers
        // dbhost and dbhost2.
        for (const QString &name : {QStringLiteral("dbhost:ERP"), QStringLiteral("dbhost:CRM"),
                                    QStringLiteral("dbhost2:EU")})
            configuration->AddDatabase(name);
    }

    zemsettings::Document document;
    std::shared_ptr<zemsettings::Node> sales;
    std::shared_ptr<zemsettings::Node> europe;
};

TEST_F(FolderPropertiesTest, FoldersShowTheirPlaceAndContentsAtEveryDepth)
{
    struct Case
    {
        QString key, name, type, location, contains;
    };
    // The counts go down through all levels but leave out the folder itself. Sales has two entries
    // of its own and one in Europe, hence 3 instances and 1 folder. The root adds Sales and Test
    // to Europe, hence 3 folders. The location is the path of the parent, so it is empty for the
    // root.
    const Case cases[] = {
        {QStringLiteral("/*"), QStringLiteral("My Folders"), QStringLiteral("Folder"), QString(),
         QStringLiteral("3 Instances, 3 Folders")},
        {QStringLiteral("/*/Sales"), QStringLiteral("Sales"), QStringLiteral("Folder"),
         QStringLiteral("My Folders"), QStringLiteral("3 Instances, 1 Folders")},
        {QStringLiteral("/*/Sales/Europe"), QStringLiteral("Europe"), QStringLiteral("Folder"),
         QStringLiteral("My Folders/Sales"), QStringLiteral("1 Instances, 0 Folders")},
        {QStringLiteral("SER"), QStringLiteral("Servers"), QStringLiteral("Special Folder"),
         QString(), QStringLiteral("3 Instances, 2 Servers")},
        {QStringLiteral("ALL"), QStringLiteral("All"), QStringLiteral("Special Folder"), QString(),
         QStringLiteral("3 Instances")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        const auto node = TreeNode(c.key, c.name);
        frmFolderProperties dialog;
        dialog.Prepare(node.get(), document.Configuration());
        EXPECT_EQ(dialog.txtGName->text(), c.name);
        EXPECT_EQ(dialog.txtGType->text(), c.type);
        EXPECT_EQ(dialog.txtGLocation->text(), c.location);
        EXPECT_EQ(dialog.txtGContains->text(), c.contains);
        // Only the user's own folders, whose keys begin with "/", can connect automatically; for
        // the special folders the box is disabled.
        EXPECT_EQ(dialog.chkGAutoConnect->isEnabled(), c.key.startsWith(u'/'));
        // The dialog is never shown, so isVisible would be false for every widget. isVisibleTo
        // tells whether the box would appear together with the dialog.
        EXPECT_FALSE(dialog.chkGSync->isVisibleTo(&dialog));
    }

    const auto standbys = TreeNode(QStringLiteral("HSS"), QStringLiteral("Hot-Standbys"));
    // The standbys are counted from the children of the tree node, not from the document. The
    // parent node owns the two children and deletes them.
    standbys->addChild(new QTreeWidgetItem);
    standbys->addChild(new QTreeWidgetItem);
    frmFolderProperties dialog;
    dialog.Prepare(standbys.get(), document.Configuration());
    EXPECT_EQ(dialog.txtGContains->text(), QStringLiteral("2 Hot Standby Instances"));

    const auto server = TreeNode(QStringLiteral("SRVDBHOST"), QStringLiteral("dbhost"));
    frmFolderProperties other;
    other.Prepare(server.get(), document.Configuration());
    // The key of a server is no folder key, so Prepare leaves the placeholder in the name field.
    EXPECT_EQ(other.txtGName->text(), QStringLiteral("<Name>")) << "not a folder";
}

TEST_F(FolderPropertiesTest, OKStoresTheAutoconnectOfAFolderOnly)
{
    const auto node = TreeNode(QStringLiteral("/*/Sales/Europe"), QStringLiteral("Europe"));
    {
        frmFolderProperties dialog;
        dialog.Prepare(node.get(), document.Configuration());
        EXPECT_FALSE(dialog.chkGAutoConnect->isChecked());
        // The box is changed before Cancel, as otherwise the check after this block could not tell
        // a discarded change from no change.
        dialog.chkGAutoConnect->setChecked(true);
        dialog.cmdCancel->click();
    }
    EXPECT_FALSE(europe->AutoConnect()) << "Cancel stores nothing";
    {
        frmFolderProperties dialog;
        dialog.Prepare(node.get(), document.Configuration());
        dialog.chkGAutoConnect->setChecked(true);
        dialog.cmdOK->click();
    }
    EXPECT_TRUE(europe->AutoConnect());
    // The setting belongs to the one folder and is not passed up to its parent.
    EXPECT_FALSE(sales->AutoConnect());
    // A second dialog on the same node has to read the stored value back from the document.
    frmFolderProperties reopened;
    reopened.Prepare(node.get(), document.Configuration());
    EXPECT_TRUE(reopened.chkGAutoConnect->isChecked());
}

} // namespace
} // namespace zemclient
