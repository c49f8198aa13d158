/*
 * Pins down how clsCmdLine turns a command-line text into a table of entries, and how that table
 * is searched, changed and printed. The parsing tests pass a text to SetText and read the entries
 * back, mostly after declaring options. GivenEntries flattens the entries found in the text into
 * one string, and DeclaredTable supplies the same five options to several tests. Expected strings
 * follow table order, with declared options ahead of undeclared ones and operands, whatever order
 * the text had.
 */
#include "common/clsCmdLine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <string>

namespace zemcommon {
namespace {

// The entries given on the command line, in table order: prefix and name (operands without
// prefix), "=", value.
std::string GivenEntries(const clsCmdLine &cmdLine)
{
    // An option whose own name is O followed by digits would lose its prefix here too, so the
    // cases avoid such names.
    static const QRegularExpression operandName(QStringLiteral("^O\\d+$"));
    QStringList given;
    for (const clsCmdLine::Entry &option : cmdLine) {
        // Declared options stay in the table when the text lacks them, so they have to be skipped
        // here.
        if (!option->InCmdLine())
            continue;
        const QString prefix
            = operandName.match(option->Name()).hasMatch() ? QString() : option->PrefixString();
        given << prefix + option->Name() + u'=' + option->Value();
    }
    return given.join(u' ').toStdString();
}

clsCmdLine DeclaredTable()
{
    clsCmdLine cmdLine;
    // This order decides the order of the expected strings: a text giving f before e still reads
    // back as e, then f.
    for (const char *name : {"n", "d", "e", "c", "f"})
        cmdLine.Add(1, QString::fromLatin1(name), true, false, QString(), QString());
    return cmdLine;
}

TEST(clsCmdLineTest, ParsesOptionsValuesAndOperands)
{
    // A text beginning with /n or +n makes a later -d an operand, whereas one beginning with the
    // operand DB1 takes both -d and /n as options. A repeated option takes the later value, but a
    // repeat without a value keeps the earlier one. Inside quotes a doubled quote stands for one,
    // and a quote left open ends with the text.
    const struct
    {
        const char16_t *text;
        const char *given;
    } cases[] = {
        {u"-n host1 -d DB1 -e", "-n=host1 -d=DB1 -e="},
        {u"-e -c", "-e= -c="},
        {u"host1", "O1=host1"},
        {u"x", "O1=x"},
        {u"-n a b", "-n=a O1=b"},
        {u"-x 5", "-x=5"},
        {u"-N host1", "-N=host1"},
        {u"/n host1 -d DB1", "/n=host1 O1=-d O2=DB1"},
        {u"+n x -d y", "+n=x O1=-d O2=y"},
        {u"DB1 -d x /n y", "/n=y -d=x O1=DB1"},
        {u"-n -d x", "-n= -d=x"},
        {u"-n host1 -n host2", "-n=host2"},
        {u"-n host1 -n", "-n=host1"},
        {u"   -n   host1   ", "-n=host1"},
        {u"-f \"/home/me/my settings.zem\"", "-f=/home/me/my settings.zem"},
        {u"-f \"a b\" -e", "-e= -f=a b"},
        {u"-f 'a b'", "-f=a b"},
        {u"\"an operand\" x", "O1=an operand O2=x"},
        {u"-u 'DBA,it''s a \"x\"' -e", "-e= -u=DBA,it's a \"x\""},
        {u"-u \"say \"\"hi\"\"\" -e", "-e= -u=say \"hi\""},
        {u"-f \"\" -e", "-e= -f="},
        // Bad or truncated input: nothing crashes and nothing is invented.
        {u"", ""},
        {u"-", ""},
        {u"+", ""},
        {u"-n", "-n="},
        {u"-n host1 -", "-n=host1 O1=-"},
        {u"-n host1 /", "-n=host1 O1=/"},
        {u"-f \"never closed", "-f=never closed"},
        {u"-f \"", "-f="},
        {u"-f \"\"", "-f="},
        {u"\"", "O1="},
    };
    for (const auto &[text, given] : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        // Each case needs a fresh table, because undeclared options and operands add entries that
        // would still be there for the next text.
        clsCmdLine cmdLine = DeclaredTable();
        cmdLine.SetText(QString::fromUtf16(text));
        EXPECT_EQ(GivenEntries(cmdLine), given);
        // Outer blanks are dropped but inner ones stay, so "   -n   host1   " reads back as "-n
        // host1".
        EXPECT_EQ(cmdLine.Text().toStdString(), QString::fromUtf16(text).trimmed().toStdString());
    }
}

TEST(clsCmdLineTest, FindsDeclaredOptionsWithoutRegardToCase)
{
    clsCmdLine cmdLine = DeclaredTable();
    cmdLine.SetText(QStringLiteral("-N host1 -x 5"));

    const clsCmdLine::Entry node = cmdLine.Item(QStringLiteral("n"));
    // ASSERT ends the test on a null entry, since the lines below dereference it.
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->InCmdLine());
    EXPECT_EQ(node->Value(), u"host1");
    // The entry was declared as n and has taken over the spelling used in the text.
    EXPECT_EQ(node->Name(), u"N");
    EXPECT_EQ(cmdLine.Item(QStringLiteral("N")), node);

    const clsCmdLine::Entry notGiven = cmdLine.Item(QStringLiteral("d"));
    ASSERT_TRUE(notGiven);
    EXPECT_FALSE(notGiven->InCmdLine());
    EXPECT_TRUE(notGiven->Value().isEmpty());

    // An undeclared option is appended behind the five declared ones, hence position 6, with
    // prefix 1 and marked optional.
    const clsCmdLine::Entry undeclared = cmdLine.Item(QStringLiteral("x"));
    ASSERT_TRUE(undeclared);
    EXPECT_EQ(undeclared->Prefix(), 1);
    EXPECT_EQ(undeclared->Value(), u"5");
    EXPECT_TRUE(undeclared->IsOptional());
    EXPECT_EQ(cmdLine.Count(), 6);
    EXPECT_EQ(cmdLine.Item(6), undeclared);

    // The text has no operand left over, so there is no O1, and a failed lookup gives null.
    // Positions run from 1 to Count, which puts 0 and 7 just outside.
    EXPECT_FALSE(cmdLine.Exists(QStringLiteral("O1")));
    EXPECT_EQ(cmdLine.Item(QStringLiteral("O1")), nullptr);
    EXPECT_EQ(cmdLine.Item(0), nullptr);
    EXPECT_EQ(cmdLine.Item(7), nullptr);
}

TEST(clsCmdLineTest, TableRefusesDuplicatesAndRenumbersAfterRemove)
{
    clsCmdLine cmdLine = DeclaredTable();
    // N collides with the declared n because case is ignored, and an empty name is refused as
    // well.
    EXPECT_FALSE(cmdLine.Add(0, QStringLiteral("N")));
    EXPECT_FALSE(cmdLine.Add(0, QString()));
    EXPECT_EQ(cmdLine.Count(), 5);

    EXPECT_TRUE(cmdLine.Remove(QStringLiteral("D")));
    EXPECT_FALSE(cmdLine.Remove(QStringLiteral("d")));
    EXPECT_FALSE(cmdLine.Remove(9));
    // With d gone from position 2, e moves up from 3 and the last valid position drops from 5 to
    // 4.
    EXPECT_EQ(cmdLine.Item(2)->Name(), u"e");
    EXPECT_TRUE(cmdLine.Exists(4));
    EXPECT_FALSE(cmdLine.Exists(5));

    const clsCmdLine::Entry kept = cmdLine.Item(1);
    cmdLine.Clear();
    EXPECT_EQ(cmdLine.Count(), 0);
    EXPECT_EQ(kept->Name(), u"n"); // an entry read before stays usable
}

TEST(clsCmdLineTest, SecondTextReusesTheOperandKeys)
{
    clsCmdLine cmdLine;
    cmdLine.SetText(QStringLiteral("first second"));
    cmdLine.SetText(QStringLiteral("third"));
    // The second text overwrites O1 but does not reset the table, so O2 keeps its value and still
    // counts as given.
    EXPECT_EQ(cmdLine.Count(), 2);
    EXPECT_EQ(GivenEntries(cmdLine), "O1=third O2=second");
}

TEST(clsCmdLineTest, UsageTextListsEveryEntryWithTheFirstDeclaredPrefix)
{
    clsCmdLine cmdLine;
    cmdLine.Add(1, QStringLiteral("n"), true, false, QStringLiteral("<node>"),
                QStringLiteral("Name of servernode."));
    cmdLine.Add(0, QStringLiteral("d"), false, false, QString(), QStringLiteral("Database."));
    cmdLine.SetText(QStringLiteral("-x 5"));

    // The usage text starts with the name of the running program, so the expected text is built
    // from this test's own executable.
    const QString program
        = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // The entry d was declared with prefix 0 but is printed with the "-" of n, the first one
    // declared. Brackets mark optional entries, among them the undeclared x, which has no value or
    // description and so ends in a blank.
    EXPECT_EQ(cmdLine.UsageText(), program
                                       + QStringLiteral("[.exe] [-n <node>] -d [-x] \r\n\r\n"
                                                        " -n <node> Name of servernode.\r\n"
                                                        " -d Database.\r\n"
                                                        " -x \r\n"));
}

} // namespace
} // namespace zemcommon
