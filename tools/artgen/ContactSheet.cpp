/*
 * Builds labelled overview pages from shrunken copies of the pictures. Add may be called from
 * several threads: it shrinks a picture and stores it under its order number in a map guarded by a
 * lock. Write then walks the map in that order, groups the entries into pages and saves each page
 * as a PNG. Entries from the map folders get a page to themselves, the others share a grid.
 */
#include "ContactSheet.h"

#include "Canvas.h"
#include "Glyphs.h"
#include "Palette.h"
#include "PngWriter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace artgen {

namespace {

constexpr int kPageW = 1600;
constexpr int kCols = 6;
// Whole-number division: 1600 / 6 gives 266, so a thumbnail may be 242 wide and four pixels stay
// free at the right edge.
constexpr int kCellW = kPageW / kCols;
constexpr int kThumbW = kCellW - 24, kThumbH = 190;
constexpr int kCellH = kThumbH + 42;
constexpr int kRows = 7;
constexpr int kHeader = 70;
constexpr int kLargeW = kPageW - 60, kLargeH = 760;

// Shrinks to fit the box, keeps the proportions and never enlarges. A 1024x1024 picture in a
// 242x190 box gets s = 190 / 1024, so w and h are 190; factor is 5 / 2 = 2, and the reduced copy
// is then resized. The lower bound of 1 keeps a very thin picture from losing a side.
Image Fit(const Image& src, int maxW, int maxH) {
    const float s =
        std::min({1.0f, static_cast<float>(maxW) / src.Width(), static_cast<float>(maxH) / src.Height()});
    const int w = std::max(1, static_cast<int>(src.Width() * s)),
              h = std::max(1, static_cast<int>(src.Height() * s));
    const int factor = std::max(1, std::min(src.Width() / w, src.Height() / h) / 2);
    const Image reduced = factor > 1 ? src.Reduced(factor) : src;
    return reduced.Resized(w, h);
}

void Checker(Image& page, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            page.Blend(x, y,
                       ((x - x0) / 10 + (y - y0) / 10) % 2 ? Color::Hex(0xd9d2c6) : Color::Hex(0xc9c1b4),
                       1.0f);
}

} // namespace

void ContactSheet::Add(size_t order, const std::string& path, const Image& image) {
    const bool large = path.rfind("Maps/", 0) == 0 || path.rfind("MapParts/", 0) == 0;
    Entry e{path, image.Width(), image.Height(),
            large ? Fit(image, kLargeW, kLargeH) : Fit(image, kThumbW, kThumbH), large};
    // The shrinking is done before the lock is taken, so threads wait for each other just during
    // the insert.
    const std::lock_guard guard(lock_);
    entries_[order] = std::move(e);
}

// The folder must exist, since directory_iterator throws otherwise instead of adding to the
// returned errors. The lock is held throughout, which keeps the Entry pointers in the pages valid.
std::vector<std::string> ContactSheet::Write(const std::string& folder) const {
    const std::lock_guard guard(lock_);
    std::vector<std::vector<const Entry*>> pages;
    std::vector<const Entry*> current;
    for (const auto& [order, e] : entries_) {
        // A large entry becomes a page at once, so it comes before the half-filled grid page whose
        // pictures were collected earlier.
        if (e.large) {
            pages.push_back({&e});
            continue;
        }
        current.push_back(&e);
        if (current.size() == static_cast<size_t>(kCols * kRows))
            pages.push_back(current), current.clear();
    }
    if (!current.empty())
        pages.push_back(current);

    std::vector<std::string> errors;
    // Pages of an earlier, longer run would otherwise linger beside the new ones.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("page-", 0) == 0 && entry.path().extension() == ".png")
            std::filesystem::remove(entry.path());
    }
    for (size_t n = 0; n < pages.size(); ++n) {
        const bool large = pages[n].size() == 1 && pages[n][0]->large;
        // Rounds up: 20 pictures give (20 + 5) / 6 = 4 rows and a page height of 70 + 4 * 232 + 20
        // = 1018.
        const int rows = large ? 1 : static_cast<int>((pages[n].size() + kCols - 1) / kCols);
        const int height = kHeader + (large ? kLargeH + 60 : rows * kCellH) + 20;
        Image page(kPageW, height);
        page.Clear(Color::Hex(0xefe8dc));
        Canvas c(page);
        const std::string title =
            "VIRIZAVO ART - PAGE " + std::to_string(n + 1) + " OF " + std::to_string(pages.size());
        Glyphs::Draw(c, title, 30, 24, 24, 3.2f, pal::Ink);
        for (size_t i = 0; i < pages[n].size(); ++i) {
            const Entry& e = *pages[n][i];
            const int cx = large ? 30 : static_cast<int>(i % kCols) * kCellW + 12;
            const int cy = kHeader + (large ? 0 : static_cast<int>(i / kCols) * kCellH);
            const int boxW = large ? kLargeW : kThumbW, boxH = large ? kLargeH : kThumbH;
            Checker(page, cx, cy, boxW, boxH);
            page.Draw(e.thumb, cx + (boxW - e.thumb.Width()) / 2, cy + (boxH - e.thumb.Height()) / 2);
            std::string label = e.path;
            const float size = large ? 16.0f : 9.0f;
            // Long paths are cut from the front, because the end holds the file name.
            while (label.size() > 4 && Glyphs::Measure(label, size) > boxW)
                label.erase(0, 1);
            Glyphs::Draw(c, label, static_cast<float>(cx), static_cast<float>(cy + boxH + 8), size,
                         large ? 2.2f : 1.4f, pal::Ink);
            const std::string dims = std::to_string(e.width) + "x" + std::to_string(e.height);
            Glyphs::Draw(c, dims, static_cast<float>(cx), static_cast<float>(cy + boxH + 8 + size * 1.6f),
                         size * 0.9f, 1.2f, pal::InkSoft);
        }
        char name[32];
        std::snprintf(name, sizeof name, "/page-%02zu.png", n + 1);
        std::string error;
        if (!WritePng(page, folder + name, error))
            errors.push_back(error);
    }
    return errors;
}

} // namespace artgen
