/*
 * Collects the pictures to be made, describes them as a Markdown table and a JSON manifest, and
 * renders them on one or more threads. Pictures belong to the group begun last, so BeginGroup
 * comes before the Add calls it covers. Adding stores only a callback; RenderAll runs it, checks
 * the size against the entry and hands the image to the sink.
 */
#include "Catalogue.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <exception>
#include <mutex>
#include <sstream>
#include <thread>

namespace artgen {

void Catalogue::AddFixed(const std::vector<FixedPicture>& pictures) {
    for (const FixedPicture& f : pictures) {
        // A group for one picture, with the path serving as its pattern.
        BeginGroup(f.path, f.w, f.h, f.pivot, f.meaning);
        Add(f.path, f.w, f.h, f.draw);
    }
}

void Catalogue::BeginGroup(std::string pattern, int width, int height, std::string pivot,
                           std::string meaning) {
    groups_.push_back({std::move(pattern), width, height, std::move(pivot), std::move(meaning)});
}

void Catalogue::Add(std::string path, int width, int height, std::function<Image()> render,
                    std::string json) {
    // Before a group exists the index is 0, so such a picture counts towards the first group begun
    // later.
    assets_.push_back({groups_.empty() ? 0 : groups_.size() - 1, std::move(path), width, height,
                       std::move(render), std::move(json)});
}

std::string Catalogue::MarkdownTable() const {
    std::ostringstream out;
    out << "| Picture | Size (px) | Count | Pivot | Meaning |\n|---|---|---|---|---|\n";
    for (size_t g = 0; g < groups_.size(); ++g) {
        size_t count = 0;
        for (const Asset& a : assets_)
            count += a.group == g ? 1 : 0;
        const AssetGroup& grp = groups_[g];
        out << "| `" << grp.pattern << "` | ";
        // A width of 0 or less marks a group without one fixed size.
        if (grp.width > 0)
            out << grp.width << " × " << grp.height;
        else
            out << "per map";
        out << " | " << count << " | " << grp.pivot << " | " << grp.meaning << " |\n";
    }
    return out.str();
}

std::string Catalogue::ManifestJson() const {
    nlohmann::json groups = nlohmann::json::array();
    for (size_t g = 0; g < groups_.size(); ++g) {
        // Made an array explicitly, so a group without pictures gives an empty list rather than
        // null.
        nlohmann::json files = nlohmann::json::array();
        for (const Asset& a : assets_) {
            if (a.group == g)
                files.push_back({{"path", a.path}, {"width", a.width}, {"height", a.height}});
        }
        groups.push_back({{"pattern", groups_[g].pattern},
                          {"width", groups_[g].width},
                          {"height", groups_[g].height},
                          {"files", files}});
    }
    return nlohmann::json{{"pixelsPerUnit", kPixelsPerUnit}, {"groups", groups}}.dump(1);
}

// The sink is called from the worker threads, possibly at once and in no fixed order, so it must
// do its own locking and tell pictures apart by index. It must not throw: the call is outside the
// try, and an exception leaving a thread ends the program.
void RenderAll(const Catalogue& catalogue, int threads, std::vector<std::string>& errors,
               const std::function<void(size_t, const Image&)>& sink) {
    const auto& assets = catalogue.Assets();
    std::atomic<size_t> next{0};
    std::mutex errorLock;
    auto worker = [&] {
        // The atomic counter gives out each index once, so quick threads simply take more
        // pictures.
        for (size_t i = next++; i < assets.size(); i = next++) {
            Image image;
            try {
                image = assets[i].render();
            } catch (const std::exception& e) {
                const std::lock_guard lock(errorLock);
                errors.push_back(assets[i].path + ": " + e.what());
                continue;
            }
            if (image.Width() != assets[i].width || image.Height() != assets[i].height) {
                const std::lock_guard lock(errorLock);
                errors.push_back(assets[i].path + ": drawn at " + std::to_string(image.Width()) + "x" +
                                 std::to_string(image.Height()) + ", catalogued at " +
                                 std::to_string(assets[i].width) + "x" + std::to_string(assets[i].height));
                continue;
            }
            sink(i, image);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, threads); ++t)
        pool.emplace_back(worker);
    // Workers use this function's locals by reference, so they must finish before it returns.
    for (auto& t : pool)
        t.join();
}

} // namespace artgen
