#pragma once

#include "Image.h"

#include <string>

namespace artgen {

/// Writes the picture as an 8-bit RGBA PNG (straight alpha); false with a message on failure.
bool WritePng(const Image& image, const std::string& path, std::string& error);

} // namespace artgen
