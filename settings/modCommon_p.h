#pragma once

// Value forms, the current layout version and the XML helpers that every part of the
// settings library shares. Library-internal.

#include <pugixml.hpp>

#include <QByteArray>
#include <QString>

#include <optional>

namespace zemsettings {

// A failure raised by a part reader or writer. Document catches it and reports it; it never
// leaves the library.
struct SettingsError
{
    qint32 number = 0;
    QString description;
};

namespace modCommon {

constexpr qint32 vbObjectError = -2147221504;
constexpr qint32 ErrOverflow = 6;
constexpr qint32 ErrTypeMismatch = 13;
constexpr qint32 ErrFileNotFound = 53;
constexpr qint32 ErrFileAccess = 75;
constexpr qint32 ErrNotXml = vbObjectError + 513;
constexpr qint32 ErrWrongRoot = vbObjectError + 514;
constexpr qint32 ErrMissingAttribute = vbObjectError + 515;
constexpr qint32 ErrPasswordCodec = vbObjectError + 516;
constexpr qint32 ErrTreeTooDeep = vbObjectError + 517;
constexpr char ErrorSource[] = "zemsettings";

// Folders nested deeper below the root of the folder tree are refused by the reader, and so
// by the writer, which would otherwise write a file that the next Load refuses.
constexpr int MaxFolderDepth = 200;

// The layout version of the document being loaded; one value per thread, 0 until the first
// Document::Load or Document::Clear of the thread.
qint32 CurrentConfigID();
void SetCurrentConfigID(qint32 configId);

[[noreturn]] void Raise(qint32 number, const QString &description);

QString FromXml(const char *text);
QByteArray ToXml(const QString &text);
// Where a value came from, for error texts: element "Window", attribute "Left".
QString Where(const pugi::xml_node &element, const char *attribute = nullptr);

// A given text, or an element and attribute whose Where text is built only when an error
// needs it: reading a file spells no paths for the values it accepts.
class Place
{
public:
    Place(const QString &text)
        : m_text(text)
    {}
    Place(const pugi::xml_node &element, const char *attribute = nullptr)
        : m_element(element)
        , m_attribute(attribute)
        , m_fromElement(true)
    {}
    QString Text() const { return m_fromElement ? Where(m_element, m_attribute) : m_text; }

private:
    QString m_text;
    pugi::xml_node m_element;
    const char *m_attribute = nullptr;
    bool m_fromElement = false;
};

// Value forms. Each raises a SettingsError naming `where` when it refuses the text.
// Number: the leading number, rounded half to even; no leading number gives 0.
qint32 ReadNumber(const QString &text, const Place &where);
// Strict number: the whole text (blanks around allowed) is a decimal number, rounded.
qint32 ReadStrictNumber(const QString &text, const Place &where);
// The strict number of a text, nullopt when the text is no number; raises only on overflow.
std::optional<qint32> TryStrictNumber(const QString &text, const Place &where);
// Boolean: a number (0 is False) or "True"/"False" in any case.
bool ReadBoolean(const QString &text, const Place &where);

// Attributes: Required* raise when the attribute is absent; Optional* give the fallback.
QString RequiredText(const pugi::xml_node &element, const char *name);
QString OptionalText(const pugi::xml_node &element, const char *name,
                     const QString &fallback = QString());
qint32 RequiredNumber(const pugi::xml_node &element, const char *name);
qint32 RequiredStrictNumber(const pugi::xml_node &element, const char *name);
bool RequiredBoolean(const pugi::xml_node &element, const char *name);
bool OptionalBoolean(const pugi::xml_node &element, const char *name, bool fallback = false);

// The text content of an element (all text below it, in document order).
QString ElementText(const pugi::xml_node &element);

void SetAttribute(pugi::xml_node element, const char *name, const QString &value);
void SetAttribute(pugi::xml_node element, const char *name, qint32 value);
QString BooleanText(bool value);

// Appends an element holding the text; an empty text gives an empty element.
pugi::xml_node AppendTextElement(pugi::xml_node parent, const char *name, const QString &text);

// The child elements of an element, in document order.
template <typename Visit> void ForEachChildElement(const pugi::xml_node &element, Visit visit)
{
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element)
            visit(child);
    }
}

// Word tables of enumerations: words[v] is the file word of value v, words[0] is "".
template <size_t N> QString WordOf(qint32 value, const char *const (&words)[N])
{
    return value >= 1 && size_t(value) < N ? QString::fromLatin1(words[value]) : QString();
}

// The value whose word equals the text in upper case; nullopt for another text.
template <size_t N>
std::optional<qint32> ValueOfWord(const QString &text, const char *const (&words)[N])
{
    const QString upper = text.toUpper();
    for (size_t value = 1; value < N; ++value) {
        if (upper == QLatin1StringView(words[value]))
            return qint32(value);
    }
    return std::nullopt;
}

// The text Save writes and IsDirty compares: the declaration and the indented elements, or
// the empty text for a document without root element.
QByteArray Serialize(const pugi::xml_document &document);
// Parse options shared by Load and the tests.
constexpr unsigned int ParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

} // namespace modCommon
} // namespace zemsettings
