#include "objects/GetTouchPoint.h"

#include "engine/render/Camera.h"
#include "engine/render/SpritePicking.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "map/DestroyTag.h"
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

namespace {
// The map object a picture belongs to; none for pictures that ride on a camera (screen effects).
MapObject* OwnerOf(const vz::SpriteRenderer& sprite) {
    for (const vz::GameObject* o = &sprite.gameObject(); o; o = o->parent()) {
        if (o->GetComponent<vz::Camera>()) {
            return nullptr;
        }
        if (MapObject* object = o->GetComponent<MapObject>()) {
            return object;
        }
    }
    return nullptr;
}
} // namespace

MapObject* GetTouchPoint::ObjectPictureAt(vz::Vec2 position) {
    // The topmost picture of any map object decides, so the player's own picture covers what is behind.
    const vz::SpriteRenderer* hit =
        vz::PickSprite(position, [](const vz::SpriteRenderer& sprite) { return OwnerOf(sprite) != nullptr; });
    MapObject* object = hit ? OwnerOf(*hit) : nullptr;
    if (object == nullptr || object == MapObject::PlayerMapObject() ||
        (!object->isCharacter && !object->hasEvent)) {
        return nullptr;
    }
    return object;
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
    Point2 cell = TapToCell(position, width, height);
    // A tap on the picture of a person or an event object is a tap on its cell, wherever its feet are;
    // a tap on the player's own cell stays the player's, even under someone standing in front.
    const bool ownCell = cell.x == 0 && cell.y == 0;
    if (const MapObject* target = ownCell ? nullptr : ObjectPictureAt(position)) {
        if (const MapObject* body = MapObject::PlayerMapObject()) {
            cell = {target->currentGridPosition.x - body->currentGridPosition.x,
                    target->currentGridPosition.y - body->currentGridPosition.y};
        }
    }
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
        c->SetTag(DESTROY_TAG);
    }
    co_await vz::WaitForSeconds{CURSOR_SECONDS};
    if (vz::GameObject* c = cursor.Get()) {
        vz::GameObject::Destroy(c);
    }
}
