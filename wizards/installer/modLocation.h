#pragma once

#include <QString>

// Locations of volumes and media on the server, in the server's own form: "\" and drive letters
// for a Windows server, "/" for a Unix one, whatever the form of the computer the wizard runs
// on. The form follows the independent data path ("/..." is Unix), else the location.
namespace zeminstaller::modLocation {

inline constexpr char16_t IndepDataPlaceholder[] = u"${INDEPDATA}";
inline constexpr char16_t DbNamePlaceholder[] = u"${DBNAME}";

// "/" or "\".
QChar Separator(const QString &indepDataPath, const QString &location);
// "E:", "\\server\share", or "/" for a rooted Unix path; empty for a relative one.
QString DriveName(const QString &path, QChar separator);
// Everything before the last component, without the separator ("" when there is none).
QString ParentFolderName(const QString &path, QChar separator);
QString FileName(const QString &path, QChar separator);
// Joins with one separator; an empty part gives the other one.
QString BuildPath(const QString &path, const QString &name, QChar separator);

// A template location as a path on the server: the placeholders filled in, a relative path
// below the independent data path, a bare file name in "wrk\<instance>" below it.
QString RealLocation(const QString &location, const QString &indepDataPath,
                     const QString &databaseName);
// The reverse: the independent data path and the instance name, each only as whole path
// components, become the placeholders; inserted placeholders are never searched again and an
// empty path or name matches nothing.
QString PlaceholderLocation(const QString &location, const QString &indepDataPath,
                            const QString &databaseName);

} // namespace zeminstaller::modLocation
