/*
 * Encodes an image as a PNG in memory and then writes it to disk in one go. WritePng() turns rows
 * into filtered straight-alpha bytes, compresses them with zlib and wraps the result in chunks
 * through PutChunk(), which relies on PutU32() for byte order. The file is opened last, so a
 * failed compression leaves an existing file at that path untouched.
 */
#include "PngWriter.h"

#include <zlib.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace artgen {

namespace {

// Most significant byte first, as PNG requires: 1280 becomes 00 00 05 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    // The length counts the data alone, whereas the checksum below also covers the four type
    // letters, so start is taken after the length.
    PutU32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutU32(out, static_cast<uint32_t>(crc));
}

// Divides the alpha out again with rounding: c = 64 at a = 128 gives 128. Zero alpha is handled
// first to avoid the division, and a colour above its alpha is capped at 255.
uint8_t Unpremultiply(uint8_t c, uint8_t a) {
    return a == 0 ? 0 : static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a));
}

} // namespace

bool WritePng(const Image& image, const std::string& path, std::string& error) {
    const int w = image.Width(), h = image.Height();
    // Four bytes per pixel plus one filter byte at the start of a row.
    const size_t stride = static_cast<size_t>(w) * 4 + 1;
    std::vector<uint8_t> raw(stride * h);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = &raw[stride * y];
        row[0] = 1; // "Sub" filter: neighbouring pixels of a drawing are alike, which deflates well.
        // Reset for each row, because the filter treats the pixel left of the first one as zero.
        uint8_t prev[4] = {0, 0, 0, 0};
        for (int x = 0; x < w; ++x) {
            const Pixel& p = image.At(x, y);
            const uint8_t px[4] = {Unpremultiply(p.r, p.a), Unpremultiply(p.g, p.a), Unpremultiply(p.b, p.a),
                                   p.a};
            for (int k = 0; k < 4; ++k) {
                // The difference wraps modulo 256, which the decoder undoes: 10 after 250 is
                // stored as 16.
                row[1 + x * 4 + k] = static_cast<uint8_t>(px[k] - prev[k]);
                prev[k] = px[k];
            }
        }
    }
    // Worst-case size, so the output fits. compress2() then replaces it with the real length, and
    // the buffer is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        error = "compression failed";
        return false;
    }
    packed.resize(packedSize);

    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, static_cast<uint32_t>(w));
    PutU32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bit, RGBA, deflate, adaptive filters, no interlace
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", packed);
    PutChunk(file, "IEND", {});

    // Closes the file on both return paths. A null pointer from fopen() is not passed to fclose().
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f || std::fwrite(file.data(), 1, file.size(), f.get()) != file.size()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace artgen
