#pragma once
// The protocol's two operations, from the decoded request to the answer object, independent of HTTP.
#include <optional>
#include <string>

#include "ServiceClock.h"
#include "ServiceConfig.h"
#include "ServiceKeys.h"
#include "UserStore.h"

struct FcmOutcome {
    int status = 200;    // 400 for a bad request
    std::string body;    // Base64 of the answer's JSON (status 200) or a short reason (400)
    std::string logLine; // what happened, without personal data
};

class FcmHandler {
public:
    static constexpr size_t MAX_BODY_BYTES = 16 * 1024;

    FcmHandler(const ServiceConfig& config, const ServiceKeys& keys, UserStore& store,
               const ServiceClock& clock)
        : config_(config), keys_(keys), store_(store), clock_(clock) {}

    /// `params` is the form field as received (Base64 of a JSON object).
    FcmOutcome Handle(const std::string& params);

    /// The restriction for a minor now: 2 on Friday to Sunday and holidays until the day's window has
    /// ended, 1 otherwise.
    int MinorRestriction() const;
    /// The database answers.
    bool Healthy() { return store_.Ping(); }

private:
    FcmOutcome Register(const std::string& cardNo, const std::string& realName);
    FcmOutcome Login(const std::string& token);
    FcmOutcome Answer(std::string json, std::string logLine) const;
    /// Age today from a sealed birth date; nullopt when it cannot be read.
    std::optional<int> AgeOf(const std::string& sealedBirthDate) const;

    const ServiceConfig& config_;
    const ServiceKeys& keys_;
    UserStore& store_;
    const ServiceClock& clock_;
};
