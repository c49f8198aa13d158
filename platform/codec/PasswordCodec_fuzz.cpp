// Fuzz target for the decoding of stored passwords (settings documents, templates): the input
// as a stored form, as the encoded body of one, and as a password that must survive a round
// trip. The key lives in the fuzz run's own config folder.

#include "platform/codec/PasswordCodec.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using platform::codec::PasswordCodec;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    PasswordCodec codec;
    codec.Decode(text);
    codec.Decode(QStringLiteral("zpc1:") + text);
    codec.Decode(QStringLiteral("zpc1:") + QString::fromLatin1(bytes.toBase64()));
    const QString stored = codec.Encode(text);
    if (!text.isEmpty() && (stored.isEmpty() || codec.Decode(stored) != text))
        __builtin_trap();
    return 0;
}
