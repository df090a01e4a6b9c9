/*
 * Loads the fixture's battle with a leader and a skill list of its own, then checks what the
 * battle builds from them and that a scripted run plays out the same twice. The setup writes into
 * the shared DataModel, so it has to come before the battle is opened. A run records timeline
 * events and the hero's moves as text, and two runs are compared through that text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/hero/HeroTD.h"
#include "game/battle/skills/Skill.h"
#include "tests/game/battle/BattleFixture.h"

namespace battletest {
namespace {

// The fixture's battle with a leader that fights (the fixture sheet "hero")
// and the stage's skill list 4, 0 (no such skill), 7 and 14.
class HeroBattleTest : public BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        // The time of the last move order is static in HeroTD and outlives a hero, so one left by
        // an earlier test could get this test's first tap dropped.
        HeroTD::resetMoveOrders();
        gk_data& stage = DataModel::getModel()->stageRecord;
        gk_data::_class_hero& leader = stage.hero.front();
        leader.ATKRange = 100.0;
        leader.ATKSPD = 1.0;
        leader.MoveSPD = 128.0;
        leader.atk = 30;
        leader.texture = "hero";
        stage.Skill.clear();
        for (long long id : {4LL, 0LL, 7LL, 14LL}) {
            gk_data::_class_Skill skill;
            skill.ID = id;
            skill.ATK = 10;
            skill.CD = 5;
            skill.range = 2;
            stage.Skill.push_back(skill);
        }
    }
    void TearDown() override {
        HeroTD::resetMoveOrders();
        BattleFixture::TearDown();
    }

    struct Played {
        std::vector<Timeline::Event> events;
        int kills = 0;
    };

    // The battle with the hero sent by two taps and a skill cast on the road.
    Played play() {
        Played played;
        GameLayer* layer = openLoadedBattle();
        if (!layer || !layer->getHero()) return played;
        HeroTD* hero = layer->getHero();
        Timeline timeline;
        layer->startGameButton(nullptr);
        std::string where;
        // 40 * 60 is 2400 frames, or 40 s at 60 frames a second. Taps and the cast hang on the
        // frame number and come before frame(), so both runs receive them at the same step.
        for (int i = 1; i <= 40 * 60; ++i) {
            if (i == 60) {
                EXPECT_TRUE(hero->orderByTap(engine::Point(640.0f, 430.0f)));
            }
            if (i == 900) {
                EXPECT_TRUE(hero->orderByTap(engine::Point(300.0f, 420.0f)));
            }
            if (i == 500) DataModel::getModel()->skills.front()->fireSkillTo(engine::Point(300.0f, 420.0f));
            frame();
            timeline.observe(static_cast<uint64_t>(i), layer);
            const std::string now = std::to_string(static_cast<int>(hero->getPositionX())) + "," +
                                    std::to_string(static_cast<int>(hero->getPositionY())) + " state " +
                                    std::to_string(hero->getHeroState());
            // Positions are cut to whole pixels, so an entry is added only when the pixel or the
            // state changes. Since `where` starts empty, frame 1 is always logged, and an empty
            // event list means the battle did not open.
            if (now != where) timeline.events.push_back({static_cast<uint64_t>(i), "hero " + now});
            where = now;
        }
        played.events = timeline.events;
        played.kills = layer->getKills();
        return played;
    }

    static std::string text(const std::vector<Timeline::Event>& events) {
        std::string out;
        for (const auto& event : events) out += std::to_string(event.frame) + " " + event.what + "\n";
        return out;
    }
};

TEST_F(HeroBattleTest, TheBattlePlacesTheLeaderAndTheStageSkills) {
    GameLayer* layer = openLoadedBattle();
    ASSERT_NE(layer, nullptr);
    HeroTD* hero = layer->getHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(DataModel::getModel()->heroTD, hero);
    EXPECT_TRUE(hero->isActive());
    // The middle point of lane 1.
    EXPECT_EQ(hero->getPosition(), engine::Point(400.0f, 440.0f));
    EXPECT_EQ(hero->getFightRange(), 80);
    EXPECT_EQ(hero->getWarnRange(), 250);

    // The first three records; id 0 makes no skill.
    const std::vector<Skill*>& skills = DataModel::getModel()->skills;
    ASSERT_EQ(skills.size(), 2u);
    EXPECT_EQ(skills[0]->getSkillId(), 4);
    EXPECT_EQ(skills[1]->getSkillId(), 7);
    EXPECT_FLOAT_EQ(skills[1]->getDamage(), 10.0f);  // times level number 1
    for (Skill* skill : skills) {
        EXPECT_EQ(skill->getParent(), layer);
        EXPECT_EQ(skill->getTag(), GameLayer::kSkillTag);
        EXPECT_EQ(skill->getPosition(), Skill::parkingSpot());
    }
    EXPECT_EQ(layer->getSkillAssetNames(), (std::vector<std::string>{"YiYiDaiLao", "knife"}));
}

TEST_F(HeroBattleTest, AHeroSentByTapsAndACastSkillPlayTheSameBattleEveryTime) {
    const Played first = play();
    ASSERT_FALSE(first.events.empty());
    EXPECT_GT(first.kills, 0) << text(first.events);
    EXPECT_NE(text(first.events).find("kill 1"), std::string::npos);
    bool walked = false;
    bool fought = false;
    for (const auto& event : first.events) {
        walked = walked || event.what.find("state 2") != std::string::npos;
        fought = fought || event.what.find("state 3") != std::string::npos;
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(fought);

    // The second run needs a freshly built fixture. gtest calls TearDown once more at the end of
    // the test, so the SetUp here keeps the calls paired.
    TearDown();
    SetUp();
    server->clearRequests();
    const Played second = play();
    EXPECT_EQ(second.kills, first.kills);
    // Comparing the joined text rather than the vectors makes a mismatch print both timelines in
    // full.
    EXPECT_EQ(text(second.events), text(first.events));
}

}  // namespace
}  // namespace battletest
