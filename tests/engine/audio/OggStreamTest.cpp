/*
 * Compares streamed Ogg playback with a reference: vorbisfile decodes the tone in one go,
 * OggStream delivers it in small blocks, and the two are matched sample by sample. With AS_FILE as
 * the device format nothing is converted, so a mismatch points at seeking, looping or a block
 * edge. The last test asks for another rate and sample type, where just the length is checked, and
 * then tries files that must not open.
 */
#include "engine/audio/OggStream.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <vector>

namespace vz {
namespace {

const std::string TONE = std::string(VZ_SOURCE_DIR) + "/tests/engine/audio/fixtures/tone_0_5s.ogg";
constexpr int RATE = 22050; // the fixture's own format, so the stream converts nothing
constexpr int CHANNELS = 2;
const DeviceFormat AS_FILE{RATE, AUDIO_F32SYS, CHANNELS};

// The whole fixture decoded at once: what streaming must reproduce.
std::vector<float> DecodeWhole() {
    OggVorbis_File file;
    EXPECT_EQ(ov_fopen(TONE.c_str(), &file), 0);
    std::vector<float> out;
    float** pcm = nullptr;
    int section = 0;
    long frames = 0;
    // Zero means the end and a negative value an error, and both end the loop, so a failed read
    // shows up as a reference that is too short.
    while ((frames = ov_read_float(&file, &pcm, 1024, &section)) > 0) {
        for (long i = 0; i < frames; ++i) {
            for (int c = 0; c < CHANNELS; ++c) {
                // vorbisfile hands out one array per channel; the samples are interleaved here to
                // match the stream's output.
                out.push_back(pcm[c][i]);
            }
        }
    }
    ov_clear(&file);
    return out;
}

std::vector<float> Stream(OggStream& stream, size_t frames) {
    std::vector<float> out(frames * CHANNELS);
    // Small, odd-sized pulls as an audio callback makes them.
    size_t at = 0;
    while (at < out.size()) {
        // n counts floats, not frames: a pull is 333 frames or 666 floats, and the last one takes
        // what is left.
        const size_t n = std::min<size_t>(out.size() - at, 333 * CHANNELS);
        stream.Fill(reinterpret_cast<uint8_t*>(out.data() + at), static_cast<int>(n * sizeof(float)));
        at += n;
    }
    return out;
}

void ExpectSame(const float* got, const float* want, size_t count, const char* what) {
    for (size_t i = 0; i < count; ++i) {
        // A failed ASSERT leaves just this helper, at the first bad sample; the calling test goes
        // on with its next range.
        ASSERT_NEAR(got[i], want[i], 1e-6f) << what << " at sample " << i;
    }
}

TEST(OggStream, LoopRunsFromTheLastSampleIntoTheFirstAndStartsWhereAsked) {
    const auto whole = DecodeWhole();
    const size_t total = whole.size() / CHANNELS;
    ASSERT_EQ(total, 11025U);
    std::string error;
    // Frame 9025 of 11025, passed as about 0.409 seconds, so the conversion back from seconds must
    // land on the exact frame.
    const size_t start = total - 2000;
    auto stream = OggStream::Open(TONE, static_cast<double>(start) / RATE, true, AS_FILE, &error);
    ASSERT_TRUE(stream) << error;
    const auto got = Stream(*stream, 2000 + total + 500); // round the loop once and a bit
    ExpectSame(got.data(), whole.data() + start * CHANNELS, 2000 * CHANNELS, "tail");
    ExpectSame(got.data() + 2000 * CHANNELS, whole.data(), total * CHANNELS, "first round");
    ExpectSame(got.data() + (2000 + total) * CHANNELS, whole.data(), 500 * CHANNELS, "second round");
    EXPECT_FALSE(stream->Finished());
}

TEST(OggStream, OneShotEndsInSilenceAndSaysSo) {
    const auto whole = DecodeWhole();
    const size_t total = whole.size() / CHANNELS;
    std::string error;
    auto stream = OggStream::Open(TONE, 0.0, false, AS_FILE, &error);
    ASSERT_TRUE(stream) << error;
    const auto got = Stream(*stream, total + 1000);
    ExpectSame(got.data(), whole.data(), total * CHANNELS, "clip");
    for (size_t i = total * CHANNELS; i < got.size(); ++i) {
        ASSERT_EQ(got[i], 0.0f) << "after the end";
    }
    EXPECT_TRUE(stream->Finished());

    // Starting at 3 s in a clip of 0.5 s is not an error: the stream opens and is finished at
    // once.
    auto late = OggStream::Open(TONE, 3.0, false, AS_FILE, &error);
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->Finished()) << "started past its end";
}

TEST(OggStream, ConvertsToTheDeviceRateAndRefusesWhatIsNotOgg) {
    std::string error;
    auto stream = OggStream::Open(TONE, 0.0, false, DeviceFormat{44100, AUDIO_S16SYS, 2}, &error);
    ASSERT_TRUE(stream) << error;
    std::vector<int16_t> buffer(1024);
    size_t frames = 0;
    // The cap ends the loop if the stream never reports its end.
    while (!stream->Finished() && frames < 100000) {
        // 1024 samples of two bytes are 2048 bytes, or 512 stereo frames. The count grows by whole
        // buffers, so 22050 frames are reached as 44 * 512 = 22528, well inside the tolerance of
        // 1024.
        stream->Fill(reinterpret_cast<uint8_t*>(buffer.data()), static_cast<int>(buffer.size() * 2));
        frames += buffer.size() / 2;
    }
    EXPECT_NEAR(static_cast<double>(frames), 22050.0, 1024.0) << "half a second at 44.1 kHz";

    EXPECT_FALSE(OggStream::Open(std::string(VZ_SOURCE_DIR) + "/tests/engine/audio/fixtures/tone_0_25s.wav",
                                 0.0, false, AS_FILE, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(OggStream::Open(TONE + ".absent", 0.0, true, AS_FILE, &error));
}

} // namespace
} // namespace vz
