#pragma once

// Stored-password codec: turns a password into the text that settings documents and
// templates keep, and back.
//
// Promises: Decode(Encode(p)) == p for every text p; Encode("") and Decode("") are "".
// The stored form is "zpc1:" followed by base64 (AES-256-GCM: nonce, cipher text, tag), so it
// is plain ASCII that an XML attribute or element can hold and never shows the password.
// The key is 32 random bytes, kept in the desktop keyring (the Secret Service, see KeyStore.h)
// under the key folder's path where one runs, else in the file "codec.key" of the key folder
// (mode 0600 in a 0700 folder, created by the first Encode); a key found in the file while a
// keyring runs is moved into the keyring once. The folder is $ZEM_CODEC_KEY_DIR when set, else
// "plx" under the user's config folder ($XDG_CONFIG_HOME, default ~/.config).
// Never: stores, logs or returns a password in clear as a stored form; a stored form that
// cannot be decoded (another user's key, damaged, not made here) decodes to "", so callers
// ask for the password again. Encode without a usable key returns "" and sets LastError.
// Each call reads the key afresh: no call depends on an earlier one. Any thread; the keyring
// is asked only on the application's thread (elsewhere the key file serves).

#include <QString>

namespace platform::codec {

class PasswordCodec final
{
public:
    // The stored form of a password; "" for "" and on failure (see LastError).
    QString Encode(const QString &password);
    // The password of a stored form; "" for "" and for any form that does not decode here.
    QString Decode(const QString &stored);
    // Why the last Encode failed; empty after a success. Never holds a password.
    QString LastError() const { return m_lastError; }

    static QString KeyFolder();
    static QString KeyFilePath();

private:
    QString m_lastError;
};

} // namespace platform::codec
