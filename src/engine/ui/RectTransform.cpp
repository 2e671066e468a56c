/*
 * Turns anchors, pivot, position and size delta into rectangles, on demand and with a cache. The
 * setters report real changes to UiSystem; worldRect() recomputes when the layout generation or
 * the parent object differs from what it cached, asking the parent first and so climbing to the
 * canvas. The other size and position queries derive from worldRect(). Two size deltas are kept:
 * the current one, which layout groups may overwrite, and the authored one, which they leave
 * alone.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace vz {

void RectTransform::OnEnable() {
    UiSystem::MarkLayoutDirty();
}
void RectTransform::OnDisable() {
    UiSystem::MarkLayoutDirty();
}

void RectTransform::Changed(const Vec2& before, const Vec2& after) {
    // Setting an equal value costs no layout pass, so callers may set the same values repeatedly.
    // The setters call this before assigning, while the old value is still there.
    if (!(before == after)) {
        UiSystem::MarkLayoutDirty();
    }
}

void RectTransform::SetAnchorMin(Vec2 v) {
    Changed(anchorMin_, v);
    anchorMin_ = v;
}
void RectTransform::SetAnchorMax(Vec2 v) {
    Changed(anchorMax_, v);
    anchorMax_ = v;
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    SetAnchorMin(min);
    SetAnchorMax(max);
}
void RectTransform::SetPivot(Vec2 v) {
    Changed(pivot_, v);
    pivot_ = v;
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    Changed(anchoredPosition_, v);
    anchoredPosition_ = v;
}
// Sets both deltas. If a group later stretches 100 to 150 through SetLayoutSizeDelta(), the
// authored value stays 100.
void RectTransform::SetSizeDelta(Vec2 v) {
    SetLayoutSizeDelta(v);
    authoredSizeDelta_ = v;
}

void RectTransform::SetLayoutSizeDelta(Vec2 v) {
    Changed(sizeDelta_, v);
    sizeDelta_ = v;
}

Vec2 RectTransform::authoredSize() const {
    // Stretched axes take their size from the parent, so the current size is the authored one.
    const Vec2 current = size();
    // Where the anchors coincide they span nothing, so the delta is the whole size. Each axis is
    // decided separately.
    return {anchorMin_.x == anchorMax_.x ? authoredSizeDelta_.x : current.x,
            anchorMin_.y == anchorMax_.y ? authoredSizeDelta_.y : current.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* p = parentRect();
    const Vec2 parentSize = p ? p->size() : (canvas() ? canvas()->size() : Vec2{});
    Vec2 d = sizeDelta_;
    if (axis == 0) {
        // The reverse of the size step in Place(): with anchors 0 to 1 in a parent 800 wide, a
        // size of 760 needs a delta of -40.
        d.x = size - (anchorMax_.x - anchorMin_.x) * parentSize.x;
    } else {
        d.y = size - (anchorMax_.y - anchorMin_.y) * parentSize.y;
    }
    SetSizeDelta(d);
}

Rect RectTransform::Place(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                          Vec2 anchoredPosition, Vec2 sizeDelta) {
    const float minX = parent.x + anchorMin.x * parent.width;
    const float minY = parent.y + anchorMin.y * parent.height;
    const float maxX = parent.x + anchorMax.x * parent.width;
    const float maxY = parent.y + anchorMax.y * parent.height;
    const float w = (maxX - minX) + sizeDelta.x;
    const float h = (maxY - minY) + sizeDelta.y;
    // The pivot's reference point lies within the anchors' span at the pivot's own fraction. A
    // parent of 200 x 100 at the origin, anchors 0 to 1, pivot 0.5 and delta -20 give a pivot at
    // (100, 50) and the rectangle (10, 10, 180, 80).
    const float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    const float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {pivotX - pivot.x * w, pivotY - pivot.y * h, w, h};
}

RectTransform* RectTransform::parentRect() const {
    const GameObject* parentObject = gameObject().parent();
    // Leaves cachedGeneration_ unchanged, because worldRect() takes a matching generation as proof
    // that its rectangle is current.
    if (parentObject != cachedParentObject_ || cachedGeneration_ != UiSystem::LayoutGeneration()) {
        cachedParentObject_ = parentObject;
        // An object with its own Canvas starts a new coordinate root, even below another
        // RectTransform.
        cachedParent_ = (parentObject && !gameObject().GetComponent<Canvas>())
                            ? parentObject->GetComponent<RectTransform>()
                            : nullptr;
        cachedCanvas_ = Canvas::RootOf(gameObject());
    }
    return cachedParent_;
}

Canvas* RectTransform::canvas() const {
    // Called for its side effect of refreshing cachedCanvas_.
    parentRect();
    return cachedCanvas_;
}

Rect RectTransform::worldRect() const {
    const uint64_t generation = UiSystem::LayoutGeneration();
    if (cachedGeneration_ == generation && cachedParentObject_ == gameObject().parent()) {
        return cachedRect_;
    }
    RectTransform* parent = parentRect();
    Rect parentRect{};
    if (parent) {
        // The parent caches its result as well, so siblings do not repeat the climb.
        parentRect = parent->worldRect();
    } else if (Canvas* c = gameObject().GetComponent<Canvas>()) {
        // A canvas covers the screen whatever its own fields say.
        const Vec2 s = c->size();
        cachedRect_ = {0, 0, s.x, s.y};
        cachedGeneration_ = generation;
        return cachedRect_;
    }
    // With neither parent nor canvas the parent rectangle is empty and anchors add nothing; the
    // default fields then give (-50, -50, 100, 100).
    cachedRect_ = Place(parentRect, anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_);
    cachedGeneration_ = generation;
    return cachedRect_;
}

Rect RectTransform::rect() const {
    const Rect w = worldRect();
    // The pivot is the origin here: 200 x 100 with pivot 0.5 gives (-100, -50, 200, 100).
    return {-pivot_.x * w.width, -pivot_.y * w.height, w.width, w.height};
}

Vec2 RectTransform::size() const {
    const Rect w = worldRect();
    return {w.width, w.height};
}

Rect RectTransform::screenRect() const {
    const Rect w = worldRect();
    const Canvas* c = canvas();
    // Without a canvas, units count as pixels.
    const float s = c ? c->scaleFactor() : 1.0f;
    return {w.x * s, w.y * s, w.width * s, w.height * s};
}

Vec2 RectTransform::localPosition() const {
    const Rect w = worldRect();
    // The pivot's point in canvas units; subtracting the parent's pivot point leaves an offset
    // that does not depend on the anchors.
    const Vec2 mine{w.x + pivot_.x * w.width, w.y + pivot_.y * w.height};
    if (RectTransform* p = parentRect()) {
        const Rect pr = p->worldRect();
        const Vec2 pp = p->pivot();
        return mine - Vec2{pr.x + pp.x * pr.width, pr.y + pp.y * pr.height};
    }
    return mine;
}

void RectTransform::SetLocalPosition(Vec2 p) {
    // Moving the anchored position moves the pivot by the same amount, so adding the difference is
    // enough: from local x 50 to 80 adds 30.
    SetAnchoredPosition(anchoredPosition_ + (p - localPosition()));
}

} // namespace vz
