/*
 * Turns passwords into text that can be stored and back again, using AES-256-GCM from OpenSSL.
 * Both directions first load one key per key folder: the keyring is asked first, then the key
 * file, and only encoding may create a key. The result is a prefix followed by Base64 of nonce,
 * cipher text and tag. The helpers return nullopt or false with an error text, which Encode keeps
 * as the last error and Decode drops. A key that exists but cannot be used is never replaced,
 * since that would lose the passwords stored with it.
 */
#include "platform/codec/PasswordCodec.h"

#include "platform/codec/KeyStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::codec {

namespace {

// AES-256 takes a 32-byte key; 12 and 16 bytes are the usual GCM sizes for nonce and tag. All
// three are part of the stored format, so changing one makes existing values unreadable.
constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;
// Marks values in this format; Decode rejects text without it before it loads any key.
constexpr QLatin1StringView Prefix("zpc1:");
constexpr QLatin1StringView KeyFileName("codec.key");
// Binds the cipher text to this use of the key.
constexpr char AssociatedData[] = "zem stored password v1";

// Key bytes that are wiped when they go out of scope.
struct Key
{
    unsigned char bytes[KeySize] = {};
    // OPENSSL_cleanse is used because a plain memset just before the end of an object's life may
    // be optimised away.
    ~Key() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

struct CipherContextDeleter
{
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

QString ErrnoText(const QString &what, int error)
{
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(error)));
}

// Reads the key file; nullopt with error set when it is missing (errorNumber ENOENT) or unusable.
std::optional<Key> ReadKey(const QString &path, QString &error, int &errorNumber)
{
    errorNumber = 0;
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when the file itself is a symbolic link, so the key is not
    // read from somewhere else.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        errorNumber = errno;
        error = ErrnoText(QStringLiteral("Cannot open the password key \"%1\"").arg(path), errno);
        return std::nullopt;
    }
    struct stat info = {};
    Key key;
    // The checks use the open descriptor, so they hold for the very file that is read below, even
    // if the path is changed meanwhile. It must be a regular file of this user with exactly 32
    // bytes.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
              && info.st_size == KeySize;
    if (ok) {
        // A key that others could read is tightened rather than refused.
        if ((info.st_mode & 077) != 0)
            ::fchmod(fd, S_IRUSR | S_IWUSR);
        ssize_t got = 0;
        // A read may return fewer bytes than asked for: after 20 bytes the next round asks for the
        // remaining 12. An interrupted read is repeated, and an early end of file leaves got too
        // small.
        while (got < KeySize) {
            const ssize_t part = ::read(fd, key.bytes + got, KeySize - got);
            if (part < 0 && errno == EINTR)
                continue;
            if (part <= 0)
                break;
            got += part;
        }
        ok = got == KeySize;
    }
    ::close(fd);
    if (!ok) {
        // Must differ from ENOENT: LoadKey creates a key only when the file is missing, not when
        // it is damaged or belongs to another user.
        errorNumber = EINVAL;
        error
            = QStringLiteral("The password key \"%1\" is damaged or not the user's own.").arg(path);
        return std::nullopt;
    }
    return key;
}

// An existing key folder that others may enter is made the user's alone; one that belongs to
// another user is left alone (its key is refused by ReadKey).
bool TightenKeyFolder(const QString &folder, QString &error)
{
    const QByteArray name = QFile::encodeName(folder);
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        // A folder that does not exist yet needs no tightening; CreateKey makes it later.
        if (errno == ENOENT)
            return true;
        error = ErrnoText(QStringLiteral("Cannot open the password key folder \"%1\"").arg(folder),
                          errno);
        return false;
    }
    struct stat info = {};
    bool ok = ::fstat(fd, &info) == 0;
    // Clears the bits for group and others and keeps the rest: mode 0755 becomes 0700.
    if (ok && info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
        ok = ::fchmod(fd, info.st_mode & 07700) == 0;
    // Saved before close, which may change errno.
    const int statusError = errno;
    ::close(fd);
    if (!ok) {
        error = ErrnoText(
            QStringLiteral("Cannot protect the password key folder \"%1\"").arg(folder),
            statusError);
    }
    return ok;
}

// Repeats short and interrupted writes until all bytes are out; false means that the file may hold
// only a part of them.
bool WriteAll(int fd, const unsigned char *data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t part = ::write(fd, data + done, size - done);
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0)
            return false;
        done += size_t(part);
    }
    return true;
}

// Creates the missing folders of the path for the user alone, and tightens the last one when
// others may enter it: whoever may write to the key folder may delete the key, and with it
// every stored password.
bool PrepareKeyFolder(const QString &folder, QString &error)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    // Goes through the path from the top: for "/a/b/c" it makes "/a", then "/a/b", and at the last
    // round, where no slash is left, the whole path. The search starts at 1 to pass over the
    // leading slash.
    for (qsizetype end = path.indexOf('/', 1);; end = path.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? path : path.left(end);
        // Folders that are already there are fine and keep their mode; only the last one is
        // tightened afterwards.
        if (::mkdir(part.constData(), S_IRWXU) != 0 && errno != EEXIST) {
            error = ErrnoText(
                QStringLiteral("Cannot create the folder \"%1\" for the password key").arg(folder),
                errno);
            return false;
        }
        if (end < 0)
            break;
    }
    return TightenKeyFolder(folder, error);
}

// Creates the key file atomically: a complete temporary file is linked to the final name,
// so a second process never sees half a key, and of two racing processes one key wins.
std::optional<Key> CreateKey(const QString &folder, const QString &path, QString &error)
{
    if (!PrepareKeyFolder(folder, error))
        return std::nullopt;
    Key key;
    if (RAND_bytes(key.bytes, KeySize) != 1) {
        error = QStringLiteral("No random numbers for a new password key.");
        return std::nullopt;
    }
    // The temporary file lies in the same folder as the final one, since a hard link cannot cross
    // file systems. mkostemp replaces the six X with a unique ending.
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = ErrnoText(QStringLiteral("Cannot create the password key \"%1\"").arg(path), errno);
        return std::nullopt;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    // The bytes are forced to disk before the final name exists, so a crash should not leave a key
    // file without its content.
    const bool written = WriteAll(fd, key.bytes, KeySize) && ::fsync(fd) == 0;
    ::close(fd);
    // Unlike rename, link fails when the name is already taken, so it cannot overwrite a key that
    // another process has just put there.
    const int linked
        = written ? ::link(temporary.constData(), QFile::encodeName(path).constData()) : -1;
    // Taken before the unlink below, which may change errno. The temporary name goes in either
    // case; after a successful link the data stays under the final name.
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (!written) {
        error = QStringLiteral("Cannot write the password key \"%1\".").arg(path);
        return std::nullopt;
    }
    if (linked != 0) {
        // Another process was first. Its key is used and the one made here is dropped, so both
        // processes encrypt with the same key.
        if (linkError == EEXIST) {
            int errorNumber = 0;
            return ReadKey(path, error, errorNumber);
        }
        error = ErrnoText(QStringLiteral("Cannot create the password key \"%1\"").arg(path),
                          linkError);
        return std::nullopt;
    }
    return key;
}

QByteArray KeyBytes(const Key &key)
{
    return QByteArray(reinterpret_cast<const char *>(key.bytes), KeySize);
}

// Accepts exactly 32 bytes. Anything else gives nullopt instead of being padded or cut to a wrong
// key.
std::optional<Key> KeyFromBytes(QByteArray bytes)
{
    if (bytes.size() != KeySize) {
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
        return std::nullopt;
    }
    Key key;
    std::memcpy(key.bytes, bytes.constData(), KeySize);
    OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    return key;
}

// Moves a key of the file into the store: written, read back, and only then the file goes.
void MoveIntoStore(KeyStore &store, const QString &account, const Key &key, const QString &path)
{
    QByteArray bytes = KeyBytes(key);
    const bool written = store.Write(account, bytes);
    OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    // The file is still untouched, so a refused write costs nothing, and a later load tries the
    // move again.
    if (!written)
        return;
    QByteArray check;
    // The file is removed only if the store returns the same 32 bytes. The size is checked first
    // because the comparison reads KeySize bytes from both sides.
    const bool same = store.Read(account, check) == KeyStore::Outcome::Found
                      && check.size() == KeySize
                      && CRYPTO_memcmp(check.constData(), key.bytes, KeySize) == 0;
    OPENSSL_cleanse(check.data(), size_t(check.size()));
    if (same)
        ::unlink(QFile::encodeName(path).constData());
}

// The key: from the store when it has one, else from the key file (moved into the store
// once), else, when create is set, a new one in the store or, without a store, in the file.
std::optional<Key> LoadKey(const QString &folder, const QString &path, bool create,
                           QString &error)
{
    const std::unique_ptr<KeyStore> store = CurrentKeyStore();
    // Stays Unavailable when there is no store at all, so that the code below can treat both cases
    // alike, and NotFound implies that store is not null.
    KeyStore::Outcome outcome = KeyStore::Outcome::Unavailable;
    if (store) {
        QByteArray bytes;
        // The folder path serves as the account, so each key folder has its own entry in the
        // keyring.
        outcome = store->Read(folder, bytes);
        if (outcome == KeyStore::Outcome::Found) {
            // A found entry settles the matter, good or bad: a damaged one ends with an error, not
            // with the file or a new key.
            std::optional<Key> key = KeyFromBytes(bytes);
            if (!key)
                error = QStringLiteral("The password key in the keyring is damaged.");
            return key;
        }
    }
    int errorNumber = 0;
    std::optional<Key> key;
    // Encoding stops when the folder cannot be protected: the key is not read, errorNumber stays
    // 0, and the check for ENOENT below returns with the folder's error. Decoding goes on all the
    // same, so that stored passwords stay readable.
    if (TightenKeyFolder(folder, error) || !create)
        key = ReadKey(path, error, errorNumber);
    if (key) {
        // Moves only when the store was reached and has no key. An unavailable store may well hold
        // one, so nothing is written to it.
        if (outcome == KeyStore::Outcome::NotFound)
            MoveIntoStore(*store, folder, *key, path);
        return key;
    }
    // Only a missing file allows a new key. One that is damaged, foreign or unreadable ends here
    // with the error from ReadKey.
    if (!create || errorNumber != ENOENT)
        return std::nullopt;
    if (outcome == KeyStore::Outcome::NotFound) {
        Key fresh;
        if (RAND_bytes(fresh.bytes, KeySize) != 1) {
            error = QStringLiteral("No random numbers for a new password key.");
            return std::nullopt;
        }
        QByteArray bytes = KeyBytes(fresh);
        const bool written = store->Write(folder, bytes);
        OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
        if (written)
            return fresh;
    }
    // Reached without a usable store, or when the store refused the new key; the file then gets a
    // key of its own.
    return CreateKey(folder, path, error);
}

} // namespace

// Names both the folder of the key file and the keyring account, so a changed override selects a
// different key in both places.
QString PasswordCodec::KeyFolder()
{
    const QString overridden = qEnvironmentVariable("ZEM_CODEC_KEY_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/plx");
}

QString PasswordCodec::KeyFilePath()
{
    return KeyFolder() + u'/' + KeyFileName;
}

// An empty password gives an empty result without an error, so callers need LastError to tell it
// from a failure. The same password gives a different text each time, because the nonce is random.
QString PasswordCodec::Encode(const QString &password)
{
    m_lastError.clear();
    if (password.isEmpty())
        return QString();

    QString error;
    const std::optional<Key> key = LoadKey(KeyFolder(), KeyFilePath(), true, error);
    if (!key) {
        m_lastError = error;
        return QString();
    }

    QByteArray plain = password.toUtf8();
    // One buffer takes nonce, cipher text and tag in this order. "secret" has 6 bytes, which makes
    // 12 + 6 + 16 = 34 bytes, or 48 characters of Base64 after the prefix.
    QByteArray sealed(NonceSize + plain.size() + TagSize, Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    auto *cipher = nonce + NonceSize;
    int length = 0;
    int finalLength = 0;
    CipherContext context(EVP_CIPHER_CTX_new());
    // The order is fixed by GCM: key and nonce, then the associated data (with a null output),
    // then the text, and the tag only after the final call. The cipher text is as long as the
    // plain text, so the tag starts at cipher + plain.size(). The first failing step stops the
    // chain.
    const bool ok
        = context && RAND_bytes(nonce, NonceSize) == 1
          && EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->bytes, nonce) == 1
          && EVP_EncryptUpdate(context.get(), nullptr, &length,
                               reinterpret_cast<const unsigned char *>(AssociatedData),
                               int(sizeof AssociatedData - 1))
                 == 1
          && EVP_EncryptUpdate(context.get(), cipher, &length,
                               reinterpret_cast<const unsigned char *>(plain.constData()),
                               int(plain.size()))
                 == 1
          && EVP_EncryptFinal_ex(context.get(), cipher + length, &finalLength) == 1
          && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagSize,
                                 cipher + plain.size())
                 == 1;
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    if (!ok) {
        m_lastError = QStringLiteral("The password could not be encrypted.");
        return QString();
    }
    return Prefix + QString::fromLatin1(sealed.toBase64());
}

// Any failure gives an empty string and leaves the last error unchanged, be it a foreign format, a
// missing key or a failed tag check.
QString PasswordCodec::Decode(const QString &stored)
{
    if (stored.isEmpty() || !stored.startsWith(Prefix))
        return QString();
    const QByteArray encoded = stored.mid(Prefix.size()).toLatin1();
    const auto decoded
        = QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    // At least 28 bytes are needed for nonce and tag. Encoding the bytes again must give the same
    // text, so that only the exact form written by Encode is accepted.
    if (!decoded || decoded.decoded.size() < NonceSize + TagSize
        || decoded.decoded.toBase64() != encoded)
        return QString();
    const QByteArray &sealed = decoded.decoded;

    QString error;
    // A folder that cannot be tightened still decodes.
    const std::optional<Key> key = LoadKey(KeyFolder(), KeyFilePath(), false, error);
    if (!key)
        return QString();

    // The size check above keeps this from going negative: 34 bytes leave 34 - 12 - 16 = 6 for the
    // cipher text.
    const int cipherSize = int(sealed.size()) - NonceSize - TagSize;
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    const auto *cipher = nonce + NonceSize;
    QByteArray plain(cipherSize, Qt::Uninitialized);
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    int length = 0;
    int finalLength = 0;
    CipherContext context(EVP_CIPHER_CTX_new());
    // The associated data must equal that used for encoding. The expected tag is set before the
    // final call, which compares it and fails if the key, the data or a single bit of the value
    // differs.
    const bool ok
        = context
          && EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key->bytes, nonce) == 1
          && EVP_DecryptUpdate(context.get(), nullptr, &length,
                               reinterpret_cast<const unsigned char *>(AssociatedData),
                               int(sizeof AssociatedData - 1))
                 == 1
          && EVP_DecryptUpdate(context.get(), out, &length, cipher, cipherSize) == 1
          && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagSize,
                                 const_cast<unsigned char *>(cipher + cipherSize))
                 == 1
          && EVP_DecryptFinal_ex(context.get(), out + length, &finalLength) == 1;
    // The decrypted bytes are already in plain before the tag is checked, so they are used only
    // when the whole chain succeeded, and wiped in either case.
    QString result = ok ? QString::fromUtf8(plain) : QString();
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    return result;
}

} // namespace platform::codec
