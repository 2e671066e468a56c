#pragma once
// The record of talk pages the player has read, across saves and runs: what skipping may pass over
// unless the player's settings let it skip everything. A page is known by a 64-bit hash of its text
// in the language it was shown in; looking one up takes constant time.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unordered_set>

class ReadPages {
public:
    static std::uint64_t KeyOf(std::string_view page);

    bool Contains(std::string_view page) const { return keys_.contains(KeyOf(page)); }
    /// True when the page was new.
    bool Mark(std::string_view page);
    std::size_t Size() const { return keys_.size(); }
    bool Dirty() const { return dirty_; }

    /// The record of the data folder (`read-pages.dat`), read on first use.
    static ReadPages& Current();
    static std::filesystem::path File();
    /// A missing file is an empty record; a damaged one is logged and read as far as it is whole.
    static ReadPages Load(const std::filesystem::path& file);
    /// Replaces the file atomically when something was marked since the last save.
    bool SaveIfDirty(const std::filesystem::path& file = File());
    /// Forgets the loaded record (tests, another data folder).
    static void Reset();

private:
    std::unordered_set<std::uint64_t> keys_;
    bool dirty_ = false;
};
