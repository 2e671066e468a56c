/*
 * Remembers pages as a set of 64-bit hashes and stores that set as a small binary file. Current
 * loads the record once, Mark adds to it and notes that it changed, and SaveIfDirty writes it out.
 * Nothing here saves by itself, so marks made since the last save are lost when Reset drops the
 * record or the process ends.
 */
#include "shell/ReadPages.h"

#include <optional>
#include <string>

#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"

namespace {
constexpr const char* kReadPagesFile = "read-pages.dat";
constexpr std::string_view kReadPagesMagic = "VZREAD1\n"; // then 8 bytes per page, little-endian

std::optional<ReadPages>& Loaded() {
    static std::optional<ReadPages> loaded;
    return loaded;
}
} // namespace

// The cast matters: where char is signed, bytes from 0x80 up, which Japanese and Chinese text is
// full of, would be sign-extended and give different keys. The keys are stored, so any change to
// this function makes the pages in existing files count as unread.
std::uint64_t ReadPages::KeyOf(std::string_view page) {
    std::uint64_t h = 14695981039346656037ull; // FNV-1a
    for (const char c : page) {
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return h;
}

bool ReadPages::Mark(std::string_view page) {
    const bool added = keys_.insert(KeyOf(page)).second;
    dirty_ = dirty_ || added;
    return added;
}

std::filesystem::path ReadPages::File() {
    return vz::Paths::DataDir() / kReadPagesFile;
}

ReadPages ReadPages::Load(const std::filesystem::path& file) {
    ReadPages pages;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return pages;
    }
    const std::optional<std::string> bytes = vz::ReadFileText(file);
    // A file shorter than the magic already fails the compare, so the subtraction cannot wrap
    // below zero.
    if (!bytes || bytes->compare(0, kReadPagesMagic.size(), kReadPagesMagic) != 0 || (bytes->size() - kReadPagesMagic.size()) % 8 != 0) {
        vz::Log::Warn("read pages: {} is damaged; pages read before count as unread", file.filename().string());
        // A wrong start means nothing can be used; an odd length only costs the tail. With 20
        // bytes after the magic, two keys are read and the last 4 bytes are dropped.
        if (!bytes || bytes->compare(0, kReadPagesMagic.size(), kReadPagesMagic) != 0) {
            return pages;
        }
    }
    for (std::size_t at = kReadPagesMagic.size(); at + 8 <= bytes->size(); at += 8) {
        std::uint64_t key = 0;
        // The lowest byte comes first in the file, so reading from the last byte down rebuilds the
        // key on any machine: 01 02 and six zeros give 0x0201.
        for (int i = 7; i >= 0; --i) {
            key = key << 8 | static_cast<unsigned char>((*bytes)[at + static_cast<std::size_t>(i)]);
        }
        // Inserted directly instead of through Mark, so a freshly loaded record is not dirty.
        pages.keys_.insert(key);
    }
    return pages;
}

bool ReadPages::SaveIfDirty(const std::filesystem::path& file) {
    if (!dirty_) {
        return true;
    }
    std::string bytes(kReadPagesMagic);
    bytes.reserve(kReadPagesMagic.size() + 8 * keys_.size());
    for (std::uint64_t key : keys_) {
        for (int i = 0; i < 8; ++i) {
            bytes.push_back(static_cast<char>(key >> (8 * i) & 0xff));
        }
    }
    std::string error;
    if (!vz::WriteFileAtomically(file, bytes, &error)) {
        vz::Log::Warn("read pages: cannot write {}: {}", file.string(), error);
        return false;
    }
    // Cleared only after a successful write, so a failed save is tried again at the next call.
    dirty_ = false;
    return true;
}

ReadPages& ReadPages::Current() {
    if (!Loaded()) {
        Loaded() = Load(File());
    }
    return *Loaded();
}

void ReadPages::Reset() {
    Loaded().reset();
}
