/*
 * Runs Document against files in the test's own folder and compares the bytes it writes, the
 * objects it reads and the failure boxes it shows. A typical test puts a text into a file, loads
 * it, changes or damages something, saves, and looks at IsDirty, Filename and ConfigID afterwards.
 * The layout version is shared by the documents of a thread, so a value from one test is still
 * there in the next; tests that build their own Document therefore call Clear on one before they
 * rely on it. The save interruption is also set outside any document and has to be taken back
 * after use.
 */
#include "settings/Document.h"

#include "platform/codec/PasswordCodec.h"
#include "settings/Document_p.h"
#include "settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/resource.h>

namespace zemsettings {
namespace {

using testing::ReadBytes;
using testing::SettingsFileTest;

// The fixture's folder is given relative to the program's.
QString CurrentFixtureFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/" ZEMSETTINGS_TESTDATA "/current.zem");
}

class DocumentTest : public SettingsFileTest
{
protected:
    // The hook belongs to no Document, so without this reset a test that ends before its own reset
    // would leave the next test's saves interrupted.
    void TearDown() override { detail::SetSaveInterruption({}); }
};

TEST_F(DocumentTest, SavedFileHasTheDeclarationRootAndPartsInOrder)
{
    Document document;
    document.Clear();
    const auto configuration = document.Configuration();
    // With both flags off, Settings and Tree stay out of the file, which keeps the expected text
    // short enough to compare as a whole. HotStandbys has no such flag and appears even when
    // collapsed; the template shows only its instance type, the one field whose default has a
    // word.
    configuration->SetUseSettings(false);
    configuration->SetUseTree(false);
    configuration->Servers(); // no server registered: no Servers element
    document.InstallTemplate();
    ASSERT_TRUE(document.Save(PathOf("frame.zem")));
    EXPECT_EQ(ReadBytes(PathOf("frame.zem")), QByteArray("<?xml version='1.0'?>\n"
                                                         "<ZEM ConfigID=\"4\">\n"
                                                         "\t<Configuration>\n"
                                                         "\t\t<HotStandbys />\n"
                                                         "\t</Configuration>\n"
                                                         "\t<InstallTemplate>\n"
                                                         "\t\t<InstanceType>OLTP</InstanceType>\n"
                                                         "\t</InstallTemplate>\n"
                                                         "</ZEM>\n"));
    EXPECT_FALSE(document.IsDirty());
}

TEST_F(DocumentTest, UntouchedDocumentIsCleanAndSavesNothing)
{
    // A cleared document has neither a configuration nor a template, so its serialisation is empty
    // and Save produces a file of zero bytes instead of a bare root element.
    Document document;
    document.Clear();
    EXPECT_FALSE(document.IsDirty());
    ASSERT_TRUE(document.Save(PathOf("empty.zem")));
    EXPECT_TRUE(QFile::exists(PathOf("empty.zem")));
    EXPECT_EQ(ReadBytes(PathOf("empty.zem")), QByteArray());
    EXPECT_EQ(document.Filename(), PathOf("empty.zem"));
    document.Configuration();
    EXPECT_TRUE(document.IsDirty()); // a touched part writes its defaults
    document.Clear();
    EXPECT_FALSE(document.IsDirty());
    EXPECT_EQ(document.Filename(), QString());
    EXPECT_EQ(document.ConfigID(), 4);
}

TEST_F(DocumentTest, LoadSaveLoadGivesTheSameDocumentAndFile)
{
    // An empty fixture would let the byte comparisons below pass without testing anything, hence
    // the ASSERT on the next line.
    const QByteArray original = ReadBytes(CurrentFixtureFile());
    ASSERT_FALSE(original.isEmpty());
    auto document = LoadText(original, "current.zem");
    EXPECT_FALSE(document->IsDirty());
    const auto configuration = document->Configuration();
    EXPECT_EQ(configuration->CountDatabase(), 2);
    EXPECT_EQ(configuration->GetDatabase("dbhost:7210:prod")->HSSOfficial(),
              QStringLiteral("hsvirtual:PROD"));
    // The two blanks inside the command have to survive the reading of the file; the byte
    // comparison after the save covers the writing.
    EXPECT_EQ(configuration->Settings()->Commands()->Item(2)->Command_(),
              QStringLiteral("info  state"));
    EXPECT_EQ(configuration->Tree()->GetItemByPath("/*/Production/dbhost:7210:PROD")->Index(), 1);

    ASSERT_TRUE(document->Save(PathOf("saved.zem")));
    EXPECT_EQ(ReadBytes(PathOf("saved.zem")).toStdString(), original.toStdString());
    Document again;
    again.Clear();
    ASSERT_TRUE(again.Load(PathOf("saved.zem")));
    EXPECT_FALSE(again.IsDirty());
    // Save without a name writes to the file that Load was given, here saved.zem.
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(ReadBytes(PathOf("saved.zem")).toStdString(), original.toStdString());

    // IsDirty compares serialisations and does not record that a setter was called: 102 is the
    // value in the fixture, so putting it back makes the document clean again.
    configuration->Settings()->SetWindowLeft(5);
    EXPECT_TRUE(document->IsDirty());
    configuration->Settings()->SetWindowLeft(102);
    EXPECT_FALSE(document->IsDirty());
}

TEST_F(DocumentTest, EachLayoutVersionMigratesToTheCurrentOne)
{
    // One body serves all layouts. TREE is replaced inside the loop, and the values are chosen so
    // that each migration step leaves a visible difference, such as an instance type that moves or
    // a password that gets encoded.
    const QByteArray parts
        = "<Settings><Authorizations><Authorization Username='dba' Password='pw1' Enabled='1'/>"
          "</Authorizations></Settings>"
          "<Servers><Server Name='srv'><Databases><Database Server='srv' Databasename='db1' "
          "Username='u' Password='p'><InstanceType Value='2'/></Database></Databases></Server>"
          "</Servers>"
          "<Databases><Database Server='old' Port='7777' Databasename='flat' Username='fu' "
          "Password='fp'><Encryption Value='1'/><Version Value='7.4'/><Kernel Value='3'/>"
          "<InstanceType Value='2'/><AutoRefresh Value='1' Interval='30000'/></Database>"
          "</Databases>"
          "TREE<HotStandbys Expanded='1'/>";
    // Layout 5 lies above 4, the one that is written. It loads, reports 5 as its ConfigID and
    // otherwise has to behave as layout 4 does.
    for (const int configId : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(configId);
        QByteArray body = parts;
        body.replace("TREE", configId == 1
                                 ? "<Tree><Node Name='X' Type='0'/></Tree>"
                                 : "<Tree><Node Name='Root' Type='0'><Node Name='X' Type='0'/>"
                                   "</Node></Tree>");
        // Layout 0 keeps the parts directly under the ZEM element.
        if (configId != 0)
            body = "<Configuration>" + body + "</Configuration>";
        auto document
            = LoadText("<ZEM ConfigID='" + QByteArray::number(configId) + "'>" + body + "</ZEM>");
        EXPECT_EQ(document->ConfigID(), configId);
        const auto configuration = document->Configuration();
        // Up to layout 2 the instance types were numbered one higher: the 2 in the file reads as 1
        // for layouts 0 to 2 and as 2 from layout 3 on.
        const qint32 shiftedType = configId <= 2 ? 1 : 2;
        EXPECT_EQ(configuration->GetDatabase("srv:DB1")->InstanceType(), shiftedType);

        // The flat list moved under its server, without port, encryption or password change.
        const auto flat = configuration->GetDatabase("old:FLAT");
        // ASSERT rather than EXPECT, since the lines below dereference the pointer.
        ASSERT_NE(flat, nullptr);
        EXPECT_EQ(flat->Port(), 0);
        EXPECT_FALSE(flat->Encryption());
        EXPECT_EQ(flat->Password(), QStringLiteral("fp"));
        EXPECT_EQ(flat->Version(), QStringLiteral("7.4"));
        EXPECT_EQ(flat->Kernel(), 3);
        EXPECT_EQ(flat->InstanceType(), shiftedType);
        EXPECT_TRUE(flat->Autorefresh());
        EXPECT_EQ(flat->Interval(), 30000);
        // Two servers: srv from the Servers element and old, created for the entry of the flat
        // list.
        EXPECT_EQ(configuration->Servers()->Count(), 2);

        const QString logon = configuration->Settings()->Authorizations()->Item(1)->Password();
        // Up to layout 3 the logon password stands in the file as plain text and is encoded by the
        // load, so the property differs from pw1 but decodes to it. From layout 4 on the text is
        // taken as the stored form and passed through unchanged.
        if (configId <= 3) {
            EXPECT_NE(logon, QStringLiteral("pw1"));
            EXPECT_EQ(platform::codec::PasswordCodec().Decode(logon), QStringLiteral("pw1"));
        } else {
            EXPECT_EQ(logon, QStringLiteral("pw1"));
        }

        const auto root = configuration->Tree()->Node();
        EXPECT_EQ(root->Name(),
                  configId == 1 ? QStringLiteral("My Folders") : QStringLiteral("Root"));
        EXPECT_EQ(root->Nodes()->Item(1)->PathName(), QStringLiteral("/*/X"));
        EXPECT_TRUE(configuration->HotStandbys()->Expanded());

        // Whatever layout was read, the saved file has layout 4: the parts sit under
        // Configuration, and the flat Databases list is gone because its entries now belong to
        // servers.
        const pugi::xml_node saved = SaveAndParse(*document);
        EXPECT_STREQ(saved.attribute("ConfigID").value(), "4");
        EXPECT_TRUE(saved.child("Configuration").child("Settings"));
        EXPECT_FALSE(saved.child("Settings"));
        EXPECT_FALSE(saved.child("Configuration").child("Databases"));
        EXPECT_FALSE(QByteArray(ReadBytes(PathOf("out.zem"))).contains("'pw1'"));
    }
}

TEST_F(DocumentTest, DamagedFileFailsAndChangesNothing)
{
    const QByteArray original = ReadBytes(CurrentFixtureFile());
    struct Case
    {
        const char *name;
        QByteArray text; // empty name: the file is not written at all
        const char *expected;
    };
    // The cases built with replace depend on the exact text of the fixture: if that text changes,
    // nothing is replaced, the load succeeds and the case fails. The binary case gives its length
    // of 16 because the zero bytes would otherwise end the string. The 20-digit ConfigID exceeds
    // even 64 bits, while 4294967296 is 2^32 and so just one too large for an unsigned 32-bit
    // number.
    const Case cases[] = {
        {"", {}, "53 File not found"},
        {"empty.zem", "", "not an XML document"},
        {"truncated.zem", original.left(original.size() / 2), "not a well-formed XML document"},
        {"binary.zem", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "not an XML document"},
        {"text.zem", "just some text", "not an XML document"},
        {"root.zem", "<Settings ConfigID='4'/>", "root element is \"Settings\""},
        {"noid.zem", "<ZEM><Configuration/></ZEM>", "\"ConfigID\""},
        {"badid.zem", "<ZEM ConfigID='four'/>", "is not a number"},
        {"hugeid.zem", "<ZEM ConfigID='99999999999999999999'/>", "Overflow"},
        {"hugekernel.zem",
         QByteArray(original).replace("<Kernel Value=\"1\" />", "<Kernel Value=\"4294967296\" />"),
         "Overflow"},
        // Fails only at the last instance, after settings and the first server were read.
        {"late.zem",
         QByteArray(original).replace("<AutoRefresh Value=\"0\" Interval=\"60000\" />",
                                      "<AutoRefresh Value=\"0\" />"),
         "\"Interval\""},
        {"olderlate.zem",
         QByteArray(original)
             .replace("ConfigID=\"4\"", "ConfigID=\"2\"")
             .replace("<AutoRefresh Value=\"0\" Interval=\"60000\" />", "<AutoRefresh />"),
         "\"Value\""},
    };
    // The same document goes through all the cases, so anything a failed load leaves behind also
    // shows up in the cases after it.
    auto document = LoadText(original, "good.zem");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first case has a null text, from {}; the "" of empty.zem is empty but not null,
        // so that file is written with no bytes.
        const QString path = c.text.isNull() ? PathOf("missing.zem") : WriteFile(c.name, c.text);
        EXPECT_FALSE(document->Load(path));
        const QString box = TakeFailureBox();
        EXPECT_TRUE(box.contains(QString::fromLatin1(c.expected))) << box.toStdString();
        // The name is the one thing a failed load changes. ConfigID stays 4 even for
        // olderlate.zem, which says 2 and fails only after that number was read.
        EXPECT_EQ(document->Filename(), path);
        EXPECT_EQ(document->ConfigID(), 4);
        EXPECT_FALSE(document->IsDirty());
        EXPECT_EQ(document->Configuration()->CountDatabase(), 2);
        ASSERT_TRUE(document->Save(PathOf("after.zem")));
        EXPECT_EQ(ReadBytes(PathOf("after.zem")).toStdString(), original.toStdString());
    }

    // A failed load creates no part that was not there.
    Document fresh;
    fresh.Clear();
    // Index 10 is the late.zem case, counted from 0; a case inserted before it shifts the number.
    EXPECT_FALSE(fresh.Load(WriteFile("late2.zem", cases[10].text)));
    TakeFailureBox();
    // A part created by the failed load would write its defaults, so an empty file shows that none
    // was.
    ASSERT_TRUE(fresh.Save(PathOf("fresh.zem")));
    EXPECT_EQ(ReadBytes(PathOf("fresh.zem")), QByteArray());
}

TEST_F(DocumentTest, InterruptedSaveKeepsTheOldFile)
{
    auto document = LoadText(ReadBytes(CurrentFixtureFile()), "settings.zem");
    const QByteArray before = ReadBytes(PathOf("settings.zem"));
    document->Configuration()->Settings()->SetHTMLPath("/changed");
    bool interrupted = false;
    // The hook runs when half of the new file is written, and its false stops the save there.
    detail::SetSaveInterruption([&interrupted] {
        interrupted = true;
        return false;
    });
    EXPECT_FALSE(document->Save());
    // Proves that the save got as far as the hook, and did not fail earlier for another reason.
    EXPECT_TRUE(interrupted);
    EXPECT_TRUE(TakeFailureBox().contains(QStringLiteral("interrupted")));
    EXPECT_EQ(ReadBytes(PathOf("settings.zem")).toStdString(), before.toStdString());
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("settings.zem")}); // no half-written file left over
    // The failed save leaves the reference alone, so the change still counts as unsaved.
    EXPECT_TRUE(document->IsDirty());

    detail::SetSaveInterruption({});
    ASSERT_TRUE(document->Save());
    EXPECT_TRUE(ReadBytes(PathOf("settings.zem")).contains("/changed"));
    EXPECT_FALSE(document->IsDirty());
}

TEST_F(DocumentTest, SaveThatCannotWriteFailsAndKeepsTheNewName)
{
    Document document;
    document.Clear();
    // Touching the configuration gives the document something to write, which also makes it dirty
    // for the last check.
    document.Configuration();
    // Clear emptied the file name and none is given here, so there is nowhere to save to.
    EXPECT_FALSE(document.Save());
    TakeFailureBox();
    const QString path = PathOf("no/such/folder/settings.zem");
    EXPECT_FALSE(document.Save(path));
    TakeFailureBox();
    EXPECT_EQ(document.Filename(), path);
    EXPECT_TRUE(document.IsDirty());
}

// Limits the size of the files this process writes, as a full disk would, and restores it.
class FileSizeLimit final
{
public:
    // Exceeding the limit raises SIGXFSZ, which by default ends the process; with the signal
    // ignored, the write returns the error EFBIG.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead
        // Lowers only the soft limit. The hard limit keeps its value, because a process without
        // privileges could not raise it again in the destructor.
        const rlimit limit{bytes, m_previous.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the handler, so the default action is not in force while the
    // small limit still applies.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

TEST_F(DocumentTest, SaveThatRunsOutOfSpaceGivesTheSystemsReason)
{
    auto document = LoadText(ReadBytes(CurrentFixtureFile()), "settings.zem");
    const QByteArray before = ReadBytes(PathOf("settings.zem"));
    document->Configuration()->Settings()->SetHTMLPath(QStringLiteral("/changed"));
    {
        // 512 bytes is less than the settings file needs, so the write breaks off partway. The
        // block ends the limit before the later save, which has to succeed.
        const FileSizeLimit limit(512);
        EXPECT_FALSE(document->Save());
    }
    const QString box = TakeFailureBox();
    // The box has to carry the system's own text for EFBIG, which shows that the error number
    // survived until the message was built.
    EXPECT_TRUE(box.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << box.toStdString();
    EXPECT_FALSE(box.contains(QStringLiteral("Unknown error"))) << box.toStdString();
    EXPECT_EQ(ReadBytes(PathOf("settings.zem")).toStdString(), before.toStdString());
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("settings.zem")});
    EXPECT_TRUE(document->IsDirty());
    ASSERT_TRUE(document->Save());
    EXPECT_FALSE(document->IsDirty());
}

TEST_F(DocumentTest, DeeplyNestedDamagedFileLoadsWhatItCanAndSavesInLinearSize)
{
    // Unknown elements nested 100,000 levels deep (1.8 MB), after a sound settings part.
    constexpr int Depth = 100000;
    // The nest stands between two known parts: PreferredUnit is read before it and HotStandbys
    // after it, so both checks together show that the reader gets past it.
    QByteArray text = "<ZEM ConfigID='4'><Configuration>"
                      "<Settings><PreferredUnit Value='2'/></Settings>";
    text += QByteArray("<x>").repeated(Depth) + QByteArray("</x>").repeated(Depth);
    text += "<HotStandbys Expanded='1'/></Configuration></ZEM>";
    auto document = LoadText(text, "deep.zem");
    const auto configuration = document->Configuration();
    EXPECT_EQ(configuration->Settings()->PreferredUnit(), 2);
    EXPECT_TRUE(configuration->HotStandbys()->Expanded());
    EXPECT_TRUE(document->IsDirty()); // the damaged part is not written back
    ASSERT_TRUE(document->Save(PathOf("mended.zem")));
    // Indented by one tab per level, the nest would need about 5,000,000,000 tabs for its opening
    // tags alone (1 + 2 + ... + 100,000). The small bound shows that it is left out.
    EXPECT_LT(ReadBytes(PathOf("mended.zem")).size(), 16 * 1024);
    EXPECT_FALSE(document->IsDirty());
}

TEST_F(DocumentTest, TemplateFileLoadsWithoutConfiguration)
{
    auto document = LoadText("<ZEM ConfigID='4'><InstallTemplate><Description>t</Description>"
                             "</InstallTemplate></ZEM>",
                             "t.dbi");
    EXPECT_EQ(document->InstallTemplate()->Description(), QStringLiteral("t"));
    const pugi::xml_node saved = SaveAndParse(*document, "t2.dbi");
    EXPECT_FALSE(saved.child("Configuration"));
    EXPECT_TRUE(saved.child("InstallTemplate"));
    // InstanceType is not in the loaded text: a new template starts as OLTP, and WriteXml writes
    // each type that has a word.
    EXPECT_EQ(ReadBytes(PathOf("t2.dbi")),
              QByteArray("<?xml version='1.0'?>\n<ZEM ConfigID=\"4\">\n\t<InstallTemplate>\n"
                         "\t\t<Description>t</Description>\n"
                         "\t\t<InstanceType>OLTP</InstanceType>\n\t</InstallTemplate>\n</ZEM>\n"));
}

TEST_F(DocumentTest, UseFlagsChooseWhatIsReadAndWritten)
{
    const QByteArray text = "<ZEM ConfigID='4'><Configuration>"
                            "<Settings><PreferredUnit Value='2'/></Settings>"
                            "<Servers><Server Name='srv'/></Servers>"
                            "<Databases><Database Server='flat' Databasename='f' Username='' "
                            "Password=''/></Databases>"
                            "<Tree><Node Name='r' Type='0'/></Tree></Configuration></ZEM>";
    Document wizard;
    wizard.Clear();
    const auto configuration = wizard.Configuration();
    // The flags are set before the load because they steer the reading as well as the writing.
    configuration->SetUseServers(false);
    configuration->SetUseTree(false);
    ASSERT_TRUE(wizard.Load(WriteFile("wizard.zem", text)));
    EXPECT_EQ(configuration->Settings()->PreferredUnit(), 2);
    // The Servers element is skipped, but the flat Databases list is still read and brings its own
    // server along.
    EXPECT_EQ(configuration->Servers()->Count(), 1); // only the flat entry's server
    EXPECT_NE(configuration->GetDatabase("flat:F"), nullptr);
    EXPECT_EQ(configuration->Tree()->GetNodeByPath("/*"), nullptr);
    // This save goes to out.zem, so wizard.zem still holds the original text for the second half
    // of the test.
    const pugi::xml_node saved = SaveAndParse(wizard).child("Configuration");
    EXPECT_TRUE(saved.child("Settings"));
    EXPECT_FALSE(saved.child("Servers"));
    EXPECT_FALSE(saved.child("Tree"));

    Document twice;
    twice.Clear();
    ASSERT_TRUE(twice.Load(PathOf("wizard.zem")));
    // A load adds to what is there. The first gives srv and flat, the second adds another srv and
    // reuses flat, which makes 3 servers; each load adds one database entry, which makes 2.
    ASSERT_TRUE(twice.Load());
    // The servers of the file come twice; the flat entry finds its server again.
    EXPECT_EQ(twice.Configuration()->Servers()->Count(), 3);
    EXPECT_EQ(twice.Configuration()->CountDatabase(), 2);
}

TEST_F(DocumentTest, LayoutVersionIsSharedByTheDocumentsOfAThread)
{
    Document first;
    Document second;
    second.Clear();
    // first was neither loaded nor cleared; it reports the 4 that Clear set through second.
    EXPECT_EQ(first.ConfigID(), 4);
    ASSERT_TRUE(first.Load(WriteFile("v2.zem", "<ZEM ConfigID='2'/>")));
    EXPECT_EQ(second.ConfigID(), 2);
    second.Clear();
    EXPECT_EQ(first.ConfigID(), 4);
}

} // namespace
} // namespace zemsettings
