/*
 * Loads stage files through the BaseAttributes singleton and checks the record that comes back,
 * from the base counts and point lists to the waves and the enemy ids. The fixture tests start
 * with stage_1_1_1.csv in the asset directory and go through getGameBaseData, after which
 * getBaseData gives the same record. The last test loads no file and closes the singleton before
 * and after itself, because its state would otherwise outlive the test.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/battle/stage/BaseAttributes.h"
#include "tests/game/battle/stage/StageFileSupport.h"
#include "tests/support/LogCapture.h"

namespace {

class BaseAttributesTest : public stagefile::FileFixture {
protected:
    void SetUp() override {
        // The asset directory comes from the base fixture, so its SetUp has to run before the
        // stage file is written there.
        FileFixture::SetUp();
        writeFile(assets() + "stage_1_1_1.csv", readFile(std::string(AT_FIXTURES_DIR) + "/battle/stage_1_1_1.csv"));
    }
};

TEST_F(BaseAttributesTest, LoadsTheStageFile) {
    const m_baseData* data = BaseAttributes::sharedBaseAttributes()->getGameBaseData("stage_1_1_1.csv");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data, BaseAttributes::sharedBaseAttributes()->getBaseData());
    EXPECT_EQ(data->FileType, 1);
    EXPECT_EQ(data->money, 500);
    EXPECT_EQ(data->health, 20);
    EXPECT_EQ(data->startCount, 2);
    EXPECT_EQ(data->endCount, 1);
    EXPECT_EQ(data->waveCount, 3);
    EXPECT_EQ(data->arrowTowerMax, 5);
    EXPECT_EQ(data->poisonTowerMax, 4);
    EXPECT_EQ(data->hammerTowerMax, 3);
    EXPECT_EQ(data->trebuchetTowerMax, 2);
    EXPECT_EQ(data->bossID, 9001);
    EXPECT_EQ(data->currentWave, 0);
    EXPECT_EQ(data->level, 0);

    // Both point lists follow startCount; a short "start_2" keeps y at 0.
    ASSERT_EQ(data->startPoints.size(), 2u);
    EXPECT_EQ(data->startPoints[0], engine::Point(120, 40));
    EXPECT_EQ(data->startPoints[1], engine::Point(7, 0));
    ASSERT_EQ(data->endPoints.size(), 2u);
    EXPECT_EQ(data->endPoints[1], engine::Point(880, 610));

    ASSERT_EQ(data->waves.size(), 3u);
    const m_waveData& first = data->waves[0];
    EXPECT_EQ(first.conut, 8);
    EXPECT_EQ(first.t_conut, 3);
    EXPECT_FLOAT_EQ(first.w_time, 5.5f);
    ASSERT_EQ(first.enemies.size(), 3u);
    EXPECT_EQ(first.enemies[1].name, "骑兵");
    EXPECT_EQ(first.enemies[1].id, 3);
    EXPECT_EQ(first.enemies[1].third, 2);
    EXPECT_FLOAT_EQ(first.enemies[1].fourth, 0.75f);
    EXPECT_EQ(first.enemies[1].fifth, 1);
    EXPECT_EQ(first.enemies[2].id, 1);

    // A short entry keeps its missing values at 0; the name is cut to 51
    // bytes without splitting a character.
    const m_enemyData& longName = data->waves[1].enemies[1];
    // Sixteen characters of three UTF-8 bytes plus "AB" make 50 bytes; one more multi-byte
    // character would pass the cut.
    EXPECT_EQ(longName.name, "长城守卫长城守卫长城守卫长城守卫AB");
    EXPECT_EQ(longName.id, 7);
    EXPECT_EQ(longName.third, 1);
    EXPECT_EQ(longName.fourth, 0.0f);
    EXPECT_EQ(longName.fifth, 0);

    // No section "wave3": its keys come from "wave2" again.
    EXPECT_EQ(data->waves[2].conut, 2);
    ASSERT_EQ(data->waves[2].enemies.size(), 2u);
    EXPECT_EQ(data->waves[2].enemies[0].name, "Archer");

    // Each id is listed once, though id 7 of the second wave comes up again when the third wave
    // repeats that section.
    EXPECT_EQ(data->enemyIds, (std::vector<int>{1, 3, 2, 7}));
}

TEST_F(BaseAttributesTest, ReplacesTheRecordAndCopiesDuplicateLists) {
    BaseAttributes* base = BaseAttributes::sharedBaseAttributes();
    // Copied by value, since the next load replaces the record; the 500 and the three waves
    // checked below must survive that load.
    m_baseData copy = *base->getGameBaseData("stage_1_1_1.csv");

    writeFile(assets() + "other.csv", "[Base]\nmoney = 80\n");
    const m_baseData* other = base->getGameBaseData("other.csv");
    EXPECT_EQ(other->money, 80);
    EXPECT_TRUE(other->waves.empty());
    EXPECT_EQ(copy.money, 500);
    EXPECT_EQ(copy.waves.size(), 3u);
}

TEST_F(BaseAttributesTest, MissingFileGivesAZeroedRecord) {
    testsupport::LogCapture log;
    const m_baseData* data = BaseAttributes::sharedBaseAttributes()->getGameBaseData("stage_9_9_9.csv");
    EXPECT_TRUE(log.contains("err get data from file: stage_9_9_9.csv"));
    EXPECT_EQ(data->money, 0);
    EXPECT_EQ(data->waveCount, 0);
    EXPECT_TRUE(data->startPoints.empty());
    EXPECT_TRUE(data->waves.empty());
}

TEST(BaseAttributesSingletonTest, LevelRecordLivesWithTheSingleton) {
    // Without a fixture, the test closes the singleton itself, so that the zeros below come from a
    // new one and not from an earlier test.
    BaseAttributes::closedBaseAttributes();
    BaseAttributes* base = BaseAttributes::sharedBaseAttributes();
    LevelRecord* record = base->getLevelRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->city, 0);
    EXPECT_EQ(record->lv, 0);
    record->city = 10;
    record->lv = 55;
    EXPECT_EQ(BaseAttributes::sharedBaseAttributes()->getLevelRecord()->lv, 55);
    EXPECT_EQ(base->initTower(), 1);
    // No stage file has been loaded since the singleton was closed, so there is no record yet,
    // while the level record already exists.
    EXPECT_EQ(base->getBaseData(), nullptr);
    BaseAttributes::closedBaseAttributes();
}

}  // namespace
