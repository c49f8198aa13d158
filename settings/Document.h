#pragma once

#include "settings/Configuration.h"
#include "settings/InstallTemplate.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace pugi {
class xml_node;
class xml_document;
} // namespace pugi

namespace zemsettings {

// One settings or template file as a tree of objects: Load reads a file into it, Save writes
// it back, IsDirty compares it with what was last read or written. A failed Load or Save
// shows a "Zemwork" message box through the dialog service, returns false and leaves the
// tree, the layout version and the file on disk as they were.
class Document final
{
public:
    Document();
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    // The file that Load and Save use when they are given no name.
    QString Filename() const { return m_filename; }
    void SetFilename(const QString &filename) { m_filename = filename; }
    // The layout version of the last Load or Clear in this thread (0 before either).
    qint32 ConfigID() const;
    // Created on first access.
    std::shared_ptr<zemsettings::Configuration> Configuration();
    std::shared_ptr<zemsettings::InstallTemplate> InstallTemplate();
    // A given name becomes Filename first, also when the call fails.
    bool Load(const QString &filename = QString());
    bool Save(const QString &filename = QString());
    bool IsDirty();
    void Clear();
    // False: a failed Load or Save shows no box and only keeps its text in LastFailure, for a
    // caller that says more in a box of its own.
    void SetShowFailures(bool show) { m_showFailures = show; }
    // "<number> <description> (<source>)" of the last failure; empty after a success.
    QString LastFailure() const { return m_lastFailure; }

private:
    // Steps of Load after parsing; raise on the first failure.
    void ReadRoot(const pugi::xml_document &document);
    void BuildXml(pugi::xml_document &document);
    void ShowFailure(qint32 number, const QString &description);

    QString m_filename;
    std::shared_ptr<zemsettings::Configuration> m_configuration;
    std::shared_ptr<zemsettings::InstallTemplate> m_installTemplate;
    QByteArray m_reference; // the serialisation of the last successful Load or Save
    std::unique_ptr<pugi::xml_document> m_loaded; // the last Load's file, until serialised
    QString m_lastFailure;
    bool m_showFailures = true;
};

} // namespace zemsettings
