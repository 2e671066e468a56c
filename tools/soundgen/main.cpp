// soundgen: composes and renders the game's music, scene effects and menu sounds into the asset folder.
#include "Effects.h"
#include "Mastering.h"
#include "Music.h"
#include "OggFile.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

// Loudness target handed to MasterLoop for composed pieces. Effects don't use it: their target
// comes from the loudness field of their table row.
constexpr double kMusicLufs = -15.0;
constexpr double kAmbienceLufs = -18.0; // ambience sits a little under the music, as a room tone should
// 10^(-1/20) is about 0.891. Loops and one-shot effects share this ceiling.
constexpr float kCeiling = 0.891f;      // -1 dBFS
// Fixes the length of ambience pieces; a loopSeconds value in their table row has no effect on
// them.
constexpr double kAmbienceSeconds = 40.0;
// Head and tail are turned into whole samples by truncation: at 44100 Hz the head is 352.8, so 352
// samples.
constexpr double kEffectHeadSeconds = 0.008; // below what a tap's sound can be heard to lag
constexpr double kEffectTailSeconds = 0.03;

// A file that can't be opened and malformed JSON both end in an exception, which main catches
// while it builds the job list.
nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return nlohmann::json::parse(in);
}

// One output file, described completely but not yet rendered. Workers pick jobs up in any timing,
// so a job must not depend on another one having run.
struct Job {
    std::string file;
    // Runs on a worker thread after the function that queued it has returned, so the closure has
    // to capture by value whatever it needs.
    std::function<Stereo()> render;
    int sampleRate;
    int channels;
    float quality;
    bool loop;
};

// Queues one looped job per row of the table's pieces and renders nothing itself. A missing key
// makes at() throw, which stops the run before any file is written.
void AddMusicJobs(const nlohmann::json& table, const fs::path& assetDir, std::vector<Job>& jobs) {
    const int sr = table.at("format").at("sampleRate");
    const int channels = table.at("format").at("channels");
    const float quality = table.at("format").at("quality");
    const auto& catalogue = PieceCatalogue();
    for (const auto& row : table.at("pieces")) {
        const int number = row.at("number");
        // Piece numbers start at 1, so the test has to come before the subtraction below: number 0
        // would turn into a huge index.
        if (number < 1 || number > static_cast<int>(catalogue.size())) {
            throw std::runtime_error("music table names unknown piece " + std::to_string(number));
        }
        // Copied because the next line changes it. Two rows can then use the same piece with
        // different lengths, and the shared catalogue stays as it is.
        PieceSpec pieceSpec = catalogue[static_cast<size_t>(number - 1)];
        // The fallback is evaluated for every row, so format.minSeconds must exist even when each
        // row has its own loopSeconds.
        pieceSpec.minSeconds = row.value("loopSeconds", table.at("format").at("minSeconds").get<double>());
        const fs::path path = assetDir / row.at("file").get<std::string>();
        jobs.push_back(
            {path.string(),
             [pieceSpec, sr] {
                 if (pieceSpec.style == Style::RainAmbience || pieceSpec.style == Style::TownAmbience) {
                     Stereo s = RenderAmbience(pieceSpec.style, kAmbienceSeconds, sr, pieceSpec.seed);
                     MasterLoop(s, sr, kAmbienceLufs, kCeiling);
                     return s;
                 }
                 // The same arrangement goes to Compose and Perform, so the notes are played with
                 // the setup they were written for.
                 const Arrangement arr = ArrangementFor(pieceSpec.style);
                 Stereo s = Perform(Compose(pieceSpec, arr), arr, sr, pieceSpec.seed);
                 MasterLoop(s, sr, kMusicLufs, kCeiling);
                 return s;
             },
             sr, channels, quality, true});
    }
}

// Queues the effects of both table groups. Each row's id must have an entry in EffectRenderers; an
// unknown id throws here rather than later on a worker.
void AddEffectJobs(const nlohmann::json& table, const fs::path& assetDir, std::vector<Job>& jobs) {
    const int sr = table.at("format").at("sampleRate");
    const int channels = table.at("format").at("channels");
    const float quality = table.at("format").at("quality");
    const auto& renderers = EffectRenderers();
    for (const char* group : {"menu", "scene"}) {
        for (const auto& row : table.at(group)) {
            const std::string id = row.at("id");
            const auto it = renderers.find(id);
            if (it == renderers.end()) {
                throw std::runtime_error("no renderer for effect '" + id + "'");
            }
            const double loudness = row.at("loudness");
            const int index = row.at("index");
            const EffectRenderer render = it->second;
            jobs.push_back({(assetDir / row.at("file").get<std::string>()).string(),
                            [render, sr, loudness, index, group = std::string(group)] {
                                // The generator is created inside the job, so its seed depends on
                                // the table row and not on the thread or the order of work. The
                                // offset keeps equal indices of the two groups apart: index 3
                                // gives 3 * 131 + 7 = 400 for menu and 404 for scene.
                                Rng rng(static_cast<uint64_t>(index) * 131 + (group == "menu" ? 7 : 11));
                                const auto mono = render(sr, rng);
                                // The codec smears a block's worth around a stream's edges; a few
                                // milliseconds of silence keep the clip's first and last samples quiet.
                                const size_t head = static_cast<size_t>(sr * kEffectHeadSeconds);
                                const size_t tail = static_cast<size_t>(sr * kEffectTailSeconds);
                                Stereo s(head + mono.size() + tail);
                                // The clip starts after the head samples; what remains behind it
                                // is the tail.
                                std::copy(mono.begin(), mono.end(), s.l.begin() + static_cast<long>(head));
                                s.r = s.l;
                                // Mastering comes last, so it works on the padded clip with both
                                // channels filled.
                                MasterOneShot(s, sr, loudness, kCeiling);
                                return s;
                            },
                            sr, channels, quality, true});
        }
    }
}

// Lists the composed notes of one piece: handy when tuning a progression or a seed.
int PrintScore(int number) {
    const auto& catalogue = PieceCatalogue();
    if (number < 1 || number > static_cast<int>(catalogue.size())) {
        std::cerr << "soundgen: no piece " << number << "\n";
        return 1;
    }
    const PieceSpec& pieceSpec = catalogue[static_cast<size_t>(number - 1)];
    // Ambiences are rendered without Compose, so there are no notes to list; this counts as
    // success.
    if (pieceSpec.style == Style::RainAmbience || pieceSpec.style == Style::TownAmbience) {
        std::cout << "piece " << number << " is an ambience, it has no score\n";
        return 0;
    }
    const Arrangement arr = ArrangementFor(pieceSpec.style);
    // Uses the catalogue entry unchanged, whereas a render job first sets minSeconds from the
    // music table, so the listed length can differ from the rendered one.
    const Score score = Compose(pieceSpec, arr);
    std::printf("piece %d: %d steps of %.3f s\n", number, score.steps, score.stepSeconds);
    for (const auto& n : score.notes) {
        std::printf("%7.2f %5.2f midi %3d vel %.2f instrument %d\n", n.start, n.length, n.midi, n.velocity,
                    static_cast<int>(n.instrument));
    }
    return 0;
}

void Usage() {
    std::cerr << "usage: soundgen --asset-dir DIR --music-table FILE --effects-table FILE [--jobs N] [--only "
                 "SUBSTR]\n"
                 "       soundgen --print-score NUMBER\n";
}

} // namespace

// Returns 2 for wrong usage, 1 if the tables can't be used or a job failed, and 0 otherwise.
int main(int argc, char** argv) {
    fs::path assetDir, musicTable, effectsTable;
    // hardware_concurrency may return 0 when the count is unknown; the lower bound also covers
    // that.
    unsigned threads = std::max(2U, std::thread::hardware_concurrency());
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Every option takes a value, so an argument with nothing after it is a usage error.
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        const std::string value = argv[++i];
        if (arg == "--asset-dir") {
            assetDir = value;
        } else if (arg == "--music-table") {
            musicTable = value;
        } else if (arg == "--effects-table") {
            effectsTable = value;
        } else if (arg == "--jobs") {
            threads = static_cast<unsigned>(std::max(1, std::stoi(value)));
        } else if (arg == "--only") {
            only = value;
        } else if (arg == "--print-score") {
            // Returns at once: the score needs no folder or tables, and later arguments are not
            // looked at.
            return PrintScore(std::stoi(value));
        } else {
            Usage();
            return 2;
        }
    }
    if (assetDir.empty() || musicTable.empty() || effectsTable.empty()) {
        Usage();
        return 2;
    }
    const auto begin = std::chrono::steady_clock::now();
    std::vector<Job> jobs;
    // Both tables are turned into jobs before any rendering starts, so an error in either one
    // leaves the asset folder untouched.
    try {
        AddMusicJobs(ReadJson(musicTable), assetDir, jobs);
        AddEffectJobs(ReadJson(effectsTable), assetDir, jobs);
    } catch (const std::exception& e) {
        std::cerr << "soundgen: " << e.what() << "\n";
        return 1;
    }
    if (!only.empty()) {
        // The text is searched in the whole output path, asset folder included, so a match in the
        // folder name keeps every job. The remaining jobs keep their order.
        std::erase_if(jobs, [&](const Job& j) { return j.file.find(only) == std::string::npos; });
    }
    // Longest jobs (the music) come first, so the threads finish together.
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex logMutex;
    std::atomic<uintmax_t> bytes{0};
    auto worker = [&] {
        // The atomic increment gives each index to exactly one worker. With 3 jobs and 2 workers,
        // indices 0 to 2 are rendered, and 3 and 4 end the two loops.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            // An exception leaving a thread function would terminate the program. Caught here, it
            // costs one file and the worker goes on with the next job.
            try {
                const Stereo s = jobs[i].render();
                WriteOgg(jobs[i].file, s, jobs[i].sampleRate, jobs[i].channels, jobs[i].quality,
                         jobs[i].loop);
                bytes += fs::file_size(jobs[i].file);
            } catch (const std::exception& e) {
                std::lock_guard lock(logMutex);
                std::cerr << "soundgen: " << jobs[i].file << ": " << e.what() << "\n";
                failed = true;
            }
        }
    };
    std::vector<std::thread> pool;
    // No more threads than jobs are started; if the filter left none, the pool stays empty.
    for (unsigned t = 0; t < std::min<size_t>(threads, jobs.size()); ++t) {
        pool.emplace_back(worker);
    }
    // The workers use locals of main by reference, so all must have ended before the totals are
    // read and main returns.
    for (auto& t : pool) {
        t.join();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    std::printf("soundgen: %zu files, %.1f MB, %.1f s on %u threads\n", jobs.size(),
                static_cast<double>(bytes.load()) / 1e6, seconds, threads);
    return failed ? 1 : 0;
}
