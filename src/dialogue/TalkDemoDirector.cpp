/*
 * Plays a fixed sequence in one coroutine: the scripted talks, the backlog, a credits roll and a
 * closing talk. Each stage is awaited before the next begins, and touches go to the TalkManager,
 * whose continuation sets the flag that the coroutine polls. The step counter rises before each
 * stage, so it reads 8 on the last listed talk, 9 for the backlog, 10 for the credits and 11 for
 * the closing talk.
 */
#include "dialogue/TalkDemoDirector.h"

#include <memory>
#include <utility>
#include <vector>

#include "dialogue/CreditPanel.h"
#include "dialogue/TalkManager.h"
#include "dialogue/TalkRequest.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "state/LanguageFont.h"

namespace {
struct DemoTalk {
    const char* command;
    const char* japanese;
    const char* chinese;
};

// Talk commands as an author writes them: name : brackets : panel : font : speed : keep.
const std::vector<DemoTalk>& DemoTalks() {
    static const std::vector<DemoTalk> talks = {
        {"ミナ:0:0:0:0.05:0",
         "大きな窓の話です。ページは一文字ずつ出てきます。//触ると次のページへ進みます。",
         "这是大窗口。文字会一个一个地出现。//触摸屏幕进入下一页。"},
        {"ソラ:0:1:1:0.04:0",
         "いつもの窓です。表示中に触ると、最初のページだけはすぐに全部出ます。二ページ目からは、最後まで出て"
         "から触ると進みます。",
         "这是普通的窗口。显示途中触摸，只有第一页会立刻全部显示。从第二页起，要等文字全部出现后再触摸才会前"
         "进。"},
        {"ミナ:1:2:2:0.06:0", "小さな窓。カッコなしで話します。", "小窗口。不加括号说话。"},
        {":1:3:3:0.08:0", "……独り言の窓。\nまだ見えない文字の場所は\n空白で埋まるので、行が動きません。",
         "……独白的窗口。\n尚未显示的文字位置\n会用空白填满，所以行不会移动。"},
        {"メモ:1:4:0:0.03:0", "紙のカード。小さな名札がつきます。", "纸质卡片。带着小名牌。"},
        {"ソラ:0:1:0:0.04:1", "この窓は残ったまま、", "这个窗口会留着，"},
        {"ミナ:0:4:0:0.04:0", "次の話が重なって始まります。", "下一段话会重叠着开始。"},
        {"ソラ:0:1:0:0:0", "速さ0の話は、すぐに全部見えます。//右下のボタンで今までの話を読み返せます。",
         "速度为0的话会立刻全部显示。//用右下角的按钮可以回顾之前的对话。"},
    };
    return talks;
}

} // namespace

void TalkDemoDirector::Start() {
    if (vz::GameObject* o = touchPanel.Get()) {
        if (auto* button = o->GetComponent<vz::Button>()) {
            // The manager is looked up at each press instead of being captured, so the listener
            // holds no pointer that could outlive it.
            button->AddListener([] {
                if (TalkManager* talk = TalkManager::Instance()) {
                    talk->NextTextForTouchPanel();
                }
            });
        }
    }
    StartCoroutine(PlayDemo(), "PlayDemo");
}

vz::Task TalkDemoDirector::PlayDemo() {
    // Instance() is null until a TalkManager's Awake has run, so the lookup waits one frame.
    co_await vz::NextFrame{};
    TalkManager* talk = TalkManager::Instance();
    if (talk == nullptr) {
        vz::Log::Error("TalkDemo: the scene has no TalkManager");
        co_return;
    }
    for (const DemoTalk& t : DemoTalks()) {
        ++step;
        // Resumes after the closing touch, except for the talk with keep 1: its continuation runs
        // once the page is out, so the next talk opens over it without a touch.
        co_await Talk(*talk,
                      TalkRequest::Parse(t.command, LanguageFont::IsChinese() ? t.chinese : t.japanese));
    }

    // The backlog, until the player closes it.
    ++step;
    talk->ViewBackLog();
    // A missing canvas counts as closed, so the demo cannot hang on it.
    vz::WaitUntil backlogClosed{[talk] {
        vz::GameObject* canvas = talk->BackLogCanvas.Get();
        return canvas == nullptr || !canvas->activeSelf();
    }};
    co_await backlogClosed;

    // The credits roll, as at the end of the story; the demo ends with a last talk.
    ++step;
    talk->ResetTalkPanel();
    if (CreditPanel* panel = CreditPanel::Create(CreditPanelPref, creditsParent.Get())) {
        co_await Roll(*panel);
    }
    ++step;
    co_await Talk(*talk,
                  TalkRequest::Parse("ミナ:0:1:0:0.05:0",
                                     LanguageFont::IsChinese() ? "演示到此结束。" : "デモはここまでです。"));
}

vz::Task TalkDemoDirector::Talk(TalkManager& talk, TalkRequest request) {
    auto finished = std::make_shared<bool>(false);
    // The flag turns true only through the continuation. A talk that is reset or replaced drops
    // it, and this wait would not end.
    talk.StartTalk(request, [finished] { *finished = true; });
    vz::WaitUntil wait{[finished] { return *finished; }};
    co_await wait;
}

vz::Task TalkDemoDirector::Roll(CreditPanel& panel) {
    auto finished = std::make_shared<bool>(false);
    // Taken before the roll starts, because the panel may be destroyed while it runs. The wait
    // then ends on the dead reference, and `panel` must not be used after it.
    vz::WeakRef<vz::GameObject> object(&panel.gameObject());
    panel.StartRoll([finished] { *finished = true; });
    vz::WaitUntil wait{[finished, object] { return *finished || !object; }};
    co_await wait;
    if (vz::GameObject* o = object.Get()) {
        vz::GameObject::Destroy(o);
    }
}
