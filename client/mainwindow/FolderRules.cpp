/*
 * Holds the naming, drag and key rules for folders as functions on strings and numbers, with no
 * window or stored state. The drag functions first turn keys and modifiers into an effect, and
 * DragCursor maps that effect to a cursor id. The remaining functions rewrite keys after a folder
 * changes its path and build message texts.
 */
#include "client/mainwindow/FolderRules.h"

namespace zemclient::FolderRules {

namespace {

const QString NewFolderText = QStringLiteral("New Folder");
const QString RootKey = QStringLiteral("/*");

} // namespace

QString NewFolderName(const std::function<bool(const QString &)> &exists)
{
    QString name = NewFolderText;
    // Tries "New Folder", then "New Folder (2)", "New Folder (3)" and so on. The loop ends only
    // when exists returns false.
    for (int counter = 2; exists(name); ++counter)
        name = NewFolderText + QStringLiteral(" (") + QString::number(counter) + QLatin1Char(')');
    return name;
}

qint32 DragCursor(qint32 dragKind, qint32 effect)
{
    if (effect < effectNone || effect > effectMove
        || (dragKind != dragFolder && dragKind != dragInstance))
        return CursorNoDrop;
    // The effect is the array index, so the arrays have to follow the numeric order none, copy,
    // move.
    static constexpr qint32 Instance[] = {CursorInstanceNone, CursorInstanceCopy, CursorInstanceMove};
    static constexpr qint32 Folder[] = {CursorFolderNone, CursorFolderCopy, CursorFolderMove};
    return dragKind == dragInstance ? Instance[effect] : Folder[effect];
}

bool IsFolderKey(const QString &key)
{
    return key.startsWith(RootKey);
}

qint32 FolderDragEffect(const QString &sourceKey, const QString &parentKey,
                        const QString &targetKey, bool control)
{
    if (targetKey.isEmpty() || !IsFolderKey(targetKey) || targetKey == sourceKey
        || targetKey == parentKey || targetKey.startsWith(sourceKey + QLatin1Char('/')))
        return effectNone;
    return control ? effectCopy : effectMove;
}

qint32 InstanceDragEffect(const QString &targetKey, bool control, bool copyOnly)
{
    if (targetKey.isEmpty() || !IsFolderKey(targetKey))
        return effectNone;
    // copyOnly forces a copy even without Control.
    return control || copyOnly ? effectCopy : effectMove;
}

QString RewriteKey(const QString &key, const QString &oldPrefix, const QString &newPrefix)
{
    if (key == oldPrefix)
        return newPrefix;
    if (key.startsWith(oldPrefix + QLatin1Char('/')))
        return newPrefix + key.mid(oldPrefix.size());
    return key;
}

QString EmptyNameMessage()
{
    return QStringLiteral("You must type a folder name!");
}

// The name is inserted as given; showing the text is left to the caller.
QString FolderExistsMessage(const QString &name)
{
    return QStringLiteral("Folder '") + name + QStringLiteral("' already exists!");
}

QString InstanceInFolderMessage(const QString &name2)
{
    return QStringLiteral("This folder already contains the instance '") + name2
        + QStringLiteral("'.");
}

QString FolderInFolderMessage(const QString &name)
{
    return QStringLiteral("This folder already contains a folder with the name  '") + name
        + QStringLiteral("'.");
}

QString DeleteQuestion(const QString &name)
{
    return QStringLiteral("Are you sure you want to remove the folder '") + name
        + QStringLiteral("' and all its contents?");
}

QString DeleteTitle()
{
    return QStringLiteral("Confirm Folder Delete");
}

} // namespace zemclient::FolderRules
