/*
 * Turns template locations with placeholders into paths on the server and back, working on the
 * text alone without a file system. Separator picks the one separator of a location, and the path
 * functions take it as an argument, so a path must be split and joined with the same one.
 * RealLocation fills a template, unifies its separators and uses the path functions to tell
 * absolute paths, relative paths and bare names apart. PlaceholderLocation goes the other way and
 * leaves separators as written.
 */
#include "wizards/installer/modLocation.h"

#include <QStringList>

namespace zeminstaller::modLocation {

namespace {

bool IsSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

bool HasDriveLetter(const QString &path)
{
    return path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter();
}

// The text without separators at its end, keeping a root ("/", "E:\") whole.
QString WithoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && IsSeparator(path.back())
           && !(path.size() == 3 && HasDriveLetter(path)))
        path.chop(1);
    return path;
}

} // namespace

// A data path that starts with "/" but holds a backslash counts as a Windows one. Without a data
// path, a bare "DATA_0001" gives "\" as well.
QChar Separator(const QString &indepDataPath, const QString &location)
{
    if (!indepDataPath.isEmpty())
        return indepDataPath.startsWith(u'/') && !indepDataPath.contains(u'\\') ? u'/' : u'\\';
    return location.contains(u'/') && !location.contains(u'\\') && !HasDriveLetter(location)
               ? u'/'
               : u'\\';
}

QString DriveName(const QString &path, QChar separator)
{
    if (separator == u'/')
        return path.startsWith(u'/') ? QStringLiteral("/") : QString();
    if (HasDriveLetter(path))
        return path.left(2);
    // For "\\filer\share\d1" the separator at 7 ends the server and the one at 13 ends the share,
    // giving "\\filer\share". If either is not found, the whole text is the drive.
    if (path.startsWith(u"\\\\")) {
        const qsizetype share = path.indexOf(u'\\', 2);
        if (share < 0)
            return path;
        const qsizetype end = path.indexOf(u'\\', share + 1);
        return end < 0 ? path : path.left(end);
    }
    return QString();
}

QString ParentFolderName(const QString &path, QChar separator)
{
    const QString trimmed = WithoutTrailingSeparators(path);
    const qsizetype last = trimmed.lastIndexOf(separator);
    if (last < 0)
        return HasDriveLetter(trimmed) && trimmed.size() > 2 ? trimmed.left(2) : QString();
    if (last == 0)
        return trimmed.size() > 1 ? trimmed.left(1) : QString();
    // A root keeps its separator: "E:\a" gives "E:\", because "E:" would mean the current folder
    // of that drive.
    if (last == 2 && HasDriveLetter(trimmed))
        return trimmed.left(3);
    return trimmed.left(last);
}

QString FileName(const QString &path, QChar separator)
{
    const QString trimmed = WithoutTrailingSeparators(path);
    QString name = trimmed.mid(trimmed.lastIndexOf(separator) + 1);
    if (separator == u'\\' && HasDriveLetter(name))
        name = name.mid(2);
    return name == separator ? QString() : name;
}

QString BuildPath(const QString &path, const QString &name, QChar separator)
{
    if (path.isEmpty())
        return name;
    if (name.isEmpty())
        return path;
    // A path of "/" leaves an empty head, and the separator added below turns "/" and "y" into
    // "/y".
    QString head = path;
    while (!head.isEmpty() && IsSeparator(head.back()))
        head.chop(1);
    qsizetype start = 0;
    while (start < name.size() && IsSeparator(name.at(start)))
        ++start;
    return head + separator + name.mid(start);
}

QString RealLocation(const QString &location, const QString &indepDataPath,
                     const QString &databaseName)
{
    const QString indepPlaceholder = QString::fromUtf16(IndepDataPlaceholder);
    QString result = location;
    // Both placeholders are filled before the separators are unified, so separators inside the
    // inserted values are converted too.
    const qsizetype indep = result.indexOf(indepPlaceholder);
    if (indep >= 0)
        result.replace(indep, indepPlaceholder.size(), indepDataPath);
    result.replace(QString::fromUtf16(DbNamePlaceholder), databaseName);
    const QChar separator = Separator(indepDataPath, result);
    // Templates are written in one form and serve both kinds of server.
    if (separator == u'/')
        result.replace(u'\\', u'/');
    else
        result.replace(u'/', u'\\');
    if (!DriveName(result, separator).isEmpty())
        return result;
    // A parent folder marks a relative path: "vol\d1" becomes "E:\indep\vol\d1" below "E:\indep",
    // while "DATA_0001" becomes "E:\indep\wrk\DB1\DATA_0001" for the instance DB1.
    if (!ParentFolderName(result, separator).isEmpty())
        return BuildPath(indepDataPath, result, separator);
    return BuildPath(indepDataPath,
                     QStringLiteral("wrk") + separator + databaseName + separator
                         + FileName(result, separator),
                     separator);
}

QString PlaceholderLocation(const QString &location, const QString &indepDataPath,
                            const QString &databaseName)
{
    QString result = location;
    qsizetype searchFrom = 0;
    const QString indep = WithoutTrailingSeparators(indepDataPath);
    if (!indep.isEmpty()) {
        // A hit inside a longer name is passed over and the search goes on one character later: in
        // "E:\indep2" the match of "E:\indep" is followed by "2", not a separator. The first whole
        // match is the only one replaced, and the loop leaves right after changing the text it
        // searches.
        for (qsizetype at = result.indexOf(indep); at >= 0; at = result.indexOf(indep, at + 1)) {
            const qsizetype end = at + indep.size();
            const bool startsComponent = at == 0 || IsSeparator(result.at(at - 1));
            const bool endsComponent = end == result.size() || IsSeparator(result.at(end))
                                       || IsSeparator(indep.back());
            if (startsComponent && endsComponent) {
                // A root such as "E:\" holds its own separator, which would vanish with the match,
                // so it is put back behind the placeholder.
                const QString placeholder = QString::fromUtf16(IndepDataPlaceholder)
                                            + (IsSeparator(indep.back()) ? QString(indep.back())
                                                                         : QString());
                result.replace(at, indep.size(), placeholder);
                searchFrom = at + placeholder.size();
                break;
            }
        }
    }
    // An empty name would equal the empty component in front of a leading separator.
    if (databaseName.isEmpty())
        return result;
    // Component by component behind the inserted path placeholder, separators kept as written.
    QString out = result.left(searchFrom);
    QString component;
    const auto flush = [&]() {
        out += component == databaseName ? QString::fromUtf16(DbNamePlaceholder) : component;
        component.clear();
    };
    for (qsizetype i = searchFrom; i < result.size(); ++i) {
        if (IsSeparator(result.at(i))) {
            flush();
            out += result.at(i);
        } else {
            component += result.at(i);
        }
    }
    // The last component has no separator behind it that would flush it.
    flush();
    return out;
}

} // namespace zeminstaller::modLocation
