/*
 * Checks the path operations with tables of text cases, and the disk operations inside a temporary
 * folder that is removed when its test ends. The table tests need no files, because joining and
 * splitting are pure text work.
 */
#include "platform/shell/Shell.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace platform::shell {
namespace {

TEST(FileSystemObjectTest, BuildPathPutsExactlyOneSlashBetweenTheParts)
{
    const struct
    {
        const char *path;
        const char *name;
        const char *expected;
    } cases[] = {
        {"a", "b", "a/b"},
        {"a/", "b", "a/b"},
        {"a//", "/b", "a/b"},
        {"", "b", "b"},
        {"a", "", "a"},
        {"/", "b", "/b"},
        {"/x", "sub/f.txt", "/x/sub/f.txt"},
    };
    const FileSystemObject fso;
    for (const auto &[path, name, expected] : cases) {
        SCOPED_TRACE(std::string(path) + " + " + name);
        EXPECT_EQ(fso.BuildPath(path, name), expected);
    }
}

TEST(FileSystemObjectTest, FileAndParentNamesSplitAtTheLastSlash)
{
    const struct
    {
        const char *path;
        const char *fileName;
        const char *parent;
    } cases[] = {
        {"/a/b/c.txt", "c.txt", "/a/b"},
        {"/a/b/", "", "/a/b"},
        {"c.txt", "c.txt", ""},
        {"/a", "a", "/"},
        {"/", "", ""},
        {"", "", ""},
        {"a//b", "b", "a"},
    };
    const FileSystemObject fso;
    for (const auto &[path, fileName, parent] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(fso.GetFileName(path), fileName);
        EXPECT_EQ(fso.GetParentFolderName(path), parent);
    }
}

TEST(FileSystemObjectTest, AbsolutePathsAreCleanedAgainstTheCurrentFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The current folder belongs to the whole process, so it is kept here and put back at the end.
    // The checks in between are EXPECTs, which do not leave the test early.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    // Read back instead of using folder.path(), since the system may spell the folder differently
    // when a symbolic link lies on the way.
    const QString current = QDir::currentPath();
    const FileSystemObject fso;
    // "x" does not exist; "x/.." cancels out in the text alone, and the backslash becomes a
    // separator.
    EXPECT_EQ(fso.GetAbsolutePathName("x/../y\\z"), current + "/y/z");
    // The expected side goes through the same cleaning, so the check does not depend on how deep
    // the temporary folder lies.
    EXPECT_EQ(fso.GetAbsolutePathName("..\\..\\..\\bin\\zembackup"),
              QDir::cleanPath(current + "/../../../bin/zembackup"));
    EXPECT_EQ(fso.GetAbsolutePathName("/a/./b/../c"), "/a/c");
    EXPECT_EQ(fso.GetAbsolutePathName(""), current);
    QDir::setCurrent(saved);
}

TEST(FileSystemObjectTest, TellsFilesFromFoldersAndCreatesOneFolderAtATime)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("settings.xml");
    // The unnamed QFile closes at the end of the statement and leaves an empty file behind.
    QFile(file).open(QIODevice::WriteOnly);
    FileSystemObject fso;
    EXPECT_TRUE(fso.FileExists(file));
    EXPECT_FALSE(fso.FolderExists(file));
    EXPECT_TRUE(fso.FolderExists(folder.path()));
    EXPECT_FALSE(fso.FileExists(folder.path()));
    EXPECT_FALSE(fso.FileExists(folder.filePath("missing")));
    EXPECT_FALSE(fso.FileExists(""));

    const QString plx = folder.filePath("plx");
    EXPECT_FALSE(fso.CreateFolder(folder.filePath("plx/ZEM"))); // its parent is missing
    EXPECT_FALSE(fso.ErrorText().isEmpty());
    EXPECT_TRUE(fso.CreateFolder(plx));
    // The text left by the failed call before must be gone after a success.
    EXPECT_TRUE(fso.ErrorText().isEmpty());
    EXPECT_TRUE(fso.FolderExists(plx));
    EXPECT_FALSE(fso.CreateFolder(plx));
    EXPECT_TRUE(fso.ErrorText().contains(plx));
    // A file of that name blocks the creation just as a folder does, and must still be there
    // afterwards.
    EXPECT_FALSE(fso.CreateFolder(file));
    EXPECT_TRUE(fso.FileExists(file));
}

} // namespace
} // namespace platform::shell
