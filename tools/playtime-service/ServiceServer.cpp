#include "ServiceServer.h"

#include <httplib.h>

ServiceServer::ServiceServer(FcmHandler& handler, LogSink log) : handler_(handler), log_(std::move(log)) {}

ServiceServer::~ServiceServer() = default;

bool ServiceServer::Configure(const std::string& certFile, const std::string& keyFile, std::string& error) {
    server_ = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    if (!server_->is_valid()) {
        error = "the certificate " + certFile + " or the key " + keyFile + " cannot be used";
        return false;
    }
    // Answers are small: without this each one waits for the client's delayed acknowledgement.
    server_->set_tcp_nodelay(true);
    // Bodies up to four times the limit are read and refused with 400 (keeping the connection in
    // order); larger ones are cut off by the library, and its 413 becomes a 400 too.
    server_->set_payload_max_length(FcmHandler::MAX_BODY_BYTES * 4);
    server_->Post("/api/fcm/", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string type = req.get_header_value("Content-Type");
        if (req.body.size() > FcmHandler::MAX_BODY_BYTES) {
            res.status = 400;
            res.set_content("the request is too large\n", "text/plain");
            log_("bad request: the request is too large");
            return;
        }
        if (type.rfind("application/x-www-form-urlencoded", 0) != 0 || !req.has_param("params")) {
            res.status = 400;
            res.set_content("a form with the field params is expected\n", "text/plain");
            log_("bad request: not a form with params");
            return;
        }
        const FcmOutcome outcome = handler_.Handle(req.get_param_value("params"));
        res.status = outcome.status;
        res.set_content(outcome.body, outcome.status == 200 ? "text/plain; charset=utf-8" : "text/plain");
        log_(outcome.logLine);
    });
    if (!allowedOrigin_.empty()) {
        // Only the configured page may read answers; a form post needs no preflight, one is answered anyway.
        server_->set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (req.get_header_value("Origin") == allowedOrigin_) {
                res.set_header("Access-Control-Allow-Origin", allowedOrigin_);
            }
            res.set_header("Vary", "Origin");
        });
        server_->Options("/api/fcm/", [this](const httplib::Request& req, httplib::Response& res) {
            if (req.get_header_value("Origin") == allowedOrigin_) {
                res.set_header("Access-Control-Allow-Methods", "POST");
                res.set_header("Access-Control-Allow-Headers", "Content-Type");
                res.set_header("Access-Control-Max-Age", "600");
            }
            res.status = 204;
        });
    }
    server_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.status == 413) {
            res.status = 400;
        }
        if (res.body.empty()) {
            res.set_content("bad request\n", "text/plain");
        }
    });
    return true;
}

int ServiceServer::Bind(const std::string& host, int port) {
    if (!server_) {
        return -1;
    }
    if (port == 0) {
        return server_->bind_to_any_port(host);
    }
    return server_->bind_to_port(host, port) ? port : -1;
}

void ServiceServer::Listen() {
    server_->listen_after_bind();
}

void ServiceServer::Stop() {
    if (server_) {
        server_->stop();
    }
}

bool ServiceServer::IsRunning() const {
    return server_ && server_->is_running();
}
