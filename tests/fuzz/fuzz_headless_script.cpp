// Headless input scripts: any text parses into commands or one error naming its line.
#include "engine/core/Log.h"
#include "engine/headless/HeadlessScript.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vz::Log::SetLevel(vz::Log::Level::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const vz::ScriptParseResult result = vz::ParseHeadlessScript(text, "fuzz.txt");
    if (!result.error.empty() && result.error.rfind("fuzz.txt:", 0) != 0) {
        std::abort(); // every error names the script and the line
    }
    // Positions reach the game's cell arithmetic: they must be screen-sized numbers.
    for (const auto& c : result.commands) {
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || std::fabs(c.x) > 1e5f || std::fabs(c.y) > 1e5f) {
            std::abort();
        }
    }
    return 0;
}
