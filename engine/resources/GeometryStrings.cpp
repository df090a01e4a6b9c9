/*
 * Reads and writes points, sizes and rectangles as text in braces. parsePair does the work for
 * points and sizes, and RectFromString cuts its text into two such pairs. A parse that fails in
 * any part gives a default value, so callers cannot tell a bad text from one that really holds
 * zeros.
 */
#include "engine/resources/GeometryStrings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

std::string trim(const std::string& s) {
    size_t begin = 0;
    size_t end = s.size();
    while (begin < end && (s[begin] == ' ' || s[begin] == '\t' || s[begin] == '\n' || s[begin] == '\r')) ++begin;
    while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t' || s[end - 1] == '\n' || s[end - 1] == '\r')) --end;
    return s.substr(begin, end - begin);
}

bool parseNumber(const std::string& text, float& out) {
    const std::string t = trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The whole text must be used up, so "12px" is refused, and so are "inf" and "nan", which
    // strtod itself accepts.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

// "{a,b}" -> a and b.
bool parsePair(const std::string& text, float& a, float& b) {
    const std::string t = trim(text);
    if (t.size() < 2 || t.front() != '{' || t.back() != '}') return false;
    const std::string inner = t.substr(1, t.size() - 2);
    // Inner braces are refused, so the text of a rectangle is not taken for a pair.
    if (inner.find_first_of("{}") != std::string::npos) return false;
    const size_t comma = inner.find(',');
    if (comma == std::string::npos || inner.find(',', comma + 1) != std::string::npos) return false;
    // The first value may already be written when the second one fails, so callers must drop both
    // on false.
    return parseNumber(inner.substr(0, comma), a) && parseNumber(inner.substr(comma + 1), b);
}

std::string number(float v) {
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros: 2.5 gives "2.5", 1234567 gives
    // "1.23457e+06". Larger or finer values therefore do not come back exactly when read again.
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

}  // namespace

Point PointFromString(const std::string& text) {
    float x = 0.0f;
    float y = 0.0f;
    if (!parsePair(text, x, y)) return Point();
    return Point(x, y);
}

Size SizeFromString(const std::string& text) {
    float w = 0.0f;
    float h = 0.0f;
    if (!parsePair(text, w, h)) return Size();
    return Size(w, h);
}

Rect RectFromString(const std::string& text) {
    const std::string t = trim(text);
    if (t.size() < 2 || t.front() != '{' || t.back() != '}') return Rect();
    const std::string inner = t.substr(1, t.size() - 2);
    // The two pairs are split at the comma between the first '}' and the next '{'.
    const size_t close = inner.find('}');
    if (close == std::string::npos) return Rect();
    // For "{{1,2},{3,4}}" the inner text is "{1,2},{3,4}", and searching from the first '}' skips
    // the comma inside the first pair. The halves are "{1,2}" and "{3,4}"; parsePair trims spaces
    // around them.
    const size_t comma = inner.find(',', close);
    if (comma == std::string::npos) return Rect();
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    if (!parsePair(inner.substr(0, comma), x, y) || !parsePair(inner.substr(comma + 1), w, h)) return Rect();
    return Rect(x, y, w, h);
}

std::string StringFromPoint(const Point& point) { return "{" + number(point.x) + "," + number(point.y) + "}"; }

std::string StringFromSize(const Size& size) { return "{" + number(size.width) + "," + number(size.height) + "}"; }

std::string StringFromRect(const Rect& rect) {
    return "{" + StringFromPoint(rect.origin) + "," + StringFromSize(rect.size) + "}";
}

}  // namespace engine
