/*
 * Works out which pixels of the screen differ between two recorded frames, so that only those need
 * drawing again. CompareFrames drops the calls both lists share at their start and end, turns the
 * rest into pixel rectangles through DrawBounds, and has MergeParts join them into a short list.
 * The result carries that list and the one rectangle around it. Nothing is kept between calls: the
 * caller supplies both frames and the screen.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vz {

namespace {

// An empty rectangle adds nothing, so a union can start from PixelRect{} without pulling in the
// origin: {} with {100, 50, 10, 10} stays {100, 50, 10, 10}.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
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

// Turns the four corners about the pivot, a fraction of dest, and takes their extremes. A 100 × 20
// sprite at (0, 0) with pivot (0.5, 0.5), turned 90 degrees, gives about {40, -40, 20, 100}.
Rect RotatedBounds(const SpriteDraw& d) {
    if (d.rotationDegrees == 0) {
        return d.dest;
    }
    const float cx = d.dest.x + d.pivot.x * d.dest.width;
    const float cy = d.dest.y + d.pivot.y * d.dest.height;
    const float a = d.rotationDegrees * 3.14159265f / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    float x0 = cx;
    float y0 = cy;
    float x1 = cx;
    float y1 = cy;
    const float xs[2] = {d.dest.x - cx, d.dest.x + d.dest.width - cx};
    const float ys[2] = {d.dest.y - cy, d.dest.y + d.dest.height - cy};
    for (float x : xs) {
        for (float y : ys) {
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

int64_t Area(const PixelRect& r) {
    return static_cast<int64_t>(r.width) * r.height;
}

// Joins parts whose bounds cost little more to repaint than the two apart (each part replays the
// calls over it once), and the closest pairs while there are more than a few.
void MergeParts(std::vector<PixelRect>& parts) {
    constexpr int64_t kSpareArea = 4096; // what another pass over the frame's calls costs, in pixels
    constexpr size_t kMostParts = 8;
    constexpr size_t kMostMeasured = 32;
    // The search below measures every pair again after each join, so its cost climbs steeply with
    // the number of parts.
    if (parts.size() > kMostMeasured) {
        // Much changed (a scroll, a fade): one region.
        for (size_t i = 1; i < parts.size(); ++i) {
            parts[0] = Union(parts[0], parts[i]);
        }
        parts.resize(1);
        return;
    }
    bool merged = true;
    while (merged && parts.size() > 1) {
        merged = false;
        size_t bestA = 0;
        size_t bestB = 0;
        int64_t bestGrowth = INT64_MAX;
        for (size_t a = 0; a < parts.size(); ++a) {
            for (size_t b = a + 1; b < parts.size(); ++b) {
                // Extra pixels a join would repaint; negative when the overlap outweighs the added
                // corners. Two 10 × 10 parts 40 apart in a row give 600 - 200 = 400 and are
                // joined. Long thin parts that cross can stay separate, so the final parts may
                // overlap.
                const int64_t growth = Area(Union(parts[a], parts[b])) - Area(parts[a]) - Area(parts[b]);
                if (growth < bestGrowth) {
                    bestGrowth = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        if (bestGrowth <= kSpareArea || parts.size() > kMostParts) {
            parts[bestA] = Union(parts[bestA], parts[bestB]);
            // bestB is always above bestA, so the erase leaves the joined part in place.
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(bestB));
            merged = true;
        }
    }
}

} // namespace

bool Overlaps(const PixelRect& a, const PixelRect& b) {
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
    // Rounds outwards plus one pixel each side: x 10.5 with width 4 covers 9 to 16.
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
    // With a Target call in either frame no bounds are compared: equal lists need nothing, any
    // difference gives the default Repaint.
    if (std::any_of(before.begin(), before.end(), drawsElsewhere) ||
        std::any_of(now.begin(), now.end(), drawsElsewhere)) {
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
    // Leaving out the head keeps a call from being counted twice. For A A against A A A the tail
    // must stay 0, or the added A would be lost.
    while (tail < before.size() - head && tail < now.size() - head &&
           before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) {
        ++tail;
    }
    std::vector<PixelRect> parts;
    auto add = [&](const RecordedDraw& d) {
        const PixelRect b = DrawBounds(d, screen);
        if (b.width > 0 && b.height > 0) {
            parts.push_back(b);
        }
    };
    const size_t beforeEnd = before.size() - tail;
    const size_t nowEnd = now.size() - tail;
    if (beforeEnd - head == nowEnd - head) {
        // Call for call: a pixel no changed call touches, before or now, sees the same calls.
        for (size_t i = head; i < beforeEnd; ++i) {
            if (!(before[i] == now[i])) {
                // The old bounds uncover what the call no longer draws; the new ones show what it
                // draws now.
                add(before[i]);
                add(now[i]);
            }
        }
    } else {
        // With differing counts, indices no longer pair up, so every call between head and tail
        // counts as changed.
        for (size_t i = head; i < beforeEnd; ++i) {
            add(before[i]);
        }
        for (size_t i = head; i < nowEnd; ++i) {
            add(now[i]);
        }
    }
    if (parts.empty()) {
        return {Repaint::Kind::Nothing, {}}; // only calls that touch nothing changed
    }
    MergeParts(parts);
    PixelRect region{};
    for (const PixelRect& p : parts) {
        region = Union(region, p);
    }
    // Several parts stay a Region even when their union is the whole screen, as with two small
    // changes in opposite corners.
    if (region == screen && parts.size() == 1) {
        return {};
    }
    return {Repaint::Kind::Region, region, std::move(parts)};
}

} // namespace vz
