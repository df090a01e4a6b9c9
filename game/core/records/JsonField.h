#pragma once

#include <json/json.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Typed access to the members of a JSON object for the wire records.
//
// A record lists its members once, in a static member table:
//
//     template <class V, class... R>
//     static void fields(V&& visit, R&... r) {
//         visit("hp", r.hp...);
//         visit("name", r.name...);
//     }
//
// and decode, encode and comparison all walk that table.
//
// Nothing here throws. A member is taken only when its JSON value has the
// member's type; any other value (null, a missing key, another type, a number
// that does not fit) leaves the member as it was:
//   long long    a JSON integer (signed, or unsigned up to 2^63 - 1);
//                a real such as 3.0 is not an integer
//   int          a JSON integer within -2^31 .. 2^31 - 1; wider values are
//                left alone rather than cut to 32 bits
//   double       a real or an integer
//   bool         true or false only (not 0 / 1)
//   std::string  a string only
//   record       an object, decoded into the existing record
//   std::vector  an array; the list is rebuilt from the elements that read
//                into a fresh element (constructor values first), the others
//                are skipped, and the new list replaces the old one
//
// A list member that the game can only use so far is listed with its
// limit, visit("wave", JsonField::limited(r.wave, 99)...): decoding stops
// once the list holds that many elements, the rest of the array is not read.
class JsonField {
public:
    // Nesting depth accepted by parse().
    static constexpr int kStackLimit = 256;

    // A list member with the most elements it decodes.
    template <class List>
    struct Limited {
        List& list;
        size_t limit;
    };
    template <class List>
    static Limited<List> limited(List& list, size_t limit) {
        return Limited<List>{list, limit};
    }

    static bool read(const Json::Value& value, long long& out);
    static bool read(const Json::Value& value, int& out);
    static bool read(const Json::Value& value, double& out);
    static bool read(const Json::Value& value, bool& out);
    static bool read(const Json::Value& value, std::string& out);
    template <class Record>
    static bool read(const Json::Value& value, Record& out);
    template <class T>
    static bool read(const Json::Value& value, std::vector<T>& out, size_t limit = static_cast<size_t>(-1));

    static Json::Value write(long long value);
    static Json::Value write(int value);
    static Json::Value write(double value);
    static Json::Value write(bool value);
    static Json::Value write(const std::string& value);
    template <class Record>
    static Json::Value write(const Record& record);
    template <class T>
    static Json::Value write(const std::vector<T>& list);

    // The member `key` of `object`, or null when `object` is not an object
    // or has no such key.
    static const Json::Value* member(const Json::Value& object, const char* key);

    // Record-wide operations through the record's member table. decode() on
    // anything but an object changes nothing.
    template <class Record>
    static void decode(const Json::Value& object, Record& record);
    template <class Record>
    static Json::Value encode(const Record& record);
    template <class Record>
    static bool equal(const Record& a, const Record& b);

    // Parses [begin, end) and decodes it into `record`. Text that does not
    // parse (null included) prints "parse err!" to the standard output,
    // leaves `record` unchanged and returns false.
    template <class Record>
    static bool decodeText(const char* begin, const char* end, Record& record);

    // Strict JSON text: one value with nothing but white space around it,
    // no comments, no trailing commas, numbers and strings exactly as the
    // grammar has them (no leading zeros, no raw control characters in
    // strings), reals within the double range, nesting at most kStackLimit
    // deep. One pass, no allocation.
    static bool isValid(const char* begin, const char* end);
    // Parses strict JSON text (isValid) in one pass; false on any error. Of
    // duplicate keys the last one counts; an integer that fits 64 bits is a
    // signed (above 2^63 - 1 an unsigned) integer, any other number a real,
    // and a real beyond the double range is refused.
    static bool parse(const char* begin, const char* end, Json::Value& out);
    // Keys from the root of a JSON text down to one of its members.
    using Path = std::initializer_list<const char*>;
    // Parses only the member at `path` of strict JSON text: the text is
    // checked whole in one pass, but no other member is built. False when
    // the text is not valid; `out` is null when there is no such member (of
    // duplicate keys the last one counts, as in parse()).
    static bool parseMember(const char* begin, const char* end, Path path, Json::Value& out);
    // The same for up to 32 paths at once, into out[0 .. paths.size() - 1].
    static bool parseMembers(const char* begin, const char* end, std::initializer_list<Path> paths, Json::Value* out);
    // Indented text of `value`, UTF-8 kept as is, reals with full precision.
    static std::string styled(const Json::Value& value);

private:
    static void printParseError();

    struct Decoder {
        const Json::Value& object;
        template <class T>
        void operator()(const char* key, T& member) const {
            if (const Json::Value* value = JsonField::member(object, key)) JsonField::read(*value, member);
        }
        template <class List>
        void operator()(const char* key, Limited<List> member) const {
            if (const Json::Value* value = JsonField::member(object, key))
                JsonField::read(*value, member.list, member.limit);
        }
    };

    struct Encoder {
        Json::Value& object;
        template <class T>
        void operator()(const char* key, const T& member) const {
            object[key] = JsonField::write(member);
        }
        template <class List>
        void operator()(const char* key, Limited<List> member) const {
            object[key] = JsonField::write(member.list);
        }
    };

    struct Comparer {
        bool same = true;
        template <class T>
        void operator()(const char*, const T& a, const T& b) {
            if (same && !(a == b)) same = false;
        }
        template <class List>
        void operator()(const char*, Limited<List> a, Limited<List> b) {
            if (same && !(a.list == b.list)) same = false;
        }
    };
};

template <class Record>
bool JsonField::read(const Json::Value& value, Record& out) {
    if (!value.isObject()) return false;
    Record::fields(Decoder{value}, out);
    return true;
}

template <class T>
bool JsonField::read(const Json::Value& value, std::vector<T>& out, size_t limit) {
    if (!value.isArray()) return false;
    std::vector<T> list;
    list.reserve(std::min<size_t>(value.size(), limit));
    for (const Json::Value& element : value) {
        if (list.size() >= limit) break;
        T item{};
        if (read(element, item)) list.push_back(std::move(item));
    }
    out.swap(list);
    return true;
}

template <class Record>
Json::Value JsonField::write(const Record& record) {
    return encode(record);
}

template <class T>
Json::Value JsonField::write(const std::vector<T>& list) {
    Json::Value array(Json::arrayValue);
    for (const T& item : list) array.append(write(item));
    return array;
}

template <class Record>
void JsonField::decode(const Json::Value& object, Record& record) {
    read(object, record);
}

template <class Record>
Json::Value JsonField::encode(const Record& record) {
    Json::Value object(Json::objectValue);
    Record::fields(Encoder{object}, record);
    return object;
}

template <class Record>
bool JsonField::equal(const Record& a, const Record& b) {
    Comparer comparer;
    Record::fields(comparer, a, b);
    return comparer.same;
}

template <class Record>
bool JsonField::decodeText(const char* begin, const char* end, Record& record) {
    Json::Value root;
    if (!parse(begin, end, root)) {
        printParseError();
        return false;
    }
    decode(root, record);
    return true;
}
