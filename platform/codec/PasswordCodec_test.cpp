/*
 * Checks the password codec through its public calls, with real key files in a temporary
 * directory. The fixture names the key folder in an environment variable and swaps the keyring for
 * a factory that yields no store, so a test plays another user, a blocked path or a damaged key by
 * preparing a folder and switching to it. One codec object can follow such a switch in the middle
 * of a test, because the folder and the key are looked up on each call.
 */
#include "platform/codec/PasswordCodec.h"

#include "platform/codec/KeyStore.h"

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace platform::codec {
namespace {

// Points the codec at a fresh key folder for one test and restores the environment after.
class PasswordCodecTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_keys.isValid());
        // An unset variable and an empty one both read as empty bytes, so a separate flag records
        // whether TearDown must put a value back or remove the variable.
        m_previous = qgetenv("ZEM_CODEC_KEY_DIR");
        m_hadPrevious = qEnvironmentVariableIsSet("ZEM_CODEC_KEY_DIR");
        // This folder does not exist yet. A test therefore starts without a key, and its first
        // Encode has to make both the folder and the key.
        UseKeyFolder(m_keys.path() + "/user1");
        SetKeyStoreFactory([] { return std::unique_ptr<KeyStore>(); }); // the key file only
    }
    void TearDown() override
    {
        // The factory outlives the fixture object, so it is cleared here lest it reach later tests
        // of the same process.
        SetKeyStoreFactory({});
        if (m_hadPrevious)
            qputenv("ZEM_CODEC_KEY_DIR", m_previous);
        else
            qunsetenv("ZEM_CODEC_KEY_DIR");
    }
    static void UseKeyFolder(const QString &folder)
    {
        qputenv("ZEM_CODEC_KEY_DIR", QFile::encodeName(folder));
    }

    // Each test gets its own fixture object and so its own directory, which is deleted with it; no
    // key passes from one test to the next.
    QTemporaryDir m_keys;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

TEST_F(PasswordCodecTest, DecodesWhatItEncodedForAnyCharacters)
{
    // The samples aim at the conversions on the way: XML and path characters, control characters,
    // a four-byte UTF-8 sequence that becomes a surrogate pair, NULs at both ends that would cut a
    // text measured by its terminator, and a long text.
    const QString passwords[] = {
        QStringLiteral("a"),
        QStringLiteral("Secret123"),
        QStringLiteral(" blanks around "),
        QStringLiteral("<&>\"';,=\\/"),
        QStringLiteral("line\nbreak\ttab\r"),
        QStringLiteral("pässwörd ÄÖÜß"),
        QStringLiteral("日本語のパスワード"),
        QString::fromUtf8("\xF0\x9F\x94\x91 key"),
        QString(QChar(0)) + QStringLiteral("nul inside") + QChar(0),
        QString(2000, QChar(u'x')),
    };
    PasswordCodec codec;
    for (const QString &password : passwords) {
        // Cut to 40 characters so that a failure with the 2000-character sample stays readable.
        SCOPED_TRACE(password.left(40).toStdString());
        const QString stored = codec.Encode(password);
        ASSERT_FALSE(stored.isEmpty()) << codec.LastError().toStdString();
        EXPECT_TRUE(codec.LastError().isEmpty());
        EXPECT_EQ(PasswordCodec().Decode(stored), password); // another instance decodes it too
    }
}

TEST_F(PasswordCodecTest, EmptyTextStaysEmptyAndNeedsNoKey)
{
    PasswordCodec codec;
    EXPECT_EQ(codec.Encode(QString()), QString());
    EXPECT_TRUE(codec.LastError().isEmpty());
    EXPECT_EQ(codec.Decode(QString()), QString());
    // The folder was new, so a missing key file shows that neither call got as far as making a
    // key.
    EXPECT_FALSE(QFile::exists(PasswordCodec::KeyFilePath()));
}

TEST_F(PasswordCodecTest, StoredFormIsXmlSafeTextThatHidesThePassword)
{
    PasswordCodec codec;
    const QString password = QStringLiteral("Tiger & <Lion>");
    const QString first = codec.Encode(password);
    const QString second = codec.Encode(password);
    // The pattern asks for at least one character after the prefix and admits none that XML would
    // need escaped, such as quotes, angle brackets or ampersands.
    static const QRegularExpression form(QStringLiteral("^zpc1:[A-Za-z0-9+/]+=*$"));
    for (const QString &stored : {first, second}) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_TRUE(form.match(stored).hasMatch());
        EXPECT_FALSE(stored.contains(QStringLiteral("Tiger")));
        EXPECT_FALSE(stored.contains(QStringLiteral("Lion")));
    }
    EXPECT_NE(first, second); // a fresh nonce each time: equal passwords do not show as equal
    EXPECT_EQ(codec.Decode(second), password);
}

TEST_F(PasswordCodecTest, KeyIsCreatedOnceForTheUserOnly)
{
    PasswordCodec codec;
    const QString stored = codec.Encode(QStringLiteral("pw"));
    ASSERT_FALSE(stored.isEmpty());
    const QString keyPath = PasswordCodec::KeyFilePath();
    EXPECT_EQ(keyPath, m_keys.path() + "/user1/codec.key");
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(keyPath).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // 32 bytes means the raw key; as hex text it would take 64 and as base64 44.
    EXPECT_EQ(info.st_size, 32);
    QFile file(keyPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray key = file.readAll();
    file.close();

    EXPECT_FALSE(codec.Encode(QStringLiteral("again")).isEmpty());
    // The file is opened again to read what is on disk after the second Encode, not what the first
    // reading returned.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), key); // the second encode keeps the key
    // Hidden is included because a temporary file could have a name that starts with a dot.
    EXPECT_EQ(QDir(m_keys.path() + "/user1").entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("codec.key")}); // no temporary file left behind
}

// Returns the permission bits together with set-id and sticky bits, so an unexpected special bit
// also fails a comparison with 0700. A failed stat gives mode_t(-1), which no masked mode can
// equal.
mode_t ModeOf(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return mode_t(-1);
    return info.st_mode & 07777;
}

TEST_F(PasswordCodecTest, KeyFolderIsTheUsersAloneWhateverTheUmask)
{
    // With a mask of 0 the system takes no bits away, so a result of 0700 can only come from the
    // codec itself. The mask belongs to the whole process; the checks below are EXPECT, not
    // ASSERT, so that a failed one still reaches the line that restores it.
    const mode_t previousMask = ::umask(0);
    // Neither level exists, so the test also covers the parent that is created along the way.
    UseKeyFolder(m_keys.path() + "/made/plx");
    PasswordCodec codec;
    const QString stored = codec.Encode(QStringLiteral("pw"));
    EXPECT_FALSE(stored.isEmpty()) << codec.LastError().toStdString();
    EXPECT_EQ(ModeOf(m_keys.path() + "/made"), mode_t(0700));
    EXPECT_EQ(ModeOf(m_keys.path() + "/made/plx"), mode_t(0700));

    // A folder others may enter, as an older program left it, is tightened on the next use.
    ::chmod(QFile::encodeName(m_keys.path() + "/made/plx").constData(), 0777);
    // Decode has to tighten the folder too, not just Encode, which the 0755 case below covers.
    EXPECT_EQ(codec.Decode(stored), QStringLiteral("pw"));
    EXPECT_EQ(ModeOf(m_keys.path() + "/made/plx"), mode_t(0700));
    ::chmod(QFile::encodeName(m_keys.path() + "/made/plx").constData(), 0755);
    EXPECT_FALSE(codec.Encode(QStringLiteral("again")).isEmpty());
    EXPECT_EQ(ModeOf(m_keys.path() + "/made/plx"), mode_t(0700));
    ::umask(previousMask);
}

TEST_F(PasswordCodecTest, DefaultKeyFolderIsInTheUsersConfigFolder)
{
    // TearDown puts the variable back. The expected path also relies on XDG_CONFIG_HOME being
    // unset or naming the same folder, as it takes precedence over ~/.config.
    qunsetenv("ZEM_CODEC_KEY_DIR");
    EXPECT_EQ(PasswordCodec::KeyFolder(), platform::testing::TestHome() + "/.config/plx");
}

TEST_F(PasswordCodecTest, AnotherUsersKeyDecodesToEmpty)
{
    const QString stored = PasswordCodec().Encode(QStringLiteral("mine"));
    ASSERT_FALSE(stored.isEmpty());
    UseKeyFolder(m_keys.path() + "/user2");
    PasswordCodec other;
    EXPECT_EQ(other.Decode(stored), QString()); // no key at all here yet
    EXPECT_FALSE(other.Encode(QStringLiteral("theirs")).isEmpty());
    EXPECT_EQ(other.Decode(stored), QString()); // a key of its own does not open it
    UseKeyFolder(m_keys.path() + "/user1");
    // Back in the first folder the form opens again, so the failed attempts left the first key as
    // it was.
    EXPECT_EQ(other.Decode(stored), QStringLiteral("mine"));
}

TEST_F(PasswordCodecTest, DamagedOrForeignFormsDecodeToEmpty)
{
    PasswordCodec codec;
    const QString stored = codec.Encode(QStringLiteral("secret"));
    ASSERT_FALSE(stored.isEmpty());
    QString flipped = stored;
    const qsizetype middle = flipped.size() / 2;
    // Writes A, or B where an A already stands, so the character differs whatever the random nonce
    // produced.
    flipped[middle] = flipped[middle] == u'A' ? u'B' : u'A';
    // Cutting four characters removes one whole base64 group, so the length alone does not betray
    // the damage. AAAA is valid base64 but yields just three bytes. The extra padding would pass a
    // lenient base64 decoder, so the codec has to be strict about it.
    const QString forms[] = {
        QStringLiteral("secret"),                // a plain password of an older document
        stored.left(stored.size() - 4),          // truncated
        flipped,                                 // one character changed
        QStringLiteral("zpc1:"),                 // prefix alone
        QStringLiteral("zpc1:!!!!"),             // not base64
        QStringLiteral("zpc1:AAAA"),             // too short to hold nonce and tag
        QStringLiteral("zpc2:") + stored.mid(5), // unknown version
        stored + QStringLiteral("=="),           // trailing padding
    };
    for (const QString &form : forms) {
        SCOPED_TRACE(form.toStdString());
        EXPECT_EQ(codec.Decode(form), QString());
    }
    // The intact form still decodes, so the refusals above come from the forms and not from a lost
    // key.
    EXPECT_EQ(codec.Decode(stored), QStringLiteral("secret"));
}

TEST_F(PasswordCodecTest, UnusableKeyFailsEncodeWithoutShowingThePassword)
{
    // The key folder is a file: no key can be made.
    const QString blocker = m_keys.path() + "/blocker";
    // An empty file takes the place of the folder; a path below a file cannot be created, whatever
    // rights the test runs with.
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    UseKeyFolder(blocker);
    PasswordCodec codec;
    EXPECT_EQ(codec.Encode(QStringLiteral("hunter2")), QString());
    EXPECT_FALSE(codec.LastError().isEmpty());
    EXPECT_FALSE(codec.LastError().contains(QStringLiteral("hunter2")));

    // A damaged key is refused, not silently replaced (that would orphan every stored form).
    UseKeyFolder(m_keys.path() + "/damaged");
    ASSERT_TRUE(QDir().mkpath(m_keys.path() + "/damaged"));
    QFile key(m_keys.path() + "/damaged/codec.key");
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    // Five bytes where 32 are needed.
    key.write("short");
    key.close();
    EXPECT_EQ(codec.Encode(QStringLiteral("hunter2")), QString());
    EXPECT_FALSE(codec.LastError().isEmpty());
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    // Encode must leave the bad file byte for byte as it found it.
    EXPECT_EQ(key.readAll(), QByteArray("short"));
}

} // namespace
} // namespace platform::codec
