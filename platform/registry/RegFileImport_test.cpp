/*
 * Checks how a whole .reg file is read: which loose spellings import silently, which lines are
 * skipped with a numbered warning, and which files are refused outright. A test builds the file as
 * bytes, usually hands it to Import, and compares the trees through TreeText, where a value is one
 * line of name, type number and data. Comparing whole trees and whole warning lists means that an
 * extra key, value or warning fails a test just as a lost one does. The last test also sends the
 * trees through WriteRegFile and reads them again.
 */
#include "platform/registry/RegFile.h"

#include "platform/registry/RegFileTestSupport_p.h"

#include <gtest/gtest.h>

namespace platform::registry {
namespace {

// Files the registry editor imports whole, as hand-edited files hold them.
TEST(RegFileImportTest, TheFormsOfHandEditedFilesImportWithoutWarnings)
{
    struct Case
    {
        // Goes into the trace of a failed check, as the only sign of which row it came from.
        const char *form;
        QByteArray file;
        // The complete TreeText result, so it has no line end after its last line.
        QString tree;
    };
    // The root is listed too, because TreeText shows a root as soon as it has a subkey or value.
    // The closing line end lets a row append its value lines directly.
    const QString keyA = QStringLiteral("HKEY_CURRENT_USER\nHKEY_CURRENT_USER\\A\n");
    // In the expected lines the number after the name is the registry type: 1 text, 3 binary, 4
    // dword. A dword shows its four bytes lowest first, so dword:1a becomes 1a 00 00 00. A
    // semicolon starts a comment only outside the quotes, which is why "x;y" stays whole. Comment
    // and blank lines may stand between the parts of a continued value without ending it, and a
    // trailing comma adds no byte. The deletion row names the value "v" to remove "V", so it
    // relies on names matching without case.
    const Case cases[] = {
        {"comment lines with #",
         "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n# a note\r\n  #another\r\n\"V\"=dword:00000001\r\n",
         keyA + QStringLiteral("  V 4 01 00 00 00")},
        {"comments after values",
         "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"S\"=\"x;y\" ; note\r\n\"D\"=dword:00000002;note\r\n"
         "\"B\"=hex:01,02 ; note\r\n@=\"d\"\t; note\r\n",
         keyA + QStringLiteral("  S 1 \"x;y<0>\"\n  D 4 02 00 00 00\n  B 3 01 02\n  @ 1 \"d<0>\"")},
        {"comments after a continuation and inside hex data",
         "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"B\"=hex:01,02,\\ ; more follows\r\n"
         "; a comment line\r\n  03,\\\r\n  04 ; the end\r\n\"C\"=hex:05,\\\r\n# note\r\n  06\r\n",
         keyA + QStringLiteral("  B 3 01 02 03 04\n  C 3 05 06")},
        {"dwords with fewer than eight digits",
         "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"D\"=dword:1a\r\n\"E\"=DWORD:0\r\n",
         keyA + QStringLiteral("  D 4 1a 00 00 00\n  E 4 00 00 00 00")},
        {"a trailing comma and a blank line inside hex data",
         "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"B\"=hex:01,02,\r\n\"C\"=hex:0a,\\\r\n\r\n  0b\r\n",
         keyA + QStringLiteral("  B 3 01 02\n  C 3 0a 0b")},
        {"a continuation at the end of the file",
         "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"B\"=hex:01,02,\\",
         keyA + QStringLiteral("  B 3 01 02")},
        {"key paths ending in a backslash",
         "REGEDIT4\r\n[HKEY_CURRENT_USER\\A\\]\r\n\"V\"=\"x\"\r\n[HKEY_CURRENT_USER\\A\\B\\]\r\n",
         keyA + QStringLiteral("  V 1 \"x<0>\"\nHKEY_CURRENT_USER\\A\\B")},
        {"lines ended by carriage returns alone",
         "REGEDIT4\r\r[HKEY_CURRENT_USER\\A]\r\"V\"=\"x\"\r\"B\"=hex:01,\\\r  02\r",
         keyA + QStringLiteral("  V 1 \"x<0>\"\n  B 3 01 02")},
        {"a value deletion followed by a comment",
         "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"V\"=\"x\"\r\n\"W\"=\"y\"\r\n\"v\"=- ; no longer used\r\n",
         keyA + QStringLiteral("  W 1 \"y<0>\"")},
        {"values set on a root key",
         "REGEDIT4\r\n[HKEY_LOCAL_MACHINE]\r\n\"R\"=\"root\"\r\n@=dword:7\r\n",
         QStringLiteral("HKEY_LOCAL_MACHINE\n  R 1 \"root<0>\"\n  @ 4 07 00 00 00")},
    };
    // Each row is imported into fresh trees, so the rows don't depend on their order.
    for (const Case &test : cases) {
        SCOPED_TRACE(test.form);
        const Imported imported = Import(test.file);
        // A failed ASSERT leaves the whole test, so the rows after it are not run; the EXPECT
        // checks below let the loop go on.
        ASSERT_TRUE(imported.read) << imported.error.toStdString();
        EXPECT_EQ(TreeText(imported.roots).toStdString(), test.tree.toStdString());
        // Comparing the joined text with an empty string, rather than testing for emptiness,
        // prints the unexpected warnings on failure.
        EXPECT_EQ(imported.warnings.join(u'\n').toStdString(), "");
    }
}

// Each line the registry editor skips is listed with its number; everything else imports.
TEST(RegFileImportTest, ALineThatCannotBeTakenIsSkippedWithAWarningAndTheRestImports)
{
    const QByteArray file = "REGEDIT4\r\n"                                    // 1
                            "\"Out\"=\"side\"\r\n"                           // 2
                            "[HKEY_CURRENT_USER\\A]\r\n"                     // 3
                            "\"Q\"=qword:1\r\n"                              // 4
                            "\"K1\"=\"kept\"\r\n"                            // 5
                            "\"B\"=hex:01,\\\r\n"                            // 6
                            "  zz,\\\r\n"                                    // 7
                            "  02\r\n"                                       // 8
                            "\"K2\"=dword:2\r\n"                             // 9
                            "\"C\"=hex:01,\\\r\n"                            // 10
                            "\"K3\"=hex:03\r\n"                              // 11
                            "\"D\"=dword:123456789\r\n"                      // 12
                            "\"T\"=hex(x):01\r\n"                            // 13
                            "\"N\" \"b\"\r\n"                                // 14
                            "\"S\"=\"open\r\n"                               // 15
                            "\"U\"=\"x\" y\r\n"                              // 16
                            "garbage\r\n"                                    // 17
                            "\"H\"=hex:1,234\r\n"                            // 18
                            "[HKEY_NOWHERE\\A]\r\n"                          // 19
                            "\"V\"=\"lost\"\r\n"                             // 20
                            "[HKEY_CURRENT_USER\\B\r\n"                      // 21
                            "[HKEY_CURRENT_USER\\A\\\\B]\r\n"                // 22
                            "[-HKEY_CURRENT_USER]\r\n"                       // 23
                            "[-HKEY_CURRENT_USER\\Z]\r\n"                    // 24
                            "\"Z\"=\"lost\"\r\n"                             // 25
                            "[HKEY_CURRENT_USER\\A]\r\n"                     // 26
                            "\"K4\"=\"kept\"\r\n";                           // 27
    const Imported imported = Import(file);
    ASSERT_TRUE(imported.read) << imported.error.toStdString();
    EXPECT_EQ(TreeText(imported.roots).toStdString(),
              "HKEY_CURRENT_USER\nHKEY_CURRENT_USER\\A\n  K1 1 \"kept<0>\"\n  K2 4 02 00 00 00\n"
              "  K3 3 03\n  K4 1 \"kept<0>\"");
    EXPECT_EQ(imported.warnings.join(u'\n').toStdString(),
              "line 2: a value stands outside a key\n"
              "line 4: the value has no known form\n"
              "line 7: \"zz\" is not a hex byte\n"
              "line 10: the continued value breaks off\n"
              "line 12: a dword has one to eight hex digits\n"
              "line 13: \"(x)\" is not a value type\n"
              "line 14: the value name is not followed by \"=\"\n"
              "line 15: a string has no closing quote\n"
              "line 16: text follows the value\n"
              "line 17: the line is neither a key nor a value\n"
              "line 18: \"234\" is not a hex byte\n"
              "line 19: \"HKEY_NOWHERE\" is not a registry root\n"
              "line 20: the value's key was skipped\n"
              "line 21: the key name has no closing \"]\"\n"
              "line 22: the key name has an empty part\n"
              "line 23: a registry root cannot be deleted\n"
              "line 25: the value stands under a deleted key");
}

// Calls ReadRegFile directly, since Import starts from empty trees and couldn't show that existing
// content survives a refusal.
TEST(RegFileImportTest, AFileWithoutARegistryHeaderIsRefusedAndChangesNothing)
{
    for (const QByteArray &file : {QByteArray("Some text\r\n[HKEY_CURRENT_USER\\A]\r\n"), QByteArray(),
                                   Utf16FileOf(QStringLiteral("Windows Registry Editor Version 4.00\r\n"))}) {
        SCOPED_TRACE(file.toStdString());
        HiveRoots roots;
        // The length is given because the data contain zeros: "x" and its end as two UTF-16 units,
        // four bytes.
        roots[1].SetValue(QStringLiteral("Kept"), REG_SZ, QByteArray("x\0\0\0", 4));
        RegFileFormat format = RegFileFormat::Regedit4;
        QString error;
        EXPECT_FALSE(ReadRegFile(file, roots, format, error));
        EXPECT_EQ(error, QStringLiteral("line 1: not a registry file"));
        EXPECT_EQ(TreeText(roots), QStringLiteral("HKEY_CURRENT_USER\n  Kept 1 \"x<0>\""));
        // The format argument must stay as the caller set it, even for the UTF-16 file.
        EXPECT_EQ(format, RegFileFormat::Regedit4);
    }
}

// Only \\ and \" are escapes; the old form's narrow text is in the Windows code page, and its
// text data end with a zero as the registry stores them.
TEST(RegFileImportTest, TextIsKeptAsTheRegistryKeepsIt)
{
    // The bytes are in the narrow form, one per character: 80, 84, 96, 99 and e4 must come out as
    // the euro sign, low quote, dash, trade mark sign and a-umlaut. "X" already ends in a zero and
    // gets no second one, "Y" has none and gains one, and the empty hex(2) stays empty. In the
    // last name the first two backslashes make one and the one before q is kept, so the name has
    // two backslashes.
    const QByteArray old = "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n"
                           "\"P\"=\"%SYSTEMDRIVE%\\Users\"\r\n"
                           "\"Z\"=\"a\\0b\\n\"\r\n"
                           "\"Q\"=\"say \\\"hi\\\" \\\\ ok\"\r\n"
                           "\"E\"=\"\x80 \x84 \x96 \x99 \xe4\"\r\n"
                           "\"X\"=hex(2):80,41,00\r\n"
                           "\"Y\"=hex(2):41,42\r\n"
                           "\"M\"=hex(7):61,00,62,00,00\r\n"
                           "\"\\\\\\q\"=hex(2):\r\n";
    Imported imported = Import(old);
    ASSERT_TRUE(imported.read);
    EXPECT_EQ(imported.format, RegFileFormat::Regedit4);
    EXPECT_EQ(TreeText(imported.roots).toStdString(),
              QStringLiteral("HKEY_CURRENT_USER\nHKEY_CURRENT_USER\\A\n"
                             "  P 1 \"%SYSTEMDRIVE%\\Users<0>\"\n"
                             "  Z 1 \"a\\0b\\n<0>\"\n"
                             "  Q 1 \"say \"hi\" \\ ok<0>\"\n"
                             "  E 1 \"\u20ac \u201e \u2013 \u2122 \u00e4<0>\"\n"
                             "  X 2 \"\u20acA<0>\"\n"
                             "  Y 2 \"AB<0>\"\n"
                             "  M 7 \"a<0>b<0><0>\"\n"
                             "  \\\\q 2 \"\"")
                  .toStdString());
    EXPECT_TRUE(imported.warnings.isEmpty());

    // The UTF-16 form keeps its hex data as they stand.
    imported = Import(Utf16FileOf(QStringLiteral("Windows Registry Editor Version 5.00\r\n"
                                                 "[HKEY_CURRENT_USER\\A]\r\n"
                                                 "\"P\"=\"%SYSTEMDRIVE%\\Users\"\r\n"
                                                 "\"Y\"=hex(2):41,00,42,00\r\n")));
    EXPECT_EQ(TreeText(imported.roots).toStdString(),
              "HKEY_CURRENT_USER\nHKEY_CURRENT_USER\\A\n  P 1 \"%SYSTEMDRIVE%\\Users<0>\"\n  Y 2 \"AB\"");
}

// Names compare without case, whether a key has a few subkeys and values or many.
TEST(RegFileImportTest, KeysAndValuesMergeDeleteAndComeBackByNameWithoutCase)
{
    // The counts lie on both sides of ScanLimit in RegFileTree.cpp, which is 16: with 4 names the
    // tree scans, with 40 it goes over to its hash tables. If the limit is raised to 40 or more,
    // the larger count must grow with it.
    for (const int count : {4, 40}) {
        SCOPED_TRACE(count);
        QByteArray file = "REGEDIT4\r\n";
        QStringList keys;
        QStringList values;
        for (int i = 0; i < count; ++i) {
            // Two digits each time, so that the number can serve as name, dword and expected byte.
            // It is decimal here but read as hex: dword:12 gives the bytes 12 00 00 00.
            const QByteArray number = QByteArray::number(i).rightJustified(2, '0');
            file += "[HKEY_CURRENT_USER\\A\\K" + number + "]\r\n";
            keys << QStringLiteral("HKEY_CURRENT_USER\\A\\K") + QString::fromLatin1(number);
        }
        file += "[HKEY_CURRENT_USER\\V]\r\n";
        for (int i = 0; i < count; ++i) {
            const QByteArray number = QByteArray::number(i).rightJustified(2, '0');
            file += "\"V" + number + "\"=dword:" + number + "\r\n";
            values << QStringLiteral("  V%1 4 %1 00 00 00").arg(QString::fromLatin1(number));
        }
        // Names are spelled in another case than before. K01 is opened again and keeps its
        // spelling, while k02 is deleted first and so comes back as a new key with the new
        // spelling. Among the values, V03 is overwritten in place; v02 is deleted, added at the
        // end, and then given 22 by "V02" without being renamed.
        file += "[-HKEY_CURRENT_USER\\a\\k02]\r\n"
                "[hkey_current_user\\a\\k01]\r\n\"X\"=\"x\"\r\n"
                "[HKEY_CURRENT_USER\\A\\k02]\r\n"
                "[HKEY_CURRENT_USER\\v]\r\n\"v02\"=-\r\n\"v03\"=dword:ff\r\n\"v02\"=dword:2\r\n"
                "\"V02\"=dword:22\r\n";
        // Appended to the key's own entry, since TreeText puts a key's values right below its
        // path.
        keys[1] += QStringLiteral("\n  X 1 \"x<0>\"");
        // The entry at 1 is changed before this removal and the new key appended after it: a
        // deleted key that returns goes to the end.
        keys.removeAt(2);
        keys << QStringLiteral("HKEY_CURRENT_USER\\A\\k02");
        // Must come before the removal below, which moves V03 from index 3 to 2.
        values[3] = QStringLiteral("  V03 4 ff 00 00 00");
        values.removeAt(2);
        values << QStringLiteral("  v02 4 22 00 00 00");
        const Imported imported = Import(file);
        ASSERT_TRUE(imported.read);
        EXPECT_TRUE(imported.warnings.isEmpty());
        EXPECT_EQ(TreeText(imported.roots).toStdString(),
                  QString(QStringLiteral("HKEY_CURRENT_USER\nHKEY_CURRENT_USER\\A\n") + keys.join(u'\n')
                          + QStringLiteral("\nHKEY_CURRENT_USER\\V\n") + values.join(u'\n'))
                      .toStdString());
    }
}

// An export as users have them, saved in the old form by a Windows editor: read, written in
// either form and read again, it keeps every key and value.
TEST(RegFileImportTest, ALoadedExportWrittenBackKeepsEveryKeyAndValue)
{
    // Mixes the loose forms in one file: a key path with a closing backslash, short dwords, single
    // backslashes in text, a comment after a continuation, a deletion of a value that isn't there,
    // and a last line without a line end.
    const QByteArray exported
        = "REGEDIT4\r\n\r\n"
          "; settings of the suite\r\n"
          "[HKEY_LOCAL_MACHINE]\r\n"
          "\"Installed\"=dword:1\r\n\r\n"
          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\plx\\ZEM\\]\r\n"
          "@=\"Zemwork \x96 Administration\"\r\n"
          "\"InstallPath\"=\"%ProgramFiles%\\plx\"\r\n"
          "\"Port\"=dword:1d9f ; default port\r\n"
          "\"Paths\"=hex(7):43,3a,5c,61,00,44,3a,5c,80,00,00\r\n"
          "\"Cert\"=hex:30,82,01,0a,02,82,01,01,00,c3,\\ ; continued\r\n"
          "  5e,9a,\r\n\r\n"
          "[HKEY_CURRENT_USER\\Software\\plx\\ZEM\\Recent]\r\n"
          "\"1\"=\"db1:7210\"\r\n"
          "\"2\"=-\r\n"
          "[HKEY_CURRENT_USER\\Software\\plx\\ZEM\\Recent\\Empty]";
    const Imported loaded = Import(exported);
    ASSERT_TRUE(loaded.read);
    EXPECT_TRUE(loaded.warnings.isEmpty()) << loaded.warnings.join(u'\n').toStdString();
    const QString tree = TreeText(loaded.roots);
    // HKEY_CURRENT_USER comes first although the file starts with HKEY_LOCAL_MACHINE, as the trees
    // are listed in root order. Keys that are only part of a path, such as Software, are created
    // and listed too. Port 1d9f is stored as 9f 1d 00 00.
    EXPECT_EQ(tree.toStdString(),
              "HKEY_CURRENT_USER\nHKEY_CURRENT_USER\\Software\nHKEY_CURRENT_USER\\Software\\plx\n"
              "HKEY_CURRENT_USER\\Software\\plx\\ZEM\nHKEY_CURRENT_USER\\Software\\plx\\ZEM\\Recent\n"
              "  1 1 \"db1:7210<0>\"\nHKEY_CURRENT_USER\\Software\\plx\\ZEM\\Recent\\Empty\n"
              "HKEY_LOCAL_MACHINE\n  Installed 4 01 00 00 00\nHKEY_LOCAL_MACHINE\\SOFTWARE\n"
              "HKEY_LOCAL_MACHINE\\SOFTWARE\\plx\nHKEY_LOCAL_MACHINE\\SOFTWARE\\plx\\ZEM\n"
              "  @ 1 \"Zemwork \u2013 Administration<0>\"\n  InstallPath 1 \"%ProgramFiles%\\plx<0>\"\n"
              "  Port 4 9f 1d 00 00\n  Paths 7 \"C:\\a<0>D:\\\u20ac<0><0>\"\n"
              "  Cert 3 30 82 01 0a 02 82 01 01 00 c3 5e 9a");
    // Both passes write from the first loaded trees, so a loss in one form can't hide in the
    // other.
    for (const RegFileFormat form : {RegFileFormat::Regedit4, RegFileFormat::Version5}) {
        SCOPED_TRACE(static_cast<int>(form));
        const Imported again = Import(WriteRegFile(loaded.roots, form));
        ASSERT_TRUE(again.read);
        EXPECT_TRUE(again.warnings.isEmpty());
        // Trees are compared and not bytes, because the writer uses its own spelling: dword:1
        // comes back as dword:00000001.
        EXPECT_EQ(TreeText(again.roots).toStdString(), tree.toStdString());
    }
}

} // namespace
} // namespace platform::registry
