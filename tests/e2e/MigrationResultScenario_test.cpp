// The main window on what the settings update tool made of an older release's export: it opens
// on the folder the export marks selected, with that folder's instances under the list's column
// headers, and a folder click alone leaves nothing to save.

#include "client/mainwindow/ConnectTesting_p.h"
#include "client/mainwindow/modCmdInit.h"
#include "platform/controls/ListView.h"
#include "platform/win/MsgBox.h"
#include "tools/migrate/MigrateTesting_p.h"
#include "tools/migrate/modMain.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

namespace zemmigrate {
namespace {

namespace pw = platform::win;

class MigrationResultTest : public zemclient::testing::WindowTest
{
protected:
    const char *Profile() const override { return zemclient::testing::DefaultProfile; }

    // An export with two instances and three folders, the nested one marked selected.
    QString ExportText() const
    {
        const QString branch = QStringLiteral(
            "HKEY_CURRENT_USER\\Software\\Varn\\Varn Quillon\\Applications\\Zemwork");
        QString text = QStringLiteral("REGEDIT4\r\n\r\n");
        const auto section = [&](const QString &below, const QString &values) {
            text += u'[' + branch + (below.isEmpty() ? QString() : u'\\' + below)
                    + QStringLiteral("]\r\n") + values + QStringLiteral("\r\n");
        };
        section(QString(), QString());
        for (const char *name : {"PRODDB", "HR"})
            section(QStringLiteral("Databases\\") + QLatin1StringView(name),
                    QStringLiteral("\"Name\"=\"%1\"\r\n\"Server\"=\"dbhost01\"\r\n"
                                   "\"Username\"=\"dbm\"\r\n\"Password\"=\"dbm\"\r\n")
                        .arg(QLatin1StringView(name)));
        section(QStringLiteral("Tree"),
                QStringLiteral("\"Expanded\"=dword:ffffffff\r\n\"Selected\"=dword:00000000\r\n"));
        section(QStringLiteral("Tree\\Production"),
                QStringLiteral("\"Expanded\"=dword:ffffffff\r\n\"Selected\"=dword:00000000\r\n"
                               "\"DB1\"=\"PRODDB\"\r\n"));
        section(QStringLiteral("Tree\\Production\\East"),
                QStringLiteral("\"Expanded\"=dword:00000000\r\n\"Selected\"=dword:ffffffff\r\n"
                               "\"DB1\"=\"HR\"\r\n\"DB2\"=\"PRODDB\"\r\n"));
        section(QStringLiteral("Tree\\Test"), QStringLiteral("\"DB1\"=\"HR\"\r\n"));
        return text;
    }

    // Migrates the export as the user does (Yes: the default file) and opens the main window on
    // the result as the program opens it, without clicking anything.
    zemclient::frmZEM *MigrateAndOpen()
    {
        const QString exportFile = testing::HomeFile(QStringLiteral("from-windows.reg"));
        testing::WriteBytes(exportFile, ExportText().toLatin1());
        const QString target = platform::testing::TestHome()
                               + QStringLiteral("/.config/Quenz/ZEM/Default.zem");
        QFile::remove(target);
        {
            pw::ScriptedDialogs dialogs;
            dialogs.Answer(pw::vbYes);
            qputenv("ZEM_REGISTRY_EXPORT", QFile::encodeName(exportFile));
            modMain::Main();
            qunsetenv("ZEM_REGISTRY_EXPORT");
        }
        if (!QFile::exists(target))
            return nullptr;
        m_application = std::make_unique<zemclient::Application>();
        return zemclient::testing::StartMainWindow(*m_application, target);
    }

    static QStringList Rows(zemclient::frmZEM *window)
    {
        QStringList rows;
        auto &items = window->DatabaseList()->ListItems();
        for (int index = 1; index <= items.Count(); ++index)
            rows << items.Item(index).Text();
        return rows;
    }
};

TEST_F(MigrationResultTest, TheWindowOpensOnTheSelectedFolderWithItsInstancesUnderTheHeaders)
{
    zemclient::frmZEM *window = MigrateAndOpen();
    ASSERT_NE(window, nullptr);
    QTreeWidgetItem *shown = window->Tree()->currentItem();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(0), QStringLiteral("East"));
    EXPECT_TRUE(shown->parent() && shown->parent()->isExpanded());
    EXPECT_EQ(Rows(window), (QStringList{"dbhost01:HR", "dbhost01:PRODDB"}));
    // The export names no list style: the list is in details, with its column headers.
    EXPECT_EQ(window->DatabaseList()->View(), 3);
    QHeaderView *header = window->DatabaseList()->header();
    EXPECT_FALSE(header->isHidden());
    ASSERT_GT(header->count(), 1);
    EXPECT_EQ(window->DatabaseList()->headerText(0), QStringLiteral("Name"));
    EXPECT_GT(header->sectionSize(0), 0);
    EXPECT_GT(header->length(), 0);
}

TEST_F(MigrationResultTest, AFolderClickAloneLeavesNothingToSaveAtExit)
{
    zemclient::frmZEM *window = MigrateAndOpen();
    ASSERT_NE(window, nullptr);
    QTreeWidgetItem *test = window->Tree()->topLevelItem(0)->child(1);
    ASSERT_TRUE(test && test->text(0) == u"Test");
    window->Tree()->setCurrentItem(test);
    window->NodeClick(test);
    EXPECT_EQ(Rows(window), QStringList{"dbhost01:HR"});
    pw::ScriptedDialogs dialogs;
    window->Command(zemclient::modCmdInit::KeyExit);
    for (const auto &call : dialogs.Calls())
        ADD_FAILURE() << call.title.toStdString() << ": " << call.prompt.toStdString();
    EXPECT_FALSE(window->isVisible()); // closed, nothing asked
}

} // namespace
} // namespace zemmigrate
