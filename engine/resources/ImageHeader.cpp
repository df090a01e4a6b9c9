#include "engine/resources/ImageHeader.h"

#include <zlib.h>

#include <cstring>

namespace engine {
namespace {

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

// Bit depths a PNG colour type allows.
bool pngDepthAllowed(uint8_t colourType, uint8_t depth) {
    switch (colourType) {
    case 0:  // grey
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:  // palette
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:  // RGB
    case 4:  // grey and alpha
    case 6:  // RGBA
        return depth == 8 || depth == 16;
    default: return false;
    }
}

// Signature, then the IHDR chunk whole: length 13, type, 13 bytes, CRC.
bool readPng(const uint8_t* data, size_t length, int& width, int& height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    constexpr size_t kHeaderEnd = 8 + 8 + 13 + 4;
    if (length < kHeaderEnd || std::memcmp(data, kSignature, 8) != 0) return false;
    if (be32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    const uint8_t* ihdr = data + 16;
    if (crc32(crc32(0L, Z_NULL, 0), data + 12, 4 + 13) != be32(ihdr + 13)) return false;
    const uint32_t w = be32(ihdr);
    const uint32_t h = be32(ihdr + 4);
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    const uint8_t depth = ihdr[8];
    const uint8_t colourType = ihdr[9];
    // Compression and filter method 0 are the only ones defined; interlace 0 or 1.
    if (!pngDepthAllowed(colourType, depth) || ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] > 1) return false;
    width = int(w);
    height = int(h);
    return true;
}

// Markers up to the first start-of-frame segment, which must be there whole:
// length, precision, lines, samples per line, component count, and three
// bytes per component.
bool readJpeg(const uint8_t* data, size_t length, int& width, int& height) {
    if (length < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    size_t pos = 2;
    while (pos + 4 <= length) {
        if (data[pos] != 0xFF) return false;
        const uint8_t marker = data[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        const uint16_t segment = be16(data + pos + 2);
        if (segment < 2) return false;
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (segment < 8 || pos + 2 + segment > length) return false;
            const uint16_t h = be16(data + pos + 5);
            const uint16_t w = be16(data + pos + 7);
            const uint8_t components = data[pos + 9];
            if (components == 0 || segment != 8 + 3 * components) return false;
            if (w == 0 || h == 0) return false;
            width = w;
            height = h;
            return true;
        }
        pos += 2 + segment;
    }
    return false;
}

}  // namespace

bool readImageSize(const uint8_t* data, size_t length, int& width, int& height) {
    if (!data) return false;
    return readPng(data, length, width, height) || readJpeg(data, length, width, height);
}

}  // namespace engine
