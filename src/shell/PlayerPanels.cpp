// The help panel (the keys) and the settings panel, opened from the in-game menu.
#include "shell/PlayerControls.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <tuple>

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/PlayerSettings.h"
#include "state/LanguageFont.h"

namespace {

// Ties one settings row to its two labels. The name does double duty: BindPanels and
// RefreshSettingsTexts build object paths from it ("Dialog/TextSpeed/Up"), and ChangeSetting
// compares it to choose the value to change, so a rename has to be made in all of these places and
// in the panel itself.
struct SettingRow {
    const char* name; // the row's object in the panel
    const char* japanese;
    const char* chinese;
};

// BindPanels walks this table for the Up and Down buttons and again for the labels. A new row also
// needs a branch in ChangeSetting and a value line in RefreshSettingsTexts; without them its
// buttons change nothing and its value text is left unfilled.
constexpr SettingRow kRows[] = {
    {"TextSpeed", "文字の速さ", "文字速度"},
    {"MusicVolume", "音楽の音量", "音乐音量"},
    {"EffectVolume", "効果音の音量", "音效音量"},
    {"AutoSpeed", "オートの速さ", "自动速度"},
    {"SkipMode", "スキップ", "快进"},
    {"TextSize", "文字の大きさ", "文字大小"},
    {"HighContrast", "くっきり表示", "高对比度"},
    {"SelfVoicing", "読み上げ（V）", "朗读（V）"},
};

// A quarter is exact in binary, so repeated steps do not drift: starting from 1.0, four steps up
// land exactly on 2.0, which the test against MAX_SPEED in ChangeSetting relies on.
constexpr float kSpeedStep = 0.25f;
// A tenth is not exact in binary, which is why ChangeSetting rounds after each volume step.
constexpr float kVolumeStep = 0.1f;

// One line per key, with a tab between the keys and what they do; BindPanels cuts at the first
// tab. Both languages list the same keys in the same order, so a changed binding has to be edited
// twice.
std::string HelpText(bool chinese) {
    if (chinese) {
        return "点击 / Enter / 空格\t推进对话\n"
               "Esc / 右键\t打开菜单、关闭面板\n"
               "滚轮上 / Page Up\t对话记录（滚轮下、Esc 关闭）\n"
               "按住 Ctrl / Tab\t快进对话（设置决定是否仅已读）\n"
               "A\t自动推进\n"
               "H / 中键\t隐藏对话框\n"
               "方向键 / Tab\t移动焦点，Enter 确认\n"
               "方向键 / WASD\t行走一格，Enter 调查面前的人或物\n"
               "手柄 A / B / Start\t确认 / 返回 / 菜单\n"
               "手柄 LB / RB / Y\t对话记录 / 关闭记录 / 隐藏对话框\n"
               "V\t朗读 开/关\n"
               "F11 / Alt+Enter\t全屏\n"
               "F12\t截图";
    }
    return "クリック / Enter / スペース\t会話を進める\n"
           "Esc / 右クリック\tメニューを開く・パネルを閉じる\n"
           "ホイール上 / Page Up\t会話ログ（ホイール下・Escで閉じる）\n"
           "Ctrl長押し / Tab\tスキップ（既読のみは設定で）\n"
           "A\tオート\n"
           "H / 中クリック\t会話ウィンドウを隠す\n"
           "矢印キー / Tab\tフォーカス移動、Enterで決定\n"
           "矢印キー / WASD\t一マス歩く、Enterで向いた先を調べる\n"
           "パッド A / B / Start\t決定 / 戻る / メニュー\n"
           "パッド LB / RB / Y\t会話ログ / ログを閉じる / 隠す\n"
           "V\t読み上げ オン・オフ\n"
           "F11 / Alt+Enter\tフルスクリーン\n"
           "F12\tスクリーンショット";
}

// Null when the panel, the child or its Button component is missing, so callers can bind whatever
// the scene happens to have.
vz::Button* ButtonAt(vz::GameObject* panel, const std::string& path) {
    vz::GameObject* o = panel ? panel->FindChild(path) : nullptr;
    return o ? o->GetComponent<vz::Button>() : nullptr;
}

// Does nothing when the panel, the child or its Text component is missing.
void SetTextAt(vz::GameObject* panel, const std::string& path, const std::string& text) {
    vz::GameObject* o = panel ? panel->FindChild(path) : nullptr;
    if (auto* t = o ? o->GetComponent<vz::Text>() : nullptr) {
        t->SetText(text);
    }
}

// Rounds to the nearest whole number, because a plain cast drops the fraction and a product a hair
// under 70 would read as 69.
std::string Percent(float v) {
    return fmt::format("{} %", static_cast<int>(std::lround(v * 100)));
}

std::string Factor(float v) {
    return fmt::format("{:.2f}×", v);
}

} // namespace

// Connects the buttons and fills in the fixed texts. Nothing here removes a listener, so a second
// call would add each one again. Labels and help text take the language of this moment; only the
// value texts are looked up again later, by RefreshSettingsTexts.
void PlayerControls::BindPanels() {
    if (vz::Button* b = helpButton.Get()) {
        b->AddListener([this] { OpenHelp(); });
    }
    if (vz::Button* b = settingsButton.Get()) {
        b->AddListener([this] { OpenSettings(); });
    }
    for (vz::GameObject* panel : {helpPanel.Get(), settingsPanel.Get()}) {
        if (vz::Button* close = ButtonAt(panel, "Dialog/CloseButton")) {
            close->AddListener([this] { ClosePanels(); });
        }
    }
    vz::GameObject* settings = settingsPanel.Get();
    for (const SettingRow& row : kRows) {
        // The listeners run long after this loop has ended, so each captures its own copy of the
        // name.
        const std::string name = row.name;
        if (vz::Button* down = ButtonAt(settings, "Dialog/" + name + "/Down")) {
            down->AddListener([this, name] { ChangeSetting(name, -1); });
        }
        if (vz::Button* up = ButtonAt(settings, "Dialog/" + name + "/Up")) {
            up->AddListener([this, name] { ChangeSetting(name, +1); });
        }
    }
    // Two columns of one line per key: the keys in the help text, what they do beside it.
    std::string keys;
    std::string actions;
    std::istringstream lines(HelpText(LanguageFont::IsChinese()));
    for (std::string line; std::getline(lines, line);) {
        const size_t tab = line.find('\t');
        // The newline goes in front of each line but the first, in both columns, so they keep the
        // same number of lines and stay level. "F12\tスクリーンショット" adds "F12" here and the rest to
        // the actions; a line without a tab goes whole into the keys and leaves a blank action.
        keys += (keys.empty() ? "" : "\n") + line.substr(0, tab);
        actions += (actions.empty() ? "" : "\n") + (tab == std::string::npos ? "" : line.substr(tab + 1));
    }
    if (vz::Text* t = helpText.Get()) {
        t->SetText(keys);
    }
    SetTextAt(helpPanel.Get(), "Dialog/Actions", actions);
    const bool chinese = LanguageFont::IsChinese();
    for (auto [button, ja, ch] : {std::tuple{settingsButton.Get(), "文字と音", "文字与声音"},
                                  std::tuple{helpButton.Get(), "キー操作", "按键"}}) {
        if (button) {
            SetTextAt(&button->gameObject(), "Label", chinese ? ch : ja);
        }
    }
    SetTextAt(settings, "Dialog/Title", chinese ? "文字与声音设置" : "文字と音の設定");
    SetTextAt(helpPanel.Get(), "Dialog/Title", chinese ? "按键" : "キー操作");
    for (const SettingRow& row : kRows) {
        SetTextAt(settings, std::string("Dialog/") + row.name + "/Label",
                  chinese ? row.chinese : row.japanese);
    }
    RefreshSettingsTexts();
}

// A missing panel counts as closed.
bool PlayerControls::PanelShown() const {
    const vz::GameObject* help = helpPanel.Get();
    const vz::GameObject* settings = settingsPanel.Get();
    return (help && help->activeSelf()) || (settings && settings->activeSelf());
}

// Closing first takes the settings panel away, so the two panels are not shown together.
void PlayerControls::OpenHelp() {
    ClosePanels();
    if (vz::GameObject* p = helpPanel.Get()) {
        p->SetActive(true);
    }
}

// The order matters: the speech engine is started before the texts are refreshed, since the
// self-voicing value depends on its state, and the texts are set before the panel appears, so it
// does not open with old values.
void PlayerControls::OpenSettings() {
    ClosePanels();
    vz::Speech::Instance().Start(); // to tell whether a voice is there
    RefreshSettingsTexts();
    if (vz::GameObject* p = settingsPanel.Get()) {
        p->SetActive(true);
    }
}

// Can be called with neither panel open: only a panel that is showing gets switched off.
void PlayerControls::ClosePanels() {
    for (vz::GameObject* p : {helpPanel.Get(), settingsPanel.Get()}) {
        if (p && p->activeSelf()) {
            p->SetActive(false);
        }
    }
}

// Writes the current settings into the value texts. ToggleVoice calls this as well as the panel's
// own code, so it can run when there is no settings panel and then returns at once.
void PlayerControls::RefreshSettingsTexts() {
    vz::GameObject* panel = settingsPanel.Get();
    if (panel == nullptr) {
        return;
    }
    const PlayerSettings& s = PlayerSettings::Current();
    const bool chinese = LanguageFont::IsChinese();
    const auto onOff = [chinese](bool on) {
        return std::string(on ? (chinese ? "开" : "オン") : (chinese ? "关" : "オフ"));
    };
    // Instant text hides the speed factor but does not erase it; the factor shows again when
    // instant text is turned off.
    SetTextAt(panel, "Dialog/TextSpeed/Value",
              s.instantText ? std::string(chinese ? "立即显示" : "瞬間") : Factor(s.textSpeed));
    SetTextAt(panel, "Dialog/SkipMode/Value",
              s.skipUnread ? std::string(chinese ? "全部" : "すべて")
                           : std::string(chinese ? "仅已读" : "既読のみ"));
    SetTextAt(panel, "Dialog/TextSize/Value", fmt::format("{} %", s.textSize));
    SetTextAt(panel, "Dialog/HighContrast/Value", onOff(s.highContrast));
    // The order of the tests decides the text: an available voice shows on or off, an engine still
    // starting shows "…", and only then is the voice reported as absent.
    SetTextAt(panel, "Dialog/SelfVoicing/Value",
              VoiceAvailable() ? onOff(s.selfVoicing)
              : vz::Speech::Instance().state() == vz::Speech::State::Starting
                  ? std::string("…")
                  : std::string(chinese ? "无语音" : "音声なし"));
    SetTextAt(panel, "Dialog/MusicVolume/Value", Percent(s.musicVolume));
    SetTextAt(panel, "Dialog/EffectVolume/Value", Percent(s.effectVolume));
    SetTextAt(panel, "Dialog/AutoSpeed/Value", Factor(s.autoSpeed));
}

// Changes one value, then brings it into range, applies it, saves it and shows it, so each press
// takes effect and reaches the file at once. The direction is -1 or +1; the on/off rows ignore it,
// and either of their buttons flips the value.
void PlayerControls::ChangeSetting(const std::string& name, int direction) {
    PlayerSettings& s = PlayerSettings::Current();
    const auto d = static_cast<float>(direction);
    if (name == "TextSpeed") {
        // Past the fastest speed the pages show whole at once.
        if (direction > 0 && s.textSpeed >= PlayerSettings::MAX_SPEED) {
            s.instantText = true;
        } else if (direction < 0 && s.instantText) {
            // Leaving instant text costs one press of its own and does not touch textSpeed: from
            // instant at 2.0, the first press down shows 2.00× and the second 1.75×.
            s.instantText = false;
        } else {
            s.textSpeed += d * kSpeedStep;
        }
    } else if (name == "SkipMode") {
        s.skipUnread = !s.skipUnread;
    } else if (name == "TextSize") {
        // 25 is the gap between neighbouring entries of TEXT_SIZES, and indexes 0 and 2 are its
        // first and last; all three depend on that table. At 150 a step up gives 175, which is
        // held at 150.
        s.textSize = std::clamp(s.textSize + direction * 25, PlayerSettings::TEXT_SIZES[0],
                                PlayerSettings::TEXT_SIZES[2]);
    } else if (name == "HighContrast") {
        s.highContrast = !s.highContrast;
    } else if (name == "SelfVoicing") {
        // Returning early also skips Apply, which has nothing to do for self-voicing.
        ToggleVoice();
        return; // saved and shown there
    } else if (name == "MusicVolume") {
        // Rounding to whole tenths stops the error of 0.1 from building up, so ten steps down from
        // 1.0 end at exactly 0.
        s.musicVolume = std::round((s.musicVolume + d * kVolumeStep) * 10) / 10;
    } else if (name == "EffectVolume") {
        s.effectVolume = std::round((s.effectVolume + d * kVolumeStep) * 10) / 10;
    } else if (name == "AutoSpeed") {
        s.autoSpeed += d * kSpeedStep;
    }
    // Catches a step past either end, such as 0.5 - 0.25 going back to 0.5. It has to come before
    // Apply and Save, which both use the values as they stand.
    s.Clamp();
    PlayerSettings::Apply();
    s.Save();
    RefreshSettingsTexts();
}
