/*
 * Checks the registry search and the file class against real files and hives in temporary folders.
 * The fixture writes a hive, points ZEM_MACHINE_HIVE at it and runs a search in the needed order:
 * folders first, then the list. Expected rows are compared as whole sequences, so a wrong order or
 * an extra row fails as well as a missing one. The last test uses the file class alone, without a
 * registry.
 */
#include "tools/launcher/ProgramSearch.h"

#include "tools/launcher/File.h"
#include "tools/launcher/LauncherTesting_p.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace zemlauncher {
namespace {

namespace lt = zemlauncher::testing;

// A machine hive made by the test, in a folder that also holds the tools' files.
class ProgramSearchTest : public ::testing::Test
{
protected:
    // Done in the destructor so that the variable is cleared even when an assertion ends a test
    // early.
    ~ProgramSearchTest() override { qunsetenv("ZEM_MACHINE_HIVE"); }

    QString Root() const { return m_folder.path(); }
    void Hive(const QString &programFolder, const QStringList &installations, const QStringList &registrations)
    {
        // The same file is rewritten on each call, so a test can change the registry under a
        // search that already exists.
        const QString path = Root() + QStringLiteral("/machine.reg");
        ASSERT_TRUE(lt::WriteMachineHive(path, programFolder, installations, registrations));
        qputenv("ZEM_MACHINE_HIVE", path.toLocal8Bit());
    }
    std::vector<ProgramRow> Rows()
    {
        // The launcher's folder is a subfolder of its own, which keeps the route checkers apart
        // from the tools in the hive.
        ProgramSearch search(Root() + QStringLiteral("/launcher"));
        search.ReadProgramPath();
        search.ReadInstallations();
        search.FillPrograms();
        return search.Rows();
    }

    QTemporaryDir m_folder;
};

TEST_F(ProgramSearchTest, FoldersGetTheirSeparatorAndAMissingProductKeyLeavesThemEmpty)
{
    // One installation is named without a closing separator and one with it; both have to come out
    // with exactly one.
    Hive(Root() + QStringLiteral("/prog"), {QStringLiteral("/db/inst"), QStringLiteral("/db/two/")}, {});
    ProgramSearch search(Root());
    search.ReadProgramPath();
    search.ReadInstallations();
    EXPECT_EQ(search.ProgramPath(), Root() + QStringLiteral("/prog/"));
    EXPECT_EQ(search.Installations(), (QStringList{QStringLiteral("/db/inst/"), QStringLiteral("/db/two/")}));

    // The product key is still there but has no program folder value. The second read must drop
    // the path found by the first.
    Hive(QString(), {}, {});
    search.ReadProgramPath();
    EXPECT_EQ(search.ProgramPath(), QString());
    // No file of this name is written, so the installations key cannot be found and the two
    // folders read earlier have to go.
    qputenv("ZEM_MACHINE_HIVE", (Root() + QStringLiteral("/none.reg")).toLocal8Bit());
    search.ReadInstallations();
    EXPECT_TRUE(search.Installations().isEmpty());
}

TEST_F(ProgramSearchTest, TheListHoldsEachToolOncePerLabelAndFolderInTheSearchOrder)
{
    const QString product = Root() + QStringLiteral("/product");
    const QString older = Root() + QStringLiteral("/older");
    ASSERT_TRUE(lt::MakeToolFile(product + QStringLiteral("/bin/zemanalyzer"), QStringLiteral("7.6.0.25")));
    // The last part is above 32767, so it would come out negative if it were read as a signed
    // 16-bit number.
    ASSERT_TRUE(lt::MakeToolFile(older + QStringLiteral("/bin/zemanalyzer"), QStringLiteral("7.4.3.40000")));
    ASSERT_TRUE(lt::MakeToolFile(Root() + QStringLiteral("/q/querdesk"), QStringLiteral("7.3.0.1")));
    // Without a version record the row shows "?", but the tool is still listed.
    ASSERT_TRUE(lt::MakeToolFile(Root() + QStringLiteral("/main/zemclient"), QString())); // no version
    ASSERT_TRUE(lt::MakeToolFile(Root() + QStringLiteral("/launcher/x_probe"), QStringLiteral("1.0.0.0")));
    // Tools whose searches the list never runs, though their files are in place.
    ASSERT_TRUE(lt::MakeToolFile(product + QStringLiteral("/java/Tessary/tessary"), QString()));
    ASSERT_TRUE(lt::MakeToolFile(product + QStringLiteral("/pgm/zemcli"), QString()));
    ASSERT_TRUE(lt::MakeToolFile(Root() + QStringLiteral("/launcher/relaycheck/relaycheck.jar"), QString()));
    // The product folder without and the same folder as an installation with its separator
    // give one analyzer row; the older installation gives its own.
    Hive(product, {Root() + QStringLiteral("/missing"), older, product + u'/'},
         {QStringLiteral("zemclient.Application=") + Root() + QStringLiteral("/main/zemclient"),
          QStringLiteral("ZEMGUI.Application=") + Root() + QStringLiteral("/main/zemclient"),
          QStringLiteral("ZEMGUI2.Application=zemgui2"), // no folder: not found
          QStringLiteral("Querdesk.Querdesk73=") + Root() + QStringLiteral("/q/querdesk"),
          QStringLiteral("Querdesk.QUERDK=") + Root() + QStringLiteral("/q/querdesk")});

    const std::vector<ProgramRow> rows = Rows();
    std::vector<std::tuple<int, QString, QString, QString>> seen;
    for (const ProgramRow &row : rows)
        seen.emplace_back(row.type, row.label, row.version, row.path);
    // The two Zemwork labels share a folder and both stay, while the two Querdesk registrations
    // share label and folder and become one row. The installations are searched last first: the
    // product folder again, which is dropped as a duplicate, then the older one, then the missing
    // one, which has no file. ZEMGUI2 is registered without a folder and gives nothing.
    const std::vector<std::tuple<int, QString, QString, QString>> expected = {
        {toolZemwork, QStringLiteral("Zemwork Quenz"), QStringLiteral("?"), Root() + QStringLiteral("/main")},
        {toolZemwork, QStringLiteral("Zemwork"), QStringLiteral("?"), Root() + QStringLiteral("/main")},
        {toolQuerdesk, QStringLiteral("Querdesk"), QStringLiteral("7.3.0.1"), Root() + QStringLiteral("/q")},
        {toolAnalyzer, QStringLiteral("DB Analyzer"), QStringLiteral("7.6.0.25"), product + QStringLiteral("/bin")},
        {toolAnalyzer, QStringLiteral("DB Analyzer"), QStringLiteral("7.4.3.40000"), older + QStringLiteral("/bin")},
        {toolXProbe, QStringLiteral("Check Routing (x_probe)"), QStringLiteral("1.0.0.0"), Root() + QStringLiteral("/launcher")},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(rows[2].fullName, Root() + QStringLiteral("/q/querdesk"));
    // The date depends on when the test made the file, so it is compared with what a separate
    // object reads and not with a fixed text.
    File main;
    main.SetPath(Root() + QStringLiteral("/main"));
    main.SetName(QStringLiteral("zemclient"));
    EXPECT_EQ(rows[0].date, main.FileDateString());
    // Keeps the comparison above from passing on two empty texts.
    EXPECT_FALSE(rows[0].date.isEmpty());
}

TEST_F(ProgramSearchTest, AClassWithoutAClassIdOrLocalServerGivesNoProgramFile)
{
    Hive(QString(), {}, {QStringLiteral("zemclient.Application=") + Root() + QStringLiteral("/x")});
    QString program;
    // The hive spells the ProgID "zemclient.Application", so this also shows that the lookup
    // ignores case.
    EXPECT_TRUE(ProgramSearch::GetLocalServerPath(QStringLiteral("ZEMCLIENT.application"), program));
    EXPECT_EQ(program, Root() + QStringLiteral("/x"));
    // The program still holds the path from the first call; a failed lookup has to empty it.
    EXPECT_FALSE(ProgramSearch::GetLocalServerPath(QStringLiteral("Querdesk.QUERDK"), program));
    EXPECT_EQ(program, QString());
}

// A quoted local-server value (arguments after it, as installers write it) is the program it
// quotes; a registered program that is gone and an installation named beyond the registry's
// room give no row, and each says why.
TEST_F(ProgramSearchTest, AQuotedLocalServerIsItsProgramAndEachToolLeftOutSaysWhy)
{
    // The blank in the folder shows that the quotes, and not the first space, mark the end of the
    // program.
    const QString main = Root() + QStringLiteral("/my tools/zemclient");
    ASSERT_TRUE(lt::MakeToolFile(main, QStringLiteral("7.6.0.1")));
    // Grows by 61 characters a step to at least 800, far beyond the 255 a key name may have, while
    // each single folder name stays short enough for the file system.
    QString longFolder = Root();
    while (longFolder.size() < 800)
        longFolder += QStringLiteral("/") + QString(60, u'i');
    // The analyzer really exists there, so the length of the registered name is the one reason for
    // its absence from the list.
    ASSERT_TRUE(lt::MakeToolFile(longFolder + QStringLiteral("/bin/zemanalyzer"),
                                 QStringLiteral("7.6.0.25")));
    struct Case
    {
        const char *name;
        QStringList installations;
        // A quote inside a value is written as a backslash and a quote in a .reg file, hence the
        // doubled escapes in the cases.
        QStringList registrations; // as the .reg file writes them
        std::vector<QString> labels;
        QStringList notes;
    };
    const Case cases[] = {
        {"quoted with arguments",
         {},
         {QStringLiteral("zemclient.Application=\\\"") + main + QStringLiteral("\\\" -Embedding")},
         {QStringLiteral("Zemwork Quenz")},
         {}},
        {"quoted alone",
         {},
         {QStringLiteral("ZEMGUI.Application=\\\"") + main + QStringLiteral("\\\"")},
         {QStringLiteral("Zemwork")},
         {}},
        {"missing file",
         {},
         {QStringLiteral("Querdesk.QUERDK=") + Root() + QStringLiteral("/gone/querdesk")},
         {},
         {QStringLiteral("Querdesk: %1/gone/querdesk is registered for Querdesk.QUERDK, but there "
                         "is no such file.")
              .arg(Root())}},
        {"installation name too long",
         {longFolder},
         {},
         {},
         {QStringLiteral(
              "An installation folder is registered under a name of %1 characters, more than the "
              "registry's 255; its tools are not listed: %2...")
              .arg(longFolder.size())
              .arg(longFolder.left(60))}},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        Hive(QString(), test.installations, test.registrations);
        // A new search for each case, because rows and notes add up over the life of one object.
        ProgramSearch search(Root() + QStringLiteral("/launcher"));
        search.ReadProgramPath();
        search.ReadInstallations();
        search.FillPrograms();
        std::vector<QString> labels;
        for (const ProgramRow &row : search.Rows()) {
            labels.push_back(row.label);
            // The cases that list anything all register this one program, so every row must lead
            // to it, without quotes or arguments.
            EXPECT_EQ(row.fullName, main);
            EXPECT_EQ(row.path, Root() + QStringLiteral("/my tools"));
        }
        EXPECT_EQ(labels, test.labels);
        // Also holds the quoted cases to no notes at all, since their expected list is empty.
        EXPECT_EQ(search.Notes(), test.notes);
    }
}

TEST(LauncherFileTest, PathNameVersionAndDateOfAFile)
{
    File file;
    // Both the blank and the separator at the end have to go.
    file.SetPath(QStringLiteral("/x/ "));
    EXPECT_EQ(file.Path(), QStringLiteral("/x"));
    file.SetName(QStringLiteral("a"));
    EXPECT_EQ(file.FullName(), QStringLiteral("/x/a"));
    // Without a folder the full name is the bare file name, with no separator in front.
    file.SetPath(QString());
    EXPECT_EQ(file.FullName(), QStringLiteral("a"));
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(file.VersionString(), QStringLiteral("?"));
    // A file that is not there has the zero day of OLE Automation dates, 30 December 1899, instead
    // of an invalid date.
    EXPECT_EQ(file.FileDate(), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));

    QTemporaryDir folder;
    ASSERT_TRUE(lt::MakeToolFile(folder.filePath(QStringLiteral("tool")), QStringLiteral("7.6.0.25")));
    ASSERT_TRUE(lt::MakeToolFile(folder.filePath(QStringLiteral(".hidden")), QStringLiteral("1.0.0.0")));
    // From here on the same object is pointed at real files, so nothing of the missing one may
    // linger in its answers.
    file.SetPath(folder.path() + u'/');
    file.SetName(QStringLiteral("tool"));
    ASSERT_TRUE(file.Exists());
    EXPECT_EQ(file.VersionString(), QStringLiteral("7.6.0.25"));
    EXPECT_EQ(file.FileDate(), QFileInfo(file.FullName()).lastModified());
    // The file was made above and is on disk, but a name starting with a dot counts as not
    // existing.
    file.SetName(QStringLiteral(".hidden"));
    EXPECT_FALSE(file.Exists());
    file.SetName(QString());
    EXPECT_FALSE(file.Exists()); // a folder is no file
}

} // namespace
} // namespace zemlauncher
