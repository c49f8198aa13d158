#pragma once

#include <QString>

#include <optional>

namespace zemsim::testing {

// PEM files for TLS tests, made on the spot: a CA, a server certificate for "localhost" and
// 127.0.0.1 signed by it (valid for a day), its key, and a second CA that signed nothing.
struct TestCertificates
{
    QString caFile;
    QString certFile;
    QString keyFile;
    QString otherCaFile;

    // Writes the files into directory; nullopt and error when OpenSSL fails.
    static std::optional<TestCertificates> Make(const QString &directory, QString *error = nullptr);
};

} // namespace zemsim::testing
