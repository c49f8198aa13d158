#pragma once

#include <QDateTime>
#include <QString>

// Texts of the server file and console show views that need no window: the local names of
// server items and the columns of the file list. Pure functions; the locale ones read the
// default QLocale.
namespace zemviews::ZEMDocFilesText {

// "<server>_<database>_<item>", without the server part for a local instance or a route name;
// every character that a Windows file name cannot hold becomes "_" in the item part, so the
// result is one plain file name.
QString CopyName(const QString &serverName2, const QString &databaseName, const QString &itemName);
// The item name with the characters a file name cannot hold replaced by "_".
QString PlainFileName(const QString &name);

// Column "Size": bytes / 1024 to the nearest whole number (halves up), grouped digits, "KB";
// "KB" alone under half a kilobyte.
QString SizeText(double bytes);
// Column "SizeBin": the same kilobyte value in 15 zero-padded digits.
QString SizeKey(double bytes);
// Column "Modified": the general date of the user's locale (the date alone at midnight).
QString ModifiedText(const QDateTime &modified);
// Column "ModifiedBin": yyyyMMddHHmmss.
QString ModifiedKey(const QDateTime &modified);

} // namespace zemviews::ZEMDocFilesText
