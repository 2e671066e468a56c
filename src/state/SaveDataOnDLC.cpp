/*
 * Turns the extras record into JSON and back, settling each member on its own so that one bad
 * value does not cost the others. The episode array has its own path: it is checked as a whole for
 * integers, then copied and clamped entry by entry. The language is checked twice, first for its
 * type and then for its value.
 */
#include "state/SaveDataOnDLC.h"

#include "state/RecordJson.h"

#include <algorithm>

nlohmann::ordered_json SaveDataOnDLC::ToJson() const {
    nlohmann::ordered_json j;
    j["SaveDataVersion"] = SaveDataVersion;
    j["DLC1"] = DLC1;
    j["Language"] = Language;
    j["ChackEncyclopedia"] = ChackEncyclopedia;
    return j;
}

SaveDataOnDLC SaveDataOnDLC::FromJson(const nlohmann::json& doc) {
    SaveDataOnDLC d;
    if (!doc.is_object()) {
        return d;
    }
    const char* r = "SaveDataOnDLC";
    RecordJson::Read(doc, r, "SaveDataVersion", d.SaveDataVersion);
    if (auto it = doc.find("DLC1"); it != doc.end()) {
        // A single entry that is not an integer in int range turns down the whole array, which is
        // why the get<int>() below needs no check. An empty array passes and leaves every default
        // in place.
        bool allInts = it->is_array() && std::all_of(it->begin(), it->end(), [](const nlohmann::json& v) {
                           return RecordJson::Fits<int>(v);
                       });
        if (allInts) {
            // Entries beyond the stored array keep their defaults; extra ones are dropped.
            if (it->size() != EPISODE_SLOTS) {
                vz::Log::Warn("preference record \"{}\": member \"DLC1\" holds {} entries, not {}; the "
                              "missing ones keep their defaults",
                              r, it->size(), EPISODE_SLOTS);
            }
            // With 20 stored entries, 0 to 19 are copied and 20 to 49 keep their defaults; with
            // 60, the last 10 are ignored.
            size_t n = std::min<size_t>(it->size(), EPISODE_SLOTS);
            for (size_t i = 0; i < n; ++i) {
                // A state outside 0 to 2 becomes the nearest one; the other episodes keep theirs.
                const int stored = (*it)[i].get<int>();
                // A stored 5 becomes 2 and a stored -1 becomes 0.
                d.DLC1[i] = std::clamp(stored, 0, 2);
                if (d.DLC1[i] != stored) {
                    vz::Log::Warn("preference record \"{}\": episode {} holds state {}; using {}", r, i,
                                  stored, d.DLC1[i]);
                }
            }
        } else {
            vz::Log::Warn(
                "preference record \"{}\": member \"DLC1\" is not an array of integers; keeping its "
                "default",
                r);
        }
    }
    RecordJson::Read(doc, r, "Language", d.Language);
    // Read accepts any string, so the value still has to be narrowed to the two supported codes.
    if (d.Language != "JP" && d.Language != "CH") {
        vz::Log::Warn("preference record \"{}\": language \"{}\" is neither JP nor CH; using JP", r,
                      d.Language.substr(0, 20));
        d.Language = "JP";
    }
    RecordJson::Read(doc, r, "ChackEncyclopedia", d.ChackEncyclopedia);
    return d;
}
