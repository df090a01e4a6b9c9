// The campaign in the host: host/demo/stage.script opens the city map from
// the castle hub, the stage menu of city 2 and its hero lineup, puts a hero
// into a slot and saves through the loopback server.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/battle/stage/BaseAttributes.h"
#include "game/core/app/DataModel.h"
#include "tests/host/HostTourFixture.h"

namespace {

// host/demo/stage.script from the castle hub on: the test build logs in
// through the store channel, so the script's title and login part is left
// to scripts/run.sh.
std::string castlePart() {
    std::ifstream in(std::string(AT_FIXTURES_DIR) + "/../../host/demo/stage.script");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t from = text.find("# From the castle hub on");
    EXPECT_NE(from, std::string::npos);
    return from == std::string::npos ? std::string() : "wait 1.5\n" + text.substr(from);
}

using StageTourTest = HostTourTest;

TEST_F(StageTourTest, FromTheCastleToTheStagesAndALineupSaved) {
    const std::string out = play(castlePart());
    EXPECT_EQ(scenes(out),
              (std::vector<std::string>{"CMyCastle", "SysMenu HUD", "StageMenu", "CHeroSetingScene", "StageMenu"}))
        << out;
    EXPECT_TRUE(asked("/?ct=tower&ac=barrier&usersn=20005&city=2"));
    EXPECT_TRUE(asked("/?ct=tower&ac=huro&usersn=20005&city=2"));
    EXPECT_TRUE(asked("/?ct=tower&ac=huro_config&usersn=20005&city=2&h1=7477&h2=7471&h3=7475&h4=0&h5=0")) << out;

    // The lineup's dump before the save: the hero in slot 2, the other in the list.
    const std::string lineup = between(out, "CHeroSetingScene", "scene: StageMenu");
    EXPECT_NE(lineup.find("heroAvatar"), std::string::npos) << out;
    EXPECT_NE(lineup.find("pos=(520,200)"), std::string::npos) << lineup;
    EXPECT_NE(lineup.find("text=\"田单\""), std::string::npos) << lineup;
    // The stage menu's dump after it: stage 2 of city 2, difficulty 2.
    const std::string stages = out.substr(out.rfind("scene: StageMenu"));
    EXPECT_NE(stages.find("text=\"刀币  380\""), std::string::npos) << stages;
    EXPECT_NE(stages.find("text=\"2/10\""), std::string::npos) << stages;
    EXPECT_EQ(BaseAttributes::sharedBaseAttributes()->getLevelRecord()->lv, 11);
    EXPECT_EQ(DataModel::getModel()->stageRecord.hero[0].atk, 120);
}

}  // namespace
