#pragma once

// Where the password codec keeps its key when the desktop offers a keyring: the Secret Service
// of the session bus, reached through QtKeychain. The codec asks the installed store first and
// falls back to its key file when the store is unavailable; a key it finds in the file is
// moved into the store once (written, read back, then the file is removed).
// A store never logs or shows a key. GUI thread (it waits on the bus in a local event loop).

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace platform::codec {

class KeyStore
{
public:
    enum class Outcome { Found, NotFound, Unavailable };

    virtual ~KeyStore() = default;
    // The key kept for account; Unavailable when the store cannot be asked at all.
    virtual Outcome Read(const QString &account, QByteArray &key) = 0;
    virtual bool Write(const QString &account, const QByteArray &key) = 0;
    virtual bool Remove(const QString &account) = 0;
};

// The desktop keyring: Unavailable without a session bus, without a Secret Service on it,
// without an application object, or when ZEM_CODEC_KEYRING is "off".
std::unique_ptr<KeyStore> MakeKeyringStore();

// The store the codec uses from now on; an empty factory restores the keyring. Tests install
// their own (returning nullptr means: the key file only).
using KeyStoreFactory = std::function<std::unique_ptr<KeyStore>()>;
void SetKeyStoreFactory(KeyStoreFactory factory);
std::unique_ptr<KeyStore> CurrentKeyStore();

} // namespace platform::codec
