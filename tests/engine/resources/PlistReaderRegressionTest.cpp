// Property lists that common writers and the XML test suites showed: large
// and hexadecimal integers dropped whole files, and text that is not XML was
// read.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <string>

#include "engine/resources/PlistReader.h"
#include "engine/resources/Value.h"
#include "tests/engine/resources/ResourceTestEnv.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::PlistReader;
using engine::Value;

// The XML declaration has to be the first thing in a document, so cases that put a space or text
// in front of this header make it ill-formed.
const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// The parentheses matter: kHeader and the literal are both character pointers and cannot be added,
// so the right side has to become a std::string first.
std::string plist(const std::string& body) { return kHeader + ("<plist version=\"1.0\">" + body + "</plist>\n"); }

class PlistReaderRegressionTest : public restest::ResourceTest {
protected:
    restest::ScratchDir dir;
};

TEST_F(PlistReaderRegressionTest, IntegersBeyondSigned64BitAndInHexadecimalAreKept) {
    struct Case {
        std::string text;
        Value expected;
    };
    // Whole numbers stay integers up to the 64-bit limits and turn into reals one step beyond:
    // 9223372036854775807 is kept exactly, while 9223372036854775808 becomes 2^63 as a real. Reals
    // round to the nearest value, so 0xFFFFFFFFFFFFFFFF and 0x10000000000000000 both give 2^64. A
    // 1 with 400 zeros is held at DBL_MAX instead of becoming infinite. Hexadecimal takes either
    // case of x and of the digits, and a sign goes before the prefix.
    const Case cases[] = {
        {"42", Value(int64_t(42))},
        {" +7 ", Value(int64_t(7))},
        {"9223372036854775807", Value(INT64_MAX)},
        {"-9223372036854775808", Value(INT64_MIN)},
        {"9223372036854775808", Value(9223372036854775808.0)},
        {"18446744073709551615", Value(18446744073709551616.0)},  // nearest real to 2^64 - 1
        {"-9223372036854775809", Value(-9223372036854775808.0)},
        {"123456789012345678901234567890", Value(1.2345678901234568e29)},
        {"1" + std::string(400, '0'), Value(DBL_MAX)},
        {"0x10", Value(int64_t(16))},
        {"0XfF", Value(int64_t(255))},
        {"-0x10", Value(int64_t(-16))},
        {"0x7fffffffffffffff", Value(INT64_MAX)},
        {"0xFFFFFFFFFFFFFFFF", Value(18446744073709551616.0)},
        {"0x10000000000000000", Value(18446744073709551616.0)},
    };
    // Numbers the files, because the case texts hold spaces and up to 401 digits and would make
    // poor file names.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path =
            dir.write("int" + std::to_string(index++) + ".plist",
                      plist("<dict><key>n</key><integer>" + c.text + "</integer><key>x</key><true/></dict>"));
        testsupport::LogCapture log;
        const Value root = PlistReader::readFile(path);
        EXPECT_EQ(root["n"], c.expected) << root["n"].asString();
        // The key after the integer shows that reading went on and the rest of the dictionary was
        // not dropped.
        EXPECT_TRUE(root["x"].asBool());
        EXPECT_TRUE(log.lines().empty());
    }
    // The value is stored as a real near 2^64, so asking for it as a 64-bit integer gives the
    // largest one instead of wrapping round.
    EXPECT_EQ(PlistReader::readString(plist("<integer>18446744073709551615</integer>")).asInt64(), INT64_MAX);

    // Covers a sign or prefix without digits, a sign after the prefix, a doubled sign, a fraction,
    // and text before, between or after the digits.
    for (const char* bad : {"", "-", "0x", "0xg", "12abc", "1.5", "0x-1", "--1", "1 2", "x10"}) {
        SCOPED_TRACE(bad);
        testsupport::LogCapture log;
        EXPECT_TRUE(PlistReader::readString(plist("<integer>" + std::string(bad) + "</integer>")).isNull());
        // The message is built when the check fails, possibly with an empty log, so the first line
        // is taken only if there is one.
        EXPECT_TRUE(log.contains("bad integer")) << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

TEST_F(PlistReaderRegressionTest, TextThatIsNotWellFormedXmlGivesNull) {
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string dict = "<dict><key>a</key><string>b</string></dict>";
    // Each text breaks a rule of XML, and the whole file must be refused even where a complete
    // dictionary comes before the error, as in two_roots. In control_character the z ends the
    // escape; a letter from a to f would be read as another hexadecimal digit. latin1_bytes names
    // its encoding correctly, but its byte 0xE9 is not valid UTF-8, and the file is refused.
    const Case cases[] = {
        {"amp_without_semicolon", plist("<dict><key>test&amp</key><string>x</string></dict>")},
        {"bare_ampersand", plist("<string>a & b</string>")},
        {"unknown_entity", plist("<string>&nbsp;</string>")},
        {"nul_reference", plist("<string>&#0;</string>")},
        {"surrogate_reference", plist("<string>&#xD800;</string>")},
        {"reference_past_unicode", plist("<string>&#x110000;</string>")},
        {"upper_case_x_reference", plist("<string>&#X41;</string>")},
        {"control_character", plist("<string>a\x01z</string>")},
        {"not_utf8", plist("<string>\xff\xfe</string>")},
        {"overlong_utf8", plist("<string>\xc0\xaf</string>")},
        {"cdata_end_in_text", plist("<string>a]]>b</string>")},
        {"double_hyphen_comment", plist("<!-- a -- b -->" + dict)},
        {"duplicate_attribute", kHeader + ("<plist version=\"1.0\" version=\"1.0\">" + dict + "</plist>")},
        {"lt_in_attribute", kHeader + ("<plist version=\"<1\">" + dict + "</plist>")},
        {"unquoted_attribute", kHeader + ("<plist version=1.0>" + dict + "</plist>")},
        {"two_roots", plist(dict) + "<plist/>"},
        {"text_after_root", plist(dict) + "trailing"},
        {"text_before_root", "text" + plist(dict)},
        {"declaration_not_first", " " + plist(dict)},
        {"doctype_after_root", "<plist>" + dict + "</plist><!DOCTYPE plist>"},
        {"mismatched_end_tag", plist("<dict><key>a</key><string>b</strong></dict>")},
        {"name_starts_with_digit", plist("<dict><1key>a</1key></dict>")},
        {"latin1_bytes", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>caf\xe9</string></plist>"},
        {"no_root", std::string(kHeader)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(std::string(c.name) + ".plist", c.text);
        testsupport::LogCapture log;
        EXPECT_TRUE(PlistReader::readFile(path).isNull());
        // Exactly one line: a broken file is reported once, with its path, and not again by each
        // level of the reader.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("not well-formed XML in " + path)) << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

TEST_F(PlistReaderRegressionTest, WellFormedFormsAreStillRead) {
    struct Case {
        const char* name;
        std::string text;
        // Compared as text, so a reference or CDATA section has to arrive already decoded.
        const char* value;  // root["a"]
    };
    // These are the accepted counterparts to the refused texts above. A byte order mark may stand
    // before the declaration, and a file that names ISO-8859-1 is read as long as it holds plain
    // ASCII. The two numeric references, one decimal and one hexadecimal, become two Chinese
    // characters. In internal_subset one closing bracket sits in a comment and one in a quoted
    // default, and neither may end the subset early.
    const Case cases[] = {
        {"apple", plist("<dict>\n\t<key>a</key>\n\t<string>b</string>\n</dict>"), "b"},
        {"bom_crlf", "\xEF\xBB\xBF" + plist("<dict>\r\n<key>a</key>\r\n<string>b</string>\r\n</dict>"), "b"},
        {"references", plist("<dict><key>a</key><string>&lt;&amp;&gt;&quot;&apos;&#20013;&#x6587;</string></dict>"),
         "<&>\"'中文"},
        {"cdata_comment_instruction",
         plist("<!-- by hand --><?editor x?><dict><key>a</key><string><![CDATA[<b>]]></string></dict>"), "<b>"},
        {"no_declaration", "<plist><dict><key>a</key><string>b</string></dict></plist>", "b"},
        {"standalone_single_quotes",
         "<?xml version='1.0' encoding='utf-8' standalone='yes'?><plist><dict><key>a</key><string>b</string></dict>"
         "</plist>",
         "b"},
        {"latin1_ascii_only",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><dict><key>a</key><string>b</string></dict></plist>",
         "b"},
        {"internal_subset",
         "<!DOCTYPE plist [<!ELEMENT plist ANY><!-- ] --><!ATTLIST plist v CDATA \"]\">]>"
         "<plist><dict><key>a</key><string>b</string></dict></plist>",
         "b"},
        {"names_and_spaces", plist("<dict ><key\n>a</key ><string>b</string\t></dict>"), "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(std::string(c.name) + ".plist", c.text);
        testsupport::LogCapture log;
        const Value root = PlistReader::readFile(path);
        EXPECT_EQ(root["a"].asString(), c.value);
        // The first line is fetched only when the check fails, which means the log has one.
        EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    }
}

}  // namespace
