// The play-time kit's store file: any bytes give a store (an empty one with the damaged file kept), and
// what the store then writes it reads back.
#include "engine/core/Log.h"
#include "playtime/SharedPreferences.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vz::Log::SetLevel(vz::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vz-fuzz-ptk-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / SharedPreferences::FILE_NAME;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    SharedPreferences::SetSaveFilePath(file);
    SharedPreferences::DropCache();

    const std::string token = SharedPreferences::GetString("token");
    SharedPreferences::GetInt("age", 0);
    SharedPreferences::SetString("probe", token);
    SharedPreferences::Save();
    SharedPreferences::DropCache();
    if (SharedPreferences::GetString("probe") != token) {
        std::abort(); // what the store wrote, it must read back
    }
    return 0;
}
