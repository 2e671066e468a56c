#pragma once
// The player's own choices on a desktop: text speed, music and effect volume, auto-forward speed,
// what skipping may pass, text size, a high-contrast talk box and self-voicing (full screen is the
// window's, not kept here). Kept in `settings.json` of the data folder, apart from the game's
// records; the defaults leave every timing and volume of the game as it is.
#include <filesystem>
#include <string>

struct PlayerSettings {
    static constexpr float MIN_SPEED = 0.5f;
    static constexpr float MAX_SPEED = 2.0f;
    static constexpr int TEXT_SIZES[3] = {100, 125, 150};

    float textSpeed = 1.0f;   // reveal speed factor: 2 shows a page in half its time
    float musicVolume = 1.0f; // 0 to 1, over the game's own music volume
    float effectVolume = 1.0f;
    float autoSpeed = 1.0f;    // auto-forward speed factor: 2 waits half as long
    bool instantText = false;  // pages show whole at once (past the fastest speed)
    bool skipUnread = false;   // skipping passes pages never read, too
    int textSize = 100;        // percent of the talk window's and backlog's text: 100, 125 or 150
    bool highContrast = false; // an opaque black talk box with white text
    bool selfVoicing = false;  // pages and the focused button are spoken

    bool operator==(const PlayerSettings&) const = default;

    /// Values out of range are brought into it.
    void Clamp();
    std::string ToJson() const;
    /// Missing or unreadable members keep their defaults.
    static PlayerSettings FromJson(const std::string& text);

    static std::filesystem::path File();
    /// The stored settings, or the defaults when there are none (a broken file is logged).
    static PlayerSettings Load(const std::filesystem::path& file = File());
    /// Replaces the file atomically; false (logged) when it cannot be written.
    bool Save(const std::filesystem::path& file = File()) const;

    /// The settings of this run, loaded on first use.
    static PlayerSettings& Current();
    /// Reads the file of the data folder again (the main scene does when it starts).
    static void Reload();
    /// Applies the current settings to the talk window and the sound.
    static void Apply();
};
