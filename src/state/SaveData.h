#pragma once
// The play position: where the story, the map and the player stand (preference key "SaveData").
#include <nlohmann/json.hpp>
#include <string>

class SaveData {
public:
    static constexpr int CURRENT_VERSION = 9;
    /// Stored values outside these bounds cannot come from play; they take the member's default.
    static constexpr int MAX_GRID_CELL = 9999;
    static constexpr float MIN_WALK_SPEED = 0.001f;
    static constexpr float MAX_WALK_SPEED = 100.0f;

    int SaveDataVersion = CURRENT_VERSION;
    int LastGameSection = 0;
    int LastGameChapter = 1;
    std::string LastMapTitle;
    int LastMapId = 109;
    int LastGridPositionX = 5;
    int LastGridPositionY = 5;
    int LastRotate = 0;
    int LastShape = 0;
    int LastMusic = -1;
    bool IsInterlude = false;
    int LastElevatorState = 0;
    float PlayerWalkSpeed = 0.1f;

    /// Members in stored order.
    nlohmann::ordered_json ToJson() const;
    /// Missing members keep their defaults, unknown members are ignored, and a member of the wrong type or
    /// outside its range keeps its default (logged).
    static SaveData FromJson(const nlohmann::json& doc);

    bool operator==(const SaveData&) const = default;
};
