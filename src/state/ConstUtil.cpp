/*
 * Reads the product values from a JSON file and falls back to the built-in ones member by member.
 * LoadProductConfig starts with a default ProductConfig and lets ReadMember replace what the file
 * supplies, so a bad or absent file still yields a usable result. Product keeps one loaded copy
 * for the whole run.
 */
#include "state/ConstUtil.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace ConstUtil::Game {

namespace {

// Leaves the target alone unless the member is a string: a number or null keeps the default, while
// an empty string does replace it.
void ReadMember(const nlohmann::json& doc, const char* name, std::string& target,
                const std::filesystem::path& file) {
    auto it = doc.find(name);
    if (it != doc.end() && it->is_string()) {
        target = it->get<std::string>();
    } else {
        vz::Log::Warn("{}: member \"{}\" missing or not a string; using the built-in value", file.string(),
                      name);
    }
}

} // namespace

ProductConfig LoadProductConfig(const std::filesystem::path& file) {
    ProductConfig config;
    std::ifstream in(file);
    if (!in) {
        vz::Log::Error("{}: product configuration not found; using built-in values", file.string());
        return config;
    }
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, which the next test catches.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        vz::Log::Error("{}: product configuration is not a JSON object; using built-in values",
                       file.string());
        return config;
    }
    ReadMember(doc, "appTitle", config.appTitle, file);
    ReadMember(doc, "appTitleCH", config.appTitleCH, file);
    ReadMember(doc, "productMail", config.productMail, file);
    ReadMember(doc, "appIosUrl", config.appIosUrl, file);
    ReadMember(doc, "appArdUrl", config.appArdUrl, file);
    ReadMember(doc, "appIosMarketUrl", config.appIosMarketUrl, file);
    ReadMember(doc, "appArdMarketUrl", config.appArdMarketUrl, file);
    ReadMember(doc, "bundleId", config.bundleId, file);
    ReadMember(doc, "projectPageUrl", config.projectPageUrl, file);
    ReadMember(doc, "webPageUrl", config.webPageUrl, file);
    ReadMember(doc, "playtimeService", config.playtimeService, file);
    ReadMember(doc, "ptkStoreCodeword", config.ptkStoreCodeword, file);
    return config;
}

const ProductConfig& Product() {
    // Initialised on the first call only, so the asset folder must be known by then, and later
    // edits to the file need a restart.
    static const ProductConfig config = LoadProductConfig(vz::Paths::AssetDir() / "config" / "product.json");
    return config;
}

} // namespace ConstUtil::Game
