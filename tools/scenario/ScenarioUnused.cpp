/*
 * Collects names first and compares afterwards. NamedIn gathers every string in the asset JSON,
 * the story rows add the names they can lead to, and FilesUnder lists what is on disk; a file is
 * reported when no gathered name reaches it. Both sides use paths relative to their root, with
 * forward slashes and no extension, so a plain set lookup matches them. Story rows come last: the
 * warnings of CheckSpace, then events whose object is neither placed nor created.
 */
#include "scenario/ScenarioUnused.h"

#include "events/CommandText.h"
#include "scenario/MapFileCheck.h"
#include "scenario/ScenarioSpace.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace scenario {

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every string of the JSON files under `dir`: the resource paths scenes and templates name.
std::set<std::string> NamedIn(const fs::path& dir) {
    std::set<std::string> names;
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be opened gives the end iterator at
    // once, and an error while stepping ends the walk with the names found so far.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() != ".json") {
            continue;
        }
        const std::string text = ReadAll(it->path());
        std::string current;
        bool inside = false;
        // A small scanner, not a JSON parser: it only tracks whether it is inside quotes, so keys
        // are collected along with values. Extra names do no harm, since the set is only used for
        // lookups.
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (!inside) {
                inside = c == '"';
                current.clear();
            } else if (c == '\\' && i + 1 < text.size()) {
                // The character after a backslash is taken as it stands, so an escaped quote does
                // not end the string.
                current += text[++i];
            } else if (c == '"') {
                names.insert(current);
                inside = false;
            } else {
                current += c;
            }
        }
    }
    return names;
}

// Resource paths (without extension) of the files with `extension` under `root`/`sub`.
std::vector<std::string> FilesUnder(const fs::path& root, const std::string& sub, const std::string& extension) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root / sub, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == extension) {
            // Relative to `root`, not to `sub`, so the result keeps its folder:
            // Prefabs/UI/TalkWindow.json becomes "Prefabs/UI/TalkWindow", the form in which names
            // are stored.
            fs::path relative = fs::relative(it->path(), root, ec);
            relative.replace_extension();
            out.push_back(relative.generic_string());
        }
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

std::vector<std::string> Unused(const Scenario& scenario, const AssetFolders& folders, const fs::path& built) {
    std::vector<std::string> out;
    std::set<std::string> named = NamedIn(folders.assets);
    for (const auto& n : scenario.objNames) {
        // The row does not say which of the two folders holds its template, so both paths are
        // named. The one that does not exist matches no file.
        named.insert("Prefabs/" + n.fileName);
        named.insert("Pregabs_bed/" + n.fileName);
    }
    for (const auto& r : scenario.events) {
        if (r.eventType == 13) {
            const auto f = CommandText::Split(r.eventCommand);
            if (f.size() > 3) {
                named.insert("Prefabs/" + f[3]);
                named.insert("Pregabs_bed/" + f[3]);
            }
        }
    }
    std::set<int> maps;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folders.levels, ec)) {
        try {
            // The file stem is the map id: 109.tmx gives 109. Files whose stem is not a number are
            // passed over.
            maps.insert(CommandText::ToInt(e.path().stem().string()));
        } catch (const CommandTextError&) {
        }
    }
    for (int m : maps) {
        named.insert("Prefabs/MapImage_" + std::to_string(m)); // a map without an entry uses its own
    }
    for (const std::string& folder : {std::string("Prefabs"), std::string("Pregabs_bed")}) {
        for (const std::string& t : FilesUnder(folders.assets, folder, ".json")) {
            if (!named.count(t)) {
                out.push_back((folders.assets / (t + ".json")).string() + ": template no scene, template or story row names (the game's code may still)");
            }
        }
    }
    if (!built.empty()) {
        // Pictures: named by scenes and templates (sprites), by the story's templates (characters), or by
        // map id (map pictures and parts).
        for (const std::string& p : FilesUnder(built, "", ".png")) {
            const std::string leaf = fs::path(p).filename().string();
            // rfind with position 0 tests for a prefix. Pictures in these two folders go by map
            // id, so they are never reported.
            bool reached = named.count(p) || p.rfind("Maps/", 0) == 0 || p.rfind("MapParts/", 0) == 0;
            // A folder or a frame series named as a whole ("Characters/Boy", "Markers/Entrance").
            for (size_t k = 1; k < p.size() && !reached; ++k) {
                // Tries the part before each '/' and '_': "Characters/Boy_walk_1" is reached by
                // "Characters", "Characters/Boy" or "Characters/Boy_walk". Starting at 1 keeps the
                // empty prefix out.
                reached = (p[k] == '/' || p[k] == '_') && named.count(p.substr(0, k));
            }
            for (const auto& n : scenario.objNames) {
                // Here only the start of the file name counts, whatever its folder: fileName "Boy"
                // reaches "Boy_walk_1".
                reached = reached || leaf.rfind(n.fileName, 0) == 0;
            }
            if (!reached) {
                out.push_back((built / (p + ".png")).string() + ": picture no scene, template or story row names (the game's code may still)");
            }
        }
        // Sound effects: the story plays them by number (sound operation 3).
        std::set<int> played;
        for (const auto& r : scenario.events) {
            const auto f = CommandText::Split(r.eventCommand);
            if (r.eventType == 15 && f.size() >= 2 && CommandText::Trim(f[0]) == "3") {
                try {
                    played.insert(CommandText::ToInt(f[1]));
                } catch (const CommandTextError&) {
                }
            }
        }
        for (const std::string& s : FilesUnder(built, "sound/se", ".ogg")) {
            const std::string leaf = fs::path(s).filename().string();
            const auto digits = leaf.find_first_of("0123456789");
            // -1 means no number could be read, either because the name has no digit or because
            // ToInt threw before the assignment. Such files are not reported, as there is nothing
            // to compare with `played`.
            int number = -1;
            try {
                number = digits == std::string::npos ? -1 : CommandText::ToInt(leaf.substr(digits));
            } catch (const CommandTextError&) {
            }
            if (number >= 0 && !played.count(number)) {
                out.push_back((built / (s + ".ogg")).string() + ": sound effect " + std::to_string(number) +
                              " no story row plays (the game's code may still)");
            }
        }
    }
    // Rows: entrances on no cell and object names nothing uses (the check's warnings), and the events of
    // objects that are never placed nor created, which never run.
    if (!folders.levels.empty()) {
        std::vector<std::string> mapFaults; // the check reports these
        const auto space = CheckSpace(scenario, CheckMapFiles(folders.levels, mapFaults));
        // Only the warnings belong in this list; the errors of CheckSpace are dropped here.
        out.insert(out.end(), space.warnings.begin(), space.warnings.end());
    }
    // Id 1000 counts as placed from the start, with no object row needed.
    std::set<int> placed{1000};
    for (const auto& o : scenario.objects) {
        placed.insert(o.objId);
    }
    for (const auto& r : scenario.events) {
        if (r.eventType == 13) {
            try {
                // at(0) throws std::out_of_range when there is no field, so the catch below is
                // wider than CommandTextError.
                placed.insert(CommandText::ToInt(CommandText::Split(r.eventCommand).at(0)));
            } catch (const std::exception&) {
            }
        }
    }
    std::set<std::pair<int, int>> told;
    for (const auto& r : scenario.events) {
        // Entry events have negative ids and are left out. An id also passes when its value
        // without the last digit is placed: 10003 passes through 1000. The insert stands last so
        // that only unplaced ids are recorded, and each is told once per section, at its first
        // row.
        if (r.eventId > 0 && !placed.count(r.eventId) && !placed.count(r.eventId / 10) &&
            told.insert({r.gameSection, r.eventId}).second) {
            out.push_back(r.at.Text() + ": the event of object " + std::to_string(r.eventId) +
                          ", which is never placed: it never runs");
        }
    }
    return out;
}

} // namespace scenario
