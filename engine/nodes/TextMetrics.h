#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// Size estimates for label text, as no font is rasterised headless. A wide
// (CJK) code point counts one em, any other half an em; a line is 1.2 em high.
class TextMetrics {
public:
    static constexpr float kNarrowEm = 0.5f;
    static constexpr float kWideEm = 1.0f;
    static constexpr float kLineEm = 1.2f;

    // Code points of UTF-8 text; a byte that starts no valid sequence counts
    // as one code point.
    static size_t countCodePoints(const std::string& utf8);
    static std::vector<unsigned int> decode(const std::string& utf8);
    static bool isWide(unsigned int codePoint);

    // Lines split at '\n' ('\r' is dropped); an empty text is one empty line.
    static std::vector<std::string> splitLines(const std::string& utf8);
    // Width of one line in points.
    static float lineWidth(const std::string& line, float fontSize);

    // Box of the whole text: widest line by the line count.
    static Size estimate(const std::string& utf8, float fontSize);
    // Text laid into a box of the given width (height 0: as tall as needed):
    // each line wraps into ceil(width of line / box width) rows.
    static Size estimateInWidth(const std::string& utf8, float fontSize, float boxWidth);
};

}  // namespace engine
