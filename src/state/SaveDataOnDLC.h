#pragma once
// The extras record: language, side-story episode states, encyclopedia flag ("SaveDataOnDLC").
#include <array>
#include <nlohmann/json.hpp>
#include <string>

class SaveDataOnDLC {
public:
    static constexpr int EPISODE_SLOTS = 50;

    int SaveDataVersion = 1;
    std::array<int, EPISODE_SLOTS> DLC1 = DefaultEpisodes();
    std::string Language = "JP";
    bool ChackEncyclopedia = false;

    /// Members in stored order; DLC1 as an array of 50 numbers.
    nlohmann::ordered_json ToJson() const;
    /// Missing members keep their defaults; unknown members are ignored.
    static SaveDataOnDLC FromJson(const nlohmann::json& doc);

    bool operator==(const SaveDataOnDLC&) const = default;

private:
    // Only the first episode is open in a new record.
    static constexpr std::array<int, EPISODE_SLOTS> DefaultEpisodes() {
        std::array<int, EPISODE_SLOTS> a{};
        a[1] = 1;
        return a;
    }
};
