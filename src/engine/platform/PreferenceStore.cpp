#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/BrokenFile.h"
#include "engine/platform/Paths.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace vz {
namespace {

PreferenceStore* installedStore = nullptr;

// Reads the file as a JSON object of strings, skipping members of another kind; nullopt (with `problem`
// set) when the file is not a JSON object.
std::optional<std::map<std::string, std::string>> ReadStoreFile(const fs::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot be opened";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        problem = "is not valid JSON";
        return std::nullopt;
    }
    if (!json.is_object()) {
        problem = "is not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : json.items()) {
        // One foreign member costs only itself, never the records beside it.
        if (!value.is_string()) {
            Log::Warn("preferences: {}: skipping \"{}\", whose value is not a string", file.string(), key);
            continue;
        }
        values.emplace(key, value.get<std::string>());
    }
    return values;
}

} // namespace

PreferenceStore::PreferenceStore(fs::path file) : file_(std::move(file)) {
    std::error_code ec;
    // A temporary file is what an interrupted write leaves; the file it was meant to replace is intact.
    const auto tmp = TemporaryFileFor(file_);
    if (fs::exists(tmp, ec)) {
        Log::Info("preferences: removing unfinished write {}", tmp.string());
        fs::remove(tmp, ec);
    }
    if (!fs::exists(file_, ec)) {
        return;
    }
    std::string problem;
    if (auto values = ReadStoreFile(file_, problem)) {
        values_ = std::move(*values);
        inFile_ = true;
        return;
    }
    // Keep the broken file for inspection rather than overwriting it with the next write.
    const fs::path kept = MoveAsideAsBroken(file_);
    Log::Warn("preferences: {} {}; starting with empty preferences{}", file_.string(), problem,
              kept.empty() ? std::string() : " (kept as " + kept.string() + ")");
}

std::optional<std::string> PreferenceStore::Peek(const fs::path& file, const std::string& key) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        return std::nullopt;
    }
    std::string problem;
    const auto values = ReadStoreFile(file, problem);
    if (!values || !values->contains(key)) {
        return std::nullopt;
    }
    return values->at(key);
}

bool PreferenceStore::HasKey(const std::string& key) const {
    return values_.contains(key);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    const auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    SetStrings({{key, value}});
}

void PreferenceStore::SetStrings(const std::map<std::string, std::string>& values) {
    bool changed = false;
    for (const auto& [key, value] : values) {
        if (auto it = values_.find(key); it == values_.end() || it->second != value) {
            values_[key] = value;
            changed = true;
        }
    }
    // Every start sets the records it has just read; only a change costs a write to the disk.
    if (changed || !inFile_) {
        Save();
    }
}

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) {
        Save();
    }
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    Save();
}

bool PreferenceStore::Save() const {
    const nlohmann::json json(values_);
    // Invalid UTF-8 from a caller must not cost the other values their write.
    const std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::string error;
    if (!WriteFileAtomically(file_, text, &error)) {
        // Once per run of failures: every event end writes, and the cause does not change.
        if (!lastSaveFailed_) {
            Log::Error("preferences: not saved: {}", error);
        }
        lastSaveFailed_ = true;
        inFile_ = false;
        return false;
    }
    if (lastSaveFailed_) {
        Log::Info("preferences: saved again to {}", file_.string());
    }
    lastSaveFailed_ = false;
    inFile_ = true;
    return true;
}

PreferenceStore& PreferenceStore::Instance() {
    if (installedStore) {
        return *installedStore;
    }
    // The default store follows the data folder, so a folder chosen later (--data-dir, a test's
    // temporary folder) never receives another folder's values.
    static std::unique_ptr<PreferenceStore> fallback;
    const auto file = Paths::DataDir() / "prefs.json";
    if (!fallback || fallback->File() != file) {
        fallback = std::make_unique<PreferenceStore>(file);
    }
    return *fallback;
}

void PreferenceStore::SetInstance(PreferenceStore* store) {
    installedStore = store;
}

} // namespace vz
