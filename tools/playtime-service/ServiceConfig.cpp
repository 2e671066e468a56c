/*
 * Loads the service's settings from its data folder, first creating config.json with a random key
 * if there is none. A new file is read back through the same parsing and checks as an existing
 * one. A usable key is required; messages and holidays are optional.
 */
#include "ServiceConfig.h"

#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <openssl/rand.h>

namespace {

// The loop variable is unsigned so that bytes from 0x80 up do not become negative indexes.
std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Inverse of Hex, accepting both letter cases: "7f" gives 7 * 16 + 15 = 127. An odd length or a
// foreign character returns false, and out may then hold the bytes read so far.
bool Unhex(const std::string& hex, std::string& out) {
    if (hex.size() % 2 != 0) {
        return false;
    }
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        auto v = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        const int hi = v(hex[i]);
        const int lo = v(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

bool CreateConfig(const std::filesystem::path& file, std::string& error) {
    unsigned char key[32];
    if (RAND_bytes(key, sizeof key) != 1) {
        error = "no random bytes for the hashing key";
        return false;
    }
    const nlohmann::ordered_json doc{{"hashKey", Hex(std::string(reinterpret_cast<char*>(key), sizeof key))},
                                     {"messages", nlohmann::ordered_json::object()}};
    const std::string text = doc.dump(2) + "\n";
    // The key identifies people: readable by the service's user only.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + file.string();
        return false;
    }
    // A short write counts as failure. fsync comes before the key is used, because stored hashes
    // are useless once their key is lost.
    const bool ok =
        ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        error = "cannot write " + file.string();
    }
    return ok;
}

} // namespace

// Fills out step by step, so after a false return it may be partly changed.
bool ServiceConfig::Load(const std::filesystem::path& dataDir, ServiceConfig& out, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const auto file = dataDir / "config.json";
    if (!std::filesystem::exists(file, ec) && !CreateConfig(file, error)) {
        return false;
    }
    std::ifstream in(file);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    // The order matters: each test relies on the one before it. An unreadable or broken file
    // parses to a value that is no object and ends here too. 16 bytes are the 32 digits named in
    // the message.
    if (!doc.is_object() || !doc.contains("hashKey") || !doc["hashKey"].is_string() ||
        !Unhex(doc["hashKey"].get<std::string>(), out.hashKey) || out.hashKey.size() < 16) {
        error = file.string() + ": needs \"hashKey\", at least 32 hexadecimal digits";
        return false;
    }
    out.messages.clear();
    if (doc.contains("messages") && doc["messages"].is_object()) {
        for (const auto& [name, value] : doc["messages"].items()) {
            // Empty texts and other types are left out, so they never reach an answer.
            if (value.is_string() && !value.get<std::string>().empty()) {
                out.messages[name] = value.get<std::string>();
            }
        }
    }
    out.holidays.clear();
    // A missing file simply yields no lines and no holidays.
    std::ifstream holidays(dataDir / "holidays.txt");
    std::string line;
    while (std::getline(holidays, line)) {
        if (const auto hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string day;
        // Keeps the first word only: "2026-10-01 # note" stores "2026-10-01", and blank lines
        // store nothing. The format is not checked, and a day written differently never matches in
        // MinorRestriction.
        if (words >> day) {
            out.holidays.insert(day);
        }
    }
    return true;
}
