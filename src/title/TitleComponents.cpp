/*
 * Connects the title's component types to the data files and to the state dump. Each registration
 * pairs a type name with a reader that copies named fields into a component, using Ref and RefList
 * for links to other objects. TitleSection works the other way: it reads the live StartManager and
 * turns its status, captions and list positions into JSON. The quoted names are the contract with
 * the files, so they have to change together with the data that uses them.
 */
#include "title/TitleComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/StateDump.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "title/DLCItem.h"
#include "title/DLCItemAlpha.h"
#include "title/EncyclopediaPanel.h"
#include "title/SoundModeList.h"
#include "title/StartManager.h"
#include "title/TitleButton.h"
#include "title/TitleKeyboardFocus.h"

namespace {

// The two slot lists should follow the slot order, since UpdateSaveSlotText and TitleSection pair
// entry i of each with save slot i.
void ReadStartManager(StartManager& s, const vz::FieldReader& r) {
    r.Ref("MainUI", s.MainUI);
    r.Ref("BackImageCanvas", s.BackImageCanvas);
    r.RefList("SavePanelSlotTitle", s.SavePanelSlotTitle);
    r.RefList("SavePanelSlotDate", s.SavePanelSlotDate);
    r("CreditPanelPref", s.CreditPanelPref);
    r.Ref("SideStoryButton", s.SideStoryButton);
    r.Ref("SideStoryLine", s.SideStoryLine);
    r.Ref("GameMenuButton", s.GameMenuButton);
    r.Ref("GameMenuLine", s.GameMenuLine);
    r.Ref("Cadpa", s.Cadpa);
    r.Ref("CadpaPanel", s.CadpaPanel);
    r.Ref("stagingObj", s.stagingObj);
    r.Ref("SideStoryPanel", s.SideStoryPanel);
    r.Ref("ReviewMenu", s.ReviewMenu);
    r.Ref("ConfigButton", s.ConfigButton);
}

// A missing list gives JSON null, which keeps it apart from a list that is really at x = 0.
nlohmann::ordered_json ListPosition(const StartManager& s, int list) {
    const vz::RectTransform* content = s.ListContent(list);
    if (content == nullptr) {
        return nullptr;
    }
    return {{"x", content->localPosition().x}, {"anchoredX", content->anchoredPosition().x}};
}

// Without a title in the scene the whole section is null.
nlohmann::ordered_json TitleSection() {
    const StartManager* s = StartManager::Instance();
    if (s == nullptr) {
        return nullptr;
    }
    nlohmann::ordered_json captions = nlohmann::ordered_json::array();
    // Writes SLOT_COUNT entries whatever the length of the label lists; a missing label gives "",
    // so an index in the dump still matches its slot.
    for (size_t i = 0; i < StartManager::SLOT_COUNT; ++i) {
        const vz::Text* title = i < s->SavePanelSlotTitle.size() ? s->SavePanelSlotTitle[i].Get() : nullptr;
        const vz::Text* date = i < s->SavePanelSlotDate.size() ? s->SavePanelSlotDate[i].Get() : nullptr;
        // As captions is already an array, the two pairs are appended as one object with the keys
        // title and date.
        captions.push_back({{"title", title ? title->text() : ""}, {"date", date ? date->text() : ""}});
    }
    // The statuses are written as integers, so reordering the enumerators changes the dump's
    // values.
    return {{"UiStatus", static_cast<int>(s->UiStatus)},
            {"RevStatus", static_cast<int>(s->RevStatus)},
            {"badgeShown", s->BadgeShown()},
            {"sideStoryButtonShown", s->SideStoryButtonShown()},
            {"slots", captions},
            {"list1", ListPosition(*s, 1)},
            {"list2", ListPosition(*s, 2)}};
}

} // namespace

// Has to run before a scene or prefab that names these types is loaded.
void RegisterTitleComponents() {
    using vz::ComponentRegistry;
    ComponentRegistry::Register<StartManager>("StartManager", ReadStartManager);
    ComponentRegistry::Register<DLCItem>("DLCItem", [](DLCItem& d, const vz::FieldReader& r) {
        r("EpisodeNo", d.EpisodeNo);
        r("DLCType", d.DLCType);
        r.Ref("LockPanel", d.LockPanel);
        r.RefList("ShouldDestroiedObj", d.ShouldDestroiedObj);
        r.Ref("titleLabel", d.titleLabel);
        r.Ref("epLabel", d.epLabel);
        r.Ref("coverImage", d.coverImage);
        r("title", d.title);
        r("titleCH", d.titleCH);
    });
    ComponentRegistry::Register<DLCItemAlpha>("DLCItemAlpha", [](DLCItemAlpha& d, const vz::FieldReader& r) {
        r.Ref("LockPanel", d.LockPanel);
        r.Ref("EPText", d.EPText);
    });
    // These are the two values TitleButton::Start checks and copies into its listener, so they
    // have to be filled in before it runs.
    ComponentRegistry::Register<TitleButton>("TitleButton", [](TitleButton& b, const vz::FieldReader& r) {
        r("operation", b.operation);
        r("argument", b.argument);
    });
    ComponentRegistry::Register<SoundModeList>("SoundModeList",
                                               [](SoundModeList& l, const vz::FieldReader& r) {
                                                   r("pieceButton", l.pieceButton);
                                                   r.Ref("content", l.content);
                                               });
    ComponentRegistry::Register<EncyclopediaPanel>("EncyclopediaPanel",
                                                   [](EncyclopediaPanel& e, const vz::FieldReader& r) {
                                                       r("termsFile", e.termsFile);
                                                       r.RefList("entries", e.entries);
                                                       r.Ref("pageLabel", e.pageLabel);
                                                       r.Ref("previousButton", e.previousButton);
                                                       r.Ref("nextButton", e.nextButton);
                                                   });
    // The four panels are the roots FocusRoot returns for the matching UiStatus; one left unset
    // gives the keys no buttons while that panel is open. Without a frame, focus still moves but
    // is not drawn.
    ComponentRegistry::Register<TitleKeyboardFocus>("TitleKeyboardFocus",
                                                    [](TitleKeyboardFocus& k, const vz::FieldReader& r) {
                                                        r.Ref("frame", k.frame);
                                                        r.Ref("loadPanel", k.loadPanel);
                                                        r.Ref("menuPanel", k.menuPanel);
                                                        r.Ref("musicPanel", k.musicPanel);
                                                        r.Ref("encyclopediaPanel", k.encyclopediaPanel);
                                                        r("margin", k.margin);
                                                    });
    // Hands over the function rather than a result, so a dump sees the title as it is when the
    // section is built.
    vz::StateDump::Register("title", TitleSection);
}
