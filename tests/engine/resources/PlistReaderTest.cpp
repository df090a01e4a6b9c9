/*
 * Parses property lists from fixture files and inline strings with PlistReader and checks the
 * resulting Value tree, then the helpers for the text forms such values hold. Good documents must
 * keep their types, order and spacing; bad ones must give a null Value and a log message naming
 * the cause. The geometry and base64 tests pair accepted spellings with malformed ones, and the
 * last group pins how Value copies and converts. The reader tests need the resource fixture
 * because it sets the folder in which bare file names are looked up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/Base64.h"
#include "engine/resources/GeometryStrings.h"
#include "engine/resources/PlistReader.h"
#include "engine/resources/Value.h"
#include "tests/engine/resources/ResourceTestEnv.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::PlistReader;
using engine::Value;
using engine::ValueMap;

class PlistReaderTest : public restest::ResourceTest {};

TEST_F(PlistReaderTest, ReadsEveryValueKind) {
    const Value root = PlistReader::readFile("values.plist");
    // An assert, since the lookups by key below mean nothing unless the root is a map.
    ASSERT_EQ(root.getType(), Value::Type::Map);

    EXPECT_EQ(root["name"].asString(), "琥珀 & <amber>");
    // The type is checked apart from the number because asInt() also converts text, as textNumber
    // shows below.
    EXPECT_EQ(root["count"].getType(), Value::Type::Integer);
    EXPECT_EQ(root["count"].asInt(), 42);
    EXPECT_EQ(root["negative"].asInt(), -7);
    EXPECT_EQ(root["ratio"].getType(), Value::Type::Double);
    EXPECT_DOUBLE_EQ(root["ratio"].asDouble(), 0.25);
    EXPECT_TRUE(root["yes"].asBool());
    // asBool() is false for the texts "0" and "false" too, so the type check is what proves a real
    // flag was read.
    EXPECT_EQ(root["no"].getType(), Value::Type::Bool);
    EXPECT_FALSE(root["no"].asBool());
    EXPECT_EQ(root["when"].asString(), "2013-05-01T08:30:00Z");
    EXPECT_EQ(root["blob"].asData(), (std::vector<uint8_t>{0, 1, 2, 250, 255}));
    // An empty dictionary must stay a map of size 0 and not collapse into a null value.
    EXPECT_EQ(root["empty"].getType(), Value::Type::Map);
    EXPECT_EQ(root["empty"].size(), 0u);

    const Value& list = root["list"];
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asString(), "two");
    EXPECT_FLOAT_EQ(list[2].asFloat(), 3.5f);
    EXPECT_TRUE(list[3][size_t(0)].asBool());
    EXPECT_EQ(list[4]["inner"].asString(), "x");
    EXPECT_TRUE(list[5].isNull());  // past the end

    // Numbers and flags kept as text read as numbers and flags.
    EXPECT_EQ(root["textNumber"].asInt(), 17);
    EXPECT_TRUE(root["textFlag"].asBool());
    EXPECT_EQ(root["label"]["txt_str"].asString(), "点这里");
    EXPECT_EQ(engine::PointFromString(root["label"]["pos_str"].asString()), engine::Point(480, 320));
    EXPECT_EQ(engine::RectFromString(root["rects"][1].asString()), engine::Rect(-5, 6.5f, 7, 8));

    // Missing keys and wrong types give neutral values, not a crash.
    EXPECT_TRUE(root["absent"]["deeper"].isNull());
    // Asking a text value for a map yields an empty one, and text that is no number reads as 0.
    EXPECT_EQ(root["name"].asValueMap().size(), 0u);
    EXPECT_EQ(root["name"].asInt(), 0);
}

TEST_F(PlistReaderTest, BadFilesGiveNullAndOneLogLine) {
    struct Case {
        const char* file;
        const char* logged;
    };
    // truncated.plist and tiny.png both fail as XML, the second because it is a picture;
    // no_such_file.plist fails earlier, at reading.
    const Case cases[] = {
        {"truncated.plist", "not well-formed XML in truncated.plist"},
        {"plist_key_without_value.plist", "key \"a\" without a value"},
        {"plist_unknown_element.plist", "unknown element <number>"},
        {"plist_bad_integer.plist", "bad integer \"12abc\""},
        {"no_such_file.plist", "cannot read file: no_such_file.plist"},
        {"tiny.png", "not well-formed XML in tiny.png"},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps the count of one line to this file. The
        // dictionaryFromFile() call comes after the count, so whatever it logs is not included.
        testsupport::LogCapture log;
        EXPECT_TRUE(PlistReader::readFile(c.file).isNull()) << c.file;
        EXPECT_EQ(log.lines().size(), 1u) << c.file;
        EXPECT_TRUE(log.contains(c.logged)) << c.file << ": " << (log.lines().empty() ? "" : log.lines()[0]);
        EXPECT_TRUE(PlistReader::dictionaryFromFile(c.file).empty()) << c.file;
    }
}

TEST_F(PlistReaderTest, HostileInputIsRejectedWithoutCrashing) {
    testsupport::LogCapture log;
    // Nesting deep enough to exhaust the stack if the reader recursed without a bound.
    std::string deep = "<plist>";
    // The tags are balanced, so depth is the one thing wrong with this document and must be the
    // reason logged.
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    for (int i = 0; i < 100000; ++i) deep += "</array>";
    deep += "</plist>";
    EXPECT_TRUE(PlistReader::readString(deep).isNull());
    EXPECT_TRUE(log.contains("nesting too deep"));

    EXPECT_TRUE(PlistReader::readBytes(nullptr, 0).isNull());
    // One undecodable data element makes the entire document null, not just the entry d.
    EXPECT_TRUE(PlistReader::readString("<plist><dict><key>d</key><data>@@@</data></dict></plist>").isNull());
    EXPECT_TRUE(log.contains("bad base64 data"));
    // A root that is not a dictionary is no dictionary.
    EXPECT_TRUE(PlistReader::dictionaryFromString("<plist><array/></plist>").empty());
}

TEST(GeometryStringsTest, ParsesTheTextForms) {
    EXPECT_EQ(engine::PointFromString("{12,-3.5}"), engine::Point(12, -3.5f));
    EXPECT_EQ(engine::PointFromString(" { 1 , 2 } "), engine::Point(1, 2));
    EXPECT_EQ(engine::SizeFromString("{40,50}"), engine::Size(40, 50));
    EXPECT_EQ(engine::RectFromString("{{10,20},{30,40}}"), engine::Rect(10, 20, 30, 40));
    EXPECT_EQ(engine::RectFromString("{ {1, 2} , {3, 4} }"), engine::Rect(1, 2, 3, 4));

    // Each text is malformed both as a point and as a rectangle, so one list serves both parsers.
    // A failed parse gives the default value and no partial result: "{1,2" must not yield (1,2).
    const char* bad[] = {"",     "12,3",        "{1}",          "{1,2,3}", "{a,b}",
                         "{1,2", "{{1,2},{3}}", "{{1,2}{3,4}}", "{1,nan}", "{1,2}x"};
    for (const char* text : bad) {
        EXPECT_EQ(engine::PointFromString(text), engine::Point()) << text;
        EXPECT_EQ(engine::RectFromString(text), engine::Rect()) << text;
    }
    // The round trip compares numbers, leaving the exact text StringFromRect() writes open.
    EXPECT_EQ(engine::RectFromString(engine::StringFromRect(engine::Rect(1.5f, -2, 30, 4))),
              engine::Rect(1.5f, -2, 30, 4));
}

TEST(Base64Test, DecodesAndRejectsStrayCharacters) {
    // Seven bytes make two full groups of three and one byte over: 0,1,2 gives AAEC, 3,254,255
    // gives A/7/ and 'a' gives YQ with two padding signs.
    const std::vector<uint8_t> bytes = {0, 1, 2, 3, 254, 255, 'a'};
    const std::string text = engine::base64Encode(bytes.data(), bytes.size());
    EXPECT_EQ(text, "AAECA/7/YQ==");
    std::vector<uint8_t> out;
    ASSERT_TRUE(engine::base64Decode(" AAEC\nA/7/\tYQ== ", out));
    EXPECT_EQ(out, bytes);
    // out still holds the previous result here, so the comparison also shows that decoding
    // replaces the contents instead of appending to them.
    ASSERT_TRUE(engine::base64Decode("AAECA/7/YQ", out));  // unpadded
    EXPECT_EQ(out, bytes);
    // In turn: a character after padding, a lone character with too few bits for a byte, a
    // character outside the alphabet, padding after a complete group, and too much padding.
    for (const char* bad : {"AA=A", "A", "AB*D", "AAAA=", "AB==="}) {
        EXPECT_FALSE(engine::base64Decode(bad, out)) << bad;
    }
}

TEST(ValueTest, CopiesAreDeepAndConversionsAreSafe) {
    ValueMap inner;
    inner["k"] = Value(1);
    Value original{ValueMap{{"m", Value(inner)}, {"s", Value("text")}}};
    Value copy = original;
    // Writes two levels down in the copy. If nested maps were shared, the original would read 2 as
    // well.
    copy.asValueMap()["m"].asValueMap()["k"] = Value(2);
    EXPECT_EQ(original["m"]["k"].asInt(), 1);
    EXPECT_EQ(copy["m"]["k"].asInt(), 2);
    EXPECT_NE(original, copy);

    // Converting a double outside the target range is undefined in C++, so the value has to be
    // limited before the cast. Fractions are cut off, not rounded: 2.75 becomes 2.
    EXPECT_EQ(Value(1e300).asInt(), 2147483647);  // clamped, not undefined
    EXPECT_EQ(Value(-1e300).asInt64(), INT64_MIN);
    EXPECT_EQ(Value(2.75).asInt(), 2);
    EXPECT_EQ(Value("12.7").asInt(), 12);
    EXPECT_DOUBLE_EQ(Value("12.7").asDouble(), 12.7);
    EXPECT_FALSE(Value("0").asBool());
    EXPECT_FALSE(Value("false").asBool());
    EXPECT_FALSE(Value("").asBool());
    // The text is the short form, not the 0.10000000000000001 that seventeen digits would print.
    EXPECT_EQ(Value(0.1).asString(), "0.1");
    EXPECT_EQ(Value(int64_t(5)).asString(), "5");
}

TEST_F(PlistReaderTest, StringValuesKeepTheirSpacesAndLineBreaks) {
    // Two leading spaces and a trailing line break: trimming or collapsing white space in the
    // reader would change the stored text.
    const Value root =
        PlistReader::readString("<plist><dict><key>text</key><string>  two words\n</string></dict></plist>");
    EXPECT_EQ(root["text"].asString(), "  two words\n");
}

}  // namespace
