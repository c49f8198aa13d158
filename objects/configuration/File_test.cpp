/*
 * Checks the server file tree, the paged reader behind it and the lookup of the copy program. The
 * fixture opens a scripted server, loads a three-entry top level and marks the command record, so
 * tests see just their own traffic. From there a test scripts file parts, opens an entry and reads
 * to the end, comparing both the text and the exact commands. The reader is shared by the entries
 * of a thread, so it has to be closed between tests. The last test needs no server and works on
 * temporary folders.
 */
#include "objects/configuration/File.h"

#include "objects/configuration/File_p.h"
#include "objects/configuration/Files.h"
#include "objects/configuration/ZEMSRVFile.h"
#include "objects/session/Database.h"
#include "objects/session/DatabaseTesting_p.h"
#include "objects/session/LastError.h"

#include "platform/basic/Basic.h"
#include "platform/com/AutomationError.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace zemobjects {
namespace {

using namespace Qt::StringLiterals;
using Commands = std::vector<std::u16string>;

// The first line holds column names. The STRANGE entry has an unknown type, a size without digits,
// a date of just a year and an empty time, to show what an entry falls back to.
constexpr char16_t FileList[] =
    u"OK\nName\tType\tSize\tDate\tTime\tDescription\tFile\n"
    u"KNLDIAG\tASCII\t1024 bytes\t20240115\t083015\tKernel messages\t/wrk/knldiag\n"
    u"DIAGHISTORY\tdirectory\t0\t20240116\t120000\tHistory\t/wrk/hist\n"
    u"STRANGE\tTEXT\tabc\t2024\t\tOdd one\tstrange\n";

// Part of a paged file reply.
std::u16string Part(const char16_t *more, const std::u16string &data)
{
    // The 12 is the file handle, which returns in "file_getnext KNLDIAG 12" and "file_close 12".
    // The word after it is CONTINUE when more parts follow and END for the last one.
    return u"OK\n12\n" + std::u16string(more) + u"\n                 100                  10\n" + data;
}

class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database = server.Open();
        ASSERT_TRUE(server.opened);
        top.SetParent(database.get());
        server.fake.SetReplyFor(u"file_getlist", FileList);
        ASSERT_TRUE(top.OpenFiles());
        // From here Since() leaves out the file_getlist that filled the top level.
        server.Mark();
    }
    void TearDown() override
    {
        // The reader belongs to the thread; leave it idle for the next test.
        ZEMSRVFile::CloseFile(*database);
    }

    // Reads the file with ReadLine to its end.
    QStringList ReadLines(File &file)
    {
        QStringList lines;
        // The end is tested first because ReadLine at the end gives false and reports an error to
        // the database.
        while (!file.EOF_() && file.ReadLine())
            lines.append(file.Line());
        return lines;
    }

    // Members are destroyed in reverse order, so the collection, which holds a plain pointer to
    // the database, goes before the database and the server.
    testing::ScriptedServer server;
    std::shared_ptr<Database> database;
    Files top;
};

TEST_F(FileTest, TheTopLevelListsEntriesWithTheirAttributes)
{
    ASSERT_EQ(top.Count(), 3);
    // Lookup by name ignores case: the server listed this entry as KNLDIAG.
    const auto knldiag = top.Item(u"knldiag"_s);
    EXPECT_EQ(knldiag->Index(), 1);
    EXPECT_EQ(knldiag->FileType(), zemFTAscii);
    EXPECT_EQ(knldiag->FileTypeString(), u"ASCII"_s);
    // The listing says "1024 bytes"; the number in front is what counts.
    EXPECT_EQ(knldiag->Size(), 1024);
    EXPECT_EQ(knldiag->Modified(), QDateTime(QDate(2024, 1, 15), QTime(8, 30, 15)));
    EXPECT_EQ(knldiag->Description(), u"Kernel messages"_s);
    EXPECT_EQ(knldiag->Filename(), u"/wrk/knldiag"_s);
    EXPECT_EQ(knldiag->FullName(), u"KNLDIAG"_s);
    EXPECT_EQ(knldiag->Level(), 0);
    EXPECT_EQ(top.Item(2)->FileType(), zemFTFolder);
    const auto strange = top.Item(3);
    EXPECT_EQ(strange->FileType(), zemFTAscii); // "TEXT" leaves the type as it was
    EXPECT_EQ(strange->Size(), 0);
    EXPECT_EQ(strange->Modified(), platform::basic::FromOleDate(0));
    EXPECT_THROW(top.Item(4), platform::com::AutomationError);
    EXPECT_FALSE(top.Exists(u"NOTHERE"_s));

    // Removal closes the gap, so the entries that were 2 and 3 become 1 and 2. The removed entry
    // lives on through the local shared pointer, but without a parent.
    top.Remove(u"KNLDIAG"_s);
    ASSERT_EQ(top.Count(), 2);
    EXPECT_EQ(top.Item(1)->Index(), 1);
    EXPECT_EQ(top.Item(2)->Index(), 2);
    EXPECT_EQ(knldiag->Parent(), nullptr);
    EXPECT_FALSE(knldiag->OpenFile()); // removed: no database to read through
}

TEST_F(FileTest, FolderLevelsTakePrefixAndBuildFullNames)
{
    // This command begins with the whole of the shorter one scripted next, so the more specific
    // reply is registered first.
    server.fake.SetReplyFor(u"file_getfirst DIAGHISTORY#/OLD",
                            Part(u"END", u"header\nDIAGHISTORY#/OLD/KNLDIAG\tASCII\t7\t20240101\t"
                                         u"000000\tOld messages\tz\n"));
    server.fake.SetReplyFor(u"file_getfirst DIAGHISTORY",
                            Part(u"END", u"header\nDIAGHISTORY#/OLD\tFOLDER\t0\t20240101\t000000\t"
                                         u"Old run\tx\nDIAGHISTORY#PLAIN\tASCII\t5\t20240101\t"
                                         u"000000\tPlain\ty\n"));
    const auto history = top.Item(u"DIAGHISTORY"_s);
    const auto level1 = history->Files();
    EXPECT_EQ(level1->Level(), 1);
    ASSERT_TRUE(level1->OpenFiles());
    ASSERT_EQ(level1->Count(), 2);
    const auto old = level1->Item(u"OLD"_s);
    // "DIAGHISTORY#/OLD" is taken apart into the owner, the prefix "/" and the name OLD. FullName
    // has to put the same text together again, since it is what the next file_getfirst sends.
    EXPECT_EQ(old->Prefix(), u"/"_s);
    EXPECT_EQ(old->FullName(), u"DIAGHISTORY#/OLD"_s);
    // Without a slash after the "#" the prefix is empty, and the full name must not gain one.
    EXPECT_EQ(level1->Item(2)->Prefix(), u""_s);
    EXPECT_EQ(level1->Item(2)->FullName(), u"DIAGHISTORY#PLAIN"_s);
    ASSERT_TRUE(old->Files()->OpenFiles());
    const auto deep = old->Files()->Item(1);
    EXPECT_EQ(deep->Name(), u"KNLDIAG"_s);
    EXPECT_EQ(deep->Level(), 2);
    EXPECT_EQ(deep->FullName(), u"DIAGHISTORY#/OLD/KNLDIAG"_s);
    EXPECT_EQ(deep->Database(), database.get());
    // Both listings were read to their END: nothing to close.
    EXPECT_EQ(server.Since(),
              (Commands{u"file_getfirst DIAGHISTORY", u"file_getfirst DIAGHISTORY#/OLD"}));
}

TEST_F(FileTest, ReadLineGoesOnAfterAPartThatEndsAtALineEnd)
{
    // The part breaks off inside "line two", so the reader has to hold "line tw" back until the
    // next part brings the "o". The CR before the line feed is not part of the line.
    server.fake.SetReplyFor(u"file_getfirst KNLDIAG", Part(u"CONTINUE", u"line one\r\nline tw"));
    server.fake.QueueReply(Part(u"CONTINUE", u"o\nline three\n")); // ends at a line end
    server.fake.QueueReply(Part(u"CONTINUE", u""));                // carries nothing
    server.fake.QueueReply(Part(u"END", u"line four\n"));
    const auto file = top.Item(u"KNLDIAG"_s);
    ASSERT_TRUE(file->OpenFile());
    // An empty part in the middle must not look like the end of the file: line four arrives after
    // it.
    EXPECT_EQ(ReadLines(*file),
              (QStringList{u"line one"_s, u"line two"_s, u"line three"_s, u"line four"_s}));
    EXPECT_TRUE(file->EOF_());
    EXPECT_FALSE(file->ReadLine()); // at the end: false
    EXPECT_EQ(file->Line(), u""_s);
    ASSERT_TRUE(file->CloseFile());
    // One file_getnext for each part after the first, and no file_close because the last part said
    // END.
    EXPECT_EQ(server.Since(), (Commands{u"file_getfirst KNLDIAG", u"file_getnext KNLDIAG 12",
                                        u"file_getnext KNLDIAG 12", u"file_getnext KNLDIAG 12"}));
}

TEST_F(FileTest, ReadTextDeliversEveryPartInTurn)
{
    server.fake.SetReplyFor(u"file_getfirst KNLDIAG", Part(u"CONTINUE", u"first\npart"));
    server.fake.QueueReply(Part(u"END", u" two\n"));
    const auto file = top.Item(u"KNLDIAG"_s);
    ASSERT_TRUE(file->OpenFile());
    QString text;
    // Each turn yields the text of one part, so a caller has to append it; line ends stay as the
    // server sent them.
    while (!file->EOF_()) {
        ASSERT_TRUE(file->ReadText());
        text += file->Text();
    }
    EXPECT_EQ(text, u"first\npart two\n"_s);
    // The handle is kept after END until CloseFile, although the server has no more to send.
    EXPECT_EQ(ZEMSRVFile::Handle(), 12);
    ASSERT_TRUE(file->CloseFile());
    EXPECT_EQ(server.Since().size(), 2u); // no file_close after the END
}

TEST_F(FileTest, AFileLeftEarlyIsClosedAlsoWhenAnotherIsOpened)
{
    server.fake.SetReplyFor(u"file_getfirst KNLDIAG", Part(u"CONTINUE", u"a\nb\n"));
    server.fake.SetReplyFor(u"file_getfirst STRANGE", Part(u"END", u""));
    const auto file = top.Item(u"KNLDIAG"_s);
    ASSERT_TRUE(file->OpenFile());
    ASSERT_TRUE(file->ReadLine());
    ASSERT_TRUE(file->CloseFile());
    EXPECT_EQ(ZEMSRVFile::Handle(), 0);
    EXPECT_TRUE(file->EOF_());

    // The same entry can be opened again after closing. This time it is left open with line b
    // unread, so that the next OpenFile finds an unfinished file.
    ASSERT_TRUE(file->OpenFile());
    ASSERT_TRUE(file->ReadLine());
    const auto empty = top.Item(u"STRANGE"_s);
    ASSERT_TRUE(empty->OpenFile()); // closes KNLDIAG first
    EXPECT_TRUE(empty->EOF_());     // a first part without data
    // Marking here separates the closing of the empty file from the traffic before it.
    server.Mark();
    ASSERT_TRUE(empty->CloseFile());
    EXPECT_TRUE(server.Since().empty());
}

TEST_F(FileTest, CommandsOfTheReaderAreSentInOrder)
{
    server.fake.SetReplyFor(u"file_getfirst KNLDIAG", Part(u"CONTINUE", u"a\nb\n"));
    server.fake.SetReplyFor(u"file_getfirst STRANGE", Part(u"END", u""));
    const auto file = top.Item(u"KNLDIAG"_s);
    ASSERT_TRUE(file->OpenFile());
    ASSERT_TRUE(file->ReadLine());
    ASSERT_TRUE(top.Item(u"STRANGE"_s)->OpenFile());
    EXPECT_EQ(server.Since(),
              (Commands{u"file_getfirst KNLDIAG", u"file_close 12", u"file_getfirst STRANGE"}));
}

TEST_F(FileTest, AServerThatOnlySendsEmptyPartsIsStoppedAndItsFileClosed)
{
    server.fake.SetReplyFor(u"file_getfirst KNLDIAG", Part(u"CONTINUE", u"a\n"));
    // Every file_getnext now promises more and brings nothing, which would keep a reader without a
    // limit asking forever.
    server.fake.SetReplyFor(u"file_getnext", Part(u"CONTINUE", u""));
    const auto file = top.Item(u"KNLDIAG"_s);
    ASSERT_TRUE(file->OpenFile());
    ASSERT_TRUE(file->ReadLine());
    EXPECT_EQ(file->Line(), u"a"_s);
    // By now the reader has looked ahead for another line, given up on the empty parts and taken
    // that as the end.
    EXPECT_TRUE(file->EOF_());
    const Commands sent = server.Since();
    // At least three commands are the opening, one or more requests for a next part, and the
    // closing. The 200 is a loose upper bound, not the reader's exact limit.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_LT(sent.size(), 200u);
    EXPECT_EQ(sent.back(), u"file_close 12");
    ASSERT_TRUE(file->CloseFile());
    EXPECT_EQ(server.Since().size(), sent.size()); // closed once
}

TEST_F(FileTest, AFolderListThatNeverEndsIsStoppedAndItsFileClosed)
{
    server.fake.SetReplyFor(u"file_getfirst DIAGHISTORY", Part(u"CONTINUE", u"header\n"));
    // Unlike the empty parts above, these carry data each time, so a check for empty parts alone
    // would not stop the listing.
    server.fake.SetReplyFor(u"file_getnext", Part(u"CONTINUE", u"DIAGHISTORY/a\tASCII\n"));
    const auto folder = top.Item(u"DIAGHISTORY"_s);
    EXPECT_TRUE(folder->Files()->OpenFiles());
    // The same entry comes back in part after part and is kept once. Giving up on the endless
    // listing still counts as success.
    EXPECT_EQ(folder->Files()->Count(), 1);
    const Commands sent = server.Since();
    EXPECT_LT(sent.size(), 20000u);
    EXPECT_EQ(sent.back(), u"file_close 12");
    EXPECT_TRUE(ZEMSRVFile::AtEnd());
}

TEST_F(FileTest, FailuresEndTheReadingAndLeaveTheServerError)
{
    server.fake.SetReplyFor(u"file_getfirst KNLDIAG", Part(u"CONTINUE", u"only part\n"));
    server.fake.SetReplyFor(u"file_getnext",
                            u"ERR\n-24994,ERR_FILE:file not found\n");
    server.fake.SetReplyFor(u"file_getfirst STRANGE", u"ERR\n-24994,ERR_FILE:file not found\n");
    const auto file = top.Item(u"KNLDIAG"_s);
    // Opening succeeds because the first part is good; the failure waits in the next request.
    ASSERT_TRUE(file->OpenFile());
    ASSERT_TRUE(file->ReadText());
    EXPECT_EQ(file->Text(), u"only part\n"_s);
    EXPECT_TRUE(file->EOF_()); // the failed file_getnext ends the reading
    // This call finds the reader at its end and copies the server's error into LastError, which is
    // why the number is checked after it.
    EXPECT_FALSE(file->ReadText());
    EXPECT_EQ(database->LastError()->Number(), -24994);
    EXPECT_TRUE(file->CloseFile());

    // Cleared so that the -24994 below can come from the failed opening and not from the reading
    // before it.
    database->LastError()->Clear();
    EXPECT_FALSE(top.Item(u"STRANGE"_s)->OpenFile());
    EXPECT_EQ(database->LastError()->Number(), -24994);
    // The question goes to the KNLDIAG entry, but the answer comes from the shared reader, which
    // the failed opening of STRANGE has left with nothing to read.
    EXPECT_TRUE(file->EOF_());

    testing::ScriptedServer other;
    const auto otherDatabase = other.Open();
    Files otherTop;
    otherTop.SetParent(otherDatabase.get());
    other.fake.SetReplyFor(u"file_getlist", u"ERR\n-24994,ERR_FILE:no list\n");
    // A listing that fails at the top level leaves the collection empty and puts the server's
    // number into that database's own LastError.
    EXPECT_FALSE(otherTop.OpenFiles());
    EXPECT_EQ(otherTop.Count(), 0);
    EXPECT_EQ(otherDatabase->LastError()->Number(), -24994);
}

TEST(FileCopyProgramTest, OnlyTheProgramInTheProgramsFolderIsStarted)
{
    QTemporaryDir programs;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(programs.isValid() && elsewhere.isValid());
    // ASSERT_TRUE returns from the enclosing function without a value, so the lambda has to return
    // void.
    const auto write = [](const QString &path, bool executable) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    };
    // One found through PATH must never get the password.
    write(elsewhere.filePath(u"zemgetf"_s), true);
    const QByteArray path = qgetenv("PATH");
    // The other folder goes to the front of PATH, where a search through PATH would find its
    // program first. The expected result is still empty.
    qputenv("PATH", QFile::encodeName(elsewhere.path()) + ':' + path);
    EXPECT_EQ(detail::ProgramIn(programs.path(), u"zemgetf.exe"_s), QString());
    // The right name in the right folder is not enough: without the execute permission the result
    // stays empty.
    write(programs.filePath(u"zemgetf"_s), false);
    EXPECT_EQ(detail::ProgramIn(programs.path(), u"zemgetf.exe"_s), QString());
    // Just the permission changes here, so it alone accounts for the path found next.
    QFile::setPermissions(programs.filePath(u"zemgetf"_s), QFileDevice::ReadOwner
                                                              | QFileDevice::ExeOwner);
    EXPECT_EQ(detail::ProgramIn(programs.path(), u"zemgetf.exe"_s), programs.filePath(u"zemgetf"_s));
    // The environment belongs to the whole process, so the old PATH is put back for tests that run
    // later.
    qputenv("PATH", path);
}

} // namespace
} // namespace zemobjects
