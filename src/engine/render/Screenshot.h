#pragma once
// Screen capture to PNG.
#include "engine/render/Renderer.h"

#include <filesystem>
#include <functional>

namespace vz {

/// Each pixel becomes a `scale` × `scale` block (scale ≥ 1).
PixelImage ScaleImage(const PixelImage& image, int scale);
/// Writes the renderer's current pixels as a PNG (call before Present); false, with a log line, on failure.
bool SaveScreenshot(Renderer& renderer, const std::filesystem::path& file, int scale = 1);
bool SavePng(const PixelImage& image, const std::filesystem::path& file);
/// Asks the render stage in use for its next frame as a PNG (see RenderStage::RequestScreenshot);
/// false when nothing renders (`done` then never runs).
bool RequestScreenCapture(std::filesystem::path file, int scale = 1, std::function<void(bool)> done = {});

} // namespace vz
