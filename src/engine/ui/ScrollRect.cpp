/*
 * Moves a content rectangle under a view by drag, wheel, glide and spring. Drag events place the
 * content straight from the pointer, while Update measures its speed; after the release Update
 * glides on with that speed or springs back. Offset is the shared measure of how far the content
 * is out of place, and the elastic, clamped and wheel paths all correct by it. Setting a position
 * or turning the wheel ends a glide.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace vz {

namespace {
// Beyond the edge a drag moves the content less and less, never more than one view size.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    // The factor stays below 1, which bounds the result by the view size. Pulling 100 past the
    // edge of a 200 view gives k = 1 - 1 / 1.275, about 0.216, so the content moves about 43.
    const float k = 1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1);
    return k * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring step towards `target` (the smooth-damp of game engines).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps an elasticity of 0 from dividing by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // A rational approximation of exp(-x), so a long frame still decays towards the target instead
    // of blowing up.
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // True when the step reached or passed the target from either side; stopping there keeps the
    // spring from swinging about it.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

// Pointer positions are screen pixels; dividing them by this scale gives the canvas units the
// content moves in.
float RootCanvasScale(const GameObject& o) {
    const Canvas* c = Canvas::RootOf(o);
    return c ? c->scaleFactor() : 1.0f;
}
} // namespace

void ScrollRect::Awake() {
    RectTransform* view = View();
    // The mask goes on whatever View returns now, so a viewport assigned after Awake gets none
    // from here.
    if (view && !view->gameObject().GetComponent<RectMask2D>()) {
        view->gameObject().AddComponent<RectMask2D>();
    }
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) {
        return v;
    }
    return gameObject().GetComponent<RectTransform>();
}

// `delta` lets a caller test a position before applying it. Unrestricted content has no offset, so
// it is neither sprung back nor clamped.
Vec2 ScrollRect::Offset(Vec2 delta) const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v || movementType == MovementType::Unrestricted) {
        return {};
    }
    Rect cr = c->worldRect();
    cr.x += delta.x;
    cr.y += delta.y;
    const Rect vr = v->worldRect();
    Vec2 offset;
    if (horizontal) {
        // A narrow content sits at the left; a wide one may not uncover either edge.
        if (cr.width <= vr.width || cr.x > vr.x) {
            offset.x = vr.x - cr.x;
        } else if (cr.x + cr.width < vr.x + vr.width) {
            offset.x = (vr.x + vr.width) - (cr.x + cr.width);
        }
    }
    if (vertical) {
        const float ctop = cr.y + cr.height;
        const float vtop = vr.y + vr.height;
        // Here the top is the resting edge, as y points up. With a view from 0 to 100 and content
        // 300 high starting at y = 20, the bottom is uncovered and the offset is -20.
        if (cr.height <= vr.height || ctop < vtop) {
            offset.y = vtop - ctop;
        } else if (cr.y > vr.y) {
            offset.y = vr.y - cr.y;
        }
    }
    return offset;
}

Vec2 ScrollRect::contentPosition() const {
    RectTransform* c = content.Get();
    return c ? c->anchoredPosition() : Vec2{};
}

// An axis that is switched off keeps its present position, whatever the caller passes.
void ScrollRect::Move(Vec2 position) {
    if (RectTransform* c = content.Get()) {
        Vec2 p = c->anchoredPosition();
        if (horizontal) {
            p.x = position.x;
        }
        if (vertical) {
            p.y = position.y;
        }
        c->SetAnchoredPosition(p);
    }
}

void ScrollRect::SetContentPosition(Vec2 position) {
    Move(position);
    // The correction is measured after the first Move. Elastic content may be left outside here;
    // Update then springs it back.
    if (movementType == MovementType::Clamped) {
        Move(contentPosition() + Offset());
    }
    velocity_ = {};
}

namespace {
// One axis of the content and view rectangles: where each starts and how long it is.
struct AxisSpan {
    float contentStart, contentSize, viewStart, viewSize;
};
AxisSpan Span(const Rect& content, const Rect& view, bool vertical) {
    return vertical ? AxisSpan{content.y, content.height, view.y, view.height}
                    : AxisSpan{content.x, content.width, view.x, view.width};
}
} // namespace

float ScrollRect::NormalizedPosition(bool alongY) const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) {
        return 0;
    }
    const AxisSpan a = Span(c->worldRect(), v->worldRect(), alongY);
    const float range = a.contentSize - a.viewSize;
    if (range <= 0) {
        // Content that fits: vertically it reads as the top when its top is at or above the view's top.
        return alongY ? (a.contentStart + a.contentSize >= a.viewStart + a.viewSize ? 1.0f : 0.0f)
                      : (a.contentStart <= a.viewStart ? 0.0f : 1.0f);
    }
    // Content of 300 starting 50 before a view of 100 gives 50 / 200 = 0.25. While overshooting,
    // the result leaves the range 0 to 1.
    return (a.viewStart - a.contentStart) / range;
}

void ScrollRect::SetNormalizedPosition(bool alongY, float value) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) {
        return;
    }
    const Rect cr = c->worldRect();
    const AxisSpan a = Span(cr, v->worldRect(), alongY);
    const float range = std::max(0.0f, a.contentSize - a.viewSize);
    // The inverse of NormalizedPosition: 0.25 of a range of 200 puts the content's start 50 before
    // the view's. Adding only the difference to the anchored position works for any anchors and
    // pivot.
    const float wantedStart = a.viewStart - std::clamp(value, 0.0f, 1.0f) * range;
    Vec2 p = c->anchoredPosition();
    (alongY ? p.y : p.x) += wantedStart - a.contentStart;
    c->SetAnchoredPosition(p);
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    dragging_ = true;
    velocity_ = {};
    springVelocity_ = {};
    const float s = RootCanvasScale(gameObject());
    // From the press, so the distance that made it a drag is not lost.
    dragStartPointer_ = e.pressPosition * (1 / s);
    dragStartContent_ = contentPosition();
    // Without this the first Update of the drag would count earlier movement as finger speed.
    lastPosition_ = dragStartContent_;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_ || !content) {
        return;
    }
    const float s = RootCanvasScale(gameObject());
    const Vec2 pointer = e.position * (1 / s);
    // Worked out from the start of the drag, not from the last event, so the rubber effect does
    // not pile up and moving the finger back retraces the path.
    Vec2 position = dragStartContent_ + (pointer - dragStartPointer_);
    // Offset of the unrubbered position, measured from where the content is now.
    const Vec2 offset = Offset(position - contentPosition());
    if (movementType == MovementType::Elastic) {
        const Rect vr = View()->worldRect();
        // Takes the overshoot out and puts the damped one back: 100 too far in a 200 wide view
        // leaves about 43.
        if (offset.x != 0) {
            position.x += offset.x - RubberDelta(offset.x, vr.width);
        }
        if (offset.y != 0) {
            position.y += offset.y - RubberDelta(offset.y, vr.height);
        }
    }
    Move(position);
    if (movementType == MovementType::Clamped) {
        Move(contentPosition() + Offset());
    }
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
    // The velocity stays, as Update needs it for the glide.
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    // A wheel step away from the user moves the content down by scrollSensitivity, which shows
    // what lies above.
    Vec2 delta{-e.scrollDelta.x * scrollSensitivity, -e.scrollDelta.y * scrollSensitivity};
    if (!horizontal) {
        delta.x = 0;
    }
    if (!vertical) {
        delta.y = 0;
    }
    // A wheel on a one-axis view scrolls that axis.
    if (horizontal && !vertical && e.scrollDelta.x == 0) {
        delta.x = e.scrollDelta.y * scrollSensitivity;
    }
    Move(contentPosition() + delta);
    // Elastic content is held at the edge too: the wheel does not overshoot.
    if (movementType != MovementType::Unrestricted) {
        Move(contentPosition() + Offset());
    }
    velocity_ = {};
}

void ScrollRect::Update() {
    RectTransform* c = content.Get();
    if (!c || !Engine::Exists()) {
        return;
    }
    const auto dt = static_cast<float>(Engine::Current().clock().UnscaledDeltaTime());
    // The speed below divides by dt.
    if (dt <= 0) {
        return;
    }
    const Vec2 position = contentPosition();
    if (dragging_) {
        // The glide after a release continues at the speed the finger had.
        const Vec2 v = (position - lastPosition_) * (1 / dt);
        // At 60 frames a second each frame takes a sixth of the new speed, which smooths jerks;
        // from 0.1 seconds on it takes all of it. A finger held still before the release lets the
        // speed fade.
        velocity_ = Vec2{Lerp(velocity_.x, v.x, std::min(1.0f, dt * 10)),
                         Lerp(velocity_.y, v.y, std::min(1.0f, dt * 10))};
        lastPosition_ = position;
        return;
    }
    const Vec2 offset = Offset();
    if (offset == Vec2{} && velocity_ == Vec2{}) {
        return;
    }
    Vec2 next = position;
    for (int axis = 0; axis < 2; ++axis) {
        float& p = axis == 0 ? next.x : next.y;
        float& v = axis == 0 ? velocity_.x : velocity_.y;
        float& sv = axis == 0 ? springVelocity_.x : springVelocity_.y;
        const float off = axis == 0 ? offset.x : offset.y;
        // The spring goes before the glide: elastic content that glided past an edge loses its
        // speed in the next Update and is pulled back.
        if (movementType == MovementType::Elastic && off != 0) {
            p = SmoothDamp(p, p + off, sv, elasticity, dt);
            v = 0;
        } else if (inertia && v != 0) {
            // The power of dt makes the decay independent of the frame rate: at 0.135, a speed of
            // 1000 is 135 after one second. Below 1 unit per second it stops, or it would creep on
            // for a long time.
            v *= std::pow(decelerationRate, dt);
            if (std::abs(v) < 1) {
                v = 0;
            }
            p += v * dt;
        } else {
            v = 0;
        }
    }
    Move(next);
    if (movementType == MovementType::Clamped) {
        // Measured after the move, so content that ran past an edge in this frame is put back on
        // it and loses its speed on that axis only.
        const Vec2 o = Offset();
        if (o.x != 0) {
            velocity_.x = 0;
        }
        if (o.y != 0) {
            velocity_.y = 0;
        }
        Move(contentPosition() + o);
    }
    lastPosition_ = contentPosition();
}

} // namespace vz
