#pragma once
// What the game may ask about the device: language, region, model and system. Each can be overridden
// (tests, the --lang option).
#include "engine/platform/LocaleTag.h"

#include <optional>
#include <string>

namespace vz::DeviceInfo {

/// The device's written language: "ja", "en", "zh-Hans", "zh-Hant", ...; "en" when nothing is known.
std::string Language();
/// The device's region code ("CN", "JP", ...); empty when unknown.
std::string Region();
/// True when the device language is Chinese, simplified or traditional.
bool IsChineseLanguage();
/// Maker and model of the machine, e.g. "LENOVO 20XW"; the processor architecture when unknown.
std::string DeviceModel();
/// Name and version of the operating system, e.g. "Debian GNU/Linux 12 (bookworm); Linux 6.1.0".
std::string OperatingSystem();

/// The system's preferred locale: SDL's preferred locales, then LC_ALL, LC_MESSAGES and LANG.
std::optional<LocaleTag> SystemLocale();

/// Replaces the system locale with `locale` ("zh_CN", "ja-JP"); an empty text removes the override.
/// Returns false (and keeps the previous state) when `locale` cannot be read.
bool SetLanguageOverride(const std::string& locale);
/// Replaces the region; an empty text removes the override.
void SetRegionOverride(const std::string& region);
void SetDeviceModelOverride(const std::string& model);
void SetOperatingSystemOverride(const std::string& system);
/// Removes every override.
void ClearOverrides();

} // namespace vz::DeviceInfo
