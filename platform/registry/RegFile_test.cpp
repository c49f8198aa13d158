/*
 * Pins down the exact bytes the .reg writer produces and shows that the reader turns them back
 * into the same trees. Fixed file texts and a tree built by hand are the two starting points: one
 * is read and written back, the other written and read again. Trees are mostly compared by writing
 * them out, so the checks on single values and the literal texts are what anchor reader and writer
 * to the real format. In the trees, index 1 is HKEY_CURRENT_USER, 2 is HKEY_LOCAL_MACHINE and 3 is
 * HKEY_USERS.
 */
#include "platform/registry/RegFile.h"


#include <gtest/gtest.h>

namespace platform::registry {
namespace {

// Skips the two bytes of the byte order mark without checking them, and reads the rest in the byte
// order of the machine, so it fits only UTF-16 files on a little-endian one.
QString FileText(const QByteArray &bytes)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

// Puts the low byte of each unit first, as the mark FF FE announces: the euro sign, 20ac, becomes
// ac 20.
QByteArray Utf16File(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// An export as Windows writes it, with every value type, a continued hex line and a
// non-ASCII name.
const QString Export = QStringLiteral(
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\plx\\ZEM]\r\n"
    "@=\"default text\"\r\n"
    "\"Path\"=\"C:\\\\Program Files\\\\plx \\\"quoted\\\"\"\r\n"
    "\"Count\"=dword:0000002a\r\n"
    "\"Blob\"=hex:01,02,ff\r\n"
    "\"Expand\"=hex(2):25,00,50,00,41,00,54,00,48,00,25,00,00,00\r\n"
    "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
    "\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n"
    "  16,17,18,19\r\n"
    "\"Nothing\"=hex(0):\r\n"
    "\"Gr\u00fc\u00dfe\"=\"\u00e4\"\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\plx\\ZEM\\Empty]\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.zem]\r\n"
    "@=\"Zemwork.File\"\r\n"
    "\r\n");

// Spells each part in another case than the file does, so every test that uses it also depends on
// keys matching without case. The result points into the given trees and is null when the key is
// missing.
HiveKey *Zem(HiveRoots &roots)
{
    return roots[1].Find({QStringLiteral("software"), QStringLiteral("PLX"), QStringLiteral("zem")});
}

TEST(RegFileTest, AnExportWithEveryValueTypeReadsAndWritesBackTheSame)
{
    HiveRoots roots;
    // Starts as the other form, so the check below proves that the reader set it.
    RegFileFormat format = RegFileFormat::Regedit4;
    QString error;
    ASSERT_TRUE(ReadRegFile(Utf16File(Export), roots, format, error)) << error.toStdString();
    EXPECT_EQ(format, RegFileFormat::Version5);
    HiveKey *zem = Zem(roots);
    ASSERT_NE(zem, nullptr);
    // Nine with the default value, which is stored under an empty name.
    ASSERT_EQ(zem->values.size(), 9u);
    EXPECT_EQ(zem->FindValue(QString())->type, REG_SZ);
    // The length is passed because the data contain zeros, which would otherwise end the array
    // early. The dword 0000002a is stored lowest byte first.
    EXPECT_EQ(zem->FindValue(QStringLiteral("count"))->data, QByteArray("\x2a\0\0\0", 4));
    EXPECT_EQ(zem->FindValue(QStringLiteral("Blob"))->data, QByteArray("\x01\x02\xff"));
    EXPECT_EQ(zem->FindValue(QStringLiteral("Expand"))->type, REG_EXPAND_SZ);
    EXPECT_EQ(zem->FindValue(QStringLiteral("Multi"))->data, QByteArray("a\0\0\0b\0\0\0\0\0", 10));
    // 22 bytes on the first line and 4 on the continued one.
    EXPECT_EQ(zem->FindValue(QStringLiteral("Long"))->data.size(), 26);
    EXPECT_EQ(zem->FindValue(QStringLiteral("Nothing"))->type, REG_NONE);
    const QByteArray path = zem->FindValue(QStringLiteral("Path"))->data;
    // The doubled backslash of the file is a single character in the data: C, colon, backslash and
    // P take two bytes each.
    EXPECT_TRUE(path.startsWith(QByteArray("C\0:\0\\\0P\0", 8)));
    EXPECT_NE(zem->FindSubkey(QStringLiteral("Empty")), nullptr);

    // Written back in its own form the file is the same, byte for byte.
    EXPECT_EQ(FileText(WriteRegFile(roots, RegFileFormat::Version5)).toStdString(), Export.toStdString());

    // The old form carries the same meaning.
    const QByteArray old = WriteRegFile(roots, RegFileFormat::Regedit4);
    EXPECT_TRUE(old.startsWith("REGEDIT4\r\n"));
    // Text data shrink to one byte per character in this form: the 14 bytes of the UTF-16 file
    // become 7, with one closing zero.
    EXPECT_TRUE(old.contains("\"Expand\"=hex(2):25,50,41,54,48,25,00\r\n"));
    HiveRoots again;
    ASSERT_TRUE(ReadRegFile(old, again, format, error)) << error.toStdString();
    EXPECT_EQ(format, RegFileFormat::Regedit4);
    // Both trees are written in the same form, so equal bytes mean that the narrow data were
    // widened again on reading.
    EXPECT_EQ(WriteRegFile(again, RegFileFormat::Version5), WriteRegFile(roots, RegFileFormat::Version5));
}

// A tree with every kind of value the writer has a form for.
HiveRoots WriterTree()
{
    // Registry text has no byte order mark, so the two bytes are cut off. The closing zero isn't
    // added here; each value below states its own, which lets one go without.
    const auto text = [](const QString &value) { return Utf16File(value).mid(2); };
    const QChar zero(u'\0');
    HiveRoots roots;
    bool created = false;
    HiveKey &zem = roots[1].Make({QStringLiteral("Software"), QStringLiteral("plx"), QStringLiteral("ZEM")}, created);
    zem.SetValue(QString(), REG_SZ, text(QStringLiteral("default") + zero));
    zem.SetValue(QStringLiteral("Quote \"and\" back\\slash"), REG_SZ,
                 text(QStringLiteral("C:\\Dir \"x\" %SYSTEMDRIVE%\\Users") + zero));
    zem.SetValue(QStringLiteral("Umlaut"), REG_SZ, text(QStringLiteral("Gr\u00fc\u00dfe \u20ac") + zero));
    // A line break can't stand inside a quoted string, so the writer must fall back to hex(1) for
    // this text.
    zem.SetValue(QStringLiteral("Lines"), REG_SZ, text(QStringLiteral("one\ntwo") + zero));
    // Has no closing zero. Written in quotes it would gain one when read, so hex(1) is expected
    // here as well.
    zem.SetValue(QStringLiteral("Unterminated"), REG_SZ, text(QStringLiteral("abc")));
    // The highest byte comes last, which gives dword:8000002a and shows that the top bit is
    // handled.
    zem.SetValue(QStringLiteral("Count"), REG_DWORD, QByteArray("\x2a\0\0\x80", 4));
    // Two bytes can't be written as a dword without changing the data, so hex(4) is expected.
    zem.SetValue(QStringLiteral("ShortDword"), REG_DWORD, QByteArray("\x01\x02", 2));
    QByteArray blob;
    // The values wrap at 256: 36 times 7 is fc, and the next, 259, becomes 03. A hundred bytes
    // fill several lines, with 22 on the first, 25 on each full line after it and 3 on the last.
    for (int i = 0; i < 100; ++i)
        blob.append(static_cast<char>(i * 7));
    zem.SetValue(QStringLiteral("Blob"), REG_BINARY, blob);
    zem.SetValue(QStringLiteral("Expand"), REG_EXPAND_SZ, text(QStringLiteral("%PATH%\\\u00e4") + zero));
    zem.SetValue(QStringLiteral("Multi"), REG_MULTI_SZ,
                 text(QStringLiteral("a") + zero + QStringLiteral("b") + zero + zero));
    // Type 11 has no form of its own in the file and appears as hex(b), the type number in hex.
    zem.SetValue(QStringLiteral("Qword"), 11, QByteArray("\1\2\3\4\5\6\7\x08", 8));
    zem.SetValue(QStringLiteral("None"), REG_NONE, QByteArray());
    zem.Make({QStringLiteral("Empty")}, created);
    // The reference zem isn't used from here on, because adding Other beside ZEM can move the keys
    // in the list they share.
    roots[1].Make({QStringLiteral("Software"), QStringLiteral("plx"), QStringLiteral("Other"),
                   QStringLiteral("Deep"), QStringLiteral("Leaf")}, created)
        .SetValue(QStringLiteral("x"), REG_DWORD, QByteArray(4, '\0'));
    roots[2].Make({QStringLiteral("SOFTWARE"), QStringLiteral("Classes"), QStringLiteral(".zem")}, created)
        .SetValue(QString(), REG_SZ, text(QStringLiteral("Zemwork.File") + zero));
    return roots;
}

// The body of the writer's files for WriterTree, after the header line.
const QString WriterBody = QStringLiteral(
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\plx\\ZEM]\r\n"
    "@=\"default\"\r\n"
    "\"Quote \\\"and\\\" back\\\\slash\"=\"C:\\\\Dir \\\"x\\\" %SYSTEMDRIVE%\\\\Users\"\r\n"
    "\"Umlaut\"=\"Gr\u00fc\u00dfe \u20ac\"\r\n"
    "\"Lines\"=hex(1):6f,00,6e,00,65,00,0a,00,74,00,77,00,6f,00,00,00\r\n"
    "\"Unterminated\"=hex(1):61,00,62,00,63,00\r\n"
    "\"Count\"=dword:8000002a\r\n"
    "\"ShortDword\"=hex(4):01,02\r\n"
    "\"Blob\"=hex:00,07,0e,15,1c,23,2a,31,38,3f,46,4d,54,5b,62,69,70,77,7e,85,8c,93,\\\r\n"
    "  9a,a1,a8,af,b6,bd,c4,cb,d2,d9,e0,e7,ee,f5,fc,03,0a,11,18,1f,26,2d,34,3b,42,\\\r\n"
    "  49,50,57,5e,65,6c,73,7a,81,88,8f,96,9d,a4,ab,b2,b9,c0,c7,ce,d5,dc,e3,ea,f1,\\\r\n"
    "  f8,ff,06,0d,14,1b,22,29,30,37,3e,45,4c,53,5a,61,68,6f,76,7d,84,8b,92,99,a0,\\\r\n"
    "  a7,ae,b5\r\n"
    "%1\r\n"
    "\"Qword\"=hex(b):01,02,03,04,05,06,07,08\r\n"
    "\"None\"=hex(0):\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\plx\\ZEM\\Empty]\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\plx\\Other\\Deep\\Leaf]\r\n"
    "\"x\"=dword:00000000\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.zem]\r\n"
    "@=\"Zemwork.File\"\r\n"
    "\r\n");

TEST(RegFileTest, TheWriterKeepsItsFormByteForByteAndReadsItBack)
{
    const HiveRoots roots = WriterTree();
    // The two forms differ in the header, the encoding and the two values put in for %1. The old
    // form is expected in UTF-8, so the a-umlaut in "Expand" is c3,a4 here and e4,00 in the UTF-16
    // file.
    const QByteArray old = QByteArray("REGEDIT4\r\n")
                           + WriterBody.arg(QStringLiteral(
                                                "\"Expand\"=hex(2):25,50,41,54,48,25,5c,c3,a4,00\r\n"
                                                "\"Multi\"=hex(7):61,00,62,00,00"))
                                 .toUtf8();
    const QByteArray unicode = Utf16File(
        QStringLiteral("Windows Registry Editor Version 5.00\r\n")
        + WriterBody.arg(QStringLiteral(
            "\"Expand\"=hex(2):25,00,50,00,41,00,54,00,48,00,25,00,5c,00,e4,00,00,00\r\n"
            "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00")));
    const std::pair<RegFileFormat, QByteArray> cases[] = {{RegFileFormat::Regedit4, old},
                                                          {RegFileFormat::Version5, unicode}};
    // Each form is written from the same tree and read into new ones. The second write must match
    // the literal text again, which shows that nothing was lost or respelled on the way.
    for (const auto &[form, expected] : cases) {
        SCOPED_TRACE(static_cast<int>(form));
        const QByteArray written = WriteRegFile(roots, form);
        EXPECT_EQ(written, expected);
        HiveRoots again;
        RegFileFormat format = RegFileFormat::Version5;
        QString error;
        ASSERT_TRUE(ReadRegFile(written, again, format, error)) << error.toStdString();
        EXPECT_EQ(format, form);
        EXPECT_EQ(WriteRegFile(again, form), expected);
    }
}

// SOFTWARE gets no section, since it has no values and its path already appears in that of its
// subkey. A root with values gets one that comes before its subkeys, and roots without content
// leave no trace.
TEST(RegFileTest, ValuesOnARootKeyAreWrittenInASectionOfTheRootsName)
{
    HiveRoots roots;
    bool created = false;
    roots[2].SetValue(QStringLiteral("Installed"), REG_DWORD, QByteArray("\x01\0\0\0", 4));
    // Make creates the missing keys along the path and returns the last one, which then takes the
    // value.
    roots[2].Make({QStringLiteral("SOFTWARE"), QStringLiteral("plx")}, created)
        .SetValue(QString(), REG_DWORD, QByteArray(4, '\0'));
    roots[3].SetValue(QString(), REG_BINARY, QByteArray("\xff", 1));
    EXPECT_EQ(WriteRegFile(roots, RegFileFormat::Regedit4),
              QByteArray("REGEDIT4\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE]\r\n\"Installed\"=dword:00000001\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\plx]\r\n@=dword:00000000\r\n\r\n"
                         "[HKEY_USERS]\r\n@=hex:ff\r\n\r\n"));
}

// Reads a second file into trees that already have content: the reader merges into what it is
// given, and the changes may come in another form than the first file.
TEST(RegFileTest, DeletionsRemoveKeysAndValues)
{
    HiveRoots roots;
    RegFileFormat format;
    QString error;
    ASSERT_TRUE(ReadRegFile(Utf16File(Export), roots, format, error));
    const QByteArray changes = "REGEDIT4\r\n\r\n"
                               "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\.zem]\r\n"
                               "[HKEY_CURRENT_USER\\Software\\plx\\ZEM]\r\n"
                               "\"Blob\"=-\r\n"
                               "; a comment\r\n";
    ASSERT_TRUE(ReadRegFile(changes, roots, format, error)) << error.toStdString();
    // Goes through Zem without a null check, so it also relies on the key itself surviving the
    // removal of one of its values.
    EXPECT_EQ(Zem(roots)->FindValue(QStringLiteral("Blob")), nullptr);
    EXPECT_EQ(roots[2].Find({QStringLiteral("SOFTWARE"), QStringLiteral("Classes"),
                             QStringLiteral(".zem")}),
              nullptr);
}

} // namespace
} // namespace platform::registry
