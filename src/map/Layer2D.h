#pragma once
// The cell grid of one map: what stands where, read by walking, path search and taps.
#include <span>
#include <string>
#include <vector>

/// One map grid: width × height integer cells, row-major, -1 outside.
class Layer2D {
public:
    /// Resizes the grid to width × height zero cells and sets its title.
    void Create(int width, int height, std::string mapTitle);

    int ToIdx(int x, int y) const { return x + y * _width; }
    bool IsOutOfRange(int x, int y) const { return x < 0 || y < 0 || x >= _width || y >= _height; }
    int Get(int x, int y) const { return IsOutOfRange(x, y) ? _outOfRange : _values[ToIdx(x, y)]; }
    void Set(int x, int y, int v) {
        if (!IsOutOfRange(x, y)) {
            _values[ToIdx(x, y)] = v;
        }
    }

    const std::string& MapTitle() const { return _mapTitle; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// All cells, row-major; for loops that do their own range checks.
    std::span<const int> Values() const { return _values; }

private:
    std::string _mapTitle;
    int _width = 0;
    int _height = 0;
    int _outOfRange = -1;
    std::vector<int> _values;
};
