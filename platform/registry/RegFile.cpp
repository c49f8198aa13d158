/*
 * Turns registry export text into edits on a tree of keys and values, and writes such a tree back
 * as text. Reading decodes the bytes, checks the header, then lets Reader take one line at a time:
 * a key line chooses the current key, and the value lines after it change that key. An item that
 * raises a warning changes nothing and can be kept with the key it followed, and the writer places
 * it where the next read skips it again. The two directions mirror each other, so a change to the
 * parsing needs its match in the writing.
 */
#include "platform/registry/RegFile.h"

#include "platform/registry/RegFileTree_p.h"

#include <QHash>
#include <QStringDecoder>
#include <QSysInfo>

#include <optional>
#include <utility>

namespace platform::registry {

namespace {

constexpr QLatin1StringView Header4{"REGEDIT4"};
constexpr QLatin1StringView Header5{"Windows Registry Editor Version 5.00"};
// Tested after each comma. A continued line starts at column 2 and each byte adds 3, so 25 bytes
// bring it to 77, past the limit, and the line is broken there.
constexpr int HexLineLimit = 76;
// ReadOrigin compares this and the three texts below with what AppendKeptBeforeKeys wrote, so
// changing one makes files already written lose the origin of their kept lines.
constexpr QLatin1StringView KeptLinesComment{"; Lines that could not be read, kept as they stood:"};
// Before the first key, names the key the kept lines below it came from.
constexpr QLatin1StringView FromKeyStart{"; from ["};
constexpr QLatin1StringView FromKeyEnd{"]:"};
constexpr QLatin1StringView BeforeFirstKey{"; from before the first key:"};

// The bytes 0x80-0x9F in Windows-1252; the five it leaves unassigned keep their value.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Puts the low byte first whatever the machine's byte order, as the file and the registry data
// want it: "A" becomes 41 00.
QByteArray Utf16Bytes(QStringView text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    char *out = bytes.data();
    for (QChar c : text) {
        *out++ = static_cast<char>(c.unicode() & 0xFF);
        *out++ = static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

// The inverse of Utf16Bytes. An odd last byte is dropped: five bytes give two characters.
QString FromUtf16Bytes(QByteArrayView bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        *out++ = QChar(static_cast<char16_t>(static_cast<uchar>(bytes[i])
                                             | (static_cast<uchar>(bytes[i + 1]) << 8)));
    return text;
}

// Gives one character for each byte, so it cannot fail. 0x93 takes entry 0x13 of the table,
// U+201C, while 0xE9 lies outside the table's range and stays U+00E9.
QString FromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<uchar>(byte);
        *out++ = QChar(code >= 0x80 && code < 0xA0 ? Windows1252High[code - 0x80] : char16_t(code));
    }
    return text;
}

// Narrow text as a file of the old form holds it: UTF-8 (as this program writes it) when it
// decodes cleanly, else the Windows ANSI code page.
QString DecodeNarrow(QByteArrayView bytes)
{
    // The flag keeps a leading byte order mark as a character. That matters for value data, which
    // also come through here; ReadRegFile cuts the mark of the file itself beforehand.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (!decoder.hasError())
        return text;
    text.clear();
    return FromWindows1252(bytes);
}

// A zero character counts as blank too, so zeros around a line are trimmed away like spaces.
bool IsBlank(QChar c)
{
    return c.isSpace() || c == u'\0';
}

QStringView Trimmed(QStringView text)
{
    while (!text.isEmpty() && IsBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && IsBlank(text.back()))
        text.chop(1);
    return text;
}

// Cuts at the first semicolon without regard to quotes, so it suits dword and hex data but not a
// line that may hold a quoted string.
QStringView WithoutComment(QStringView text)
{
    const qsizetype comment = text.indexOf(u';');
    return comment < 0 ? text : text.first(comment);
}

// Nothing, or only a comment, follows a value.
bool IsEndOfValue(QStringView rest)
{
    rest = Trimmed(rest);
    return rest.isEmpty() || rest.front() == u';';
}

// No hex byte can begin with one of these characters, so inside a continuation they show that a
// new key or value has begun.
bool StartsLine(QStringView line)
{
    return line.startsWith(u'[') || line.startsWith(u'"') || line.startsWith(u'@');
}

int HexDigit(QChar c)
{
    const char16_t code = c.unicode();
    if (code >= u'0' && code <= u'9')
        return code - u'0';
    if (code >= u'a' && code <= u'f')
        return code - u'a' + 10;
    if (code >= u'A' && code <= u'F')
        return code - u'A' + 10;
    return -1;
}

// Eight digits fill the 32 bits exactly, so the shift below loses nothing. A blank between digits
// makes the number invalid, as HexDigit gives -1 for it.
std::optional<uint32_t> HexNumber(QStringView digits)
{
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    uint32_t number = 0;
    for (QChar c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        number = (number << 4) | static_cast<uint32_t>(digit);
    }
    return number;
}

// A hex byte being read; a byte may run on over a continued line.
struct HexByte
{
    // Digits read so far, 0 to 2; with 0 no byte has been started and value means nothing.
    int digits = 0;
    int value = 0;
};

// Works on views into the text and on a tree it does not own, so both must outlive it. The caller
// takes the header with NextLine first and then calls Run once.
class Reader
{
public:
    // Both lists may be null. Warnings are counted even without a list, because Run tells by the
    // count whether an item was skipped.
    Reader(QStringView text, RegFileTree &tree, std::vector<RegFileWarning> *warnings,
           std::vector<RegFileKeptLines> *kept = nullptr)
        : m_text(text)
        , m_tree(tree)
        , m_warnings(warnings)
        , m_kept(kept)
    {
        // A file with no line feed at all ends its lines with carriage returns alone.
        m_lineEnd = text.contains(u'\n') ? u'\n' : u'\r';
    }

    bool NextLine(QStringView &line)
    {
        // A line handed back keeps its number and is not added to m_itemLines a second time.
        if (m_unread) {
            m_unread = false;
            line = m_line;
            return true;
        }
        // Position and size may be equal: text that ends in a line end has one more, empty line,
        // and an empty text has one line. After the last line m_at is the size plus one, which
        // ends the reading.
        if (m_at > m_text.size())
            return false;
        qsizetype end = m_text.indexOf(m_lineEnd, m_at);
        if (end < 0)
            end = m_text.size();
        m_line = m_text.sliced(m_at, end - m_at);
        m_at = end + 1;
        ++m_lineNumber;
        line = m_line;
        // Lines that continue a value collect here behind its first line, so that the whole item
        // can be kept if it is skipped.
        m_itemLines << RawLine(m_line);
        return true;
    }

    int LineNumber() const { return m_lineNumber; }

    // Reads the lines after the header.
    void Run(RegFileFormat format)
    {
        m_format = format;
        QStringView line;
        while (NextLine(line)) {
            // NextLine has added a fresh line to the previous item's list but adds nothing for a
            // line read again. Starting the list anew gives the same result in both cases.
            m_itemLines.clear();
            m_itemLines.append(RawLine(m_line));
            line = Trimmed(line);
            if (line.isEmpty() || line.front() == u';' || line.front() == u'#') {
                // Once a key section has been read, m_origin comes from the sections and comments
                // no longer change it.
                if (!m_keyRead)
                    ReadOrigin(line);
                continue;
            }
            // Taken before the line is handled, since Section may change the origin and m_beside,
            // while a skipped line belongs with the key that stood before it.
            const int warned = m_warned;
            const QString origin = m_origin;
            const bool beside = m_beside;
            m_continued = false;
            if (line.front() == u'[')
                Section(line);
            else if (line.front() == u'"' || line.front() == u'@')
                ValueLine(line);
            else
                Warn(m_lineNumber, QStringLiteral("the line is neither a key nor a value"));
            // A higher count means that the item was skipped. It may stand beside its key only if
            // that held both before and after the line, and only if it does not ask for a further
            // line, which would swallow what is written after it.
            if (m_warned != warned && m_kept)
                KeepSkippedItem(origin, beside && m_beside && !m_continued);
        }
    }

private:
    // Only Key lets a value be stored or removed; Placed gives each of the others its own warning.
    // Outside lasts until the first key line is handled.
    enum class Place { Outside, Key, Deleted, Skipped };

    // A line read again belongs to the next item, and blank and comment lines that a
    // continuation passed over at its end stand between items.
    void KeepSkippedItem(const QString &origin, bool beside)
    {
        // The line that broke the continuation was added to this item by NextLine, but Run will
        // read it again as an item of its own.
        if (m_unread)
            m_itemLines.removeLast();
        QList<QStringView> between; // after the item, before the line that follows it
        // The first line is left in any case. For a hex line ending in a backslash, then a
        // comment, then a key line, only the hex line stays in the item.
        while (m_itemLines.size() > 1) {
            const QStringView last = Trimmed(m_itemLines.constLast());
            if (!last.isEmpty() && last.front() != u';' && last.front() != u'#')
                break;
            between.prepend(last);
            m_itemLines.removeLast();
        }
        RegFileKeptLines &item = m_kept->emplace_back();
        item.key = origin;
        item.besideKey = beside;
        item.continued = m_continued;
        for (const QStringView line : std::as_const(m_itemLines))
            item.lines.append(line.toString());
        // Run will not see these comments again, as the continuation used them up, yet one of them
        // may name the key of the next kept item.
        if (!m_keyRead) {
            for (const QStringView line : std::as_const(between))
                ReadOrigin(line);
        }
    }

    // Before the first key, the comments that a write puts above kept lines name their key;
    // only those between items count, none inside a value that runs over lines.
    void ReadOrigin(QStringView line)
    {
        // The first comment of the kept block also clears the origin, because the writer puts no
        // naming comment above a first group that comes from before any key.
        if (line == BeforeFirstKey || line == KeptLinesComment) {
            m_origin.clear();
        } else if (line.startsWith(FromKeyStart) && line.endsWith(FromKeyEnd)
                   && line.size() > FromKeyStart.size() + FromKeyEnd.size()) {
            m_origin = line.sliced(FromKeyStart.size(), line.size() - FromKeyStart.size() - FromKeyEnd.size())
                           .toString();
        }
    }

    QStringView RawLine(QStringView line) const
    {
        // The writer ends each kept line with its own carriage return and line feed, so one left
        // here would be doubled with every read and write.
        return m_lineEnd == u'\n' && line.endsWith(u'\r') ? line.chopped(1) : line;
    }

    void Warn(int line, const QString &reason)
    {
        ++m_warned;
        if (m_warnings)
            m_warnings->push_back(RegFileWarning{line, reason});
    }

    // Leaves m_origin and m_beside alone. The bad key line and the values under it are therefore
    // kept, in order, with the last good key, and when written there they are skipped again for
    // the same reason.
    void SkipKey(const QString &reason)
    {
        Warn(m_lineNumber, reason);
        m_place = Place::Skipped;
    }

    void Section(QStringView line)
    {
        // The last bracket closes the name, since a key name may hold one itself:
        // "[HKEY_CURRENT_USER\a]b]" names the key "a]b".
        const qsizetype close = line.lastIndexOf(u']');
        if (close < 0)
            return SkipKey(QStringLiteral("the key name has no closing \"]\""));
        if (!IsEndOfValue(line.sliced(close + 1)))
            return SkipKey(QStringLiteral("text follows the key name"));
        QStringView path = line.sliced(1, close - 1);
        const bool deletion = path.startsWith(u'-');
        if (deletion)
            path = path.sliced(1);
        // Closing backslashes are dropped, so "[HKEY_CURRENT_USER\A\]" means the same as the line
        // without the last one. Empty parts further inside are refused below.
        while (path.endsWith(u'\\'))
            path.chop(1);
        const QList<QStringView> parts = path.split(u'\\');
        const uint32_t root = RootKeyOf(parts.front().toString());
        if (!root)
            return SkipKey(QStringLiteral("\"%1\" is not a registry root").arg(parts.front()));
        // The whole path is checked before the tree is touched, so a bad name does not leave its
        // first keys behind.
        for (qsizetype i = 1; i < parts.size(); ++i) {
            if (parts[i].isEmpty())
                return SkipKey(QStringLiteral("the key name has an empty part"));
        }
        // The tree numbers its root nodes by their distance from FirstRootKey, in the same order
        // as the entries of HiveRoots.
        int node = static_cast<int>(root - FirstRootKey);
        QString origin = RootKeyName(root);
        // Lines skipped after a deletion are skipped for standing there: no other key keeps them.
        m_beside = false;
        // The place is set before the test for a root, so values under a refused root deletion are
        // skipped too instead of landing in the key before it.
        if (deletion) {
            m_place = Place::Deleted;
            if (parts.size() == 1)
                return Warn(m_lineNumber, QStringLiteral("a registry root cannot be deleted"));
            // The path is taken as the file spells it, because the key to be deleted may not be in
            // the tree to give its own name.
            for (qsizetype i = 1; i < parts.size(); ++i)
                origin += u'\\' + parts[i].toString();
            // Walks to the parent only: for a root with parts A and B it stops at A and then
            // removes B. If a key on the way is missing, node turns negative and there is nothing
            // to remove, which is no fault.
            for (qsizetype i = 1; node >= 0 && i + 1 < parts.size(); ++i)
                node = m_tree.Subkey(node, parts[i].toString());
            if (node >= 0)
                m_tree.RemoveSubkey(node, parts.back().toString());
            m_origin = u'-' + origin;
            m_keyRead = true;
            return;
        }
        // Makes the keys on the way that do not exist yet. The origin takes each name from the
        // tree, not from the line.
        for (qsizetype i = 1; i < parts.size(); ++i) {
            node = m_tree.MakeSubkey(node, parts[i].toString());
            origin += u'\\' + m_tree.NameOf(node);
        }
        m_place = Place::Key;
        m_key = node;
        m_origin = std::move(origin);
        m_beside = true;
        m_keyRead = true;
    }

    // A quoted string from position at; at moves past the closing quote. Only \\ and \"
    // are escapes: any other backslash stays as it stands.
    static std::optional<QString> Quoted(QStringView line, qsizetype &at)
    {
        QString text;
        // Starts behind the opening quote, on which at must stand. Without a closing quote the
        // loop runs to the end of the line and gives nothing, so a string cannot go on over lines.
        for (++at; at < line.size(); ++at) {
            const QChar c = line[at];
            if (c == u'"') {
                ++at;
                return text;
            }
            // Steps onto the escaped character, which is then added without its backslash: \"
            // gives a quote, while \n stays a backslash and an n.
            if (c == u'\\' && at + 1 < line.size() && (line[at + 1] == u'\\' || line[at + 1] == u'"'))
                ++at;
            text += line[at];
        }
        return std::nullopt;
    }

    void ValueLine(QStringView line)
    {
        // Held here because a continued hex value moves m_lineNumber on, while a warning about the
        // value as a whole names its first line.
        const int lineNumber = m_lineNumber;
        QString name;
        qsizetype at = 0;
        // The sign stands for the value without a name, so name stays empty; AppendValue writes an
        // empty name back as this sign.
        if (line.front() == u'@') {
            at = 1;
        } else {
            std::optional<QString> quoted = Quoted(line, at);
            if (!quoted)
                return Warn(lineNumber, QStringLiteral("a string has no closing quote"));
            name = std::move(*quoted);
        }
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at >= line.size() || line[at] != u'=') {
            Warn(lineNumber, QStringLiteral("the value name is not followed by \"=\""));
            // The lines that continue the value go with it; otherwise each would raise its own
            // warning as neither a key nor a value.
            return SkipContinuation(line);
        }
        const QStringView data = Trimmed(line.sliced(at + 1));
        if (data.startsWith(u'-') && IsEndOfValue(data.sliced(1)))
            return Remove(name, lineNumber);
        if (data.startsWith(u'"')) {
            qsizetype end = 0;
            const std::optional<QString> text = Quoted(data, end);
            if (!text)
                return Warn(lineNumber, QStringLiteral("a string has no closing quote"));
            if (!IsEndOfValue(data.sliced(end)))
                return Warn(lineNumber, QStringLiteral("text follows the value"));
            // The file leaves out the terminating zero, but the data hold it: "a" is stored as 61
            // 00 00 00.
            return Store(name, REG_SZ, Utf16Bytes(QString(*text + QChar(u'\0'))), lineNumber);
        }
        if (data.startsWith(QLatin1StringView("dword:"), Qt::CaseInsensitive)) {
            const std::optional<uint32_t> number = HexNumber(Trimmed(WithoutComment(data.sliced(6))));
            if (!number)
                return Warn(lineNumber, QStringLiteral("a dword has one to eight hex digits"));
            // The data hold the number with its lowest byte first: dword:1f is stored as 1F 00 00
            // 00.
            QByteArray bytes(4, '\0');
            for (int i = 0; i < 4; ++i)
                bytes[i] = static_cast<char>((*number >> (8 * i)) & 0xFF);
            return Store(name, REG_DWORD, bytes, lineNumber);
        }
        if (!data.startsWith(QLatin1StringView("hex"), Qt::CaseInsensitive)) {
            Warn(lineNumber, QStringLiteral("the value has no known form"));
            return SkipContinuation(data);
        }
        const qsizetype colon = data.indexOf(u':');
        if (colon < 0) {
            Warn(lineNumber, QStringLiteral("a hex value has no \":\""));
            return SkipContinuation(data);
        }
        uint32_t type = REG_BINARY;
        // The data start with "hex", so the colon is at 3 or later. At 3 the type is binary; in
        // "hex(b):" it is at 6, the text between is "(b)", and its hex digits give type 11.
        if (colon > 3) {
            const QStringView typeText = data.sliced(3, colon - 3);
            const std::optional<uint32_t> number
                = typeText.startsWith(u'(') && typeText.endsWith(u')')
                      ? HexNumber(typeText.sliced(1, typeText.size() - 2))
                      : std::nullopt;
            if (!number) {
                Warn(lineNumber, QStringLiteral("\"%1\" is not a value type").arg(typeText));
                return SkipContinuation(data);
            }
            type = *number;
        }
        HexValue(name, type, data.sliced(colon + 1), lineNumber);
    }

    // Reads the hex bytes of a value from the rest of its first line and the lines that
    // continue it. Blank and comment lines between them are passed over; a line that starts
    // a key or a value ends a continuation that went wrong, and is read for itself.
    void HexValue(const QString &name, uint32_t type, QStringView segment, int lineNumber)
    {
        QByteArray bytes;
        bytes.reserve(segment.size() / 3 + 1);
        // Lives across the lines so that a byte can be split: "01,2\" followed by "3,04" gives the
        // bytes 01 23 04.
        HexByte pending;
        int segmentLine = lineNumber;
        for (;;) {
            // The comment goes first, so a backslash with a comment behind it still continues the
            // value.
            segment = Trimmed(WithoutComment(segment));
            const bool continued = segment.endsWith(u'\\');
            if (continued)
                segment.chop(1);
            if (const std::optional<QString> fault = ReadHex(segment, bytes, pending)) {
                // Names the line that holds the bad byte, which may lie well below the value's
                // first line. Nothing has been stored yet, so the whole value is dropped.
                Warn(segmentLine, *fault);
                if (continued)
                    SkipContinuedLines();
                return;
            }
            if (!continued)
                break;
            std::optional<QStringView> next = ContinuedLine();
            if (!next) {
                // Counts only if Store then refuses the value: the kept lines end in a backslash
                // and must not be written where another line would continue them.
                m_continued = true;
                break; // the file ends in the continuation: the value takes what it has
            }
            // The value is dropped whole, not stored with the bytes read so far, and the new line
            // is handed back through NextLine.
            if (StartsLine(*next)) {
                m_unread = true;
                m_continued = true;
                return Warn(segmentLine, QStringLiteral("the continued value breaks off"));
            }
            segment = *next;
            segmentLine = m_lineNumber;
        }
        // The last byte has no comma to complete it. After a closing comma nothing is pending, and
        // "hex:" alone gives empty data.
        if (pending.digits)
            bytes.append(static_cast<char>(pending.value));
        // AppendValue narrows exactly these two types when writing the old form, so both tests
        // must name the same ones.
        if (m_format == RegFileFormat::Regedit4 && (type == REG_EXPAND_SZ || type == REG_MULTI_SZ)) {
            // The old form holds text in narrow text; the tree keeps it in UTF-16, ended by a zero.
            QString text = DecodeNarrow(bytes);
            // Adds the zero only where it is missing: hex(2):41 becomes 41 00 00 00, as
            // hex(2):41,00 does. Empty data stay empty.
            if (!text.isEmpty() && !text.endsWith(QChar(u'\0')))
                text += QChar(u'\0');
            bytes = Utf16Bytes(text);
        }
        Store(name, type, std::move(bytes), lineNumber);
    }

    // The bytes of one line's hex text; the fault when it holds something else.
    static std::optional<QString> ReadHex(QStringView text, QByteArray &bytes, HexByte &pending)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == u',') {
                // A comma with no digits before it, at the start or right after another comma, is
                // a fault and not a zero byte.
                if (!pending.digits)
                    return ByteFault(text, i);
                bytes.append(static_cast<char>(pending.value));
                pending = {};
                continue;
            }
            if (c == u' ' || c == u'\t')
                continue;
            const int digit = HexDigit(c);
            // A third digit is a fault too. This also catches a line that goes on with a new byte
            // when the line before it ended without a comma.
            if (digit < 0 || pending.digits == 2)
                return ByteFault(text, i);
            pending.value = pending.value * 16 + digit;
            ++pending.digits;
        }
        return std::nullopt;
    }

    static QString ByteFault(QStringView text, qsizetype at)
    {
        // Finds the text between the commas around the fault: in "01,2g,03" the fault at 4 gives
        // start 3 and end 5, so "2g" is named. At 0 there is nothing before it to search, and -1
        // would make lastIndexOf search from the end.
        const qsizetype start = at > 0 ? text.lastIndexOf(u',', at - 1) + 1 : 0;
        qsizetype end = text.indexOf(u',', at == start ? at : start);
        if (end < 0)
            end = text.size();
        return QStringLiteral("\"%1\" is not a hex byte").arg(Trimmed(text.sliced(start, end - start)));
    }

    // The next line that continues a value, blank and comment lines passed over; nothing at
    // the end of the file.
    std::optional<QStringView> ContinuedLine()
    {
        QStringView line;
        while (NextLine(line)) {
            line = Trimmed(line);
            if (!line.isEmpty() && line.front() != u';' && line.front() != u'#')
                return line;
        }
        return std::nullopt;
    }

    // Passes over the lines that continue a value that is skipped.
    void SkipContinuation(QStringView line)
    {
        // Both tests are needed. A semicolon inside a quoted name would hide the backslash from
        // the first, and a comment behind the backslash would hide it from the second.
        if (Trimmed(WithoutComment(line)).endsWith(u'\\') || Trimmed(line).endsWith(u'\\'))
            SkipContinuedLines();
    }

    void SkipContinuedLines()
    {
        // The first line without a closing backslash is still part of the skipped value, so it is
        // used up before the loop ends.
        while (const std::optional<QStringView> next = ContinuedLine()) {
            if (StartsLine(*next)) {
                m_unread = true;
                m_continued = true;
                return;
            }
            if (!Trimmed(WithoutComment(*next)).endsWith(u'\\'))
                return;
        }
        // The file ended while a further line was still asked for.
        m_continued = true;
    }

    bool Placed(int lineNumber)
    {
        switch (m_place) {
        case Place::Key:
            return true;
        case Place::Outside:
            Warn(lineNumber, QStringLiteral("a value stands outside a key"));
            return false;
        case Place::Skipped:
            Warn(lineNumber, QStringLiteral("the value's key was skipped"));
            return false;
        case Place::Deleted:
            Warn(lineNumber, QStringLiteral("the value stands under a deleted key"));
            return false;
        }
        return false;
    }

    // The place is checked only here, after a hex value has read all its lines, so a refused value
    // does not leave its continuation lines behind as separate items.
    void Store(const QString &name, uint32_t type, QByteArray data, int lineNumber)
    {
        if (Placed(lineNumber))
            m_tree.SetValue(m_key, name, type, std::move(data));
    }

    void Remove(const QString &name, int lineNumber)
    {
        if (Placed(lineNumber))
            m_tree.RemoveValue(m_key, name);
    }

    QStringView m_text;
    RegFileFormat m_format = RegFileFormat::Version5;
    RegFileTree &m_tree;
    std::vector<RegFileWarning> *m_warnings;
    std::vector<RegFileKeptLines> *m_kept;
    QString m_origin;       // the key whose section the lines read now follow
    bool m_beside = false;  // a line skipped now reads the same again after m_origin's values
    bool m_keyRead = false; // a key section was read
    // Set when the item ends while a further line is still asked for; Run clears it for each item.
    bool m_continued = false;
    QList<QStringView> m_itemLines; // the lines of the item being read, as they stand
    // Only ever grows; Run compares it before and after an item.
    int m_warned = 0;
    QChar m_lineEnd;
    // Start of the next line, or the size plus one when all lines are read.
    qsizetype m_at = 0;
    int m_lineNumber = 0;
    QStringView m_line;
    bool m_unread = false; // the last line is read again
    Place m_place = Place::Outside;
    // The node of the current key, which holds good only while m_place is Key.
    int m_key = -1;
};

QString Escaped(const QString &text)
{
    QString escaped = text;
    // Backslashes must be doubled first, or those added before the quotes would be doubled as well
    // and Quoted would read the text differently.
    escaped.replace(u'\\', QLatin1StringView("\\\\")).replace(u'"', QLatin1StringView("\\\""));
    return escaped;
}

// lead is the number of columns that the name and type already take on the first line, so a long
// name makes the first break come sooner.
void AppendHex(const QByteArray &bytes, qsizetype lead, QString &out)
{
    constexpr char Digits[] = "0123456789abcdef";
    // Three characters for each byte, and five for each line break, reckoned at one in 20 bytes.
    // It only saves growing the string again and again.
    out.reserve(out.size() + bytes.size() * 3 + bytes.size() / 20 * 5);
    qsizetype column = lead;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<uchar>(bytes[i]);
        out += QLatin1Char(Digits[byte >> 4]);
        out += QLatin1Char(Digits[byte & 0xF]);
        column += 2;
        // No comma follows the last byte, so no break does either, and the value cannot end in a
        // backslash that would draw in the next line.
        if (i + 1 < bytes.size()) {
            out += u',';
            ++column;
            if (column > HexLineLimit) {
                out += QLatin1StringView("\\\r\n  ");
                column = 2;
            }
        }
    }
}

void AppendValue(const HiveValue &value, RegFileFormat format, QString &out)
{
    const QString name = value.name.isEmpty() ? QStringLiteral("@")
                                              : u'"' + Escaped(value.name) + u'"';
    // The quoted form is used only for data the reader would rebuild, which always ends in one
    // zero character. Empty or odd-sized data, or data without that zero, go out as hex(1).
    if (value.type == REG_SZ && value.data.size() % 2 == 0 && value.data.endsWith(QByteArray(2, '\0'))) {
        const QString text = FromUtf16Bytes(QByteArrayView(value.data).chopped(2));
        // A line feed would end the line in the middle of the string. Text with a zero inside,
        // such as one that ends in two zeros, keeps its exact bytes as hex.
        if (!text.contains(QChar(u'\0')) && !text.contains(u'\n')) {
            out += name + QStringLiteral("=\"") + Escaped(text) + u'"';
            return;
        }
    }
    // Data of any other size go out as hex(4), since the dword form can only hold four bytes.
    if (value.type == REG_DWORD && value.data.size() == 4) {
        uint32_t number = 0;
        for (int i = 3; i >= 0; --i)
            number = (number << 8) | static_cast<uchar>(value.data[i]);
        out += name + QStringLiteral("=dword:%1").arg(number, 8, 16, QChar(u'0'));
        return;
    }
    // The type is written in hex digits because ValueLine reads it with HexNumber: type 11 becomes
    // hex(b).
    const QString lead = value.type == REG_BINARY ? name + QStringLiteral("=hex:")
                                                  : name + QStringLiteral("=hex(%1):").arg(value.type, 0, 16);
    out += lead;
    if (format == RegFileFormat::Regedit4 && (value.type == REG_EXPAND_SZ || value.type == REG_MULTI_SZ))
        AppendHex(FromUtf16Bytes(value.data).toUtf8(), lead.size(), out);
    else
        AppendHex(value.data, lead.size(), out);
}

// The kept lines that go after the values of each key, by case-folded path.
using BesideLines = QHash<QString, std::vector<const RegFileKeptLines *>>;

void AppendSection(const HiveKey &key, const QString &path, RegFileFormat format,
                   const BesideLines &beside, QString &out)
{
    out += u'[' + path + QLatin1StringView("]\r\n");
    for (const HiveValue &value : key.values) {
        AppendValue(value, format, out);
        out += QLatin1StringView("\r\n");
    }
    if (!beside.isEmpty()) {
        // The folded path must be built just as WriteRegFile builds it for the table. The lines
        // stand before the blank line and the next section, so they are read under this key.
        for (const RegFileKeptLines *kept : beside.value(path.toCaseFolded())) {
            for (const QString &line : kept->lines)
                out += line + QLatin1StringView("\r\n");
        }
    }
    out += QLatin1StringView("\r\n");
}

// A key without values that has subkeys needs no section (reading its subkeys makes it),
// unless kept lines stand after it.
void AppendTree(const HiveKey &top, QString path, RegFileFormat format, const BesideLines &beside,
                QString &out)
{
    // One step of the walk, kept in a vector instead of on the call stack, so that deeply nested
    // keys cannot exhaust it.
    struct Level
    {
        const HiveKey *key;
        // Index of the subkey to visit next; when it reaches the number of subkeys the level is
        // done.
        size_t next;
        qsizetype pathLength;
    };
    // Uses the shared path, which must already be that of the key passed in.
    const auto visit = [&](const HiveKey &key) {
        if (!key.values.empty() || key.subkeys.empty()
            || (!beside.isEmpty() && beside.contains(path.toCaseFolded())))
            AppendSection(key, path, format, beside, out);
    };
    visit(top);
    std::vector<Level> levels{{&top, 0, path.size()}};
    while (!levels.empty()) {
        // This reference must not be used after the push_back below, which may move the levels to
        // new memory.
        Level &level = levels.back();
        if (level.next == level.key->subkeys.size()) {
            levels.pop_back();
            continue;
        }
        const HiveKey &subkey = level.key->subkeys[level.next++];
        // The path may still hold a longer one from a finished branch. Cutting it to this key's
        // length lets one string serve the whole walk.
        path.truncate(level.pathLength);
        path += u'\\' + subkey.name;
        visit(subkey);
        levels.push_back({&subkey, 0, path.size()});
    }
}

// Whether the tree holds the key at a path as the reader names it.
bool HoldsKey(const HiveRoots &roots, const QString &path)
{
    const QStringList parts = path.split(u'\\');
    const uint32_t root = RootKeyOf(parts.front());
    if (!root)
        return false;
    const HiveKey *key = &roots[root - FirstRootKey];
    // Stops as soon as a part is missing; a path with the root alone skips the loop and is held.
    for (qsizetype i = 1; i < parts.size() && key; ++i) {
        const qsizetype position = key->SubkeyPosition(parts[i]);
        key = position < 0 ? nullptr : &key->subkeys[static_cast<size_t>(position)];
    }
    return key != nullptr;
}

// The kept lines that cannot stand after their key, before the first section. Lines with a
// continuation that breaks off come last, so that no other kept line continues them, and the
// comment above each group names its key for the next read.
void AppendKeptBeforeKeys(const std::vector<const RegFileKeptLines *> &kept, QString &out)
{
    if (kept.empty())
        return;
    out += KeptLinesComment + QLatin1StringView("\r\n");
    // Empty at first, which matches the reader's origin after the opening comment, so a first
    // group from before any key needs no comment of its own.
    QString origin;
    const auto append = [&](const RegFileKeptLines &item) {
        if (item.key != origin) {
            origin = item.key;
            out += (origin.isEmpty() ? QString(BeforeFirstKey) : FromKeyStart + origin + FromKeyEnd)
                   + QLatin1StringView("\r\n");
        }
        for (const QString &line : item.lines)
            out += line + QLatin1StringView("\r\n");
    };
    // Two passes keep the file order within each group. A naming comment that follows a broken
    // continuation still counts, since KeepSkippedItem hands it to ReadOrigin.
    for (const bool continued : {false, true}) {
        for (const RegFileKeptLines *item : kept) {
            if (item->continued == continued)
                append(*item);
        }
    }
    out += QLatin1StringView("\r\n");
}

} // namespace

QString RegFileWarning::Text() const
{
    // The reason goes in last because it may quote the file, and a "%1" in it would otherwise be
    // filled in as well.
    return QStringLiteral("line %1: %2").arg(line).arg(reason);
}

bool IsTextType(uint32_t type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

bool ReadRegFile(const QByteArray &bytes, HiveRoots &roots, RegFileFormat &format, QString &error,
                 std::vector<RegFileWarning> *warnings, std::vector<RegFileKeptLines> *kept)
{
    // The UTF-16 form is read where it lies when the machine's byte order allows.
    QString decoded;
    QStringView text;
    const char *wide = bytes.constData() + 2;
    const bool utf16 = bytes.startsWith("\xFF\xFE");
    if (!utf16) {
        // The mark has to go first, as DecodeNarrow would keep it as a character and the header
        // would not match.
        decoded = DecodeNarrow(bytes.startsWith("\xEF\xBB\xBF") ? QByteArrayView(bytes).sliced(3)
                                                                 : QByteArrayView(bytes));
        text = decoded;
    } else if (QSysInfo::ByteOrder == QSysInfo::LittleEndian
               && reinterpret_cast<quintptr>(wide) % alignof(char16_t) == 0) {
        // The view points into bytes, without a copy. The division drops half a character at the
        // end, which gets its own warning after the reading.
        text = QStringView(reinterpret_cast<const char16_t *>(wide), (bytes.size() - 2) / 2);
    } else {
        decoded = FromUtf16Bytes(QByteArrayView(bytes).sliced(2));
        text = decoded;
    }
    RegFileTree tree;
    // Collected apart and handed over at the end, so a refused file leaves the caller's list as it
    // was. On success the list is replaced, whereas warnings are added to theirs.
    std::vector<RegFileKeptLines> skipped;
    Reader reader(text, tree, warnings, kept ? &skipped : nullptr);
    QStringView header;
    reader.NextLine(header);
    header = Trimmed(header);
    RegFileFormat found = RegFileFormat::Version5;
    if (header == Header4) {
        found = RegFileFormat::Regedit4;
    } else if (header != Header5) {
        error = QStringLiteral("line 1: not a registry file");
        return false;
    }
    // Stands after the header check, so a refused file leaves the roots alone. Run changes only
    // the tree, and Give brings the result back to the roots.
    tree.Take(roots);
    reader.Run(found);
    tree.Give(roots);
    if (utf16 && bytes.size() % 2 != 0 && warnings) {
        warnings->push_back(RegFileWarning{
            qMax(reader.LineNumber(), 2),
            QStringLiteral("the file ends in half a character (byte %1): it was cut short").arg(bytes.size())});
    }
    format = found;
    if (kept)
        *kept = std::move(skipped);
    return true;
}

QByteArray WriteRegFile(const HiveRoots &roots, RegFileFormat format,
                        const std::vector<RegFileKeptLines> &kept)
{
    QString out = (format == RegFileFormat::Version5 ? QString(Header5) : QString(Header4))
                  + QLatin1StringView("\r\n\r\n");
    // Before the first key every value stands outside a key, so a kept line is skipped
    // again, whatever it holds, and changes nothing that the sections below hold.
    BesideLines beside;
    // Both groups hold pointers into kept, which stays unchanged while the text is built.
    std::vector<const RegFileKeptLines *> beforeKeys;
    for (const RegFileKeptLines &item : kept) {
        // The key may have gone from the roots since the lines were read; a section made just for
        // them would bring it back, so such lines go before the first key.
        if (item.besideKey && !item.continued && HoldsKey(roots, item.key))
            beside[item.key.toCaseFolded()].push_back(&item);
        else
            beforeKeys.push_back(&item);
    }
    AppendKeptBeforeKeys(beforeKeys, out);
    for (int offset = 0; offset < RootKeyCount; ++offset) {
        const HiveKey &root = roots[offset];
        const QString rootName = RootKeyName(FirstRootKey + static_cast<uint32_t>(offset));
        // A root gets a section only for its own values or kept lines, so an empty root leaves no
        // trace in the file.
        if (!root.values.empty() || beside.contains(rootName.toCaseFolded()))
            AppendSection(root, rootName, format, beside, out);
        for (const HiveKey &key : root.subkeys)
            AppendTree(key, rootName + u'\\' + key.name, format, beside, out);
    }
    // Goes out without a byte order mark; DecodeNarrow reads it back as UTF-8.
    if (format == RegFileFormat::Regedit4)
        return out.toUtf8();
    // These two bytes are what ReadRegFile tests to tell the UTF-16 form from narrow text.
    return QByteArray("\xFF\xFE", 2) + Utf16Bytes(out);
}

} // namespace platform::registry
