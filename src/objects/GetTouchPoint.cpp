#include "objects/GetTouchPoint.h"

#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "map/IMapEventHost.h"
#include "map/MapManager.h"
#include "objects/MapObject.h"
#include "objects/Player.h"

#include <algorithm>
#include <cmath>

void GetTouchPoint::Awake() {
    if (!readPointerQueue || !vz::Engine::Exists()) {
        return;
    }
    vz::WeakRef<GetTouchPoint> self(this);
    inputStage_ = vz::Engine::Current().AddStage(vz::Stage::Input, [self] {
        GetTouchPoint* surface = self.Get();
        auto& pointers = vz::Engine::Current().input().pointers;
        while (surface && !pointers.empty()) {
            const vz::PointerEvent e = pointers.front();
            pointers.pop_front();
            if (e.phase == vz::PointerPhase::Press) {
                surface->OnTouchPress();
            } else if (e.phase == vz::PointerPhase::Release) {
                // The window counts from the top; the map from the bottom.
                surface->OnTouchRelease({e.x, static_cast<float>(vz::Camera::ScreenHeight()) - e.y});
            }
        }
    });
}

void GetTouchPoint::OnDestroy() {
    if (inputStage_ != 0 && vz::Engine::Exists()) {
        vz::Engine::Current().RemoveStage(inputStage_);
    }
    inputStage_ = 0;
}

Point2 GetTouchPoint::TapToCell(vz::Vec2 position, int width, int height) {
    const int u = height / 10;
    if (u <= 0) {
        return {0, 0};
    }
    // Far-off (or not finite) positions become a far-off cell: no grid is that large.
    static constexpr double farthest = 1e6;
    const auto bounded = [](double v) {
        return std::isfinite(v) ? std::clamp(v, -farthest, farthest) : farthest;
    };
    const double dx = bounded((position.x - static_cast<double>(width / 2)) / (u * 1.72));
    const double dy = bounded((position.y - static_cast<double>(height / 2)) / u);
    // nearbyint rounds halves to even in the default rounding mode.
    return {static_cast<int>(std::nearbyint(dx - dy)), static_cast<int>(std::nearbyint(-(dy + dx)))};
}

void GetTouchPoint::OnTouchRelease(vz::Vec2 position) {
    OnTouchRelease(position, vz::Camera::ScreenWidth(), vz::Camera::ScreenHeight());
}

void GetTouchPoint::OnTouchRelease(vz::Vec2 position, int width, int height) {
    if (IMapEventHost::Current().RouteTouchToEvent()) {
        return;
    }
    Player* player = Player::Instance();
    if (!player || (player->eJoyStickMoveState != Player::eJoyStickMove::Idle &&
                    player->eJoyStickMoveState != Player::eJoyStickMove::Down)) {
        return;
    }
    const Point2 cell = TapToCell(position, width, height);
    StartCoroutine(LightCousor2(cell.x, cell.y), "LightCousor2");
    player->PlayerMove(cell);
}

vz::Task GetTouchPoint::LightCousor2(int x, int y) {
    MapManager* map = MapManager::Instance();
    MapObject* player = MapObject::PlayerMapObject();
    if (!map || !player) {
        co_return;
    }
    const Point2 cell{player->currentGridPosition.x + x, player->currentGridPosition.y + y};
    const int v = map->LayerGetOnMapManager(cell);
    const std::string& path = v == 0 ? map->selectHex : v >= 100 ? map->selectHex3 : map->selectHex2;
    vz::WeakRef<vz::GameObject> cursor(path.empty() ? nullptr : vz::Resources::Instantiate(path));
    if (vz::GameObject* c = cursor.Get()) {
        c->transform().SetLocalPosition(MapManager::MarkerPosition(cell, 0));
        c->transform().SetLocalRotation(0);
        c->SetTag("destroy");
    }
    co_await vz::WaitForSeconds{CURSOR_SECONDS};
    if (vz::GameObject* c = cursor.Get()) {
        vz::GameObject::Destroy(c);
    }
}
