/*
 * Keeps one settings document per thread, which LoadDefaultConfig creates and fills from the first
 * Default.zem found and the getters read. Before the load, after a reset or on another thread
 * there is no document, and the getters give 0, an empty string or null.
 */
#include "wizards/common/modDefaultConfig.h"

#include "common/modSHFolder.h"
#include "platform/shell/Shell.h"
#include "settings/Configuration.h"
#include "settings/Document.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace zemwizcommon::modDefaultConfig {

namespace {

// One copy per program, on its user-interface thread.
thread_local std::shared_ptr<zemsettings::Document> t_document;

} // namespace

void LoadDefaultConfig(const QString &programFolder)
{
    // A second load starts from a new document; whoever still holds the old shared pointer keeps
    // the old one.
    t_document = std::make_shared<zemsettings::Document>();
    const auto configuration = t_document->Configuration();
    // The sections are chosen before Load runs, so that the choice applies to the file being read.
    configuration->SetUseSettings(true);
    configuration->SetUseServers(false);
    configuration->SetUseTree(false);
    const QString path = FindDefaultConfigFile(programFolder);
    if (!path.isEmpty())
        t_document->Load(path);
}

QString FindDefaultConfigFile(const QString &programFolder)
{
    const QString folder = programFolder.isEmpty() ? platform::shell::ProgramFolder()
                                                   : programFolder;
    QStringList candidates{
        QDir(QFileInfo(folder).absoluteFilePath()).filePath(QStringLiteral("Default.zem"))};
    const QString appData = zemcommon::modSHFolder::GetAppDataFolder(true);
    if (!appData.isEmpty()) {
        candidates << QDir(appData).filePath(QStringLiteral("plx/ZEM/Default.zem"))
                   << QDir(appData).filePath(QStringLiteral("Quenz/ZEM/Default.zem"));
    }
    // The first match wins: a file beside the program hides those in the user's folder. A
    // directory of that name does not count.
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

qint32 GetPreferredUnit()
{
    return t_document ? t_document->Configuration()->Settings()->PreferredUnit() : 0;
}

QString GetTemplatePath()
{
    return t_document ? t_document->Configuration()->Settings()->TemplatePath() : QString();
}

std::shared_ptr<zemsettings::Document> DefaultConfig()
{
    return t_document;
}

void ResetDefaultConfig()
{
    t_document.reset();
}

} // namespace zemwizcommon::modDefaultConfig
