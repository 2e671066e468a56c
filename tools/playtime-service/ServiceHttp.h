#pragma once
// One HTTP exchange as the routes see it, free of the server's transport.
#include <string>
#include <utility>
#include <vector>

struct ServiceRequest {
    std::string method; // "POST"
    std::string path;   // without the query
    std::string query;  // after "?", never read for personal data
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // as received, for routes that need more
};

struct ServiceResponse {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // added to the answer
    std::string outcome; // for the access log: what happened, without personal data
};
