#include "platform/registry/RegFile.h"

#include "platform/registry/FileHiveStore.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>

namespace platform::registry {
namespace {

QString FileText(const QByteArray &bytes)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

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

HiveKey *Zem(HiveRoots &roots)
{
    return roots[1].Find({QStringLiteral("software"), QStringLiteral("PLX"), QStringLiteral("zem")});
}

TEST(RegFileTest, AnExportWithEveryValueTypeReadsAndWritesBackTheSame)
{
    HiveRoots roots;
    RegFileFormat format = RegFileFormat::Regedit4;
    QString error;
    ASSERT_TRUE(ReadRegFile(Utf16File(Export), roots, format, error)) << error.toStdString();
    EXPECT_EQ(format, RegFileFormat::Version5);
    HiveKey *zem = Zem(roots);
    ASSERT_NE(zem, nullptr);
    ASSERT_EQ(zem->values.size(), 9u);
    EXPECT_EQ(zem->FindValue(QString())->type, REG_SZ);
    EXPECT_EQ(zem->FindValue(QStringLiteral("count"))->data, QByteArray("\x2a\0\0\0", 4));
    EXPECT_EQ(zem->FindValue(QStringLiteral("Blob"))->data, QByteArray("\x01\x02\xff"));
    EXPECT_EQ(zem->FindValue(QStringLiteral("Expand"))->type, REG_EXPAND_SZ);
    EXPECT_EQ(zem->FindValue(QStringLiteral("Multi"))->data, QByteArray("a\0\0\0b\0\0\0\0\0", 10));
    EXPECT_EQ(zem->FindValue(QStringLiteral("Long"))->data.size(), 26);
    EXPECT_EQ(zem->FindValue(QStringLiteral("Nothing"))->type, REG_NONE);
    const QByteArray path = zem->FindValue(QStringLiteral("Path"))->data;
    EXPECT_TRUE(path.startsWith(QByteArray("C\0:\0\\\0P\0", 8)));
    EXPECT_NE(zem->FindSubkey(QStringLiteral("Empty")), nullptr);

    // Written back in its own form the file is the same, byte for byte.
    EXPECT_EQ(FileText(WriteRegFile(roots, RegFileFormat::Version5)).toStdString(), Export.toStdString());

    // The old form carries the same meaning.
    const QByteArray old = WriteRegFile(roots, RegFileFormat::Regedit4);
    EXPECT_TRUE(old.startsWith("REGEDIT4\r\n"));
    EXPECT_TRUE(old.contains("\"Expand\"=hex(2):25,50,41,54,48,25,00\r\n"));
    HiveRoots again;
    ASSERT_TRUE(ReadRegFile(old, again, format, error)) << error.toStdString();
    EXPECT_EQ(format, RegFileFormat::Regedit4);
    EXPECT_EQ(WriteRegFile(again, RegFileFormat::Version5), WriteRegFile(roots, RegFileFormat::Version5));
}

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
    EXPECT_EQ(Zem(roots)->FindValue(QStringLiteral("Blob")), nullptr);
    EXPECT_EQ(roots[2].Find({QStringLiteral("SOFTWARE"), QStringLiteral("Classes"),
                             QStringLiteral(".zem")}),
              nullptr);
}

TEST(RegFileTest, ADamagedFileIsRefusedWholeWithItsLine)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Some text\r\n", "line 1: not a registry file"},
        {"REGEDIT4\r\n\"A\"=\"b\"\r\n", "line 2: a value stands outside a key"},
        {"REGEDIT4\r\n[HKEY_NOWHERE\\A]\r\n", "line 2: \"HKEY_NOWHERE\" is not a registry root"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A\r\n", "line 2: the key name has no closing \"]\""},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"A\"=\"open\r\n", "line 3: a string has no closing quote"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"A\"=dword:12\r\n", "line 3: a dword needs eight hex digits"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"A\"=hex:01,zz\r\n", "line 3: \"zz\" is not a hex byte"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"A\"=hex(x):01\r\n", "line 3: \"(x)\" is not a value type"},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"A\" \"b\"\r\n", "line 3: the value name is not followed by \"=\""},
        {"REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"A\"=word:1\r\n", "line 3: the value has no known form"},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text);
        HiveRoots roots;
        roots[1].SetValue(QStringLiteral("Kept"), REG_SZ, QByteArray("x\0\0\0", 4));
        RegFileFormat format = RegFileFormat::Version5;
        QString error;
        EXPECT_FALSE(ReadRegFile(QByteArray(text), roots, format, error));
        EXPECT_EQ(error, QString::fromUtf8(expected));
        EXPECT_TRUE(roots[1].subkeys.empty());
        EXPECT_EQ(roots[1].values.size(), 1u);
        EXPECT_EQ(format, RegFileFormat::Version5);
    }
}

TEST(RegFileTest, TheFileStoreLoadsNothingFromADamagedFileAndKeepsItsFormat)
{
    const QString path = platform::testing::TestHome() + QStringLiteral("/hive.reg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("REGEDIT4\r\n[HKEY_CURRENT_USER\\Good]\r\n\"A\"=\"b\"\r\n[HKEY_CURRENT_USER\\Bad\r\n");
    file.close();
    FileHiveStore store(path);
    QString error;
    EXPECT_FALSE(store.Load(error));
    EXPECT_EQ(error, path + QStringLiteral(": line 4: the key name has no closing \"]\""));
    EXPECT_TRUE(store.Roots()[1].subkeys.empty());

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Good]\r\n\"A\"=\"b\"\r\n\r\n");
    file.close();
    ASSERT_TRUE(store.Load(error)) << error.toStdString();
    EXPECT_EQ(store.Format(), RegFileFormat::Regedit4);
    store.Roots()[1].subkeys[0].SetValue(QStringLiteral("C"), REG_DWORD, QByteArray(4, '\1'));
    ASSERT_TRUE(store.Commit(error));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Good]\r\n\"A\"=\"b\"\r\n"
                                         "\"C\"=dword:01010101\r\n\r\n"));
}

} // namespace
} // namespace platform::registry
