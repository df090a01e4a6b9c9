// Inputs the fuzzer turned up in stage files.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/stage/BaseAttributes.h"
#include "tests/game/battle/stage/StageFileSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using BaseAttributesRegressionTest = stagefile::FileFixture;

// The counts of a stage file drove the reading loops as they stood: a
// startCount of 2147483647 meant four billion key searches and as many
// points, so the stage menu never got to open the battle.
TEST_F(BaseAttributesRegressionTest, CountsFromTheFileAreCut) {
    writeFile(assets() + "stage_1_1_1.csv",
              "[base]\n"
              "startCount = 2147483647\n"
              "waveCount = 1000000\n"
              "start_1 = 120;40\n"
              "end_2 = 5;6\n"
              "[wave1]\n"
              "t_conut = 2147483647\n"
              "enemy_1 = 步兵;7;1;1.0;1\n"
              "enemy_300 = 骑兵;8;1;1.0;1\n");
    testsupport::LogCapture log;
    const m_baseData* data = BaseAttributes::sharedBaseAttributes()->getGameBaseData("stage_1_1_1.csv");
    ASSERT_NE(data, nullptr);

    EXPECT_EQ(data->startCount, 64);
    ASSERT_EQ(data->startPoints.size(), 64u);
    ASSERT_EQ(data->endPoints.size(), 64u);
    EXPECT_EQ(data->startPoints[0], engine::Point(120, 40));
    EXPECT_EQ(data->endPoints[1], engine::Point(5, 6));
    EXPECT_TRUE(log.contains("stage file stage_1_1_1.csv: startCount 2147483647 cut to 64"));

    // Waves without a section of their own read the last one found (wave1).
    EXPECT_EQ(data->waveCount, 99);
    ASSERT_EQ(data->waves.size(), 99u);
    EXPECT_TRUE(log.contains("stage file stage_1_1_1.csv: waveCount 1000000 cut to 99"));
    for (const m_waveData& wave : data->waves) {
        EXPECT_EQ(wave.t_conut, 256);
        ASSERT_EQ(wave.enemies.size(), 256u);
        EXPECT_EQ(wave.enemies[0].id, 7);
    }
    EXPECT_TRUE(log.contains("stage file stage_1_1_1.csv: t_conut 2147483647 cut to 256"));
    // enemy_300 lies beyond the cut; missing entries have id 0.
    EXPECT_EQ(data->enemyIds, (std::vector<int>{7, 0}));
}

// Counts within the limits read exactly as many entries as they say.
TEST_F(BaseAttributesRegressionTest, CountsAtTheLimitsAreKept) {
    writeFile(assets() + "stage_1_1_1.csv", "[base]\nstartCount = 64\nwaveCount = 1\n[wave1]\nt_conut = 256\n");
    testsupport::LogCapture log;
    const m_baseData* data = BaseAttributes::sharedBaseAttributes()->getGameBaseData("stage_1_1_1.csv");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->startPoints.size(), 64u);
    ASSERT_EQ(data->waves.size(), 1u);
    EXPECT_EQ(data->waves[0].enemies.size(), 256u);
    EXPECT_FALSE(log.contains("cut to"));
}

}  // namespace
