/*
 * Checks the installation template and its lists, first through direct calls and then through
 * documents that are saved, parsed and loaded again. The file tests either fill a template by its
 * setters or wrap an XML fragment, and compare element order, values, passwords and sometimes the
 * file's bytes. Two of them point ZEM_CODEC_KEY_DIR at another place; the variable belongs to the
 * whole process, so they put it back before checking their results. Where a save or load is
 * expected to fail, the test also takes the message box text that the failure left behind.
 */
#include "settings/InstallTemplate.h"

#include "objects/session/Version.h"
#include "platform/codec/PasswordCodec.h"
#include "platform/com/AutomationError.h"
#include "settings/SettingsTestSupport.h"
#include "settings/modCommon_p.h"

#include <gtest/gtest.h>

#include <QFile>

namespace zemsettings {
namespace {

using testing::ReadBytes;
using testing::SettingsFileTest;

QByteArray Template(const QByteArray &children)
{
    // The fragment goes in unescaped, so it has to be well-formed XML by itself. ConfigID 4 is the
    // number used for current templates here, while the password test loads a file with 3 to reach
    // the older form.
    return "<?xml version='1.0'?><ZEM ConfigID='4'><InstallTemplate>" + children
           + "</InstallTemplate></ZEM>";
}

std::vector<std::string> ChildNames(const pugi::xml_node &element)
{
    // The names keep their order and duplicates, so comparing two of these vectors fails on a
    // missing, extra or moved element.
    std::vector<std::string> names;
    modCommon::ForEachChildElement(
        element, [&names](const pugi::xml_node &child) { names.push_back(child.name()); });
    return names;
}

TEST(InstallTemplateTest, ServerNamesSplitAndJoin)
{
    struct Case
    {
        const char *serverName;
        const char *server;
        qint32 port;
    };
    // Only a numeric port is split off: "srv:abc" has none, so the whole text stays the server
    // name and the port is left alone. "srv" and "srv:" both reset the port to 0.
    const Case cases[] = {
        {"srv:7210", "srv", 7210}, {"srv:abc", "srv:abc", 99}, {"srv", "srv", 0},
        {"", "<Local>", 0},        {"srv:", "srv", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.serverName);
        InstallTemplate installTemplate;
        // 99 is a marker that no case sets, so it shows whether SetServerName touched the port. It
        // survives only for "srv:abc".
        installTemplate.SetPort(99);
        installTemplate.SetServerName(QString::fromLatin1(c.serverName));
        EXPECT_EQ(installTemplate.ServerName(), QString::fromLatin1(c.server));
        EXPECT_EQ(installTemplate.Port(), c.port);
    }
    InstallTemplate remote;
    remote.SetServerName("srv:7210");
    // The blanks are trimmed and the letters raised, so " db1 " becomes DB1. With port 7210 that
    // gives "srv:7210:DB1", and "srv:DB1" in the form without a port.
    remote.SetDatabaseName(" db1 ");
    EXPECT_EQ(remote.Name(), QStringLiteral("srv:7210:DB1"));
    EXPECT_EQ(remote.Name2(), QStringLiteral("srv:DB1"));
    EXPECT_EQ(remote.Servername2(), QStringLiteral("srv"));
    // No server name is set here, yet the template counts as local: Name() shows "<Local>", while
    // the two short forms drop the server part.
    InstallTemplate local;
    local.SetDatabaseName("db1");
    EXPECT_EQ(local.Name(), QStringLiteral("<Local>:DB1"));
    EXPECT_EQ(local.Name2(), QStringLiteral("DB1"));
    EXPECT_EQ(local.Servername2(), QString());
}

TEST(TemplateListsTest, MembersKeepTheirDefaultsAndPositions)
{
    Media media;
    // Only name and location are passed, so the checks below pin down the defaults of the
    // remaining arguments.
    const auto medium = media.Add("INITIALBACKUP", "C:\\b\\init");
    EXPECT_EQ(medium->DeviceType(), intMediumDeviceTypeFile);
    EXPECT_EQ(medium->Backuptype(), intMediumBackupTypeComplete);
    EXPECT_EQ(medium->SizePages(), 0);
    EXPECT_FALSE(medium->Overwrite() || medium->AutoLoader());
    EXPECT_EQ(medium->Index(), 1);
    // The stored name keeps its leading blank. A search for "X" therefore misses it, while "
    // initialbackup " finds the first medium because the search text is trimmed and case is
    // ignored.
    media.Add(" X", "x");
    EXPECT_EQ(media.ItemByName("  initialbackup "), medium);
    EXPECT_EQ(media.ItemByName("X"), nullptr); // only the name asked for is trimmed
    // Two media exist, so 3 is the first position past the end.
    EXPECT_THROW(media.Item(3), platform::com::AutomationError);

    Parameters parameters;
    parameters.Add("A", "1");
    parameters.Add("B", "2");
    parameters.Add("C", "3");
    // The failed removal has to leave all three entries in place. Removing position 1 afterwards
    // moves B from 2 to 1 and C from 3 to 2, and their Index() values follow.
    EXPECT_THROW(parameters.Remove(4), platform::com::AutomationError);
    parameters.Remove(1);
    EXPECT_EQ(parameters.Item(1)->Name(), QStringLiteral("B"));
    EXPECT_EQ(parameters.Item(1)->Index(), 1);
    EXPECT_EQ(parameters.Item(2)->Index(), 2);

    Volume volume;
    volume.SetClass(intVolumeClassLog);
    volume.SetDeviceType(intVolumeDeviceTypeLink);
    EXPECT_EQ(volume.ClassStr(), QStringLiteral("LOG"));
    EXPECT_EQ(volume.DeviceTypeStr(), QStringLiteral("LINK"));
    // A number without a class word gives an empty text instead of an error.
    volume.SetClass(InstallTemplateVolumeClassConstans(9));
    EXPECT_EQ(volume.ClassStr(), QString());
}

// Adds nothing to the base fixture. It needs its own name because GoogleTest does not allow TEST
// and TEST_F in one suite, and InstallTemplateTest is already used with TEST.
class InstallTemplateFileTest : public SettingsFileTest
{
};

TEST_F(InstallTemplateFileTest, NewTemplateWritesOnlyItsInstanceType)
{
    Document document;
    document.Clear();
    // Asking for the template is enough to have it written; the returned pointer is not needed.
    document.InstallTemplate();
    const pugi::xml_node root = SaveAndParse(document);
    EXPECT_FALSE(root.child("Configuration"));
    const pugi::xml_node installTemplate = root.child("InstallTemplate");
    // InstanceType appears because its default is OLTP and not None. Empty texts, false flags,
    // port 0, None modes and empty lists leave no element.
    EXPECT_EQ(ChildNames(installTemplate), (std::vector<std::string>{"InstanceType"}));
    EXPECT_STREQ(installTemplate.child("InstanceType").text().get(), "OLTP");
}

TEST_F(InstallTemplateFileTest, FullTemplateIsWrittenInItsElementOrder)
{
    Document document;
    document.Clear();
    const auto t = document.InstallTemplate();
    t->SetDescription("d");
    // One call fills two elements, Servername with "srv" and Port with 7210.
    t->SetServerName("srv:7210");
    t->SetDatabaseName("db");
    t->SetSYSUsername("sys");
    t->SetSYSPassword("sysPw1");
    t->SetZEMUsername("op");
    t->SetZEMPassword("zemPw2");
    t->SetEncryption(true);
    t->SetDBAUsername("dba");
    t->SetDBAPassword("dbaPw3");
    t->SetInstallPath("/opt/db");
    t->Version()->SetText("7.6.0.12");
    t->MinVersion()->SetText("7.5");
    t->SetParamInitMode(intParamInitModeCopy);
    t->SetInstanceType(intInstanceTypeAmbrel);
    t->SetInstallMode(intInstallModeRestore);
    t->SetParamsFromDatabase("src:DB");
    t->SetParamsFromMedium("m");
    t->SetAutostartService(true);
    t->SetServiceAccount(true);
    t->SetAutoStatisticsUpdate(true);
    t->SetAutoVolumeExtension(true);
    t->SetLoadTutorial(true);
    t->SetLogOverwriteMode(true);
    t->SetAutoLogBackup(true);
    t->SetAutoLogDataMediumName("data");
    t->SetAutoLogLogMediumName("log");
    // The 0 is the page count and 64 the block size. The zero page count and the unset autoloader
    // flag are left out of the file, as the check of the medium's child names shows.
    t->Media()->Add("data", "/b/data", intMediumDeviceTypeFile, intMediumBackupTypeComplete, 0, 64,
                    true);
    // An empty value is still written as a Value element as long as the parameter has a name. The
    // second parameter has no name, so its value "ignored" is lost on saving.
    t->Parameters()->Add("MAXUSERTASKS", "");
    t->Parameters()->Add("", "ignored");
    t->Volumes()->Add(intVolumeClassData, "/v/d1", intVolumeDeviceTypeRaw, 32768);
    const pugi::xml_node written = SaveAndParse(document).child("InstallTemplate");
    EXPECT_EQ(ChildNames(written), (std::vector<std::string>{"Description",
                                                             "Servername",
                                                             "Port",
                                                             "Databasename",
                                                             "SYSUsername",
                                                             "SYSPassword",
                                                             "ZEMUsername",
                                                             "ZEMPassword",
                                                             "Encryption",
                                                             "DBAUsername",
                                                             "DBAPassword",
                                                             "InstallPath",
                                                             "Version",
                                                             "MinVersion",
                                                             "ParamInitMode",
                                                             "InstanceType",
                                                             "InstallMode",
                                                             "ParamsFromDatabase",
                                                             "ParamsFromMedium",
                                                             "AutostartService",
                                                             "ServiceAccount",
                                                             "AutoStatisticsUpdate",
                                                             "AutoVolumeExtension",
                                                             "LoadTutorial",
                                                             "LogOverwriteMode",
                                                             "AutoLogBackup",
                                                             "AutoLogDataMedium",
                                                             "AutoLogLogMedium",
                                                             "Media",
                                                             "Parameters",
                                                             "Volumes"}));
    EXPECT_STREQ(written.child("Version").text().get(), "7.6.00.12");
    EXPECT_STREQ(written.child("MinVersion").text().get(), "7.5.00.00");
    EXPECT_STREQ(written.child("InstanceType").text().get(), "AMBREL");
    EXPECT_STREQ(written.child("Encryption").text().get(), "YES");
    const pugi::xml_node medium = written.child("Media").child("Medium");
    EXPECT_EQ(ChildNames(medium),
              (std::vector<std::string>{"Name", "Location", "DeviceType", "BackupType",
                                        "KEY_BLKSIZE", "Overwrite"}));
    EXPECT_STREQ(medium.child("Overwrite").text().get(), "YES");
    const pugi::xml_node parameter = written.child("Parameters").child("Parameter");
    EXPECT_EQ(ChildNames(parameter), (std::vector<std::string>{"Name", "Value"}));
    EXPECT_FALSE(parameter.next_sibling().first_child()); // no name: an empty element
    EXPECT_EQ(ChildNames(written.child("Volumes").child("Volume")),
              (std::vector<std::string>{"Class", "Location", "DeviceType", "SizePages"}));

    // The passwords are stored encoded, never as typed.
    const QByteArray file = ReadBytes(PathOf("out.zem"));
    // Searches the raw bytes of the file, so a password is found wherever it might have been
    // written.
    for (const char *password : {"sysPw1", "zemPw2", "dbaPw3"})
        EXPECT_FALSE(file.contains(password)) << password;
    // The Encoded mark tells an encoded password from the plain text of older files, which carry
    // no such attribute.
    EXPECT_STREQ(written.child("ZEMPassword").attribute("Encoded").value(), "1");
    EXPECT_EQ(platform::codec::PasswordCodec().Decode(
                  QString::fromUtf8(written.child("ZEMPassword").text().get())),
              QStringLiteral("zemPw2"));

    Document reread;
    reread.Clear();
    ASSERT_TRUE(reread.Load(PathOf("out.zem")));
    const auto back = reread.InstallTemplate();
    EXPECT_EQ(back->SYSPassword(), QStringLiteral("sysPw1"));
    EXPECT_EQ(back->ZEMPassword(), QStringLiteral("zemPw2"));
    EXPECT_EQ(back->DBAPassword(), QStringLiteral("dbaPw3"));
    EXPECT_EQ(back->Name(), QStringLiteral("srv:7210:DB"));
    // The medium is looked up by name at the time of the call. "data" exists in the list, but no
    // medium is called "log", so the other lookup gives nullptr.
    EXPECT_EQ(back->AutoLogDataMedium()->BlockSize(), 64);
    EXPECT_EQ(back->AutoLogLogMedium(), nullptr);
    EXPECT_EQ(back->Parameters()->Item(1)->Value(), QString());
    // The empty parameter element still comes back as an entry, so the positions of the list are
    // kept.
    EXPECT_EQ(back->Parameters()->Item(2)->Name(), QString());
    EXPECT_EQ(back->Volumes()->Item(1)->SizePages(), 32768);
    EXPECT_FALSE(reread.IsDirty());
    // The second file must match the first byte for byte. That relies on an unchanged password
    // being written with the stored text read for it, not encoded afresh.
    ASSERT_TRUE(reread.Save(PathOf("again.zem")));
    EXPECT_EQ(ReadBytes(PathOf("again.zem")).toStdString(), file.toStdString());
}

TEST_F(InstallTemplateFileTest, ReadsWordsFlagsAndOlderPlainPasswords)
{
    // Children are applied in file order, and Port stands before Servername on purpose: 7210 is
    // set first and then reset by the server name.
    auto document = LoadText(Template(
        "<Port>7210</Port><Servername>srv</Servername><ParamInitMode>copy</ParamInitMode>"
        "<InstanceType>ambrel</InstanceType><InstallMode>INSTALLED</InstallMode>"
        "<Encryption>yes</Encryption><LoadTutorial>TRUE</LoadTutorial><Unknown>x</Unknown>"
        "<SYSPassword>plainPw</SYSPassword><Version>7.6.0.12</Version>"
        "<Media><Medium><Name>m</Name><Overwrite> yes </Overwrite><AutoLoader>Y</AutoLoader>"
        "<SizePages>big</SizePages><DeviceType>tape</DeviceType></Medium>"
        "<Other><Name>second</Name></Other></Media>"
        "<Volumes><Volume><Class>data</Class><DeviceType>raw</DeviceType>"
        "<SizePages>32768</SizePages></Volume><Volume><Class>huge</Class><SizePages>x</SizePages>"
        "</Volume></Volumes>"));
    const auto t = document->InstallTemplate();
    EXPECT_EQ(t->Port(), 0); // the server name without a port resets it
    EXPECT_EQ(t->ServerName(), QStringLiteral("srv"));
    EXPECT_EQ(t->ParamInitMode(), intParamInitModeCopy);
    EXPECT_EQ(t->InstanceType(), intInstanceTypeAmbrel);
    EXPECT_EQ(t->InstanceTypeStr(), QStringLiteral("AMBREL"));
    // "INSTALLED" is not a known word and reads as None without failing the load. Known words are
    // matched in any case, as "copy" and "ambrel" show.
    EXPECT_EQ(t->InstallMode(), intInstallModeNone);
    EXPECT_TRUE(t->Encryption());
    // The flags here accept "yes", also with blanks around it. "TRUE" and "Y" read as false.
    EXPECT_FALSE(t->LoadTutorial());
    EXPECT_EQ(t->SYSPassword(), QStringLiteral("plainPw"));
    EXPECT_EQ(t->Version()->Text(), QStringLiteral("7.6.00.12"));
    ASSERT_EQ(t->Media()->Count(), 2);
    const auto medium = t->Media()->Item(1);
    EXPECT_TRUE(medium->Overwrite());
    EXPECT_FALSE(medium->AutoLoader());
    // Text without a number reads as 0 here, unlike a Port of "abc", which fails the whole load.
    EXPECT_EQ(medium->SizePages(), 0);
    EXPECT_EQ(medium->DeviceType(), intMediumDeviceTypeTape);
    // The element is called Other, yet it is read as a medium: its position inside Media counts,
    // not its name.
    EXPECT_EQ(t->Media()->Item(2)->Name(), QStringLiteral("second"));
    const auto volume = t->Volumes()->Item(1);
    EXPECT_EQ(volume->Class(), intVolumeClassData);
    EXPECT_EQ(volume->DeviceType(), intVolumeDeviceTypeRaw);
    EXPECT_EQ(volume->SizePages(), 32768);
    // The volume is kept although its class word is unknown; only the class falls back to None.
    EXPECT_EQ(t->Volumes()->Item(2)->Class(), intVolumeClassNone);

    // An older plain password is written encoded from now on.
    ASSERT_TRUE(document->Save(PathOf("resaved.dbi")));
    EXPECT_FALSE(ReadBytes(PathOf("resaved.dbi")).contains("plainPw"));
}

TEST_F(InstallTemplateFileTest, AnotherUsersPasswordReadsAsNone)
{
    Document document;
    document.Clear();
    document.InstallTemplate()->SetZEMPassword("mine");
    ASSERT_TRUE(document.Save(PathOf("shared.dbi")));

    // qgetenv gives an empty array for an unset variable too, which is why an empty value is
    // restored by unsetting it.
    const QByteArray previous = qgetenv("ZEM_CODEC_KEY_DIR");
    // A different key folder plays the part of another user: the password above was encoded before
    // the switch and is read after it.
    qputenv("ZEM_CODEC_KEY_DIR", QFile::encodeName(PathOf("other-user")));
    Document other;
    other.Clear();
    const bool loaded = other.Load(PathOf("shared.dbi"));
    const QString password = other.InstallTemplate()->ZEMPassword();
    // Restored before the expectations, so that later tests work with the former key folder
    // whatever the outcome.
    if (previous.isEmpty())
        qunsetenv("ZEM_CODEC_KEY_DIR");
    else
        qputenv("ZEM_CODEC_KEY_DIR", previous);
    EXPECT_TRUE(loaded);
    // The load itself succeeds, and the password that cannot be decoded reads as empty, not as its
    // encoded text.
    EXPECT_EQ(password, QString());
}

TEST_F(InstallTemplateFileTest, PasswordsThatCannotBeEncodedAreNeverWritten)
{
    const QString blocker = WriteFile("not-a-folder", "x"); // the key folder is a file
    const QByteArray previous = qgetenv("ZEM_CODEC_KEY_DIR");
    qputenv("ZEM_CODEC_KEY_DIR", QFile::encodeName(blocker));

    Document document;
    document.Clear();
    document.InstallTemplate()->SetDBAPassword("Tr0ub4dor");
    const bool saved = document.Save(PathOf("t.dbi"));
    // Taken before the second load, so that each message can be checked against its own failure.
    const QString saveBox = TakeFailureBox();

    // An older settings document with plain logons does not load half-converted either.
    Document older;
    older.Clear();
    const bool loaded = older.Load(
        WriteFile("v3.zem", "<ZEM ConfigID='3'><Configuration><Settings><Authorizations>"
                            "<Authorization Username='u' Password='Tr0ub4dor' Enabled='1'/>"
                            "</Authorizations></Settings></Configuration></ZEM>"));
    const QString loadBox = TakeFailureBox();
    if (previous.isEmpty())
        qunsetenv("ZEM_CODEC_KEY_DIR");
    else
        qputenv("ZEM_CODEC_KEY_DIR", previous);

    EXPECT_FALSE(saved);
    // A password that cannot be encoded stops the save without leaving a file behind. The message
    // names the element, DBAPassword, but must not contain the password.
    EXPECT_FALSE(QFile::exists(PathOf("t.dbi")));
    EXPECT_TRUE(saveBox.contains(QStringLiteral("DBAPassword")));
    EXPECT_FALSE(saveBox.contains(QStringLiteral("Tr0ub4dor")));
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(loadBox.contains(QStringLiteral("Tr0ub4dor")));
    // The failed load must not leave the logon from the file in the document.
    EXPECT_EQ(older.Configuration()->Settings()->Authorizations()->Count(), 0);
}

TEST_F(InstallTemplateFileTest, ReadingAppendsToWhatTheTemplateHolds)
{
    Document document;
    document.Clear();
    document.InstallTemplate()->Media()->Add("old", "/old");
    // There is no Clear() before this load, so the file is read into a template that already holds
    // one medium.
    ASSERT_TRUE(document.Load(WriteFile("t.dbi", Template("<Media><Medium><Name>new</Name>"
                                                          "</Medium></Media>"))));
    const auto media = document.InstallTemplate()->Media();
    ASSERT_EQ(media->Count(), 2);
    EXPECT_EQ(media->Item(1)->Name(), QStringLiteral("old"));
    EXPECT_EQ(media->Item(2)->Name(), QStringLiteral("new"));
    // The position counts the medium that was there before, so the first one from the file gets 2.
    EXPECT_EQ(media->Item(2)->Index(), 2);
}

TEST_F(InstallTemplateFileTest, BrokenNumbersFailTheLoad)
{
    // In turn: no number, an empty number, and a port above 2147483647, the largest a qint32
    // holds. Then come a page count that is numeric but too large, and an Encoded mark that is not
    // a valid flag.
    const char *const cases[] = {
        "<Port>abc</Port>",
        "<Port></Port>",
        "<Port>99999999999</Port>",
        "<Media><Medium><SizePages>99999999999</SizePages></Medium></Media>",
        "<ZEMPassword Encoded='perhaps'>x</ZEMPassword>",
    };
    for (const char *children : cases) {
        SCOPED_TRACE(children);
        Document document;
        document.Clear();
        document.InstallTemplate()->SetDescription("before");
        // The valid description stands before the broken element. If the load wrote straight into
        // the document's template, "after" would remain; "before" shows that a failed load leaves
        // it as it was.
        EXPECT_FALSE(document.Load(WriteFile(
            "broken.dbi", Template("<Description>after</Description>" + QByteArray(children)))));
        TakeFailureBox();
        EXPECT_EQ(document.InstallTemplate()->Description(), QStringLiteral("before"));
    }
}

} // namespace
} // namespace zemsettings
