#include "platform/registry/FileHiveStore.h"

#include "platform/registry/RegFileTestSupport_p.h"
#include "platform/registry/RegistryApi.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace platform::registry {
namespace {

constexpr HKEY CurrentUser = 0x80000001u;

QString WriteFile(const QString &name, const QByteArray &bytes)
{
    const QString path = platform::testing::TestHome() + u'/' + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// Names the export that stands in for the user's hive while it lives.
struct ExportNamed
{
    explicit ExportNamed(const QString &path) { qputenv("ZEM_REGISTRY_EXPORT", QFile::encodeName(path)); }
    ~ExportNamed() { qunsetenv("ZEM_REGISTRY_EXPORT"); }
};

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// However the store is then used, a hive file it could not read stays byte for byte.
TEST(FileHiveStoreTest, AHiveFileThatCouldNotBeReadIsNeverWrittenOver)
{
    QByteArray junk("\x00\x01\x02[HKEY_CURRENT_USER\\A]\r\n", 24);
    const QByteArray cases[] = {
        "Windows Registry Editor Version 4.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\plx]\r\n\"A\"=\"b\"\r\n",
        junk,
    };
    int number = 0;
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(number);
        const QString path = WriteFile(QStringLiteral("unreadable%1.reg").arg(number++), bytes);
        FileHiveStore store(path);
        QString loadError;
        ASSERT_FALSE(store.Load(loadError));
        EXPECT_EQ(loadError, path + QStringLiteral(": line 1: not a registry file"));

        RegistryApi api(store);
        HKEY key = 0;
        uint32_t disposition = 0;
        EXPECT_EQ(api.RegCreateKeyExA(CurrentUser, "Software\\plx\\ZEM", 0, 63, key, disposition),
                  ERROR_CANTWRITE);
        EXPECT_EQ(api.RegSetValueExA(CurrentUser, "A", REG_SZ, "x"), ERROR_CANTWRITE);
        QString error;
        EXPECT_FALSE(store.Commit(error));
        EXPECT_EQ(error, loadError);
        EXPECT_EQ(FileBytes(path), bytes);
        EXPECT_EQ(api.OpenHandles(), 0);
    }
}

// A skipped line is written again after the values of the key it stood in; once that key is
// gone, above every key under a comment that names it.
TEST(FileHiveStoreTest, ALoadListsTheSkippedLinesAndTheWriteKeepsEachBesideItsKey)
{
    const QString path = WriteFile(QStringLiteral("hand-edited.reg"),
                                   "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Good]\r\n\"A\"=\"b\"\r\n"
                                   "\"Bad\"=dword:xyz\r\n[HKEY_CURRENT_USER\\Other]\r\n\"O\"=\"o\"\r\n"
                                   "\"Worse\"=dword:\r\n[HKEY_CURRENT_USER\\Bad\r\n");
    FileHiveStore store(path);
    QString error;
    ASSERT_TRUE(store.Load(error)) << error.toStdString();
    ASSERT_EQ(store.Warnings().size(), 3u);
    EXPECT_EQ(store.Warnings()[0].line, 5);
    EXPECT_EQ(store.Warnings()[2].Text(), QStringLiteral("line 9: the key name has no closing \"]\""));
    EXPECT_EQ(store.Format(), RegFileFormat::Regedit4);
    EXPECT_EQ(TreeText(store.Roots()),
              QStringLiteral("HKEY_CURRENT_USER\nHKEY_CURRENT_USER\\Good\n  A 1 \"b<0>\"\n"
                             "HKEY_CURRENT_USER\\Other\n  O 1 \"o<0>\""));
    store.Roots()[1].subkeys[0].SetValue(QStringLiteral("C"), REG_DWORD, QByteArray(4, '\1'));
    ASSERT_TRUE(store.Commit(error));
    EXPECT_EQ(FileBytes(path),
              QByteArray("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Good]\r\n\"A\"=\"b\"\r\n\"C\"=dword:01010101\r\n"
                         "\"Bad\"=dword:xyz\r\n\r\n"
                         "[HKEY_CURRENT_USER\\Other]\r\n\"O\"=\"o\"\r\n\"Worse\"=dword:\r\n"
                         "[HKEY_CURRENT_USER\\Bad\r\n\r\n"));

    store.Roots()[1].RemoveSubkey(QStringLiteral("Other"));
    ASSERT_TRUE(store.Commit(error));
    const QByteArray moved("REGEDIT4\r\n\r\n; Lines that could not be read, kept as they stood:\r\n"
                           "; from [HKEY_CURRENT_USER\\Other]:\r\n\"Worse\"=dword:\r\n"
                           "[HKEY_CURRENT_USER\\Bad\r\n\r\n"
                           "[HKEY_CURRENT_USER\\Good]\r\n\"A\"=\"b\"\r\n\"C\"=dword:01010101\r\n"
                           "\"Bad\"=dword:xyz\r\n\r\n");
    EXPECT_EQ(FileBytes(path), moved);
    // Read again, the comment still names the key, and nothing moves.
    FileHiveStore again(path);
    ASSERT_TRUE(again.Load(error)) << error.toStdString();
    EXPECT_EQ(again.Warnings().size(), 3u);
    ASSERT_TRUE(again.Commit(error));
    EXPECT_EQ(FileBytes(path), moved);

    // An empty file holds nothing to lose: it is an empty hive.
    const QString empty = WriteFile(QStringLiteral("empty.reg"), QByteArray());
    FileHiveStore emptyStore(empty);
    ASSERT_TRUE(emptyStore.Load(error));
    emptyStore.Roots()[1].SetValue(QStringLiteral("V"), REG_DWORD, QByteArray(4, '\0'));
    ASSERT_TRUE(emptyStore.Commit(error)) << error.toStdString();
    EXPECT_TRUE(FileBytes(empty).startsWith("\xFF\xFE"));
}

// Whatever made a line unreadable (its own form, a key that was skipped or deleted, a value
// outside every key, a continuation that breaks off), the line survives any number of writes
// as it stood, stays unread, and adds nothing to the tree.
TEST(FileHiveStoreTest, SkippedLinesStaySkippedAndWholeOverRepeatedWrites)
{
    const QString text = QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n"
        "\"Outside\"=\"x\"\r\n"
        "[HKEY_CURRENT_USER\\Live]\r\n"
        "\"Broken\"=hex:01,02,\\\r\n"
        "  zz,03\r\n"
        "\"Cut\"=hex:05,\\\r\n"
        "[HKEY_CURRENT_USER\\Live\\Sub]\r\n"
        "\"Kept\"=dword:00000007\r\n"
        "[-HKEY_CURRENT_USER\\Gone]\r\n"
        "\"Orphan\"=\"y\"\r\n"
        "[NOROOT\\K]\r\n"
        "\"Under\"=dword:1\r\n"
        "stray text\r\n"
        "\"Last\"=hex:07,\\\r\n"
        "[HKEY_CURRENT_USER\\Live]\r\n"
        "\"Good\"=\"g\"\r\n");
    const QString path = WriteFile(QStringLiteral("skips.reg"), Utf16FileOf(text));
    const QStringList skipped = {
        QStringLiteral("\"Outside\"=\"x\""), QStringLiteral("\"Broken\"=hex:01,02,\\"),
        QStringLiteral("  zz,03"), QStringLiteral("\"Cut\"=hex:05,\\"), QStringLiteral("\"Orphan\"=\"y\""),
        QStringLiteral("[NOROOT\\K]"), QStringLiteral("\"Under\"=dword:1"), QStringLiteral("stray text"),
        QStringLiteral("\"Last\"=hex:07,\\")};
    const QString tree = QStringLiteral("HKEY_CURRENT_USER\nHKEY_CURRENT_USER\\Live\n  Good 1 \"g<0>\"\n"
                                        "HKEY_CURRENT_USER\\Live\\Sub\n  Kept 4 07 00 00 00");
    QByteArray previous;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        FileHiveStore store(path);
        QString error;
        ASSERT_TRUE(store.Load(error)) << error.toStdString();
        EXPECT_EQ(TreeText(store.Roots()), tree);
        EXPECT_EQ(store.Warnings().size(), 8u); // "Broken" and "  zz,03" are one value
        ASSERT_TRUE(store.Commit(error)) << error.toStdString();
        const QByteArray written = FileBytes(path);
        QString writtenText;
        for (qsizetype i = 2; i + 1 < written.size(); i += 2)
            writtenText += QChar(char16_t(uchar(written[i]) | (uchar(written[i + 1]) << 8)));
        const QStringList writtenLines = writtenText.split(QStringLiteral("\r\n"));
        for (const QString &line : skipped)
            EXPECT_TRUE(writtenLines.contains(line)) << line.toStdString() << "\n" << writtenText.toStdString();
        if (round > 0) {
            EXPECT_EQ(written, previous);
        }
        previous = written;
    }
}

// A registry export named for the run is read, changes reach the tree, and the file is never
// written; a missing one is an error, not an empty hive.
TEST(FileHiveStoreTest, TheUserHiveCanBePointedAtAnExportThatIsOnlyRead)
{
    const QByteArray bytes = Utf16FileOf(QStringLiteral(
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\X]\r\n\"A\"=dword:00000001\r\n"
        "\"Bad\"=hex:zz\r\n"));
    const QString path = WriteFile(QStringLiteral("export.reg"), bytes);
    ExportNamed pointed(path);
    QString error;
    const std::unique_ptr<FileHiveStore> store = FileHiveStore::OpenUserHive(error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(store->Path(), path);
    EXPECT_TRUE(store->ReadOnly());
    RegistryApi api(*store);
    HKEY key = 0;
    uint32_t disposition = 0;
    ASSERT_EQ(api.RegCreateKeyExA(CurrentUser, "Software\\X\\New", 0, 63, key, disposition), ERROR_SUCCESS);
    EXPECT_EQ(api.RegSetValueExA(key, "B", REG_SZ, QByteArray("b")), ERROR_SUCCESS);
    api.RegCloseKey(key);
    EXPECT_NE(store->Roots()[1].Find({QStringLiteral("Software"), QStringLiteral("X"), QStringLiteral("New")}), nullptr);
    EXPECT_EQ(FileBytes(path), bytes);
    EXPECT_FALSE(QFile::exists(FileHiveStore::UserHivePath()));

    ExportNamed missing(QStringLiteral("/nonexistent/export.reg"));
    const std::unique_ptr<FileHiveStore> none = FileHiveStore::OpenUserHive(error);
    EXPECT_EQ(error, QStringLiteral("/nonexistent/export.reg: the registry export does not exist"));
    QString commitError;
    EXPECT_FALSE(none->Commit(commitError));
}

// A chain of keys tens of thousands of levels deep loads, takes a change through the
// registry calls (which copy the tree to undo a failed write), saves, loads again and frees.
TEST(FileHiveStoreTest, DeepTreesAreCopiedSavedAndFreedWithoutRecursion)
{
    constexpr int Depth = 50000;
    QByteArray path;
    path.reserve(Depth * 2);
    for (int level = 0; level < Depth; ++level)
        path += level ? "\\k" : "k";
    const QString file = WriteFile(QStringLiteral("deep.reg"),
                                   "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + path + "]\r\n\"Leaf\"=dword:1\r\n");
    {
        FileHiveStore store(file);
        QString error;
        ASSERT_TRUE(store.Load(error)) << error.toStdString();
        RegistryApi api(store);
        HKEY key = 0;
        ASSERT_EQ(api.RegOpenKeyExA(CurrentUser, path, 63, key), ERROR_SUCCESS);
        EXPECT_EQ(api.RegSetValueExA(key, "Changed", REG_DWORD, QByteArray(4, '\2')), ERROR_SUCCESS);
        api.RegCloseKey(key);
        const HiveRoots copy = store.Roots();
        EXPECT_EQ(WriteRegFile(copy, RegFileFormat::Regedit4), FileBytes(file));
    }
    FileHiveStore again(file);
    QString error;
    ASSERT_TRUE(again.Load(error));
    const HiveKey *key = &again.Roots()[1];
    int depth = 0;
    while (!key->subkeys.empty()) {
        key = &key->subkeys.front();
        ++depth;
    }
    EXPECT_EQ(depth, Depth);
    ASSERT_EQ(key->values.size(), 2u);
    EXPECT_EQ(key->values[1].name, QStringLiteral("Changed"));
}

} // namespace
} // namespace platform::registry
