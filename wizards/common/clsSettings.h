#pragma once

#include "wizards/common/ConfigSettings.h"

namespace zemwizcommon {

// The wizard's own settings: whether the welcome page is shown at start. One per program.
class clsSettings final : public ConfigSettings
{
public:
    // name is the program's settings name ("zeminstaller", ...), also the stem of its file.
    explicit clsSettings(const QString &name, bool showWelcome = true)
        : m_name(name)
        , m_showWelcome(showWelcome)
    {}

    QString Name() const override { return m_name; }
    QString Filename() const override { return m_filename; }
    void SetFilename(const QString &filename) override { m_filename = filename; }
    bool ShowWelcome() const { return m_showWelcome; }
    void SetShowWelcome(bool show) { m_showWelcome = show; }

    bool LoadFromDoc(pugi::xml_document &document, pugi::xml_node root, qint32 configID,
                     ConfigError &error) override;
    void SaveToDoc(pugi::xml_document &document, pugi::xml_node root, qint32 configID) override;

    static void AppendTextElement(pugi::xml_document &document, pugi::xml_node parent,
                                  const char *name, const QString &text);

private:
    QString m_name;
    QString m_filename;
    bool m_showWelcome = true;
};

} // namespace zemwizcommon
