#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The rules of the main window's folders and of dragging in the tree, free of widgets.
namespace zemclient::FolderRules {

enum DragKind : qint32 { dragNone = 0, dragFolder = 1, dragInstance = 2 };
enum DropEffect : qint32 { effectNone = 0, effectCopy = 1, effectMove = 2 };

// Cursor resources of a drag.
constexpr qint32 CursorNoDrop = 101;
constexpr qint32 CursorInstanceCopy = 102;
constexpr qint32 CursorInstanceMove = 103;
constexpr qint32 CursorInstanceNone = 104;
constexpr qint32 CursorFolderCopy = 105;
constexpr qint32 CursorFolderMove = 106;
constexpr qint32 CursorFolderNone = 107;

// "New Folder", then "New Folder (2)", "New Folder (3)" … while exists says the name is taken.
QString NewFolderName(const std::function<bool(const QString &)> &exists);

// The cursor for a drag kind and an effect; an effect other than none, copy and move (or a
// drag of no kind) shows the prohibition sign.
qint32 DragCursor(qint32 dragKind, qint32 effect);

// Whether a key is the folder root's or a folder's.
bool IsFolderKey(const QString &key);
// The effect over targetKey ("" for no node) while dragging a folder keyed sourceKey whose
// parent is parentKey.
qint32 FolderDragEffect(const QString &sourceKey, const QString &parentKey,
                        const QString &targetKey, bool control);
qint32 InstanceDragEffect(const QString &targetKey, bool control, bool copyOnly);

// A key under oldPrefix rewritten to lie under newPrefix; other keys come back unchanged.
QString RewriteKey(const QString &key, const QString &oldPrefix, const QString &newPrefix);

// The messages of the folder rules.
QString EmptyNameMessage();
QString FolderExistsMessage(const QString &name);
QString InstanceInFolderMessage(const QString &name2);
QString FolderInFolderMessage(const QString &name);
QString DeleteQuestion(const QString &name);
QString DeleteTitle();

} // namespace zemclient::FolderRules
