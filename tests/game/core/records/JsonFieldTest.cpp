/*
 * Checks how JsonField turns JSON text into C++ records and back, using small records whose
 * fields() template names their members. Most tests parse text to a Json::Value, decode it into a
 * Sample and compare the members with kDefaults or a table of expected values. The later ones
 * cover the round trip through styled text, refused input, the nesting limit, and decodeMember,
 * which reads a record from the text and has to agree with parse plus decode. Decoding writes into
 * an existing record, so what a member held before the call is part of each expectation.
 */
#include <gtest/gtest.h>

#include "game/core/records/JsonField.h"
#include "tests/support/LogCapture.h"

#include <climits>
#include <string>
#include <vector>

namespace {

// A record with one member of every kind the helper knows.
struct Sample {
    struct Item {
        long long x = 7;
        // The pack lets one member list serve several records at once: fields(visit, a, b) calls
        // visit("x", a.x, b.x), and with no record visit gets just the key. A member left out here
        // is invisible to whatever walks the record through fields().
        template <class V, class... R>
        static void fields(V&& visit, R&... r) {
            visit("x", r.x...);
        }
        // Comparing two std::vector<Item> with == needs this operator, as vector equality compares
        // element by element.
        bool operator==(const Item& o) const { return JsonField::equal(*this, o); }
    };

    // The starting values differ from what the type table below decodes, so a member that was left
    // alone can be told from one that was written.
    long long i64 = 11;
    int i32 = 12;
    double real = 13.5;
    std::string text = "keep";
    bool flag = true;
    std::vector<long long> ids{99};
    std::vector<Item> items{Item{}};
    Item one;

    template <class V, class... R>
    static void fields(V&& visit, R&... r) {
        visit("i64", r.i64...);
        visit("i32", r.i32...);
        visit("real", r.real...);
        visit("text", r.text...);
        visit("flag", r.flag...);
        visit("ids", r.ids...);
        visit("items", r.items...);
        visit("one", r.one...);
    }
};

// A failed parse is recorded with its text, yet the caller carries on with whatever root holds.
// ASSERT_TRUE is no option here, because it returns without a value and this function has to
// return one.
Json::Value parseOrDie(const std::string& text) {
    Json::Value root;
    EXPECT_TRUE(JsonField::parse(text.data(), text.data() + text.size(), root)) << text;
    return root;
}

// Decodes {"<every key>": <json>} into a default Sample; a null json means
// the keys are missing altogether.
Sample decodeEveryMemberAs(const char* json) {
    Sample s;
    std::string text = "{}";
    if (json) {
        text = "{";
        // The keys must match those in Sample::fields, or a new member would keep its default in
        // each row without being tested. With json "3" the text becomes {"i64":3,"i32":3,...}.
        for (const char* key : {"i64", "i32", "real", "text", "flag", "ids", "items", "one"}) {
            // A size above 1 means a member already follows the opening brace, so the first key
            // gets no comma before it.
            if (text.size() > 1) text += ",";
            text += std::string("\"") + key + "\":" + json;
        }
        text += "}";
    }
    JsonField::decode(parseOrDie(text), s);
    return s;
}

// One row: the JSON value given to all keys, then what each member must hold afterwards. The
// nested record `one` has no column; its own test covers it.
struct TypeCase {
    const char* json;
    long long i64;
    int i32;
    double real;
    const char* text;
    bool flag;
    std::vector<long long> ids;
    size_t items;  // length of the list of records afterwards
};

const Sample kDefaults;

TEST(JsonFieldTest, MemberTakesOnlyItsOwnJsonType) {
    // Short names for the defaults, so that a cell reading i64 or ids in the table means the
    // member was left alone.
    const long long i64 = kDefaults.i64;
    const int i32 = kDefaults.i32;
    const double real = kDefaults.real;
    const std::vector<long long> ids = kDefaults.ids;
    // A row shows how one value splits by type. For 3.0 the real becomes 3.0 while both integers
    // stay 11 and 12. For [{}, {"x": 1}] both lists accept the array: ids ends empty because no
    // element is an integer, and items ends with two records.
    const TypeCase cases[] = {
        {nullptr, i64, i32, real, "keep", true, ids, 1},  // missing keys
        {"null", i64, i32, real, "keep", true, ids, 1},
        {"3", 3, 3, 3.0, "keep", true, ids, 1},
        {"-3", -3, -3, -3.0, "keep", true, ids, 1},
        {"0", 0, 0, 0.0, "keep", true, ids, 1},
        {"3.0", i64, i32, 3.0, "keep", true, ids, 1},  // a real, not an integer
        {"3.5", i64, i32, 3.5, "keep", true, ids, 1},
        {"1e2", i64, i32, 100.0, "keep", true, ids, 1},
        {"\"3\"", i64, i32, real, "3", true, ids, 1},
        {"\"\"", i64, i32, real, "", true, ids, 1},
        {"false", i64, i32, real, "keep", false, ids, 1},
        {"{}", i64, i32, real, "keep", true, ids, 1},  // an object where a list is expected
        {"[]", i64, i32, real, "keep", true, {}, 0},
        {"[1,2]", i64, i32, real, "keep", true, {1, 2}, 0},
        {"[{}, {\"x\": 1}]", i64, i32, real, "keep", true, {}, 2},
        // Beyond 32 bits: fine for 64-bit members, left alone by 32-bit ones.
        {"2147483647", 2147483647LL, INT_MAX, 2147483647.0, "keep", true, ids, 1},
        {"-2147483648", -2147483648LL, INT_MIN, -2147483648.0, "keep", true, ids, 1},
        {"2147483648", 2147483648LL, i32, 2147483648.0, "keep", true, ids, 1},
        {"-2147483649", -2147483649LL, i32, -2147483649.0, "keep", true, ids, 1},
        {"1099511627776", 1099511627776LL, i32, 1099511627776.0, "keep", true, ids, 1},
        {"9223372036854775807", LLONG_MAX, i32, 9223372036854775807.0, "keep", true, ids, 1},
        {"-9223372036854775808", LLONG_MIN, i32, -9223372036854775808.0, "keep", true, ids, 1},
        // Unsigned beyond 2^63 - 1 fits no signed member; beyond 64 bits it is a real.
        {"9223372036854775808", i64, i32, 9223372036854775808.0, "keep", true, ids, 1},
        {"18446744073709551615", i64, i32, 18446744073709551615.0, "keep", true, ids, 1},
        {"-9223372036854775809", i64, i32, -9223372036854775809.0, "keep", true, ids, 1},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.json ? c.json : "(missing)");
        const Sample s = decodeEveryMemberAs(c.json);
        EXPECT_EQ(s.i64, c.i64);
        EXPECT_EQ(s.i32, c.i32);
        // Exact comparison works because the expected literal rounds to the same double as the
        // decoded integer: 9223372036854775807.0 is 2^63.
        EXPECT_EQ(s.real, c.real);
        EXPECT_EQ(s.text, c.text);
        EXPECT_EQ(s.flag, c.flag);
        EXPECT_EQ(s.ids, c.ids);
        EXPECT_EQ(s.items.size(), c.items);
    }
}

TEST(JsonFieldTest, ListsKeepOnlyElementsOfTheirType) {
    // Of the ids, 1 and 5 survive. The string, the real 3.0, null, the object and the array have
    // the wrong type, and 18446744073709551615 exceeds a signed 64-bit integer. Of the items, the
    // three objects survive, including the one whose x is a string.
    Sample s;
    JsonField::decode(parseOrDie(R"({"ids": [1, "2", 3.0, null, {}, [4], 5, 18446744073709551615],
                                     "items": [{"x": 1}, 2, "x", [], {"x": "no"}, {}]})"),
                      s);
    EXPECT_EQ(s.ids, (std::vector<long long>{1, 5}));
    // Must stop the test on failure, since the next lines index the list.
    ASSERT_EQ(s.items.size(), 3u);
    EXPECT_EQ(s.items[0].x, 1);
    EXPECT_EQ(s.items[1].x, 7);  // fresh element: constructor value
    EXPECT_EQ(s.items[2].x, 7);
}

TEST(JsonFieldTest, NestedRecordDecodesIntoTheExistingOneOnlyFromAnObject) {
    Sample s;
    // One record is used for the whole loop, so 42 has to outlast all six texts. The last two are
    // objects, but they carry no x and therefore change nothing.
    s.one.x = 42;
    for (const char* json : {"null", "5", "\"x\"", "[{\"x\": 1}]", "{}", "{\"y\": 1}"}) {
        JsonField::decode(parseOrDie(std::string("{\"one\":") + json + "}"), s);
        EXPECT_EQ(s.one.x, 42) << json;
    }
    // Shows that an object with x does reach the nested record; without this the loop would also
    // pass if "one" were never decoded.
    JsonField::decode(parseOrDie(R"({"one": {"x": -1}})"), s);
    EXPECT_EQ(s.one.x, -1);
}

TEST(JsonFieldTest, DecodingAnythingButAnObjectChangesNothing) {
    // The last text holds a matching record inside an array, which must not be entered.
    for (const char* json : {"null", "1", "2.5", "\"text\"", "true", "[]", "[{\"i64\": 1}]"}) {
        Sample s;
        JsonField::decode(parseOrDie(json), s);
        EXPECT_TRUE(JsonField::equal(s, kDefaults)) << json;
    }
}

TEST(JsonFieldTest, BuiltValuesFollowTheSameRules) {
    // Values made in code rather than parsed: small unsigned, bools, reals.
    Json::Value object(Json::objectValue);
    // The unsigned kinds are taken because 5 and 6 fit the signed members. The bool given to the
    // real and the number given to the string are not converted.
    object["i64"] = Json::Value(Json::UInt64(5));
    object["i32"] = Json::Value(Json::UInt(6));
    object["real"] = Json::Value(true);
    object["text"] = Json::Value(1);
    object["flag"] = Json::Value(1);
    Sample s;
    JsonField::decode(object, s);
    EXPECT_EQ(s.i64, 5);
    EXPECT_EQ(s.i32, 6);
    EXPECT_EQ(s.real, kDefaults.real);
    EXPECT_EQ(s.text, "keep");
    EXPECT_TRUE(s.flag);
}

TEST(JsonFieldTest, EncodeThenDecodeGivesAnEqualRecord) {
    Sample s;
    s.i64 = LLONG_MIN;
    s.i32 = INT_MIN;
    // 0.1 has no exact binary form, so the text must carry enough digits to read back as the same
    // double.
    s.real = 0.1;
    // Quotes, a backslash, control characters and the byte 0xff, which is not valid UTF-8, must
    // all come back byte for byte.
    s.text = "\"引号\" \\ \n\t\x01 \xff";
    s.flag = false;
    s.ids = {LLONG_MAX, 0, -1};
    s.items = {Sample::Item{1}, Sample::Item{2}};
    s.one.x = 3;
    const std::string text = JsonField::styled(JsonField::encode(s));
    Sample back;
    // Starts without items, so the two compared below can only come from the text.
    back.items.clear();
    ASSERT_TRUE(JsonField::decodeText(text.data(), text.data() + text.size(), back));
    EXPECT_TRUE(JsonField::equal(back, s)) << text;
    // Guards the check above against an equal() that says yes to any pair.
    EXPECT_FALSE(JsonField::equal(back, kDefaults));
}

TEST(JsonFieldTest, BadTextPrintsParseErrAndChangesNothing) {
    // The brackets balance here and in the next text, so depth alone makes these two fail.
    const std::string tooDeep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepInRecord = "{\"ids\":" + std::string(300, '[') + std::string(300, ']') + "}";
    const std::string cases[] = {"", "{", "not json", "{\"i64\" 1}", "{\"i64\": 1e+9999}", tooDeep, deepInRecord};
    for (const std::string& text : cases) {
        // Cut to 40 characters, as tooDeep is 200,000 characters long.
        SCOPED_TRACE(text.substr(0, 40));
        testsupport::LogCapture log;
        Sample s;
        // Capture has to start before the call that prints and end with GetCapturedStdout() before
        // the next pass starts another.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(JsonField::decodeText(text.data(), text.data() + text.size(), s));
        // The line goes to the standard output, not to the engine's log.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "parse err!\n");
        EXPECT_TRUE(log.lines().empty());
        EXPECT_TRUE(JsonField::equal(s, kDefaults));
    }
    Sample s;
    testing::internal::CaptureStdout();
    // A null range is a case of its own, since data() of the empty string above is not null.
    EXPECT_FALSE(JsonField::decodeText(nullptr, nullptr, s));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "parse err!\n");
}

TEST(JsonFieldTest, NestingUpToTheLimitStillParses) {
    // One level under the limit, with balanced brackets, so nothing but the depth is in question.
    const int depth = JsonField::kStackLimit - 1;
    const std::string text = std::string(depth, '[') + std::string(depth, ']');
    Json::Value root;
    EXPECT_TRUE(JsonField::parse(text.data(), text.data() + text.size(), root));
}

// A list that decodes at most two elements.
struct TwoIds {
    std::vector<long long> ids;
    template <class V, class... R>
    static void fields(V&& visit, R&... r) {
        // The expansion wraps the list of each record by itself: for two records visit gets
        // limited(a.ids, 2) and limited(b.ids, 2).
        visit("ids", JsonField::limited(r.ids, 2)...);
    }
};

// The typed reading (straight from the text) and the value tree with decode()
// give the same record, also into one that already holds values, with
// duplicate keys, wrong types and members the record does not know.
TEST(JsonFieldTest, TypedReadingGivesTheRecordOfTheValueTree) {
    // Values unlike the defaults, so a reading that reset the record first would show up as a
    // difference.
    Sample filled;
    filled.i64 = 1;
    filled.text = "before";
    filled.ids = {4, 5};
    filled.one.x = 3;
    // Sits inside the root object and the "skip" object, two levels, so the whole nests
    // kStackLimit - 3 + 2 = kStackLimit - 1 deep and still parses.
    const std::string deep =
        std::string(JsonField::kStackLimit - 3, '[') + std::string(JsonField::kStackLimit - 3, ']');
    const std::string cases[] = {
        R"({"i64":5,"i32":-6,"real":2,"text":"t\u00e9\ud83d\ude00","flag":false,"ids":[1,2],"items":[{"x":1},{}],"one":{"x":9}})",
        R"({"i64":5.0,"i32":4294967296,"real":"2","text":1,"flag":0,"ids":{},"items":3,"one":[]})",
        R"({"i64":9223372036854775807,"real":18446744073709551615,"i32":-2147483648,"ids":[9223372036854775808,-1,1.5,"2",[3],3]})",
        R"({"i64":7,"i64":"x"})",  // the last duplicate counts, even of the wrong type
        R"({"i64":"x","i64":8})",
        R"({"one":{"x":1},"one":{}})",  // a nested record starts again from its value before
        R"({"ids":[1],"ids":null})",    // a list too
        R"({"items":[{"x":1,"x":true}],"one":{"x":2,"x":3}})",
        R"({"\u0069\u0036\u0034":12,"i6\u00004":13,"I64":14})",  // escaped key; a NUL makes another key
        "{\"skip\":{\"a\":[1,{\"b\":[]}]," + std::string("\"d\":") + deep + "},\"i32\":3}",
        R"([{"i64":1}])",  // no object: nothing changes
        R"({"data":{"i64":21,"ids":[]},"i64":22})",
        R"({"data":{"i64":21},"data":{"i32":23}})",  // of duplicate paths the last counts
        R"({"data":{"i64":21},"data":5})",
        R"({"data":[],"other":{"data":{"i64":1}}})",
        " \t\r\n{ \"i64\" : 31 , \"ids\" : [ 1 , 2 ] } \n",
        "{}",
        // not JSON: both leave the record as it was
        R"({"i64":1,})",
        R"({"i64":01})",
        R"({"data":{"i64":1}} x)",
        R"({"ids":[1,2})",
        R"({"i64":1e400})",
        "{\"text\":\"a\tb\"}",
        "{\"data\":" + std::string(300, '[') + std::string(300, ']') + "}",
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        const char* begin = text.data();
        const char* end = begin + text.size();
        Json::Value root;
        const bool parsed = JsonField::parse(begin, end, root);
        // Each text is read at the root and at "data". For {"data":{"i64":21},"data":{"i32":23}}
        // at "data", i32 becomes 23 and i64 stays 1 from filled, because the first duplicate
        // leaves no trace.
        for (const JsonField::Path& path : {JsonField::Path{}, JsonField::Path{"data"}}) {
            Sample generic = filled;
            if (parsed) {
                const Json::Value* at = path.size() ? JsonField::member(root, "data") : &root;
                // With no such member the generic record stays as filled, and the typed reading
                // must then leave its own alone too.
                if (at) JsonField::decode(*at, generic);
            }
            Sample typed = filled;
            // The result tells whether the text is JSON, not whether the path was found: {} read
            // at "data" gives true and changes nothing.
            EXPECT_EQ(JsonField::decodeMember(begin, end, path, typed), parsed);
            EXPECT_TRUE(JsonField::equal(typed, generic)) << "path size " << path.size();
        }
    }
    // A list at its limit: the rest of the array is only checked.
    const std::string limited = R"({"ids":[1,"a",2,3,{"x":[]}]})";
    TwoIds typed;
    // The string "a" does not use up a place in the limit, so 1 and 2 are kept and 3 is left out.
    EXPECT_TRUE(JsonField::decodeMember(limited.data(), limited.data() + limited.size(), {}, typed));
    EXPECT_EQ(typed.ids, (std::vector<long long>{1, 2}));
    const std::string badAfterLimit = R"({"ids":[1,2,3,01]})";
    // The malformed 01 comes after the limit is reached, yet the whole text is refused.
    EXPECT_FALSE(JsonField::decodeMember(badAfterLimit.data(), badAfterLimit.data() + badAfterLimit.size(), {}, typed));
    EXPECT_FALSE(JsonField::decodeMember(nullptr, nullptr, {}, typed));
    EXPECT_EQ(typed.ids, (std::vector<long long>{1, 2}));
}

}  // namespace
