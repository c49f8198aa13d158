#include "tools/launcher/BrowseForFolder.h"

#include <QDir>
#include <QFileDialog>

namespace zemlauncher::BrowseForFolder {

namespace {
thread_local Chooser t_chooser;
} // namespace

void SetChooser(Chooser chooser)
{
    t_chooser = std::move(chooser);
}

QString BrowseForFolder(QWidget *owner, const QString &title, const QString &startFolder)
{
    QString chosen;
    if (t_chooser) {
        chosen = t_chooser(title, startFolder);
    } else {
        // A start folder that does not exist opens the chooser without a preselection.
        const QString start = !startFolder.isEmpty() && QDir(startFolder).exists() ? startFolder : QString();
        chosen = QFileDialog::getExistingDirectory(owner, title, start);
    }
    return chosen.isEmpty() ? startFolder : chosen;
}

} // namespace zemlauncher::BrowseForFolder
