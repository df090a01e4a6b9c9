// From the castle hub in the host, one action each through the loopback
// server: using an item in storage, inlaying a gem and, through the inlay
// screen's combine tab, combining gems, and strengthening a piece.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/HostTourFixture.h"

namespace {

// Canned replies for the loopback server, matched on the ct/ac pair of a request and on the
// arguments listed. The ids tie replies to the requests expected later: piece 9101, item 7662 and
// gem 301 are offered here and must come back in the edit requests. The two info/equipment replies
// describe the same piece, but the one for id 1 has 17 fields and the other 18, so keep their
// lengths apart when editing.
const char* const kRules[] = {
    R"({"match": "info/equipment", "args": {"usersn": "20005", "id": "1"}, "reply": {"code": "200", "id": "8",
        "data": {"sum": 1, "1": "9101,1,青铜剑,1,11,t,0,0,80,40,30,16,0,0,0,0,0"}}})",
    R"({"match": "info/special", "args": {"usersn": "20005"}, "reply": {"code": "200", "id": "35",
        "data": {"1": {"type": 1, "shopid": 7662, "num": 2}}}})",
    R"({"match": "edit/special", "args": {"usersn": "20005", "id": "7662"}, "reply": {"code": "200", "id": "36",
        "data": {"SweepAdd": {"sum": 1}}}})",
    R"({"match": "info/equipment", "args": {"usersn": "20005"}, "reply": {"code": "200", "id": "8",
        "data": {"sum": 1, "1": "9101,1,青铜剑,1,11,t,0,0,80,40,30,16,0,0,0,0,0,0"}}})",
    R"({"match": "info/bs", "args": {"usersn": "20005"}, "reply": {"code": "200", "id": "15",
        "data": {"1": {"1": "301,16,1,4"}, "2": {}, "3": {"1": 90}}}})",
    R"({"match": "edit/zb_bs", "args": {"usersn": "20005"}, "reply": {"code": "200", "id": "17"}})",
    R"({"match": "edit/up_bs", "args": {"usersn": "20005"}, "reply": {"code": "200", "id": "16"}})",
    R"({"match": "info/strengthen", "args": {"usersn": "20005"}, "reply": {"code": "200", "id": "10",
        "data": {"sum": 1, "1": "9101,1,青铜剑,0,0,10,100,40,30,50,80,11,1"}}})",
    R"({"match": "edit/strengthen", "args": {"usersn": "20005"}, "reply": {"code": "200", "id": "11",
        "data": "120,0,60,70"}})",
};

// Adds the rules above to the host fixture's server, so every test here starts from the castle
// with the same items, gems and equipment on offer.
class GemsTourTest : public HostTourTest {
protected:
    void SetUp() override {
        HostTourTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function; without this check
        // the rules would be added to a server that may not have started.
        if (HasFatalFailure()) return;
        std::string error;
        // The rules go in before any test calls play, since the scripted taps send their requests
        // during that call. A rule the server refuses ends the setup with its error text.
        for (const char* rule : kRules) ASSERT_TRUE(server.server().addRules(rule, &error)) << error;
    }
};

// The sweep token comes from the info/special reply as shopid 7662, and using it must send that
// number back as id.
TEST_F(GemsTourTest, StorageUsesAnItem) {
    // The storage building, the item tab, the sweep token, its use button.
    const std::string out = play(
        "wait 1.5\ntap 508 412\nwait 1.5\ntap 334 604\nwait 1\ntap 135 480\nwait 0.3\n"
        "tap 223 261\nwait 1\nquit\n");
    const std::vector<std::string> shown = scenes(out);
    // Stops the test before the indexing below when a tap missed and fewer scenes were opened.
    // Entry 0 is the castle.
    ASSERT_GE(shown.size(), 3u) << out;
    EXPECT_EQ(shown[1], "CStorageEquipment");
    EXPECT_EQ(shown[2], "CStorageItem");
    EXPECT_TRUE(asked("/?ct=info&ac=special&usersn=20005")) << out;
    EXPECT_TRUE(asked("/?ct=edit&ac=special&usersn=20005&id=7662")) << out;
}

// One script covers both actions, so the combine part relies on the inlay screen having opened:
// its tab is the way to the second screen.
TEST_F(GemsTourTest, InlayThenCombineThroughTheTab) {
    // The gem building; socket 1, the attack stack, the inlay button; the
    // combine tab; the stack and the combine button.
    const std::string out = play(
        "wait 1.5\ntap 696 478\nwait 1.5\ntap 250 230\ntap 94 510\nwait 0.2\ntap 270 146\n"
        "wait 1\ntap 202 606\nwait 1.5\ntap 598 508\nwait 0.2\ntap 268 146\nwait 1\nquit\n");
    const std::vector<std::string> shown = scenes(out);
    ASSERT_GE(shown.size(), 3u) << out;
    EXPECT_EQ(shown[1], "CMosaicMenu");
    EXPECT_EQ(shown[2], "CCombineMenu");
    EXPECT_TRUE(asked("/?ct=info&ac=equipment&usersn=20005&=1")) << out;
    // Gem 301 goes into the first socket of piece 9101, and the two sockets left empty are sent as
    // 0.
    EXPECT_TRUE(asked("/?ct=edit&ac=zb_bs&usersn=20005&zid=9101&bid1=301&bid2=0&bid3=0")) << out;
    // The combine request names the same gem, picked from its stack on the second screen.
    EXPECT_TRUE(asked("/?ct=edit&ac=up_bs&usersn=20005&bid=301&protect=0")) << out;
}

// No tap chooses a piece here: the button is pressed right after the screen opens, and the request
// carries 9101, the only piece in the info/strengthen reply.
TEST_F(GemsTourTest, BlacksmithStrengthensAPiece) {
    const std::string out = play("wait 1.5\ntap 706 258\nwait 1.5\ntap 263 146\nwait 1\nquit\n");
    const std::vector<std::string> shown = scenes(out);
    ASSERT_GE(shown.size(), 2u) << out;
    EXPECT_EQ(shown[1], "CEnchantMenu");
    EXPECT_TRUE(asked("/?ct=edit&ac=strengthen&usersn=20005&id=9101")) << out;
}

}  // namespace
