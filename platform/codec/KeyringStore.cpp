/*
 * Keeps keys in the desktop keyring and decides which store the codec gets. Each operation first
 * checks that a Secret Service can be reached, then runs one QtKeychain job to its end in a local
 * event loop, so callers see a plain blocking call. An installed factory takes the place of this
 * store until an empty one is set.
 */
#include "platform/codec/KeyStore.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace platform::codec {

namespace {

// Part of the address of each entry, together with the account: under another name, keys saved
// before would not be found.
const QString Service = QStringLiteral("Zemwork");
const QString SecretService = QStringLiteral("org.freedesktop.secrets");
constexpr int WaitMs = 10000;

// A static inside a function is built on first use, so the factory can be set or read during
// static initialisation too.
KeyStoreFactory &Factory()
{
    static KeyStoreFactory factory;
    return factory;
}

bool SecretServiceRuns()
{
    if (qEnvironmentVariable("ZEM_CODEC_KEYRING").compare(u"off", Qt::CaseInsensitive) == 0)
        return false;
    // The jobs need a running application and its event handling, so other threads are turned away
    // here.
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return false;
    // Without a bus address nothing is asked: no bus is started on the user's behalf.
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty())
        return false;
    // A connection of its own per address: the application's session bus may have been
    // looked up before the address was known.
    QDBusConnection bus
        = QDBusConnection::connectToBus(address, QStringLiteral("zem-codec ") + address);
    if (!bus.isConnected() || !bus.interface())
        return false;
    // Registered means running now. If it is not, it is enough that the bus can start the service
    // on demand, which the list of activatable names tells.
    if (bus.interface()->isServiceRegistered(SecretService))
        return true;
    const QDBusReply<QStringList> activatable
        = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(SecretService);
}

// Runs a job to its end, at most WaitMs; false when it did not finish.
bool RunJob(QKeychain::Job &job)
{
    // The jobs live on the caller's stack, so they must not delete themselves when they finish.
    job.setAutoDelete(false);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // Bound to the loop, so the timer has no effect once the job is done and the loop is gone.
    QTimer::singleShot(WaitMs, &loop, &QEventLoop::quit);
    job.start();
    // A job that finishes inside start() has already called quit, which does nothing before exec;
    // entering the loop then would wait out the full time.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return finished;
}

class KeyringStore final : public KeyStore
{
public:
    Outcome Read(const QString &account, QByteArray &key) override
    {
        if (!SecretServiceRuns())
            return Outcome::Unavailable;
        QKeychain::ReadPasswordJob job(Service);
        job.setKey(account);
        if (!RunJob(job))
            return Outcome::Unavailable;
        // NotFound is reported only when the keyring clearly says so, because the codec then
        // stores a key there. Other errors, such as a refused access, count as Unavailable.
        switch (job.error()) {
        case QKeychain::NoError:
            key = job.binaryData();
            return Outcome::Found;
        case QKeychain::EntryNotFound:
            return Outcome::NotFound;
        default:
            return Outcome::Unavailable;
        }
    }
    bool Write(const QString &account, const QByteArray &key) override
    {
        if (!SecretServiceRuns())
            return false;
        QKeychain::WritePasswordJob job(Service);
        job.setKey(account);
        job.setBinaryData(key);
        return RunJob(job) && job.error() == QKeychain::NoError;
    }
    bool Remove(const QString &account) override
    {
        if (!SecretServiceRuns())
            return false;
        QKeychain::DeletePasswordJob job(Service);
        job.setKey(account);
        return RunJob(job) && job.error() == QKeychain::NoError;
    }
};

} // namespace

std::unique_ptr<KeyStore> MakeKeyringStore()
{
    return std::make_unique<KeyringStore>();
}

void SetKeyStoreFactory(KeyStoreFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<KeyStore> CurrentKeyStore()
{
    // The factory may return null, which callers must expect; only an unset factory leads to the
    // keyring.
    return Factory() ? Factory()() : MakeKeyringStore();
}

} // namespace platform::codec
