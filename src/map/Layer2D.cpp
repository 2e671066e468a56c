#include "map/Layer2D.h"

#include <utility>

void Layer2D::Create(int width, int height, std::string mapTitle) {
    _width = width;
    _height = height;
    _mapTitle = std::move(mapTitle);
    // A negative size leaves every cell out of range; allocate nothing for it.
    const long long cells = width > 0 && height > 0 ? static_cast<long long>(width) * height : 0;
    _values.assign(static_cast<std::size_t>(cells), 0);
}
