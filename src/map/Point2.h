#pragma once
// An integer grid cell, the unit in which maps, walks and paths are measured.

/// A grid cell (x, y); a plain value.
struct Point2 {
    int x = 0;
    int y = 0;

    constexpr Point2() = default;
    constexpr Point2(int px, int py) : x(px), y(py) {}

    constexpr void Set(int px, int py) {
        x = px;
        y = py;
    }
    /// Drawing depth of something standing on this cell: further down the screen is nearer.
    float GetZ() const { return CalcZ(x, y); }
    static float CalcZ(int originX, int originY) { return -static_cast<float>(originX + originY) / 100.0f; }

    friend constexpr bool operator==(const Point2&, const Point2&) = default;
};
