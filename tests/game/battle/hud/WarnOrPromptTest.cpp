#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/battle/anim/cAnimationStall.h"
#include "game/battle/hud/CDDWarnOrPrompt.h"
#include "tests/game/battle/anim/BattleSheetFixture.h"
#include "tests/support/LogCapture.h"

using engine::Node;
using engine::Point;
using engine::Sprite;

namespace {

class WarnOrPromptTest : public battleanim::BattleSheetFixture {
protected:
    void SetUp() override {
        BattleSheetFixture::SetUp();
        CDDWarnOrPrompt::removePrompt();
        engine::Random::seed(7);
        startBattle();
    }
    void TearDown() override {
        CDDWarnOrPrompt::removePrompt();
        BattleSheetFixture::TearDown();
    }

    // A battle layer on a running scene that takes the prompt layer, as the
    // battle's opening does. The prompt pictures come from a loaded sheet.
    void startBattle() {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("prompts.plist");
        engine::Scene* scene = runEmptyScene();
        m_layer = engine::Layer::create();
        scene->addChild(m_layer);
        CDDWarnOrPrompt* prompt = CDDWarnOrPrompt::sharedWarnOrPromt();
        if (prompt->getParent()) prompt->removeFromParentAndCleanup(true);
        m_layer->addChild(prompt);
        runFrames(1);
    }

    // Children of the battle layer other than the prompt layer.
    std::vector<Sprite*> prompts() const {
        std::vector<Sprite*> out;
        for (Node* child : m_layer->getChildren()) {
            if (child != CDDWarnOrPrompt::intance) out.push_back(static_cast<Sprite*>(child));
        }
        return out;
    }

    // Actions take their first step, at no time, in the frame after they are run.
    void startActions() { runFrames(1); }

    static void seconds(double s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60.0)); i < n; ++i) {
            engine::Director::getInstance()->mainLoop(1.0 / 60.0);
        }
    }

    engine::Layer* m_layer = nullptr;
};

TEST_F(WarnOrPromptTest, RisingPicturesDriftToEitherSideAndGo) {
    const Point enemy(100.0f, 200.0f);
    CDDWarnOrPrompt* prompt = CDDWarnOrPrompt::sharedWarnOrPromt();
    // Two in one frame: both show.
    prompt->popUpWarmToImage("DiKang.png", enemy);
    prompt->popUpWarmToImage("DiKang.png", enemy);
    for (int i = 0; i < 18; ++i) prompt->popUpWarmToImage("ShanBi.png", enemy);
    std::vector<Sprite*> shown = prompts();
    ASSERT_EQ(shown.size(), 20u);
    EXPECT_EQ(shown[0]->getDisplayFrameName(), "DiKang.png");
    EXPECT_EQ(shown[1]->getDisplayFrameName(), "DiKang.png");
    EXPECT_EQ(shown[2]->getDisplayFrameName(), "ShanBi.png");
    for (Sprite* s : shown) {
        EXPECT_EQ(s->getZOrder(), 520);
        EXPECT_EQ(s->getScale(), 1.0f);
        EXPECT_EQ(s->getTag(), Node::kInvalidTag);
    }

    // Just before the end of the 0.5-s rise: 25 up, 5 to one side.
    startActions();
    seconds(29.0 / 60.0);
    int left = 0, right = 0;
    for (Sprite* s : prompts()) {
        EXPECT_NEAR(s->getPositionY(), 200.0f + 25.0f * 29.0f / 30.0f, 0.01f);
        const float dx = s->getPositionX() - 100.0f;
        EXPECT_NEAR(std::fabs(dx), 5.0f * 29.0f / 30.0f, 0.01f);
        (dx < 0 ? left : right)++;
    }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    // Other pictures bring no flash.
    EXPECT_EQ(m_layer->getChildByTag(1001), nullptr);

    seconds(2.0 / 60.0);
    EXPECT_TRUE(prompts().empty());
    EXPECT_EQ(CDDWarnOrPrompt::intance->getParent(), m_layer);
}

TEST_F(WarnOrPromptTest, CriticalHitAlsoFlashes) {
    CDDWarnOrPrompt::sharedWarnOrPromt()->popUpWarmToImage("BiSha.png", Point(300.0f, 100.0f));
    std::vector<Sprite*> shown = prompts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->getDisplayFrameName(), "BiSha.png");
    Node* flash = m_layer->getChildByTag(1001);
    ASSERT_EQ(flash, shown[1]);
    EXPECT_EQ(flash->getZOrder(), 420);
    EXPECT_EQ(flash->getPositionX(), 300.0f);
    EXPECT_EQ(flash->getPositionY(), 100.0f);

    // "ArrowEffect4": three frames of 1/12 s, then the flash goes; the word stays.
    startActions();
    seconds(0.1);
    EXPECT_EQ(static_cast<Sprite*>(flash)->getDisplayFrameName(), "ArrowEffect4_2.png");
    seconds(0.2);
    EXPECT_EQ(m_layer->getChildByTag(1001), nullptr);
    ASSERT_EQ(prompts().size(), 1u);
    seconds(0.25);
    EXPECT_TRUE(prompts().empty());
}

TEST_F(WarnOrPromptTest, OneShotAnimationFromTheCatalogue) {
    CDDWarnOrPrompt* prompt = CDDWarnOrPrompt::sharedWarnOrPromt();
    prompt->popUpAnim("ZhaoHuan", Point(200.0f, 150.0f));
    ASSERT_EQ(prompts().size(), 1u);
    Sprite* summon = prompts()[0];
    EXPECT_EQ(summon->getZOrder(), 150);
    EXPECT_EQ(summon->getDisplayFrameName(), "null_8X8.png");
    EXPECT_TRUE(cAnimationStall::instance()->hasAnimation("ZhaoHuan"));
    startActions();
    seconds(0.2);
    EXPECT_EQ(summon->getDisplayFrameName(), "ZhaoHuan_3.png");
    seconds(0.2);  // four frames of 1/12 s
    EXPECT_TRUE(prompts().empty());

    // A name the catalogue does not know shows nothing.
    testsupport::LogCapture log;
    prompt->popUpAnim("noSuchAnim", Point(200.0f, 150.0f));
    EXPECT_TRUE(log.contains("CDDWarnOrPrompt: no animation noSuchAnim"));
    EXPECT_TRUE(prompts().empty());
    // Neither does a picture that is in no loaded sheet.
    prompt->popUpWarmToImage("Missing.png", Point(1, 1));
    EXPECT_TRUE(prompts().empty());
}

TEST_F(WarnOrPromptTest, BossWarningFadesInAndShakesTheBattlefield) {
    m_layer->setPosition(Point(0.0f, 0.0f));
    CDDWarnOrPrompt::sharedWarnOrPromt()->popUpBossWarn(Point(480.0f, 320.0f));
    ASSERT_EQ(prompts().size(), 1u);
    Sprite* warning = prompts()[0];
    EXPECT_EQ(warning->getDisplayFrameName(), "Boss_Tips.png");
    EXPECT_EQ(warning->getZOrder(), 320);
    EXPECT_EQ(warning->getOpacity(), 128);
    EXPECT_EQ(warning->getScale(), 1.0f);

    startActions();
    seconds(0.2);
    EXPECT_EQ(warning->getOpacity(), 128);
    seconds(0.3);  // 0.5 s: faded in and shrunk
    EXPECT_EQ(warning->getOpacity(), 255);
    EXPECT_FLOAT_EQ(warning->getScale(), 0.5f);
    EXPECT_EQ(m_layer->getPositionY(), 0.0f) << "the shake waits 0.6 s";
    seconds(0.2);  // 0.7 s
    EXPECT_NEAR(m_layer->getPositionY(), 3.0f, 0.01f);
    seconds(0.1);  // 0.8 s: the fade-out starts
    EXPECT_NEAR(m_layer->getPositionY(), -3.0f, 0.01f);
    EXPECT_EQ(prompts().size(), 1u);
    seconds(0.05);
    EXPECT_LT(warning->getOpacity(), 255);
    seconds(0.1);  // 0.95 s: gone
    EXPECT_TRUE(prompts().empty());
    EXPECT_NEAR(m_layer->getPositionY(), 1.5f, 0.01f);
    seconds(0.1);  // the shake ends where it started
    EXPECT_FLOAT_EQ(m_layer->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(m_layer->getPositionX(), 0.0f);
}

TEST_F(WarnOrPromptTest, HalfScaleOnAWindow320PixelsHigh) {
    CDDWarnOrPrompt::removePrompt();
    // As the launch sets up such a window: the half-size content scale.
    engine::Director::getInstance()->setFrameSize(engine::Size(480.0f, 320.0f));
    engine::Director::getInstance()->setContentScaleFactor(0.5f);
    startBattle();
    CDDWarnOrPrompt* prompt = CDDWarnOrPrompt::sharedWarnOrPromt();
    prompt->popUpWarmToImage("BiSha.png", Point(10, 10));
    prompt->popUpAnim("ZhaoHuan", Point(10, 10));
    prompt->popUpBossWarn(Point(480, 320));
    ASSERT_EQ(prompts().size(), 4u);
    for (Sprite* s : prompts()) EXPECT_EQ(s->getScale(), 0.5f);
    EXPECT_EQ(prompts()[3]->getOpacity(), 128);
}

TEST_F(WarnOrPromptTest, OneInstanceMovedFromBattleToBattleAndRemoved) {
    CDDWarnOrPrompt* prompt = CDDWarnOrPrompt::sharedWarnOrPromt();
    EXPECT_EQ(CDDWarnOrPrompt::intance, prompt);
    EXPECT_EQ(prompt->getParent(), m_layer);
    prompt->popUpWarmToImage("DiKang.png", Point(50, 50));
    prompt->popUpBossWarn(Point(480, 320));
    engine::Layer* oldLayer = m_layer;
    ASSERT_EQ(prompts().size(), 2u);

    // The next battle layer takes it over; the old layer's prompts finish there.
    startBattle();
    EXPECT_EQ(CDDWarnOrPrompt::sharedWarnOrPromt(), prompt);
    EXPECT_EQ(prompt->getParent(), m_layer);
    (void)oldLayer;

    // The battle layer's end removes the instance while a prompt is still rising.
    prompt->popUpWarmToImage("ShanBi.png", Point(50, 50));
    CDDWarnOrPrompt::removePrompt();
    EXPECT_EQ(CDDWarnOrPrompt::intance, nullptr);
    ASSERT_EQ(m_layer->getChildrenCount(), 1u);
    seconds(0.6);
    EXPECT_EQ(m_layer->getChildrenCount(), 0u) << "it still goes at its end";

    // Without a parent a prompt shows nothing.
    testsupport::LogCapture log;
    CDDWarnOrPrompt::sharedWarnOrPromt()->popUpBossWarn(Point(480, 320));
    EXPECT_TRUE(log.contains("CDDWarnOrPrompt: no battle layer for the boss warning"));
    CDDWarnOrPrompt::removePrompt();
    CDDWarnOrPrompt::removePrompt();  // twice is harmless
}

}  // namespace
