#pragma once

#include <QString>

#include <memory>

namespace zemsettings {
class Document;
}

// The wizard's read-only copy of the suite's settings document, loaded once at start.
namespace zemwizcommon::modDefaultConfig {

// Loads the settings section of the document FindDefaultConfigFile names (servers and tree
// are skipped); without one the document keeps its defaults. A failed load is reported by
// the settings library and otherwise ignored.
void LoadDefaultConfig(const QString &programFolder = QString());
// "Default.zem" beside the program, else under "plx/ZEM", else under "Quenz/ZEM" of the
// user's configuration folder; empty when none exists.
QString FindDefaultConfigFile(const QString &programFolder = QString());
// The preferred size unit of the document; 0 before LoadDefaultConfig.
qint32 GetPreferredUnit();
// The template folder the document names; empty before LoadDefaultConfig.
QString GetTemplatePath();
// The document; null before LoadDefaultConfig.
std::shared_ptr<zemsettings::Document> DefaultConfig();
// Drops the document (tests, program end).
void ResetDefaultConfig();

} // namespace zemwizcommon::modDefaultConfig
