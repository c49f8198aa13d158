/*
 * Owns the file-system object in a function-local static that CreateFileSystemObject fills and
 * FileSystem reads. Callers get a plain pointer and must not delete it. A failed creation ends in
 * a message box and a false result.
 */
#include "common/modScripting.h"

#include "platform/shell/Shell.h"
#include "platform/win/MsgBox.h"

#include <QString>

#include <exception>
#include <memory>

namespace zemcommon::modScripting {

namespace {

const QString MessageTitle = QStringLiteral("Zemwork");
const QString CannotCreateText = QStringLiteral(
    "Can not create the FileSystemObject from the Microsoft Scripting runtime library (scrrun.dll).");
constexpr int ErrorCannotCreateObject = 429;

// Built on first use, so it does not depend on the order in which global objects are initialised.
std::unique_ptr<platform::shell::FileSystemObject> &Instance()
{
    static std::unique_ptr<platform::shell::FileSystemObject> fileSystem;
    return fileSystem;
}

void ReportFailure(int errorNumber, const QString &description)
{
    QString text;
    if (errorNumber == ErrorCannotCreateObject)
        text = CannotCreateText + QStringLiteral("\r\n\r\n");
    text += QStringLiteral("Error ") + QString::number(errorNumber) + QStringLiteral(": ")
            + description;
    platform::win::MsgBox(text, platform::win::vbCritical, MessageTitle);
}

} // namespace

bool CreateFileSystemObject()
{
    if (Instance())
        return true;
    try {
        // The pointer is assigned only after construction succeeds; after an exception it stays
        // empty and a later call tries again.
        Instance() = std::make_unique<platform::shell::FileSystemObject>();
    } catch (const std::exception &error) {
        ReportFailure(ErrorCannotCreateObject, QString::fromLocal8Bit(error.what()));
        return false;
    }
    return true;
}

platform::shell::FileSystemObject *FileSystem()
{
    return Instance().get();
}

} // namespace zemcommon::modScripting
