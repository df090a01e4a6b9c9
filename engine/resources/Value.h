#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

// A loosely typed value as property lists and tile maps carry it: nothing, a
// flag, a number, a text, raw bytes, a list or a dictionary. The as...()
// readers convert where a sensible conversion exists ("12" reads as 12,
// "true" as a true flag), since many data files store numbers as text.
class Value {
public:
    enum class Type { Null, Bool, Integer, Double, String, Data, Vector, Map };

    Value() = default;
    explicit Value(bool v);
    explicit Value(int v);
    explicit Value(int64_t v);
    explicit Value(double v);
    explicit Value(float v);
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(std::vector<uint8_t> bytes);
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    static const Value& null();

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNumber() const { return m_type == Type::Integer || m_type == Type::Double; }

    // Numbers, flags and number texts; 0 (false) for anything else.
    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    double asDouble() const;
    float asFloat() const;
    // Texts as they are; numbers and flags written out; empty otherwise.
    std::string asString() const;

    // The stored container, or an empty one when the value is of another type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    const std::vector<uint8_t>& asData() const;
    ValueVector& asValueVector();  // turns the value into an empty list first when it is not one
    ValueMap& asValueMap();        // the same for a dictionary

    // Dictionary entry, or the null value when this is no dictionary or lacks the key.
    const Value& operator[](const std::string& key) const;
    // List entry, or the null value past the end.
    const Value& operator[](size_t index) const;
    // Entry count of a list or dictionary, 0 otherwise.
    size_t size() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    void clear();
    void copyFrom(const Value& other);

    Type m_type = Type::Null;
    bool m_bool = false;
    int64_t m_int = 0;
    double m_double = 0.0;
    // Texts, bytes and containers live on the heap so a Value stays small.
    std::unique_ptr<std::string> m_string;
    std::unique_ptr<std::vector<uint8_t>> m_data;
    std::unique_ptr<ValueVector> m_vector;
    std::unique_ptr<ValueMap> m_map;
};

// Dictionary entry or the null value.
const Value& valueForKey(const ValueMap& map, const std::string& key);

}  // namespace engine
