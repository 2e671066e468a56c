/*
 * Resets the shared play state and writes it out as JSON. Both methods list the members by hand,
 * so a new member has to be added to each of them.
 */
#include "state/CurrentState.h"

#include "state/JsonNumber.h"

// The values must match the initialisers in the header, for example 9.0 for screenRatio, or a
// reset would differ from a new process.
void CurrentState::Reset() {
    GameClear = false;
    Coin = 0;
    Review = false;
    SaveSlotUse.fill(false);
    SaveSlotTitle.fill("");
    SaveSlotDate.fill("");
    IsNewGame = false;
    screenRatio = 9.0f;
    fontScale = 1.0f;
    didAdjustFontSize = false;
    ContinueMusic = false;
    SS = false;
    SSPanelX1 = SSPanelX2 = SSPanelXX1 = SSPanelXX2 = 0.0f;
    SSChapter = 0;
}

// The ordered JSON type keeps insertion order; the plain one would sort the keys by name.
nlohmann::ordered_json CurrentState::ToJson() {
    nlohmann::ordered_json j;
    j["GameClear"] = GameClear;
    j["Coin"] = Coin;
    j["Review"] = Review;
    j["SaveSlotUse"] = SaveSlotUse;
    j["SaveSlotTitle"] = SaveSlotTitle;
    j["SaveSlotDate"] = SaveSlotDate;
    j["IsNewGame"] = IsNewGame;
    j["screenRatio"] = JsonNumber(screenRatio);
    j["fontScale"] = JsonNumber(fontScale);
    j["didAdjustFontSize"] = didAdjustFontSize;
    j["ContinueMusic"] = ContinueMusic;
    j["SS"] = SS;
    j["SSPanelX1"] = JsonNumber(SSPanelX1);
    j["SSPanelX2"] = JsonNumber(SSPanelX2);
    j["SSPanelXX1"] = JsonNumber(SSPanelXX1);
    j["SSPanelXX2"] = JsonNumber(SSPanelXX2);
    j["SSChapter"] = SSChapter;
    return j;
}
