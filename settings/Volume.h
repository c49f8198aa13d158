#pragma once

#include <QString>

namespace pugi {
class xml_node;
}

namespace zemsettings {

enum InstallTemplateVolumeClassConstans : int {
    intVolumeClassNone = 0,
    intVolumeClassSys = 1,
    intVolumeClassData = 2,
    intVolumeClassLog = 3,
};

enum InstallTemplateVolumeDeviceTypeConstants : int {
    intVolumeDeviceTypeNone = 0,
    intVolumeDeviceTypeFile = 1,
    intVolumeDeviceTypeRaw = 2,
    intVolumeDeviceTypeLink = 3,
};

// A data, log or system volume that an installation template creates.
class Volume final
{
public:
    qint32 Index() const { return m_index; }
    void SetIndex(qint32 index) { m_index = index; }
    InstallTemplateVolumeClassConstans Class() const { return m_class; }
    void SetClass(InstallTemplateVolumeClassConstans volumeClass) { m_class = volumeClass; }
    // The volume's path; it may hold placeholders that the wizard resolves.
    QString Location() const { return m_location; }
    void SetLocation(const QString &location) { m_location = location; }
    InstallTemplateVolumeDeviceTypeConstants DeviceType() const { return m_deviceType; }
    void SetDeviceType(InstallTemplateVolumeDeviceTypeConstants type) { m_deviceType = type; }
    // Database pages.
    qint32 SizePages() const { return m_sizePages; }
    void SetSizePages(qint32 sizePages) { m_sizePages = sizePages; }
    // "SYSTEM", "DATA", "LOG"; "" for none.
    QString ClassStr() const;
    // "FILE", "RAW", "LINK"; "" for none.
    QString DeviceTypeStr() const;

    // Library-internal.
    void ReadXml(pugi::xml_node element);
    void WriteXml(pugi::xml_node list) const;

private:
    qint32 m_index = 0;
    InstallTemplateVolumeClassConstans m_class = intVolumeClassNone;
    QString m_location;
    InstallTemplateVolumeDeviceTypeConstants m_deviceType = intVolumeDeviceTypeNone;
    qint32 m_sizePages = 0;
};

} // namespace zemsettings
