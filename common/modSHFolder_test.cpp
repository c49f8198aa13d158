/*
 * Checks the folder lookups against the test home, and that the program keeps a single file-system
 * object. The folder tests delete Documents first, so their results do not depend on what an
 * earlier test left there.
 */
#include "common/modSHFolder.h"

#include "common/modScripting.h"
#include "platform/shell/Shell.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace zemcommon {
namespace {

QString DocumentsFolder()
{
    return QDir(platform::testing::TestHome()).filePath(QStringLiteral("Documents"));
}

TEST(modSHFolderTest, UnknownOrMissingFoldersGiveAnEmptyPath)
{
    QDir(DocumentsFolder()).removeRecursively();
    EXPECT_EQ(modSHFolder::GetFolderPath(0x7777, false), u"");
    EXPECT_EQ(modSHFolder::GetFolderPath(0x7777, true), u"");
    EXPECT_EQ(modSHFolder::GetPersonalFolder(false), u"");
    // Canonical paths are compared because the same folder may be reached through a symbolic link.
    EXPECT_EQ(QFileInfo(modSHFolder::GetAppDataFolder(false)).canonicalFilePath(),
              QFileInfo(platform::testing::TestHome() + QStringLiteral("/.config"))
                  .canonicalFilePath());
}

TEST(modSHFolderTest, DataFolderIsMadeInsideExistingDocumentsOnly)
{
    QDir(DocumentsFolder()).removeRecursively();
    EXPECT_EQ(modSHFolder::GetDataFolder(), u"");
    // Asking for the data folder must not create Documents as a side effect.
    EXPECT_FALSE(QFileInfo::exists(DocumentsFolder()));

    // From here Documents exists, so the next call may build the two levels inside it.
    const QString documents = modSHFolder::GetPersonalFolder(true);
    ASSERT_TRUE(QFileInfo(documents).isDir());
    EXPECT_EQ(QFileInfo(documents).canonicalFilePath(),
              QFileInfo(DocumentsFolder()).canonicalFilePath());

    const QString dataFolder = modSHFolder::GetDataFolder();
    EXPECT_EQ(dataFolder, documents + QStringLiteral("/plx/ZEM"));
    EXPECT_TRUE(QFileInfo(dataFolder).isDir());
    EXPECT_EQ(modSHFolder::GetDataFolder(), dataFolder); // later calls only return it
    EXPECT_TRUE(QFileInfo(dataFolder).isDir());
}

TEST(modScriptingTest, ProgramHasOneFileSystemObject)
{
    EXPECT_TRUE(modScripting::CreateFileSystemObject());
    platform::shell::FileSystemObject *fileSystem = modScripting::FileSystem();
    ASSERT_NE(fileSystem, nullptr);
    // A second call succeeds without replacing the object, so pointers handed out earlier stay
    // valid; the next line compares them.
    EXPECT_TRUE(modScripting::CreateFileSystemObject());
    EXPECT_EQ(modScripting::FileSystem(), fileSystem);
    EXPECT_TRUE(fileSystem->FolderExists(platform::testing::TestHome()));
}

} // namespace
} // namespace zemcommon
