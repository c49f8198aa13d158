/*
 * Turns XML text into numbers, Booleans and strings, and turns a document back into bytes. The
 * attribute readers fetch a text and hand it to the value readers, which send every 32-bit result
 * of the slow path through one rounding and range check. A refused value leaves as a SettingsError
 * that names the element path, built only at that moment. Writing goes the other way: helpers
 * append attributes and text elements, and Serialize chooses a layout and fixes up carriage
 * returns. The only state kept between calls is a configuration number held per thread.
 */
#include "settings/modCommon_p.h"

#include "platform/basic/Basic.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>
#include <string>

namespace zemsettings::modCommon {

namespace {

// Per thread, so a load on one thread does not change the number another thread is working with.
thread_local qint32 t_configId = 0;

constexpr char Declaration[] = "<?xml version='1.0'?>\n";

// Rounds half to even and checks the 32-bit range.
qint32 ToLong(double value, const QString &text, const Place &where)
{
    // Rounding comes before the range check: 2147483647.4 becomes 2147483647 and passes, while
    // 2147483647.5 becomes 2147483648 and is refused. The check must precede the cast, because
    // converting a double outside the range of qint32 is undefined. Callers pass infinity for
    // digits that no double can hold, and it ends in the same overflow error.
    const double rounded = platform::basic::RoundHalfEven(value);
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<qint32>::min())
        || rounded > double(std::numeric_limits<qint32>::max())) {
        Raise(ErrOverflow, QStringLiteral("Overflow: the value \"%1\" of %2 is outside the "
                                          "range of a 32-bit number.")
                               .arg(text.left(40), where.Text()));
    }
    return qint32(rounded);
}

// A decimal number with an optional sign and fraction, nothing else.
std::optional<double> ParseDecimal(const QString &text)
{
    // Digits are needed on at least one side of the point: "12." and ".5" match, "." and "1e3" do
    // not.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    const QString trimmed = platform::basic::Trim(text);
    // Whole numbers of up to nine digits, nearly every value of a file, without the slow path.
    if (const std::optional<qint32> value = platform::basic::PlainDigits(QStringView(trimmed)))
        return double(*value);
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok); // C locale, whatever the user's settings
    if (!ok && !trimmed.isEmpty())
        return std::numeric_limits<double>::infinity(); // digits beyond the double range
    return value;
}

// Deeper documents are written without indentation: the indentation of each line grows with
// its depth, so a deeply nested (damaged) file would serialise to the square of its size.
constexpr int MaxIndentedDepth = 64;

// Walks the tree with a loop instead of recursion, so a very deep document cannot exhaust the call
// stack. The children of top are at depth 0, and stepping down to a first child adds one. With a
// limit of 64 the walk stops as soon as it reaches depth 65, without visiting the rest.
bool NestedDeeperThan(const pugi::xml_node &top, int limit)
{
    int depth = 0;
    for (pugi::xml_node node = top.first_child(); node;) {
        if (node.first_child()) {
            if (++depth > limit)
                return true;
            node = node.first_child();
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling, taking back one level for each
        // step up. Reaching top means the whole tree has been seen.
        while (node != top && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node == top)
            break;
        node = node.next_sibling();
    }
    return false;
}

// pugixml may deliver its output in several chunks, so each call appends. Serialize relies on this
// when it puts the declaration into bytes before saving.
class ByteWriter final : public pugi::xml_writer
{
public:
    QByteArray bytes;
    void write(const void *data, size_t size) override
    {
        bytes.append(static_cast<const char *>(data), qsizetype(size));
    }
};

} // namespace

qint32 CurrentConfigID()
{
    return t_configId;
}

void SetCurrentConfigID(qint32 configId)
{
    t_configId = configId;
}

// Callers count on this never returning: ReadStrictNumber dereferences its optional right after
// the check that calls it.
void Raise(qint32 number, const QString &description)
{
    throw SettingsError{number, description};
}

QString FromXml(const char *text)
{
    return QString::fromUtf8(text);
}

QByteArray ToXml(const QString &text)
{
    return text.toUtf8();
}

QString Where(const pugi::xml_node &element, const char *attribute)
{
    // Going from the element up through its parents and prepending each name gives a path such as
    // "ZEM/Window". The document node is not an element, so it ends the loop.
    QStringList path;
    for (pugi::xml_node node = element; node && node.type() == pugi::node_element;
         node = node.parent())
        path.prepend(FromXml(node.name()));
    QString where = QStringLiteral("the element \"%1\"").arg(path.join(u'/'));
    if (attribute)
        where
            = QStringLiteral("the attribute \"%1\" of %2").arg(QLatin1StringView(attribute), where);
    return where;
}

// Scans as far as the text looks like a number and converts just that part. "12abc" gives 12, and
// "2.5e3" stops at the "e" and gives 2.5, rounded to 2. Only spaces are skipped in front, and a
// digit must follow the optional sign, so "- 5" and ".7" give 0.
qint32 ReadNumber(const QString &text, const Place &where)
{
    const auto isDigit = [&text](qsizetype at) {
        return at < text.size() && text[at] >= u'0' && text[at] <= u'9';
    };
    qsizetype at = 0;
    while (at < text.size() && text[at] == u' ')
        ++at;
    const qsizetype start = at;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        ++at;
    if (!isDigit(at))
        return 0;
    while (isDigit(at))
        ++at;
    if (at < text.size() && text[at] == u'.') {
        ++at;
        while (isDigit(at))
            ++at;
    }
    bool ok = false;
    // The part starts at the sign, so negative values keep it. A failed conversion becomes
    // infinity, which ToLong refuses.
    const double value = QStringView(text).mid(start, at - start).toDouble(&ok); // C locale
    return ToLong(ok ? value : std::numeric_limits<double>::infinity(), text, where);
}

std::optional<qint32> TryStrictNumber(const QString &text, const Place &where)
{
    const std::optional<double> value = ParseDecimal(text);
    if (!value)
        return std::nullopt;
    // May still raise: nullopt means "no number", while a number too large for 32 bits is an
    // error.
    return ToLong(*value, text, where);
}

qint32 ReadStrictNumber(const QString &text, const Place &where)
{
    const std::optional<qint32> value = TryStrictNumber(text, where);
    if (!value)
        Raise(ErrTypeMismatch,
              QStringLiteral("Type mismatch: the value \"%1\" of %2 is not a number.")
                  .arg(text.left(40), where.Text()));
    return *value;
}

bool ReadBoolean(const QString &text, const Place &where)
{
    const QString trimmed = platform::basic::Trim(text);
    if (trimmed.compare(QLatin1StringView("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1StringView("False"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> value = ParseDecimal(trimmed);
    if (!value)
        Raise(ErrTypeMismatch,
              QStringLiteral("Type mismatch: the value \"%1\" of %2 is not a Boolean.")
                  .arg(text.left(40), where.Text()));
    // Compares the unrounded value, so "0.4" is true although the strict number readers would
    // round it to 0. ToLong is not involved, so a large number is true and not an overflow.
    return *value != 0.0;
}

QString RequiredText(const pugi::xml_node &element, const char *name)
{
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        Raise(ErrMissingAttribute, QStringLiteral("The required attribute \"%1\" of %2 is missing.")
                                       .arg(QLatin1StringView(name), Where(element)));
    return FromXml(attribute.value());
}

QString OptionalText(const pugi::xml_node &element, const char *name, const QString &fallback)
{
    // The fallback stands in for an absent attribute only; one that is present but empty gives an
    // empty text.
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? FromXml(attribute.value()) : fallback;
}

qint32 RequiredNumber(const pugi::xml_node &element, const char *name)
{
    // An absent attribute raises, but one without a leading number gives 0.
    return ReadNumber(RequiredText(element, name), Place(element, name));
}

qint32 RequiredStrictNumber(const pugi::xml_node &element, const char *name)
{
    // Short way for plain digits, which needs no QString. Any other text, and an absent attribute,
    // falls through to the full reader below, which also raises the errors. Both ways must agree
    // on every text.
    if (const pugi::xml_attribute attribute = element.attribute(name))
        if (const std::optional<qint32> value = platform::basic::PlainDigits(std::string_view(attribute.value())))
            return *value;
    return ReadStrictNumber(RequiredText(element, name), Place(element, name));
}

bool RequiredBoolean(const pugi::xml_node &element, const char *name)
{
    if (const pugi::xml_attribute attribute = element.attribute(name))
        if (const std::optional<qint32> value = platform::basic::PlainDigits(std::string_view(attribute.value())))
            return *value != 0;
    return ReadBoolean(RequiredText(element, name), Place(element, name));
}

bool OptionalBoolean(const pugi::xml_node &element, const char *name, bool fallback)
{
    // Only absence gives the fallback; a value that is present but not a Boolean still raises.
    if (!element.attribute(name))
        return fallback;
    return RequiredBoolean(element, name);
}

QString ElementText(const pugi::xml_node &element)
{
    QString text;
    for (pugi::xml_node node = element.first_child(); node;) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += FromXml(node.value());
        // Depth-first walk of everything below the element.
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs until a node has a next sibling or the walk is back at the starting element, so
        // siblings of that element are never read. For "a<b>c</b>d" inside the element the result
        // is "acd".
        while (node && node != element && !node.next_sibling())
            node = node.parent();
        if (!node || node == element)
            break;
        node = node.next_sibling();
    }
    return text;
}

void SetAttribute(pugi::xml_node element, const char *name, const QString &value)
{
    // Adds an attribute without looking for one of the same name, so call it once per name and
    // element. pugixml copies the value, so the temporary byte array may go.
    element.append_attribute(name).set_value(ToXml(value).constData());
}

void SetAttribute(pugi::xml_node element, const char *name, qint32 value)
{
    SetAttribute(element, name, QString::number(value));
}

QString BooleanText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

pugi::xml_node AppendTextElement(pugi::xml_node parent, const char *name, const QString &text)
{
    pugi::xml_node element = parent.append_child(name);
    // No text node for an empty text: it would not survive a parse and the file would not
    // read back to the same serialisation.
    if (!text.isEmpty())
        element.append_child(pugi::node_pcdata).set_value(ToXml(text).constData());
    return element;
}

QByteArray Serialize(const pugi::xml_document &document)
{
    if (!document.document_element())
        return QByteArray();
    ByteWriter writer;
    writer.bytes = QByteArray(Declaration);
    // Raw layout adds no line breaks or tabs, so the size grows with the content and not with the
    // depth.
    const unsigned int layout = NestedDeeperThan(document, MaxIndentedDepth) ? pugi::format_raw
                                                                              : pugi::format_indent;
    // The declaration is already in the buffer, so pugixml is told not to add its own.
    document.save(writer, "\t", layout | pugi::format_no_declaration, pugi::encoding_utf8);
    // A raw carriage return in element text would be read back as a line feed; the
    // indentation itself never holds one.
    if (writer.bytes.contains('\r'))
        writer.bytes.replace("\r", "&#13;");
    return writer.bytes;
}

} // namespace zemsettings::modCommon
