/*
 * Runs the launcher's form against one hive path whose content changes from case to case, and
 * checks both the number of rows and the messages shown. A valid hive with one registered program
 * is made first, and the damaged variants are derived from its bytes. The hive path travels
 * through ZEM_MACHINE_HIVE, so the file has to be in place before the form's Load, and the dialog
 * recorder has to exist by then to catch what Load says.
 */
#include "tools/launcher/HiveNotice.h"

#include "platform/win/MsgBox.h"
#include "tools/launcher/LauncherTesting_p.h"
#include "tools/launcher/frmPeloxlink.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace zemlauncher {
namespace {

namespace lt = zemlauncher::testing;

// A machine hive that could not be read is told once, naming the file and the line, while
// the list stays as the readable part gives it; a good or a missing hive says nothing.
TEST(HiveNoticeTest, TheLauncherSaysOnceWhichMachineHiveItCouldNotRead)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("machine.reg"));
    lt::MakeToolFile(folder.filePath(QStringLiteral("main/zemclient")), QStringLiteral("7.6.0.1"));
    ASSERT_TRUE(lt::WriteMachineHive(path, QString(), {},
                                     {QStringLiteral("zemclient.Application=") + folder.filePath(QStringLiteral("main/zemclient"))}));
    QFile good(path);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray hive = good.readAll();
    good.close();
    QByteArray noise(600, '\0');
    // The bytes follow from the index, starting with 17, so the noise is the same in every run and
    // a failure can be repeated.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 131 + 17) % 251);
    struct Case
    {
        const char *name;
        QByteArray bytes; // empty name: no file
        // Tells an empty hive from a missing one, since both cases carry no bytes.
        bool exists;
        QString told; // empty: nothing
        int rows;
    };
    // Keeps "Local" of the last key line and drops the rest with its bracket. That line is the
    // tenth: header, blank, product key, blank, installations key, blank, then the ProgID's key,
    // its value and a blank.
    const qsizetype cutAt = hive.lastIndexOf("LocalServer32") + 5;
    const Case cases[] = {
        {"random bytes", noise, true, QStringLiteral(": line 1: not a registry file"), 0},
        {"cut short", hive.left(cutAt), true, QStringLiteral(": line 10: the key name has no closing \"]\""), 0},
        {"empty", QByteArray(), true, QStringLiteral(": the file is empty"), 0},
        {"good", hive, true, QString(), 1},
        {"missing", QByteArray(), false, QString(), 0},
    };
    qputenv("ZEM_MACHINE_HIVE", path.toLocal8Bit());
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Starts each case without the previous hive; the missing case relies on this.
        QFile::remove(path);
        if (test.exists) {
            // The inner block closes the file, which flushes it, before the form reads it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(test.bytes);
        }
        platform::win::ScriptedDialogs dialogs;
        frmPeloxlink form;
        form.Load(folder.path());
        EXPECT_EQ(form.lvwPrograms->topLevelItemCount(), test.rows);
        if (test.told.isEmpty()) {
            EXPECT_TRUE(dialogs.Calls().empty());
            continue;
        }
        // An assertion rather than an expectation, because the next line takes the first call.
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        const platform::win::MsgBoxCall &told = dialogs.Calls()[0];
        EXPECT_TRUE(told.prompt.contains(path + test.told)) << told.prompt.toStdString();
        EXPECT_EQ(told.buttons, platform::win::vbExclamation);
        EXPECT_EQ(told.title, QStringLiteral("Quenz Connect"));
    }
    qunsetenv("ZEM_MACHINE_HIVE");
}

} // namespace
} // namespace zemlauncher
