/*
 * Turns key presses into named window actions and shows short notices on a canvas of its own.
 * Update hides an expired notice, then maps each key that went down to an action and runs the
 * function registered under its name. The screenshot action is there from the start; other
 * functions come in through SetAction. The action table and the notice are each a single object
 * shared by all static methods.
 */
#include "shell/DesktopKeys.h"

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/WallClock.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/ScreensRecoder.h"
#include "state/LanguageFont.h"

namespace {
std::map<std::string, std::function<void()>>& Actions() {
    // Built on first use, so SetAction works however early another module calls it.
    static std::map<std::string, std::function<void()>> actions{
        {DesktopActions::SCREENSHOT, [] { DesktopKeys::TakeScreenshot(); }}};
    return actions;
}
} // namespace

void DesktopKeys::SetAction(const std::string& action, std::function<void()> fn) {
    if (fn) {
        Actions()[action] = std::move(fn);
    } else {
        Actions().erase(action);
    }
}

// True means only that a function was found and called, not that its work succeeded.
bool DesktopKeys::Run(const std::string& action) {
    auto it = Actions().find(action);
    if (it == Actions().end()) {
        return false;
    }
    auto fn = it->second; // the action may replace itself
    fn();
    return true;
}

// Only Alt and Shift reach the key table; other modifier bits are dropped here.
PlayerAction DesktopKeys::ActionOf(std::string_view key, PlayerSituation situation) {
    const unsigned mods = vz::Input::KeyDownModifiers(key);
    return ActionForKey(key, (mods & vz::KEY_MOD_ALT) != 0, (mods & vz::KEY_MOD_SHIFT) != 0, situation);
}

namespace {
struct Notice {
    // The references are weak because a scene change destroys the objects; Get then returns null
    // and ShowNotice builds them again.
    vz::WeakRef<vz::GameObject> root;
    vz::WeakRef<vz::Text> text;
    double until = 0;
};
// The engine's unscaled time: a headless run shows the notice for as long as a window would.
double Now() {
    return vz::Engine::Exists() ? vz::Engine::Current().clock().UnscaledTime() : 0.0;
}

Notice& TheNotice() {
    static Notice notice;
    return notice;
}
} // namespace

// There is one notice at a time: a new text replaces the one on screen and starts the 2.5 seconds
// again.
void DesktopKeys::ShowNotice(const std::string& text) {
    Notice& n = TheNotice();
    if (n.root.Get() == nullptr) {
        // Its own canvas above everything; a scene change takes it, the next notice makes it again.
        vz::GameObject* root = vz::GameObject::Create("DesktopNotice");
        root->SetLayer(vz::Layers::NameToLayer("UI"));
        root->AddComponent<vz::RectTransform>();
        root->AddComponent<vz::Canvas>()->sortingOrder = 30000;
        vz::GameObject* band = vz::GameObject::Create("Band", root);
        auto* rect = band->AddComponent<vz::RectTransform>();
        // The band hangs from the top edge, 12 units down and 48 high, across the middle 80
        // percent of the width.
        rect->SetAnchors({0.1f, 1}, {0.9f, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetAnchoredPosition({0, -12});
        rect->SetSizeDelta({0, 48});
        auto* back = band->AddComponent<vz::Image>();
        back->color = vz::Color{0, 0, 0, 0.8f};
        // Neither the band nor its text takes touches, so the game beneath stays usable while a
        // notice is up.
        back->raycastTarget = false;
        vz::GameObject* label = vz::GameObject::Create("Text", band);
        auto* labelRect = label->AddComponent<vz::RectTransform>();
        labelRect->SetAnchors({0, 0}, {1, 1});
        labelRect->SetSizeDelta({-24, 0});
        auto* t = label->AddComponent<vz::Text>();
        t->fontSize = 22;
        t->alignment = vz::TextAnchor::MiddleCenter;
        t->color = vz::Color{1, 1, 1, 1};
        t->raycastTarget = false;
        n.root = vz::WeakRef<vz::GameObject>(root);
        n.text = vz::WeakRef<vz::Text>(t);
    }
    if (vz::Text* t = n.text.Get()) {
        // Checked for every notice, not only when the label is built, because the label outlives a
        // change of language.
        if (LanguageFont::IsChinese()) {
            t->font = vz::Fonts::SANS_CHINESE;
        }
        t->SetText(text);
    }
    // Needed for a reused notice, which Update has switched off rather than destroyed.
    n.root.Get()->SetActive(true);
    n.until = Now() + NOTICE_SECONDS;
}

// A notice that has run out still holds its text, so the active flag decides whether it counts as
// shown.
std::string DesktopKeys::NoticeShown() {
    Notice& n = TheNotice();
    const vz::GameObject* root = n.root.Get();
    return root && root->activeSelf() && n.text.Get() ? n.text.Get()->text() : std::string();
}

void DesktopKeys::Update() {
    if (Notice& n = TheNotice(); n.root.Get() && n.root.Get()->activeSelf() && Now() >= n.until) {
        n.root.Get()->SetActive(false);
    }
    // The window's actions stand in the table for every situation; the situation given does not matter.
    for (std::string_view key : MappedKeys()) {
        if (!vz::Input::GetKeyDown(key)) {
            continue;
        }
        const PlayerAction action = ActionOf(key, PlayerSituation::Walking);
        // Other actions of the key table are ignored here. Run does nothing for full screen until
        // a function has been supplied.
        if (action == PlayerAction::ToggleFullScreen) {
            Run(DesktopActions::TOGGLE_FULL_SCREEN);
        } else if (action == PlayerAction::Screenshot) {
            Run(DesktopActions::SCREENSHOT);
        }
    }
}

void DesktopKeys::TakeScreenshot() {
    const std::filesystem::path folder = ScreensRecoder::ScreenshotFolder();
    const std::string stem = "virizavo_" + vz::WallClock::LocalStamp("%Y%m%d_%H%M%S");
    std::filesystem::path file = folder / (stem + ".png");
    std::error_code ec;
    // The stamp is exact to the second, so a name already taken gets _2, then _3 and so on. With
    // the error code, a failed check counts as "does not exist" and ends the loop instead of
    // throwing.
    for (int n = 2; std::filesystem::exists(file, ec); ++n) {
        file = folder / (stem + "_" + std::to_string(n) + ".png");
    }
    const std::string name = file.filename().string();
    // The callback holds its own copy of the name, so it does not depend on this call's locals.
    // The player is told the outcome only there; a refused request leaves just the warning below.
    if (!vz::RequestScreenCapture(file, 1, [name](bool ok) {
            if (ok) {
                vz::Log::Info("screenshot saved: {}", name);
            }
            const bool chinese = LanguageFont::IsChinese();
            ShowNotice(
                ok ? (chinese ? "截图已保存：" : "スクリーンショットを保存：") + name
                   : std::string(chinese ? "无法保存截图" : "スクリーンショットを保存できませんでした"));
        })) {
        vz::Log::Warn("screenshot {}: nothing is drawn in this run", name);
    }
}
