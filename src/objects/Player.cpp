/*
 * Turns a tapped offset into a walk goal and an appearance number into pictures, placement and
 * size class, both carried out by the MapObject on the same game object. Awake has to run before
 * either, as it sets the instance and the MapObject reference. Appearance, cell and facing are
 * also written to DataManager::LoadData.
 */
#include "objects/Player.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "map/MapManager.h"
#include "objects/MapObject.h"
#include "state/DataManager.h"

#include <array>
#include <climits>

namespace {

// Local position and uniform scale of the picture, with the size class that selects the shadow
// offset in MapObject::RotationObj2.
struct Appearance {
    float x, y, scale;
    MapObject::eSize size;
};

using S = MapObject::eSize;
// Placement and size class of the picture by appearance number; 2 (hidden) is handled apart.
constexpr std::array<Appearance, 23> APPEARANCES{{
    {0, -0.07f, 3.5f, S::mSize},        // 0
    {0, -0.56f, 2.7f, S::sSize},        // 1
    {0, 0, 0, S::mSize},                // 2: hidden
    {0, -0.18f, 3.35f, S::mSize},       // 3
    {0, -0.03f, 3.65f, S::LSize},       // 4
    {0, -0.15f, 3.4f, S::mSize},        // 5
    {0, -0.06f, 3.65f, S::LSize},       // 6
    {0, 0, 3.6f, S::LSize},             // 7
    {0, -0.71f, 2.5f, S::sSize},        // 8
    {0, -0.13f, 3.4f, S::mSize},        // 9
    {0, -0.07f, 3.5f, S::mSize},        // 10: as 0
    {0, -0.53f, 2.8f, S::sSize},        // 11
    {0, -0.27f, 3.2f, S::mSize},        // 12
    {0, -0.06f, 3.5f, S::mSize},        // 13
    {0.022f, -0.484f, 2.85f, S::sSize}, // 14
    {0, -0.61f, 2.65f, S::sSize},       // 15
    {0, 0, 3.65f, S::LSize},            // 16
    {-0.04f, -0.08f, 3.6f, S::LLSize},  // 17
    {0, 0.03f, 3.65f, S::LSize},        // 18
    {0, -0.06f, 3.5f, S::mSize},        // 19: as 13
    {0, -0.63f, 2.65f, S::sSize},       // 20
    {0.02f, -0.67f, 2.9f, S::sSize},    // 21
    {0, -0.26f, 3.7f, S::mSize},        // 22
}};

void SetActive(vz::GameObject* o, bool active) {
    if (o) {
        o->SetActive(active);
    }
}

} // namespace

void Player::Awake() {
    instance_ = this;
    mapObject = gameObject().GetComponent<MapObject>();
}

void Player::OnDestroy() {
    // Another Player may have awoken in the meantime and become the instance; that one must stay
    // registered.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void Player::PlayerMove(Point2 originGPoint) {
    MapObject* self = mapObject.Get();
    MapManager* map = MapManager::Instance();
    if (!self || !map) {
        return;
    }
    Point2 goal{self->currentGridPosition.x + originGPoint.x, self->currentGridPosition.y + originGPoint.y};
    int v = map->LayerGetOnMapManager(goal);
    // The upper bound keeps v * 10 within int. Tapping object 1203 looks for 12030; if found, the
    // walk goes to that object's cell and 12030 becomes the goal value. The player's own id, 1000,
    // is excluded.
    if (v > 1000 && v <= INT_MAX / 10) {
        // An object ten times the tapped one's id marks where to stand to reach it.
        if (MapObject* standIn = MapObject::From(map->FindObject(v * 10))) {
            goal = standIn->currentGridPosition;
            v *= 10;
        }
    }
    // Cells holding 1, 3 to 99 or a negative value start no walk. v goes along so that ExitMove
    // can run the event of the cell that ends the walk.
    if (v == 0 || v == 2 || v >= 100) {
        self->PreMoveUsingAStar(goal, v);
    }
}

void Player::ChangeImage(int imageNo) {
    DataManager::LoadData.LastShape = imageNo;
    MapObject* self = mapObject.Get();
    vz::GameObject* picture = gameObject().FindChild("ImageWrap/Player");
    vz::GameObject* shadow = gameObject().FindChild("ImageWrap/shadow");
    // Undoes the hiding by an earlier appearance 2 before the new one is applied.
    SetActive(picture, true);
    SetActive(shadow, true);
    // All four pictures must exist: appearance 5 uses indexes 20 to 23 and needs at least 24
    // entries. The test for 0 comes first because a negative number would wrap in the cast.
    if (imageNo >= 0 && 4 * static_cast<size_t>(imageNo) + 3 < charaImages.size()) {
        const size_t first = 4 * static_cast<size_t>(imageNo);
        if (picture) {
            if (auto* sprite = picture->GetComponent<vz::SpriteRenderer>()) {
                sprite->SetSprite(charaImages[first]);
            }
        }
        if (self) {
            self->LBSprite = charaImages[first];
            self->LUSprite = charaImages[first + 1];
            self->RBSprite = charaImages[first + 2];
            self->RUSprite = charaImages[first + 3];
        }
    } else {
        vz::Log::Warn("player: appearance {} has no pictures ({} configured)", imageNo, charaImages.size());
    }
    // The table row is skipped, so position, scale and size class stay as the previous appearance
    // left them.
    if (imageNo == INVISIBLE_APPEARANCE) {
        SetActive(picture, false);
        SetActive(shadow, false);
    } else if (imageNo >= 0 && imageNo <= LAST_APPEARANCE) {
        const Appearance& a = APPEARANCES[static_cast<size_t>(imageNo)];
        if (picture) {
            picture->transform().SetLocalPosition({a.x, a.y, 0});
            picture->transform().SetLocalScale({a.scale, a.scale, 1});
        }
        if (self) {
            self->objSize = a.size;
        }
    }
    if (self) {
        // Comes last because it picks the picture for the current facing from the new set and
        // places the shadow by the new objSize.
        self->RotationObj2(self->rotate);
    }
}

// During a walk this records the cell being entered, since MapObject updates its position before
// the tween ends.
void Player::UpdatePlayerPosition() {
    if (MapObject* self = mapObject.Get()) {
        DataManager::LoadData.LastGridPositionX = self->currentGridPosition.x;
        DataManager::LoadData.LastGridPositionY = self->currentGridPosition.y;
        DataManager::LoadData.LastRotate = self->rotate;
    }
}
