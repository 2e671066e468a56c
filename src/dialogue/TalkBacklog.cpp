// The backlog half of TalkManager: the newest talks' first pages and their scrolling list.
#include <cmath>
#include <vector>

#include "dialogue/TalkManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "state/CurrentState.h"
#include "state/DataManager.h"

namespace {
constexpr const char* CONTENT_PATH = "Viewport/Content";

// The screen in the units the backlog is laid out in (pixels when its canvas is not scaled).
vz::Vec2 ScreenSizeFor(const vz::GameObject& object) {
    if (const vz::Canvas* canvas = vz::Canvas::RootOf(object)) {
        return canvas->size();
    }
    return {static_cast<float>(vz::UiSystem::ScreenWidth()),
            static_cast<float>(vz::UiSystem::ScreenHeight())};
}

void SetLineText(vz::GameObject& line, const char* child, const std::string& text, const std::string& fontCH,
                 float minWidth) {
    vz::GameObject* o = line.FindChild(child);
    if (o == nullptr) {
        return;
    }
    if (auto* t = o->GetComponent<vz::Text>()) {
        t->SetText(text);
        t->fontSize =
            static_cast<int>(std::lround(static_cast<float>(t->fontSize) * CurrentState::textSizeScale));
        if (DataManager::LoadDataOnDLC.Language == "CH" && !fontCH.empty()) {
            t->font = fontCH;
        }
    }
    // The layout has no minimum width: a preferred width gives the column its width, and the height
    // is that of the text wrapped there (a row does not wrap its texts by itself).
    auto* element = o->GetComponent<vz::LayoutElement>();
    if (element == nullptr) {
        element = o->AddComponent<vz::LayoutElement>();
    }
    element->preferredWidth = minWidth;
    if (auto* t = o->GetComponent<vz::Text>()) {
        element->preferredHeight = t->preferredHeight(minWidth);
    }
    vz::UiSystem::MarkLayoutDirty();
}
} // namespace

void TalkManager::Start() {
    // Buttons take their handlers from code: the backlog button opens the list, its close button shuts it.
    if (vz::GameObject* o = ViewBackLogButton.Get()) {
        if (auto* button = o->GetComponent<vz::Button>()) {
            button->AddListener([this] { ViewBackLog(); });
        }
    }
    if (vz::GameObject* canvas = BackLogCanvas.Get()) {
        vz::GameObject* close = canvas->FindChild("CloseButton");
        if (auto* button = close ? close->GetComponent<vz::Button>() : nullptr) {
            button->AddListener([this] { CloseBackLog(); });
        }
    }
    BindChoiceButtons();
}

void TalkManager::InsertTextToBackLog(const std::string& chara, const std::string& text) {
    const int key = BackLogDic.empty() ? 1 : BackLogDic.rbegin()->first + 1;
    BackLogDic[key] = {chara, text};
    if (BackLogDic.size() > static_cast<size_t>(BACKLOG_CAPACITY)) {
        BackLogDic.erase(BackLogDic.begin());
    }
}

void TalkManager::ViewBackLog() {
    if (BackLogStatus == eBackLogStatus::Close) {
        return;
    }
    vz::GameObject* canvas = BackLogCanvas.Get();
    if (canvas == nullptr) {
        vz::Log::Warn("the backlog has no canvas in this scene");
        return;
    }
    canvas->SetActive(true);
    vz::GameObject* content = canvas->FindChild(CONTENT_PATH);
    if (content == nullptr) {
        vz::Log::Warn("the backlog canvas {} has no \"{}\"", canvas->Path(), CONTENT_PATH);
        return;
    }
    // Opened twice without closing, the list is built once, not doubled.
    for (vz::GameObject* old : std::vector<vz::GameObject*>(content->children())) {
        vz::GameObject::Destroy(old);
    }
    const vz::Vec2 screen = ScreenSizeFor(*canvas);
    for (const auto& [key, entry] : BackLogDic) {
        vz::GameObject* line = vz::Resources::Instantiate(BackLogElementPref, content);
        if (line == nullptr) {
            return; // the missing template is logged once per line otherwise
        }
        SetLineText(*line, "CharaText", entry[0], ChineseFont(), std::trunc(screen.x * 0.14f));
        SetLineText(*line, "MainText", entry[1], ChineseFont(), std::trunc(screen.x * 0.78f));
        if (auto* layout = line->GetComponent<vz::LayoutGroup>()) {
            layout->padding.top = std::trunc(screen.y * 0.02f);
        }
    }
}

void TalkManager::CloseBackLog() {
    vz::GameObject* canvas = BackLogCanvas.Get();
    if (canvas == nullptr) {
        return;
    }
    canvas->SetActive(false);
    if (vz::GameObject* content = canvas->FindChild(CONTENT_PATH)) {
        for (vz::GameObject* line : std::vector<vz::GameObject*>(content->children())) {
            vz::GameObject::Destroy(line);
        }
    }
    vz::UiSystem::MarkLayoutDirty();
}
