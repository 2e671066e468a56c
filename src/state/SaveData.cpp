#include "state/SaveData.h"

#include "state/JsonNumber.h"
#include "state/RecordJson.h"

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
    j["PlayerWalkSpeed"] = JsonNumber(PlayerWalkSpeed);
    return j;
}

SaveData SaveData::FromJson(const nlohmann::json& doc) {
    SaveData d;
    if (!doc.is_object()) {
        return d;
    }
    const char* r = "SaveData";
    RecordJson::Read(doc, r, "SaveDataVersion", d.SaveDataVersion);
    RecordJson::Read(doc, r, "LastGameSection", d.LastGameSection);
    RecordJson::Read(doc, r, "LastGameChapter", d.LastGameChapter);
    RecordJson::Read(doc, r, "LastMapTitle", d.LastMapTitle);
    RecordJson::Read(doc, r, "LastMapId", d.LastMapId);
    RecordJson::Read(doc, r, "LastGridPositionX", d.LastGridPositionX);
    RecordJson::Read(doc, r, "LastGridPositionY", d.LastGridPositionY);
    RecordJson::Read(doc, r, "LastRotate", d.LastRotate);
    RecordJson::Read(doc, r, "LastShape", d.LastShape);
    RecordJson::Read(doc, r, "LastMusic", d.LastMusic);
    RecordJson::Read(doc, r, "IsInterlude", d.IsInterlude);
    RecordJson::Read(doc, r, "LastElevatorState", d.LastElevatorState);
    RecordJson::Read(doc, r, "PlayerWalkSpeed", d.PlayerWalkSpeed);
    return d;
}
