/*
 * Plays whole arena fights on CPKScene against the test server and checks what a player would see.
 * A test sets the opponent, shows the screen and runs frames until the reply starts the replay;
 * the scene then works through its rounds, played as a run, a strike and a run back, and ends in
 * one CPKResult. replay() polls the scene frame by frame and turns changes in the attacker's
 * strike count into Strike records. Prestige, remaining fights and outcome live in globals, which
 * SetUp or the tests set beforehand where a check depends on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/ProgressTimer.h"
#include "game/castle/achievements/CAchievementPopUp.h"
#include "game/castle/arena/CPKResult.h"
#include "game/castle/arena/CPKScene.h"
#include "game/castle/arena/FightRound_Structure.h"
#include "game/core/stores/RubbishBin.h"
#include "tests/game/castle/arena/ArenaFixture.h"

namespace arenatest {
namespace {

using engine::Point;

// What a frame of the replay showed at a strike.
struct Strike {
    double at;       // seconds after the reply
    double roundAt;  // when its round began, seconds after the reply
    int attacker;
    int target;
    std::string digits;  // empty: no digits shown
    bool critical;
    bool dodge;
    Point mark;  // where the digits (or the dodge mark) went
};

class CPKSceneTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // Each fighter: stand 1 frame, run 1, strike 4 (0.6 s), hurt 2.
        for (const char* name : {"PangJuan", "LianPo", "WangJian", "JingKe"}) {
            for (const char* dir : {"_Left_", "_Right_", "_Up_", "_Down_"}) {
                addFrames(std::string(name) + "_Stop" + dir, 1);
                addFrames(std::string(name) + "_Run" + dir, 1);
                addFrames(std::string(name) + "_Attack" + dir, 4);
                addFrames(std::string(name) + "_Hurt" + dir, 2);
            }
        }
        // Starting values for the sums checked later: one fight leaves 4, and a reward of 15 makes
        // 115.
        g_iPKRemain = 5;
        g_iShengWang = 100;
    }

    // The fight screen against `opponent`, up to the frame that handled the
    // reply.
    CPKScene* fight(int opponent) {
        // The id goes into the request the screen sends, so it is set before the screen is made.
        g_iOpponentID = opponent;
        CPKScene* scene = show(CPKScene::create());
        EXPECT_TRUE(runUntil([&] { return scene->isStarted(); }));
        // Zero point for the times that replay() notes; read here, it leaves out the wait for the
        // server.
        m_replyAt = engine::Clock::now();
        return scene;
    }

    // Frames until the result shows (at most `seconds`), noting every strike.
    std::vector<Strike> replay(CPKScene* scene, double seconds = 10) {
        std::vector<Strike> strikes;
        unsigned int seenStrikes = 0;
        CBaseCharacter* last = nullptr;
        double roundAt = 0;
        const double end = engine::Clock::now() + seconds;
        while (!scene->getResult() && engine::Clock::now() < end) {
            CBaseCharacter* attacker = scene->getAttacker();
            // A round is recognised by a change of attacker. The new attacker's present count
            // becomes the baseline, so strikes it has already made are not noted again.
            if (attacker != last) {
                last = attacker;
                roundAt = engine::Clock::now() - m_replyAt;
                seenStrikes = attacker ? attacker->getStrikes() : 0;
            }
            frame();
            // The attacker was read before the frame and must still be the same after it;
            // otherwise the round has moved on and getTarget() would belong to another one. A
            // strike is noted in the frame in which the count changes.
            if (attacker && scene->getAttacker() == attacker && attacker->getStrikes() != seenStrikes) {
                seenStrikes = attacker->getStrikes();
                Strike strike{engine::Clock::now() - m_replyAt,
                              roundAt,
                              attacker->getKind(),
                              scene->getTarget()->getKind(),
                              "",
                              false,
                              false,
                              Point()};
                engine::Sprite* critical = scene->getCriticalMark();
                engine::Sprite* dodge = scene->getDodgeMark();
                // Whether a mark is shown is told by its running actions, so this has to be read
                // in the very frame of the strike, before they end.
                strike.critical = critical->numberOfRunningActions() > 0;
                strike.dodge = dodge->numberOfRunningActions() > 0;
                if (scene->getNumberLabel()->numberOfRunningActions() > 0) {
                    strike.digits = scene->getNumberLabel()->getString();
                    strike.mark = scene->getNumberLabel()->getPosition();
                } else if (strike.dodge) {
                    strike.mark = dodge->getPosition();
                }
                strikes.push_back(strike);
            }
        }
        return strikes;
    }

    double m_replyAt = 0;
};

// Numbers may be parted by commas, by \n or by \r\n, and keep their sign. A missing fourth number
// reads as 0, so the strike is not critical.
TEST_F(CPKSceneTest, RoundsOfText) {
    const FightRound_Structure round = FightRound_Structure::fromText("7469,-7470,120,1");
    EXPECT_EQ(round.attacker, 7469);
    EXPECT_EQ(round.target, -7470);
    EXPECT_EQ(round.damage, 120);
    EXPECT_EQ(round.critical, 1);
    const FightRound_Structure lines = FightRound_Structure::fromText("-7470\r\n7469\n0");
    EXPECT_EQ(lines.attacker, -7470);
    EXPECT_EQ(lines.target, 7469);
    EXPECT_EQ(lines.damage, 0);
    EXPECT_EQ(lines.critical, 0);
    // The second argument caps the count: eleven numbers give nine. Text that is no number reads
    // as 0, and values beyond int are held at its limits.
    EXPECT_EQ(readArenaInts("1,2,3,4,5,6,7,8,9,10,11", 9).size(), 9u);
    EXPECT_EQ(readArenaInts("", 9).size(), 0u);
    EXPECT_EQ(readArenaInts("x,99999999999,-99999999999", 9), (std::vector<int>{0, INT_MAX, INT_MIN}));
}

// The whole fixture fight: the request, the fighters on their cells, each
// round's strike with its digits and marks at its time, the rounds that
// cannot be played passed over, the beaten fighter fading, one result.
TEST_F(CPKSceneTest, WholeReplayOfTheFixtureFight) {
    CPKScene* scene = fight(501);
    const auto requests = seen("pk");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/?ct=pk&usersn=10001&pkid=501");
    EXPECT_EQ(g_iPKRemain, 4);
    EXPECT_EQ(g_iResult, 1);
    EXPECT_EQ(g_iShengWangReward, 15);
    EXPECT_EQ(scene->getAchievementTexts(), (std::vector<std::string>{"初战告捷", "连胜三场"}));
    // The banners wait, transparent, for the result.
    ASSERT_EQ(scene->getBanners().size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        const CAchievementPopUp* banner = scene->getBanners()[k].get();
        EXPECT_EQ(banner->getBackground()->getParent(), scene);
        EXPECT_EQ(banner->getBackground()->getZOrder(), 51);
        EXPECT_EQ(banner->getLabel()->getZOrder(), 52);
        EXPECT_EQ(banner->getBackground()->getPosition(), Point(480, 600 - 60 * static_cast<float>(k)));
        EXPECT_EQ(banner->getLabel()->getString(), k == 0 ? "初战告捷" : "连胜三场");
    }

    ASSERT_EQ(scene->getPlayerFighters().size(), 2u);
    ASSERT_EQ(scene->getOpponentFighters().size(), 2u);
    // These pointers are used until after lianPo has faded, so the scene has to keep a beaten
    // fighter alive.
    const CBaseCharacter* pangJuan = scene->getPlayerFighters()[0].get();
    const CBaseCharacter* wangJian = scene->getPlayerFighters()[1].get();
    const CBaseCharacter* lianPo = scene->getOpponentFighters()[0].get();
    const CBaseCharacter* jingKe = scene->getOpponentFighters()[1].get();
    EXPECT_EQ(pangJuan->getName(), "PangJuan");
    EXPECT_EQ(pangJuan->getHome(), Point(250, 290));
    EXPECT_EQ(wangJian->getHome(), Point(150, 290));
    EXPECT_EQ(lianPo->getHome(), Point(710, 290));
    EXPECT_EQ(jingKe->getHome(), Point(810, 230));
    EXPECT_EQ(pangJuan->getHPBar()->getPosition(), Point(250, 315));
    EXPECT_FLOAT_EQ(lianPo->getMaxHP(), 150);
    EXPECT_EQ(scene->getRounds().size(), 6u);

    const std::vector<Strike> strikes = replay(scene);
    ASSERT_NE(scene->getResult(), nullptr);
    ASSERT_EQ(strikes.size(), 4u);
    // Run 0.25 s, strike 0.6 s, run back 0.25 s: a round every 1.1 s, each
    // step of it starting on the frame after the one before ended.
    const double frames = 2.5 / 60;
    const double roundFrames = 3.5 / 60;  // three steps a round
    EXPECT_NEAR(strikes[0].roundAt, 0, frames);
    for (size_t i = 0; i < strikes.size(); ++i) {
        // The strike is counted as it begins, once the 0.25 s run is over, not after its own 0.6
        // s.
        EXPECT_NEAR(strikes[i].at - strikes[i].roundAt, 0.25, frames) << "strike " << i;
        if (i > 0) {
            EXPECT_NEAR(strikes[i].roundAt - strikes[i - 1].roundAt, 1.1, roundFrames) << "round " << i;
        }
    }

    EXPECT_EQ(strikes[0].attacker, 7469);
    EXPECT_EQ(strikes[0].target, 7470);
    EXPECT_EQ(strikes[0].digits, "120");
    EXPECT_TRUE(strikes[0].critical);
    EXPECT_FALSE(strikes[0].dodge);
    // Digits appear 60 above the target's home: (710, 290) gives (710, 350). The critical mark
    // stands 60 to their left.
    EXPECT_EQ(strikes[0].mark, Point(710, 350));
    EXPECT_EQ(scene->getCriticalMark()->getPosition(), Point(650, 350));

    EXPECT_EQ(strikes[1].attacker, 7470);
    EXPECT_EQ(strikes[1].target, 7469);
    // A dodge shows its own mark in the digits' place and no number.
    EXPECT_EQ(strikes[1].digits, "");
    EXPECT_TRUE(strikes[1].dodge);
    EXPECT_EQ(strikes[1].mark, Point(250, 350));

    EXPECT_EQ(strikes[2].attacker, 7471);
    EXPECT_EQ(strikes[2].digits, "50");
    EXPECT_FALSE(strikes[2].critical);

    // Rounds 4 (a beaten attacker) and 5 (a kind not on the field) are
    // passed over; round 6 follows at once.
    EXPECT_EQ(strikes[3].attacker, 7472);
    EXPECT_EQ(strikes[3].target, 7471);
    EXPECT_EQ(strikes[3].digits, "60");
    EXPECT_EQ(strikes[3].mark, Point(150, 350));

    // roundAt counts from the reply, so m_replyAt is taken off too. The result comes when the last
    // round's full 1.1 s are over.
    EXPECT_NEAR(engine::Clock::now() - strikes[3].roundAt - m_replyAt, 1.1, roundFrames);
    // 150 less 120 and 50: health is not held at 0.
    EXPECT_FLOAT_EQ(lianPo->getHP(), -20);
    EXPECT_TRUE(lianPo->isDying());
    EXPECT_EQ(lianPo->getHPBar()->getParent(), nullptr);
    EXPECT_FLOAT_EQ(pangJuan->getHP(), 300);  // the dodge took 0
    EXPECT_FLOAT_EQ(wangJian->getHP(), 140);
    run(0.6);
    // 200 less 60 is 140, and 140 of 200 is 70 percent. The bar is read 0.6 s after the result, by
    // when it has reached that value.
    EXPECT_FLOAT_EQ(wangJian->getHPBar()->getPercentage(), 70);
    run(2.0);
    EXPECT_EQ(lianPo->getBody()->getOpacity(), 0);

    // Popped up with the result (2.6 s ago): visible until 7.15 s after it.
    EXPECT_EQ(scene->getBanners()[0]->getBackground()->getOpacity(), 255);
    EXPECT_EQ(scene->getBanners()[1]->getLabel()->getOpacity(), 255);
    // 2.6 s have passed since the result, so this brings the banners to 7.6 s, past the end of
    // their fade.
    run(5.0);
    EXPECT_EQ(scene->getBanners()[0]->getBackground()->getOpacity(), 0);

    EXPECT_EQ(scene->getResultsMade(), 1);
    EXPECT_EQ(g_iShengWang, 115);
    CPKResult* result = scene->getResult();
    EXPECT_EQ(result->getPrestigeLabel()->getString(), "115");
    EXPECT_EQ(result->getRewardLabel()->getString(), "+15");
    EXPECT_EQ(result->getFightsLabel()->getString(), "4");
    EXPECT_EQ(result->getExitItem()->getPosition(), Point(678, 120));
    EXPECT_EQ(result->getContinueItem()->getPosition(), Point(678, 194));
}

// Skip before the reply does nothing; during the rounds and after them it
// gives one result and one prestige gain, whatever follows.
TEST_F(CPKSceneTest, SkipBeforeDuringAndAfterGivesOneResult) {
    g_iOpponentID = 501;
    CPKScene* early = show(CPKScene::create());
    // A skip before the reply is not remembered: there is still no result when the replay starts.
    early->trans(nullptr);
    EXPECT_EQ(early->getResult(), nullptr);
    ASSERT_TRUE(runUntil([&] { return early->isStarted(); }));
    EXPECT_EQ(early->getResult(), nullptr);

    struct Case {
        const char* name;
        double skipAfter;  // seconds of replay before the skip
    };
    // Four played rounds of 1.1 s make 4.4 s, so 1.5 s falls in the second round and 6.0 s after
    // the result is up.
    for (const Case& c : {Case{"during", 1.5}, Case{"after", 6.0}}) {
        SCOPED_TRACE(c.name);
        // Set again for each case, as the one before has raised it to 115.
        g_iShengWang = 100;
        CPKScene* scene = fight(501);
        run(c.skipAfter);
        scene->trans(nullptr);
        scene->trans(nullptr);
        tapAt(480, 36);  // the skip button, under the result now
        // Longer than the whole replay, so a round left running by the skip would have time to
        // make a second result.
        run(6.0);
        EXPECT_EQ(scene->getResultsMade(), 1);
        EXPECT_EQ(g_iShengWang, 115);
    }
}

TEST_F(CPKSceneTest, FightWithoutRoundsShowsTheLossAtOnce) {
    CPKScene* scene = fight(502);
    // The update of the reply's frame shows it.
    EXPECT_TRUE(scene->isDone());
    ASSERT_NE(scene->getResult(), nullptr);
    EXPECT_EQ(g_iResult, -1);
    CPKResult* result = scene->getResult();
    EXPECT_NE(result->getPicture()->getTexture()->getKey().find("PK_ShiBai.png"), std::string::npos);
    // A loss has its own layout: exit at y 162 and continue at 238, where a win has 120 and 194.
    EXPECT_EQ(result->getExitItem()->getPosition(), Point(678, 162));
    EXPECT_EQ(result->getContinueItem()->getPosition(), Point(678, 238));
    EXPECT_EQ(result->getPrestigeLabel()->getPosition(), Point(380, 330));
    // The opponent came with 0 HP at most: its bar divides nothing.
    EXPECT_FLOAT_EQ(scene->getOpponentFighters()[0]->hpPercent(), 0);
}

TEST_F(CPKSceneTest, ErrorAndOddRepliesBuildNoFighter) {
    // Opponent 601 gets an error code with the fight's id, 602 a good code with another id, and
    // 603 a good code and id with data of the wrong shapes.
    server->addRules(R"([
      {"match": "pk/", "args": {"pkid": "601"}, "reply": {"code": "500", "id": "12"}},
      {"match": "pk/", "args": {"pkid": "602"}, "reply": {"code": "200", "id": "77", "data": {}}},
      {"match": "pk/", "args": {"pkid": "603"}, "reply": {"code": "200", "id": "12", "data": {
        "1": {"a": 7469, "b": ["x"]}, "2": "no", "3": {"1": 5, "2": "7469"}, "5": "1", "7": [1]}}}
    ])");
    for (int opponent : {601, 602}) {
        g_iOpponentID = opponent;
        CPKScene* scene = show(CPKScene::create());
        // fight() would wait for a start that does not come, so the requests are flushed and one
        // frame handles the reply.
        ASSERT_TRUE(flush());
        frame();
        EXPECT_FALSE(scene->isStarted());
        EXPECT_TRUE(scene->getPlayerFighters().empty());
    }
    // The right code and id do start the replay, but no player fighter comes of such data. One
    // round is read all the same; with nobody to play it, the result follows.
    CPKScene* odd = fight(603);
    EXPECT_TRUE(odd->getPlayerFighters().empty());
    EXPECT_EQ(odd->getRounds().size(), 1u);
    frame();
    EXPECT_NE(odd->getResult(), nullptr);
}

TEST_F(CPKSceneTest, ResultLeadsBackOrOnAndEndsTheArenaTutorial) {
    DDGameTutorial* tutorial = DDGameTutorial::getIntance();
    // Entries 2 and 16 are put at 1 so that the change to 2 can be seen once the result is up.
    tutorial->m_mapTutorial[2] = 1;
    tutorial->m_mapTutorial[16] = 1;
    CPKScene* scene = fight(502);
    ASSERT_NE(scene->getResult(), nullptr);
    EXPECT_EQ(tutorial->m_mapTutorial[2], 2);
    EXPECT_EQ(tutorial->m_mapTutorial[16], 2);

    struct Case {
        void (CPKResult::*button)(engine::Ref*);
        const char* opens;
    };
    // Either button leaves the scene, so each case plays a new fight to get a result of its own.
    for (const Case& c : {Case{&CPKResult::trans, "CTacticsMenu"}, Case{&CPKResult::trans_continue, "CPKSelectMenu"}}) {
        CPKScene* again = fight(502);
        // A marker in the bin: leaving the result must have cleared this name by the next frame.
        RubbishBin::getInstance()->addTexturePathToBin("left_behind.png");
        (again->getResult()->*c.button)(nullptr);
        frame();
        const auto& names = RubbishBin::getInstance()->getTextureNames();
        EXPECT_EQ(std::find(names.begin(), names.end(), "left_behind.png"), names.end());
        EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getChildren()[0]->getClassName(), c.opens);
    }
}

}  // namespace
}  // namespace arenatest
