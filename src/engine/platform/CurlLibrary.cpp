/*
 * Loads libcurl with dlopen, fills a table of function pointers and starts the library, keeping
 * one result per file name. The lock is held through lookup and opening, so threads that ask at
 * the same moment share a single attempt. A failure is kept as well: later callers get the stored
 * reason without another try.
 */
#include "engine/platform/CurlLibrary.h"

#include "engine/core/Log.h"

#include <dlfcn.h>

#include <map>
#include <memory>
#include <mutex>

namespace vz::detail {
namespace {

// The outcome of one attempt: the table is for use only when ok is true, otherwise error says why.
struct Opened {
    CurlLibrary functions;
    bool ok = false;
    std::string error;
};

// These live to the very end, never destroyed: the static HTTP client may still call into the library
// from its own destructor, which runs after theirs would.
std::mutex& Lock() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

std::string& LibraryFile() {
    static auto* file = new std::string(CURL_LIBRARY_FILE);
    return *file;
}

std::unique_ptr<Opened> Open(const std::string& file) {
    auto opened = std::make_unique<Opened>();
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror may return null, in which case the file name stands in for the reason.
        const char* why = ::dlerror();
        opened->error = "libcurl is not available (" + std::string(why ? why : file) + ")";
        return opened;
    }
    std::string missing;
// Each pointer takes its type from the curl header's declaration. Only the first missing name is
// kept for the message.
#define VZ_CURL_LOOK_UP(name)                                                                                \
    opened->functions.name = reinterpret_cast<decltype(&curl_##name)>(::dlsym(handle, "curl_" #name));       \
    if (!opened->functions.name && missing.empty()) {                                                        \
        missing = "curl_" #name;                                                                             \
    }
    VZ_CURL_FUNCTIONS(VZ_CURL_LOOK_UP)
#undef VZ_CURL_LOOK_UP
    if (!missing.empty()) {
        ::dlclose(handle);
        opened->error = "libcurl is not usable (" + file + " lacks " + missing + ")";
        return opened;
    }
    if (const CURLcode code = opened->functions.global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        opened->error = "libcurl could not start (code " + std::to_string(static_cast<int>(code)) + ")";
        return opened;
    }
    // Never cleaned up: requests may still end in static destructors, and the process exit frees it.
    opened->ok = true;
    return opened;
}

} // namespace

const CurlLibrary* Curl(std::string* error) {
    static auto* opened = new std::map<std::string, std::unique_ptr<Opened>>;
    std::lock_guard lock(Lock());
    // Indexing creates an empty slot for a name not tried before. Entries of other names stay,
    // which is why a change of file leaves earlier pointers valid.
    auto& entry = (*opened)[LibraryFile()];
    if (!entry) {
        entry = Open(LibraryFile());
        if (!entry->ok) {
            Log::Error("{}: HTTP requests and downloads fail", entry->error);
        }
    }
    if (!entry->ok) {
        if (error) {
            *error = entry->error;
        }
        return nullptr;
    }
    // The table sits behind a unique_ptr, so its address holds as the map grows, and callers use
    // it without the lock.
    return &entry->functions;
}

void SetCurlLibraryFile(std::string file) {
    std::lock_guard lock(Lock());
    LibraryFile() = std::move(file);
}

} // namespace vz::detail
