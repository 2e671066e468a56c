/*
 * Queues problem notices and shows them one after another in a dialog made from a prefab. Post
 * fills the queue, and Update takes the front entry once no dialog is alive. The OK listener
 * destroys the dialog, which empties the weak reference and lets the next Update go on. The state
 * is shared by the whole process, not held per component.
 */
#include "shell/PlayerNotice.h"

#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/platform/Application.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/DataManager.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace {

std::deque<PlayerNotice::eKind> waiting;
// Kinds stay here after their dialog has closed, which is what stops a second showing.
std::vector<PlayerNotice::eKind> posted;
vz::WeakRef<vz::GameObject> dialog;
// Keeps the words as they were put on screen, so Showing still reports them if the language
// changes meanwhile.
std::string shownText;

} // namespace

void PlayerNotice::Post(eKind kind) {
    if (std::find(posted.begin(), posted.end(), kind) != posted.end()) {
        return;
    }
    posted.push_back(kind);
    waiting.push_back(kind);
}

std::string PlayerNotice::Text(eKind kind, bool chinese) {
    switch (kind) {
    case eKind::DatabaseRepaired:
        return chinese ? "存档数据已损坏，已重新建立。\n原数据已另存备份。"
                       : "セーブデータが壊れていたため、作り直しました。\n元のデータは別名で残してあります。";
    case eKind::DataFolderUnwritable:
        return chinese ? "无法写入数据文件夹，游戏无法存储。\n请检查存储空间和权限。"
                       : "データの保存先に書き込めないため、\nゲームを保存できません。\n空き容量と権限を確認"
                         "してください。";
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::string PlayerNotice::Showing() {
    if (dialog.Get()) {
        return shownText;
    }
    return waiting.empty() ? std::string()
                           : Text(waiting.front(), DataManager::LoadDataOnDLC.Language == "CH");
}

void PlayerNotice::Update() {
    if (waiting.empty() || dialog.Get()) {
        return;
    }
    const eKind kind = waiting.front();
    // Taken off before the prefab is instantiated, so a failure drops this notice instead of
    // repeating on every update.
    waiting.pop_front();
    vz::GameObject* shown = vz::Resources::Instantiate(PREFAB);
    if (!shown) {
        return; // the prefab's absence is logged; the log line of the problem itself stands
    }
    shown->DontDestroyOnLoad();
    dialog = vz::WeakRef<vz::GameObject>(shown);
    shownText = Text(kind, DataManager::LoadDataOnDLC.Language == "CH");
    if (auto* text = shown->FindChild("Dialog/NoticeText")) {
        if (auto* label = text->GetComponent<vz::Text>()) {
            label->SetText(shownText);
        }
    }
    if (auto* ok = shown->FindChild("Dialog/OkButton")) {
        if (auto* button = ok->GetComponent<vz::Button>()) {
            // The kind is captured by value because the listener runs long after this call has
            // returned.
            button->AddListener([shown, kind] {
                vz::GameObject::Destroy(shown);
                if (kind == eKind::DataFolderUnwritable) {
                    vz::Application::Quit();
                }
            });
        }
    }
}

void PlayerNotice::Register() {
    vz::ComponentRegistry::Register<PlayerNotice>("PlayerNotice");
    vz::StateDump::Register("notice", [] { return nlohmann::json(Showing()); });
}

// Clearing the posted kinds lets each be queued again, and emptying the reference lets the next
// dialog appear without waiting for the old one.
void PlayerNotice::ResetProcessState() {
    waiting.clear();
    posted.clear();
    if (auto* shown = dialog.Get()) {
        vz::GameObject::Destroy(shown);
    }
    dialog = {};
    shownText.clear();
}
