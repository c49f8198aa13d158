#pragma once

// The folder chooser behind the analyzer's output-folder button.

#include <QString>

#include <functional>

class QWidget;

namespace zemlauncher::BrowseForFolder {

// The chosen folder, or startFolder when the user cancels.
QString BrowseForFolder(QWidget *owner, const QString &title, const QString &startFolder);

// Tests answer in place of the user: the chooser's result for (title, start folder).
using Chooser = std::function<QString(const QString &title, const QString &startFolder)>;
void SetChooser(Chooser chooser);

} // namespace zemlauncher::BrowseForFolder
