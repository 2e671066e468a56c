#pragma once
// The service's one secret: it keys the hash of ID numbers (so that a copy of the database alone cannot
// be searched for a person) and seals the birth dates. It lives apart from the data: in the environment
// setting VIRIZAVO_PLAYTIME_KEY, or in a key file readable by the service's user only.
#include <filesystem>
#include <optional>
#include <string>

class ServiceKeys {
public:
    static constexpr const char* ENVIRONMENT_SETTING = "VIRIZAVO_PLAYTIME_KEY";

    /// The key file's place when none is named: beside the data folder, not in it ("data" → "data.key").
    static std::filesystem::path DefaultKeyFile(const std::filesystem::path& dataDir);

    /// Takes the key from the environment setting, else from `keyFile` (created with a new random key
    /// when missing). A key still kept in the data folder's config.json (older folders) moves into the
    /// key file, so that existing users stay known. On failure `error` says why.
    static bool Load(const std::filesystem::path& keyFile, const std::filesystem::path& dataDir,
                     ServiceKeys& out, std::string& error);
    /// From hexadecimal text, at least 32 digits.
    static std::optional<ServiceKeys> FromHex(const std::string& hex);

    /// HMAC-SHA256 of the upper-cased ID number, hexadecimal.
    std::string IdHash(const std::string& idNumber) const;
    /// AES-256-GCM with a fresh nonce, Base64 of nonce, text and tag; empty on failure.
    std::string Seal(const std::string& plain) const;
    /// The sealed text back; nullopt when it was not sealed under this key or was changed.
    std::optional<std::string> Unseal(const std::string& sealed) const;

private:
    std::string hashKey_; // raw bytes
    std::string sealKey_; // 32 raw bytes derived from the hash key
};
