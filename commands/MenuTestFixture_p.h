#pragma once

#include "commands/CommandList.h"

#include "platform/com/AutomationError.h"

#include "platform/controls/ImageList.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << '{' << texts.join(QStringLiteral(" | ")).toStdString() << '}';
}

namespace zemcommands::testing {

// The number of the automation error the call raises, 0 when it raises none.
inline int ErrorNumberOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const platform::com::AutomationError &error) {
        return error.Number();
    }
    return 0;
}

// Commands of a small editor: a File menu with images, a key string, a separator, a check
// entry, a disabled entry and a submenu, and an Edit menu.
enum TestCommand {
    cmdFile = 100, cmdEdit = 101,
    cmdOpen = 1, cmdSaveAs = 2, cmdLine = 3, cmdWrap = 4, cmdDelete = 5, cmdRecent = 6,
    cmdRecentOne = 7, cmdCopy = 8,
};

inline std::shared_ptr<CommandList> EditorCommands(platform::controls::ImageList *images)
{
    auto list = std::make_shared<CommandList>();
    list->SetImageList(images);
    CommandItems &items = *list->CommandItems();
    items.Add(cmdTypeSubCommand, cmdFile, QStringLiteral("&File"));
    items.Add(cmdTypeSubCommand, cmdEdit, QStringLiteral("&Edit"));
    items.Add(cmdTypeDefault, cmdOpen, QStringLiteral("&Open..."), 1);
    items.Add(cmdTypeDefault, cmdSaveAs, QStringLiteral("Save &as..."), 2);
    items.Add(cmdTypeSeperator, cmdLine);
    items.Add(cmdTypeCheck, cmdWrap, QStringLiteral("&Wrap lines"));
    items.Add(cmdTypeDefault, cmdDelete, QStringLiteral("&Delete"), 1, false);
    items.Add(cmdTypeSubCommand, cmdRecent, QStringLiteral("Re&cent"));
    items.Add(cmdTypeDefault, cmdRecentOne, QStringLiteral("&1 notes.txt"));
    items.Add(cmdTypeDefault, cmdCopy, QStringLiteral("&Copy"), 2);
    items.Item(cmdOpen)->SetKeyCode(79);
    items.Item(cmdOpen)->SetShift(2);
    items.Item(cmdDelete)->SetKeyCode(46);
    return list;
}

inline std::unique_ptr<platform::controls::ImageList> TwoColourImages()
{
    auto images = std::make_unique<platform::controls::ImageList>();
    for (const QColor colour : {QColor(Qt::darkBlue), QColor(Qt::darkGreen)}) {
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(colour);
        images->Images().Add(picture);
    }
    return images;
}

// The action of a menu whose text starts with the caption.
inline QAction *ActionOf(const QWidget *menu, const QString &caption)
{
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(caption))
            return action;
    }
    return nullptr;
}

inline QStringList Texts(const QWidget *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

inline void ClickAction(QWidget *menu, QAction *action)
{
    QRect place;
    if (auto *popup = qobject_cast<QMenu *>(menu))
        place = popup->actionGeometry(action);
    else if (auto *bar = qobject_cast<QMenuBar *>(menu))
        place = bar->actionGeometry(action);
    QTest::mouseClick(menu, Qt::LeftButton, {}, place.center());
}

// Runs the step once a popup menu is open (inside a modal menu loop), polling from the event
// loop.
inline void WhenPopupOpens(std::function<void(QMenu *)> step)
{
    auto *poll = new QTimer;
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, step = std::move(step)] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        step(menu);
    });
    poll->start();
}

} // namespace zemcommands::testing
