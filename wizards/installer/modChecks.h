#pragma once

#include <QString>

#include <optional>

namespace zemobjects {
class EnumDatabases;
}

// The checks of the installation's choices that end in a message, and their texts; the
// engine and the pages show them.
namespace zeminstaller::modChecks {

struct CheckMessage
{
    QString text;
    QString title;
};

// The data area of the volumes is below the smallest one; sizes in pages, shown in the
// size format given (with its unit).
std::optional<CheckMessage> CheckDataSize(qint32 dataPages, qint32 minDataPages,
                                          qint32 pageBytes, qint32 sizeFormat);
// An instance of that name on the server (full names compared without regard to case).
std::optional<CheckMessage> CheckInstanceNameFree(const QString &server, const QString &name,
                                                  const zemobjects::EnumDatabases &databases);
// A database size in MB below 16 or no number.
std::optional<CheckMessage> CheckDatabaseSize(const QString &sizeMB);
// The administrator's name, trimmed, equals the operator's (case-sensitive).
std::optional<CheckMessage> CheckAdministratorName(const QString &administrator,
                                                   const QString &operatorName);
// An unattended run cannot recreate an instance that exists.
QString InstanceExistsUnattendedText(const QString &fullName);
// The stem with the first number from 1 on that no instance of the server carries.
QString NumberedName(const QString &server, const QString &stem,
                     const zemobjects::EnumDatabases &databases);

} // namespace zeminstaller::modChecks
