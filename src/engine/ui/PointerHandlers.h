#pragma once
// What UI components implement to receive pointer events from the input dispatcher. The dispatcher
// sends each event to the first component up the hierarchy from the touched graphic that implements it.
#include "engine/core/Math.h"

namespace vz {

/// One pointer's state as the handlers see it; positions are screen pixels with the origin at the lower left.
struct PointerEventData {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;       // movement since the last event
    Vec2 scrollDelta; // wheel steps (y > 0: away from the user)
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
    /// The press ended (inside or outside), or a drag took it over.
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// Released over the same element that took the press, without a drag in between.
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e) = 0;
};

} // namespace vz
