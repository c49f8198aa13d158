/*
 * Tests the file dialog against scripted answers instead of a real window. One test follows the
 * settings into the request and the chosen name back out; the other checks both ways of reporting
 * a cancel.
 */
#include "platform/controls/CommonDialog.h"

#include "platform/com/AutomationError.h"
#include "platform/win/MsgBox.h"

#include <gtest/gtest.h>

namespace platform::controls {
namespace {

TEST(CommonDialogTest, SaveHandsTheSettingsToTheServiceAndTakesTheChosenFile)
{
    platform::win::ScriptedDialogs dialogs;
    // The answer has no extension, so the expected name shows that the default extension was
    // added.
    dialogs.AnswerFile(QStringLiteral("/tmp/out/protocol"));
    CommonDialog dialog;
    dialog.SetDialogTitle(QStringLiteral("Save \"Command Line\""));
    dialog.SetFilter(QStringLiteral("Text Commands(*.txt)|*.txt|All Commands|*.*"));
    dialog.SetFlags(cdlOFNHideReadOnly);
    dialog.SetDefaultExt(QStringLiteral(".txt"));
    ASSERT_TRUE(dialog.ShowSave());
    EXPECT_EQ(dialog.FileName(), QStringLiteral("/tmp/out/protocol.txt"));
    ASSERT_EQ(dialogs.FileCalls().size(), 1u);
    const platform::win::FileDialogRequest &shown = dialogs.FileCalls().front();
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.title, QStringLiteral("Save \"Command Line\""));
    EXPECT_EQ(shown.filter, QStringLiteral("Text Commands(*.txt)|*.txt|All Commands|*.*"));
    // No index was set, so this is the initial value.
    EXPECT_EQ(shown.filterIndex, 1);
    EXPECT_EQ(shown.defaultExt, QStringLiteral("txt"));
    EXPECT_EQ(shown.flags, cdlOFNHideReadOnly);
}

TEST(CommonDialogTest, CancelKeepsTheNameAndRaisesCdlCancelOnlyWithCancelError)
{
    platform::win::ScriptedDialogs dialogs;
    dialogs.AnswerFileCancel();
    CommonDialog dialog;
    dialog.SetFileName(QStringLiteral("proposed.txt"));
    EXPECT_FALSE(dialog.ShowOpen());
    EXPECT_FALSE(dialogs.FileCalls().front().save);
    EXPECT_EQ(dialog.FileName(), QStringLiteral("proposed.txt"));

    dialog.SetCancelError(true);
    try {
        dialog.ShowSave(); // nothing scripted: cancelled
        // Reached only when ShowSave returns, which would mean that the cancel raised no error.
        ADD_FAILURE() << "no error raised";
    } catch (const platform::com::AutomationError &error) {
        EXPECT_EQ(error.Number(), cdlCancel);
    }
    // The error path must leave the proposed name alone, just as the false answer does.
    EXPECT_EQ(dialog.FileName(), QStringLiteral("proposed.txt"));
}

} // namespace
} // namespace platform::controls
