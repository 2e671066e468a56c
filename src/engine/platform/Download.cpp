#include "engine/platform/Download.h"

#include "engine/core/Log.h"
#include "engine/platform/CurlSupport.h"

#include <curl/curl.h>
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

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::size_t WriteToFile(char* data, std::size_t size, std::size_t count, void* userData) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(userData)) * size;
}

// A unique name in the target's folder, so the final rename stays on one file system.
std::pair<std::unique_ptr<std::FILE, FileCloser>, fs::path> CreateTemporaryBeside(const fs::path& target) {
    std::string pattern = target.string() + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return {std::unique_ptr<std::FILE, FileCloser>(), fs::path()};
    }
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

bool IsUrl(const std::string& location) {
    const auto separator = location.find("://");
    if (separator == std::string::npos) {
        return false;
    }
    std::string scheme = location.substr(0, separator);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "file";
}

DownloadResult DownloadToFile(const std::string& url, const fs::path& target, long timeoutSeconds) {
    const std::string shownUrl = detail::UrlForLog(url);
    if (!IsUrl(url)) {
        Log::Warn("download: {} is not an http, https or file URL", shownUrl);
        return Failure(0, "unsupported URL");
    }
    detail::EnsureCurlInitialised();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        return Failure(0, "libcurl could not start");
    }
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
    }
    auto [file, tmp] = CreateTemporaryBeside(target);
    if (!file) {
        Log::Error("download: cannot create a temporary file beside {}", target.string());
        return Failure(0, "cannot write " + target.string());
    }

    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server must never send us to a local file.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, file.get());

    const CURLcode code = curl_easy_perform(handle);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);

    DownloadResult result;
    result.status = status;
    if (code != CURLE_OK) {
        result.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    } else if (status >= 400) {
        result.error = "HTTP status " + std::to_string(status);
    } else if (std::fflush(file.get()) != 0 || ::fsync(::fileno(file.get())) != 0) {
        result.error = "cannot write " + target.string();
    }
    file.reset();
    if (result.error.empty()) {
        fs::rename(tmp, target, ec);
        if (ec) {
            result.error = "cannot replace " + target.string() + ": " + ec.message();
        }
    }
    if (!result.error.empty()) {
        fs::remove(tmp, ec);
        Log::Warn("download: {} failed: {}", shownUrl, result.error);
        return result;
    }
    result.ok = true;
    Log::Info("download: {} -> {}", shownUrl, target.string());
    return result;
}

} // namespace vz
