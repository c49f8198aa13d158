/*
 * Checks the folder lookup against a private home folder, so that the user's real folders are
 * neither read nor created. The fixture changes the environment before each of its tests and the
 * tests then set the variables they need. The program folder test needs none of this and runs
 * without the fixture.
 */
#include "platform/shell/Shell.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace platform::shell {
namespace {

// Points HOME and the XDG variables at a temporary folder and restores them afterwards.
class ShellFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here leaves SetUp before anything is saved or changed; TearDown then finds an
        // empty list and touches nothing.
        ASSERT_TRUE(m_folder.isValid());
        for (const char *name : Variables)
            m_saved.append(qgetenv(name));
        // QDir::homePath() reads HOME, so the defaults now fall into the temporary folder.
        qputenv("HOME", QFile::encodeName(m_folder.path()));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOCUMENTS_DIR");
    }
    void TearDown() override
    {
        for (qsizetype i = 0; i < m_saved.size(); ++i)
            qputenv(Variables[i], m_saved[i]);
    }
    QString Path(const QString &name) const { return m_folder.filePath(name); }

private:
    // m_saved holds the old values in this same order; TearDown pairs the two by index.
    static constexpr const char *Variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"};
    QTemporaryDir m_folder;
    QList<QByteArray> m_saved;
};

TEST_F(ShellFoldersTest, VariablesNameTheFoldersAndMissingOnesAreEmptyUnlessCreated)
{
    ASSERT_TRUE(QDir().mkpath(Path("conf")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Path("conf")));
    qputenv("XDG_DOCUMENTS_DIR", QFile::encodeName(Path("docs")));
    EXPECT_EQ(SHGetFolderPath(CSIDL_APPDATA), Path("conf"));
    EXPECT_EQ(SHGetFolderPath(CSIDL_PERSONAL), "");
    // The lookup without the flag must not have created the folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(Path("docs")));
    EXPECT_EQ(SHGetFolderPath(CSIDL_PERSONAL | CSIDL_FLAG_CREATE), Path("docs"));
    EXPECT_TRUE(QFileInfo(Path("docs")).isDir());
    // Once the folder exists, the flag is no longer needed.
    EXPECT_EQ(SHGetFolderPath(CSIDL_PERSONAL), Path("docs"));
}

TEST_F(ShellFoldersTest, WithoutUsableVariablesTheFoldersLieInTheHomeFolder)
{
    qputenv("XDG_CONFIG_HOME", "relative/config"); // not absolute: ignored
    EXPECT_EQ(SHGetFolderPath(CSIDL_APPDATA | CSIDL_FLAG_CREATE), Path(".config"));
    EXPECT_EQ(SHGetFolderPath(CSIDL_PERSONAL), "");
    EXPECT_EQ(SHGetFolderPath(CSIDL_PERSONAL | CSIDL_FLAG_CREATE), Path("Documents"));
}

TEST_F(ShellFoldersTest, UnknownIdsAndFilesInTheWayGiveEmptyPaths)
{
    EXPECT_EQ(SHGetFolderPath(0x99), "");
    // The create flag must not turn an unknown id into a path.
    EXPECT_EQ(SHGetFolderPath(0x99 | CSIDL_FLAG_CREATE), "");
    QFile blocker(Path("Documents"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The name exists but is a file, so it is not accepted as a folder, and creating one there
    // fails.
    EXPECT_EQ(SHGetFolderPath(CSIDL_PERSONAL | CSIDL_FLAG_CREATE), "");
}

TEST(ProgramFolderTest, IsTheFolderOfTheRunningProgram)
{
    // The canonical path is compared because ProgramFolder resolves symbolic links too.
    EXPECT_EQ(ProgramFolder(), QFileInfo(QCoreApplication::applicationFilePath()).canonicalPath());
}

} // namespace
} // namespace platform::shell
