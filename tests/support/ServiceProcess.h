#pragma once
// The stand-in registration service as a program in the background, for tests and benchmarks: its port
// comes from its first line of output; SIGTERM stops it at the end.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace vz::test {

class ServiceProcess {
public:
    /// `args` after the program's path; "--listen 127.0.0.1:0" is added. Output and log go to
    /// `name`.out and `name`.log in `dir`.
    ServiceProcess(const std::string& program, std::vector<std::string> args, const TempDir& dir,
                   const std::string& name) {
        log_ = dir / (name + ".log");
        const std::string out = (dir / (name + ".out")).string();
        args.insert(args.begin(), {program, "--listen", "127.0.0.1:0"});
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        for (int i = 0; i < 500 && port_ == 0 && pid_ > 0; ++i) {
            usleep(10000);
            const std::string line = ReadText(out);
            if (auto at = line.find("127.0.0.1:"); at != std::string::npos) {
                port_ = std::atoi(line.c_str() + at + 10);
            }
        }
    }
    ~ServiceProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    int Port() const { return port_; }
    std::string Log() const { return ReadText(log_); }
    /// Resident memory of the process in KiB (-1 when unknown).
    long RssKiB() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("VmRSS:", 0) == 0) {
                return std::atol(line.c_str() + 6);
            }
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::filesystem::path log_;
};

} // namespace vz::test
