/*
 * Checks that malformed JSON is refused, first at the parser and then along the way a server reply
 * takes. The parser tests feed text to JsonField directly. The fixture tests hand it to
 * HttpPost::parseMsg and look at the globals, the login record, the title screen, the log and the
 * requests sent. The remaining tests cover two bounds on accepted data: how many elements a
 * record's lists keep, and where text is cut when it is copied into a fixed buffer. Fixture tests
 * depend on the shared state being at its start, so those that take several replies reset it in
 * between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/app/GameGlobals.h"
#include "game/core/records/JsonField.h"
#include "game/core/records/enemy_data.h"
#include "game/core/records/gameOver_data.h"
#include "game/core/records/game_data.h"
#include "game/core/records/gk_data.h"
#include "game/core/records/hero_data.h"
#include "game/core/records/tower_data.h"
#include "tests/game/core/server/ServerTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace servertest;

// Keeps just the verdict; the value tree is thrown away.
bool parses(const std::string& text) {
    Json::Value root;
    return JsonField::parse(text.data(), text.data() + text.size(), root);
}

// A login reply with `knife` and `username` written as given.
std::string login(const std::string& knife, const std::string& name = R"("演示主公")", const std::string& tail = "") {
    // The arguments are pasted in raw, so they can break the grammar or add members:
    // login("1,\"knife\":11") yields two knife keys. The tail lands after the closing brace of the
    // root.
    return R"({"code":"200","id":"3","data":{"knife":)" + knife + R"(,"level":3,"money":50,"sw":80,"username":)" +
           name + R"(,"usersn":"20001","vip":0}})" + tail;
}

// `what` names the row in a failure trace, as the texts differ by only a few characters.
struct ReplyCase {
    const char* what;
    std::string text;
};

// Texts that are not JSON, each class once or more.
std::vector<ReplyCase> invalidLogins() {
    // The login() rows differ from a reply that is accepted (login("7") is taken in
    // ValidFormsAreTaken) by the one flaw named, so a drop can be put down to that flaw. The
    // control byte literal is split in two because b is a hexadecimal digit and would otherwise
    // become part of the \x01 escape.
    return {
        {"lone minus", login("-")},
        {"leading zero", login("012")},
        {"negative leading zero", login("-01")},
        {"plus sign", login("+1")},
        {"no digit after the point", login("2.")},
        {"no digit before the point", login("-.123")},
        {"bare point", login(".5")},
        {"no exponent digits", login("1e")},
        {"signed exponent without digits", login("1e+")},
        {"hexadecimal", login("0x10")},
        {"NaN", login("NaN")},
        {"Infinity", login("-Infinity")},
        {"capital literal", login("True")},
        {"trailing comma in an object", R"({"code":"200","id":"3","data":{"knife":7,"usersn":"20001",}})"},
        {"trailing comma in an array", R"({"code":"200","id":"3","data":{"knife":7,"x":[1,2,],"usersn":"20001"}})"},
        {"empty member", R"({"code":"200","id":"3","data":{"knife":7,,"usersn":"20001"}})"},
        {"line comment", login("7 // coins")},
        {"block comment", login("/* coins */ 7")},
        {"raw tab in a string", login("7", "\"a\tb\"")},
        {"raw newline in a string", login("7", "\"a\nb\"")},
        {"raw control byte in a string", login("7",
                                               "\"a\x01"
                                               "b\"")},
        {"unknown escape", login("7", R"("a\x41")")},
        {"short unicode escape", login("7", R"("\u12")")},
        {"single quotes", login("7", "'a'")},
        {"unquoted key", R"({"code":"200","id":"3","data":{knife:7,"usersn":"20001"}})"},
        {"garbage after the root", login("7", R"("a")", " x")},
        {"second root value", login("7", R"("a")", "{}")},
        {"closing bracket after the root", login("7", R"("a")", "]")},
        {"unclosed object", login("7").substr(0, login("7").size() - 1)},
        {"missing colon", R"({"code" "200","id":"3","data":{"knife":7}})"},
    };
}

TEST(StrictJsonTest, OnlyTextOfTheGrammarParses) {
    // The last text nests exactly kStackLimit arrays and must pass, while the invalid list holds
    // the same with one more. The limit itself is therefore still allowed.
    const std::vector<std::string> valid = {
        "0",
        "-0",
        "12",
        "-12",
        "0.5",
        "-0.5",
        "1e5",
        "1E+5",
        "1.5e-3",
        "-0e0",
        R"("")",
        "true",
        "false",
        "null",
        "[]",
        "{}",
        " \t\r\n[1, 2]\n",
        R"({"a":{"b":[{}]}})",
        R"(["\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00"])",
        R"({"a":1,"a":2})",
        R"(["\ud800", "\udc00x"])",  // lone halves of a surrogate pair
        "1e-999",                    // too small to tell from 0
        "123456789012345678901234567890",
        "\"中文\"",
        std::string(JsonField::kStackLimit, '[') + std::string(JsonField::kStackLimit, ']'),
    };
    for (const std::string& text : valid) EXPECT_TRUE(parses(text)) << text;

    // Includes numbers that follow the grammar but overflow a double: 1e999, -1E+400 and 400
    // nines, about 1e400 against a maximum near 1.8e308. The 30-digit number in the valid list is
    // well within that range.
    std::vector<std::string> invalid = {
        "",
        " ",
        "01",
        "-",
        "+1",
        "2.",
        "-.123",
        ".5",
        "1e",
        "1e+",
        "0x1",
        "--1",
        "1.e3",
        "[1,]",
        "{\"a\":1,}",
        "[,1]",
        "{,}",
        "[1 2]",
        "{\"a\" 1}",
        "{'a':1}",
        "{a:1}",
        "[1]/*c*/",
        "//c\n[1]",
        "[1] x",
        "[1][2]",
        "[1]]",
        "\"a\tb\"",
        "1e999",  // beyond the double range
        "-1E+400",
        std::string(400, '9'),
        "\"a\nb\"",
        "\"\\q\"",
        "\"\\u00g0\"",
        "\"abc",
        "[",
        "tru",
        "nul",
        "NaN",
        "Infinity",
        std::string(JsonField::kStackLimit + 1, '[') + std::string(JsonField::kStackLimit + 1, ']'),
    };
    // The length is given because construction from the pointer alone would stop at the NUL.
    // Quote, a, NUL, b, quote make 5 bytes.
    invalid.push_back(std::string("\"a\0b\"", 5));  // NUL inside a string
    invalid.push_back(std::string("[1]\0", 4));     // NUL after the root
    for (const std::string& text : invalid) {
        EXPECT_FALSE(parses(text)) << text;
        // isValid() must refuse whatever parse() refuses, or a text could pass one check and fail
        // the other.
        EXPECT_FALSE(JsonField::isValid(text.data(), text.data() + text.size())) << text;
    }

    // Of duplicate keys the last counts.
    Json::Value root;
    // The same rule holds below for parents on a path, where the later value replaces the earlier
    // one whole.
    const std::string dup = R"({"a":1,"a":2})";
    ASSERT_TRUE(JsonField::parse(dup.data(), dup.data() + dup.size(), root));
    EXPECT_EQ(root["a"].asInt(), 2);
}

TEST(StrictJsonTest, MembersAreReadFromTheTextWithoutTheRest) {
    // "data2" begins like "data" and holds a username too, so a key matched by its prefix would
    // give "no".
    const std::string text =
        R"({"code":"200","id":"1001","data":{"username":"a","big":[[],[],{}],"username":"\u8d75\u4e91"},
            "data2":{"username":"no"}})";
    // One slot for each path, in the order of the paths; a path that leads nowhere leaves null in
    // its slot and does not make the call fail.
    Json::Value out[4];
    ASSERT_TRUE(JsonField::parseMembers(text.data(), text.data() + text.size(),
                                        {{"code"}, {"data", "username"}, {"data", "missing"}, {"big"}}, out));
    EXPECT_EQ(out[0].asString(), "200");
    EXPECT_EQ(out[1].asString(), "赵云");  // the last of the duplicates
    EXPECT_TRUE(out[2].isNull());
    EXPECT_TRUE(out[3].isNull());  // only at its own path

    // A later duplicate of a parent replaces what the earlier one held.
    const std::string parent = R"({"data":{"username":"a"},"data":{"x":1}})";
    Json::Value name;
    // The second "data" holds just x, so the username from the first one must not survive in the
    // result.
    ASSERT_TRUE(JsonField::parseMember(parent.data(), parent.data() + parent.size(), {"data", "username"}, name));
    EXPECT_TRUE(name.isNull());

    // Paths never lead into arrays or through values that are not objects.
    const std::string arrays = R"({"data":[{"username":"a"}],"id":{"username":"b"}})";
    ASSERT_TRUE(JsonField::parseMember(arrays.data(), arrays.data() + arrays.size(), {"data", "username"}, name));
    EXPECT_TRUE(name.isNull());

    // The whole text is checked, also past the member.
    const std::string broken = R"({"code":"200","id":"3","data":{"knife":-}})";
    // "code" has been read by the time the lone minus turns up, and still the call has to fail.
    EXPECT_FALSE(JsonField::parseMember(broken.data(), broken.data() + broken.size(), {"code"}, name));
}

// Adds a title that records the texts it is given, registered with the model so that replies can
// reach it.
class ReplyPathJsonTest : public ServerClientTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and taken down last, so its parts exist for as long as
        // the title is registered.
        ServerClientTest::SetUp();
        DataModel::getModel()->setTitle(title);
    }
    void TearDown() override {
        // The model is reset while the title still exists; released first, the title could be
        // destroyed with the model still pointing at it.
        DataModel::getModel()->reset();
        title->release();
        ServerClientTest::TearDown();
    }

    // Created with new and given up through release() in TearDown, so a test must not delete it.
    RecordingTitle* title = new RecordingTitle();
};

TEST_F(ReplyPathJsonTest, TextThatIsNotJsonIsDroppedWithoutADialog) {
    if (g_bPPVersion) GTEST_SKIP() << "the PP build sends no login";
    for (const ReplyCase& c : invalidLogins()) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the drop line has to come from this reply and not from
        // an earlier one.
        testsupport::LogCapture log;
        HttpPost::getInstance()->parseMsg(c.text.c_str());
        EXPECT_TRUE(log.contains("http reply dropped: not JSON"));
        // From here on the state must look as if no reply had come. Nothing is reset between
        // cases, because none of them may change anything.
        EXPECT_FALSE(g_bConnectSuccesfull);
        EXPECT_EQ(g_iDaoBi, 0);
        EXPECT_EQ(g_iShengWang, 0);
        EXPECT_STREQ(g_szUserID, "");
        EXPECT_TRUE(CConnectServer::sharedConnectServer()->loginRecord() == lodin_data());
        EXPECT_TRUE(title->texts.empty());
        EXPECT_EQ(warningDialogs(), 0u);
        EXPECT_TRUE(transport->seen().empty());
        // The title drops it too when it gets the text itself.
        title->GameHomeLayer::showRecv(c.text.c_str());
        // Naming GameHomeLayer in the call above runs that class's own showRecv, whatever
        // RecordingTitle puts in its place.
        EXPECT_TRUE(transport->seen().empty());
    }
}

TEST_F(ReplyPathJsonTest, ValidFormsAreTaken) {
    if (g_bPPVersion) GTEST_SKIP() << "the PP build sends no login";
    // `knife` is the value expected in g_iDaoBi and `name` the bytes expected in g_szPlayerName.
    struct Taken {
        const char* what;
        std::string text;
        int knife;
        const char* name;
    };
    // A valid reply can still hold a number of the wrong kind: with 2.5 or 1E+2 for knife the
    // login is taken, and g_iDaoBi stays 0, since a real is not read as an integer even when its
    // value is whole.
    const std::vector<Taken> cases = {
        {"plain", login("7"), 7, "演示主公"},
        {"white space around and inside", " \r\n\t" + login(" 7 ") + "\n ", 7, "演示主公"},
        {"negative zero", login("-0"), 0, "演示主公"},
        {"escapes", login("8", R"("\u8d75\u4e91 \"\\\/\t")"), 8, "赵云 \"\\/\t"},
        {"a pair of surrogates", login("9", R"("\ud83d\ude00")"), 9, "\xF0\x9F\x98\x80"},
        {"last duplicate counts", login("1,\"knife\":11"), 11, "演示主公"},
        {"a real is valid but not an integer", login("2.5"), 0, "演示主公"},
        {"exponent forms", login("1E+2,\"time\":-1.5e-3"), 0, "演示主公"},
    };
    for (const Taken& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from cleared state. Otherwise the 11 of one row would still be there in
        // the next, which expects 0.
        resetPlayerState();
        CConnectServer::sharedConnectServer()->loginRecord() = lodin_data();
        title->texts.clear();
        HttpPost::getInstance()->parseMsg(c.text.c_str());
        EXPECT_TRUE(g_bConnectSuccesfull);
        EXPECT_EQ(g_iDaoBi, c.knife);
        // The 80 is the fixed "sw" in login(), which shows that the members after knife were read
        // as well.
        EXPECT_EQ(g_iShengWang, 80);
        EXPECT_STREQ(g_szPlayerName, c.name);
        EXPECT_STREQ(g_szUserID, "20001");
        // The title gets the reply once; the list was cleared above, so the count belongs to this
        // case.
        EXPECT_EQ(title->texts.size(), 1u);
    }
    EXPECT_EQ(warningDialogs(), 0u);
}

// A reply whose routing row has no step (id 2 goes straight to the title)
// is checked whole without its value tree; the last envelope is still there.
TEST_F(ReplyPathJsonTest, StraightToTheScreenIsCheckedAndKeptAsTheLastEnvelope) {
    HttpPost* post = HttpPost::getInstance();
    const std::string taken = R"({"code":"200","id":"2","data":{"x":[1,{"y":"z"}]}})";
    post->parseMsg(taken.c_str());
    ASSERT_EQ(title->texts.size(), 1u);
    // The screen receives the text as it came, not one written anew from a value tree.
    EXPECT_EQ(title->texts[0], taken);
    Json::Value expected;
    // Parsed here separately, so lastReply() is compared with a tree that HttpPost did not make.
    ASSERT_TRUE(JsonField::parse(taken.data(), taken.data() + taken.size(), expected));
    EXPECT_EQ(post->lastReply(), expected);

    // The four rows fail at successive checks: the grammar, with a fault inside and then a second
    // root; the kind of the root; and the envelope, where 2.0 is a real and does not count as an
    // id.
    const struct {
        std::string text;
        const char* line;
    } dropped[] = {
        {R"({"code":"200","id":"2","data":{"x":[1,]}})", "http reply dropped: not JSON"},
        {R"({"code":"200","id":"2","data":{}} {})", "http reply dropped: not JSON"},
        {R"([{"code":"200","id":"2"}])", "http reply dropped: not a JSON object"},
        {R"({"code":"200","id":2.0})", "http reply dropped: no code or id"},
    };
    for (const auto& c : dropped) {
        SCOPED_TRACE(c.text);
        testsupport::LogCapture log;
        post->parseMsg(c.text.c_str());
        EXPECT_TRUE(log.contains(c.line));
        // Still the one text from the accepted reply, so the dropped one never got to the title.
        EXPECT_EQ(title->texts.size(), 1u);
        // A dropped reply must not replace the last good envelope.
        EXPECT_EQ(post->lastReply(), expected);
    }
}

// Lists longer than the game can use keep their first elements.
TEST(RecordListLimitTest, ListsDecodeAtMostTheirLimit) {
    // Builds an array of n equal elements: objects(2) gives [{},{}] and objects(0) gives [].
    auto objects = [](size_t n, const std::string& element = "{}") {
        std::string text = "[";
        for (size_t i = 0; i < n; ++i) text += (i ? "," : "") + element;
        return text + "]";
    };
    auto parseText = [](const std::string& text) {
        Json::Value root;
        EXPECT_TRUE(JsonField::parse(text.data(), text.data() + text.size(), root));
        return root;
    };

    enemy_data enemies;
    // The input size follows kMaxEnemies but the check uses the number 1024, so a change of the
    // constant has to be made here on purpose as well.
    enemies.decode(parseText(R"({"enemy":)" + objects(enemy_data::kMaxEnemies + 50, R"({"hp":3})") + "}"));
    EXPECT_EQ(enemies.enemy.size(), 1024u);
    EXPECT_EQ(enemies.enemy.back().hp, 3);
    // Elements that are not objects do not count.
    enemies.decode(parseText(R"({"enemy":[1,"a",{"id":5}]})"));
    ASSERT_EQ(enemies.enemy.size(), 1u);
    EXPECT_EQ(enemies.enemy[0].id, 5);

    tower_data towers;
    // One list over, one below and one exactly at the limit of 5, then one a single element over:
    // 7, 2, 5 and 6 give 5, 2, 5 and 5.
    towers.decode(parseText(R"({"ArrowTower":)" + objects(7) + R"(,"PoisonTower":)" + objects(2) +
                            R"(,"GiantHammerTower":)" + objects(5) + R"(,"TrebuchetTower":)" + objects(6) + "}"));
    EXPECT_EQ(towers.ArrowTower.size(), 5u);
    EXPECT_EQ(towers.PoisonTower.size(), 2u);
    EXPECT_EQ(towers.GiantHammerTower.size(), 5u);
    EXPECT_EQ(towers.TrebuchetTower.size(), 5u);

    std::string ids = "[";
    // The ids count up from 1, so a last kept id of 256 proves that the first 256 were kept and
    // not some others.
    for (int i = 0; i < 300; ++i) ids += (i ? "," : "") + std::to_string(i + 1);
    ids += "]";
    const std::string group = R"({"ID":)" + ids + "}";
    // substr(1) drops the opening bracket of the generated array so that the group goes in front:
    // 1 + 69 = 70 elements, of which 64 are kept. The wave list below is joined the same way, 1 +
    // 119 = 120 cut to 99.
    const std::string wave = R"({"enem":[)" + group + "," + objects(69).substr(1) + "}";
    game_data setup;
    setup.decode(parseText(R"({"money":900,"wave":[)" + wave + "," + objects(119).substr(1) + "}"));
    ASSERT_EQ(setup.wave.size(), 99u);
    ASSERT_EQ(setup.wave[0].enem.size(), 64u);
    ASSERT_EQ(setup.wave[0].enem[0].ID.size(), 256u);
    EXPECT_EQ(setup.wave[0].enem[0].ID.back(), 256);
    EXPECT_EQ(setup.money, 900);
    // The battle's copy through text keeps every member.
    game_data copy;
    // Encoding the record that was already cut and decoding it again must lose nothing, so lists
    // exactly at their limits have to pass whole.
    ASSERT_TRUE(copy.decode(JsonField::styled(setup.encode())));
    EXPECT_TRUE(copy == setup);

    gk_data stage;
    // Each list is given one element more than it keeps.
    stage.decode(
        parseText(R"({"Skill":)" + objects(4) + R"(,"hero":)" + objects(6) + R"(,"prize":)" + objects(7) + "}"));
    EXPECT_EQ(stage.Skill.size(), 3u);
    EXPECT_EQ(stage.hero.size(), 5u);
    EXPECT_EQ(stage.prize.size(), 6u);

    hero_data heroes;
    heroes.decode(parseText(R"({"hero":)" + objects(150) + "}"));
    EXPECT_EQ(heroes.hero.size(), 100u);

    gameOver_data result;
    // Both lists come with 20 elements but have limits of their own, 11 and 8.
    result.decode(parseText(R"({"attain":)" + objects(20) + R"(,"item":)" + objects(20) + "}"));
    EXPECT_EQ(result.attain.size(), 11u);
    EXPECT_EQ(result.item.size(), 8u);
}

TEST(GlobalTextTest, CutsBetweenCharacters) {
    struct Cut {
        std::string text;
        std::string kept;
    };
    std::string wide;
    for (int i = 0; i < 22; ++i) wide += "中";  // 66 bytes
    const std::string kept21 = wide.substr(0, 63);
    // The second row in numbers: "a" and 20 characters of 3 bytes take 61 bytes, and one more
    // would make 64, one too many. In the last row \xE4 fills byte 63 and \xB8 no longer fits, so
    // a broken sequence may be split.
    const std::vector<Cut> cases = {
        {wide, kept21},                                                     // 21 whole characters fill 63 bytes
        {"a" + wide, "a" + wide.substr(0, 60)},                             // the 21st would end at byte 64
        {"ab" + wide, "ab" + wide.substr(0, 60)},                           // and at byte 65
        {std::string(62, 'x') + "\xF0\x9F\x98\x80", std::string(62, 'x')},  // a 4-byte character does not fit
        {std::string(70, 'x'), std::string(63, 'x')},
        {"short", "short"},
        // A malformed byte counts as a character of its own.
        {std::string(62, 'x') + "\xE4\xB8", std::string(62, 'x') + "\xE4"},
    };
    for (const Cut& c : cases) {
        // Room for 63 bytes of text and the closing NUL.
        char buffer[64];
        setGlobalText(buffer, c.text.c_str());
        EXPECT_EQ(std::string(buffer), c.kept);
    }
}

TEST_F(ReplyPathJsonTest, LoginNameAndUserNumberAreCutBetweenCharacters) {
    // The single ASCII letter in front shifts the 3-byte characters, so that neither buffer limit
    // falls on a character boundary.
    std::string name = "a";
    for (int i = 0; i < 30; ++i) name += "赵";  // 91 bytes
    std::string usersn = "1";
    for (int i = 0; i < 400; ++i) usersn += "号";  // 1201 bytes
    const std::string text =
        R"({"code":"200","id":"1001","data":{"knife":7,"username":")" + name + R"(","usersn":")" + usersn + R"("}})";
    HttpPost::getInstance()->parseMsg(text.c_str());
    ASSERT_TRUE(g_bConnectSuccesfull);
    // 63 and 1023 bytes would each end inside a character.
    EXPECT_EQ(std::string(g_szPlayerName), name.substr(0, 61));
    // The user number keeps 1 + 340 * 3 = 1021 bytes, as the next character would end at 1024. The
    // name keeps 1 + 20 * 3 = 61 for the same reason.
    EXPECT_EQ(std::string(g_szUserID), usersn.substr(0, 1021));
}

}  // namespace
