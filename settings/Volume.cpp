/*
 * Converts one volume between its fields and a Volume XML element. Reading and writing share the
 * same word tables, so a class or device type written as a word reads back as the same value.
 * Fields at their defaults are left out when writing, and reading leaves a field as it was when
 * its child element is absent.
 */
#include "settings/Volume.h"

#include "settings/modCommon_p.h"

#include <cstring>

namespace zemsettings {

using namespace modCommon;

namespace {
// A word's position is its enum value, so the order must follow
// InstallTemplateVolumeClassConstans: "DATA" at position 2 is intVolumeClassData.
constexpr const char *ClassWords[] = {"", "SYSTEM", "DATA", "LOG"};
constexpr const char *DeviceTypeWords[] = {"", "FILE", "RAW", "LINK"};
} // namespace

QString Volume::ClassStr() const
{
    return WordOf(m_class, ClassWords);
}

QString Volume::DeviceTypeStr() const
{
    return WordOf(m_deviceType, DeviceTypeWords);
}

void Volume::ReadXml(pugi::xml_node element)
{
    ForEachChildElement(element, [this](const pugi::xml_node &child) {
        const char *name = child.name();
        const QString text = ElementText(child);
        if (std::strcmp(name, "Class") == 0) {
            // An unknown word gives nullopt and leaves the field unchanged.
            if (const auto value = ValueOfWord(text, ClassWords))
                m_class = InstallTemplateVolumeClassConstans(*value);
        } else if (std::strcmp(name, "Location") == 0) {
            m_location = text;
        } else if (std::strcmp(name, "DeviceType") == 0) {
            if (const auto value = ValueOfWord(text, DeviceTypeWords))
                m_deviceType = InstallTemplateVolumeDeviceTypeConstants(*value);
        } else if (std::strcmp(name, "SizePages") == 0) {
            // Text that is no number is ignored, but a number beyond 32 bits raises a
            // SettingsError.
            if (const auto value = TryStrictNumber(text, Place(child)))
                m_sizePages = *value;
        }
    });
}

void Volume::WriteXml(pugi::xml_node list) const
{
    pugi::xml_node element = list.append_child("Volume");
    if (m_class != intVolumeClassNone)
        AppendTextElement(element, "Class", ClassStr());
    if (!m_location.isEmpty())
        AppendTextElement(element, "Location", m_location);
    if (m_deviceType != intVolumeDeviceTypeNone)
        AppendTextElement(element, "DeviceType", DeviceTypeStr());
    if (m_sizePages > 0)
        AppendTextElement(element, "SizePages", QString::number(m_sizePages));
}

} // namespace zemsettings
