#pragma once
// Build constants and the product configuration (assets/config/product.json).
#include <filesystem>
#include <string>

#include "state/BuildVersion.h"

namespace ConstUtil::Game {

inline constexpr const char* APP_VER = VIRIZAVO_VERSION;
inline constexpr const char* DB_NAME = "Virizavo.db";
inline constexpr const char* ORIGIN_DB_NAME = "OriginVirizavo.db";

/// Product values that differ per release; read once from the asset folder.
struct ProductConfig {
    std::string appTitle = "Virizavo";
    std::string appTitleCH = "维里扎沃";
    std::string productMail = "mailto:support@virizavo.example.com";
    std::string appIosUrl;
    std::string appArdUrl;
    std::string appIosMarketUrl;
    std::string appArdMarketUrl;
    std::string bundleId;
    /// The page the title's web entry shows (the phone build's host activity chose it there).
    std::string projectPageUrl;
    /// The page of the title's second web entry.
    std::string webPageUrl;
    /// The play-time kit's registration service (HTTPS, path /api/fcm/).
    std::string playtimeService;
    /// The 32-character codeword that scrambles the kit's store.
    std::string ptkStoreCodeword;
};

/// Reads a product file; members that are missing keep the built-in values (logged).
ProductConfig LoadProductConfig(const std::filesystem::path& file);
/// The product configuration of the running program, loaded on first use from the asset folder.
const ProductConfig& Product();

inline const std::string& APP_TITLE() {
    return Product().appTitle;
}
inline const std::string& APP_IOS_URL() {
    return Product().appIosUrl;
}
inline const std::string& APP_ARD_URL() {
    return Product().appArdUrl;
}
inline const std::string& APP_IOS_MARKET_URL() {
    return Product().appIosMarketUrl;
}
inline const std::string& APP_ARD_MARKET_URL() {
    return Product().appArdMarketUrl;
}
inline const std::string& APP_TITLE_CH() {
    return Product().appTitleCH;
}
inline const std::string& PRODUCT_MAIL() {
    return Product().productMail;
}

} // namespace ConstUtil::Game
