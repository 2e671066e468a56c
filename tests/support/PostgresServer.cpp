/*
 * Starts a private PostgreSQL server in the object's temporary folder and runs SQL on it, all
 * through shell commands whose output and exit code are collected in one place. The constructor
 * finds the binaries, creates the cluster and starts it, and stops at the first step that fails,
 * leaving the reason in why_. Only a complete start sets ok_, which also decides whether the
 * destructor has a server to stop.
 */
#include "support/PostgresServer.h"

#include <array>
#include <cstdio>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vz::test {

std::optional<std::filesystem::path> PostgresServer::BinDir() {
    std::error_code ec;
    std::optional<std::filesystem::path> newest;
    // With the error code overload a missing folder gives an empty loop, and so nullopt, instead
    // of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        const auto bin = entry.path() / "bin";
        if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl") &&
            (!newest || bin > *newest)) {
            newest = bin;
        }
    }
    return newest;
}

std::string PostgresServer::Run(const std::string& command, int& code) const {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) {
        out.append(buf.data(), n);
    }
    const int status = pclose(pipe);
    // A normal exit with 3 gives 3; death by a signal gives -1, so it can't pass for success.
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

PostgresServer::PostgresServer() {
    const auto bin = BinDir();
    if (!bin) {
        why_ = "no PostgreSQL server installed";
        return;
    }
    bin_ = *bin;
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        // The folder belongs to root at this point; without the new owner, initdb running as
        // nobody could not create data in it.
        if (!nobody || ::chown(dir_.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            why_ = "cannot hand the folder to the user nobody";
            return;
        }
        asUser_ = "runuser -u nobody -- ";
    }
    const std::string data = (dir_ / "data").string();
    int code = 0;
    std::string out = Run(asUser_ + (bin_ / "initdb").string() + " -D " + data +
                              " -A trust -U postgres -E UTF8 --no-sync --no-instructions",
                          code);
    if (code != 0) {
        why_ = "initdb failed: " + out;
        return;
    }
    // No TCP port: nothing to collide with other tests; the socket lives in the folder.
    out = Run(
        asUser_ + (bin_ / "pg_ctl").string() + " -D " + data + " -l " + (dir_ / "log").string() +
            " -w -t 30 -o \"-k " + dir_.path().string() +
            " -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c max_connections=200\" start",
        code);
    if (code != 0) {
        // The server writes its own messages to the -l file, so pg_ctl's output alone would lack
        // the cause.
        why_ = "pg_ctl start failed: " + out + ReadText(dir_ / "log");
        return;
    }
    ok_ = true;
}

PostgresServer::~PostgresServer() {
    // This body runs before dir_ is destroyed, and -w waits for the shutdown, so the folder is
    // removed after the server has ended.
    if (ok_) {
        int code = 0;
        Run(asUser_ + (bin_ / "pg_ctl").string() + " -D " + (dir_ / "data").string() +
                " -m immediate -w stop",
            code);
    }
}

std::string PostgresServer::Url() const {
    // A host that begins with a slash is taken by libpq as the socket's directory.
    return "postgresql:///postgres?host=" + dir_.path().string() + "&user=postgres";
}

bool PostgresServer::Sql(const std::string& sql, std::string* output) const {
    int code = 0;
    // No asUser_ is needed here: trust authentication lets any system user connect as postgres.
    const std::string out = Run((bin_ / "psql").string() + " -X -q -t -A -v ON_ERROR_STOP=1 -h " +
                                    dir_.path().string() + " -U postgres -d postgres -c \"" + sql + "\"",
                                code);
    if (output) {
        *output = out;
    }
    return code == 0;
}

} // namespace vz::test
