/*
 * Reads the authored JSON Lines files into one Scenario, collecting problems as it goes so that a
 * single run can report many of them. LoadScenario reads the object names and map entrances, then
 * finds the section files, sorts them by number and passes each to ReadSection. All of them go
 * through ReadLines, which hands one parsed line at a time to a callback. The callback wraps it in
 * a Line, whose accessors throw RowError for a bad member; ReadLines catches that, adds file and
 * line, and continues. A row is appended only after its members were read, so a failing one leaves
 * nothing behind.
 */
#include "scenario/ScenarioSource.h"

#include "scenario/EventTypes.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace scenario {

namespace {

using nlohmann::json;

// The number of a file named section-<digits>.jsonl, as written; empty for any other name.
std::string SectionDigits(const std::string& name) {
    constexpr std::string_view prefix = "section-", suffix = ".jsonl";
    // The length test also rejects a name without digits: "section-.jsonl" has exactly 8 + 6
    // characters. For "section-10000.jsonl" the part cut out below is 19 - 8 - 6 = 5 characters
    // long.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
        return {};
    }
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    const bool allDigits =
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    return allDigits ? digits : std::string();
}

// Thrown for one faulty row and caught in ReadLines, which supplies the file and line, so the
// message needs to name only the member or value.
struct RowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One JSON line, with the checks every reader needs: known keys, required keys, types.
class Line {
public:
    // Rejects unknown keys first, so a misspelled optional key is reported instead of silently
    // taking its default. The object keeps a reference to doc, which must outlive it; within a
    // ReadLines callback it does.
    Line(const json& doc, std::set<std::string> allowed) : doc_(doc) {
        for (const auto& [key, value] : doc.items()) {
            if (!allowed.count(key)) {
                throw RowError("unknown member \"" + key + "\"");
            }
        }
    }
    bool Has(const char* key) const { return doc_.contains(key); }
    int Int(const char* key) const {
        if (!Has(key)) {
            throw RowError(std::string("missing member \"") + key + "\"");
        }
        return IntOf(key);
    }
    // The fallback covers only an absent member; one that is present with the wrong type still
    // throws.
    int Int(const char* key, int fallback) const { return Has(key) ? IntOf(key) : fallback; }
    std::string Text(const char* key, const std::string& fallback = {}) const {
        if (!Has(key)) {
            return fallback;
        }
        if (!doc_[key].is_string()) {
            throw RowError(std::string("member \"") + key + "\" must be a text");
        }
        return doc_[key].get<std::string>();
    }
    bool Bool(const char* key) const {
        if (!Has(key)) {
            return false;
        }
        if (!doc_[key].is_boolean()) {
            throw RowError(std::string("member \"") + key + "\" must be true or false");
        }
        return doc_[key].get<bool>();
    }
    // Call only after Has: indexing a const json object with an absent key is undefined behaviour.
    // The other accessors test for the key for the same reason.
    const json& Raw(const char* key) const { return doc_[key]; }

private:
    int IntOf(const char* key) const {
        const json& v = doc_[key];
        if (!v.is_number_integer()) {
            throw RowError(std::string("member \"") + key + "\" must be an integer");
        }
        // Read into 64 bits before the range test, so 3000000000 is reported rather than cut down
        // to a wrong int.
        long long n = v.get<long long>();
        if (n < INT32_MIN || n > INT32_MAX) {
            throw RowError(std::string("member \"") + key + "\" is out of range");
        }
        return static_cast<int>(n);
    }
    const json& doc_;
};

// Calls `row` for every non-empty, non-comment line of `file`; a missing file is fine when optional.
void ReadLines(const std::filesystem::path& file, bool required, std::vector<std::string>& errors,
               const std::function<void(const json&, const SourceLocation&)>& row) {
    std::ifstream in(file);
    if (!in) {
        if (required) {
            errors.push_back(file.string() + ":0: file not found");
        }
        return;
    }
    std::string text;
    SourceLocation at{file.string(), 0};
    while (std::getline(in, text)) {
        // Counted before the blank and comment test, so skipped lines still advance the number and
        // messages match the line an editor shows.
        ++at.line;
        // The carriage return is in the set so that an empty line in a file with Windows line
        // endings is skipped too.
        auto first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#') {
            continue;
        }
        // The false argument makes a syntax error yield a discarded value instead of an exception;
        // the handler below catches only RowError.
        json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            errors.push_back(at.Text() + ": not a JSON object on one line");
            continue;
        }
        try {
            row(doc, at);
        } catch (const RowError& e) {
            errors.push_back(at.Text() + ": " + e.what());
        }
    }
}

// Accepts a name or its number, so "bed" and 3 give the same code. Both ways end in 0 to 4 or
// throw.
int ObjTypeOf(const Line& line) {
    static const std::map<std::string, int> names = {
        {"character", 0}, {"still", 1}, {"blocked", 2}, {"bed", 3}, {"remove", 4}};
    if (!line.Has("objType")) {
        throw RowError("missing member \"objType\"");
    }
    const json& v = line.Raw("objType");
    if (v.is_string()) {
        auto it = names.find(v.get<std::string>());
        if (it == names.end()) {
            throw RowError("unknown objType \"" + v.get<std::string>() +
                           "\" (character, still, blocked, bed, remove)");
        }
        return it->second;
    }
    int code = line.Int("objType");
    if (code < 0 || code > 4) {
        throw RowError("objType must be 0 to 4");
    }
    return code;
}

// A name must be known to EventTypeCode, while a number is taken as it stands.
int EventTypeOf(const Line& line) {
    if (!line.Has("eventType")) {
        throw RowError("missing member \"eventType\"");
    }
    const json& v = line.Raw("eventType");
    if (v.is_string()) {
        auto code = EventTypeCode(v.get<std::string>());
        if (!code) {
            throw RowError("unknown eventType \"" + v.get<std::string>() + "\"");
        }
        return *code;
    }
    return line.Int("eventType");
}

void ReadSection(const std::filesystem::path& file, int section, Scenario& out,
                 std::vector<std::string>& errors) {
    // Rows of one event are numbered in the order they are written, unless an orderId is given.
    std::map<std::pair<int, int>, int> nextOrder;
    ReadLines(file, true, errors, [&](const json& doc, const SourceLocation& at) {
        if (doc.contains("eventId")) {
            Line line(doc, {"eventId", "mapId", "orderId", "eventType", "eventCommand", "mainText",
                            "eventCommandCH", "mainTextCH"});
            EventRow r;
            r.at = at;
            r.gameSection = section;
            r.eventId = line.Int("eventId");
            r.mapId = line.Int("mapId", 0);
            r.eventType = EventTypeOf(line);
            // Counter for this pair of eventId and mapId within the file, starting at 0. An
            // explicit orderId moves it: rows with none, 10 and none become 0, 10 and 11. It is a
            // reference, so the assignment below updates the map.
            int& next = nextOrder[{r.eventId, r.mapId}];
            r.orderId = line.Int("orderId", next);
            next = r.orderId + 1;
            r.eventCommand = line.Text("eventCommand");
            r.mainText = line.Text("mainText");
            // The Japanese version stands in for an absent Chinese one, so the flags below are the
            // sole record of what was written; CheckTexts depends on them.
            r.eventCommandCH = line.Text("eventCommandCH", r.eventCommand);
            r.mainTextCH = line.Text("mainTextCH", r.mainText);
            r.hasMainText = line.Has("mainText");
            r.hasCommandCH = line.Has("eventCommandCH");
            r.hasMainTextCH = line.Has("mainTextCH");
            out.events.push_back(std::move(r));
        } else if (doc.contains("objId")) {
            Line line(doc, {"objId", "mapId", "posX", "posY", "objType", "objNameId", "rotate", "hasEvent",
                            "aiType", "moveX", "moveY", "delPoint"});
            MapObjRow r;
            r.at = at;
            r.gameSection = section;
            r.objId = line.Int("objId");
            r.objType = ObjTypeOf(line);
            // A removal row needs only objId and objType; position and name are required for the
            // other types.
            bool removal = r.objType == 4;
            r.mapId = line.Int("mapId", 0);
            r.posX = removal ? line.Int("posX", 0) : line.Int("posX");
            r.posY = removal ? line.Int("posY", 0) : line.Int("posY");
            r.objNameId = removal ? line.Int("objNameId", 0) : line.Int("objNameId");
            r.rotate = line.Int("rotate", 0);
            if (r.rotate < 0 || r.rotate > 3) {
                throw RowError("rotate must be 0 to 3 (use \"hasEvent\": true for an object with an event)");
            }
            // The stored value packs two facts: 0 to 3 is the rotation, and 4 is added for an
            // object with an event, so rotate 2 with hasEvent becomes 6. The range test must come
            // first, or the sum itself would be rejected.
            if (line.Bool("hasEvent")) {
                r.rotate += 4;
            }
            r.aiType = line.Int("aiType", 0);
            r.moveX = line.Int("moveX", 0);
            r.moveY = line.Int("moveY", 0);
            r.delPoint = line.Int("delPoint", NEVER_REMOVED);
            out.objects.push_back(std::move(r));
        } else {
            throw RowError("a row needs \"eventId\" (an event command) or \"objId\" (a map object)");
        }
    });
}

} // namespace

// Returns whatever could be read even when problems were found, so a caller has to look at errors
// to know whether the result is complete.
Scenario LoadScenario(const std::filesystem::path& dir, std::vector<std::string>& errors) {
    Scenario out;
    ReadLines(dir / "ObjName.jsonl", true, errors, [&](const json& doc, const SourceLocation& at) {
        Line line(doc, {"objNameId", "fileName", "chrName"});
        out.objNames.push_back({at, line.Int("objNameId"), line.Text("fileName"), line.Text("chrName")});
    });
    ReadLines(dir / "MapMoveEvent.jsonl", true, errors, [&](const json& doc, const SourceLocation& at) {
        Line line(doc, {"entranceId", "mapId", "posX", "posY", "rotate"});
        // An absent rotate is stored as -1, which keeps it distinct from an authored 0.
        out.mapMoves.push_back({at, line.Int("entranceId"), line.Int("mapId"), line.Int("posX"),
                                line.Int("posY"), line.Int("rotate", -1)});
    });

    std::vector<std::pair<int, std::filesystem::path>> sections;
    std::error_code ec;
    // With an error code given, a folder that cannot be opened yields an empty iteration instead
    // of an exception, and the message follows after the loop.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "sections", ec)) {
        const std::string name = entry.path().filename().string();
        if (const std::string digits = SectionDigits(name); !digits.empty()) {
            int number = 0;
            // The name is known to hold only digits by now, so a failure here means a number too
            // large for int.
            auto [end, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
            if (fault != std::errc() || end != digits.data() + digits.size()) {
                errors.push_back(entry.path().string() + ":0: section number " + digits + " is out of range");
                continue;
            }
            sections.emplace_back(number, entry.path());
        } else if (entry.path().extension() == ".jsonl") {
            // Reported because the rows of a misnamed file would otherwise be left out unnoticed;
            // files with other extensions are ignored.
            errors.push_back(entry.path().string() + ":0: section files are named section-<number>.jsonl");
        }
    }
    if (ec) {
        errors.push_back((dir / "sections").string() + ":0: folder not readable: " + ec.message());
    }
    // Makes the row order independent of the order in which the folder lists its files, and puts
    // equal numbers side by side for the duplicate test below.
    std::sort(sections.begin(), sections.end());
    for (size_t i = 1; i < sections.size(); ++i) {
        // Compares numbers, not names: section-7.jsonl and section-007.jsonl are both section 7.
        // The clash is reported, but both files are still read.
        if (sections[i].first == sections[i - 1].first) {
            errors.push_back(sections[i].second.string() + ":0: section " +
                             std::to_string(sections[i].first) + " is also in " +
                             sections[i - 1].second.string());
        }
    }
    for (const auto& [section, file] : sections) {
        ReadSection(file, section, out, errors);
    }
    return out;
}

} // namespace scenario
