#pragma once
// A throw-away certificate for 127.0.0.1, made with OpenSSL at test time (no files from elsewhere).
#include <filesystem>

namespace vz::test {

struct CertificateFiles {
    std::filesystem::path certificate; // PEM, also usable as the client's CA file
    std::filesystem::path privateKey;  // PEM
};

/// Writes a self-signed P-256 certificate for IP 127.0.0.1 and its key into `dir`.
CertificateFiles MakeSelfSignedCertificate(const std::filesystem::path& dir);

} // namespace vz::test
