/*
 * Keeps four typed key-value lists in memory and mirrors them to one scrambled JSON file. Getters
 * and setters go through Model(), which loads the file into the cache in S() on first use; a
 * change is made in that cache, then WriteModel rewrites the whole file. Text leaves through
 * ToJson and Scramble and comes back through Scramble and FromJson. The path and the codeword are
 * part of the same state, so set them before the first access.
 */
#include "playtime/SharedPreferences.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "playtime/Utf8.h"

namespace {

// An empty latest means nothing is loaded, and the next Model() call reads the file. An empty file
// path selects the default location.
struct Store {
    std::filesystem::path file;
    std::string codeword = SharedPreferences::DEFAULT_CODEWORD;
    std::optional<SharedPreferencesSaveFileModel> latest; // _latestData
};

// Built on the first call, so it also works when other static objects use the store during
// start-up.
Store& S() {
    static Store store;
    return store;
}

// The temporary file sits in the same folder as its target, which keeps the rename within one file
// system.
std::filesystem::path TempPath(const std::filesystem::path& file) {
    return file.string() + "~";
}

// UTF-8 → UTF-16 units; malformed bytes become U+FFFD.
std::u16string ToUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    for (char32_t c : Utf8::DecodeLenient(s)) {
        // Code points above 0xFFFF need two units. U+1F600 less 0x10000 is 0xF600: the upper bits
        // give 0xD83D and the low ten bits, 0x200, give 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string FromUtf16(const std::u16string& units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        // Only a high unit directly followed by a low one is joined, and the length test comes
        // before the look ahead. 0xD83D and 0xDE00 give U+1F600 again.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        // A lone surrogate is written as its three-byte form so that the scramble stays reversible.
        Utf8::Append(out, c);
    }
    return out;
}

// A file that cannot be opened yields an empty string, which Model() then handles like any other
// text that is not JSON.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The write protocol: the temporary file first, flushed, then renamed over the old file in one step,
// so a crash leaves the old file, the new one, or a lone temporary file that the next read adopts.
void WriteModel(const SharedPreferencesSaveFileModel& model) {
    const auto file = SharedPreferences::GetSaveFilePath();
    const auto temp = TempPath(file);
    std::error_code ec;
    // A leftover temporary file goes first so that the open below creates a new one; the 0600 mode
    // takes effect only on creation.
    std::filesystem::remove(temp, ec);
    const std::string text = SharedPreferences::Scramble(model.ToJson(), S().codeword);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    // A write may accept only part of the text, so the loop continues from done. A result of 0 or
    // -1 ends it and marks the save as failed.
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        ok = n > 0;
        done += ok ? static_cast<size_t>(n) : 0;
    }
    // The contents must reach the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    // After a failure the cached model still holds the change, so the next successful write stores
    // it too. Callers get no result, only the log entry.
    if (!ok || std::rename(temp.c_str(), file.c_str()) != 0) {
        vz::Log::Error("ptk: cannot write {}", file.string());
        std::filesystem::remove(temp, ec);
        return;
    }
    vz::SyncDirectory(file.parent_path()); // the rename reaches the disk with the folder's entry
}

// Returns a reference into the cache, so don't hold it across DropCache or a change of path or
// codeword. WriteModel must not call this function, because the first-use branch below calls
// WriteModel.
SharedPreferencesSaveFileModel& Model() {
    Store& s = S();
    if (s.latest) {
        return *s.latest;
    }
    const auto file = SharedPreferences::GetSaveFilePath();
    const auto temp = TempPath(file);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (std::filesystem::exists(temp, ec)) {
            std::filesystem::rename(temp, file, ec); // an interrupted write is taken over
        }
        // Checked again because the rename above may have supplied the file. An empty model is
        // written only when there is still none.
        if (!std::filesystem::exists(file, ec)) {
            s.latest = SharedPreferencesSaveFileModel{};
            WriteModel(*s.latest);
            return *s.latest;
        }
    }
    std::string error;
    auto parsed = SharedPreferencesSaveFileModel::FromJson(
        SharedPreferences::Scramble(ReadAll(file), s.codeword), error);
    if (!parsed) {
        vz::Log::Warn("SAVE FILE IN WRONG FORMAT, CREATING NEW SAVE FILE : {}", error);
        // Keep the damaged file for whoever wants to look at it.
        const std::filesystem::path broken = file.string() + ".broken";
        // One damaged copy is kept at a time; the latest replaces the one before.
        std::filesystem::remove(broken, ec);
        std::filesystem::rename(file, broken, ec);
        // This puts an empty model in the cache and writes it, so the dereference below has a
        // value.
        SharedPreferences::DeleteAll();
        return *s.latest;
    }
    s.latest = std::move(*parsed);
    return *s.latest;
}

// Folds only A to Z. All other bytes, including those of multi-byte characters, must be equal.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Returns a copy of the first match, ignoring case: a value stored as "Volume" is found by
// "volume". Put, Has and Remove compare keys exactly.
template <typename T>
std::optional<T> Find(const std::vector<std::pair<std::string, T>>& items, const std::string& key) {
    for (const auto& [k, v] : items) {
        if (SameIgnoringCase(k, key)) {
            return v;
        }
    }
    return std::nullopt;
}

// The list passed in must belong to the cached model, because it is Model() that gets saved at the
// end. Should a loaded file hold the key twice, both entries take the new value.
template <typename T>
void Put(std::vector<std::pair<std::string, T>>& items, const std::string& key, T value) {
    bool found = false;
    for (auto& [k, v] : items) {
        if (k == key) {
            v = value;
            found = true;
        }
    }
    if (!found) {
        items.emplace_back(key, std::move(value));
    }
    WriteModel(Model());
}

template <typename T> bool Has(const std::vector<std::pair<std::string, T>>& items, const std::string& key) {
    for (const auto& item : items) {
        if (item.first == key) {
            return true;
        }
    }
    return false;
}

template <typename T> void Remove(std::vector<std::pair<std::string, T>>& items, const std::string& key) {
    std::erase_if(items, [&](const auto& item) { return item.first == key; });
}

// The ordered JSON type keeps Key ahead of Value and the entries in list order.
template <typename T> nlohmann::ordered_json Items(const std::vector<std::pair<std::string, T>>& items) {
    auto array = nlohmann::ordered_json::array();
    for (const auto& [k, v] : items) {
        array.push_back(nlohmann::ordered_json{{"Key", k}, {"Value", v}});
    }
    return array;
}

// A missing array counts as empty, and a missing or null Value becomes the type's default. A wrong
// type, such as text in IntData, makes get throw, which is turned into an error message here. On
// failure the output may be partly filled, so FromJson discards its whole model.
template <typename T>
bool ReadItems(const nlohmann::json& doc, const char* name, std::vector<std::pair<std::string, T>>& out,
               std::string& error) {
    const auto it = doc.find(name);
    if (it == doc.end()) {
        return true;
    }
    if (!it->is_array()) {
        error = std::string(name) + " is not an array";
        return false;
    }
    for (const auto& item : *it) {
        if (!item.is_object() || !item.contains("Key") || !item["Key"].is_string()) {
            error = std::string(name) + ": an item without a text Key";
            return false;
        }
        const auto& value = item.contains("Value") ? item["Value"] : nlohmann::json();
        try {
            out.emplace_back(item["Key"].get<std::string>(), value.is_null() ? T{} : value.get<T>());
        } catch (const nlohmann::json::exception& e) {
            error = std::string(name) + ": " + e.what();
            return false;
        }
    }
    return true;
}

} // namespace

std::string SharedPreferencesSaveFileModel::ToJson() const {
    nlohmann::ordered_json doc;
    doc["StringData"] = Items(StringData);
    doc["IntData"] = Items(IntData);
    doc["FloatData"] = Items(FloatData);
    doc["BoolData"] = Items(BoolData);
    // Compact output with non-ASCII text left as it is. Invalid UTF-8 in a key or value is
    // replaced; the default handler would throw and the save would not happen.
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<SharedPreferencesSaveFileModel>
SharedPreferencesSaveFileModel::FromJson(const std::string& text, std::string& error) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
    // before anything is read from it.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = doc.is_discarded() ? "not JSON" : "not a JSON object";
        return std::nullopt;
    }
    SharedPreferencesSaveFileModel model;
    if (!ReadItems(doc, "StringData", model.StringData, error) ||
        !ReadItems(doc, "IntData", model.IntData, error) ||
        !ReadItems(doc, "FloatData", model.FloatData, error) ||
        !ReadItems(doc, "BoolData", model.BoolData, error)) {
        return std::nullopt;
    }
    return model;
}

// Works on UTF-16 units instead of bytes, so the result can be encoded as UTF-8 again. A unit 0x41
// with key unit 0x37 becomes 0x76, and 0x76 with 0x37 becomes 0x41. An empty codeword returns the
// text unchanged and keeps the modulo below from dividing by zero.
std::string SharedPreferences::Scramble(const std::string& utf8, const std::string& codeword) {
    if (codeword.empty()) {
        return utf8;
    }
    std::u16string units = ToUtf16(utf8);
    const std::u16string key = ToUtf16(codeword);
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(units[i] ^ key[i % key.size()]);
    }
    return FromUtf16(units);
}

void SharedPreferences::SetSaveFilePath(const std::filesystem::path& file) {
    S().file = file;
    DropCache();
}

// An empty codeword brings back the default. The file is not rewritten here: the next access reads
// it with the new codeword, and if that gives no valid model, Model() sets the file aside and
// starts empty.
void SharedPreferences::SetCodeword(const std::string& codeword) {
    S().codeword = codeword.empty() ? DEFAULT_CODEWORD : codeword;
    DropCache();
}

bool SharedPreferences::IsLoaded() {
    return S().latest.has_value();
}

void SharedPreferences::DropCache() {
    S().latest.reset();
}

std::filesystem::path SharedPreferences::GetSaveFilePath() {
    return S().file.empty() ? vz::Paths::DataDir() / FILE_NAME : S().file;
}

// The Model() call comes first for its side effect: it creates a missing file, or replaces a
// damaged one, before the raw read.
std::string SharedPreferences::GetSaveFileAsJson() {
    Model();
    return ReadAll(GetSaveFilePath());
}

std::string SharedPreferences::GetString(const std::string& key, const std::string& defaultValue) {
    return Find(Model().StringData, key).value_or(defaultValue);
}
int SharedPreferences::GetInt(const std::string& key, int defaultValue) {
    return Find(Model().IntData, key).value_or(defaultValue);
}
float SharedPreferences::GetFloat(const std::string& key, float defaultValue) {
    return Find(Model().FloatData, key).value_or(defaultValue);
}
bool SharedPreferences::GetBool(const std::string& key, bool defaultValue) {
    return Find(Model().BoolData, key).value_or(defaultValue);
}
void SharedPreferences::SetString(const std::string& key, const std::string& value) {
    Put(Model().StringData, key, value);
}
void SharedPreferences::SetInt(const std::string& key, int value) {
    Put(Model().IntData, key, value);
}
void SharedPreferences::SetFloat(const std::string& key, float value) {
    Put(Model().FloatData, key, value);
}
void SharedPreferences::SetBool(const std::string& key, bool value) {
    Put(Model().BoolData, key, value);
}

bool SharedPreferences::HasKey(const std::string& key) {
    return HasKeyForString(key) || HasKeyForInt(key) || HasKeyForFloat(key) || HasKeyForBool(key);
}
bool SharedPreferences::HasKeyForString(const std::string& key) {
    return Has(Model().StringData, key);
}
bool SharedPreferences::HasKeyForInt(const std::string& key) {
    return Has(Model().IntData, key);
}
bool SharedPreferences::HasKeyForFloat(const std::string& key) {
    return Has(Model().FloatData, key);
}
bool SharedPreferences::HasKeyForBool(const std::string& key) {
    return Has(Model().BoolData, key);
}

// Clears the key from all four lists before a single write. The file is rewritten even when
// nothing matched.
void SharedPreferences::DeleteKey(const std::string& key) {
    auto& m = Model();
    Remove(m.StringData, key);
    Remove(m.IntData, key);
    Remove(m.FloatData, key);
    Remove(m.BoolData, key);
    WriteModel(m);
}
void SharedPreferences::DeleteString(const std::string& key) {
    Remove(Model().StringData, key);
    WriteModel(Model());
}
void SharedPreferences::DeleteInt(const std::string& key) {
    Remove(Model().IntData, key);
    WriteModel(Model());
}
void SharedPreferences::DeleteFloat(const std::string& key) {
    Remove(Model().FloatData, key);
    WriteModel(Model());
}
void SharedPreferences::DeleteBool(const std::string& key) {
    Remove(Model().BoolData, key);
    WriteModel(Model());
}

// A key stored under two types appears twice.
std::vector<std::string> SharedPreferences::Keys() {
    const auto& m = Model();
    std::vector<std::string> keys;
    for (const auto& i : m.StringData)
        keys.push_back(i.first);
    for (const auto& i : m.BoolData)
        keys.push_back(i.first);
    for (const auto& i : m.FloatData)
        keys.push_back(i.first);
    for (const auto& i : m.IntData)
        keys.push_back(i.first);
    return keys;
}

// Assigns the cache directly instead of going through Model(), which calls this function for a
// damaged file and would otherwise recurse.
void SharedPreferences::DeleteAll() {
    S().latest = SharedPreferencesSaveFileModel{};
    WriteModel(*S().latest);
}

void SharedPreferences::Save() {
    WriteModel(Model());
}

// Data that does not parse leaves the file untouched. The cache is dropped either way, so the next
// access returns what is on disk.
void SharedPreferences::OverwriteLocalSaveFile(const std::string& data) {
    std::string error;
    if (auto model = SharedPreferencesSaveFileModel::FromJson(data, error)) {
        WriteModel(*model);
    } else {
        vz::Log::Warn("ptk: the data to store is not a model: {}", error);
    }
    DropCache();
}
