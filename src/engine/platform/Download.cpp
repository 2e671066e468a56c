/*
 * Fetches a URL into a temporary file beside the target and renames it into place only after the
 * whole body is on disk. The URL is checked before any request, and each redirect is checked again
 * before it is followed. Every failure after the temporary file exists leaves the loop or a later
 * step with result.error set, and one block at the end then removes that file. An existing target
 * is therefore untouched by a failed transfer.
 */
#include "engine/platform/Download.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/CurlLibrary.h"
#include "engine/platform/CurlSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace vz {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* userData) {
    // libcurl expects the number of bytes taken; a smaller number, as on a full disk, makes it end
    // the transfer with a write error.
    return std::fwrite(data, size, count, static_cast<std::FILE*>(userData)) * size;
}

// A unique name in the target's folder, so the final rename stays on one file system.
std::pair<std::unique_ptr<std::FILE, FileCloser>, fs::path> CreateTemporaryBeside(const fs::path& target) {
    std::string pattern = target.string() + ".XXXXXX";
    // mkstemp replaces the six X characters in place, so pattern then holds the real name.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return {std::unique_ptr<std::FILE, FileCloser>(), fs::path()};
    }
    // Once fdopen succeeds the stream owns the descriptor and fclose closes both; until then it
    // must be closed by hand.
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "wb"));
    if (!file) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return {std::unique_ptr<std::FILE, FileCloser>(), fs::path()};
    }
    return {std::move(file), fs::path(pattern)};
}

DownloadResult Failure(long status, std::string error) {
    DownloadResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

} // namespace

DownloadResult DownloadToFile(const std::string& url, const fs::path& target, long timeoutSeconds) {
    const std::string shownUrl = detail::UrlForLog(url);
    if (!IsUrl(url)) {
        Log::Warn("download: {} is not an http, https or file URL", shownUrl);
        return Failure(0, "unsupported URL");
    }
    std::string unavailable;
    // Opened before RefusalReason, whose parsing needs it, so that a missing library is reported
    // with its own reason.
    const detail::CurlLibrary* curl = detail::Curl(&unavailable);
    if (!curl) {
        Log::Warn("download: {} failed: {}", shownUrl, unavailable);
        return Failure(0, unavailable);
    }
    if (const std::string reason = detail::RefusalReason(url, true); !reason.empty()) {
        Log::Warn("download: {} refused: {}", shownUrl, reason);
        return Failure(0, reason);
    }
    const auto cleanup = [curl](CURL* handle) { curl->easy_cleanup(handle); };
    std::unique_ptr<CURL, decltype(cleanup)> easy(curl->easy_init(), cleanup);
    if (!easy) {
        return Failure(0, "libcurl could not start");
    }
    std::error_code ec;
    if (target.has_parent_path()) {
        // The error is not tested here: if the folder could not be made, creating the temporary
        // file fails next and is reported.
        fs::create_directories(target.parent_path(), ec);
    }
    auto [file, tmp] = CreateTemporaryBeside(target);
    if (!file) {
        Log::Error("download: cannot create a temporary file beside {}", target.string());
        return Failure(0, "cannot write " + target.string());
    }

    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = easy.get();
    curl->easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Redirects are followed here, hop by hop, so each target is checked before it is asked.
    curl->easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl->easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(handle, CURLOPT_TIMEOUT, timeoutSeconds);
    curl->easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl->easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl->easy_setopt(handle, CURLOPT_WRITEDATA, file.get());

    DownloadResult result;
    // Plain http stays allowed along the way only for a download that began on this machine.
    const bool startedLocal = detail::SchemeOf(url) == "http";
    std::string current = url;
    for (int redirects = 0;; ++redirects) {
        curl->easy_setopt(handle, CURLOPT_URL, current.c_str());
        const CURLcode code = curl->easy_perform(handle);
        long status = 0;
        curl->easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        result.status = status;
        if (code != CURLE_OK) {
            result.error = errorText[0] != '\0' ? errorText : curl->easy_strerror(code);
            break;
        }
        char* location = nullptr;
        // With automatic following off, libcurl gives the absolute address it would have gone to
        // next, or null when there is none.
        curl->easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location);
        if (status < 300 || status >= 400 || !location) {
            if (status >= 400) {
                result.error = "HTTP status " + std::to_string(status);
            }
            break;
        }
        // Copied because the string belongs to the handle and does not outlast the next transfer
        // on it.
        const std::string next = location;
        const std::string scheme = detail::SchemeOf(next);
        // redirects counts the hops already followed. With MAX_REDIRECTS at 5, the fifth redirect
        // is seen at 4 and followed; the sixth is seen at 5 and ends the download.
        if (redirects >= MAX_REDIRECTS) {
            result.error = "more than " + std::to_string(MAX_REDIRECTS) + " redirects";
        } else if (scheme != "https" && !(startedLocal && scheme == "http")) {
            result.error = "redirect to " + detail::UrlForLog(next) + " refused: redirects go to https only";
        } else if (const std::string reason = detail::RefusalReason(next, false); !reason.empty()) {
            result.error = "redirect to " + detail::UrlForLog(next) + " refused: " + reason;
        }
        if (!result.error.empty()) {
            break;
        }
        // The redirect's own body is not part of the file.
        if (std::fflush(file.get()) != 0 || ::ftruncate(::fileno(file.get()), 0) != 0) {
            result.error = "cannot write " + target.string();
            break;
        }
        // Truncating does not move the file position; without the rewind the next body would start
        // after a gap of zero bytes.
        std::rewind(file.get());
        current = next;
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (result.error.empty() && (std::fflush(file.get()) != 0 || ::fsync(::fileno(file.get())) != 0)) {
        result.error = "cannot write " + target.string();
    }
    file.reset();
    if (result.error.empty()) {
        // Both names are in one folder, so the rename replaces an existing target in a single
        // step.
        fs::rename(tmp, target, ec);
        if (ec) {
            result.error = "cannot replace " + target.string() + ": " + ec.message();
        } else {
            SyncDirectory(target.parent_path());
        }
    }
    if (!result.error.empty()) {
        // Also reached when the rename failed, with the temporary file still there.
        fs::remove(tmp, ec);
        Log::Warn("download: {} failed: {}", shownUrl, result.error);
        return result;
    }
    result.ok = true;
    Log::Info("download: {} -> {}", shownUrl, target.string());
    return result;
}

} // namespace vz
