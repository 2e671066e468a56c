// The preference store's file and the two records in it: any file gives a store (or an empty one and a
// kept copy), any record text gives a record, and a record read back from its own text is unchanged.
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PreferenceStore.h"
#include "state/DataManager.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::filesystem::path Folder() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vz-fuzz-prefs-" + std::to_string(::getpid()));
    return dir;
}

template <typename Record> void CheckRecord(const std::string& key, const std::string& text) {
    const Record record = DataManager::ParseObject<Record>(key, text);
    const Record again = Record::FromJson(nlohmann::json::parse(record.ToJson().dump()));
    if (!(again == record)) {
        std::abort(); // what the game writes, it must read back unchanged
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vz::Log::SetLevel(vz::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = Folder();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "prefs.json";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    vz::PreferenceStore store(file);
    vz::PreferenceStore::SetInstance(&store);
    // A key the file does not hold is read from the same bytes, as a store written by hand could hold them.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto value = [&](const std::string& key) {
        return store.HasKey(key) ? store.GetString(key) : text;
    };
    CheckRecord<SaveData>(DataManager::SAVE_DATA_KEY, value(DataManager::SAVE_DATA_KEY));
    CheckRecord<SaveDataOnDLC>(DataManager::SAVE_DATA_ON_DLC_KEY, value(DataManager::SAVE_DATA_ON_DLC_KEY));
    vz::PreferenceStore::SetInstance(nullptr);
    return 0;
}
