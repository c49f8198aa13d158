/*
 * Translates a medium between its fields and the child elements of a Medium element. Reading picks
 * the field by tag name, so the order of different tags does not matter, a repeated tag overrides
 * the earlier one if its value is accepted, and unknown tags are passed over. Writing leaves out
 * fields that are empty, none, false or not above zero. The two word tables serve both directions.
 */
#include "settings/Medium.h"

#include "platform/basic/Basic.h"
#include "settings/modCommon_p.h"

#include <cstring>

namespace zemsettings {

using namespace modCommon;

namespace {

// The position in the table is the enum value: "TAPE" stands at 2, which is
// intMediumDeviceTypeTape. Keep table and enum in the same order, with "" at 0 for none.
constexpr const char *DeviceTypeWords[] = {"", "FILE", "TAPE", "PIPE"};
constexpr const char *BackupTypeWords[] = {"", "COMPLETE", "INCREMENTAL", "LOG"};

// Case and outer spaces are ignored, so " yes " counts; other text, such as "1" or "true", means
// false.
bool IsYes(const QString &text)
{
    return platform::basic::Trim(text).toUpper() == QLatin1StringView("YES");
}

} // namespace

QString Medium::DeviceTypeStr() const
{
    return WordOf(m_deviceType, DeviceTypeWords);
}

QString Medium::BackupTypeStr() const
{
    return WordOf(m_backupType, BackupTypeWords);
}

void Medium::ReadXml(pugi::xml_node element)
{
    ForEachChildElement(element, [this](const pugi::xml_node &child) {
        const char *name = child.name();
        const auto is = [name](const char *candidate) { return std::strcmp(name, candidate) == 0; };
        const QString text = ElementText(child);
        if (is("Name")) {
            m_name = text;
        } else if (is("Location")) {
            m_location = text;
        } else if (is("DeviceType")) {
            // Without a matching word the device type keeps its current value; the backup type and
            // the two numbers below behave the same way.
            if (const auto value = ValueOfWord(text, DeviceTypeWords))
                m_deviceType = InstallTemplateMediumDeviceTypeConstants(*value);
        } else if (is("BackupType")) {
            if (const auto value = ValueOfWord(text, BackupTypeWords))
                m_backupType = InstallTemplateMediumBackupTypeConstants(*value);
        } else if (is("SizePages")) {
            if (const auto value = TryStrictNumber(text, Place(child)))
                m_sizePages = *value;
        } else if (is("KEY_BLKSIZE")) {
            if (const auto value = TryStrictNumber(text, Place(child)))
                m_blockSize = *value;
        } else if (is("Overwrite")) {
            m_overwrite = IsYes(text);
        } else if (is("AutoLoader")) {
            m_autoLoader = IsYes(text);
        } else if (is("OSCommand")) {
            m_osCommand = text;
        }
    });
}

void Medium::WriteXml(pugi::xml_node list) const
{
    pugi::xml_node element = list.append_child("Medium");
    if (!m_name.isEmpty())
        AppendTextElement(element, "Name", m_name);
    if (!m_location.isEmpty())
        AppendTextElement(element, "Location", m_location);
    if (m_deviceType != intMediumDeviceTypeNone)
        AppendTextElement(element, "DeviceType", DeviceTypeStr());
    if (m_backupType != intMediumbackupTypeNone)
        AppendTextElement(element, "BackupType", BackupTypeStr());
    // 0 is the field's default, so leaving it out loses nothing when a new medium reads the
    // element.
    if (m_sizePages > 0)
        AppendTextElement(element, "SizePages", QString::number(m_sizePages));
    if (m_blockSize > 0)
        AppendTextElement(element, "KEY_BLKSIZE", QString::number(m_blockSize));
    if (m_overwrite)
        AppendTextElement(element, "Overwrite", QStringLiteral("YES"));
    if (m_autoLoader)
        AppendTextElement(element, "AutoLoader", QStringLiteral("YES"));
    if (!m_osCommand.isEmpty())
        AppendTextElement(element, "OSCommand", m_osCommand);
}

} // namespace zemsettings
