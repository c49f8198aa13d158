/*
 * Pins down how settings texts become values and how documents become bytes. Table-driven cases
 * feed the number and Boolean readers, with refusals turned into nullopt or an error number so
 * that they compare like results. The attribute readers are then held against the text readers,
 * and the serialiser is checked by parsing its output and serialising it again. One further test
 * covers the masking of commands that carry passwords, which comes from zemobjects.
 */
#include "settings/modCommon_p.h"

#include "objects/session/CommandMask.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

namespace zemsettings::modCommon {
namespace {

// Converts to a Place through its QString constructor, so the readers can be called without an XML
// element.
const QString Here = QStringLiteral("the test value");

// The value, or nullopt when the reader raised.
template <typename Reader>
auto Read(Reader reader, const char16_t *text) -> std::optional<decltype(reader(QString(), Here))>
{
    // Every SettingsError becomes nullopt, so a table using this helper does not tell an overflow
    // from a type mismatch.
    try {
        return reader(QString::fromUtf16(text), Here);
    } catch (const SettingsError &) {
        return std::nullopt;
    }
}

TEST(ValueFormsTest, BooleansAreNumbersOrTheWordsTrueAndFalse)
{
    // Blanks around a number are trimmed and any value other than zero is true. Unlike ReadNumber,
    // the Boolean reader refuses an empty text and trailing characters such as "1x".
    const std::pair<const char16_t *, std::optional<bool>> cases[] = {
        {u"TRUE", true},     {u"false", false},      {u"True", true},       {u"1", true},
        {u"-5", true},       {u"0", false},          {u" 0 ", false},       {u"0.0", false},
        {u"", std::nullopt}, {u"yes", std::nullopt}, {u"1x", std::nullopt},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(Read(ReadBoolean, text), expected);
    }
}

TEST(ValueFormsTest, NumbersTakeTheLeadingNumberRoundedHalfToEven)
{
    // The halves show rounding to the even neighbour: 2.5 goes down to 2 and 3.5 goes up to 4. The
    // smallest value is spelled as a subtraction because 2147483648 does not fit a 32-bit int
    // before the minus is applied.
    const std::pair<const char16_t *, std::optional<qint32>> cases[] = {
        {u"12abc", 12},
        {u"2.5", 2},
        {u"3.5", 4},
        {u"-2.5", -2},
        {u"abc", 0},
        {u"", 0},
        {u" 7 ", 7},
        {u"-2147483648", -2147483647 - 1},
        {u"99999999999", std::nullopt}, // beyond 32 bits: refused, not wrapped
        // Sign, digits and a fraction, nothing more: no exponent, no hexadecimal, no blanks
        // inside the number.
        {u"1e3", 1},
        {u"2.5e3", 2},
        {u"&H10", 0},
        {u"&O17", 0},
        {u"1 2", 1},
        {u"- 5", 0},
        {u"+5", 5},
        {u".7", 0},
        {u"1,5", 1},
        {u"12.", 12},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(Read(ReadNumber, text), expected);
    }
}

TEST(ValueFormsTest, StrictNumbersMustBeWholeNumbers)
{
    // "12abc", "1e3" and the empty text, which ReadNumber accepts, are refused here. The last two
    // entries are well-formed numbers that fail the range check instead: 2147483648 is one above
    // the maximum, and the long run of ones is still a finite double.
    const std::pair<const char16_t *, std::optional<qint32>> cases[] = {
        {u"42", 42},
        {u" 42 ", 42},
        {u"+3", 3},
        {u"2.5", 2},
        {u"3.5", 4},
        {u".5", 0},
        {u"-7", -7},
        {u"12abc", std::nullopt},
        {u"", std::nullopt},
        {u"1e3", std::nullopt},
        {u"1,000", std::nullopt},
        {u"2147483648", std::nullopt},
        {u"1111111111111111111111111111111111111111111111111111111111111", std::nullopt},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_EQ(Read(ReadStrictNumber, text), expected);
    }
}

// The attribute readers take digits on a short way; every text reads as the text forms read it.
TEST(ValueFormsTest, AttributesReadAsTheirTexts)
{
    // Pairs the value with the error number, so a valid 0 gives {0, 0} while a type mismatch gives
    // {0, 13}. Comparing two outcomes therefore checks both the result and the kind of refusal.
    const auto outcome = [](const std::function<qint32()> &read) -> std::pair<qint32, qint32> {
        try {
            return {read(), 0};
        } catch (const SettingsError &error) {
            return {0, error.number};
        }
    };
    // Chosen around the edges of the short way: nine digits against ten, leading zeros, signs,
    // blanks, the 32-bit limits and texts that are no numbers.
    const char *const texts[] = {"0",           "7",
                                 "-7",          "+7",
                                 "-0",          "0009",
                                 "123456789",   "1234567890",
                                 "2147483647",  "2147483648",
                                 "-2147483648", "",
                                 "+",           "-",
                                 "1-",          " 12",
                                 "12 ",         "1.5",
                                 "True",        "false",
                                 "x",           "00000000000000000001"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        pugi::xml_document document;
        pugi::xml_node element = document.append_child("ZEM").append_child("Window");
        element.append_attribute("Value") = text;
        const QString value = QString::fromUtf8(text);
        // The expected side always takes the full text reader, so a difference points to the short
        // way in the attribute reader.
        EXPECT_EQ(outcome([&] { return RequiredStrictNumber(element, "Value"); }),
                  outcome([&] { return ReadStrictNumber(value, Place(element, "Value")); }));
        // The Boolean is widened to qint32 so that the same outcome helper serves. "2147483648"
        // shows why both readers are compared: it overflows as a number but is simply true as a
        // Boolean.
        EXPECT_EQ(outcome([&] { return qint32(RequiredBoolean(element, "Value")); }),
                  outcome([&] { return qint32(ReadBoolean(value, Place(element, "Value"))); }));
    }
}

TEST(ValueFormsTest, RefusalsNameWhereTheValueCameFrom)
{
    pugi::xml_document document;
    pugi::xml_node window = document.append_child("ZEM").append_child("Window");
    window.append_attribute("Left") = "x";
    try {
        // "x" is not plain digits, so this goes through the full reader, whose error must name
        // both the attribute and the element path.
        RequiredStrictNumber(window, "Left");
        FAIL() << "no error raised";
    } catch (const SettingsError &error) {
        EXPECT_EQ(error.number, ErrTypeMismatch);
        EXPECT_TRUE(error.description.contains(QStringLiteral("\"Left\"")))
            << error.description.toStdString();
        EXPECT_TRUE(error.description.contains(QStringLiteral("ZEM/Window")));
    }
    try {
        RequiredText(window, "Top");
        FAIL() << "no error raised";
    } catch (const SettingsError &error) {
        EXPECT_EQ(error.number, ErrMissingAttribute);
        // Compares the whole sentence, which also fixes the form of the path: names from the root
        // down, joined by a slash.
        EXPECT_EQ(error.description,
                  QStringLiteral("The required attribute \"Top\" of the element \"ZEM/Window\" "
                                 "is missing."));
    }
}

TEST(ValueFormsTest, ConfigIdIsHeldPerThreadAndStartsAtZero)
{
    // Set before the thread starts, so a value shared between threads would show up there as 3
    // instead of 0.
    SetCurrentConfigID(3);
    // Starts at -1, a value the test never sets, so a 0 must have come from the other thread.
    qint32 seenInOtherThread = -1;
    std::thread([&seenInOtherThread] {
        seenInOtherThread = CurrentConfigID();
        SetCurrentConfigID(1);
    }).join();
    EXPECT_EQ(seenInOtherThread, 0);
    // The other thread set its own number to 1, which must not reach this one.
    EXPECT_EQ(CurrentConfigID(), 3);
}

TEST(SerializeTest, TextSurvivesAParseExactly)
{
    // Each text is at risk in its own way: a carriage return would be read back as a line feed, a
    // text of blanks alone would be dropped by pugixml's default parsing, and markup characters
    // need escaping.
    const QString texts[] = {
        QStringLiteral("a\r\nb"), QStringLiteral("   "),       QStringLiteral(" padded "),
        QStringLiteral("<&>\"'"), QStringLiteral("tab\there"), QStringLiteral("ünï €"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        pugi::xml_document document;
        pugi::xml_node root = document.append_child("ZEM");
        AppendTextElement(root, "Text", text);
        SetAttribute(root, "Attribute", text);
        AppendTextElement(root, "Empty", QString());
        const QByteArray written = Serialize(document);
        pugi::xml_document parsed;
        // ParseOptions matters here: parse_ws_pcdata_single is what keeps the text made of three
        // spaces.
        ASSERT_TRUE(parsed.load_buffer(written.constData(), size_t(written.size()), ParseOptions));
        EXPECT_EQ(ElementText(parsed.child("ZEM").child("Text")), text);
        EXPECT_EQ(OptionalText(parsed.child("ZEM"), "Attribute"), text);
        // Stronger than comparing the texts: a document that is loaded and written again must give
        // the same bytes, including the empty element.
        EXPECT_EQ(Serialize(parsed), written);
    }
}

TEST(SerializeTest, WritesTheDeclarationOnlyForADocumentWithRoot)
{
    pugi::xml_document empty;
    EXPECT_EQ(Serialize(empty), QByteArray());
    pugi::xml_document document;
    SetAttribute(document.append_child("ZEM"), "ConfigID", 4);
    // Single quotes in the declaration come from the library's own constant, while pugixml writes
    // the attribute in double quotes.
    EXPECT_EQ(Serialize(document), QByteArray("<?xml version='1.0'?>\n<ZEM ConfigID=\"4\" />\n"));
}

TEST(SerializeTest, DeeplyNestedDocumentSerialisesInLinearSize)
{
    // Indentation would grow with the depth of every line: 20,000 levels of one-letter elements
    // would take some 400 MB.
    constexpr int Depth = 20000;
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("ZEM");
    // Each level adds one "a" element inside the last, far beyond the depth of 64 up to which
    // output is indented.
    for (int level = 0; level < Depth; ++level)
        node = node.append_child("a");
    node.append_child(pugi::node_pcdata).set_value("end");
    const QByteArray written = Serialize(document);
    // A level costs seven bytes, three for the opening tag and four for the closing one, so 20,000
    // levels take about 140,000 bytes, below the limit of 200,000.
    EXPECT_LT(written.size(), 10 * Depth);
    pugi::xml_document parsed;
    ASSERT_TRUE(parsed.load_buffer(written.constData(), size_t(written.size()), ParseOptions));
    // Also shows that ElementText gets through this depth, which it does with a loop and not by
    // recursion.
    EXPECT_EQ(ElementText(parsed.child("ZEM")), QStringLiteral("end"));
    EXPECT_EQ(Serialize(parsed), written);

    // Documents of the usual depth keep their indented layout.
    pugi::xml_document shallow;
    AppendTextElement(shallow.append_child("ZEM").append_child("Configuration"), "Text", "t");
    // Only a few levels deep, so each level is indented by one more tab, and an element that holds
    // just text stays on one line.
    EXPECT_EQ(Serialize(shallow), QByteArray("<?xml version='1.0'?>\n<ZEM>\n\t<Configuration>\n"
                                             "\t\t<Text>t</Text>\n\t</Configuration>\n</ZEM>\n"));
}

TEST(HistoryMaskTest, HidesTheArgumentsOfPasswordCommandsOnly)
{
    // The expected texts keep the command word as typed, with its case and leading blanks, and
    // replace what follows with "...". Context decides some cases: db_activate with RECOVER stays
    // whole, sql_execute is cut only after PASSWORD, and a user_logon inside hss_execute is masked
    // as well. The last three commands hold no password and must come back unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"user_logon control,secret", "user_logon ..."},
        {"USER_PUT control PASSWORD=secret", "USER_PUT ..."},
        {"  db_connect dba,secret", "  db_connect ..."},
        {"db_activate dba,secret", "db_activate ..."},
        {"db_activate RECOVER medium", "db_activate RECOVER medium"},
        {"hss_execute 2 user_logon control,secret", "hss_execute 2 user_logon ..."},
        {"sql_execute CREATE USER bob PASSWORD secret", "sql_execute CREATE USER bob PASSWORD ..."},
        {"db_state", "db_state"},
        {"backup_media_getall", "backup_media_getall"},
        {"sql_execute SELECT * FROM users", "sql_execute SELECT * FROM users"},
    };
    for (const auto &[command, stored] : cases) {
        SCOPED_TRACE(command);
        EXPECT_EQ(zemobjects::MaskCommand(QString::fromLatin1(command)), QString::fromLatin1(stored));
    }
}

} // namespace
} // namespace zemsettings::modCommon
