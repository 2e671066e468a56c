#pragma once

#include "Image.h"

#include <functional>
#include <string>
#include <vector>

namespace artgen {

/// Pixels per world unit of every world sprite (the renderer scales them to the screen).
inline constexpr float kPixelsPerUnit = 64.0f;

/// A family of pictures sharing one size, pivot and purpose, as the style guide lists them.
struct AssetGroup {
    std::string pattern;
    int width = 0, height = 0; // 0 when the size differs per picture (map pictures)
    std::string pivot;
    std::string meaning;
};

/// One picture to draw: where it goes, its size, how to draw it and an optional JSON file beside it.
struct Asset {
    size_t group = 0;
    std::string path;
    int width = 0, height = 0;
    std::function<Image()> render;
    std::string sidecarJson;
};

/// A picture that forms a group of its own: one path, one size.
struct FixedPicture {
    const char* path;
    int w, h;
    const char* pivot;
    const char* meaning;
    std::function<Image()> draw;
};

/// Every picture of the game, registered by the drawing modules before anything is drawn.
class Catalogue {
public:
    /// Registers each picture as its own group.
    void AddFixed(const std::vector<FixedPicture>& pictures);
    void BeginGroup(std::string pattern, int width, int height, std::string pivot, std::string meaning);
    void Add(std::string path, int width, int height, std::function<Image()> render, std::string json = {});

    const std::vector<AssetGroup>& Groups() const { return groups_; }
    const std::vector<Asset>& Assets() const { return assets_; }

    /// The style guide's catalogue table (markdown), one row per group.
    std::string MarkdownTable() const;
    /// A JSON list of groups with their files, written beside the pictures for tests and tools.
    std::string ManifestJson() const;

private:
    std::vector<AssetGroup> groups_;
    std::vector<Asset> assets_;
};

/// Draws every asset on `threads` workers and hands each picture to `sink` on the worker that drew it.
void RenderAll(const Catalogue& catalogue, int threads, std::vector<std::string>& errors,
               const std::function<void(size_t, const Image&)>& sink);

// The drawing modules.
/// Returns how many of the files could not be read (they are left out with a message).
int AddMapPictures(Catalogue& catalogue, const std::vector<std::string>& tmxFiles);
void AddMarkers(Catalogue& catalogue);
void AddCharacters(Catalogue& catalogue);
void AddBalloons(Catalogue& catalogue);
void AddTalkAndMenus(Catalogue& catalogue);
void AddScreens(Catalogue& catalogue);
void AddTitleMenus(Catalogue& catalogue);
void AddEffects(Catalogue& catalogue);
void AddStillObjects(Catalogue& catalogue);
void AddBeds(Catalogue& catalogue);
void AddPlayTimeKit(Catalogue& catalogue);

} // namespace artgen
