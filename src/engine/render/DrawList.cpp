/*
 * Works out which part of the screen has to be drawn again by comparing the recorded calls of two
 * frames. CompareFrames drops the calls both frames share at the start and the end, turns the
 * remaining ones into pixel boxes with DrawBounds and joins those with Union. DrawBounds takes the
 * box of the rotated sprite, widens it and cuts it to the screen and the clip. A rectangle without
 * width or height means "touches nothing" and passes through these steps without adding to the
 * region.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace vz {

namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    // An empty side must not count: CompareFrames starts from an empty rectangle at 0,0, which
    // would otherwise stretch every region to the top left corner.
    if (a.width <= 0 || a.height <= 0) {
        return b;
    }
    if (b.width <= 0 || b.height <= 0) {
        return a;
    }
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect RotatedBounds(const SpriteDraw& d) {
    if (d.rotationDegrees == 0) {
        return d.dest;
    }
    const float cx = d.dest.x + d.pivot.x * d.dest.width;
    const float cy = d.dest.y + d.pivot.y * d.dest.height;
    const float a = d.rotationDegrees * 3.14159265f / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    // The box starts at the pivot, so it also contains a pivot lying outside the sprite; it may
    // then be too large, but not too small.
    float x0 = cx;
    float y0 = cy;
    float x1 = cx;
    float y1 = cy;
    const float xs[2] = {d.dest.x - cx, d.dest.x + d.dest.width - cx};
    const float ys[2] = {d.dest.y - cy, d.dest.y + d.dest.height - cy};
    for (float x : xs) {
        for (float y : ys) {
            // A 100x20 sprite at 0,0 with its pivot at 0.5,0.5, turned by 90 degrees, has corner
            // offsets of ±50 and ±10; they land at x 40 to 60 and y -40 to 60.
            const float rx = cx + x * c - y * s;
            const float ry = cy + x * s + y * c;
            x0 = std::min(x0, rx);
            x1 = std::max(x1, rx);
            y0 = std::min(y0, ry);
            y1 = std::max(y1, ry);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

bool Overlaps(const PixelRect& a, const PixelRect& b) {
    // Edges that merely touch do not count: x 0 with width 10 and x 10 fail at 10 < 10.
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width &&
           b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    if (x1 <= x0 || y1 <= y0) {
        return {};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect DrawBounds(const RecordedDraw& d, PixelRect screen) {
    if (d.kind == RecordedDraw::Kind::Clear || d.kind == RecordedDraw::Kind::Target) {
        return screen;
    }
    const Rect r = RotatedBounds(d.draw);
    // With x 10.4 and width 5 the columns run from 9 up to, but not including, 17.
    const int x0 = static_cast<int>(std::floor(r.x)) - 1;
    const int y0 = static_cast<int>(std::floor(r.y)) - 1;
    const int x1 = static_cast<int>(std::ceil(r.x + r.width)) + 1;
    const int y1 = static_cast<int>(std::ceil(r.y + r.height)) + 1;
    PixelRect bounds = Intersection({x0, y0, x1 - x0, y1 - y0}, screen);
    return d.hasClip ? Intersection(bounds, d.clip) : bounds;
}

Repaint CompareFrames(const std::vector<RecordedDraw>& before, const std::vector<RecordedDraw>& now,
                      PixelRect screen) {
    auto drawsElsewhere = [](const RecordedDraw& d) { return d.kind == RecordedDraw::Kind::Target; };
    if (std::any_of(before.begin(), before.end(), drawsElsewhere) ||
        std::any_of(now.begin(), now.end(), drawsElsewhere)) {
        // Boxes say nothing about pixels in other targets, so only identical lists avoid a full
        // repaint here.
        return before == now ? Repaint{Repaint::Kind::Nothing, {}} : Repaint{};
    }
    size_t head = 0;
    while (head < before.size() && head < now.size() && before[head] == now[head]) {
        ++head;
    }
    if (head == before.size() && head == now.size()) {
        return {Repaint::Kind::Nothing, {}};
    }
    size_t tail = 0;
    // Both limits subtract head so that no call counts as shared twice. Going from A to A A gives
    // head 1 and tail 0, which leaves the second A as the change.
    while (tail < before.size() - head && tail < now.size() - head &&
           before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) {
        ++tail;
    }
    PixelRect region{};
    // The old places matter as much as the new ones: a sprite that moved has to vanish from where
    // it was.
    for (size_t i = head; i < before.size() - tail; ++i) {
        region = Union(region, DrawBounds(before[i], screen));
    }
    for (size_t i = head; i < now.size() - tail; ++i) {
        region = Union(region, DrawBounds(now[i], screen));
    }
    if (region.width <= 0 || region.height <= 0) {
        return {Repaint::Kind::Nothing, {}}; // only calls that touch nothing changed
    }
    if (region == screen) {
        return {};
    }
    return {Repaint::Kind::Region, region};
}

} // namespace vz
