// What the page (and its tests) may ask the program: the state dump of the headless runs.
#include "engine/core/StateDump.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>

extern "C" EMSCRIPTEN_KEEPALIVE char* vz_page_dump_state() {
    const std::string text =
        vz::StateDump::Collect().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out; // the page frees it
}
