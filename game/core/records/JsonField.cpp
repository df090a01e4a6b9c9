/*
 * Checks and reads JSON text with its own scanner, and converts between jsoncpp values and plain
 * C++ types. Scanner moves one pointer through the text, and its steps return false at the first
 * fault, which ends the whole scan. The recursive value() serves three uses: checking alone,
 * building a Json::Value, and noting where watched paths lie, so that parseMembers builds just
 * those parts. Cursor offers the single steps to code that reads a text piece by piece. A read or
 * take that fails leaves its target unchanged.
 */
#include "game/core/records/JsonField.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

// One pass over JSON text by the grammar of RFC 8259. It builds the value
// when asked to (of duplicate keys the last counts; numbers as jsoncpp
// types them), and may note where the values at some paths of keys lie
// (the last one when keys repeat); bit i of a mask stands for path i.
class JsonField::Scanner {
public:
    // Each path needs a bit in an unsigned long, which has at least 32 bits on any platform.
    // parseMembers refuses a longer list.
    static constexpr size_t kMaxPaths = 32;

    Scanner(const char* begin, const char* end) : m_p(begin), m_end(end) {}

    // Keeps the pointer and copies nothing, so the paths must outlive the scan.
    void watch(const JsonField::Path* paths, size_t count) {
        m_paths = paths;
        m_pathCount = count;
    }

    // `out`, when given, receives the value.
    bool document(Json::Value* out = nullptr) {
        unsigned long rootMask = 0;
        // At the root every path is still possible: three paths give the mask 7. An empty path
        // ends here at depth 0 and stands for the whole document.
        for (size_t i = 0; i < m_pathCount; ++i) rootMask |= 1ul << i;
        skipSpace();
        if (!value(0, rootMask, out)) return false;
        skipSpace();
        // Anything but space after the value makes the text invalid, as in "{} x".
        return m_p == m_end;
    }

    // Null when the path was not met.
    const char* foundBegin(size_t i) const { return m_found[i].first; }
    const char* foundEnd(size_t i) const { return m_found[i].second; }

    // --- the steps the typed reading (Cursor) takes one by one
    void skipSpace() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')) ++m_p;
    }
    char peek() {
        skipSpace();
        return m_p < m_end ? *m_p : '\0';
    }
    // Has no bounds check; use it only after peek() has shown a character.
    void step() { ++m_p; }
    bool atEnd() {
        skipSpace();
        return m_p == m_end;
    }
    // One value, checked and skipped (or built into `out`).
    bool skip(int depth) {
        // value() must start on the first character of the value, not on space before it.
        skipSpace();
        return value(depth, 0, nullptr);
    }
    // Does not skip space itself; Cursor::scalar() has done so through peek().
    bool build(int depth, Json::Value& out) { return value(depth, 0, &out); }
    bool key(std::string& out) {
        out.clear();
        return peek() == '"' && string(&out);
    }
    // number() looks at the current character unchecked, so the caller must have seen one there,
    // as Cursor::number() has.
    bool readNumber(Number& out) {
        const char* start = m_p;
        return number() && numberOf(start, m_p, out);
    }

private:
    // `onPath`: the paths whose keys so far lead here.
    bool value(int depth, unsigned long onPath, Json::Value* out) {
        if (m_p >= m_end) return false;
        const char* start = m_p;
        bool ok = false;
        switch (*m_p) {
        case '{': ok = object(depth + 1, onPath, out); break;
        case '[': ok = array(depth + 1, out); break;
        case '"':
            if (out) {
                m_text.clear();
                ok = string(&m_text);
                if (ok) *out = Json::Value(m_text.data(), m_text.data() + m_text.size());
            } else {
                ok = string(nullptr);
            }
            break;
        case 't':
            ok = literal("true", 4);
            if (ok && out) *out = Json::Value(true);
            break;
        case 'f':
            ok = literal("false", 5);
            if (ok && out) *out = Json::Value(false);
            break;
        case 'n':
            ok = literal("null", 4);
            if (ok && out) *out = Json::Value();
            break;
        // The range is tested even when nothing is built, so checking and building accept the same
        // texts: 1e999 fails in both.
        default: ok = number() && (out ? numberValue(start, m_p, *out) : inRange(start, m_p)); break;
        }
        if (ok && onPath) {
            for (size_t i = 0; i < m_pathCount; ++i) {
                // The depth equals the number of keys passed so far. For the path {"a", "b"} the
                // range is noted at depth 2, when the value of "b" has ended.
                if ((onPath & (1ul << i)) && m_paths[i].size() == static_cast<size_t>(depth)) m_found[i] = {start, m_p};
            }
        }
        return ok;
    }

    bool object(int depth, unsigned long onPath, Json::Value* out) {
        // Bounds the recursion, so deeply nested text fails here before it can use up the stack.
        // Arrays count towards the same depth.
        if (depth > JsonField::kStackLimit) return false;
        if (out) *out = Json::Value(Json::objectValue);
        ++m_p;  // {
        skipSpace();
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
            return true;
        }
        // Away from the watched paths, and with nothing to build, keys are checked but not copied.
        const bool keyMatters = onPath != 0 || out != nullptr;
        std::string key;
        for (;;) {
            skipSpace();
            if (m_p >= m_end || *m_p != '"') return false;
            key.clear();
            if (!string(keyMatters ? &key : nullptr)) return false;
            skipSpace();
            if (m_p >= m_end || *m_p != ':') return false;
            ++m_p;
            skipSpace();
            unsigned long next = 0;
            for (size_t i = 0; keyMatters && i < m_pathCount; ++i) {
                const JsonField::Path& path = m_paths[i];
                // A path goes on only if its earlier keys led to this object and it still has a
                // key for this depth; depth 1 compares its first key.
                if (!(onPath & (1ul << i)) || path.size() < static_cast<size_t>(depth)) continue;
                if (key != path.begin()[depth - 1]) continue;
                next |= 1ul << i;
                // This clears deeper finds too: for {"a":{"b":1},"a":{}} the path a, b ends up
                // absent, just as it would be in the built value.
                m_found[i] = {nullptr, nullptr};  // a later duplicate replaces the earlier
            }
            Json::Value* slot = nullptr;
            if (out) {
                // A later duplicate replaces the earlier value whole.
                slot = &(*out)[key];
                *slot = Json::Value();
            }
            if (!value(depth, next, slot)) return false;
            skipSpace();
            if (m_p >= m_end) return false;
            if (*m_p == '}') {
                ++m_p;
                return true;
            }
            // After a comma the loop asks for another key, so {"a":1,} is refused.
            if (*m_p != ',') return false;
            ++m_p;
        }
    }

    bool array(int depth, Json::Value* out) {
        if (depth > JsonField::kStackLimit) return false;
        if (out) *out = Json::Value(Json::arrayValue);
        ++m_p;  // [
        skipSpace();
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
            return true;
        }
        for (;;) {
            skipSpace();
            // An empty element is appended first and then filled in place by value().
            Json::Value* slot = out ? &out->append(Json::Value()) : nullptr;
            // Paths consist of keys alone, so none leads through an array and the mask is 0 from
            // here on.
            if (!value(depth, 0, slot)) return false;
            skipSpace();
            if (m_p >= m_end) return false;
            if (*m_p == ']') {
                ++m_p;
                return true;
            }
            if (*m_p != ',') return false;
            ++m_p;
        }
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Writes one character as one to four UTF-8 bytes: 0x20AC lies below 0x10000 and becomes E2 82
    // AC.
    static void appendUtf8(std::string& out, unsigned long code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    // Four hex digits after "\u".
    bool hex4(unsigned long& code) {
        if (m_end - m_p < 4) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(m_p[i]);
            if (digit < 0) return false;
            code = code * 16 + static_cast<unsigned long>(digit);
        }
        // Moves on only once all four digits are good.
        m_p += 4;
        return true;
    }

    // A string; its text goes to `out` when given (keys on the watched path).
    bool string(std::string* out) {
        ++m_p;  // "
        for (;;) {
            // Plain characters are copied as a run. The cast to unsigned char matters where char
            // is signed: bytes from 0x80 up would otherwise compare as below 0x20 and end the
            // string.
            const char* run = m_p;
            while (m_p < m_end && *m_p != '"' && *m_p != '\\' && static_cast<unsigned char>(*m_p) >= 0x20) ++m_p;
            if (out) out->append(run, m_p);
            if (m_p >= m_end) return false;
            const char c = *m_p++;
            if (c == '"') return true;
            if (c != '\\') return false;  // a raw control character
            if (m_p >= m_end) return false;
            const char e = *m_p++;
            char plain = 0;
            switch (e) {
            case '"': plain = '"'; break;
            case '\\': plain = '\\'; break;
            case '/': plain = '/'; break;
            case 'b': plain = '\b'; break;
            case 'f': plain = '\f'; break;
            case 'n': plain = '\n'; break;
            case 'r': plain = '\r'; break;
            case 't': plain = '\t'; break;
            case 'u': {
                unsigned long code = 0;
                if (!hex4(code)) return false;
                // Without `out` the halves of a pair just pass as two escapes; the verdict on the
                // text is the same.
                if (out) {
                    // A surrogate pair makes one character; a lone half is
                    // kept as it is written (the grammar allows it).
                    if (code >= 0xD800 && code <= 0xDBFF && m_end - m_p >= 6 && m_p[0] == '\\' && m_p[1] == 'u') {
                        const char* back = m_p;
                        m_p += 2;
                        unsigned long low = 0;
                        if (hex4(low) && low >= 0xDC00 && low <= 0xDFFF) {
                            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        } else {
                            // What follows is no low half, so it is read again as an escape of its
                            // own.
                            m_p = back;
                        }
                    }
                    appendUtf8(*out, code);
                }
                // The character is already appended; going on to the push_back below would add a
                // zero byte.
                continue;
            }
            default: return false;
            }
            if (out) out->push_back(plain);
        }
    }

    bool digits() {
        const char* start = m_p;
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
        // At least one digit is required, which refuses "1." and "1e".
        return m_p > start;
    }

    // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
    bool number() {
        if (*m_p == '-') ++m_p;
        if (m_p >= m_end) return false;
        if (*m_p == '0') {
            // Takes no digit after a leading 0. In "01" the number ends here, and the caller fails
            // on the '1'.
            ++m_p;
        } else if (*m_p >= '1' && *m_p <= '9') {
            digits();
        } else {
            return false;
        }
        if (m_p < m_end && *m_p == '.') {
            ++m_p;
            if (!digits()) return false;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
            if (!digits()) return false;
        }
        return true;
    }

    // The number of [begin, end), already checked by number(): an integer
    // that fits 64 bits as a signed (or, above that, unsigned) integer,
    // anything else as a real; a real beyond the double range is refused.
    static bool numberOf(const char* begin, const char* end, Number& out) {
        bool integral = true;
        for (const char* c = begin; c < end; ++c) {
            if (*c == '.' || *c == 'e' || *c == 'E') {
                integral = false;
                break;
            }
        }
        if (integral) {
            const bool negative = *begin == '-';
            unsigned long long magnitude = 0;
            bool fits = true;
            for (const char* c = negative ? begin + 1 : begin; c < end; ++c) {
                const unsigned digit = static_cast<unsigned>(*c - '0');
                // Tests before multiplying, since the product could wrap. With 1844674407370955161
                // read so far, a last digit 5 still fits 64 bits and a 6 does not.
                if (magnitude > (ULLONG_MAX - digit) / 10) {
                    fits = false;
                    break;
                }
                magnitude = magnitude * 10 + digit;
            }
            // The negative side reaches one further than the positive: 9223372036854775808 is
            // allowed after a minus sign.
            if (fits && negative && magnitude <= static_cast<unsigned long long>(LLONG_MAX) + 1) {
                out.kind = Number::Integer;
                // Taking 1 off before the cast and again after negating keeps the lowest value,
                // -9223372036854775808, from overflowing on the way. "-0" becomes the integer 0.
                out.integer = magnitude == 0 ? 0 : -static_cast<long long>(magnitude - 1) - 1;
                return true;
            }
            if (fits && !negative) {
                if (magnitude <= static_cast<unsigned long long>(LLONG_MAX)) {
                    out.kind = Number::Integer;
                    out.integer = static_cast<long long>(magnitude);
                } else {
                    out.kind = Number::Unsigned;
                    out.natural = magnitude;
                }
                return true;
            }
        }
        // Integers too large for 64 bits arrive here as well and become reals, with the rounding
        // that brings.
        double real = 0;
        const std::from_chars_result result = std::from_chars(begin, end, real);
        if (result.ec == std::errc::result_out_of_range) {
            // Too small to tell from 0 is 0; too large is not a number.
            const char* e = begin;
            while (e < end && *e != 'e' && *e != 'E') ++e;
            // from_chars reports too large and too small alike, so the exponent's sign decides:
            // 1e-400 becomes 0, while 1e400 is refused, as is an out-of-range number without an
            // exponent.
            if (e + 1 >= end || e[1] != '-') return false;
            real = *begin == '-' ? -0.0 : 0.0;
        } else if (result.ec != std::errc() || result.ptr != end) {
            return false;
        }
        out.kind = Number::Real;
        out.real = real;
        return true;
    }

    static bool numberValue(const char* begin, const char* end, Json::Value& out) {
        Number number;
        if (!numberOf(begin, end, number)) return false;
        switch (number.kind) {
        case Number::Integer: out = Json::Value(static_cast<Json::Int64>(number.integer)); break;
        case Number::Unsigned: out = Json::Value(static_cast<Json::UInt64>(number.natural)); break;
        case Number::Real: out = Json::Value(number.real); break;
        }
        return true;
    }

    // Whether numberValue() would take the number: only a real written with
    // an exponent or very many digits can leave the double range.
    static bool inRange(const char* begin, const char* end) {
        // The largest double has 309 digits before the point, so a shorter number without an
        // exponent cannot exceed it and needs no conversion.
        if (end - begin < 300 && !std::memchr(begin, 'e', static_cast<size_t>(end - begin)) &&
            !std::memchr(begin, 'E', static_cast<size_t>(end - begin)))
            return true;
        Json::Value ignored;
        return numberValue(begin, end, ignored);
    }

    bool literal(const char* word, size_t length) {
        // The length is compared first, so memcmp does not read past the end.
        if (static_cast<size_t>(m_end - m_p) < length || std::memcmp(m_p, word, length) != 0) return false;
        m_p += length;
        return true;
    }

    const char* m_p;
    const char* m_end;
    // Reused from one string value to the next; each is turned into a Json::Value before another
    // starts.
    std::string m_text;  // the string being built
    const JsonField::Path* m_paths = nullptr;
    size_t m_pathCount = 0;
    std::pair<const char*, const char*> m_found[kMaxPaths] = {};
};

namespace {

// Integers are told apart by the stored type: jsoncpp also calls an integral
// real such as 3.0 "Int64", which the wire records must not take.
bool isJsonInteger(const Json::Value& value) {
    const Json::ValueType type = value.type();
    return type == Json::intValue || type == Json::uintValue;
}

}  // namespace

bool JsonField::read(const Json::Value& value, long long& out) {
    // isInt64 also turns away unsigned values above LLONG_MAX.
    if (!isJsonInteger(value) || !value.isInt64()) return false;
    out = value.asInt64();
    return true;
}

bool JsonField::read(const Json::Value& value, int& out) {
    if (!isJsonInteger(value) || !value.isInt64()) return false;
    const long long wide = value.asInt64();
    // 2147483648, for example, is a valid long long but is refused for an int.
    if (wide < INT_MIN || wide > INT_MAX) return false;
    out = static_cast<int>(wide);
    return true;
}

// Integers are accepted too, as a whole number may be written without a point; beyond 2^53 they
// can lose their last digits.
bool JsonField::read(const Json::Value& value, double& out) {
    switch (value.type()) {
    case Json::intValue: out = static_cast<double>(value.asInt64()); return true;
    case Json::uintValue: out = static_cast<double>(value.asUInt64()); return true;
    case Json::realValue: out = value.asDouble(); return true;
    default: return false;
    }
}

bool JsonField::read(const Json::Value& value, bool& out) {
    if (value.type() != Json::booleanValue) return false;
    out = value.asBool();
    return true;
}

bool JsonField::read(const Json::Value& value, std::string& out) {
    if (value.type() != Json::stringValue) return false;
    out = value.asString();
    return true;
}

// Json::Int64 need not be the same type as long long; the cast settles which constructor is taken.
Json::Value JsonField::write(long long value) { return Json::Value(static_cast<Json::Int64>(value)); }

Json::Value JsonField::write(int value) { return Json::Value(value); }

Json::Value JsonField::write(double value) { return Json::Value(value); }

Json::Value JsonField::write(bool value) { return Json::Value(value); }

Json::Value JsonField::write(const std::string& value) { return Json::Value(value); }

const Json::Value* JsonField::member(const Json::Value& object, const char* key) {
    if (!object.isObject() || key == nullptr) return nullptr;
    // Points into `object`, without a copy, so it holds only while that value lives unchanged;
    // null when the key is absent.
    return object.find(key, key + std::char_traits<char>::length(key));
}

bool JsonField::isValid(const char* begin, const char* end) {
    if (begin == nullptr || end == nullptr || end < begin) return false;
    return Scanner(begin, end).document();
}

bool JsonField::parse(const char* begin, const char* end, Json::Value& out) {
    if (begin == nullptr || end == nullptr || end < begin) return false;
    // Built apart and swapped in at the end, so a failed parse leaves `out` as it was.
    Json::Value root;
    if (!Scanner(begin, end).document(&root)) return false;
    out.swap(root);
    return true;
}

bool JsonField::parseMembers(const char* begin, const char* end, std::initializer_list<Path> paths, Json::Value* out) {
    if (begin == nullptr || end == nullptr || end < begin || out == nullptr) return false;
    if (paths.size() > Scanner::kMaxPaths) return false;
    for (const Path& path : paths) {
        for (const char* key : path) {
            // The scanner compares each key as a C string, which a null pointer would break.
            if (key == nullptr) return false;
        }
    }
    Scanner scanner(begin, end);
    scanner.watch(paths.begin(), paths.size());
    // The first pass checks the whole text, so a fault outside the watched paths fails the call
    // too, before `out` is touched.
    if (!scanner.document()) return false;
    for (size_t i = 0; i < paths.size(); ++i) {
        // `out` needs room for one value per path. An absent path gives a null value, the same as
        // a written null.
        out[i] = Json::Value();
        if (scanner.foundBegin(i) && !parse(scanner.foundBegin(i), scanner.foundEnd(i), out[i])) return false;
    }
    return true;
}

bool JsonField::parseMember(const char* begin, const char* end, Path path, Json::Value& out) {
    return parseMembers(begin, end, {path}, &out);
}

std::string JsonField::styled(const Json::Value& value) {
    try {
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "   ";
        builder["emitUTF8"] = true;
        // 17 significant digits are enough for a double to read back unchanged.
        builder["precision"] = 17;
        return Json::writeString(builder, value);
    } catch (...) {
        return std::string();
    }
}

// A bad range leaves no scanner: peek() then answers '\0' and the reading steps return false.
JsonField::Cursor::Cursor(const char* begin, const char* end)
    : m_scanner(begin && end && begin <= end ? new Scanner(begin, end) : nullptr) {}

JsonField::Cursor::~Cursor() = default;

char JsonField::Cursor::peek() { return m_scanner ? m_scanner->peek() : '\0'; }
// Like open(), this uses the scanner unchecked, so a peek() that returned a character must come
// first.
void JsonField::Cursor::step() { m_scanner->step(); }
bool JsonField::Cursor::atEnd() { return m_scanner && m_scanner->atEnd(); }
// Steps over the bracket the caller has seen. The limit is the one object() and array() keep.
bool JsonField::Cursor::open(int depth) {
    if (depth > kStackLimit) return false;
    m_scanner->step();
    return true;
}
bool JsonField::Cursor::key(std::string& out) {
    // Takes the colon as well, so the cursor is left in front of the member's value.
    if (!m_scanner || !m_scanner->key(out) || m_scanner->peek() != ':') return false;
    m_scanner->step();
    return true;
}
bool JsonField::Cursor::skip(int depth) { return m_scanner && m_scanner->skip(depth); }
bool JsonField::Cursor::scalar(int depth, Json::Value& out) {
    const char c = peek();
    // Refuses an object or array without stepping into it, so the caller can still open or skip
    // it.
    if (c == '{' || c == '[') return false;
    return m_scanner && m_scanner->build(depth, out);
}

bool JsonField::Cursor::number(int depth, Number& out, bool& isNumber) {
    const char c = peek();
    isNumber = c == '-' || (c >= '0' && c <= '9');
    // A value of another kind is skipped, so on success the cursor stands behind it either way.
    // False means bad text; `isNumber` tells whether `out` was set.
    return isNumber ? m_scanner->readNumber(out) : skip(depth);
}

bool JsonField::take(const Number& number, long long& out) {
    // Same rule as read(): 3.0 is a real and is refused, and so is an unsigned value above
    // LLONG_MAX.
    if (number.kind != Number::Integer) return false;
    out = number.integer;
    return true;
}

bool JsonField::take(const Number& number, int& out) {
    if (number.kind != Number::Integer || number.integer < INT_MIN || number.integer > INT_MAX) return false;
    out = static_cast<int>(number.integer);
    return true;
}

bool JsonField::take(const Number& number, double& out) {
    switch (number.kind) {
    case Number::Integer: out = static_cast<double>(number.integer); break;
    case Number::Unsigned: out = static_cast<double>(number.natural); break;
    case Number::Real: out = number.real; break;
    }
    return true;
}

bool JsonField::pullScalar(Cursor& cursor, int depth, Json::Value& out, bool& isScalar) {
    const char c = cursor.peek();
    isScalar = c != '{' && c != '[';
    // An object or array is checked and passed over, leaving `out` untouched, so reading can go on
    // with the next member.
    return isScalar ? cursor.scalar(depth, out) : cursor.skip(depth);
}

void JsonField::printParseError() {
    std::fputs("parse err!\n", stdout);
    // Flushed at once, so the line does not wait in the buffer when stdout is not a terminal.
    std::fflush(stdout);
}
