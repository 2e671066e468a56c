/*
 * Manages the service's secret key and the two uses made of it: keyed hashes that recognise an ID
 * number, and sealed birth dates that can be opened again. Load finds or creates the key and
 * passes it to FromHex, which derives the sealing key from it. IdHash then uses the first key,
 * Seal and Unseal the second. Since both depend on the one stored key, replacing it makes existing
 * hashes unmatchable and existing birth dates unreadable.
 */
#include "ServiceKeys.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "engine/platform/Base64.h"

namespace {

// The sealed form is nonce, encrypted text, tag, in that order. Seal and Unseal both compute their
// offsets from these sizes, so changing one breaks values already stored.
constexpr size_t NONCE_BYTES = 12;
constexpr size_t TAG_BYTES = 16;

std::string Hex(const unsigned char* bytes, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Takes digits of either case and refuses an odd count; "4f" becomes 4 * 16 + 15 = 79. After a
// failure `out` may hold the bytes read so far.
bool Unhex(const std::string& hex, std::string& out) {
    if (hex.size() % 2 != 0) {
        return false;
    }
    out.clear();
    auto v = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
    };
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = v(hex[i]);
        const int lo = v(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// The SHA-256 digest is 32 raw bytes, exactly the key length AES-256 needs, which is why it can
// serve as sealKey_.
std::string Hmac(const std::string& key, const std::string& data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length);
    return std::string(reinterpret_cast<char*>(digest), length);
}

std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    const auto first = text.find_first_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first);
}

// Writes `text` to `file` with mode 0600 through a temporary file, so that a crash leaves the old or the
// new content.
bool WritePrivate(const std::filesystem::path& file, const std::string& text, std::string& error) {
    // Placed beside the target, because rename replaces a file atomically only within one file
    // system.
    const std::filesystem::path temporary = file.string() + "~";
    ::unlink(temporary.c_str());
    // O_EXCL refuses an existing file, so the text never lands in one with wider permissions; a
    // leftover from an earlier crash was unlinked just before.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + temporary.string();
        return false;
    }
    // A short write counts as a failure. The fsync comes before the rename, so the final name does
    // not point to content that has yet to reach the disk.
    const bool ok =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(temporary.c_str(), file.c_str()) != 0) {
        error = "cannot write " + file.string();
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

// Puts the key next to the folder, not in it: "/srv/data" and "/srv/data/" both give
// "/srv/data.key". A trailing slash leaves an empty file name, and without the step to the parent
// the result would be "/srv/data/.key".
std::filesystem::path ServiceKeys::DefaultKeyFile(const std::filesystem::path& dataDir) {
    std::filesystem::path dir = dataDir.lexically_normal();
    if (dir.filename().empty()) {
        dir = dir.parent_path();
    }
    return dir.string() + ".key";
}

std::optional<ServiceKeys> ServiceKeys::FromHex(const std::string& hex) {
    ServiceKeys keys;
    // Sixteen bytes are 32 digits, the minimum named in the error message of Load.
    if (!Unhex(Trimmed(hex), keys.hashKey_) || keys.hashKey_.size() < 16) {
        return std::nullopt;
    }
    // The label separates this key from the hashing key. It is part of the derivation, so editing
    // it makes the stored birth dates unreadable.
    keys.sealKey_ = Hmac(keys.hashKey_, "virizavo playtime: sealing birth dates");
    return keys;
}

// The environment setting goes first, then the key file, then a key from config.json, and last a
// new random one. `out` is assigned only at the end, so a failed load leaves it untouched.
bool ServiceKeys::Load(const std::filesystem::path& keyFile, const std::filesystem::path& dataDir,
                       ServiceKeys& out, std::string& error) {
    // A key older folders keep in config.json.
    const auto configFile = dataDir / "config.json";
    std::optional<std::string> legacy;
    nlohmann::ordered_json config;
    if (std::ifstream in(configFile); in) {
        config = nlohmann::ordered_json::parse(in, nullptr, false);
        if (config.is_object() && config.contains("hashKey") && config["hashKey"].is_string()) {
            legacy = config["hashKey"].get<std::string>();
        }
    }
    std::string hex;
    std::string source;
    // A setting that exists but is empty counts as not set.
    if (const char* setting = std::getenv(ENVIRONMENT_SETTING); setting && *setting) {
        hex = setting;
        source = std::string("the setting ") + ENVIRONMENT_SETTING;
    } else if (std::ifstream in(keyFile); in) {
        std::stringstream text;
        text << in.rdbuf();
        hex = text.str();
        source = keyFile.string();
    } else {
        if (legacy) {
            hex = *legacy;
        } else {
            // Gives a key of 64 digits. It is saved before use, so that what it hashes and seals
            // can still be matched and opened after a restart.
            unsigned char key[32];
            if (RAND_bytes(key, sizeof key) != 1) {
                error = "no random bytes for a new key";
                return false;
            }
            hex = Hex(key, sizeof key);
        }
        if (!WritePrivate(keyFile, Trimmed(hex) + "\n", error)) {
            return false;
        }
        source = keyFile.string();
    }
    const auto keys = FromHex(hex);
    if (!keys) {
        error = source + ": the key must be at least 32 hexadecimal digits";
        return false;
    }
    if (legacy) {
        const auto old = FromHex(*legacy);
        // Compares decoded bytes, so upper or lower case digits make no difference. Going on with
        // another key would turn known persons into new ones.
        if (!old || old->hashKey_ != keys->hashKey_) {
            error = configFile.string() + " holds another key than " + source +
                    "; keep the one the users were registered with";
            return false;
        }
        // The key is kept apart now: take it out of the data folder.
        config.erase("hashKey");
        // By now the key is in the key file or the setting, so a crash before this write leaves
        // two copies rather than none. The other members keep their order.
        if (!WritePrivate(configFile, config.dump(2) + "\n", error)) {
            return false;
        }
    }
    struct stat info {};
    // Applies only to a key that came from the file: mode 0644 has the bits 044 for group and
    // others and is narrowed to 0600.
    if (source == keyFile.string() && ::stat(keyFile.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
        ::chmod(keyFile.c_str(), 0600);
    }
    out = *keys;
    return true;
}

std::string ServiceKeys::IdHash(const std::string& idNumber) const {
    std::string upper = idNumber;
    // The last character of an ID number may be x or X; without one spelling the same person would
    // get two hashes and two users.
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    const std::string digest = Hmac(hashKey_, upper);
    return Hex(reinterpret_cast<const unsigned char*>(digest.data()), digest.size());
}

// Each call draws a new nonce, so the same date seals to different texts, and sealed values cannot
// be compared or searched. The date 2010-05-17 takes 12 + 10 + 16 = 38 bytes, or 52 Base64
// characters. Empty means failure.
std::string ServiceKeys::Seal(const std::string& plain) const {
    unsigned char nonce[NONCE_BYTES];
    if (RAND_bytes(nonce, sizeof nonce) != 1) {
        return {};
    }
    std::string out(reinterpret_cast<char*>(nonce), NONCE_BYTES);
    out.resize(NONCE_BYTES + plain.size() + TAG_BYTES);
    // Taken after the resize, which may move the buffer.
    auto* text = reinterpret_cast<unsigned char*>(out.data() + NONCE_BYTES);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int length = 0;
    int tail = 0;
    // The chain stops at the first step that fails, including a null context. GCM adds no padding,
    // so the tag belongs directly after plain.size() bytes.
    const bool ok =
        ctx &&
        EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(sealKey_.data()), nonce) == 1 &&
        EVP_EncryptUpdate(ctx, text, &length, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx, text + length, &tail) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, TAG_BYTES, text + plain.size()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok ? vz::Base64::Encode(out) : std::string();
}

std::optional<std::string> ServiceKeys::Unseal(const std::string& sealed) const {
    const auto bytes = vz::Base64::Decode(sealed);
    // Ensures that the subtraction below cannot wrap round; exactly 28 bytes would be a sealed
    // empty text.
    if (!bytes || bytes->size() < NONCE_BYTES + TAG_BYTES) {
        return std::nullopt;
    }
    const size_t size = bytes->size() - NONCE_BYTES - TAG_BYTES;
    const auto* in = reinterpret_cast<const unsigned char*>(bytes->data());
    std::string plain(size, '\0');
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int length = 0;
    int tail = 0;
    unsigned char tag[TAG_BYTES];
    std::copy(in + NONCE_BYTES + size, in + NONCE_BYTES + size + TAG_BYTES, tag);
    // The tag has to be set before EVP_DecryptFinal_ex, which compares it. Until that succeeds the
    // bytes in `plain` are unverified, so a wrong key or altered data yields nullopt instead of
    // text.
    const bool ok = ctx &&
                    EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                                       reinterpret_cast<const unsigned char*>(sealKey_.data()), in) == 1 &&
                    EVP_DecryptUpdate(ctx, out, &length, in + NONCE_BYTES, static_cast<int>(size)) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, TAG_BYTES, tag) == 1 &&
                    EVP_DecryptFinal_ex(ctx, out + length, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        return std::nullopt;
    }
    return plain;
}
