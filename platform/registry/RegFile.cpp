#include "platform/registry/RegFile.h"

#include <QStringConverter>
#include <QStringDecoder>

#include <optional>

namespace platform::registry {

namespace {

constexpr QLatin1StringView Header4{"REGEDIT4"};
constexpr QLatin1StringView Header5{"Windows Registry Editor Version 5.00"};
constexpr int HexLineLimit = 76;

QByteArray Utf16Bytes(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

QString FromUtf16Bytes(const QByteArray &bytes)
{
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(static_cast<char16_t>(static_cast<uchar>(bytes[i])
                                            | (static_cast<uchar>(bytes[i + 1]) << 8)));
    return text;
}

// Text as a file of the old form holds it: UTF-8 when it decodes cleanly, else Latin-1.
QString DecodeNarrow(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder(bytes);
    return decoder.hasError() ? QString::fromLatin1(bytes) : text;
}

struct Parser
{
    QStringList lines;
    RegFileFormat format = RegFileFormat::Version5;
    HiveRoots roots;
    HiveKey *section = nullptr; // nullptr outside a section or in a deletion
    bool inDeletion = false;
    int lineNumber = 0;
    QString error;

    bool Fail(const QString &reason)
    {
        error = QStringLiteral("line %1: %2").arg(lineNumber).arg(reason);
        return false;
    }

    bool Section(const QString &line)
    {
        if (!line.endsWith(u']'))
            return Fail(QStringLiteral("the key name has no closing \"]\""));
        QString path = line.mid(1, line.size() - 2);
        const bool deletion = path.startsWith(u'-');
        if (deletion)
            path.remove(0, 1);
        QStringList parts = path.split(u'\\');
        const uint32_t root = RootKeyOf(parts.value(0));
        if (!root)
            return Fail(QStringLiteral("\"%1\" is not a registry root").arg(parts.value(0)));
        parts.removeFirst();
        if (parts.contains(QString()))
            return Fail(QStringLiteral("the key name has an empty part"));
        HiveKey &top = roots[root - FirstRootKey];
        inDeletion = deletion;
        section = nullptr;
        if (deletion) {
            if (parts.isEmpty())
                return Fail(QStringLiteral("a registry root cannot be deleted"));
            const QString last = parts.takeLast();
            if (HiveKey *parent = top.Find(parts))
                parent->RemoveSubkey(last);
            return true;
        }
        bool created = false;
        section = &top.Make(parts, created);
        return true;
    }

    // A quoted string from position at; at moves past the closing quote.
    std::optional<QString> Quoted(const QString &line, qsizetype &at)
    {
        QString text;
        for (++at; at < line.size(); ++at) {
            const QChar c = line[at];
            if (c == u'"') {
                ++at;
                return text;
            }
            if (c == u'\\') {
                if (++at >= line.size())
                    break;
                text += line[at];
                continue;
            }
            text += c;
        }
        Fail(QStringLiteral("a string has no closing quote"));
        return std::nullopt;
    }

    std::optional<QByteArray> HexBytes(QString text)
    {
        text.remove(u' ').remove(u'\t');
        QByteArray bytes;
        if (text.isEmpty())
            return bytes;
        for (const QString &part : text.split(u',')) {
            bool ok = false;
            const uint value = part.toUInt(&ok, 16);
            if (!ok || part.size() > 2 || value > 0xFF) {
                Fail(QStringLiteral("\"%1\" is not a hex byte").arg(part));
                return std::nullopt;
            }
            bytes.append(static_cast<char>(value));
        }
        return bytes;
    }

    // A hex value continues on the next lines while a line ends with "\".
    QString Continued(QString rest)
    {
        while (rest.endsWith(u'\\') && lineNumber < lines.size()) {
            rest.chop(1);
            rest += lines[lineNumber++].trimmed();
        }
        return rest;
    }

    bool ValueLine(const QString &line)
    {
        if (!section && !inDeletion)
            return Fail(QStringLiteral("a value stands outside a key"));
        QString name;
        qsizetype at = 0;
        if (line.startsWith(u'@')) {
            at = 1;
        } else {
            const std::optional<QString> quoted = Quoted(line, at);
            if (!quoted)
                return false;
            name = *quoted;
        }
        while (at < line.size() && line[at].isSpace())
            ++at;
        if (at >= line.size() || line[at] != u'=')
            return Fail(QStringLiteral("the value name is not followed by \"=\""));
        QString data = line.mid(at + 1).trimmed();
        if (data == u'-') {
            if (section)
                section->RemoveValue(name);
            return true;
        }
        if (data.startsWith(u'"')) {
            qsizetype position = 0;
            const std::optional<QString> text = Quoted(data, position);
            if (!text)
                return false;
            if (!data.mid(position).trimmed().isEmpty())
                return Fail(QStringLiteral("text follows the string value"));
            return Store(name, REG_SZ, Utf16Bytes(QString(*text + QChar(u'\0'))));
        }
        if (data.startsWith(QLatin1StringView("dword:"), Qt::CaseInsensitive)) {
            const QString digits = data.mid(6);
            bool ok = false;
            const uint value = digits.toUInt(&ok, 16);
            if (!ok || digits.size() != 8)
                return Fail(QStringLiteral("a dword needs eight hex digits"));
            QByteArray bytes(4, '\0');
            for (int i = 0; i < 4; ++i)
                bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
            return Store(name, REG_DWORD, bytes);
        }
        if (!data.startsWith(QLatin1StringView("hex"), Qt::CaseInsensitive))
            return Fail(QStringLiteral("the value has no known form"));
        uint32_t type = REG_BINARY;
        qsizetype colon = data.indexOf(u':');
        if (colon < 0)
            return Fail(QStringLiteral("a hex value has no \":\""));
        if (colon > 3) {
            const QString typeText = data.mid(3, colon - 3);
            bool ok = false;
            type = typeText.startsWith(u'(') && typeText.endsWith(u')')
                       ? typeText.mid(1, typeText.size() - 2).toUInt(&ok, 16)
                       : 0;
            if (!ok)
                return Fail(QStringLiteral("\"%1\" is not a value type").arg(typeText));
        }
        const std::optional<QByteArray> bytes = HexBytes(Continued(data.mid(colon + 1)));
        if (!bytes)
            return false;
        // The old form keeps text types in narrow text; the tree keeps them in UTF-16.
        if (format == RegFileFormat::Regedit4 && (type == REG_EXPAND_SZ || type == REG_MULTI_SZ))
            return Store(name, type, Utf16Bytes(DecodeNarrow(*bytes)));
        return Store(name, type, *bytes);
    }

    bool Store(const QString &name, uint32_t type, const QByteArray &data)
    {
        if (section)
            section->SetValue(name, type, data);
        return true;
    }

    bool Run()
    {
        while (lineNumber < lines.size()) {
            const QString line = lines[lineNumber++].trimmed();
            if (line.isEmpty() || line.startsWith(u';'))
                continue;
            const bool ok = line.startsWith(u'[') ? Section(line) : ValueLine(line);
            if (!ok)
                return false;
        }
        return true;
    }
};

QString Escaped(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QLatin1StringView("\\\\")).replace(u'"', QLatin1StringView("\\\""));
    return escaped;
}

QString HexText(const QByteArray &bytes, qsizetype lead)
{
    QString text;
    qsizetype column = lead;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        text += QStringLiteral("%1").arg(static_cast<uchar>(bytes[i]), 2, 16, QChar(u'0'));
        column += 2;
        if (i + 1 < bytes.size()) {
            text += u',';
            ++column;
            if (column > HexLineLimit) {
                text += QLatin1StringView("\\\r\n  ");
                column = 2;
            }
        }
    }
    return text;
}

QString ValueText(const HiveValue &value, RegFileFormat format)
{
    const QString name = value.name.isEmpty() ? QStringLiteral("@")
                                              : u'"' + Escaped(value.name) + u'"';
    if (value.type == REG_SZ && value.data.size() % 2 == 0 && value.data.endsWith(QByteArray(2, '\0'))) {
        const QString text = FromUtf16Bytes(value.data.left(value.data.size() - 2));
        if (!text.contains(QChar(u'\0')) && !text.contains(u'\n'))
            return name + QStringLiteral("=\"") + Escaped(text) + u'"';
    }
    if (value.type == REG_DWORD && value.data.size() == 4) {
        uint32_t number = 0;
        for (int i = 3; i >= 0; --i)
            number = (number << 8) | static_cast<uchar>(value.data[i]);
        return name + QStringLiteral("=dword:%1").arg(number, 8, 16, QChar(u'0'));
    }
    QByteArray data = value.data;
    if (format == RegFileFormat::Regedit4 && (value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ))
        data = FromUtf16Bytes(data).toUtf8();
    const QString lead = value.type == REG_BINARY ? name + QStringLiteral("=hex:")
                                                  : name + QStringLiteral("=hex(%1):").arg(value.type, 0, 16);
    return lead + HexText(data, lead.size());
}

// A key without values that has subkeys needs no section: reading its subkeys makes it.
void WriteKey(const HiveKey &key, const QString &path, RegFileFormat format, QString &out)
{
    if (!key.values.empty() || key.subkeys.empty()) {
        out += u'[' + path + QLatin1StringView("]\r\n");
        for (const HiveValue &value : key.values)
            out += ValueText(value, format) + QLatin1StringView("\r\n");
        out += QLatin1StringView("\r\n");
    }
    for (const HiveKey &subkey : key.subkeys)
        WriteKey(subkey, path + u'\\' + subkey.name, format, out);
}

} // namespace

bool IsTextType(uint32_t type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

bool ReadRegFile(const QByteArray &bytes, HiveRoots &roots, RegFileFormat &format, QString &error)
{
    QString text;
    Parser parser;
    if (bytes.startsWith("\xFF\xFE")) {
        text = FromUtf16Bytes(bytes.mid(2));
        parser.format = RegFileFormat::Version5;
    } else {
        text = DecodeNarrow(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
        parser.format = RegFileFormat::Regedit4;
    }
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    parser.lines = text.split(u'\n');
    const QString header = parser.lines.value(0).trimmed();
    if (header == Header5) {
        parser.format = RegFileFormat::Version5;
    } else if (header == Header4) {
        parser.format = RegFileFormat::Regedit4;
    } else {
        error = QStringLiteral("line 1: not a registry file");
        return false;
    }
    parser.lineNumber = 1;
    parser.roots = roots;
    if (!parser.Run()) {
        error = parser.error;
        return false;
    }
    roots = std::move(parser.roots);
    format = parser.format;
    return true;
}

QByteArray WriteRegFile(const HiveRoots &roots, RegFileFormat format)
{
    QString out = (format == RegFileFormat::Version5 ? QString(Header5) : QString(Header4))
                  + QLatin1StringView("\r\n\r\n");
    for (int offset = 0; offset < RootKeyCount; ++offset) {
        const QString rootName = RootKeyName(FirstRootKey + static_cast<uint32_t>(offset));
        for (const HiveKey &key : roots[offset].subkeys)
            WriteKey(key, rootName + u'\\' + key.name, format, out);
    }
    if (format == RegFileFormat::Regedit4)
        return out.toUtf8();
    return QByteArray("\xFF\xFE", 2) + Utf16Bytes(out);
}

} // namespace platform::registry
