#pragma once
// Runs a cpp-httplib server on 127.0.0.1 (any free port) in a thread for the life of a test.
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

namespace vz::test {

class LocalServer {
public:
    /// Takes a configured server (routes set), binds it and starts answering.
    explicit LocalServer(std::unique_ptr<httplib::Server> server, std::string scheme = "http")
        : server_(std::move(server)), scheme_(std::move(scheme)) {
        // One request per connection, so that stopping never waits for an idle keep-alive.
        server_->set_keep_alive_max_count(1);
        port_ = server_->bind_to_any_port("127.0.0.1");
        // The socket listens from here on; early connections wait in its backlog.
        thread_ = std::thread([this] { server_->listen_after_bind(); });
    }
    ~LocalServer() {
        // stop() is ignored until the accept loop runs.
        while (!server_->is_running()) {
            std::this_thread::yield();
        }
        server_->stop();
        thread_.join();
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path) const {
        return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = -1;
    std::thread thread_;
};

} // namespace vz::test
