/*
 * Implements a tagged value: m_type says which field counts, and a String, Data, Vector or Map
 * type implies that the matching heap pointer is set, so the readers dereference it untested.
 * Constructors, copies and moves all keep that pairing, and a moved-from value drops back to Null.
 * Reads on a const value never change it and fall back to a zero, an empty text or a shared empty
 * object. The non-const asValueVector() and asValueMap() instead replace the content when the type
 * differs.
 */
#include "engine/resources/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

// The const readers return these by reference on a type mismatch, so they must be objects that
// outlive the call, not temporaries.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
const std::vector<uint8_t> kEmptyData;

// Casting NaN or an out-of-range double to an integer is undefined, so those cases are settled
// first. The limits lie a little inside the real range (about 9.223e18), so 9.21e18 already gives
// the maximum.
int64_t clampToInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

int clampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Takes the fewest digits, from 6 up, that read back as the same double: 0.1 stops at 6 digits,
// while 1.0/3 needs 16. Seventeen digits suffice for a finite double; NaN equals nothing, so it
// runs the loop out and keeps the last text.
std::string formatDouble(double v) {
    char buffer[40];
    for (int precision = 6; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, v);
        if (std::strtod(buffer, nullptr) == v) break;
    }
    return buffer;
}

}  // namespace

Value::Value(bool v) : m_type(Type::Bool), m_bool(v) {}
Value::Value(int v) : m_type(Type::Integer), m_int(v) {}
Value::Value(int64_t v) : m_type(Type::Integer), m_int(v) {}
Value::Value(double v) : m_type(Type::Double), m_double(v) {}
// Widening is exact, so the float's rounding becomes visible: 0.1f prints as 0.10000000149011612.
Value::Value(float v) : m_type(Type::Double), m_double(v) {}
// A null pointer makes an empty text, not a Null value.
Value::Value(const char* v) : m_type(Type::String), m_string(new std::string(v ? v : "")) {}
Value::Value(std::string v) : m_type(Type::String), m_string(new std::string(std::move(v))) {}
Value::Value(std::vector<uint8_t> bytes) : m_type(Type::Data), m_data(new std::vector<uint8_t>(std::move(bytes))) {}
Value::Value(ValueVector v) : m_type(Type::Vector), m_vector(new ValueVector(std::move(v))) {}
Value::Value(ValueMap v) : m_type(Type::Map), m_map(new ValueMap(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : m_type(other.m_type),
      m_bool(other.m_bool),
      m_int(other.m_int),
      m_double(other.m_double),
      m_string(std::move(other.m_string)),
      m_data(std::move(other.m_data)),
      m_vector(std::move(other.m_vector)),
      m_map(std::move(other.m_map)) {
    // The pointers are empty now; keeping the old type would make the next read dereference null.
    other.m_type = Type::Null;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copying first keeps this value intact if an allocation throws, and lets a value be
        // assigned from one of its own entries, since the old container lives until the copy is
        // done.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        m_type = other.m_type;
        m_bool = other.m_bool;
        m_int = other.m_int;
        m_double = other.m_double;
        m_string = std::move(other.m_string);
        m_data = std::move(other.m_data);
        m_vector = std::move(other.m_vector);
        m_map = std::move(other.m_map);
        other.m_type = Type::Null;
    }
    return *this;
}

Value::~Value() = default;

const Value& Value::null() {
    static const Value kNull;
    return kNull;
}

void Value::clear() {
    m_type = Type::Null;
    m_bool = false;
    m_int = 0;
    m_double = 0.0;
    m_string.reset();
    m_data.reset();
    m_vector.reset();
    m_map.reset();
}

// Deep copy; nested lists and dictionaries recurse through the copy constructor. It expects a
// fresh object, because pointers that other lacks are not reset here.
void Value::copyFrom(const Value& other) {
    m_type = other.m_type;
    m_bool = other.m_bool;
    m_int = other.m_int;
    m_double = other.m_double;
    if (other.m_string) m_string.reset(new std::string(*other.m_string));
    if (other.m_data) m_data.reset(new std::vector<uint8_t>(*other.m_data));
    if (other.m_vector) m_vector.reset(new ValueVector(*other.m_vector));
    if (other.m_map) m_map.reset(new ValueMap(*other.m_map));
}

bool Value::asBool() const {
    switch (m_type) {
    case Type::Bool: return m_bool;
    case Type::Integer: return m_int != 0;
    case Type::Double: return m_double != 0.0;
    // Only these three texts are false, so "0.0" and "no" read as true.
    case Type::String: return !m_string->empty() && *m_string != "0" && *m_string != "false";
    default: return false;
    }
}

int64_t Value::asInt64() const {
    switch (m_type) {
    case Type::Bool: return m_bool ? 1 : 0;
    case Type::Integer: return m_int;
    case Type::Double: return clampToInt64(m_double);
    case Type::String: {
        // Leading integer part, as atoi reads it; "true" counts as 1.
        if (*m_string == "true") return 1;
        // Text without leading digits gives 0, "3.9" gives 3, and a number too large stops at the
        // int64_t limit.
        return std::strtoll(m_string->c_str(), nullptr, 10);
    }
    default: return 0;
    }
}

// Narrows in two steps, so a double of 1e12 passes the first clamp and ends as 2147483647.
int Value::asInt() const { return clampToInt(asInt64()); }

double Value::asDouble() const {
    switch (m_type) {
    case Type::Bool: return m_bool ? 1.0 : 0.0;
    case Type::Integer: return static_cast<double>(m_int);
    case Type::Double: return m_double;
    case Type::String: {
        if (*m_string == "true") return 1.0;
        return std::strtod(m_string->c_str(), nullptr);
    }
    default: return 0.0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

std::string Value::asString() const {
    switch (m_type) {
    case Type::Bool: return m_bool ? "true" : "false";
    case Type::Integer: return std::to_string(m_int);
    case Type::Double: return formatDouble(m_double);
    case Type::String: return *m_string;
    default: return std::string();
    }
}

const ValueVector& Value::asValueVector() const { return m_type == Type::Vector ? *m_vector : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return m_type == Type::Map ? *m_map : kEmptyMap; }
const std::vector<uint8_t>& Value::asData() const { return m_type == Type::Data ? *m_data : kEmptyData; }

// Overload choice follows constness, not intent: on a non-const Integer 5, merely reading through
// this call discards the 5.
ValueVector& Value::asValueVector() {
    if (m_type != Type::Vector) {
        clear();
        m_type = Type::Vector;
        m_vector.reset(new ValueVector());
    }
    return *m_vector;
}

ValueMap& Value::asValueMap() {
    if (m_type != Type::Map) {
        clear();
        m_type = Type::Map;
        m_map.reset(new ValueMap());
    }
    return *m_map;
}

// Unlike std::map's own operator, a lookup inserts nothing.
const Value& Value::operator[](const std::string& key) const {
    if (m_type != Type::Map) return null();
    return valueForKey(*m_map, key);
}

const Value& Value::operator[](size_t index) const {
    // A negative index converted to size_t becomes huge and so yields the null value too.
    if (m_type != Type::Vector || index >= m_vector->size()) return null();
    return (*m_vector)[index];
}

size_t Value::size() const {
    if (m_type == Type::Vector) return m_vector->size();
    if (m_type == Type::Map) return m_map->size();
    return 0;
}

bool Value::operator==(const Value& other) const {
    // No conversion takes place here: Integer 1 and Double 1.0 differ, although asInt() agrees on
    // them.
    if (m_type != other.m_type) return false;
    switch (m_type) {
    case Type::Null: return true;
    case Type::Bool: return m_bool == other.m_bool;
    case Type::Integer: return m_int == other.m_int;
    case Type::Double: return m_double == other.m_double;
    case Type::String: return *m_string == *other.m_string;
    case Type::Data: return *m_data == *other.m_data;
    case Type::Vector: return *m_vector == *other.m_vector;
    case Type::Map: return *m_map == *other.m_map;
    }
    return false;
}

// The result refers into the map, so it is good only while that entry exists.
const Value& valueForKey(const ValueMap& map, const std::string& key) {
    auto found = map.find(key);
    return found == map.end() ? Value::null() : found->second;
}

}  // namespace engine
