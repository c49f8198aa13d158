#pragma once

#include <QString>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace zemwizcommon {

// A failure while a settings file is read or written: shown as "<number> <description>
// (<source>)".
struct ConfigError
{
    qint32 number = 0;
    QString description;
    QString source;
};

// What clsConfigFile needs of a settings object, so that any settings class can be loaded and
// saved through it.
class ConfigSettings
{
public:
    virtual ~ConfigSettings() = default;

    virtual QString Name() const = 0;
    virtual QString Filename() const = 0;
    virtual void SetFilename(const QString &filename) = 0;
    // False with error when a value cannot be read; values read before keep their new value.
    virtual bool LoadFromDoc(pugi::xml_document &document, pugi::xml_node root, qint32 configID,
                             ConfigError &error)
        = 0;
    virtual void SaveToDoc(pugi::xml_document &document, pugi::xml_node root, qint32 configID) = 0;
};

} // namespace zemwizcommon
