// Checks the pictures the build drew against the style guide's catalogue, and the map pictures
// against their grids.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Gives a surface whose bytes lie in the order R, G, B, A on any machine, which PixelAt relies on.
// The result is null when the picture cannot be loaded or converted, so callers check it before
// use.
SurfacePtr LoadRgba(const fs::path& path) {
    SurfacePtr raw(IMG_Load(path.string().c_str()), &SDL_FreeSurface);
    if (!raw)
        return {nullptr, &SDL_FreeSurface};
    return {SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface};
}

struct Rgba {
    uint8_t r, g, b, a;
};

// Needs a surface from LoadRgba and a point inside it, as nothing is checked here. Rows are
// `pitch` bytes apart, which may be more than 4 * w: with a pitch of 48, pixel (3, 2) starts at
// byte 2 * 48 + 3 * 4 = 108.
Rgba PixelAt(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    const uint8_t* p = row + static_cast<ptrdiff_t>(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The share of pixels with alpha above 16 of 255, so a barely visible haze counts as blank. On a
// 10 by 10 picture, 5 such pixels give 0.05.
double VisibleShare(const SDL_Surface* s) {
    size_t visible = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            visible += PixelAt(s, x, y).a > 16 ? 1 : 0;
    return static_cast<double>(visible) / (static_cast<double>(s->w) * s->h);
}

// A file that cannot be opened reads as an empty string. For the JSON files that then fails in the
// parser.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Catalogue rows of the style guide: "| `pattern` | W × H | ..." (or "per map").
std::map<std::string, std::string> DocumentedSizes() {
    std::map<std::string, std::string> rows;
    std::istringstream doc(ReadFile(fs::path(VZ_SOURCE_DIR) / "docs" / "art.md"));
    // A row "| `A/<n>.png` | 64 × 32 | ..." gives the key "A/<n>.png" and the value "64 × 32".
    // Heading and separator rows have no backquoted first cell and are skipped. The second group
    // is lazy, so it stops before the space that leads to the next bar.
    const std::regex row(R"(^\| `([^`]+)` \| ([^|]+?) \|)");
    std::string line;
    std::smatch m;
    while (std::getline(doc, line))
        if (std::regex_search(line, m, row))
            rows[m[1]] = m[2];
    return rows;
}

const fs::path kAssets = fs::path(VZ_BINARY_DIR) / "assets";
const fs::path kArtgen = fs::path(VZ_BINARY_DIR) / "tools" / "artgen" / "artgen";

} // namespace

// Compares in both directions: every group in the manifest must be documented, and every
// documented pattern with a fixed size must be in the manifest. The picture files are then
// measured themselves, so a wrong manifest is noticed too.
TEST(ArtOutput, EveryCataloguedPictureExistsAtItsDocumentedSizeAndIsNotBlank) {
    const fs::path manifestPath = kAssets / "art-manifest.json";
    ASSERT_TRUE(fs::exists(manifestPath)) << "the build did not run the picture generator";
    const auto manifest = nlohmann::json::parse(ReadFile(manifestPath));
    const auto documented = DocumentedSizes();
    size_t files = 0;
    for (const auto& group : manifest["groups"]) {
        const std::string pattern = group["pattern"];
        const int w = group["width"], h = group["height"];
        const auto doc = documented.find(pattern);
        ASSERT_NE(doc, documented.end()) << pattern << " is drawn but not in docs/art.md";
        // A group width of 0 stands for pictures whose size follows their map. Otherwise the text
        // must match the guide to the character, "×" and its spaces included: 64 and 32 must read
        // "64 × 32".
        EXPECT_EQ(doc->second, w > 0 ? std::to_string(w) + " × " + std::to_string(h) : "per map") << pattern;
        for (const auto& file : group["files"]) {
            const fs::path path = kAssets / file["path"].get<std::string>();
            const SurfacePtr s = LoadRgba(path);
            ASSERT_TRUE(s) << path << ": " << IMG_GetError();
            EXPECT_EQ(s->w, file["width"].get<int>()) << path;
            EXPECT_EQ(s->h, file["height"].get<int>()) << path;
            // In a group of fixed size each file must have the group's size as well as the one in
            // its own entry.
            if (w > 0) {
                EXPECT_EQ(s->w, w) << path;
            }
            // Small marks (a balloon, a line) still cover a few percent of their canvas; a map part is
            // a piece of furniture on a canvas the size of its whole map.
            const double least = pattern == "MapParts/<n>.png" ? 0.002 : 0.02;
            // On a 100 by 100 canvas the usual limit asks for more than 200 visible pixels, and
            // the one for map parts for more than 20.
            EXPECT_GT(VisibleShare(s.get()), least) << path << " is blank";
            ++files;
        }
    }
    for (const auto& [pattern, size] : documented) {
        if (size == "per map")
            continue; // only present once maps exist
        const bool drawn = std::any_of(manifest["groups"].begin(), manifest["groups"].end(),
                                       [&](const auto& g) { return g["pattern"] == pattern; });
        EXPECT_TRUE(drawn) << pattern << " is documented but not drawn";
    }
    // A manifest without files would pass through the loop above unchecked.
    EXPECT_GT(files, 0u);
}

// Object templates name their pictures by resource path; a name the generator does not draw would show
// nothing on the map.
// Nothing of what lies below may read through a panel: the body inside each panel's frame is opaque.
TEST(ArtOutput, PanelBodiesAreOpaque) {
    for (const char* panel :
         {"Title/MenuPanel", "Title/LoadPanel", "Title/SideStoryPanel", "Title/SoundModePanel",
          "Title/CreditsPanel", "Title/ReviewDialog", "UI/Backlog/Background", "UI/Menu/SavePanel",
          "UI/Menu/LoadPanel", "UI/Menu/CheckPanel", "UI/Menu/FloorPanel", "UI/Menu/SlidePanel"}) {
        const SurfacePtr s = LoadRgba(kAssets / (std::string(panel) + ".png"));
        ASSERT_TRUE(s) << panel;
        // The points are fractions of the picture's size, so they suit panels of any size: (0.2,
        // 0.3) on a 500 by 400 panel is pixel (100, 120). They must lie inside the frame, where
        // the body is.
        for (const auto& [fx, fy] : {std::pair{0.5, 0.5}, std::pair{0.2, 0.3}, std::pair{0.8, 0.8}}) {
            const Rgba p = PixelAt(s.get(), static_cast<int>(s->w * fx), static_cast<int>(s->h * fy));
            EXPECT_EQ(p.a, 255) << panel << " at " << fx << "," << fy;
        }
    }
}

// Gathers the names from the template sources and looks for the pictures in the build's assets, so
// a template and the generator cannot drift apart unnoticed.
TEST(ArtOutput, EveryObjectPictureATemplateNamesIsDrawn) {
    std::vector<std::string> named;
    // A std::function, because the lambda has to call itself through the captured reference. It
    // goes through objects and arrays at any depth, so a sprite on a nested child is found too.
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            const auto sprite = node.find("sprite");
            if (sprite != node.end() && sprite->is_string() &&
                sprite->get<std::string>().rfind("Objects/", 0) == 0)
                named.push_back(sprite->get<std::string>());
            // The walk goes on below an object that names a sprite itself, since its children may
            // name others.
            for (const auto& [key, value] : node.items())
                collect(value);
        } else if (node.is_array()) {
            for (const auto& value : node)
                collect(value);
        }
    };
    for (const char* folder : {"Prefabs", "Pregabs_bed"}) {
        const fs::path dir = fs::path(VZ_SOURCE_DIR) / "assets" / folder;
        if (!fs::is_directory(dir))
            continue;
        // Parsing with exceptions off turns a malformed file into a discarded value, which is
        // neither object nor array, so it adds no names and does not end the test.
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.path().extension() == ".json")
                collect(nlohmann::json::parse(ReadFile(entry.path()), nullptr, false));
    }
    for (const std::string& sprite : named)
        EXPECT_TRUE(fs::exists(kAssets / (sprite + ".png")))
            << sprite << " is named by a template but not drawn";
    // With an empty list the loop above checks nothing. This known name shows that the templates
    // were found and read.
    EXPECT_NE(std::find(named.begin(), named.end(), "Objects/Bed"), named.end());
}

// Draws the sample maps and checks the picture cell by cell through its placement file. The last one is
// saved as Tiled saves a layer with a custom property: the properties come before the data.
TEST(ArtOutput, MapPicturesMatchTheirGridsThroughThePlacement) {
    const fs::path out = fs::path(VZ_BINARY_DIR) / "tests" / "art" / "maps-out";
    // Pictures from an earlier run would otherwise hide that the generator no longer writes them.
    fs::remove_all(out);
    for (const char* fixture : {"sample_room", "sample_hall", "tiled/layer_properties"}) {
        const fs::path tmx =
            fs::path(VZ_SOURCE_DIR) / "tests" / "art" / "fixtures" / (std::string(fixture) + ".tmx");
        // Only the file's stem names the output: "tiled/layer_properties" is looked for as
        // Maps/layer_properties, without the "tiled" folder.
        const std::string name = tmx.stem().string();
        const std::string cmd =
            "\"" + kArtgen.string() + "\" --map \"" + tmx.string() + "\" --out \"" + out.string() + "\"";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

        const auto place = nlohmann::json::parse(ReadFile(out / "Maps" / (name + ".json")));
        const SurfacePtr s = LoadRgba(out / "Maps" / (name + ".png"));
        ASSERT_TRUE(s) << IMG_GetError();
        ASSERT_EQ(s->w, place["width"].get<int>());
        ASSERT_EQ(s->h, place["height"].get<int>());
        // The placement ties pixels to the world: the origin is the pixel where world (0, 0) lies,
        // and ppu is the number of pixels in one world unit.
        const float ppu = place["pixelsPerUnit"], ox = place["originX"], oy = place["originY"];

        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(tmx.c_str()));
        const pugi::xml_node layer = doc.child("map").child("layer");
        const int w = layer.attribute("width").as_int(), h = layer.attribute("height").as_int();
        // The cells are comma-separated with line breaks between rows. stoi skips a line break
        // before a number, and a piece of nothing but white space, as after a trailing comma, is
        // dropped.
        std::istringstream csv(layer.child("data").text().get());
        std::vector<int> cells;
        for (std::string token; std::getline(csv, token, ',');)
            if (token.find_first_not_of(" \r\n") != std::string::npos)
                cells.push_back(std::stoi(token));
        // The lookup by y * w + x below stays inside the list only if this holds.
        ASSERT_EQ(cells.size(), static_cast<size_t>(w * h));

        // Cells beyond the edge count as -1, the same as empty ones, so callers may look past the
        // border. A value of 0 or more is a cell that must be painted.
        auto cell = [&](int x, int y) {
            return x < 0 || y < 0 || x >= w || y >= h ? -1 : cells[static_cast<size_t>(y * w + x)];
        };
        // True when the 7 by 7 block around the cell, itself included, has no painted cell. Only
        // there is the picture sure to be clear of walls that rise over their neighbours.
        auto farFromAnything = [&](int x, int y) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (cell(x + dx, y + dy) >= 0)
                        return false;
            return true;
        };
        int floors = 0, outside = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int v = cell(x, y);
                if (v < 0 && !farFromAnything(x, y))
                    continue; // walls and the slab may reach over it
                // The cell centre and its four corners pulled a fifth of the way in, by the game's
                // grid-to-world conversion and the placement.
                const float wx = 1.72f * static_cast<float>(x - y), wy = -static_cast<float>(x + y);
                // A step in x moves the centre by (1.72, -1) and a step in y by (-1.72, -1), so a
                // cell is a diamond reaching 1.72 sideways and 1 up and down. Four fifths of that
                // are 1.376 and 0.8, which keeps the probes off the edge shared with the next
                // cell.
                const std::pair<float, float> probes[] = {
                    {0, 0}, {0, 0.8f}, {1.376f, 0}, {0, -0.8f}, {-1.376f, 0}};
                for (const auto& [dx, dy] : probes) {
                    // World y points up and picture rows count down, hence the minus for py. Cell
                    // (2, 1) has its centre at world (1.72, -3); with 100 pixels per unit and the
                    // origin at (500, 200) that is pixel (672, 500).
                    const int px = static_cast<int>(std::lround(ox + (wx + dx) * ppu));
                    const int py = static_cast<int>(std::lround(oy - (wy + dy) * ppu));
                    // PixelAt does not check its point, so a probe off the canvas has to end the
                    // test before the read.
                    ASSERT_TRUE(px >= 0 && py >= 0 && px < s->w && py < s->h)
                        << name << " cell " << x << "," << y;
                    const Rgba p = PixelAt(s.get(), px, py);
                    if (v < 0) {
                        // The two limits differ: an outside cell may carry a faint tint below half
                        // opacity, while a floor cell must be fully opaque at each of the five
                        // probes.
                        EXPECT_LT(p.a, 128) << name << ": outside cell " << x << "," << y << " is painted";
                    } else {
                        EXPECT_EQ(p.a, 255)
                            << name << ": cell " << x << "," << y << " (" << v << ") is not painted";
                    }
                }
                (v < 0 ? outside : floors) += 1;
            }
        }
        EXPECT_GT(floors, 0);
        // Only this map is required to have empty cells far from any floor. In the others there
        // may be none, and then just the painted cells are checked.
        if (name == "sample_hall") {
            EXPECT_GT(outside, 0);
        }
    }
}

TEST(ArtOutput, AMapFileThatCannotBeReadFailsTheRun) {
    const fs::path dir = fs::path(VZ_BINARY_DIR) / "tests" / "art" / "broken";
    fs::create_directories(dir);
    // One broken input each: XML cut off in a tag, a layer without width and height, a layer
    // without data, and a layer with another element between the properties and the data. The last
    // differs from the fixture layer_properties above, where the data follows the properties and
    // must be read.
    const std::pair<const char*, const char*> cases[] = {
        {"not_xml.tmx", "<map><layer"},
        {"no_size.tmx", "<map><layer name=\"a\"><data>0,0</data></layer></map>"},
        {"no_data.tmx", "<map><layer name=\"a\" width=\"2\" height=\"1\"><properties/></layer></map>"},
        {"data_not_next.tmx", "<map><layer name=\"a\" width=\"2\" "
                              "height=\"1\"><properties/><image/><data>0,0</data></layer></map>"},
    };
    for (const auto& [file, text] : cases) {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the generator opens it.
        std::ofstream(dir / file) << text;
        const std::string cmd = "\"" + kArtgen.string() + "\" --map \"" + (dir / file).string() +
                                "\" --out \"" + (dir / "out").string() + "\" 2>/dev/null";
        EXPECT_NE(std::system(cmd.c_str()), 0) << file;
        // A failed run must not leave a picture behind either, since a later step could take it
        // for a finished map.
        EXPECT_FALSE(fs::exists(dir / "out" / "Maps" / (fs::path(file).stem().string() + ".png"))) << file;
    }
}
