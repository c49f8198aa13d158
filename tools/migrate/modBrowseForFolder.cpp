/*
 * Lets the user pick a folder through a replaceable function. SelectFolder calls the installed
 * chooser if there is one and Qt's dialog otherwise, and turns a cancelled or empty answer into
 * the start folder. The chooser is shared by the whole process and stays until SetFolderChooser
 * replaces it.
 */
#include "tools/migrate/modBrowseForFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace zemmigrate::modBrowseForFolder {

namespace {

FolderChooser &InstalledChooser()
{
    // Starts out as an empty function, which SelectFolder takes as the sign to use Qt's dialog.
    static FolderChooser chooser;
    return chooser;
}

std::optional<QString> ShowFolderDialog(QWidget *owner, const QString &title, const QString &startFolder)
{
    QFileDialog dialog(owner, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!startFolder.isEmpty() && QFileInfo(startFolder).isDir())
        dialog.setDirectory(startFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QDir::cleanPath(dialog.selectedFiles().constFirst());
}

} // namespace

QString SelectFolder(QWidget *owner, const QString &title, const QString &startFolder)
{
    const FolderChooser &chooser = InstalledChooser();
    const std::optional<QString> chosen = chooser ? chooser(owner, title, startFolder)
                                                  : ShowFolderDialog(owner, title, startFolder);
    return chosen && !chosen->isEmpty() ? *chosen : startFolder;
}

void SetFolderChooser(FolderChooser chooser)
{
    InstalledChooser() = std::move(chooser);
}

} // namespace zemmigrate::modBrowseForFolder
