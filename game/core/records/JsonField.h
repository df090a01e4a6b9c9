#pragma once

#include <json/json.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <type_traits>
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
// decodeMember() reads a record straight from the text through the same
// member table, with the same rules and without a Json::Value: a value tree
// costs an allocation and a map insert per member, too much for the big
// replies (the battle set-up) on the main thread.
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

    // The typed reading: decodes the member at `path` of strict JSON text
    // ({} for the root) straight into `record`, with the rules of decode()
    // and without building a Json::Value of it. The text is checked whole in
    // one pass; text that is not valid leaves `record` unchanged and gives
    // false. Gives the same record as parseMember() followed by decode().
    template <class Record>
    static bool decodeMember(const char* begin, const char* end, Path path, Record& record);
    // Indented text of `value`, UTF-8 kept as is, reals with full precision.
    static std::string styled(const Json::Value& value);

private:
    static void printParseError();

    // --- the typed reading (decodeMember)
    class Scanner;  // JsonField.cpp
    // A number as the value build types it.
    struct Number {
        enum Kind { Integer, Unsigned, Real } kind = Integer;  // Unsigned: above 2^63 - 1
        long long integer = 0;
        unsigned long long natural = 0;
        double real = 0;
    };
    // The steps of the strict scanner one at a time; every step first skips
    // white space.
    class Cursor {
    public:
        Cursor(const char* begin, const char* end);
        ~Cursor();
        char peek();                               // the next character, '\0' at the end
        void step();                               // over the character peek() gave
        bool atEnd();                              // nothing but white space left
        bool open(int depth);                      // over '{' or '['; false beyond kStackLimit
        bool key(std::string& out);                // a key and its ':'
        bool skip(int depth);                      // any value, checked only
        bool scalar(int depth, Json::Value& out);  // a value that is no object or array
        // A number into `out` (`isNumber`), any other value checked only.
        bool number(int depth, Number& out, bool& isNumber);

    private:
        std::unique_ptr<Scanner> m_scanner;
    };

    // Each pull() reads the value at the cursor into `out` by the rules of
    // read(const Json::Value&, T&): `taken` when it had the member's type,
    // else the value is only checked. False only for text that is not JSON.
    // `original` is what `out` held before the object being read began (a
    // later duplicate key starts again from it).
    template <class T>
    static bool pull(Cursor& cursor, int depth, T& out, const T& original, bool& taken);
    template <class T>
    static bool pull(Cursor& cursor, int depth, std::vector<T>& out, const std::vector<T>& original, bool& taken,
                     size_t limit = static_cast<size_t>(-1));
    template <class Record>
    static bool pullObject(Cursor& cursor, int depth, Record& record, const Record& original);
    template <class Record>
    static bool pullPath(Cursor& cursor, int depth, const char* const* key, const char* const* last, Record& work,
                         const Record& original);
    static bool pullScalar(Cursor& cursor, int depth, Json::Value& out, bool& isScalar);
    // read() for a number member, without a Json::Value.
    static bool take(const Number& number, long long& out);
    static bool take(const Number& number, int& out);
    static bool take(const Number& number, double& out);

    // One key of an object against the record's member table.
    struct MemberPull {
        Cursor& cursor;
        int depth;
        const std::string& key;
        unsigned long long& seen;  // bit i: member i met in this object
        int index = 0;
        bool matched = false;
        bool ok = true;
        bool taken = false;

        template <class T>
        void operator()(const char* name, T& member, const T& original) {
            if (claim(name, member, original)) ok = pull(cursor, depth, member, original, taken);
        }
        template <class List, class Original>
        void operator()(const char* name, Limited<List> member, Limited<Original> original) {
            if (claim(name, member.list, original.list))
                ok = pull(cursor, depth, member.list, original.list, taken, member.limit);
        }

        template <class T>
        bool claim(const char* name, T& member, const T& original) {
            const unsigned long long bit = 1ull << index++;
            if (matched || key != name) return false;
            matched = true;
            if (seen & bit) member = original;  // the last duplicate counts
            seen |= bit;
            return true;
        }
    };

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
    if (!decodeMember(begin, end, {}, record)) {
        printParseError();
        return false;
    }
    return true;
}

template <class Record>
bool JsonField::decodeMember(const char* begin, const char* end, Path path, Record& record) {
    Cursor cursor(begin, end);
    Record work = record;
    if (!pullPath(cursor, 0, path.begin(), path.end(), work, record) || !cursor.atEnd()) return false;
    record = std::move(work);
    return true;
}

// Walks down the keys of `path`; every occurrence of a key on it starts the
// member again from the original, so the last duplicate counts.
template <class Record>
bool JsonField::pullPath(Cursor& cursor, int depth, const char* const* key, const char* const* last, Record& work,
                         const Record& original) {
    if (key == last) {
        bool taken = false;
        return pull(cursor, depth, work, original, taken);
    }
    if (cursor.peek() != '{') return cursor.skip(depth);
    if (!cursor.open(depth + 1)) return false;
    if (cursor.peek() == '}') {
        cursor.step();
        return true;
    }
    std::string name;
    for (;;) {
        if (!cursor.key(name)) return false;
        if (*key != nullptr && name == *key) {
            work = original;
            if (!pullPath(cursor, depth + 1, key + 1, last, work, original)) return false;
        } else if (!cursor.skip(depth + 1)) {
            return false;
        }
        const char next = cursor.peek();
        if (next != '}' && next != ',') return false;
        cursor.step();
        if (next == '}') return true;
    }
}

template <class Record>
bool JsonField::pullObject(Cursor& cursor, int depth, Record& record, const Record& original) {
    if (!cursor.open(depth)) return false;
    if (cursor.peek() == '}') {
        cursor.step();
        return true;
    }
    std::string key;
    unsigned long long seen = 0;
    for (;;) {
        if (!cursor.key(key)) return false;
        MemberPull member{cursor, depth, key, seen};
        Record::fields(member, record, original);
        if (!member.ok || (!member.matched && !cursor.skip(depth))) return false;
        const char next = cursor.peek();
        if (next != '}' && next != ',') return false;
        cursor.step();
        if (next == '}') return true;
    }
}

template <class T>
bool JsonField::pull(Cursor& cursor, int depth, T& out, const T& original, bool& taken) {
    taken = false;
    if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>) {
        if (cursor.peek() != '{') return cursor.skip(depth);
        taken = true;
        return pullObject(cursor, depth + 1, out, original);
    } else if constexpr (std::is_same_v<T, long long> || std::is_same_v<T, int> || std::is_same_v<T, double>) {
        (void)original;
        Number number;
        bool isNumber = false;
        if (!cursor.number(depth, number, isNumber)) return false;
        if (isNumber) taken = take(number, out);
        return true;
    } else {
        (void)original;
        Json::Value value;
        bool isScalar = false;
        if (!pullScalar(cursor, depth, value, isScalar)) return false;
        if (isScalar) taken = read(value, out);
        return true;
    }
}

template <class T>
bool JsonField::pull(Cursor& cursor, int depth, std::vector<T>& out, const std::vector<T>&, bool& taken, size_t limit) {
    taken = false;
    if (cursor.peek() != '[') return cursor.skip(depth);
    if (!cursor.open(depth + 1)) return false;
    std::vector<T> list;
    if (cursor.peek() != ']') {
        const T blank{};
        for (;;) {
            if (list.size() >= limit) {
                if (!cursor.skip(depth + 1)) return false;
            } else {
                T item{};
                bool itemTaken = false;
                if (!pull(cursor, depth + 1, item, blank, itemTaken)) return false;
                if (itemTaken) list.push_back(std::move(item));
            }
            const char next = cursor.peek();
            if (next == ']') break;
            if (next != ',') return false;
            cursor.step();
        }
    }
    cursor.step();  // ]
    out.swap(list);
    taken = true;
    return true;
}
