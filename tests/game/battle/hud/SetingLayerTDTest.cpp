/*
 * Exercises the options panel of the battle HUD: how it opens, what its items do and what state
 * remains once it closes. Apart from the test that calls resetGame directly, each test opens a
 * loaded battle, taps the HUD's settings button and presses the panel's items through the
 * director. Results are read from the panel, from shared state such as the director, its scheduler
 * and DataModel, and from the sound database on disk. A battle has to be open before openOptions,
 * because the panel is reached through the HUD.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ProgressTimer.h"
#include "game/battle/campaign/StageMenu.h"
#include "game/battle/hud/SetingLayerTD.h"
#include "tests/game/battle/hud/HudFixture.h"

namespace battletest {
namespace {

using engine::Point;
using MusicState = engine::AudioEngine::MusicState;

// A standard delegate under everything that counts the touches it is offered.
class CountingLayer : public engine::Layer {
public:
    static CountingLayer* create() {
        auto* layer = new CountingLayer();  // NOLINT: autoreleased below
        layer->init();
        // Touch has to be enabled here, or the layer would be offered nothing and a count of 0
        // would prove nothing.
        layer->setTouchEnabled(true);
        // The caller owns no reference, so the layer has to be added to a parent before the
        // autorelease pool is drained.
        layer->autorelease();
        return layer;
    }
    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override {
        events += static_cast<int>(touches.size());
    }
    void ccTouchesMoved(const std::vector<engine::Touch*>& touches) override {
        events += static_cast<int>(touches.size());
    }
    void ccTouchesEnded(const std::vector<engine::Touch*>& touches) override {
        events += static_cast<int>(touches.size());
    }
    // Sum of touches over the three phases, not of calls: a tap with one finger adds 2, one for
    // its begin and one for its end.
    int events = 0;
};

// The fixture battle with the sound switches stored on in "SetingSound.db".
class SetingLayerTDTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        // Both switches start at 1, so a test that finds a 0 in the table knows that it was
        // written during the test.
        makeDb(m_writable + DDPlayMusic::kDbName,
               "create table t_sound(EffectMusic integer, BgMusic integer); insert into t_sound values(1, 1);");
    }

    // The settings button of the loaded battle's HUD, pressed.
    SetingLayerTD* openOptions() {
        engine::Director::getInstance()->injectTapAt(hud()->getSettingsButton()->getPosition());
        SetingLayerTD* options = hud()->getOptionsLayer();
        EXPECT_NE(options, nullptr);
        // A layer that is not a child of the HUD counts as not opened and gives null, so callers
        // assert on the result before they use it.
        return options && options->getParent() == hud() ? options : nullptr;
    }
    // Having a layer is not enough: it must also have a parent, so a panel that was taken off the
    // HUD counts as closed even if the HUD still returns it.
    static bool optionsOpen() { return hud()->getOptionsLayer() && hud()->getOptionsLayer()->getParent(); }

    // Reads the rows through a connection of its own, so the tests compare what reached the file
    // and not the values held in memory. Each pair is effect first, music second. If the file
    // can't be opened or the query fails the result is empty, which fails a comparison with an
    // expected row.
    std::vector<std::pair<int, int>> storedSwitches() const {
        std::vector<std::pair<int, int>> values;
        sqlite3* db = nullptr;
        const std::string path = m_writable + DDPlayMusic::kDbName;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "select EffectMusic, BgMusic from t_sound", -1, &stmt, nullptr) == SQLITE_OK) {
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    values.emplace_back(sqlite3_column_int(stmt, 0), sqlite3_column_int(stmt, 1));
            }
            // Finalizing a null statement does nothing, so this also covers a failed prepare.
            sqlite3_finalize(stmt);
        }
        // Stands outside the open check because SQLite can hand out a handle even when opening
        // fails, and that handle has to be closed too.
        sqlite3_close(db);
        return values;
    }
};

TEST_F(SetingLayerTDTest, OpensOverTheHudPausedWithItsLayoutAndTheSwitchesShown) {
    struct Case {
        bool effect, music;
        unsigned effectIndex, musicIndex;
    };
    // Index 0 of a toggle stands for on and 1 for off. Turning off one switch at a time tells the
    // two apart: with effect off and music on the indices must be 1 and 0, so toggles wired the
    // wrong way round would fail.
    for (const Case& c : {Case{true, true, 0, 0}, Case{false, true, 1, 0}, Case{true, false, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.effect) + "," + std::to_string(c.music));
        ASSERT_NE(openHudBattle(), nullptr);
        // The switches are set before the panel opens, so the indices below show that it takes up
        // the current settings.
        DDPlayMusic::getIntance()->setEffectOn(c.effect);
        DDPlayMusic::getIntance()->setMusicOn(c.music);
        SetingLayerTD* options = openOptions();
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->getZOrder(), GameHUD::kOptionsZ);
        EXPECT_TRUE(engine::Director::getInstance()->isPaused());
        EXPECT_FALSE(hud()->isPaused());  // the pause button stays up
        EXPECT_EQ(options->getEffectToggle()->getSelectedIndex(), c.effectIndex);
        EXPECT_EQ(options->getMusicToggle()->getSelectedIndex(), c.musicIndex);

        engine::Sprite* background = options->getBackground();
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background->getTexture()->getKey(), "xuanxiang_bg.png");
        EXPECT_EQ(background->getAnchorPoint(), Point(0, 0));
        EXPECT_EQ(background->getScale(), 2.0f);
        EXPECT_EQ(options->getMenu()->getZOrder(), SetingLayerTD::kMenuZ);
        const std::pair<engine::MenuItem*, Point> items[] = {
            {options->getResumeButton(), Point(788, 506)},    {options->getEffectToggle(), Point(530, 356)},
            {options->getMusicToggle(), Point(530, 266)},     {options->getRestartButton(), Point(380, 180)},
            {options->getStageMenuButton(), Point(578, 180)},
        };
        for (const auto& item : items) {
            ASSERT_NE(item.first, nullptr);
            EXPECT_EQ(item.first->getParent(), options->getMenu());
            EXPECT_EQ(item.first->getPosition(), item.second);
        }
    }
}

// Two states are followed here: the director's pause, which the open panel causes by itself, and
// the HUD's own, which belongs to the pause button. Closing the panel must bring the director back
// to what it was before: still paused if the button was pressed first, running if not.
TEST_F(SetingLayerTDTest, ResumeKeepsAPauseMadeWithThePauseButton) {
    for (bool pausedFirst : {true, false}) {
        SCOPED_TRACE(pausedFirst);
        ASSERT_NE(openHudBattle(), nullptr);
        if (pausedFirst) press(hud()->getPauseToggle());
        ASSERT_EQ(hud()->isPaused(), pausedFirst);
        SetingLayerTD* options = openOptions();
        ASSERT_NE(options, nullptr);
        EXPECT_TRUE(engine::Director::getInstance()->isPaused());

        press(options->getResumeButton());
        EXPECT_FALSE(optionsOpen());
        EXPECT_EQ(engine::Director::getInstance()->isPaused(), pausedFirst);
        EXPECT_EQ(hud()->isPaused(), pausedFirst);
        frame();
        // The pause button still ends a pause made with it.
        if (pausedFirst) {
            press(hud()->getPauseToggle());
            EXPECT_FALSE(engine::Director::getInstance()->isPaused());
        }
    }
}

TEST_F(SetingLayerTDTest, MusicSwitchPausesAndResumesTheMusicAtOnceAndBothSwitchesAreStored) {
    ASSERT_NE(openHudBattle(), nullptr);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // The music has to be playing first, or the change to Paused below would show nothing.
    ASSERT_EQ(audio->getMusicState(), MusicState::Playing);
    SetingLayerTD* options = openOptions();
    ASSERT_NE(options, nullptr);

    press(options->getMusicToggle());
    EXPECT_EQ(audio->getMusicState(), MusicState::Paused);
    EXPECT_FALSE(DDPlayMusic::getIntance()->isMusicOn());
    EXPECT_EQ(options->getMusicToggle()->getSelectedIndex(), 1u);
    // The panel is still open here, so the switch is stored at the press and not when the panel
    // closes.
    EXPECT_EQ(storedSwitches(), (std::vector<std::pair<int, int>>{{1, 0}}));

    press(options->getEffectToggle());
    EXPECT_FALSE(DDPlayMusic::getIntance()->isEffectOn());
    EXPECT_EQ(storedSwitches(), (std::vector<std::pair<int, int>>{{0, 0}}));

    press(options->getMusicToggle());
    EXPECT_EQ(audio->getMusicState(), MusicState::Playing);
    EXPECT_TRUE(DDPlayMusic::getIntance()->isMusicOn());
    // From {1, 1} the three presses give {1, 0}, {0, 0} and {0, 1}: each one changes its own
    // column and leaves the other as it was stored.
    EXPECT_EQ(storedSwitches(), (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_TRUE(optionsOpen());
}

TEST_F(SetingLayerTDTest, TouchesUnderThePanelReachNeitherTheBattleNorTheHud) {
    ASSERT_NE(openHudBattle(), nullptr);
    auto* below = CountingLayer::create();
    engine::Director::getInstance()->getRunningScene()->addChild(below, 1);
    // This calls the HUD directly and bypasses the dispatcher, so it adds nothing to the counter.
    // An armed skill gives a touch that leaks through to the HUD something to act on.
    arm(1);
    SetingLayerTD* options = openOptions();
    ASSERT_NE(options, nullptr);

    engine::Director* director = engine::Director::getInstance();
    // The begin, move and end calls are given window pixels, while injectTapAt is given node
    // positions, so only the road point is converted.
    const Point road = director->convertToWindowPixels(roadPoint());
    director->injectTouchBegin(1, road.x, road.y);
    director->injectTouchMove(1, road.x + 20.0f, road.y);
    director->injectTouchEnd(1, road.x + 20.0f, road.y);
    director->injectTapAt(hud()->getPauseToggle()->getPosition());
    director->injectTapAt(hud()->getFastForwardToggle()->getPosition());
    EXPECT_EQ(below->events, 0);
    EXPECT_FALSE(hud()->getAimReticle()->isVisible());
    EXPECT_FALSE(hud()->isPaused());
    EXPECT_EQ(director->getScheduler()->getTimeScale(), 1.0f);
    EXPECT_TRUE(optionsOpen());

    // Once it is gone they do.
    press(options->getResumeButton());
    director->injectTapAt(Point(100, 300));
    // The count was still 0 and the press on resume added nothing, so the 2 are the begin and end
    // of this single tap.
    EXPECT_EQ(below->events, 2);
}

TEST_F(SetingLayerTDTest, RestartGivesAFreshBattle) {
    GameLayer* battle = openHudBattle();
    ASSERT_NE(battle, nullptr);
    battle->startGameButton(nullptr);
    // At the 60 frames per second that seconds() assumes, the limit of 600 frames is ten seconds
    // of play.
    ASSERT_GT(framesUntil([] { return !enemies().empty(); }, 600), 0);
    ASSERT_NE(placeTower(battle, kTowerArrow, Point(200, 400)), nullptr);
    battle->takeDamageToCastle(2);
    arm(1);
    // Lifting on the road uses the skill armed just before. The fixture's cooldowns are 20, 3 and
    // 5 seconds, so after the one second below the skill is still cooling down.
    ended(roadPoint());
    seconds(1.0);
    // These three checks make sure there is something to undo: without a running cooldown and
    // spent money, the checks after the restart would pass even if it did nothing.
    ASSERT_TRUE(hud()->skillOfButton(1)->getIsCD());
    ASSERT_GT(hud()->getCooldownTimer(1)->getPercentage(), 0.0f);
    ASSERT_LT(battle->getBattleData().money, 600);

    SetingLayerTD* options = openOptions();
    ASSERT_NE(options, nullptr);
    press(options->getRestartButton());
    EXPECT_FALSE(optionsOpen());
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    // The pointer was taken before the press, so the restart has to reset this same layer and not
    // put a new one in its place.
    EXPECT_EQ(battle->getBattleData().money, 600);
    EXPECT_EQ(battle->getBattleData().health, 5);
    EXPECT_EQ(battle->getBattleData().currentWave, 1);
    EXPECT_EQ(battle->getWaveNumber(), 1);
    EXPECT_FALSE(battle->isStarted());
    EXPECT_TRUE(enemies().empty());
    EXPECT_TRUE(DataModel::getModel()->towers.empty());
    // One symbol for each of the three skills: a restart that built them again without removing
    // the old ones would leave more.
    EXPECT_EQ(hud()->getSymbols().size(), 3u);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(hud()->skillOfButton(n)->getIsCD());
        EXPECT_EQ(hud()->getCooldownProgress(n), 0.0f);
        EXPECT_EQ(hud()->getCooldownTimer(n)->getPercentage(), 0.0f);
        EXPECT_TRUE(hud()->isTouchToSkill(iconPoint(n)));
    }
    // The cooldown does not come back.
    seconds(1.0);
    EXPECT_EQ(hud()->getCooldownTimer(1)->getPercentage(), 0.0f);

    // The restarted battle runs as the first did.
    battle->startGameButton(nullptr);
    EXPECT_GT(framesUntil([] { return !enemies().empty(); }, 600), 0);
}

TEST_F(SetingLayerTDTest, RestartAfterTheEndClosesTheResultAndItsPendingPause) {
    GameLayer* battle = openHudBattle();
    ASSERT_NE(battle, nullptr);
    battle->startGameButton(nullptr);
    battle->takeDamageToCastle(5);
    ASSERT_NE(hud()->getChildByTag(GameHUD::kResultTag), nullptr);
    battle->resetGame();
    EXPECT_EQ(hud()->getChildByTag(GameHUD::kResultTag), nullptr);
    EXPECT_EQ(hud()->getOutcome(), kGameRunning);
    // Sixty frames give a pause left over from the result time to strike. Checking right after the
    // reset would miss it.
    seconds(1.0);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
}

TEST_F(SetingLayerTDTest, StageMenuButtonLeavesTheBattleAtNormalSpeed) {
    ASSERT_NE(openHudBattle(), nullptr);
    // The time scale belongs to the director's scheduler and not to the battle scene, so it would
    // carry over into the stage menu unless leaving sets it back to 1.
    press(hud()->getFastForwardToggle());
    ASSERT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 2.0f);
    SetingLayerTD* options = openOptions();
    ASSERT_NE(options, nullptr);
    press(options->getStageMenuButton());
    // The new scene is looked at only after frames have run, as replacing a scene takes effect in
    // the frame loop.
    frames(2);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<StageMenu*>(running->getChildren()[0]), nullptr);
    // DataModel outlives the scene, so it must drop its pointers to the battle and the HUD when
    // they go.
    EXPECT_EQ(DataModel::getModel()->getBattle(), nullptr);
    EXPECT_EQ(DataModel::getModel()->getHUD(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 1.0f);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
}

}  // namespace
}  // namespace battletest
