/*
 * Turns the fault the registry store reports for the machine hive into a message, and shows it in
 * a box.
 */
#include "tools/launcher/HiveNotice.h"

#include "platform/registry/FileHiveStore.h"
#include "platform/win/MsgBox.h"

namespace zemlauncher {

namespace {

const QString UnreadableText = QStringLiteral(
    "The registry file of this computer could not be read:\r\n%1\r\n\r\n"
    "The tools it registers may be missing from the list.");
const QString NoticeTitle = QStringLiteral("Quenz Connect");

} // namespace

QString UnreadableHiveText()
{
    const QString fault = platform::registry::FileHiveStore::MachineHiveFault();
    // No fault must give an empty text, because TellUnreadableHive takes that as nothing to show.
    return fault.isEmpty() ? QString() : UnreadableText.arg(fault);
}

void TellUnreadableHive()
{
    const QString text = UnreadableHiveText();
    if (!text.isEmpty())
        platform::win::MsgBox(text, platform::win::vbExclamation, NoticeTitle);
}

} // namespace zemlauncher
