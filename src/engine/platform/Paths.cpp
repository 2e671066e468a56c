#include "engine/platform/Paths.h"

#include "engine/platform/Download.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace vz::Paths {
namespace {

std::mutex pathsMutex;
fs::path assetDir;
fs::path dataDir;

fs::path ExecutablePath() {
    std::error_code ec;
    if (auto self = fs::read_symlink("/proc/self/exe", ec); !ec) {
        return self;
    }
    // Without procfs, SDL knows the program's folder; the file name itself does not matter here.
    if (char* base = SDL_GetBasePath()) {
        fs::path dir = base;
        SDL_free(base);
        return dir / "virizavo";
    }
    return fs::current_path(ec) / "virizavo";
}

constexpr const char* APP_FOLDER = "Virizavo";

// Quietly: the start-up checks the folder and tells the player once (WriteProblem).
void EnsureDirectory(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
    }
}

} // namespace

const fs::path& AssetDir() {
    std::lock_guard lock(pathsMutex);
    if (assetDir.empty()) {
        const fs::path exe = ExecutablePath();
        assetDir = FindAssetDir(exe);
        if (assetDir.empty()) {
            assetDir = exe.parent_path() / "assets";
            Log::Error("paths: no asset folder beside {}; expected {} (use --asset-dir)", exe.string(),
                       assetDir.string());
        }
    }
    return assetDir;
}

const fs::path& DataDir() {
    std::lock_guard lock(pathsMutex);
    if (dataDir.empty()) {
        dataDir = DefaultDataDir();
    }
    // The folder may have been removed while the program runs; writers expect it to exist.
    if (!dataDir.empty()) {
        EnsureDirectory(dataDir);
    }
    return dataDir;
}

void SetAssetDir(const fs::path& dir) {
    std::lock_guard lock(pathsMutex);
    std::error_code ec;
    // A package that can only be downloaded names its assets by URL.
    const bool url = IsUrl(dir.string());
    if (!dir.empty() && !url && !fs::is_directory(dir, ec)) {
        Log::Warn("paths: asset folder {} does not exist", dir.string());
    }
    assetDir = dir.empty() ? fs::path() : (url ? dir : fs::absolute(dir, ec));
}

void SetDataDir(const fs::path& dir) {
    std::lock_guard lock(pathsMutex);
    std::error_code ec;
    dataDir = dir.empty() ? fs::path() : fs::absolute(dir, ec);
    if (!dataDir.empty()) {
        EnsureDirectory(dataDir);
    }
}

fs::path FindAssetDir(const fs::path& executable) {
    const fs::path exeDir = executable.parent_path();
    const fs::path candidates[] = {exeDir / "assets", exeDir / ".." / "share" / "virizavo" / "assets"};
    for (const auto& candidate : candidates) {
        std::error_code ec;
        if (fs::is_directory(candidate, ec)) {
            return fs::weakly_canonical(candidate, ec);
        }
    }
    return {};
}

fs::path DefaultDataDir() {
#ifdef __linux__
    // The XDG rule: an absolute XDG_DATA_HOME, else an absolute HOME's .local/share. Empty or relative
    // values are ignored (SDL would put the saves at the file-system root or under the working folder).
    const auto absolute = [](const char* name) {
        const char* value = std::getenv(name);
        return value && fs::path(value).is_absolute() ? fs::path(value) : fs::path();
    };
    fs::path base = absolute("XDG_DATA_HOME");
    if (base.empty()) {
        if (const fs::path home = absolute("HOME"); !home.empty()) {
            base = home / ".local" / "share";
        }
    }
    if (base.empty()) {
        return {};
    }
    const fs::path dir = base / APP_FOLDER / APP_FOLDER;
    EnsureDirectory(dir);
    return dir;
#else
    // SDL_GetPrefPath works without SDL_Init and creates the folder.
    if (char* pref = SDL_GetPrefPath(APP_FOLDER, APP_FOLDER)) {
        fs::path dir = pref;
        SDL_free(pref);
        return dir.has_filename() ? dir : dir.parent_path();
    }
    Log::Warn("paths: no user data folder ({})", SDL_GetError());
    return {};
#endif
}

std::string WriteProblem(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec) && !fs::create_directories(dir, ec)) {
        return "it cannot be created: " + (ec ? ec.message() : std::string("not a folder"));
    }
    // Only a real write shows a read-only mount, a full disk or a missing permission.
    std::string probe = (dir / ".write-test-XXXXXX").string();
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        return std::string("it cannot be written: ") + std::strerror(errno);
    }
    const bool written = ::write(fd, "ok", 2) == 2 && ::fsync(fd) == 0;
    const int writeErrno = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return written ? std::string() : std::string("it cannot be written: ") + std::strerror(writeErrno);
}

} // namespace vz::Paths
