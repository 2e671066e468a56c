/*
 * Replaces files by writing a temporary neighbour, flushing it and renaming it over the target.
 * WriteFileAtomically and CopyFileAtomically differ in the fill step they hand to ReplaceFile,
 * which owns the temporary file and removes it when a later step fails. Messages are built from
 * errno, so Fail has to run before the cleanup calls, which may change it.
 */
#include "engine/platform/AtomicFile.h"

#include "engine/platform/BrowserStorage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vz {
namespace {

bool Fail(std::string* error, const std::string& what) {
    if (error) {
        *error = what + ": " + std::strerror(errno);
    }
    return false;
}

// write may take only a part: of 100 bytes, 60 written leave 40 for the next round. Empty content
// succeeds at once.
bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Writes the temporary file through `fill`, flushes it, renames it over `file` and flushes the folder.
template <typename Fill> bool ReplaceFile(const std::filesystem::path& file, std::string* error, Fill fill) {
    const auto dir = file.parent_path();
    std::error_code ec;
    if (!dir.empty()) {
        // The error code is not examined here; a folder that could not be made shows as a failed
        // open below.
        std::filesystem::create_directories(dir, ec);
    }
    const auto tmp = TemporaryFileFor(file);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Fail(error, "cannot create " + tmp.string());
    }
    // The data must be on disk before the rename, or a crash could leave the new name on
    // incomplete content.
    if (!fill(fd) || ::fsync(fd) != 0) {
        Fail(error, "cannot write " + tmp.string());
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    // close can still report a failed write, so the old file is replaced only after it succeeds.
    if (::close(fd) != 0) {
        Fail(error, "cannot write " + tmp.string());
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        Fail(error, "cannot replace " + file.string());
        ::unlink(tmp.c_str());
        return false;
    }
    SyncDirectory(dir);
    return true;
}

} // namespace

// The rename itself reaches the disk only with the folder's entry.
void SyncDirectory(const std::filesystem::path& dir) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    BrowserStorage::Persist(); // a page's folder is durable once in IndexedDB
}

std::filesystem::path TemporaryFileFor(const std::filesystem::path& file) {
    std::filesystem::path tmp = file;
    // Appended, not swapped for the extension: save.json gives save.json.tmp. It stays in the same
    // folder because rename cannot cross file systems.
    tmp += ".tmp";
    return tmp;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, std::string* error) {
    return ReplaceFile(file, error, [&](int fd) { return WriteAll(fd, content); });
}

bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target,
                        std::string* error) {
    // Opened first, so an unreadable source leaves the target and its folder untouched.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return Fail(error, "cannot read " + source.string());
    }
    bool readFailed = false;
    const bool ok = ReplaceFile(target, error, [&](int out) {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t got = ::read(in, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                readFailed = true;
                return false;
            }
            if (got == 0) {
                return true;
            }
            if (!WriteAll(out, std::string_view(buffer, static_cast<std::size_t>(got)))) {
                return false;
            }
        }
    });
    ::close(in);
    // ReplaceFile names the temporary file for a failed fill; when the read failed, the message
    // names the source instead.
    if (!ok && readFailed && error) {
        *error = "cannot read " + source.string();
    }
    return ok;
}

} // namespace vz
