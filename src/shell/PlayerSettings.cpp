/*
 * Keeps one set of preferences for the whole process, converts it to and from JSON, and hands it
 * to the talk window and the audio groups. Current loads the set on first use through Load and
 * FromJson, which end in Clamp, so loaded values start in range. Code that changes the set through
 * the reference from Current has to call Clamp, Apply and Save itself, in that order, because none
 * of them follows from a change alone. Apply works on the shared set, not on a PlayerSettings of
 * the caller's.
 */
#include "shell/PlayerSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "dialogue/TalkManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "state/CurrentState.h"

namespace {
constexpr const char* kFileName = "settings.json";

// Assigns only when the member exists and has the right JSON type, so one bad member costs only
// its own default. Integers are limited to 0 to 1000 while still 64 bits wide: 5000000000 becomes
// 1000 instead of wrapping when narrowed. The float case takes whole numbers too, so 1 is as good
// as 1.0.
template <typename T> void Read(const nlohmann::json& j, const char* key, T& value) {
    auto it = j.find(key);
    if (it == j.end()) {
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) {
            value = it->get<bool>();
        }
    } else if constexpr (std::is_same_v<T, int>) {
        if (it->is_number_integer()) {
            value = static_cast<int>(std::clamp<std::int64_t>(it->get<std::int64_t>(), 0, 1000));
        }
    } else if (it->is_number()) {
        value = it->get<T>();
    }
}
} // namespace

void PlayerSettings::Clamp() {
    textSpeed = std::clamp(textSpeed, MIN_SPEED, MAX_SPEED);
    autoSpeed = std::clamp(autoSpeed, MIN_SPEED, MAX_SPEED);
    musicVolume = std::clamp(musicVolume, 0.0f, 1.0f);
    effectVolume = std::clamp(effectVolume, 0.0f, 1.0f);
    // Between the sizes offered, the nearest smaller one.
    int size = TEXT_SIZES[0];
    // Needs TEXT_SIZES in ascending order, as the last entry that fits wins: 140 passes 100 and
    // 125 but not 150 and becomes 125. A size below 100 passes none and keeps the first.
    for (int offered : TEXT_SIZES) {
        if (textSize >= offered) {
            size = offered;
        }
    }
    textSize = size;
}

// The member names have to match those in FromJson; a new setting needs a line in both, or it is
// lost between runs.
std::string PlayerSettings::ToJson() const {
    nlohmann::json j = {
        {"textSpeed", textSpeed}, {"musicVolume", musicVolume},   {"effectVolume", effectVolume},
        {"autoSpeed", autoSpeed}, {"instantText", instantText},   {"skipUnread", skipUnread},
        {"textSize", textSize},   {"highContrast", highContrast}, {"selfVoicing", selfVoicing}};
    return j.dump(2) + "\n";
}

PlayerSettings PlayerSettings::FromJson(const std::string& text) {
    PlayerSettings s;
    // With exceptions turned off, broken text yields a discarded value, which is not an object
    // either, so the one test below covers both cases.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        vz::Log::Warn("settings: {} is not a JSON object; the defaults are used", kFileName);
        return s;
    }
    Read(j, "textSpeed", s.textSpeed);
    Read(j, "musicVolume", s.musicVolume);
    Read(j, "effectVolume", s.effectVolume);
    Read(j, "autoSpeed", s.autoSpeed);
    Read(j, "instantText", s.instantText);
    Read(j, "skipUnread", s.skipUnread);
    Read(j, "textSize", s.textSize);
    Read(j, "highContrast", s.highContrast);
    Read(j, "selfVoicing", s.selfVoicing);
    s.Clamp();
    return s;
}

std::filesystem::path PlayerSettings::File() {
    return vz::Paths::DataDir() / kFileName;
}

PlayerSettings PlayerSettings::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be checked counts as missing and
    // gives the defaults.
    if (!std::filesystem::exists(file, ec)) {
        return {};
    }
    const std::optional<std::string> text = vz::ReadFileText(file);
    return text ? FromJson(*text) : PlayerSettings{};
}

bool PlayerSettings::Save(const std::filesystem::path& file) const {
    std::string error;
    if (!vz::WriteFileAtomically(file, ToJson(), &error)) {
        vz::Log::Warn("settings: cannot write {}: {}", file.string(), error);
        return false;
    }
    return true;
}

namespace {
// Empty until the first load. Being local to the function, it is built on first use and does not
// depend on the order in which files initialise their statics.
std::optional<PlayerSettings>& Stored() {
    static std::optional<PlayerSettings> stored;
    return stored;
}
} // namespace

// The reference stays valid after Reload, which assigns into the same object, but the values
// behind it change.
PlayerSettings& PlayerSettings::Current() {
    if (!Stored()) {
        Stored() = Load();
    }
    return *Stored();
}

// Changes that were not saved are lost.
void PlayerSettings::Reload() {
    Stored() = Load();
}

void PlayerSettings::Apply() {
    const PlayerSettings& s = Current();
    TalkManager::revealSpeed = s.instantText ? std::numeric_limits<float>::infinity() : s.textSpeed;
    const float textScale = static_cast<float>(s.textSize) / 100.0f;
    TalkManager* talk = TalkManager::Instance();
    // The old scale has to be read before the next line overwrites it: RefitOpenPage is told the
    // size the open page was laid out at, and is called only when the size really changed.
    const float fromScale = CurrentState::textSizeScale;
    CurrentState::textSizeScale = textScale;
    if (talk) {
        talk->SetHighContrast(s.highContrast);
        if (textScale != fromScale) {
            talk->RefitOpenPage(fromScale); // the open page is laid out again at the new size at once
        }
    }
    vz::Audio::SetGroupVolume(vz::AudioGroup::Music, s.musicVolume);
    vz::Audio::SetGroupVolume(vz::AudioGroup::Effects, s.effectVolume);
}
