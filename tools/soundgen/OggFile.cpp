#include "OggFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace soundgen {

namespace {

constexpr long kLeadOutFrames = 4096; // more than a long block at the game's rates

// Owns the encoder's state; libvorbis has no RAII of its own.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool analysis = false;
    bool streamOpen = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streamOpen) {
            ogg_stream_clear(&stream);
        }
        if (analysis) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

void WritePages(ogg_stream_state& stream, std::ofstream& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

} // namespace

void WriteOgg(const std::filesystem::path& path, const Stereo& buffer, int sampleRate, int channels,
              float quality, bool loop) {
    if (channels != 1 && channels != 2) {
        throw std::runtime_error("Ogg writer takes 1 or 2 channels");
    }
    Encoder enc;
    if (vorbis_encode_init_vbr(&enc.info, channels, sampleRate, quality) != 0) {
        throw std::runtime_error("Vorbis encoder refuses " + std::to_string(sampleRate) + " Hz");
    }
    vorbis_comment_add_tag(&enc.comment, "ENCODER", "virizavo soundgen");
    vorbis_analysis_init(&enc.dsp, &enc.info);
    vorbis_block_init(&enc.dsp, &enc.block);
    enc.analysis = true;
    // A fixed serial keeps the output byte-identical from build to build.
    ogg_stream_init(&enc.stream, 0x56495a41);
    enc.streamOpen = true;

    std::filesystem::create_directories(path.parent_path());
    const auto temp = std::filesystem::path(path.string() + ".tmp");
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot write " + temp.string());
    }
    {
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&enc.dsp, &enc.comment, &id, &comments, &codebooks);
        ogg_stream_packetin(&enc.stream, &id);
        ogg_stream_packetin(&enc.stream, &comments);
        ogg_stream_packetin(&enc.stream, &codebooks);
        WritePages(enc.stream, out, true); // audio starts on a fresh page
    }

    // The encoder blurs the first and last block of a stream. It is given a lead-in and a lead-out
    // (the loop's own end and start for a loop, silence for a one-shot) that the granule positions cut
    // off again, so the kept samples are coded like any mid-stream ones. Decoders drop a lead-in only
    // as far as the first granule-carrying packet has samples buffered, so the lead-in is one long
    // block's step and the first audio page ends on the second packet. The stream ends on the first
    // packet that reaches the kept length, marked as the last with that length.
    const size_t frames = buffer.Frames();
    const auto sampleAt = [&](long i, const std::vector<float>& ch) -> float {
        if (i < 0 || i >= static_cast<long>(frames)) {
            if (!loop) {
                return 0.0f;
            }
            const long n = static_cast<long>(frames);
            i = ((i % n) + n) % n;
        }
        return std::clamp(ch[static_cast<size_t>(i)], -1.0f, 1.0f);
    };
    const long leadIn = vorbis_info_blocksize(&enc.info, 0) / 2;
    const long first = -leadIn;
    const long end = static_cast<long>(frames) + kLeadOutFrames;
    const auto keptEnd = static_cast<ogg_int64_t>(frames);
    bool ended = false;
    int audioPackets = 0;
    constexpr long kChunk = 4096;
    for (long at = first; !ended;) {
        const long n = std::min(kChunk, end - at);
        if (n <= 0) {
            vorbis_analysis_wrote(&enc.dsp, 0);
        } else {
            float** in = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                const float l = sampleAt(at + i, buffer.l);
                const float r = sampleAt(at + i, buffer.r);
                if (channels == 1) {
                    in[0][i] = 0.5f * (l + r);
                } else {
                    in[0][i] = l;
                    in[1][i] = r;
                }
            }
            vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
            at += n;
        }
        while (!ended && vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
            vorbis_analysis(&enc.block, nullptr);
            vorbis_bitrate_addblock(&enc.block);
            ogg_packet packet;
            while (!ended && vorbis_bitrate_flushpacket(&enc.dsp, &packet)) {
                packet.granulepos -= leadIn;
                if (packet.granulepos >= keptEnd || packet.e_o_s) {
                    packet.granulepos = keptEnd;
                    packet.e_o_s = 1;
                    ended = true;
                }
                ogg_stream_packetin(&enc.stream, &packet);
                WritePages(enc.stream, out, ++audioPackets == 2 || ended);
            }
        }
    }
    WritePages(enc.stream, out, true);
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, path);
}

} // namespace soundgen
