/*
 * Serves HTTPS on one io_context that several threads run. The order of calls is Configure, Bind,
 * then Listen, which blocks until Stop has let the connections end. Accept creates a Session per
 * connection, and the session goes from handshake to reading, routing and writing, then reads
 * again or closes. A session is kept alive only by the handlers of its pending operations; Impl
 * knows it by raw pointer and by the count in open. Stop sets stopping, which sessions check
 * before each new read, and WaitForTheLast ends the loop when the count reaches zero or the grace
 * time is over.
 */
#include "ServiceServer.h"

#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <nlohmann/json.hpp>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

class Session;

// Uses gmtime_r, which fills a caller's buffer, because several threads stamp log entries at once.
// 42 ms past a second is printed as ".042Z".
std::string UtcStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

} // namespace

// The state shared by the accept loop, the sessions and Stop. The mutex guards sessions only; the
// counters and flags are atomic. Log takes no lock, so with more than one thread the sink has to
// cope with concurrent calls.
struct ServiceServer::Impl {
    Impl(const ServiceRoutes& r, LogSink l, ServiceLimits lim)
        : routes(r), log(std::move(l)), limits(lim), tls(asio::ssl::context::tls_server), acceptor(io),
          grace(io) {}

    void Accept();
    void Log(const nlohmann::ordered_json& entry) {
        if (log) {
            log(entry.dump());
        }
    }
    // Called from the session's destructor. Taking the mutex here means that whoever walks the set
    // under the same mutex finds no pointer to freed memory: the destructor waits until the walk
    // is over.
    void Forget(Session* session) {
        std::lock_guard lock(mutex);
        sessions.erase(session);
        --open;
    }
    /// After Stop: until the last connection is done or the grace time is over.
    void WaitForTheLast() {
        // Returning without a new timer leaves the loop without work, and run() then returns on
        // every thread.
        if (open.load() == 0) {
            return;
        }
        if (std::chrono::steady_clock::now() >= graceEnd) {
            io.stop(); // requests that do not finish in time are not waited for
            return;
        }
        grace.expires_after(std::chrono::milliseconds(20));
        grace.async_wait([this](beast::error_code ec) {
            if (!ec) {
                WaitForTheLast();
            }
        });
    }

    // Held by reference: the routes must outlive the server.
    const ServiceRoutes& routes;
    LogSink log;
    ServiceLimits limits;
    // Declared before the loop so that connections still queued in it when it is destroyed can forget
    // themselves.
    std::mutex mutex;
    // These pointers do not keep a session alive. To use one outside the mutex, first turn it into
    // a shared_ptr through weak_from_this().lock(), which yields null once destruction has begun.
    std::set<Session*> sessions;
    std::atomic<int> open{0};
    asio::ssl::context tls;
    asio::io_context io;
    tcp::acceptor acceptor;
    asio::steady_timer grace; // how long Stop waits for requests in flight
    std::chrono::steady_clock::time_point graceEnd{};
    std::atomic<bool> running{false};
    std::atomic<bool> stopping{false};
};

namespace {

// One client connection. Each asynchronous operation captures a shared_ptr to the session, so it
// is destroyed, and counted off in Forget, when a handler ends without starting another operation.
// Its handlers run on the strand chosen in Accept, one at a time, which is why the members need no
// lock.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, ServiceServer::Impl& server)
        : server_(server), stream_(std::move(socket), server.tls) {}

    // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
    // object.
    void Start() {
        {
            std::lock_guard lock(server_.mutex);
            server_.sessions.insert(this);
        }
        beast::get_lowest_layer(stream_).expires_after(server_.limits.handshakeTimeout);
        stream_.async_handshake(asio::ssl::stream_base::server,
                                [self = shared_from_this()](beast::error_code ec) { self->OnHandshake(ec); });
    }
    ~Session() { server_.Forget(this); }

    /// From Stop: a connection waiting for a request is closed; one in a request finishes it first.
    /// With `always`, it is closed whatever it does (the grace time is over).
    void CloseIfIdle(bool always = false) {
        // Posted to the session's own strand because the caller is on another one, while waiting_,
        // parser_ and buffer_ belong to this one. Idle means that a read is pending and no byte of
        // a next request has arrived. parser_ is looked at only while waiting_ is true, when it
        // surely exists. Closing the socket makes the pending read fail, and OnRead then ends the
        // session.
        asio::post(stream_.get_executor(), [self = shared_from_this(), always] {
            if (always || (self->waiting_ && !self->parser_->got_some() && self->buffer_.size() == 0)) {
                beast::error_code ignored;
                beast::get_lowest_layer(self->stream_).socket().close(ignored);
            }
        });
    }

private:
    void OnHandshake(beast::error_code ec) {
        if (ec) {
            Cut(ec == beast::error::timeout ? "handshake timeout" : "handshake failed");
            return;
        }
        Read(server_.limits.requestTimeout);
    }

    void Read(std::chrono::milliseconds deadline) {
        // Catches sessions that were in a handshake or an answer when Stop came and so were not
        // closed as idle.
        if (server_.stopping) {
            Close();
            return;
        }
        // A parser takes one message only, so each request gets a new one. buffer_ is kept, since
        // it may already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(8 * 1024);
        // Bodies up to four times the protocol's limit are read and refused with 400; larger ones end
        // the connection.
        parser_->body_limit(FcmHandler::MAX_BODY_BYTES * 4);
        waiting_ = true;
        // Set once for the whole read, so the deadline covers header and body together; a client
        // sending byte by byte does not extend it. On a kept-alive connection it includes the wait
        // for the first byte.
        beast::get_lowest_layer(stream_).expires_after(deadline);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        waiting_ = false;
        // The client left or Stop closed the socket: an ordinary end, which gets no log entry.
        if (ec == http::error::end_of_stream || ec == asio::ssl::error::stream_truncated ||
            ec == asio::error::operation_aborted || ec == asio::error::connection_reset) {
            Close();
            return;
        }
        // requests_ counts answered requests, so zero means that the client never completed its
        // first one.
        if (ec == beast::error::timeout) {
            Cut(requests_ == 0 ? "request timeout" : "idle timeout");
            return;
        }
        if (ec && ec.category() == asio::error::get_ssl_category()) {
            Cut("TLS error");
            return;
        }
        // Measures routing and building the answer, without the time spent on reading or writing.
        const auto began = std::chrono::steady_clock::now();
        ServiceResponse answer;
        std::string method;
        std::string path = "-";
        bool keepAlive = false;
        if (ec) {
            // What is left here are errors such as a malformed or oversized message. The client
            // still gets an answer, but keepAlive stays false because the place where a next
            // request would start is unknown.
            answer.status = 400;
            answer.body = "bad request\n";
            answer.outcome = "bad request: " + ec.message();
        } else {
            const auto& message = parser_->get();
            ServiceRequest request;
            request.method = std::string(message.method_string());
            const std::string target(message.target());
            // "/healthz?x=1" gives the path "/healthz" and the query "x=1". Routes compare the
            // bare path, and the log entry shows no query.
            const size_t question = target.find('?');
            request.path = target.substr(0, question);
            request.query = question == std::string::npos ? "" : target.substr(question + 1);
            request.contentType = std::string(message[http::field::content_type]);
            request.body = message.body();
            for (const auto& field : message) {
                request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
            }
            // Runs on the loop's thread, so a slow handler occupies one of the pool's threads
            // until it returns.
            answer = server_.routes.Handle(request);
            method = request.method;
            path = request.path;
            keepAlive = message.keep_alive();
        }
        ++requests_;
        // Once stopping, the answer in flight announces that the connection will close.
        keepAlive = keepAlive && !server_.stopping;
        // 11 stands for HTTP/1.1. The response is a member because async_write uses it until the
        // write is complete.
        response_.emplace(static_cast<http::status>(answer.status), 11);
        response_->set(http::field::server, "virizavo-playtime-service");
        response_->set(http::field::content_type, answer.contentType);
        for (const auto& [name, value] : answer.headers) {
            // set replaces a field of the same name, so a route's header wins over the ones above,
            // and of two equal names the last remains.
            response_->set(name, value);
        }
        response_->body() = std::move(answer.body);
        response_->keep_alive(keepAlive);
        // Derives Content-Length from the body, so it has to follow the assignment of the body.
        response_->prepare_payload();
        nlohmann::ordered_json entry{
            {"time", UtcStamp()},
            {"method", method},
            {"path", path},
            {"status", answer.status},
            {"ms",
             std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count()},
            {"outcome", answer.outcome}};
        // Logged before the write: a failed write adds a second entry, from Cut.
        server_.Log(entry);
        beast::get_lowest_layer(stream_).expires_after(server_.limits.writeTimeout);
        http::async_write(stream_, *response_,
                          [self = shared_from_this(), keepAlive](beast::error_code wec, size_t) {
                              if (wec) {
                                  self->Cut(wec == beast::error::timeout ? "write timeout" : "write failed");
                              } else if (keepAlive) {
                                  // The next read starts only after the write is done, so requests
                                  // sent ahead are answered one by one in order.
                                  self->Read(self->server_.limits.idleTimeout);
                              } else {
                                  self->Close();
                              }
                          });
    }

    // Ends the connection without a TLS goodbye, for peers that failed or ran out of time. While
    // stopping, cuts are expected and not logged.
    void Cut(const char* why) {
        if (!server_.stopping) {
            server_.Log({{"time", UtcStamp()}, {"event", "connection cut"}, {"reason", why}});
        }
        beast::error_code ignored;
        beast::get_lowest_layer(stream_).socket().close(ignored);
    }

    void Close() {
        // The peer gets one second for the TLS closing exchange; the socket is closed afterwards
        // whatever the result.
        beast::get_lowest_layer(stream_).expires_after(std::chrono::seconds(1));
        stream_.async_shutdown([self = shared_from_this()](beast::error_code) {
            beast::error_code ignored;
            beast::get_lowest_layer(self->stream_).socket().close(ignored);
        });
    }

    ServiceServer::Impl& server_;
    beast::ssl_stream<beast::tcp_stream> stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::string_body>> response_;
    bool waiting_ = false;
    int requests_ = 0;
};

} // namespace

// Keeps one accept pending at a time, each handler starting the next. The new socket is bound to a
// fresh strand, which the session's handlers inherit.
void ServiceServer::Impl::Accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            // When Stop has closed the acceptor, the pending accept fails and the chain ends here.
            if (!stopping && acceptor.is_open()) {
                Accept(); // e.g. out of file descriptors for a moment
            }
            return;
        }
        // The count grows only in this chain, so it cannot pass the limit: with 4096 allowed and
        // open, the next client is closed before any handshake.
        if (open.load() >= limits.maxConnections) {
            Log({{"time", UtcStamp()}, {"event", "connection refused"}, {"reason", "connection limit"}});
            beast::error_code ignored;
            socket.close(ignored);
        } else {
            // Counted before the session exists, since its destructor takes the count down again.
            ++open;
            socket.set_option(tcp::no_delay(true));
            std::make_shared<Session>(std::move(socket), *this)->Start();
        }
        Accept();
    });
}

ServiceServer::ServiceServer(const ServiceRoutes& routes, LogSink log, ServiceLimits limits)
    : impl_(std::make_unique<Impl>(routes, std::move(log), limits)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
ServiceServer::~ServiceServer() = default;

bool ServiceServer::Configure(const std::string& certFile, const std::string& keyFile, std::string& error) {
    beast::error_code ec;
    // Leaves TLS 1.2 and newer.
    impl_->tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                           asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                           asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
    impl_->tls.use_certificate_chain_file(certFile, ec);
    // The key is loaded only if the certificate was, so that its result does not overwrite the
    // first error.
    if (!ec) {
        impl_->tls.use_private_key_file(keyFile, asio::ssl::context::pem, ec);
    }
    if (ec) {
        error = "the certificate " + certFile + " or the key " + keyFile + " cannot be used";
        return false;
    }
    return true;
}

int ServiceServer::Bind(const std::string& host, int port) {
    beast::error_code ec;
    // Takes numeric addresses only, no name lookup; "localhost" is the one name translated.
    const auto address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
    if (ec) {
        return -1;
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    tcp::acceptor& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        // Must precede bind. It lets a restarted service take its port while old connections are
        // still in TIME_WAIT.
        acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    }
    if (!ec) {
        acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        // From here on the kernel queues clients, though none is answered before Listen.
        acceptor.listen(impl_->limits.listenBacklog, ec);
    }
    if (ec) {
        acceptor.close(ec);
        return -1;
    }
    // Asks the socket, because for port 0 the system chose the number.
    return acceptor.local_endpoint().port();
}

void ServiceServer::Listen() {
    if (!impl_->acceptor.is_open()) {
        return;
    }
    // An accept has to be pending before run(), which returns at once when there is no work.
    impl_->Accept();
    int threads = impl_->limits.threads;
    if (threads <= 0) {
        // hardware_concurrency may report 0, which becomes 1; 16 cores become 8.
        threads = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    }
    impl_->running = true;
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is the first of the pool: 8 threads means 7 new ones.
    for (int i = 1; i < threads; ++i) {
        pool.emplace_back([this] { impl_->io.run(); });
    }
    impl_->io.run();
    for (auto& t : pool) {
        t.join();
    }
    // Stopped at the end of the grace time: close what is left and let it end here, while the server
    // it refers to still exists.
    for (int round = 0; impl_->open.load() > 0 && round < 50; ++round) {
        // A stopped io_context runs nothing until it is restarted. At most 50 rounds of 20 ms
        // follow, about a second.
        impl_->io.restart();
        std::vector<std::shared_ptr<Session>> left;
        {
            std::lock_guard lock(impl_->mutex);
            for (Session* session : impl_->sessions) {
                if (auto owned = session->weak_from_this().lock()) {
                    left.push_back(std::move(owned));
                }
            }
        }
        for (auto& session : left) {
            session->CloseIfIdle(true);
        }
        // Released outside the mutex: the last reference runs the destructor, whose Forget locks
        // the same mutex and would deadlock. It also lets the sessions end during run_for.
        left.clear();
        impl_->io.run_for(std::chrono::milliseconds(20));
    }
    impl_->running = false;
}

void ServiceServer::Stop() {
    Impl& impl = *impl_;
    // Only the first call does the work; later ones return at once.
    if (impl.stopping.exchange(true)) {
        return;
    }
    asio::post(impl.io, [&impl] {
        beast::error_code ignored;
        impl.acceptor.close(ignored);
        std::vector<std::shared_ptr<Session>> live;
        {
            std::lock_guard lock(impl.mutex);
            for (Session* s : impl.sessions) {
                if (auto owned = s->weak_from_this().lock()) {
                    live.push_back(std::move(owned));
                }
            }
        }
        for (auto& s : live) {
            s->CloseIfIdle();
        }
    });
    asio::post(impl.io, [&impl] {
        // The grace time counts from when this handler runs, not from the call to Stop.
        impl.graceEnd = std::chrono::steady_clock::now() + impl.limits.shutdownGrace;
        impl.WaitForTheLast();
    });
}

bool ServiceServer::IsRunning() const {
    return impl_->running;
}

int ServiceServer::OpenConnections() const {
    return impl_->open.load();
}
