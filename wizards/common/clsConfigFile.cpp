/*
 * Turns a settings object into a small XML file and back. Load settles the path first, from its
 * argument or through FindSettingsFile, then parses the file, checks the ZEM root and its numeric
 * ConfigID, and hands the root to the settings object, which takes its own values. Save builds the
 * same tree and lets the object fill it. The path is kept in the settings object, so Save without
 * a name writes to the one set last, while Load without a name searches afresh.
 */
#include "wizards/common/clsConfigFile.h"

#include "common/modSHFolder.h"
#include "platform/shell/Shell.h"
#include "platform/win/MsgBox.h"
#include "wizards/common/ConfigSettings.h"

#include <pugixml.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sstream>

namespace zemwizcommon {

namespace {

constexpr qint32 ConfigID = 1;
constexpr char Source[] = "clsConfigFile";
constexpr char BoxTitle[] = "Zemwork";

ConfigError Error(qint32 number, const QString &description)
{
    return {number, description, QString::fromLatin1(Source)};
}

bool MakeFolder(const QString &path)
{
    // mkdir makes one level and fails when the parent is missing, so callers must go from the
    // outer folder inwards.
    return QFileInfo(path).isDir() || QDir().mkdir(path);
}

} // namespace

clsConfigFile::clsConfigFile(const QString &programFolder)
    : m_programFolder(programFolder.isEmpty() ? platform::shell::ProgramFolder() : programFolder)
{}

// Gives a text such as "53 File not found (clsConfigFile)". The result is false in every case, so
// a caller can report and fail in one return statement.
bool clsConfigFile::Report(const ConfigError &error)
{
    platform::win::MsgBox(QString::number(error.number) + u' ' + error.description + u" ("
                              + error.source + u')',
                          platform::win::vbExclamation, QString::fromLatin1(BoxTitle));
    return false;
}

bool clsConfigFile::Load(ConfigSettings &settings, const QString &fileName)
{
    if (!fileName.isEmpty())
        settings.SetFilename(fileName);
    else
        FindSettingsFile(settings);
    const QString path = settings.Filename();
    QFile file(path);
    // The path is also empty when FindSettingsFile got no usable folder; its result is not checked
    // above because that case ends here.
    if (path.isEmpty() || !file.exists())
        return Report(Error(53, QStringLiteral("File not found")));
    if (!file.open(QIODevice::ReadOnly))
        return Report(Error(75, QStringLiteral("Path/File access error")));
    const QByteArray content = file.readAll();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(content.constData(),
                                                               size_t(content.size()));
    if (!parsed)
        return Report(Error(-1072896760, QString::fromUtf8(parsed.description())));
    const pugi::xml_node root = document.select_node("/ZEM").node();
    if (!root)
        return Report(Error(91, QStringLiteral("Object variable or With block variable not set")));
    const pugi::xml_attribute configAttribute = root.attribute("ConfigID");
    bool numeric = false;
    // Surrounding blanks are allowed, so " 1 " gives 1, but "one", an empty value or a number
    // beyond 32 bits is a type mismatch.
    const qint32 configID = QString::fromUtf8(configAttribute.value()).trimmed().toInt(&numeric);
    if (!configAttribute || !numeric)
        return Report(Error(13, QStringLiteral("Type mismatch")));
    ConfigError error;
    if (!settings.LoadFromDoc(document, root, configID, error))
        return Report(error);
    return true;
}

bool clsConfigFile::Save(ConfigSettings &settings, const QString &fileName)
{
    if (!fileName.isEmpty())
        settings.SetFilename(fileName);
    const QString path = settings.Filename();
    pugi::xml_document document;
    // Added as a plain processing instruction to keep the single quotes as written. pugixml does
    // not count it as a declaration, so without format_no_declaration below it would put a second
    // one in front.
    pugi::xml_node declaration = document.append_child(pugi::node_pi);
    declaration.set_name("xml");
    declaration.set_value("version='1.0'");
    pugi::xml_node root = document.append_child("ZEM");
    root.append_attribute("ConfigID").set_value(ConfigID);
    settings.SaveToDoc(document, root, ConfigID);
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default | pugi::format_no_declaration);
    if (path.isEmpty())
        return Report(Error(75, QStringLiteral("Path/File access error")));
    // Written beside the old file and renamed over it, so a failed save keeps the old one.
    QSaveFile file(path);
    const std::string bytes = text.str();
    if (!file.open(QIODevice::WriteOnly)
        || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())
        || !file.commit())
        return Report(Error(75, QStringLiteral("Path/File access error")));
    return true;
}

bool clsConfigFile::FindSettingsFile(ConfigSettings &settings)
{
    // Cleared first, so that a return without a folder leaves no name from an earlier search.
    settings.SetFilename(QString());
    const QString name = settings.Name() + QStringLiteral(".cfg");
    const QString beside = QDir(QFileInfo(m_programFolder).absoluteFilePath()).filePath(name);
    if (QFileInfo(beside).isFile()) {
        settings.SetFilename(beside);
        return true;
    }
    const QString appData = zemcommon::modSHFolder::GetAppDataFolder(true);
    if (appData.isEmpty())
        return false;
    const QString plx = QDir(appData).filePath(QStringLiteral("plx"));
    const QString zem = QDir(plx).filePath(QStringLiteral("ZEM"));
    if (!MakeFolder(plx) || !MakeFolder(zem))
        return false;
    const QString path = QDir(zem).filePath(name);
    // Save sets the file name itself, so this branch needs no SetFilename.
    if (!QFileInfo(path).exists())
        return Save(settings, path);
    settings.SetFilename(path);
    return true;
}

} // namespace zemwizcommon
