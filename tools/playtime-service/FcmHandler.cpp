/*
 * Turns one received form field into an answer: Handle decodes Base64 and JSON, checks the fields
 * and passes control to Register or Login by the "state" text. Both end in the same chain from
 * birth date to age, from age to user type, and from type to restriction, and wrap their JSON with
 * Answer. Malformed requests give 400, storage or key trouble gives 500, and a refused person or
 * token is an ordinary 200 answer with "isok" false. The handler keeps only references, so
 * configuration, keys, store and clock must outlive it.
 */
#include "FcmHandler.h"

#include <cstdio>

#include <nlohmann/json.hpp>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include "engine/platform/Base64.h"
#include "playtime/IdentityRules.h"

namespace {

// Exclusive: at 20:59 the window still counts as left, at 21:00 it is over.
constexpr int CHINA_WINDOW_END_HOUR = 21;

// The reason goes to the client and into the log, so it has to be a fixed text that repeats
// nothing from the request.
FcmOutcome BadRequest(const std::string& why) {
    return {400, why + "\n", "bad request: " + why};
}

// The limits are exclusive and tested upwards: 7 gives 1, 8 gives 2, 16 gives 3 and 18 gives 4.
// Callers treat 4 as adult and skip MinorRestriction for it.
int UserTypeByAge(int age) {
    return age == 0 ? 0 : age < 8 ? 1 : age < 16 ? 2 : age < 18 ? 3 : 4;
}

// Sixteen random bytes become 32 hexadecimal digits, the length Login insists on; change both
// together. An empty result means the random source failed, and Register checks for it.
std::string NewToken() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        return {};
    }
    static const char* digits = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        token += digits[b >> 4];
        token += digits[b & 15];
    }
    return token;
}

} // namespace

// A Friday at 20:30 gives 2, the same Friday at 21:00 gives 1, and a Tuesday gives 1 at any hour
// unless it is listed as a holiday.
int FcmHandler::MinorRestriction() const {
    const CivilTime now = clock_.LocalNow();
    // Holidays are compared as text, so the zero padding must match the entries: 2026-10-01, not
    // 2026-10-1.
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", now.year, now.month, now.day);
    const bool playDay =
        now.weekday == 5 || now.weekday == 6 || now.weekday == 0 || config_.holidays.count(day) > 0;
    // The window (20:00 to 21:00) is still ahead or running.
    const bool windowLeft = now.hour < CHINA_WINDOW_END_HOUR;
    return playDay && windowLeft ? 2 : 1;
}

// The age is counted anew from the stored date, so a player reaches the next user type on a
// birthday without registering again.
std::optional<int> FcmHandler::AgeOf(const std::string& sealedBirthDate) const {
    const auto birthDate = keys_.Unseal(sealedBirthDate);
    IdentityRules::BirthDate birth{};
    if (!birthDate ||
        std::sscanf(birthDate->c_str(), "%d-%d-%d", &birth.year, &birth.month, &birth.day) != 3) {
        return std::nullopt;
    }
    const CivilTime now = clock_.LocalNow();
    return IdentityRules::AgeOn(birth, now.year, now.month, now.day);
}

FcmOutcome FcmHandler::Answer(std::string json, std::string logLine) const {
    return {200, vz::Base64::Encode(json), std::move(logLine)};
}

FcmOutcome FcmHandler::Handle(const std::string& params) {
    if (params.size() > MAX_BODY_BYTES) {
        return BadRequest("the request is too large");
    }
    // The size was checked before this, on the encoded text: 16384 characters decode to at most
    // 12288 bytes.
    const auto json = vz::Base64::Decode(params);
    if (!json) {
        return BadRequest("params is not Base64");
    }
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // check turns into a 400 together with arrays and bare values.
    const auto doc = nlohmann::json::parse(*json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        return BadRequest("params is not a JSON object");
    }
    // A missing member and one of another type both give nullopt, so get<std::string> is reached
    // only for a string and cannot throw a type error.
    auto text = [&doc](const char* name) -> std::optional<std::string> {
        const auto it = doc.find(name);
        if (it == doc.end() || !it->is_string()) {
            return std::nullopt;
        }
        return it->get<std::string>();
    };
    const auto state = text("state");
    if (!state || !text("bundleId")) {
        return BadRequest("state and bundleId must be texts");
    }
    if (*state == "register") {
        const auto cardNo = text("cardNo");
        const auto realName = text("realName");
        if (!cardNo || !realName) {
            return BadRequest("register needs cardNo and realName texts");
        }
        return Register(*cardNo, *realName);
    }
    if (*state == "login") {
        const auto token = text("token");
        if (!token) {
            return BadRequest("login needs a token text");
        }
        return Login(*token);
    }
    return BadRequest("unknown state");
}

FcmOutcome FcmHandler::Register(const std::string& cardNo, const std::string& realName) {
    nlohmann::ordered_json answer;
    const std::string name = IdentityRules::Trim(realName);
    const std::string id = IdentityRules::Trim(cardNo);
    const auto birth = IdentityRules::BirthDateOf(id);
    // Stays -1 when the ID number yields no birth date, and is then refused like a date in the
    // future.
    int age = -1;
    if (birth) {
        const CivilTime now = clock_.LocalNow();
        age = IdentityRules::AgeOn(*birth, now.year, now.month, now.day);
    }
    // The whole field is the ID number: characters after it would make another person of the same one.
    if (!IdentityRules::IsValidRealName(name) || id.size() != 18 || !IdentityRules::IsValidIdNumber(id) ||
        !birth || age < 0 || age > 150) {
        answer = {{"isok", false}, {"msg", "身份信息校验未通过，请检查姓名和证件号。"}};
        if (!config_.messages.empty()) {
            answer["Message"] = config_.messages;
        }
        return Answer(answer.dump(), "register: refused (name or ID number not valid)");
    }
    char birthText[16];
    std::snprintf(birthText, sizeof birthText, "%04d-%02d-%02d", birth->year, birth->month, birth->day);
    // The token is made before it is known whether the person exists. For a known ID hash the
    // store hands back the earlier token and this one is dropped.
    const std::string newToken = NewToken();
    const std::string sealed = keys_.Seal(birthText);
    // A failed token or seal skips the store and shares the 500 path below, so no row is written
    // with an empty value.
    const auto stored = newToken.empty() || sealed.empty()
                            ? std::nullopt
                            : store_.InsertOrFind(newToken, keys_.IdHash(id), sealed);
    if (!stored) {
        return {500, "storage failure\n", "register: the database refused the new user"};
    }
    const std::string token = *stored;
    // Getting our own token back proves that the row is new. The match rests on the ID number
    // alone, as the name is not passed to the store.
    const std::string outcome = token == newToken ? "register: new person" : "register: returning person";
    const int type = UserTypeByAge(age);
    answer = {{"isok", true},
              {"accountType", type},
              {"token", token},
              {"age", age},
              {"restrictType", type >= 4 ? 0 : MinorRestriction()},
              {"saveTimeStamp", clock_.NowSeconds()}};
    if (!config_.messages.empty()) {
        answer["Message"] = config_.messages;
    }
    return Answer(answer.dump(), outcome + " (user type " + std::to_string(type) + ")");
}

FcmOutcome FcmHandler::Login(const std::string& token) {
    nlohmann::ordered_json answer;
    // Text of another length cannot be a token from NewToken, so it is answered without a query.
    const auto user = token.size() == 32 ? store_.FindByToken(token) : std::nullopt;
    if (!user) {
        answer = {{"isok", false}, {"saveTimeStamp", clock_.NowSeconds()}};
        return Answer(answer.dump(), "login: unknown token");
    }
    const auto knownAge = AgeOf(user->sealedBirthDate);
    if (!knownAge) {
        return {500, "storage failure\n", "login: the stored birth date cannot be read (another key?)"};
    }
    const int age = *knownAge;
    const int type = UserTypeByAge(age);
    const int restriction = type >= 4 ? 0 : MinorRestriction();
    // Same members as the registration answer except the token, which the client has just sent.
    answer = {{"isok", true},
              {"accountType", type},
              {"age", age},
              {"restrictType", restriction},
              {"saveTimeStamp", clock_.NowSeconds()}};
    if (!config_.messages.empty()) {
        answer["Message"] = config_.messages;
    }
    return Answer(answer.dump(), "login: user type " + std::to_string(type) + ", restriction " +
                                     std::to_string(restriction));
}
