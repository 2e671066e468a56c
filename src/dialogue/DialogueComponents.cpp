/*
 * Ties the dialogue components to the engine by name. Registration gives the component registry a
 * type name and, for two of the three types, a callback that fills an instance's scene fields
 * through a FieldReader. It also hands the state dump a function that looks up the live
 * TalkManager whenever it is called, so nothing is cached between dumps.
 */
#include "dialogue/DialogueComponents.h"

#include "dialogue/CreditPanel.h"
#include "dialogue/TalkDemoDirector.h"
#include "dialogue/TalkManager.h"
#include "engine/core/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace {
// Idle has no case of its own: it falls to the default, as would a state added later.
const char* StateName(TalkManager::eStatus s) {
    switch (s) {
    case TalkManager::eStatus::Stream:
        return "Stream";
    case TalkManager::eStatus::PreDone:
        return "PreDone";
    case TalkManager::eStatus::Done:
        return "Done";
    default:
        return "Idle";
    }
}

// Without a live TalkManager the whole section is a JSON null, not an object with empty fields.
nlohmann::ordered_json TalkSection() {
    const TalkManager* t = TalkManager::Instance();
    if (t == nullptr) {
        return nullptr;
    }
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["state"] = StateName(t->state);
    j["currentLine"] = t->currentLine;
    j["currentText"] = t->currentText;
    const vz::GameObject* panel = t->currentPanel.Get();
    j["panel"] = t->CurrentPanelType();
    // Wrapping both branches gives the conditional one type, so a panel that is unset or gone is
    // written as JSON null.
    j["panelName"] = panel ? nlohmann::ordered_json(panel->name()) : nlohmann::ordered_json(nullptr);
    j["backlogCount"] = t->BackLogDic.size();
    j["choice"] = t->ChoiceOpen() ? nlohmann::ordered_json(t->OpenChoice()) : nlohmann::ordered_json(nullptr);
    return j;
}
} // namespace

void RegisterDialogueComponents() {
    vz::ComponentRegistry::Register<TalkManager>("TalkManager", [](TalkManager& t, const vz::FieldReader& r) {
        // Ref fills weak references to scene objects, the plain call fills values such as font
        // names and template paths; each string is the key and has to match the scene data.
        r.Ref("textWindowCanvas", t.textWindowCanvas);
        r("font0", t.font0);
        r("font1", t.font1);
        r("font2", t.font2);
        r("font3", t.font3);
        r("fontCH", t.fontCH);
        r.Ref("bigPanel", t.bigPanel);
        r.Ref("normalPanel", t.normalPanel);
        r.Ref("smallPanel", t.smallPanel);
        r.Ref("monologuePanel", t.monologuePanel);
        r.Ref("subPanel", t.subPanel);
        r.Ref("namePanel", t.namePanel);
        r.Ref("subNamePanel", t.subNamePanel);
        r.Ref("ViewBackLogButton", t.ViewBackLogButton);
        r.Ref("BackLogCanvas", t.BackLogCanvas);
        r("BackLogElementPref", t.BackLogElementPref);
        r.Ref("choicePanel", t.choicePanel);
        r("intervalForCharacterDisplay", t.intervalForCharacterDisplay);
    });
    vz::ComponentRegistry::Register<TalkDemoDirector>("TalkDemoDirector",
                                                      [](TalkDemoDirector& d, const vz::FieldReader& r) {
                                                          r.Ref("touchPanel", d.touchPanel);
                                                          r.Ref("creditsParent", d.creditsParent);
                                                          r("CreditPanelPref", d.CreditPanelPref);
                                                      });
    vz::ComponentRegistry::Register<CreditPanel>("CreditPanel");
    vz::StateDump::Register("talk", TalkSection);
}
