// The help and encyclopedia screens in the host, opened from the castle hub:
// topics, a tab switch and a page turn, and back to the castle.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/HostTourFixture.h"

namespace {

// The two topics have different bodies, so a dump shows which one is open: tapping topic 1 must
// bring up the row of Help_1 and not that of Help_0.
const char* const kHelp =
    "CREATE TABLE Help_List (name TEXT);"
    "INSERT INTO Help_List VALUES ('基础');"
    "INSERT INTO Help_List VALUES ('塔防');"
    "CREATE TABLE Help_0 (title TEXT, body TEXT);"
    "INSERT INTO Help_0 VALUES ('开始', '主公，先去战役。');"
    "CREATE TABLE Help_1 (title TEXT, body TEXT);"
    "INSERT INTO Help_1 VALUES ('建塔', '在空地上建造箭塔。');";

// The icon and picture names have to match the frames that SetUp writes into the ETJ, EIO, KTJ and
// KIO sheets.
const char* const kIllustrations =
    "CREATE TABLE Enemy (ID INTEGER, name TEXT, icon TEXT, picture TEXT, ability TEXT, speed TEXT, hp TEXT, "
    "info TEXT);"
    "INSERT INTO Enemy VALUES (1, '轻甲兵', 'ETJ_1.png', 'EIO_1.png', '无', '中', '低', '身披轻甲的步兵。');"
    "INSERT INTO Enemy VALUES (2, '弓手', 'ETJ_2.png', 'EIO_2.png', '远射', '快', '低', '远处放箭的士兵。');"
    "INSERT INTO Enemy VALUES (3, '刀盾兵', 'ETJ_3.png', 'EIO_3.png', '格挡', '慢', '高', '举盾前进。');"
    "CREATE TABLE Skill (ID INTEGER, name TEXT, icon TEXT, picture TEXT, info TEXT);"
    "INSERT INTO Skill VALUES (1, '瞒天过海', 'KTJ_1.png', 'KIO_1.png', '第一计。');";

class InfoTourTest : public HostTourTest {
protected:
    // The base class has to run first, as it creates m_root and the demo assets that are partly
    // replaced here. A failed ASSERT in it returns from the base method alone, so without the
    // HasFatalFailure check the writes would go on with an unfinished folder.
    void SetUp() override {
        HostTourTest::SetUp();
        if (HasFatalFailure()) return;
        writeDatabase(m_root + "/assets/Data_Help.db", kHelp);
        writeDatabase(m_root + "/assets/Data_Illustraction.db", kIllustrations);
        writeSheet("ETJ", {"ETJ_1.png", "ETJ_2.png", "ETJ_3.png"});
        writeSheet("EIO", {"EIO_1.png", "EIO_2.png", "EIO_3.png"});
        writeSheet("KTJ", {"KTJ_1.png"});
        writeSheet("KIO", {"KIO_1.png"});
    }

    // In place of the demo folder's own tables.
    static void writeDatabase(const std::string& path, const char* sql) {
        // The old file has to go first: CREATE TABLE fails on a table that already exists.
        std::remove(path.c_str());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        // The result is kept and checked after the close, because a failing ASSERT returns at once
        // and would leave the connection open.
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << path;
    }

    // A sheet of 80-point frames; its texture is a placeholder.
    void writeSheet(const std::string& base, const std::vector<std::string>& frames) {
        // All frames share one 80x80 rectangle at the origin; the dump tells them apart by name,
        // as in frame=EIO_3.png.
        std::string plist =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            "<key>frames</key>\n<dict>\n";
        for (const std::string& name : frames)
            plist += "<key>" + name +
                     "</key><dict><key>frame</key><string>{{0,0},{80,80}}</string><key>offset</key>"
                     "<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key>"
                     "<string>{80,80}</string></dict>\n";
        plist +=
            "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer></dict>\n</dict>\n"
            "</plist>\n";
        // The temporary stream closes at the end of this statement, so the sheet is complete on
        // disk before the tour reads it.
        std::ofstream(m_root + "/assets/" + base + ".plist") << plist;
    }
};

TEST_F(InfoTourTest, HelpAndTheEncyclopediaFromTheCastle) {
    // The taps are fixed points, so moving a button in one of these screens breaks the script.
    // Each dump is taken while the screen under test is open and lands in the output behind that
    // screen's "scene:" line, which lets between() separate them below.
    const std::string out = play(
        "wait 1.5\n"
        "tap 804 600\n"  // help
        "wait 0.2\n"
        "tap 50 434\n"  // topic 1
        "dump\n"
        "tap 60 42\n"  // back
        "wait 1.5\n"
        "tap 704 600\n"  // encyclopedia
        "wait 1.0\n"
        "tap 303 510\n"               // the third enemy
        "drag 300 300 200 300 0.1\n"  // to page 1
        "wait 0.3\n"
        "dump\n"
        "tap 202 606\n"  // skills tab
        "wait 1.0\n"
        "dump\n"
        "tap 60 42\n"
        "wait 1.0\n"
        "quit\n");
    // The two encyclopedia tabs are scenes of their own, so the tab switch adds an entry, while
    // the page turn adds none.
    EXPECT_EQ(scenes(out), (std::vector<std::string>{"CMyCastle", "CHelpMenu", "CMyCastle", "CIllustrations_Enemy",
                                                     "CIllustrations_Skill", "CMyCastle"}))
        << out;
    // The castle appears three times in the output; between() ends at the first one after the help
    // screen.
    const std::string help = between(out, "scene: CHelpMenu", "scene: CMyCastle");
    EXPECT_NE(help.find("text=\"在空地上建造箭塔。\""), std::string::npos) << help;
    EXPECT_EQ(help.find("text=\"主公，先去战役。\""), std::string::npos) << help;
    const std::string enemies = between(out, "scene: CIllustrations_Enemy", "scene: CIllustrations_Skill");
    // The demo player has not met enemies 1 and 2.
    EXPECT_NE(enemies.find("texture=WeiZhiTuJian.png"), std::string::npos) << enemies;
    // Enemy 3 was tapped before the drag, and its text and picture must still be shown after the
    // page turn.
    EXPECT_NE(enemies.find("text=\"举盾前进。\""), std::string::npos) << enemies;
    EXPECT_NE(enemies.find("frame=EIO_3.png"), std::string::npos) << enemies;
    EXPECT_NE(enemies.find("pos=(262,126) visible=1 texture=FanYe.png"), std::string::npos) << enemies;
    // The tap aimed at this icon at x 303. After the page turn the dump gives -161 at the same
    // height of 510, about 464 points further left.
    EXPECT_NE(enemies.find("pos=(-161,510) visible=1 frame=ETJ_3.png"), std::string::npos) << enemies;
    // The script taps the tab but no skill, so the first skill has to open by itself.
    const std::string skills = between(out, "scene: CIllustrations_Skill", "scene: CMyCastle");
    EXPECT_NE(skills.find("text=\"第一计。\""), std::string::npos) << skills;
    EXPECT_NE(skills.find("frame=KIO_1.png"), std::string::npos) << skills;
}

}  // namespace
