#pragma once

// The recovery wizard's window as a user starts it, against a simulated server whose instance
// lost its data: a complete data backup and three log backups in the history and on media.

#include "objects/backup/BackupState.h"
#include "objects/session/ZEMServer.h"
#include "platform/controls/ListView.h"
#include "platform/zemapi/ZemApiTable.h"
#include "simulator/testing/SimulatorTest.h"
#include "views/core/modScripting.h"
#include "wizards/common/WizardWindowTesting_p.h"
#include "wizards/recovery/Application.h"
#include "wizards/recovery/RecoveryProfile_p.h"
#include "wizards/recovery/ctlWPGRecoveryItems.h"
#include "wizards/recovery/ctlWPGRecoveryMedia.h"
#include "wizards/recovery/ctlWPGRecoveryType.h"
#include "wizards/recovery/frmMain.h"
#include "views/backup/ZEMDocMedia.h"

#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>
#include <QTemporaryDir>

namespace zemrecovery::testing {

// Every command text the sessions of this thread send, in order, passwords and all; tests only.
class CommandRecorder final
{
public:
    CommandRecorder()
    {
        m_table = zemapi::RealZemApi();
        m_table.zapiCmdRequest = &Request;
        Commands().clear();
        zemobjects::ZEMServer::SetDefaultZemApi(&m_table);
    }
    ~CommandRecorder() { zemobjects::ZEMServer::SetDefaultZemApi(nullptr); }
    CommandRecorder(const CommandRecorder &) = delete;
    CommandRecorder &operator=(const CommandRecorder &) = delete;

    static QStringList &Commands()
    {
        thread_local QStringList commands;
        return commands;
    }
    // The commands that begin with one of the words, in order.
    static QStringList Of(const QStringList &words)
    {
        QStringList found;
        for (const QString &command : Commands()) {
            for (const QString &word : words) {
                if (command == word || command.startsWith(word + u' '))
                    found.append(command);
            }
        }
        return found;
    }

private:
    static int32_t Request(int32_t handle, const char16_t *command, int32_t length,
                           char16_t *errbuf)
    {
        Commands().append(QString::fromUtf16(command, length));
        return zemapi::RealZemApi().zapiCmdRequest(handle, command, length, errbuf);
    }

    zemapi::ZemApiTable m_table{};
};

class RecoveryWindowTest
    : public zemwizcommon::testing::WizardWindowTest<zemsim::testing::SimulatorTest, Application>
{
protected:
    zemsim::testing::ProcessOptions Options() const override
    {
        zemsim::testing::ProcessOptions options;
        options.profileXml = RecoveryProfile(400);
        return options;
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_programFolder.isValid());
        // Progress every 100 ms, so that the simulated restores can be short.
        zemobjects::BackupState::SetShortestInterval(100);
        WizardWindowTest::SetUp();
    }
    void TearDown() override
    {
        WizardWindowTest::TearDown();
        zemobjects::BackupState::SetShortestInterval(0);
    }
    void PrepareProgram() override { ASSERT_TRUE(zemviews::modScripting::CreateFileSystem()); }

    // Starts the wizard as the main window does: the connection on the command line, the
    // password as a line on standard input (none: the connect page asks for it).
    void Start(const QString &commandLine, bool showWelcome = false,
               std::optional<QString> password = QStringLiteral("dbm"))
    {
        StartIn(m_programFolder.path(), commandLine, std::move(password), showWelcome);
    }
    QString Connection(const QString &instance) const
    {
        return QStringLiteral("-n %1 -d %2 -u dbm").arg(const_cast<RecoveryWindowTest *>(this)
                                                             ->Sim()
                                                             .Address(),
                                                         instance);
    }
    bool User2() { return Click(zempagehost::wbtUser2); }
    // From the type page, the option of that type, Next.
    void ChooseType(int type)
    {
        ASSERT_EQ(Shown(), 4);
        QRadioButton *option = Form()->pgcRecoveryType->optType[size_t(type)];
        ASSERT_TRUE(option->isEnabled()) << type;
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        ASSERT_TRUE(Next());
    }
    // Clicks the medium's row in the media view of the medium page.
    void ChooseMedium(const QString &name)
    {
        auto *list = Form()->pgcRecoveryMedia->docMedia->lvwMedia();
        const auto found = list->findItems(name, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.front()).center());
    }
    QStringList Restores() const
    {
        return CommandRecorder::Of({QStringLiteral("backup_restore"),
                                    QStringLiteral("backup_restore_replace"),
                                    QStringLiteral("backup_restore_ignore"),
                                    QStringLiteral("backup_restore_cancel")});
    }

    // The item list's rows: label, device/file and state, one text each.
    QStringList Rows() const
    {
        QStringList rows;
        auto &items = Form()->pgcRecoveryItems->lvwItems->ListItems();
        for (int index = 1; index <= items.Count(); ++index) {
            auto &row = items.Item(index);
            rows.append(row.Text() + u' ' + row.SubItems(2) + u' ' + row.SubItems(4));
        }
        return rows;
    }

    CommandRecorder recorder;

private:
    QTemporaryDir m_programFolder;
};

} // namespace zemrecovery::testing
