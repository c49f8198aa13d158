/*
 * Checks where the password codec keeps its key: in a keyring, in the key file, or on the move
 * from one to the other. Most tests install a factory whose stores share one in-memory keyring, so
 * a test can change the keyring's state between two codec calls. The last fixture runs the real
 * keyring store against a private session bus and a keyring daemon. Key folder, factory and bus
 * address are process-wide state, which the fixtures set before a codec is used.
 */
#include "platform/codec/KeyStore.h"

#include "platform/codec/PasswordCodec.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <map>
#include <memory>

namespace platform::codec {
namespace {

// A keyring in memory: it can be made unavailable or refuse writes.
struct FakeKeyring
{
    // Keyed by account, which for the codec is the path of the key folder.
    std::map<QString, QByteArray> keys;
    bool available = true;
    bool refuseWrites = false;
    // Counts accepted writes only, so a test can tell that a key was moved once and not again.
    int writes = 0;
};

// Holds no state of its own: the factory builds a new store for each request, and what must last
// between requests lives in the shared keyring.
class FakeStore final : public KeyStore
{
public:
    explicit FakeStore(std::shared_ptr<FakeKeyring> keyring)
        : m_keyring(std::move(keyring))
    {}
    Outcome Read(const QString &account, QByteArray &key) override
    {
        // Checked before the lookup, because the codec treats the two answers differently:
        // NotFound lets it put a key into the store, Unavailable sends it to the file.
        if (!m_keyring->available)
            return Outcome::Unavailable;
        const auto found = m_keyring->keys.find(account);
        if (found == m_keyring->keys.end())
            return Outcome::NotFound;
        key = found->second;
        return Outcome::Found;
    }
    bool Write(const QString &account, const QByteArray &key) override
    {
        if (!m_keyring->available || m_keyring->refuseWrites)
            return false;
        ++m_keyring->writes;
        m_keyring->keys[account] = key;
        return true;
    }
    bool Remove(const QString &account) override { return m_keyring->keys.erase(account) > 0; }

private:
    std::shared_ptr<FakeKeyring> m_keyring;
};

// Gives an empty array for a file that cannot be opened, so the size checks in the tests also
// catch a missing file.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class KeyStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The subfolder does not exist yet, so a codec that needs the key file has to create the
        // folder first.
        qputenv("ZEM_CODEC_KEY_DIR", QFile::encodeName(m_keys.path() + QStringLiteral("/user")));
    }
    void TearDown() override
    {
        // The factory outlives the fixture, so it is reset here; otherwise the next test would
        // start with this one's store.
        SetKeyStoreFactory({});
        qunsetenv("ZEM_CODEC_KEY_DIR");
    }
    void UseFake()
    {
        // The lambda copies the shared pointer, so the stores and the test see the same keyring,
        // and flags changed after this call still take effect.
        SetKeyStoreFactory([keyring = keyring] { return std::make_unique<FakeStore>(keyring); });
    }
    static void UseFileOnly()
    {
        // A null store means there is no keyring to ask, which leaves the codec with the key file.
        SetKeyStoreFactory([] { return std::unique_ptr<KeyStore>(); });
    }

    QTemporaryDir m_keys;
    std::shared_ptr<FakeKeyring> keyring = std::make_shared<FakeKeyring>();
};

// The store answers NotFound and no file exists, so the codec writes a fresh 32-byte key under the
// folder's path and never gets to creating a file.
TEST_F(KeyStoreTest, ANewKeyGoesIntoTheKeyringAndNoFileIsWritten)
{
    UseFake();
    PasswordCodec codec;
    const QString stored = codec.Encode(QStringLiteral("secret"));
    ASSERT_FALSE(stored.isEmpty()) << codec.LastError().toStdString();
    EXPECT_FALSE(QFile::exists(PasswordCodec::KeyFilePath()));
    ASSERT_EQ(keyring->keys.size(), 1u);
    EXPECT_EQ(keyring->keys.begin()->first, PasswordCodec::KeyFolder());
    EXPECT_EQ(keyring->keys.begin()->second.size(), 32);
    EXPECT_EQ(codec.Decode(stored), QStringLiteral("secret"));

    // Without the keyring, the key in it cannot be read: nothing decodes, nothing leaks.
    keyring->available = false;
    EXPECT_EQ(codec.Decode(stored), QString());
}

// The key is first made in the file, then a working but empty keyring appears. The next Decode
// finds the key in the file and moves it, and later calls read it from the keyring.
TEST_F(KeyStoreTest, AKeyOfTheFileMovesIntoTheKeyringOnce)
{
    UseFileOnly();
    PasswordCodec codec;
    const QString stored = codec.Encode(QStringLiteral("old secret"));
    const QByteArray fileKey = FileBytes(PasswordCodec::KeyFilePath());
    ASSERT_EQ(fileKey.size(), 32);

    UseFake();
    EXPECT_EQ(codec.Decode(stored), QStringLiteral("old secret"));
    EXPECT_FALSE(QFile::exists(PasswordCodec::KeyFilePath()));
    ASSERT_EQ(keyring->keys.count(PasswordCodec::KeyFolder()), 1u);
    // The very same bytes must arrive, or passwords stored earlier could no longer be decoded.
    EXPECT_EQ(keyring->keys[PasswordCodec::KeyFolder()], fileKey);
    EXPECT_EQ(codec.Decode(stored), QStringLiteral("old secret"));
    EXPECT_EQ(codec.Decode(codec.Encode(QStringLiteral("new"))), QStringLiteral("new"));
    // Three more loads followed the move, and none of them wrote again.
    EXPECT_EQ(keyring->writes, 1);
}

// The two rows reach the file by different ways: an unavailable keyring is passed over at once,
// while a refusing one answers NotFound, fails the write and then leaves the new key to the file.
TEST_F(KeyStoreTest, TheFileServesWhereTheKeyringCannot)
{
    const struct
    {
        const char *what;
        bool available, refuseWrites;
    } cases[] = {{"no keyring", false, false}, {"writes refused", true, true}};
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.what);
        // Both rows use the same folder, so the key left by the first must go before the second
        // starts.
        QFile::remove(PasswordCodec::KeyFilePath());
        keyring->keys.clear();
        keyring->available = entry.available;
        keyring->refuseWrites = entry.refuseWrites;
        UseFake();
        PasswordCodec codec;
        const QString stored = codec.Encode(QStringLiteral("pw"));
        ASSERT_FALSE(stored.isEmpty()) << codec.LastError().toStdString();
        EXPECT_TRUE(QFile::exists(PasswordCodec::KeyFilePath()));
        EXPECT_TRUE(keyring->keys.empty());
        // With writes refused, this Decode tries to move the key and fails, so the file must still
        // be there afterwards.
        EXPECT_EQ(codec.Decode(stored), QStringLiteral("pw"));
        EXPECT_TRUE(QFile::exists(PasswordCodec::KeyFilePath())) << "kept: the move failed";
    }
}

// Five bytes are no valid key. The codec neither falls back to a file nor replaces the entry,
// since a new key would make the passwords already stored undecodable.
TEST_F(KeyStoreTest, ADamagedKeyringEntryDecodesNothing)
{
    UseFake();
    PasswordCodec codec;
    const QString stored = codec.Encode(QStringLiteral("pw"));
    keyring->keys[PasswordCodec::KeyFolder()] = QByteArray("short");
    EXPECT_EQ(codec.Decode(stored), QString());
    EXPECT_TRUE(codec.Encode(QStringLiteral("pw")).isEmpty());
    EXPECT_FALSE(codec.LastError().isEmpty());
}

// A private session bus with a Secret Service (gnome-keyring) started for the test.
class SecretServiceTest : public KeyStoreTest
{
protected:
    // Order matters: the bus must print its address before the keyring daemon can be pointed at
    // it, and the service name must be on the bus before a test asks for it.
    void SetUp() override
    {
        KeyStoreTest::SetUp();
        const QString busProgram = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString keyringProgram
            = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (busProgram.isEmpty() || keyringProgram.isEmpty())
            GTEST_SKIP() << "dbus-daemon or gnome-keyring-daemon is not installed";
        m_bus.start(busProgram, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                 QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_bus.waitForStarted(10000));
        // One deadline covers both waiting loops, so the time spent on the bus address is missing
        // from the wait for the service.
        QDeadlineTimer deadline(10000);
        while (!m_bus.canReadLine() && !deadline.hasExpired())
            m_bus.waitForReadyRead(100);
        const QByteArray address = m_bus.readLine().trimmed();
        ASSERT_FALSE(address.isEmpty());
        // The store under test reads the address from this process's environment; the daemon gets
        // it through its own copy below.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        qunsetenv("ZEM_CODEC_KEYRING");

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
        // Keeps the daemon's keyring files in the temporary folder, away from the keyrings of the
        // user who runs the tests.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_keys.path() + QStringLiteral("/data"));
        m_keyring.setProcessEnvironment(environment);
        m_keyring.start(keyringProgram, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                         QStringLiteral("--components=secrets")});
        ASSERT_TRUE(m_keyring.waitForStarted(10000));
        m_keyring.write("test keyring password");
        m_keyring.waitForBytesWritten(5000);
        // The daemon reads the unlock password from its standard input up to the end, so the
        // channel has to be closed.
        m_keyring.closeWriteChannel();
        QDBusConnection connection
            = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("test"));
        QDBusConnectionInterface *bus = connection.interface();
        ASSERT_TRUE(bus);
        // A started process is not yet a registered service, so the name is polled every 50 ms.
        while (!bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets"))
               && !deadline.hasExpired())
            QThread::msleep(50);
        ASSERT_TRUE(bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
            << m_keyring.readAllStandardError().toStdString();
        SetKeyStoreFactory({});
    }
    void TearDown() override
    {
        // The keyring daemon is stopped before the bus it is connected to. The state check also
        // covers a skipped SetUp, where neither process was started.
        for (QProcess *process : {&m_keyring, &m_bus}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
                process->waitForFinished(5000);
            }
        }
        KeyStoreTest::TearDown();
    }

    QProcess m_bus;
    QProcess m_keyring;
};

// Goes through the same two paths as the fake tests, a new key and a moved one, but with the real
// store and daemon.
TEST_F(SecretServiceTest, KeepsTheKeyInTheKeyringAndMovesAFileKeyThere)
{
    PasswordCodec codec;
    const QString stored = codec.Encode(QStringLiteral("in the keyring"));
    ASSERT_FALSE(stored.isEmpty()) << codec.LastError().toStdString();
    EXPECT_FALSE(QFile::exists(PasswordCodec::KeyFilePath()));
    QByteArray key;
    // Asks a store of its own, past the codec, to prove that the key really is in the keyring.
    ASSERT_EQ(MakeKeyringStore()->Read(PasswordCodec::KeyFolder(), key), KeyStore::Outcome::Found);
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(codec.Decode(stored), QStringLiteral("in the keyring"));

    // A second user folder whose key is still in its file.
    qputenv("ZEM_CODEC_KEY_DIR", QFile::encodeName(m_keys.path() + QStringLiteral("/second")));
    UseFileOnly();
    const QString older = codec.Encode(QStringLiteral("from the file"));
    const QByteArray fileKey = FileBytes(PasswordCodec::KeyFilePath());
    ASSERT_EQ(fileKey.size(), 32);
    SetKeyStoreFactory({});
    EXPECT_EQ(codec.Decode(older), QStringLiteral("from the file"));
    EXPECT_FALSE(QFile::exists(PasswordCodec::KeyFilePath()));
    ASSERT_EQ(MakeKeyringStore()->Read(PasswordCodec::KeyFolder(), key), KeyStore::Outcome::Found);
    EXPECT_EQ(key, fileKey);
    EXPECT_EQ(codec.Decode(older), QStringLiteral("from the file"));

    // The switch wins even though the service is running and holds the key.
    qputenv("ZEM_CODEC_KEYRING", "off");
    EXPECT_EQ(MakeKeyringStore()->Read(PasswordCodec::KeyFolder(), key),
              KeyStore::Outcome::Unavailable);
    qunsetenv("ZEM_CODEC_KEYRING");
}

} // namespace
} // namespace platform::codec
