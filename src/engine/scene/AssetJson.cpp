/*
 * Parses with a callback that throws once nesting passes the limit, so too deep a document stops
 * partway instead of being built in full.
 */
#include "engine/scene/AssetJson.h"

#include "engine/core/Log.h"

namespace vz {

namespace {

struct TooDeep {};

} // namespace

std::optional<nlohmann::json> ParseAssetJson(const std::string& text, const std::string& file) {
    try {
        return nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > ASSET_JSON_MAX_DEPTH) {
                throw TooDeep{};
            }
            // True keeps the parsed value; false would drop it from the document.
            return true;
        });
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error("{}: not valid JSON: {}", file, e.what());
    } catch (const TooDeep&) {
        Log::Error("{}: nested deeper than {} levels; not read", file, ASSET_JSON_MAX_DEPTH);
    }
    return std::nullopt;
}

} // namespace vz
