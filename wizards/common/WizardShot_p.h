#pragma once

// For the render programs of the wizards: the folder the pictures go to, saving a window to a
// PNG there and clicking a frame button as a user does.

#include "controls/pagehost/Framework.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QWidget>

#include <cstdio>

namespace zemwizcommon::shot {

inline bool allSaved = true;
inline QDir folder;

// The folder named by the first argument; none: the current folder.
inline void SetFolder(int argc, char *argv[])
{
    folder = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
}

inline void Save(QWidget &widget, const char *name)
{
    QApplication::processEvents();
    const QString path = folder.filePath(QString::fromLatin1(name));
    const bool saved = widget.grab().save(path);
    allSaved &= saved;
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
}

inline void Click(zempagehost::Framework *frame, int button)
{
    QPushButton *push = frame->Button(button);
    if (push && push->isVisible() && push->isEnabled())
        push->click();
    else
        std::fprintf(stderr, "button %d is not there to click on page %d\n", button,
                     frame->SelectedPage());
}

} // namespace zemwizcommon::shot
