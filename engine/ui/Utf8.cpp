/*
 * Counts, cuts and masks UTF-8 text by stepping through it from the front, with charLengthAt
 * giving the size of each step. Inside the text that step is at least 1, so the loops end even on
 * malformed input. Nothing is kept between calls.
 */
#include "engine/ui/Utf8.h"

namespace engine {
namespace utf8 {
namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Expected length of a sequence from its lead byte; 0 when the byte cannot
// start one.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

size_t charLengthAt(const std::string& text, size_t pos) {
    if (pos >= text.size()) return 0;
    const size_t length = sequenceLength(static_cast<unsigned char>(text[pos]));
    if (length <= 1) return 1;
    // A sequence cut off by the end of the text counts as a lone byte, which also keeps the reads
    // below in range.
    if (pos + length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[pos + i]))) return 1;
    }
    return length;
}

size_t countChars(const std::string& text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos += charLengthAt(text, pos)) ++count;
    return count;
}

std::string firstChars(const std::string& text, size_t count) {
    size_t pos = 0;
    for (size_t n = 0; n < count && pos < text.size(); ++n) pos += charLengthAt(text, pos);
    return text.substr(0, pos);
}

size_t fitBytes(const std::string& text, size_t maxBytes) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t next = pos + charLengthAt(text, pos);
        // For "aé" (3 bytes) and a limit of 2, the next cut would be 3, so the result is 1.
        if (next > maxBytes) break;
        pos = next;
    }
    return pos;
}

std::string dropLastChar(const std::string& text, std::string* removed) {
    size_t last = 0;
    for (size_t pos = 0; pos < text.size(); pos += charLengthAt(text, pos)) last = pos;
    if (removed) *removed = text.empty() ? std::string() : text.substr(last);
    return text.substr(0, last);
}

std::string maskChars(const std::string& text, const std::string& mask) {
    std::string masked;
    const size_t count = countChars(text);
    masked.reserve(count * mask.size());
    for (size_t i = 0; i < count; ++i) masked += mask;
    return masked;
}

}  // namespace utf8
}  // namespace engine
