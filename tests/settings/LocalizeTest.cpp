/*
 * Builds text and picture widgets under one canvas, or loads a prefab, and checks the wording,
 * font, size and anchors they have after waking. The components read the device's locale, the
 * chosen language and the screen state at that moment, so a test sets these before it activates an
 * object. Widgets that are already awake keep what they were given, which lets the last test
 * compare a Japanese and a Chinese one side by side.
 */
#include <gtest/gtest.h>

#include <string>

#include "dialogue/DialogueComponents.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphCache.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "settings/LocalizeTextCom.h"
#include "settings/SettingsComponents.h"
#include "state/CurrentState.h"
#include "state/DataManager.h"
#include "state/LanguageFont.h"

namespace {

// What a scene file sets on a LocalizeTextCom.
struct Fields {
    // A backslash followed by n stands for a line break. When empty, the widget keeps its own
    // text.
    std::string CHText;
    bool ChangeFont = false;
    bool ChangeSPFont = false;
    // Added to the widget's size when the text turns Chinese: 24 with -2 gives 22.
    int ChangeFontSize = 0;
    std::string SPFont;
};

class LocalizeTest : public ::testing::Test {
protected:
    // The language choice and CurrentState are static, so values from an earlier test are cleared
    // here.
    void SetUp() override {
        canvas = vz::GameObject::Create("Canvas");
        canvas->AddComponent<vz::RectTransform>();
        canvas->AddComponent<vz::Canvas>();
        DataManager::LoadDataOnDLC = SaveDataOnDLC{};
        CurrentState::Reset();
    }
    void TearDown() override { vz::DeviceInfo::ClearOverrides(); }

    // Call this before making a widget. It returns void because ASSERT_TRUE leaves the function
    // with a plain return.
    void Device(const char* locale, const char* language) {
        ASSERT_TRUE(vz::DeviceInfo::SetLanguageOverride(locale));
        DataManager::LoadDataOnDLC.Language = language;
    }
    // A text widget as a scene file makes it: fields first, then the object wakes.
    vz::Text* MakeText(const std::string& jp, const Fields& fields, int fontSize = 24) {
        vz::GameObject* o = vz::GameObject::Create("Label", canvas);
        // Keeps the components asleep while they are added. An active object would wake
        // LocalizeTextCom before its fields are set.
        o->SetActive(false);
        o->AddComponent<vz::RectTransform>();
        auto* text = o->AddComponent<vz::Text>();
        text->SetText(jp);
        text->fontSize = fontSize;
        auto* l = o->AddComponent<LocalizeTextCom>();
        l->CHText = fields.CHText;
        l->ChangeFont = fields.ChangeFont;
        l->ChangeSPFont = fields.ChangeSPFont;
        l->ChangeFontSize = fields.ChangeFontSize;
        l->SPFont = fields.SPFont;
        o->SetActive(true);
        return text;
    }

    vz::Engine engine;
    vz::GameObject* canvas = nullptr;
};

// Text turns Chinese when either the choice or the device is Chinese, a picture only by the
// choice. With zh_TW and JP, the text is therefore Chinese while the picture stays as it was.
TEST_F(LocalizeTest, TextsFollowTheChosenOrTheDevicesChineseAndPicturesOnlyTheChoice) {
    Fields fields;
    fields.CHText = "保存\\n读取";
    fields.ChangeFont = true;
    fields.ChangeFontSize = -2;
    struct Case {
        const char* locale;
        const char* language;
        bool chineseText;
        bool chinesePicture;
    };
    for (const Case c : {Case{"ja_JP", "JP", false, false}, Case{"ja_JP", "CH", true, true},
                         Case{"zh_TW", "JP", true, false}, Case{"zh_CN", "CH", true, true}}) {
        Device(c.locale, c.language);
        const vz::Text* text = MakeText("セーブ", fields);
        EXPECT_EQ(text->text(), c.chineseText ? "保存\n读取" : "セーブ") << c.locale << c.language;
        EXPECT_EQ(text->font, c.chineseText ? "Noto Sans CJK SC" : "Noto Sans CJK JP");
        EXPECT_EQ(text->fontSize, c.chineseText ? 22 : 24);

        vz::GameObject* o = vz::GameObject::Create("Picture", canvas);
        o->SetActive(false);
        o->AddComponent<vz::RectTransform>();
        o->AddComponent<vz::Image>()->SetSprite("Logo/Virizavo");
        o->AddComponent<LocalizeImage>()->CHSprite = "Logo/VirizavoCH";
        o->SetActive(true);
        EXPECT_EQ(o->GetComponent<vz::Image>()->sprite(),
                  c.chinesePicture ? "Logo/VirizavoCH" : "Logo/Virizavo");
    }
}

TEST_F(LocalizeTest, AnEmptyChineseTextKeepsTheTextButStillChangesTheFont) {
    Device("ja_JP", "CH");
    Fields fields;
    fields.ChangeSPFont = true;
    fields.SPFont = "Noto Serif CJK SC";
    const vz::Text* text = MakeText("セーブします", fields);
    EXPECT_EQ(text->text(), "セーブします");
    EXPECT_EQ(text->font, "Noto Serif CJK SC");
    // Only a backslash followed by n is replaced. The doubled backslash and the one at the very
    // end, with nothing after it, stay as they are.
    EXPECT_EQ(LocalizeTextCom::WithLineBreaks("a\\nb\\\\c\\"), "a\nb\\\\c\\");
}

// Between ratios 9 and 12 the box grows wider and the text smaller; beyond 12 nothing changes
// further. 10.5 lies halfway, and so does its left anchor: (0.15 + 0.08) / 2 = 0.115. The vertical
// anchors are not touched.
TEST_F(LocalizeTest, TextFittingFollowsTheScreenRatio) {
    struct Case {
        float ratio;
        float anchorMin, anchorMax;
        int talkSize, monologueSize;
    };
    for (const Case c : {Case{9, 0.15f, 0.85f, 30, 32}, Case{10.5f, 0.115f, 0.885f, 30, 23},
                         Case{12, 0.08f, 0.92f, 29, 20}, Case{16, 0.08f, 0.92f, 29, 20}}) {
        CurrentState::screenRatio = c.ratio;
        // Makes a box with either flag set. The ratio is read on waking, so screenRatio has to be
        // set before the call. A talk box starts at size 30, a monologue box at 32.
        auto make = [this](bool talk, bool monologue) {
            vz::GameObject* o = vz::GameObject::Create("Box", canvas);
            o->SetActive(false);
            auto* rect = o->AddComponent<vz::RectTransform>();
            rect->SetAnchors({0.15f, 0.1f}, {0.85f, 0.3f});
            o->AddComponent<vz::Text>()->fontSize = talk ? 30 : 32;
            auto* fit = o->AddComponent<FontSizeWithTextCom>();
            fit->IsTextWindow = talk;
            fit->IsMonologueTextWindow = monologue;
            o->SetActive(true);
            return o;
        };
        vz::GameObject* talk = make(true, false);
        auto* rect = talk->GetComponent<vz::RectTransform>();
        EXPECT_NEAR(rect->anchorMin().x, c.anchorMin, 1e-5) << c.ratio;
        EXPECT_NEAR(rect->anchorMax().x, c.anchorMax, 1e-5) << c.ratio;
        EXPECT_FLOAT_EQ(rect->anchorMin().y, 0.1f);
        EXPECT_EQ(talk->GetComponent<vz::Text>()->fontSize, c.talkSize) << c.ratio;
        EXPECT_EQ(make(false, true)->GetComponent<vz::Text>()->fontSize, c.monologueSize) << c.ratio;
    }
    CurrentState::screenRatio = 9;
    // With neither flag set, the general font scale applies: 25 × 0.5 = 12.5, which ends as 12.
    CurrentState::didAdjustFontSize = true;
    CurrentState::fontScale = 0.5f;
    vz::GameObject* o = vz::GameObject::Create("Plain", canvas);
    o->SetActive(false);
    o->AddComponent<vz::RectTransform>();
    o->AddComponent<vz::Text>()->fontSize = 25;
    o->AddComponent<FontSizeWithTextCom>();
    o->SetActive(true);
    EXPECT_EQ(o->GetComponent<vz::Text>()->fontSize, 12);
}

TEST_F(LocalizeTest, TheCreditsRollSpeaksChineseInTheChineseFace) {
    vz::RegisterUiComponents();
    RegisterDialogueComponents();
    RegisterSettingsComponents();
    vz::Resources::SetRoot(VZ_SOURCE_DIR "/assets");
    for (const char* language : {"JP", "CH"}) {
        Device("ja_JP", language);
        vz::GameObject* roll = vz::Resources::Instantiate("Prefabs/UI/CreditPanelPref", canvas);
        ASSERT_NE(roll, nullptr);
        const auto* role = roll->FindChild("Viewport/Content/Element2/Role")->GetComponent<vz::Text>();
        const bool chinese = std::string(language) == "CH";
        // The role text may run over several lines, so only the part before the first break is
        // compared. Without a break, find returns npos and substr takes the whole text.
        EXPECT_EQ(role->text().substr(0, role->text().find('\n')), chinese ? "策划" : "企画");
        EXPECT_EQ(role->font, chinese ? "Noto Sans CJK SC" : "Noto Sans CJK JP");
    }
    vz::Resources::SetRoot("assets");
}

// The bitmap the text stage draws for one character of a text widget.
std::vector<uint8_t> GlyphOf(const vz::Text& text, char32_t c) {
    // The size is fixed at 64, so bitmaps of two widgets differ by their face and not by their
    // font size. An empty result means that no face was found for the family.
    const vz::FontSet& set = vz::FontLibrary::Instance().Get(text.FamilyName(), 64);
    if (set.Empty()) {
        return {};
    }
    return vz::GlyphCache::Instance().Get(set.ForCodepoint(c), c).alpha;
}

// Unicode gives one code point to Chinese and Japanese forms of the same character, so the font
// alone decides which form is drawn. CHText is left empty and both widgets hold the same
// character.
TEST_F(LocalizeTest, ChineseTextIsDrawnInSimplifiedChineseFormsAndJapaneseInJapaneseForms) {
    if (!vz::FontLibrary::Find(vz::Fonts::SANS_CHINESE) || !vz::FontLibrary::Find(vz::Fonts::SANS_JAPANESE)) {
        GTEST_SKIP() << "the CJK faces are not installed";
    }
    Fields fields;
    fields.ChangeFont = true;
    Device("ja_JP", "JP");
    const vz::Text* japanese = MakeText("骨", fields);
    Device("ja_JP", "CH");
    const vz::Text* chinese = MakeText("骨", fields);
    // Must come while Chinese is still chosen, since the function answers for the current
    // language.
    EXPECT_EQ(LanguageFont::ForCurrentLanguage(), chinese->font);
    for (char32_t c : {U'骨', U'直'}) {
        const auto jp = GlyphOf(*japanese, c);
        const auto sc = GlyphOf(*chinese, c);
        // An empty bitmap would differ from any drawn one and let the comparison below pass
        // without a Japanese glyph.
        ASSERT_FALSE(jp.empty());
        EXPECT_NE(jp, sc) << "the two faces draw U+" << std::hex << static_cast<int>(c) << " alike";
    }
    // A plain character is the same in both, so the difference is the glyph form, not the size.
    EXPECT_EQ(GlyphOf(*japanese, U'A'), GlyphOf(*chinese, U'A'));
}

} // namespace
