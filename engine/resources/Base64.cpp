/*
 * Turns base64 text into bytes and back. Decoding gathers six bits per symbol and hands out a byte
 * whenever eight are there; encoding takes three bytes at a time and writes four symbols. The
 * order of kAlphabet and the offsets in sextet must stay in step, or the two directions no longer
 * match.
 */
#include "engine/resources/Base64.h"

namespace engine {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

// On false, out may hold the bytes decoded before the fault was met, so callers must go by the
// result.
bool base64Decode(const std::string& text, std::vector<uint8_t>& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t buffer = 0;
    int bits = 0;
    int padding = 0;
    size_t symbols = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        if (padding > 0) return false;  // data after padding
        const int v = sextet(c);
        if (v < 0) return false;
        ++symbols;
        buffer = (buffer << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // For "TWFu" the first two symbols are 19 and 22, which make 1238 in 12 bits; shifted
            // right by 4 that is 77, the letter M. Older bits stay above the mask and drop off the
            // top.
            out.push_back(uint8_t((buffer >> bits) & 0xFF));
        }
    }
    if (padding > 2) return false;
    // Unpadded text is accepted, but a lone trailing symbol cannot hold a byte.
    if (symbols % 4 == 1) return false;
    // Padding counts as symbols, so once it is used the total must be a multiple of four: "TQ=="
    // and "TQ" pass, "TQ=" does not.
    if (padding > 0 && symbols % 4 != 0) return false;
    return true;
}

std::string base64Encode(const uint8_t* data, size_t length) {
    std::string out;
    out.reserve((length + 2) / 3 * 4);
    for (size_t i = 0; i < length; i += 3) {
        const uint32_t b0 = data[i];
        // Missing bytes count as zero, and their symbols become '=' below. The single byte 77
        // gives 19 and 16, so "TQ==".
        const uint32_t b1 = i + 1 < length ? data[i + 1] : 0;
        const uint32_t b2 = i + 2 < length ? data[i + 2] : 0;
        const uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
        out.push_back(kAlphabet[(triple >> 18) & 63]);
        out.push_back(kAlphabet[(triple >> 12) & 63]);
        out.push_back(i + 1 < length ? kAlphabet[(triple >> 6) & 63] : '=');
        out.push_back(i + 2 < length ? kAlphabet[triple & 63] : '=');
    }
    return out;
}

}  // namespace engine
