#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The folder browser of the update tool: Qt's folder dialog, starting in a given folder.
namespace zemmigrate::modBrowseForFolder {

// The chosen folder, or the start folder when the user cancels.
QString SelectFolder(QWidget *owner, const QString &title, const QString &startFolder);

// What the browser shows; tests install their own (nullopt: the user cancelled). An empty
// function restores Qt's dialog.
using FolderChooser
    = std::function<std::optional<QString>(QWidget *owner, const QString &title, const QString &startFolder)>;
void SetFolderChooser(FolderChooser chooser);

} // namespace zemmigrate::modBrowseForFolder
