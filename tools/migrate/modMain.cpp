/*
 * Runs one export from question to report. Main creates the file system object, has ChooseTarget
 * settle the target path and passes it to modSHFolder::ExportRegistry with a callback that reports
 * success. An empty path stands for a user who stopped, so nothing is exported then. Standard and
 * automation exceptions that reach Main end in ShowRunTimeError.
 */
#include "tools/migrate/modMain.h"

#include "common/modSHFolder.h"
#include "common/modScripting.h"
#include "platform/com/AutomationError.h"
#include "platform/controls/CommonDialog.h"
#include "platform/shell/Shell.h"
#include "platform/win/MsgBox.h"
#include "tools/migrate/frmMain.h"
#include "tools/migrate/modBrowseForFolder.h"
#include "tools/migrate/modSHFolder.h"

#include <exception>

namespace zemmigrate::modMain {

namespace pw = platform::win;

namespace {

const QString MessageTitle = QStringLiteral("Zemwork");
const QString ErrorSource = QStringLiteral("zemmigrate");
const QString DefaultFileName = QStringLiteral("Default.zem");
const QString OtherFileText = QStringLiteral("Choose 'No' if you want to save it to an other file.");
const QString QuestionText = QStringLiteral("Do you want to export the registry entries ")
                             + QStringLiteral("from the Pelox Zemwork and ")
                             + QStringLiteral("save it to the default configuration file ")
                             + QStringLiteral("of the new Zemwork?") + QStringLiteral("\r\n\r\n")
                             + OtherFileText;
const QString CannotCreateText = QStringLiteral(
    " can not be created!\r\n\r\nChoose an other location for the default configuration file.");
const QString ReplaceText = QStringLiteral(" already exists.\r\nDo you want to replace it?\r\n\r\n")
                            + OtherFileText;
const QString SavedText = QStringLiteral("Registry entries successfully saved to ");
const QString SelectFolderTitle = QStringLiteral("Select a Folder:");
const QString SaveAsTitle = QStringLiteral("Save As");
const QString FileFilter = QStringLiteral("ZEM Config Files(*.zem)|*.zem");

// The target file as the user chose it; empty when the user stopped.
QString ChooseTarget(frmMain &form, platform::shell::FileSystemObject &fileSystem)
{
    const int answer = pw::MsgBox(QuestionText, pw::vbQuestion | pw::vbYesNoCancel, MessageTitle);
    if (answer == pw::vbCancel)
        return QString();
    QString target;
    if (answer == pw::vbYes) {
        QString folder;
        // DefaultFolder() is read after this call because the call sets it: on failure it still
        // holds the path that was tried, while folder is empty.
        if (!modSHFolder::GetDefaultConfigFolder(folder)) {
            if (pw::MsgBox(modSHFolder::DefaultFolder() + CannotCreateText,
                           pw::vbExclamation | pw::vbOKCancel, MessageTitle)
                == pw::vbCancel)
                return QString();
            // Cancelling the browser does not stop the run: SelectFolder then returns the personal
            // folder, and the target becomes Default.zem in it.
            folder = modBrowseForFolder::SelectFolder(&form, SelectFolderTitle,
                                                      zemcommon::modSHFolder::GetPersonalFolder(false));
        }
        target = fileSystem.BuildPath(folder, DefaultFileName);
    } else {
        // The dialog does not ask about overwriting here, because the FileExists check below does
        // so for both branches; otherwise the user would be asked twice.
        target = AskTargetFile(zemcommon::modSHFolder::GetPersonalFolder(false), false);
        if (target.isEmpty())
            return QString();
    }
    if (!fileSystem.FileExists(target))
        return target;
    // The second button, No, is the default, so pressing Enter does not replace the file.
    switch (pw::MsgBox(target + ReplaceText, pw::vbExclamation | pw::vbYesNoCancel | pw::vbDefaultButton2,
                       MessageTitle)) {
    case pw::vbYes:
        return target;
    case pw::vbNo:
        // This path is returned without another FileExists check, so the dialog itself has to ask
        // before it names an existing file.
        return AskTargetFile(fileSystem.GetParentFolderName(target), true);
    default:
        return QString();
    }
}

} // namespace

void ShowRunTimeError(int number, const QString &description)
{
    // The last two texts go in with one arg call, so a percent sign in description is not taken
    // for a placeholder. Number 5 with "Bad path" gives "5 Bad path (zemmigrate)".
    pw::MsgBox(QStringLiteral("%1 %2 (%3)").arg(number).arg(description, ErrorSource), pw::vbExclamation,
               MessageTitle);
}

QString AskTargetFile(const QString &startFolder, bool askOverwrite)
{
    platform::controls::CommonDialog dialog;
    dialog.SetDialogTitle(SaveAsTitle);
    dialog.SetInitDir(startFolder);
    dialog.SetFileName(DefaultFileName);
    dialog.SetFilter(FileFilter);
    dialog.SetFilterIndex(1);
    dialog.SetDefaultExt(QStringLiteral("zem"));
    dialog.SetFlags(platform::controls::cdlOFNHideReadOnly
                    | (askOverwrite ? platform::controls::cdlOFNOverwritePrompt : 0));
    return dialog.ShowSave() ? dialog.FileName() : QString();
}

void Main()
{
    // FileSystem() is dereferenced further down, so a failed creation has to end the run before
    // that.
    if (!zemcommon::modScripting::CreateFileSystemObject())
        return;
    try {
        frmMain form;
        platform::shell::FileSystemObject &fileSystem = *zemcommon::modScripting::FileSystem();
        const QString target = ChooseTarget(form, fileSystem);
        if (!target.isEmpty())
            modSHFolder::ExportRegistry(target, nullptr,
                                        [&] { pw::MsgBox(SavedText + target, pw::vbInformation, MessageTitle); });
    } catch (const platform::com::AutomationError &error) {
        ShowRunTimeError(error.Number(), error.Description());
    } catch (const std::exception &error) {
        // Plain exceptions carry no number, so each is shown as 5.
        ShowRunTimeError(5, QString::fromLocal8Bit(error.what()));
    }
}

} // namespace zemmigrate::modMain
