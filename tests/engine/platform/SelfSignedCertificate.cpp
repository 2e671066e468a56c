#include "SelfSignedCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace vz::test {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};

// Builds an extension from its textual form and appends it. The certificate is passed as both
// issuer and subject, because it signs itself.
void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) {
        throw std::runtime_error("certificate extension");
    }
    X509_add_ext(cert, extension, -1);
    // X509_add_ext stores a copy, so this one still has to be freed.
    X509_EXTENSION_free(extension);
}

// The callback returns 1 on success, like OpenSSL's PEM writers. The file is closed before a
// failure throws, so the handle does not leak.
void WritePem(const std::filesystem::path& file, auto write) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    const bool written = out && write(out) == 1;
    if (out) {
        std::fclose(out);
    }
    if (!written) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace

CertificateFiles MakeSelfSignedCertificate(const std::filesystem::path& dir) {
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, CertFree> cert(X509_new());
    if (!key || !cert) {
        throw std::runtime_error("openssl");
    }
    // Versions count from zero, so 2 means X.509 v3, the first version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from an hour ago until 86400 seconds ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    // This pointer belongs to the certificate and must not be freed.
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    // Marked as an authority, so a client can be given this very file as its CA file.
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1");
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
        throw std::runtime_error("certificate signing");
    }
    CertificateFiles files{dir / "server.crt", dir / "server.key"};
    WritePem(files.certificate, [&](std::FILE* out) { return PEM_write_X509(out, cert.get()); });
    // No cipher is given, so the key is written unencrypted and can be loaded without a password.
    WritePem(files.privateKey, [&](std::FILE* out) {
        return PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return files;
}

} // namespace vz::test
