#pragma once

// Helpers of the registry tests: trees as text to compare, and files in the UTF-16 form.

#include "platform/registry/RegFile.h"

#include <QStringList>

#include <vector>

namespace platform::registry {

// The file bytes of text in the UTF-16 form, with its byte order mark.
inline QByteArray Utf16FileOf(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// Text data as text, each zero shown as <0>; other data as hex bytes.
inline QString DataText(const HiveValue &value)
{
    if (IsTextType(value.type)) {
        QString text;
        for (qsizetype i = 0; i + 1 < value.data.size(); i += 2) {
            const auto code = static_cast<char16_t>(static_cast<uchar>(value.data[i])
                                                    | (static_cast<uchar>(value.data[i + 1]) << 8));
            text += code ? QString(QChar(code)) : QStringLiteral("<0>");
        }
        return u'"' + text + u'"';
    }
    QStringList bytes;
    for (const char byte : value.data)
        bytes << QStringLiteral("%1").arg(static_cast<uchar>(byte), 2, 16, QChar(u'0'));
    return bytes.join(u' ');
}

// Every key with content as its path, each value below it as "  name type data".
inline QString TreeText(const HiveRoots &roots)
{
    QStringList lines;
    std::vector<std::pair<const HiveKey *, QString>> pending;
    for (int offset = RootKeyCount - 1; offset >= 0; --offset) {
        if (!roots[offset].values.empty() || !roots[offset].subkeys.empty())
            pending.emplace_back(&roots[offset], RootKeyName(FirstRootKey + static_cast<uint32_t>(offset)));
    }
    while (!pending.empty()) {
        const auto [key, path] = pending.back();
        pending.pop_back();
        lines << path;
        for (const HiveValue &value : key->values)
            lines << QStringLiteral("  %1 %2 %3")
                         .arg(value.name.isEmpty() ? QStringLiteral("@") : value.name)
                         .arg(value.type)
                         .arg(DataText(value));
        for (auto sub = key->subkeys.rbegin(); sub != key->subkeys.rend(); ++sub)
            pending.emplace_back(&*sub, path + u'\\' + sub->name);
    }
    return lines.join(u'\n');
}

struct Imported
{
    bool read = false;
    QString error;
    RegFileFormat format = RegFileFormat::Version5;
    HiveRoots roots;
    QStringList warnings;
};

inline Imported Import(const QByteArray &bytes)
{
    Imported imported;
    std::vector<RegFileWarning> warnings;
    imported.read = ReadRegFile(bytes, imported.roots, imported.format, imported.error, &warnings);
    for (const RegFileWarning &warning : warnings)
        imported.warnings << warning.Text();
    return imported;
}

} // namespace platform::registry
