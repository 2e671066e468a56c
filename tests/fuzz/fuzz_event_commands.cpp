// Event rows as the scenario holds them, one per line: "code|command text|main text". They are built
// into an event by the command table and run on the real main scene for a while, with a touch every
// half second; bad command texts end the loading of their event, and nothing may crash.
#include "FuzzGame.h"

#include "events/CommandText.h"
#include "events/EventCommandTable.h"
#include "events/EventManager.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int FUZZ_EVENT_KEY = 777777;
constexpr int MAX_ROWS = 64;

struct Row {
    int code = 0;
    EventCommandRow row;
};

std::vector<Row> ReadRows(const std::string& text) {
    std::vector<Row> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line) && rows.size() < MAX_ROWS) {
        const auto first = line.find('|');
        const auto second = first == std::string::npos ? std::string::npos : line.find('|', first + 1);
        if (second == std::string::npos) {
            continue;
        }
        Row r;
        const auto [ptr, ec] = std::from_chars(line.data(), line.data() + first, r.code);
        if (ec != std::errc{} || !EventCommandTable::Known(r.code)) {
            continue;
        }
        r.row.key = FUZZ_EVENT_KEY;
        r.row.order = static_cast<int>(rows.size());
        r.row.command = line.substr(first + 1, second - first - 1);
        r.row.mainText = line.substr(second + 1);
        rows.push_back(std::move(r));
    }
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Game();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The text helpers on their own, on every field: a value or their own failure, nothing else.
    for (const auto& field : CommandText::Split(text)) {
        for (auto read : {+[](const std::string& f) { (void)CommandText::ToInt(f); },
                          +[](const std::string& f) { (void)CommandText::ToFloat(f); }}) {
            try {
                read(field);
            } catch (const CommandTextError&) {
            }
        }
    }
    const std::vector<Row> rows = ReadRows(text);
    if (rows.empty()) {
        return 0;
    }
    fuzz::FuzzGame& game = fuzz::Game();
    if (!game.engine.scenes().LoadScene("Main")) {
        return 0;
    }
    game.engine.Step(1.0 / 60);
    if (EventManager* events = EventManager::Instance()) {
        events->CreateEventNodeClass(FUZZ_EVENT_KEY, static_cast<int>(rows.size()));
        for (const Row& r : rows) {
            try {
                EventCommandTable::Build(*events, r.code, r.row);
            } catch (const std::exception&) {
                break; // as the loader does: the event's loading stops at a row that does not read
            }
        }
        events->ExecuteNewEventNode(FUZZ_EVENT_KEY);
    }
    for (int step = 0; step < 200; ++step) {
        game.engine.Step(0.1);
        if (step % 5 == 4) {
            if (EventManager* events = EventManager::Instance()) {
                events->RouteTouchToEvent();
            }
        }
    }
    game.Reset();
    return 0;
}
