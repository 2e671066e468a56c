// artgen: draws every picture of the game into the runtime asset folder.
#include "Catalogue.h"
#include "ContactSheet.h"
#include "MockScreen.h"
#include "PngWriter.h"
#include "TmxGrid.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using namespace artgen;

namespace {

// Looks only in the folder itself and its direct Parts subfolder, not deeper. An empty name or a
// missing folder gives an empty list rather than an error, so one absent --levels folder does not
// stop the run.
std::vector<std::string> FindMaps(const std::string& levels) {
    std::vector<std::string> files;
    if (levels.empty() || !fs::is_directory(levels))
        return files;
    for (const fs::path& dir : {fs::path(levels), fs::path(levels) / "Parts"}) {
        if (!fs::is_directory(dir))
            continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().extension() == ".tmx")
                files.push_back(entry.path().string());
    }
    // The directory iterator promises no order. Sorting keeps the catalogue order, and the map
    // chosen for the mock screen, the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// Creates the missing parent folders first, because ofstream does not. Binary mode keeps line ends
// as they are on every platform. A file that cannot be opened leaves the stream failed, which
// turns into false.
bool WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

} // namespace

// Exit codes: 0 when everything asked for was done, 1 when a named map is unreadable or an error
// was collected, 2 when no output was chosen. CLI11 supplies its own code for a bad command line.
int main(int argc, char** argv) {
    CLI::App app{"Draws the game's pictures"};
    std::string out, sheet;
    std::vector<std::string> levels;
    std::vector<std::string> maps;
    bool list = false;
    // hardware_concurrency may return 0 when the count is unknown, so the default is held at one
    // thread or more.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    app.add_option("--out", out, "Asset folder to write the pictures into");
    app.add_option("--levels", levels, "Folders of map files (<id>.tmx and Parts/<n>.tmx) to draw");
    app.add_option("--map", maps, "Draw only these map files (developer option)");
    app.add_option("--contact-sheet", sheet, "Write contact-sheet pages of every picture into this folder");
    app.add_flag("--list", list, "Print the picture catalogue as a markdown table");
    app.add_option("--threads", threads, "Worker threads");
    CLI11_PARSE(app, argc, argv);

    Catalogue catalogue;
    std::vector<std::string> mapFiles = maps;
    // Maps named with --map replace the folder search: --levels is then ignored.
    if (maps.empty())
        for (const std::string& dir : levels)
            for (const std::string& f : FindMaps(dir))
                mapFiles.push_back(f);
    // With --map the catalogue holds map pictures only, which keeps a developer's run short.
    if (maps.empty()) {
        AddMarkers(catalogue);
        AddCharacters(catalogue);
        AddStillObjects(catalogue);
        AddBeds(catalogue);
        AddBalloons(catalogue);
        AddTalkAndMenus(catalogue);
        AddTitleMenus(catalogue);
        AddScreens(catalogue);
        AddEffects(catalogue);
        AddPlayTimeKit(catalogue);
    }
    // A map named on the command line must be drawn; in a whole-folder run a broken map is only left out,
    // so that one half-written map does not stop everybody's build.
    const int unreadable = AddMapPictures(catalogue, mapFiles);
    if (unreadable > 0 && !maps.empty())
        return 1;

    // Stands before the check for an output, so --list works alone. It also ends the run, so --out
    // and --contact-sheet have no effect beside it.
    if (list) {
        std::fputs(catalogue.MarkdownTable().c_str(), stdout);
        return 0;
    }
    if (out.empty() && sheet.empty()) {
        std::fputs("artgen: give --out, --contact-sheet or --list\n", stderr);
        return 2;
    }

    std::vector<std::string> errors;
    std::mutex lock;
    ContactSheet contact;
    // Every target folder exists before rendering starts, so the callback below can write a
    // picture without creating folders.
    if (!out.empty()) {
        for (const Asset& a : catalogue.Assets())
            fs::create_directories(fs::path(out) / fs::path(a.path).parent_path());
    }
    // The index i is the picture's position in catalogue.Assets(), which links an image back to
    // its path and sidecar. A failed write is recorded and the other pictures still go on.
    RenderAll(catalogue, threads, errors, [&](size_t i, const Image& image) {
        const Asset& a = catalogue.Assets()[i];
        if (!sheet.empty())
            contact.Add(i, a.path, image);
        if (out.empty())
            return;
        std::string error;
        const fs::path target = fs::path(out) / a.path;
        bool ok = WritePng(image, target.string(), error);
        // The sidecar lies beside its picture under the same name: a/b.png gets a/b.json. It is
        // written only after the picture succeeded. WriteText gives no reason, so the message is
        // made here.
        if (ok && !a.sidecarJson.empty()) {
            ok = WriteText(fs::path(target).replace_extension(".json"), a.sidecarJson);
            if (!ok)
                error = "cannot write the placement of " + a.path;
        }
        if (!ok) {
            const std::lock_guard guard(lock);
            errors.push_back(error);
        }
    });
    // The manifest describes the whole catalogue. A --map run knows only a few pictures and would
    // overwrite the full manifest with a partial one, so it skips this step.
    if (!out.empty() && maps.empty() &&
        !WriteText(fs::path(out) / "art-manifest.json", catalogue.ManifestJson()))
        errors.push_back("cannot write art-manifest.json");
    if (!sheet.empty()) {
        fs::create_directories(sheet);
        for (const std::string& e : contact.Write(sheet))
            errors.push_back(e);
        // A play screen made of the real pictures, to judge them together at the game's scale.
        TmxGrid grid;
        std::string error;
        // Takes the first map that is not directly in a Parts folder: levels/Parts/3.tmx is passed
        // over, levels/7.tmx is taken. If there are only parts, no mock screen is drawn.
        const auto room = std::find_if(mapFiles.begin(), mapFiles.end(), [](const std::string& f) {
            return fs::path(f).parent_path().filename() != "Parts";
        });
        if (room != mapFiles.end() && TmxGrid::Load(*room, grid, error)) {
            std::string e;
            if (!WritePng(DrawMockScreen(grid, 1), (fs::path(sheet) / "mock-screen.png").string(), e))
                errors.push_back(e);
        }
    }
    for (const std::string& e : errors)
        std::fprintf(stderr, "artgen: %s\n", e.c_str());
    // The joined text is a temporary that lives until the end of the printf statement, so its
    // c_str() stays valid during the call.
    if (errors.empty())
        std::printf("artgen: %zu pictures%s\n", catalogue.Assets().size(),
                    sheet.empty() ? "" : (", contact sheet in " + sheet).c_str());
    return errors.empty() ? 0 : 1;
}
