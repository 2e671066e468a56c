#pragma once
// Runs the built game (VZ_PROGRAM) headless as a child process, its output thrown away, optionally with
// the write-counting shim preloaded (VZ_WRITE_KILL).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace durability {

struct Outcome {
    bool killed = false; // by SIGKILL
    int code = -1;       // the exit code of a run that ended by itself
};

struct Shim {
    bool preload = false;
    long killAt = 0;                 // kill just before this write (0: never)
    std::filesystem::path countFile; // receives the number of writes of a run that ends by itself
};

/// Starts the game on `data` with the script and `args`; returns its process id.
inline pid_t StartGame(const std::filesystem::path& data, const std::filesystem::path& script,
                       const std::vector<std::string>& args, const Shim& shim = {}) {
    std::vector<std::string> argv = {
        VZ_PROGRAM,   "--headless", "--width",     "1280",
        "--height",   "720",        "--asset-dir", std::string(VZ_BINARY_DIR) + "/assets",
        "--data-dir", data.string()};
    if (!script.empty()) {
        argv.insert(argv.end(), {"--script", script.string()});
    }
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (shim.preload) {
        ::setenv("LD_PRELOAD", VZ_WRITE_KILL, 1);
        ::setenv("VZ_KILL_DIR", data.c_str(), 1);
        // A sanitized game takes the shim before its runtime.
        ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
        if (shim.killAt > 0) {
            ::setenv("VZ_KILL_AT_WRITE", std::to_string(shim.killAt).c_str(), 1);
        }
        if (!shim.countFile.empty()) {
            ::setenv("VZ_WRITE_COUNT_FILE", shim.countFile.c_str(), 1);
        }
    }
    std::vector<char*> raw;
    for (auto& a : argv) {
        raw.push_back(a.data());
    }
    raw.push_back(nullptr);
    ::execv(VZ_PROGRAM, raw.data());
    ::_exit(127);
}

inline Outcome WaitForGame(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome outcome;
    outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

inline Outcome PlayGame(const std::filesystem::path& data, const std::filesystem::path& script,
                        const std::vector<std::string>& args, const Shim& shim = {}) {
    return WaitForGame(StartGame(data, script, args, shim));
}

} // namespace durability
