#pragma once
// Key-value store of strings, kept as one JSON object in a file of the data folder.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace vz {

class PreferenceStore {
public:
    /// Reads the file; a missing or broken file gives an empty store (a broken one is logged).
    explicit PreferenceStore(std::filesystem::path file);

    bool HasKey(const std::string& key) const;
    /// The value, or `fallback` when the key is absent.
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    /// Sets the value and writes the file atomically (temporary file flushed to disk, rename, folder
    /// flushed); a value the file already holds is not written again.
    void SetString(const std::string& key, const std::string& value);
    /// Sets every value and writes the file once, unless the file already holds them all.
    void SetStrings(const std::map<std::string, std::string>& values);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    /// Writes now; SetString already does, this is for callers that batch.
    bool Save() const;

    const std::filesystem::path& File() const { return file_; }

    /// The value of `key` in `file`, read without changing anything (a copy of the game that must not
    /// write); nullopt when the file, the key or a readable store is missing.
    static std::optional<std::string> Peek(const std::filesystem::path& file, const std::string& key);

    /// The process-wide store the game uses; set by the program at start-up.
    static PreferenceStore& Instance();
    static void SetInstance(PreferenceStore* store);

private:
    std::filesystem::path file_;
    std::map<std::string, std::string> values_;
    mutable bool lastSaveFailed_ = false;
    mutable bool inFile_ = false; // the file holds `values_` (read from it, or written)
};

} // namespace vz
