/*
 * Turns the play position into JSON and back, member by member under fixed names. Reading starts
 * from a default record and overwrites only the members whose stored value fits, so a partly
 * damaged record still gives a usable position. The names must match in both directions: one
 * changed on a single side would read as missing and fall back to its default.
 */
#include "state/SaveData.h"

#include "state/JsonNumber.h"
#include "state/RecordJson.h"

#include <limits>

nlohmann::ordered_json SaveData::ToJson() const {
    nlohmann::ordered_json j;
    j["SaveDataVersion"] = SaveDataVersion;
    j["LastGameSection"] = LastGameSection;
    j["LastGameChapter"] = LastGameChapter;
    j["LastMapTitle"] = LastMapTitle;
    j["LastMapId"] = LastMapId;
    j["LastGridPositionX"] = LastGridPositionX;
    j["LastGridPositionY"] = LastGridPositionY;
    j["LastRotate"] = LastRotate;
    j["LastShape"] = LastShape;
    j["LastMusic"] = LastMusic;
    j["IsInterlude"] = IsInterlude;
    j["LastElevatorState"] = LastElevatorState;
    // Stored directly, 0.1f would widen to a double and be written as 0.10000000149011612.
    j["PlayerWalkSpeed"] = JsonNumber(PlayerWalkSpeed);
    return j;
}

SaveData SaveData::FromJson(const nlohmann::json& doc) {
    SaveData d;
    if (!doc.is_object()) {
        return d;
    }
    const char* r = "SaveData";
    using RecordJson::Range;
    constexpr int most = std::numeric_limits<int>::max();
    // A lower version must come through unchanged: start-up compares it with CURRENT_VERSION to
    // decide whether to refresh the pristine database.
    RecordJson::Read(doc, r, "SaveDataVersion", d.SaveDataVersion, Range<int>{0, most});
    RecordJson::Read(doc, r, "LastGameSection", d.LastGameSection, Range<int>{0, most});
    RecordJson::Read(doc, r, "LastGameChapter", d.LastGameChapter, Range<int>{0, most});
    RecordJson::Read(doc, r, "LastMapTitle", d.LastMapTitle);
    // Whether the map exists is the start-up's question (it knows the asset folder).
    RecordJson::Read(doc, r, "LastMapId", d.LastMapId, Range<int>{0, most});
    // A value out of range is not clamped: 9999 is kept, while 10000 leaves the default 5.
    RecordJson::Read(doc, r, "LastGridPositionX", d.LastGridPositionX, Range<int>{0, MAX_GRID_CELL});
    RecordJson::Read(doc, r, "LastGridPositionY", d.LastGridPositionY, Range<int>{0, MAX_GRID_CELL});
    RecordJson::Read(doc, r, "LastRotate", d.LastRotate, Range<int>{0, 3});
    RecordJson::Read(doc, r, "LastShape", d.LastShape, Range<int>{0, most});
    // The range starts at -1 because that is the member's default and is written out like any
    // other value.
    RecordJson::Read(doc, r, "LastMusic", d.LastMusic, Range<int>{-1, most});
    RecordJson::Read(doc, r, "IsInterlude", d.IsInterlude);
    RecordJson::Read(doc, r, "LastElevatorState", d.LastElevatorState, Range<int>{0, 4});
    RecordJson::Read(doc, r, "PlayerWalkSpeed", d.PlayerWalkSpeed,
                     Range<float>{MIN_WALK_SPEED, MAX_WALK_SPEED});
    return d;
}
