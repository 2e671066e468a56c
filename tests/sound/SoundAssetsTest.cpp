// Checks the rendered music, scene effects and menu sounds against their catalogues.
#include "OggReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// The catalogues come from the source tree but the sounds from the build tree, so the assets have
// to be built before these tests run.
const std::filesystem::path kTables = std::filesystem::path(VZ_SOURCE_DIR) / "tools" / "soundgen";
const std::filesystem::path kAssets = std::filesystem::path(VZ_BINARY_DIR) / "assets";

nlohmann::json ReadTable(const char* name) {
    std::ifstream in(kTables / name);
    return nlohmann::json::parse(in);
}

struct ChannelStats {
    double peak = 0.0;     // 0..1
    double rmsDb = -200.0; // dBFS
    double dc = 0.0;       // 0..1
    int clipped = 0;       // samples at full scale
    int seamJump = 0;      // |last - first|, in steps of 1/32768
    // The loop check allows a seamJump of one and a half times this value, but at least 16 steps:
    // 100 allows 150, while 4 allows 16 instead of 6.
    int localJump = 0;     // largest |x[i+1] - x[i]| within 32 samples either side of the loop point
};

// Gathers all figures for one channel in a single pass over the interleaved samples. The sound
// must hold at least one frame, since the averages divide by n and the seam reads frame n - 1.
ChannelStats Measure(const DecodedSound& w, int channel) {
    ChannelStats s;
    const size_t n = w.Frames();
    const auto at = [&](size_t i) {
        return static_cast<int>(
            w.samples[i * static_cast<size_t>(w.channels) + static_cast<size_t>(channel)]);
    };
    double sum = 0.0, sumSq = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const int x = at(i);
        sum += x;
        sumSq += static_cast<double>(x) * x;
        s.peak = std::max(s.peak, std::abs(x) / 32768.0);
        // Both -32767 and -32768 count as clipped, so the two polarities are judged by the same
        // limit.
        s.clipped += (x >= 32767 || x <= -32767) ? 1 : 0;
        // Picks the steps near both ends. With n = 1000, i covers 0 to 31 and 967 to 998, and the
        // first test keeps i + 1 inside the clip.
        if (i + 1 < n && (i < 32 || i + 33 >= n)) {
            s.localJump = std::max(s.localJump, std::abs(at(i + 1) - x));
        }
    }
    s.dc = sum / static_cast<double>(n) / 32768.0;
    // The tiny addend keeps the logarithm finite for digital silence, which comes out at -240 dB.
    s.rmsDb = 20.0 * std::log10(std::sqrt(sumSq / static_cast<double>(n)) / 32768.0 + 1e-12);
    s.seamJump = std::abs(at(n - 1) - at(0));
    return s;
}

// A failed read is recorded but does not stop the test. A file that could not be opened leaves 0
// channels, for the ASSERT_EQ on the format in the callers to catch.
DecodedSound Load(const std::string& file) {
    DecodedSound w;
    std::string error;
    EXPECT_TRUE(ReadOgg(kAssets / file, w, error)) << error;
    return w;
}

TEST(MusicTable, HasFortyTwoRowsWithTheAmbientRowsAndLicenceIndices) {
    const auto table = ReadTable("music_table.json");
    const auto& pieces = table.at("pieces");
    ASSERT_EQ(pieces.size(), 42U);
    ASSERT_EQ(table.at("licenses").size(), 2U);
    const std::set<int> licenceOne{4,  5,  6,  8,  9,  14, 15, 16, 18, 20, 22,
                                   23, 24, 25, 30, 31, 32, 34, 35, 37, 40, 42};
    std::set<std::string> titles, files;
    for (size_t r = 0; r < pieces.size(); ++r) {
        const auto& row = pieces[r];
        const int number = row.at("number");
        EXPECT_EQ(row.at("row").get<size_t>(), r);
        EXPECT_EQ(number, static_cast<int>(r) + 1);
        // Rows listed in licenceOne must point at entry 1 of the licenses array, the others at
        // entry 0.
        EXPECT_EQ(row.at("license").get<int>(), licenceOne.count(number) ? 1 : 0) << "music " << number;
        const bool ambient = number == 27 || number == 29;
        EXPECT_EQ(row.at("artist").get<std::string>() == "環境音", ambient) << "music " << number;
        EXPECT_EQ(row.at("title").get<std::string>() == "環境音", ambient) << "music " << number;
        // The two ambient rows share one title, so they are left out of the duplicate check. File
        // names must differ across all rows.
        if (!ambient) {
            EXPECT_TRUE(titles.insert(row.at("title").get<std::string>()).second)
                << "duplicate title, music " << number;
        }
        EXPECT_TRUE(files.insert(row.at("file").get<std::string>()).second);
    }
}

TEST(MusicFiles, EveryPieceIsALongLoudSeamlessLoop) {
    const auto table = ReadTable("music_table.json");
    const auto& format = table.at("format");
    std::set<std::vector<int16_t>> openings; // distinct pieces, not copies
    for (const auto& row : table.at("pieces")) {
        const std::string file = row.at("file");
        SCOPED_TRACE(file);
        const DecodedSound w = Load(file);
        ASSERT_EQ(w.channels, format.at("channels").get<int>());
        ASSERT_EQ(w.sampleRate, format.at("sampleRate").get<int>());
        // A row with its own loopSeconds is held to that length; the others use the common
        // minSeconds.
        EXPECT_GE(w.Seconds(), row.value("loopSeconds", format.at("minSeconds").get<double>()));
        for (int ch = 0; ch < w.channels; ++ch) {
            const ChannelStats s = Measure(w, ch);
            EXPECT_EQ(s.clipped, 0);
            EXPECT_LT(s.peak, 0.95);
            EXPECT_GT(s.rmsDb, -24.0) << "too quiet";
            EXPECT_LT(s.rmsDb, -14.0) << "too loud";
            EXPECT_LT(std::abs(s.dc), 0.002);
            // The end must run into the start like the neighbouring samples on either side do.
            EXPECT_LE(s.seamJump, std::max(s.localJump * 3 / 2, 16)) << "click at the loop point";
        }
        // Keeps 400 raw samples as a fingerprint of the piece, which must be at least 64400
        // samples long. The index counts interleaved values, so in stereo the excerpt starts at
        // frame 32000. Two pieces with equal excerpts leave one entry in the set, and the final
        // count falls short.
        openings.insert(std::vector<int16_t>(w.samples.begin() + 64000, w.samples.begin() + 64400));
    }
    EXPECT_EQ(openings.size(), table.at("pieces").size());
}

TEST(EffectFiles, EveryMenuSoundAndSceneEffectIsAShortCleanClip) {
    const auto table = ReadTable("sound_effects.json");
    const auto& format = table.at("format");
    for (const char* group : {"menu", "scene"}) {
        const auto& rows = table.at(group);
        ASSERT_GE(rows.size(), std::string(group) == "menu" ? 4U : 32U);
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string file = rows[i].at("file");
            SCOPED_TRACE(file);
            // Indices start again at 0 in each group.
            EXPECT_EQ(rows[i].at("index").get<size_t>(), i);
            const DecodedSound w = Load(file);
            ASSERT_EQ(w.channels, format.at("channels").get<int>());
            ASSERT_EQ(w.sampleRate, format.at("sampleRate").get<int>());
            EXPECT_GT(w.Seconds(), 0.03);
            EXPECT_LT(w.Seconds(), 12.0);
            // Only the first channel is measured here, unlike the music check, which goes through
            // every channel.
            const ChannelStats s = Measure(w, 0);
            EXPECT_EQ(s.clipped, 0);
            EXPECT_GT(s.peak, 0.1) << "nearly silent";
            EXPECT_LT(s.peak, 0.95);
            // Faded edges: no click when the clip starts or stops.
            EXPECT_LT(std::abs(w.samples.front()), 300);
            EXPECT_LT(std::abs(w.samples.back()), 300);
        }
    }
}

} // namespace
