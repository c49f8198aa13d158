#include "tools/launcher/frmPeloxlink.h"

#include "platform/win/MsgBox.h"
#include "tools/launcher/LauncherTesting_p.h"
#include "tools/launcher/frmConnect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace zemlauncher {
namespace {

namespace lt = zemlauncher::testing;

// The launcher over a machine hive that registers a main program and an analyzer; starts are
// recorded, and each connect dialog is answered by the test's hand.
class frmPeloxlinkTest : public ::testing::Test
{
protected:
    frmPeloxlinkTest()
    {
        const QString root = m_folder.path();
        lt::MakeToolFile(root + QStringLiteral("/main/zemclient"), QStringLiteral("7.6.0.1"));
        lt::MakeToolFile(root + QStringLiteral("/inst/bin/zemanalyzer"), QStringLiteral("7.6.0.25"));
        lt::WriteMachineHive(root + QStringLiteral("/machine.reg"), QString(), {root + QStringLiteral("/inst")},
                             {QStringLiteral("zemclient.Application=") + root + QStringLiteral("/main/zemclient")});
        qputenv("ZEM_MACHINE_HIVE", (root + QStringLiteral("/machine.reg")).toLocal8Bit());
        form.SetStarter([this](const ToolCommand &command, QString &) {
            starts.push_back(command);
            return true;
        });
    }
    ~frmPeloxlinkTest() override { qunsetenv("ZEM_MACHINE_HIVE"); }

    void Load()
    {
        form.Load(m_folder.path());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    QPoint RowCentre(int row)
    {
        return form.lvwPrograms->visualItemRect(form.lvwPrograms->topLevelItem(row)).center();
    }
    // Answers the next connect dialog: act on it, then OK.
    void WhenDialog(std::function<void(frmConnect &)> act, bool ok = true)
    {
        QTimer::singleShot(0, &form, [act, ok] {
            auto *dialog = qobject_cast<frmConnect *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
            (ok ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
    }

    QTemporaryDir m_folder;
    frmPeloxlink form;
    std::vector<ToolCommand> starts;
};

TEST_F(frmPeloxlinkTest, TheListShowsTheMainProgramAndNothingStartsBeforeARowIsPicked)
{
    Load();
    ASSERT_EQ(form.lvwPrograms->topLevelItemCount(), 2);
    const QTreeWidgetItem *main = form.lvwPrograms->topLevelItem(0);
    EXPECT_EQ(main->text(0), QStringLiteral("Zemwork Quenz"));
    EXPECT_EQ(main->text(1), QStringLiteral("7.6.0.1"));
    EXPECT_EQ(main->text(3), m_folder.path() + QStringLiteral("/main"));
    EXPECT_EQ(form.lvwPrograms->topLevelItem(1)->text(0), QStringLiteral("DB Analyzer"));

    QTest::keyClick(form.lvwPrograms, Qt::Key_Return);
    const QPoint below(10, form.lvwPrograms->viewport()->height() - 5);
    QTest::mouseDClick(form.lvwPrograms->viewport(), Qt::LeftButton, {}, below);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(form.isVisible());
}

TEST_F(frmPeloxlinkTest, ADoubleClickAsksForTheConnectionAndStartsTheMainProgram)
{
    Load();
    WhenDialog([](frmConnect &dialog) {
        dialog.txtServer->setText(QStringLiteral("127.0.0.1:7210"));
        dialog.txtDatabase->setText(QStringLiteral("DEMO"));
        dialog.txtUser->setText(QStringLiteral("dbm"));
        dialog.txtPassword->setText(QStringLiteral("dbm"));
    });
    QTest::mouseClick(form.lvwPrograms->viewport(), Qt::LeftButton, {}, RowCentre(0));
    QTest::mouseDClick(form.lvwPrograms->viewport(), Qt::LeftButton, {}, RowCentre(0));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, m_folder.path() + QStringLiteral("/main/zemclient"));
    EXPECT_EQ(starts[0].arguments, (QStringList{"-n", "127.0.0.1:7210", "-d", "DEMO", "-u", "dbm"}));
    EXPECT_EQ(starts[0].stdinLine, QStringLiteral("dbm"));
    EXPECT_TRUE(form.isVisible()); // without a route string it stays open
}

TEST_F(frmPeloxlinkTest, WithARouteStringTheAnalyzerIsPresetAndTheLauncherEndsAfterOneStart)
{
    form.SetVARNKey(QStringLiteral("abc"));
    form.SetVARNRouterString(QStringLiteral("/H/r1/H/s1"));
    Load();
    QString user;
    WhenDialog([&](frmConnect &dialog) {
        user = dialog.txtUser->text();
        dialog.txtDatabase->setText(QStringLiteral("DB1"));
        dialog.txtPassword->setText(QStringLiteral("pw"));
    });
    form.lvwPrograms->setCurrentItem(form.lvwPrograms->topLevelItem(1));
    QTest::keyClick(form.lvwPrograms, Qt::Key_Return);
    EXPECT_EQ(user, QStringLiteral("KORVAL"));
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].arguments.mid(0, 6), (QStringList{"-n", "/H/r1/H/s1", "-d", "DB1", "-u", "KORVAL,pw"}));
    EXPECT_EQ(starts[0].arguments.mid(6, 2), (QStringList{"-t", "5"}));
    // No product folder is registered: the analyzer gets its roots.
    EXPECT_EQ(starts[0].environment.size(), 2);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(frmPeloxlinkTest, ACancelWithARouteStringEndsTheLauncherAndARouteOfTwoWordsStartsNothing)
{
    form.SetVARNRouterString(QStringLiteral("/H/r1"));
    Load();
    WhenDialog([](frmConnect &) {}, false);
    form.lvwPrograms->setCurrentItem(form.lvwPrograms->topLevelItem(0));
    QTest::keyClick(form.lvwPrograms, Qt::Key_Return);
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(form.isVisible());

    platform::win::ScriptedDialogs dialogs;
    dialogs.Answer(platform::win::vbOK);
    form.SetVARNRouterString(QStringLiteral("def ghi"));
    form.show();
    QTest::keyClick(form.lvwPrograms, Qt::Key_Return);
    EXPECT_TRUE(starts.empty());
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_TRUE(dialogs.Calls()[0].prompt.contains(QStringLiteral("def ghi")));
    QTest::keyClick(form.lvwPrograms, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace zemlauncher
