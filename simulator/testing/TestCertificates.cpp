/*
 * Makes keys and certificates in memory with OpenSSL and writes them as PEM files. Make() first
 * creates three keys, then two self-signed CAs, then the server certificate, which needs the first
 * CA and its key to be signed. Files are written only once all of these exist, so a failure in
 * OpenSSL's key or certificate work leaves the directory untouched.
 */
#include "simulator/testing/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>

namespace zemsim::testing {

namespace {

// One deleter for both OpenSSL types; the overload for the pointer's type picks the matching free
// function.
struct Deleter
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
    void operator()(X509 *certificate) const { X509_free(certificate); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter>;
using CertPtr = std::unique_ptr<X509, Deleter>;

KeyPtr NewKey()
{
    return KeyPtr(EVP_EC_gen("P-256"));
}

bool AddExtension(X509 *certificate, X509 *issuer, int nid, const char *value)
{
    // The context tells OpenSSL whose data an extension may draw on. The value "hash" is computed
    // from the subject's public key, so the key must be set on the certificate before this is
    // called.
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    // X509_add_ext() stores a copy, so the extension made here is freed whether or not it was
    // added.
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// A certificate for key with common name cn, signed by issuerKey (self-signed when issuer is
// null).
CertPtr NewCertificate(EVP_PKEY *key, const char *cn, long serial, X509 *issuer, EVP_PKEY *issuerKey,
                       bool isCa)
{
    CertPtr certificate(X509_new());
    if (!certificate)
        return nullptr;
    // The field counts from zero: 2 stands for X.509 version 3, the version that allows
    // extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    // Starts an hour in the past, so a slightly slower clock still accepts it. Made at 12:00, it
    // is valid from 11:00 until 12:00 the next day.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
    X509_set_pubkey(certificate.get(), key);
    // Points into the certificate, which keeps ownership; it is not freed here.
    X509_NAME *name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(cn),
                               -1, -1, 0);
    // The name is copied, so for a self-signed certificate the common name has to be in place
    // before this line.
    X509_set_issuer_name(certificate.get(), issuer ? X509_get_subject_name(issuer) : name);
    X509 *signer = issuer ? issuer : certificate.get();
    const bool ok =
        isCa ? AddExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:TRUE")
                   && AddExtension(certificate.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign")
                   && AddExtension(certificate.get(), signer, NID_subject_key_identifier, "hash")
             : AddExtension(certificate.get(), signer, NID_basic_constraints, "critical,CA:FALSE")
                   && AddExtension(certificate.get(), signer, NID_subject_alt_name,
                                   "DNS:localhost,IP:127.0.0.1")
                   && AddExtension(certificate.get(), signer, NID_ext_key_usage, "serverAuth");
    // Signing comes last because the signature covers all fields and extensions set above.
    // X509_sign() returns the signature's size, 0 on failure.
    if (!ok || X509_sign(certificate.get(), issuerKey, EVP_sha256()) == 0)
        return nullptr;
    return certificate;
}

// Writes the certificate, or the key when certificate is null. The key is written without a
// passphrase.
bool WritePem(const QString &path, X509 *certificate, EVP_PKEY *key)
{
    FILE *file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (!file)
        return false;
    const bool ok = certificate ? PEM_write_X509(file, certificate) == 1
                                : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // fclose() comes first in the condition, so the file is closed even after a failed write, and
    // an error while flushing counts as well.
    return std::fclose(file) == 0 && ok;
}

} // namespace

std::optional<TestCertificates> TestCertificates::Make(const QString &directory, QString *error)
{
    const auto fail = [error](const char *what) -> std::optional<TestCertificates> {
        if (error)
            *error = QString::fromLatin1(what);
        return std::nullopt;
    };
    const KeyPtr caKey = NewKey();
    const KeyPtr serverKey = NewKey();
    const KeyPtr otherKey = NewKey();
    if (!caKey || !serverKey || !otherKey)
        return fail("cannot make keys");
    const CertPtr ca = NewCertificate(caKey.get(), "zemsim test CA", 1, nullptr, caKey.get(), true);
    const CertPtr other = NewCertificate(otherKey.get(), "unrelated test CA", 2, nullptr, otherKey.get(), true);
    if (!ca || !other)
        return fail("cannot make the CA certificates");
    // Issuer name and signing key both come from the first CA, so a client that trusts only the
    // other CA must reject this certificate.
    const CertPtr server = NewCertificate(serverKey.get(), "localhost", 3, ca.get(), caKey.get(), false);
    if (!server)
        return fail("cannot make the server certificate");
    TestCertificates files{directory + QStringLiteral("/ca.pem"), directory + QStringLiteral("/server.pem"),
                           directory + QStringLiteral("/server.key"), directory + QStringLiteral("/other-ca.pem")};
    // The directory has to exist already. A failure here leaves the files written before it in
    // place.
    if (!WritePem(files.caFile, ca.get(), nullptr) || !WritePem(files.certFile, server.get(), nullptr)
        || !WritePem(files.keyFile, nullptr, serverKey.get())
        || !WritePem(files.otherCaFile, other.get(), nullptr))
        return fail("cannot write the certificate files");
    return files;
}

} // namespace zemsim::testing
