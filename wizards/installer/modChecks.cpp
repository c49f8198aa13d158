/*
 * Tests single choices of an installation and words the message for those that fail. The checks
 * return nullopt when the value is acceptable and otherwise a text with its title, leaving the
 * display to the caller. The instance lookups build the full name from server and name with
 * BuildName2 before asking the list, so the same name on another server is a different entry.
 */
#include "wizards/installer/modChecks.h"

#include "common/clsSize.h"
#include "objects/session/EnumDatabases.h"
#include "objects/session/modDBName.h"
#include "platform/basic/Basic.h"

namespace zeminstaller::modChecks {

namespace {

const QString CrLf = QStringLiteral("\r\n");
// The unit handed to clsSize with both figures of CheckDataSize, which are page counts.
constexpr qint32 UnitPages = 4;
constexpr double MinDatabaseMB = 16;

} // namespace

// The minimum itself passes: 2000 pages of 2000 are accepted, 1999 are not.
std::optional<CheckMessage> CheckDataSize(qint32 dataPages, qint32 minDataPages,
                                          qint32 pageBytes, qint32 sizeFormat)
{
    if (dataPages >= minDataPages)
        return std::nullopt;
    zemcommon::clsSize size;
    // A page size of zero or less is not passed on, so clsSize keeps the one it starts with.
    if (pageBytes > 0)
        size.SetPageBytes(pageBytes);
    size.SetValue(UnitPages, dataPages);
    const QString given = size.ValueStr(sizeFormat, true);
    // The same object is reused, so both figures are converted with one page size and can be
    // compared by the reader.
    size.SetValue(UnitPages, minDataPages);
    const QString smallest = size.ValueStr(sizeFormat, true);
    return CheckMessage{QStringLiteral("Data size defined to small.") + CrLf + CrLf
                            + QStringLiteral("You specify a data size of ") + given + u'.' + CrLf
                            + QStringLiteral("The smallest possible data size is ") + smallest
                            + u'.' + CrLf + CrLf
                            + QStringLiteral("Change a volume or define another volume."),
                        QStringLiteral("Data size to small")};
}

// The message shows the name in upper case whatever its spelling in the call, and without the
// server.
std::optional<CheckMessage> CheckInstanceNameFree(const QString &server, const QString &name,
                                                  const zemobjects::EnumDatabases &databases)
{
    if (!databases.Exists(zemobjects::modDBName::BuildName2(server, name)))
        return std::nullopt;
    return CheckMessage{QStringLiteral("A database with the name '") + name.toUpper()
                            + QStringLiteral("' already exists."),
                        QStringLiteral("Database Already Exists")};
}

// Empty or non-numeric text fails like a number that is too small and gets the same message. That
// message spells out 16 MB, so it has to change together with MinDatabaseMB.
std::optional<CheckMessage> CheckDatabaseSize(const QString &sizeMB)
{
    if (platform::basic::IsNumeric(sizeMB) && platform::basic::Val(sizeMB) >= MinDatabaseMB)
        return std::nullopt;
    return CheckMessage{QStringLiteral("Database size defined to small.") + CrLf + CrLf
                            + QStringLiteral("The smallest possible database size is 16 MB."),
                        QStringLiteral("Database size to small")};
}

// Only the administrator's name is trimmed; the operator's name is compared as passed in.
std::optional<CheckMessage> CheckAdministratorName(const QString &administrator,
                                                   const QString &operatorName)
{
    if (platform::basic::Trim(administrator) != operatorName)
        return std::nullopt;
    return CheckMessage{QStringLiteral("The name of the Database System Administrator must be "
                                       "different to the name of the Zemwork Operator (")
                            + operatorName + QStringLiteral(")."),
                        QStringLiteral("No valid Name")};
}

// Only words the message; finding out whether the instance exists is up to the caller.
QString InstanceExistsUnattendedText(const QString &fullName)
{
    return QStringLiteral("The database instance '") + fullName
           + QStringLiteral("' already exists. ")
           + QStringLiteral(
               "It is not possible to recreate a database instance in unattended mode. ")
           + QStringLiteral("Choose 'Back' to recreate the database instance in standard mode.");
}

// Tries 1, 2, 3 and so on, so gaps are filled: with only number 2 taken the result is number 1.
// The name is not reserved, so a second call with the same list returns it again.
QString NumberedName(const QString &server, const QString &stem,
                     const zemobjects::EnumDatabases &databases)
{
    qint64 number = 1;
    while (databases.Exists(zemobjects::modDBName::BuildName2(server, stem + QString::number(number))))
        ++number;
    return stem + QString::number(number);
}

} // namespace zeminstaller::modChecks
