// The title's small actions: background view, support mail, web pages, display settings, quit and
// the credits. None of them looks at the panel state.
#include "title/StartManager.h"

#include "dialogue/CreditPanel.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "settings/GameConfigController.h"
#include "state/ConstUtil.h"
#include "title/SupportMail.h"

// 0 gives the background canvas sorting order 2 and 1 gives it 0; other values leave the order
// alone.
void StartManager::HideAndViewUibutton(int i) {
    vz::Canvas* canvas = BackImageCanvas.Get();
    if (canvas == nullptr) {
        return;
    }
    if (i == 0) {
        canvas->sortingOrder = 2;
    } else if (i == 1) {
        canvas->sortingOrder = 0;
    }
}

void StartManager::OpenMailer() {
    namespace Game = ConstUtil::Game;
    // Filled by position, so the order here has to follow the members of SupportMailFacts.
    const SupportMailFacts facts{Game::PRODUCT_MAIL(),
                                 Game::APP_TITLE(),
                                 Game::APP_TITLE_CH(),
                                 vz::DeviceInfo::DeviceModel(),
                                 vz::DeviceInfo::OperatingSystem(),
                                 Game::APP_VER,
                                 vz::DeviceInfo::Language()};
    const std::string url = SupportMailUrl(facts, Chinese());
    // Logged before the attempt, so the log holds the mail's URL even if nothing opens it.
    vz::Log::Info("title: support mail {}", url);
    if (!vz::OpenUrl(url)) {
        vz::Log::Warn("title: the system could not open the support mail");
    }
}

void StartManager::OpenUrl() {
    const std::string& url = ConstUtil::Game::Product().projectPageUrl;
    // The empty test comes first, so the system is not asked to open an empty address; both
    // failures end in the same warning.
    if (url.empty() || !vz::OpenUrl(url)) {
        vz::Log::Warn("title: the project page \"{}\" could not be opened", url);
    }
}

void StartManager::OpenUrl2() {
    const std::string& url = ConstUtil::Game::Product().webPageUrl;
    if (url.empty() || !vz::OpenUrl(url)) {
        vz::Log::Warn("title: the web page \"{}\" could not be opened", url);
    }
}

void StartManager::OpenCofig() {
    GameConfigController::Open(); // on the configuration in force (GameConfigMgr)
}

// Also the "yes" of the quit question: PushReviewPanelLeftButton calls it with UiStatus already
// Running and the click sound played.
void StartManager::QuitGame() {
    vz::Application::Quit();
}

void StartManager::PushOpneCreditButton() {
    ButtonSE(1);
    vz::GameObject* root = MainUI.Get();
    // The credits go beside the main UI, under its parent, and not inside it. Without a main UI
    // the parent passed on is null.
    vz::GameObject* parent = root ? root->parent() : nullptr;
    // If no panel comes back, the press ends with just its sound.
    if (CreditPanel* panel = CreditPanel::Create(CreditPanelPref, parent)) {
        panel->NormalViewing();
    }
}
