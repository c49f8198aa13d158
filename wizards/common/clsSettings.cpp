/*
 * Keeps the welcome-page choice in a Settings element below the root it is given. Loading accepts
 * words or numbers through ReadBoolean, while saving writes just 1 or 0, so a file holding "False"
 * comes back as 0. Neither direction looks at the ConfigID.
 */
#include "wizards/common/clsSettings.h"

#include "platform/basic/Basic.h"

#include <pugixml.hpp>

#include <cstring>
#include <optional>

namespace zemwizcommon {

namespace {

constexpr qint32 ErrTypeMismatch = 13;

// A Boolean as the settings file writes it: a number (0 is False) or the words True and False.
std::optional<bool> ReadBoolean(const QString &text)
{
    const QString trimmed = platform::basic::Trim(text);
    if (trimmed.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    if (!platform::basic::IsNumeric(trimmed))
        return std::nullopt;
    return platform::basic::Val(trimmed) != 0.0;
}

} // namespace

bool clsSettings::LoadFromDoc(pugi::xml_document &, pugi::xml_node root, qint32,
                              ConfigError &error)
{
    const pugi::xml_node settings = root.child("Settings");
    // A file without the element is valid and leaves the current value as it is.
    if (!settings)
        return true;
    // Goes through all children, so with 0 followed by 1 the last value stands. Names are compared
    // with case, and other elements are skipped.
    for (pugi::xml_node child = settings.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element || std::strcmp(child.name(), "ShowWelcome") != 0)
            continue;
        const QString text = QString::fromUtf8(child.text().get());
        const std::optional<bool> value = ReadBoolean(text);
        // Loading stops here, but a valid element read earlier has already been stored.
        if (!value) {
            error = {ErrTypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("clsSettings")};
            return false;
        }
        m_showWelcome = *value;
    }
    return true;
}

void clsSettings::SaveToDoc(pugi::xml_document &document, pugi::xml_node root, qint32)
{
    pugi::xml_node settings = root.append_child("Settings");
    AppendTextElement(document, settings, "ShowWelcome",
                      m_showWelcome ? QStringLiteral("1") : QStringLiteral("0"));
}

void clsSettings::AppendTextElement(pugi::xml_document &, pugi::xml_node parent, const char *name,
                                    const QString &text)
{
    // The text goes in as UTF-8; pugixml escapes characters such as & and < when it saves.
    parent.append_child(name).text().set(text.toUtf8().constData());
}

} // namespace zemwizcommon
