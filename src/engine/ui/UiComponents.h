#pragma once
// Registers the UI component types (with their scene-file fields) and their animatable properties.

namespace vz {

/// Makes Canvas, RectTransform, Image, Text, Button, … known to scene and prefab files, and adds
/// "anchoredPosition.x/y", "sizeDelta.x/y", "alpha" and "color.a" to the animator's properties.
void RegisterUiComponents();

} // namespace vz
