/*
 * Estimates how much room a text takes, from its characters and the font size alone. The text is
 * split into lines, each line is decoded from UTF-8, and each code point adds a narrow or a wide
 * share of an em; the estimates then combine line widths and line counts. Nothing is stored
 * between calls.
 */
#include "engine/nodes/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Length of the sequence that starts at s[i] and its code point; 0 when the
// bytes there are no valid sequence.
size_t readSequence(const std::string& s, size_t i, unsigned int& codePoint) {
    // The cast to unsigned matters: where char is signed, bytes from 0x80 up would be negative and
    // the mask tests and shifts would go wrong.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned int cp = 0;
    unsigned int minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        // The smallest code point that needs this length. It lets the check at the end refuse
        // overlong forms: C0 80 decodes to 0, which is below 0x80.
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. E4 B8 AD starts with 4, becomes 0x138 and ends as
        // 0x4E2D.
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codePoint = cp;
    return length;
}

}  // namespace

std::vector<unsigned int> TextMetrics::decode(const std::string& utf8) {
    std::vector<unsigned int> out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        unsigned int cp = 0;
        const size_t length = readSequence(utf8, i, cp);
        if (length == 0) {
            out.push_back(0xFFFD);
            // Moving on by a single byte after a bad one lets decoding pick up again at the next
            // valid sequence, and it guarantees that the loop ends.
            ++i;
        } else {
            out.push_back(cp);
            i += length;
        }
    }
    return out;
}

size_t TextMetrics::countCodePoints(const std::string& utf8) { return decode(utf8).size(); }

bool TextMetrics::isWide(unsigned int cp) {
    return (cp >= 0x1100 && cp <= 0x115F) ||                                    // Hangul jamo
           (cp >= 0x2E80 && cp <= 0x303E) ||                                    // CJK radicals, symbols and punctuation
           (cp >= 0x3041 && cp <= 0x33FF) ||                                    // kana, CJK compatibility
           (cp >= 0x3400 && cp <= 0x4DBF) ||                                    // CJK extension A
           (cp >= 0x4E00 && cp <= 0x9FFF) ||                                    // CJK unified ideographs
           (cp >= 0xA000 && cp <= 0xA4CF) ||                                    // Yi
           (cp >= 0xAC00 && cp <= 0xD7A3) ||                                    // Hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||                                    // CJK compatibility ideographs
           (cp >= 0xFE30 && cp <= 0xFE4F) ||                                    // CJK compatibility forms
           (cp >= 0xFF00 && cp <= 0xFF60) ||                                    // full-width forms
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);  // supplementary ideographs
}

std::vector<std::string> TextMetrics::splitLines(const std::string& utf8) {
    std::vector<std::string> lines(1);
    for (char c : utf8) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back().push_back(c);
        }
    }
    return lines;
}

// Expects a line from splitLines: a line break left in the text would count as a narrow character.
// Two narrow characters and one wide one at size 20 give (0.5 + 0.5 + 1) * 20 = 40.
float TextMetrics::lineWidth(const std::string& line, float fontSize) {
    float ems = 0.0f;
    for (unsigned int cp : decode(line)) ems += isWide(cp) ? kWideEm : kNarrowEm;
    return ems * fontSize;
}

Size TextMetrics::estimate(const std::string& utf8, float fontSize) {
    const std::vector<std::string> lines = splitLines(utf8);
    float width = 0.0f;
    for (const std::string& line : lines) width = std::max(width, lineWidth(line, fontSize));
    return Size(width, static_cast<float>(lines.size()) * kLineEm * fontSize);
}

Size TextMetrics::estimateInWidth(const std::string& utf8, float fontSize, float boxWidth) {
    // Without a usable box width nothing can wrap, and the division below would fail, so the plain
    // estimate is given.
    if (boxWidth <= 0.0f) return estimate(utf8, fontSize);
    size_t rows = 0;
    for (const std::string& line : splitLines(utf8)) {
        const float width = lineWidth(line, fontSize);
        // The small subtraction keeps rounding noise from adding a row when a line just fills its
        // rows. A width of 100 in a box of 50 gives 2 rows, 105 gives 3. An empty line comes out
        // as 0 and is raised to 1, so blank lines keep their height.
        rows += std::max<size_t>(1, static_cast<size_t>(std::ceil(width / boxWidth - 1e-4f)));
    }
    return Size(boxWidth, static_cast<float>(rows) * kLineEm * fontSize);
}

}  // namespace engine
