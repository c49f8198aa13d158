#pragma once

// The strips composed from the icon theme, kept on disk between starts so that a start reads
// them instead of parsing and drawing the theme's files again. An entry holds the key it was
// made for and the theme files it was drawn from with their sizes and times: it counts only
// for the same key while each of those files is unchanged. A file that cannot be read whole
// counts as absent and is written anew. Any thread; entries are replaced whole.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace zemassets {

class StripCache final
{
public:
    // Entries in folder; DefaultFolder() is under the user's cache folder.
    explicit StripCache(QString folder);
    static QString DefaultFolder();
    // What changes with every build of this library and of Qt: part of every key.
    static QByteArray BuildStamp();

    // The strip kept under the name for the key; null when there is none that still counts.
    QImage Load(const QString &name, const QByteArray &key) const;
    // Keeps the strip drawn from the source files; false when it could not be written.
    bool Save(const QString &name, const QByteArray &key, const QImage &strip,
              const QStringList &sources) const;

    // The strip an entry's bytes hold for the key; null when they are damaged, were made for
    // another key or a source file changed.
    static QImage Read(const QByteArray &bytes, const QByteArray &key);

private:
    QString m_folder;
};

} // namespace zemassets
