/*
 * Drives the battle's HUD through touches, waves and battle ends and reads back its nodes and
 * state. A skill goes from a touch that selects its icon, over a lift that arms it, to a lift on a
 * valid spot that fires it and starts a cooldown counted in game time. The stage record, the waves
 * and the window size must be set before the battle is opened, because the HUD is built from them.
 * Opening a battle makes a new HUD, so hud() is asked again rather than kept. Time scale, pause
 * and the tutorial flags are shared beyond one HUD.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ProgressTimer.h"
#include "game/battle/hud/SetingLayerTD.h"
#include "game/battle/hud/symbolSprite.h"
#include "game/battle/result/COverScene.h"
#include "tests/game/battle/hud/HudFixture.h"

namespace battletest {
namespace {

using engine::Point;

// The helpers turn the HUD's nodes into plain strings and numbers, so that a failed comparison
// prints what was really on screen.
class GameHUDTest : public HudFixture {
protected:
    static std::string labelText(int tag) {
        auto* label = dynamic_cast<engine::LabelTTF*>(hud()->getChildByTag(tag));
        return label ? label->getString() : "<none>";
    }
    static std::vector<std::string> symbolNames() {
        std::vector<std::string> names;
        for (symbolSprite* symbol : hud()->getSymbols()) {
            std::string joined;
            // A symbol with two pictures becomes one string, such as \"enemy_1.png+BOSS.png\",
            // which keeps one entry per symbol.
            for (const std::string& name : symbol->getNames()) joined += (joined.empty() ? "" : "+") + name;
            names.push_back(joined);
        }
        return names;
    }
    static std::vector<float> symbolXs() {
        std::vector<float> xs;
        for (symbolSprite* symbol : hud()->getSymbols()) xs.push_back(symbol->getPositionX());
        return xs;
    }
    static size_t resultScreens() {
        size_t count = 0;
        for (engine::Node* child : hud()->getChildren())
            if (dynamic_cast<COverScene*>(child)) ++count;
        return count;
    }
    // A set-up of `count` waves; wave i sends enemy 1, the last one the boss too.
    void setUpWaveCount(int count) {
        // For a count of 2 this builds two wave objects: the first with one group on waypoint 1,
        // the second with that group and a group of ID 1000 on waypoint 2. The closing bracket of
        // the array is added in the call to setUpWaves.
        std::string waves = "[";
        for (int i = 0; i < count; ++i) {
            if (i) waves += ",";
            waves += R"({"enem": [{"ID": [1], "waypoint": 1})";
            if (i == count - 1) waves += R"(, {"ID": [1000, 1], "waypoint": 2})";
            waves += "]}";
        }
        setUpWaves(waves + "]");
    }
};

TEST_F(GameHUDTest, BuildsItsButtonsLabelsAndSkillButtonsOverTheLoadedBattle) {
    ASSERT_NE(openHudBattle(), nullptr);
    GameHUD* shown = hud();
    // The HUD hangs on the running scene, not on the battle layer, so the scene holds a reference
    // of its own to it.
    EXPECT_EQ(shown->getParent(), engine::Director::getInstance()->getRunningScene());
    EXPECT_EQ(shown->getZOrder(), 2);
    EXPECT_EQ(labelText(GameHUD::kHealthLabelTag), "5");
    EXPECT_EQ(labelText(GameHUD::kMoneyLabelTag), "600");
    EXPECT_EQ(labelText(GameHUD::kWaveLabelTag), "1/3");
    EXPECT_EQ(shown->getFastForwardToggle()->getPosition(), Point(764, 594));
    EXPECT_EQ(shown->getPauseToggle()->getPosition(), Point(840, 594));
    EXPECT_EQ(shown->getSettingsButton()->getPosition(), Point(916, 594));

    engine::Node* skillLayer = shown->getChildByTag(GameHUD::kSkillLayerTag);
    ASSERT_NE(skillLayer, nullptr);
    // The stage's skills in button order. Button n has its icon at tag 98 + n and its cooldown
    // timer at tag 68 + n, so button 2 uses 100 and 70. The selection is later reported as the
    // icon's tag.
    const long long ids[] = {2, 8, 16};
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        engine::Sprite* icon = shown->getSkillIcon(n);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getParent(), skillLayer);
        EXPECT_EQ(icon->getTag(), 98 + n);
        EXPECT_EQ(icon->getPosition(), iconPoint(n));
        EXPECT_EQ(icon->getTexture()->getKey(), "icon_skill_" + std::to_string(ids[n - 1]) + ".png");
        engine::ProgressTimer* timer = shown->getCooldownTimer(n);
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->getTag(), 68 + n);
        // A skill at rest and one just cast both show 0 here. While it cools, the timer shows what
        // is left, 100 minus the progress.
        EXPECT_EQ(timer->getPercentage(), 0.0f);
        EXPECT_TRUE(timer->isReverseDirection());
        EXPECT_EQ(shown->getReadyFlash(n)->getOpacity(), 0);
        ASSERT_NE(shown->skillOfButton(n), nullptr);
        EXPECT_EQ(shown->skillOfButton(n)->getSkillId(), ids[n - 1]);
        EXPECT_TRUE(shown->isTouchToSkill(iconPoint(n)));
    }
    EXPECT_FALSE(shown->isTouchToSkill(roadPoint()));
    // 256 pixels: a divisor of 4.
    EXPECT_DOUBLE_EQ(shown->getUnitScale(), 0.25);
    EXPECT_FALSE(shown->getAimReticle()->isVisible());
    // The circle is put out of sight by its position, far beyond the window, whereas the reticle
    // is hidden by its visibility.
    EXPECT_EQ(shown->getAimCircle()->getPosition(), Point(20000, 16000));
}

TEST_F(GameHUDTest, EveryElementAtItsPlaceDepthTagAndAnchor) {
    ASSERT_NE(openHudBattle(), nullptr);
    GameHUD* shown = hud();
    // Finds a decoration by its texture's name among the HUD's direct children. It returns the
    // first match, or null, which the loop below reports as a missing node. The texture is tested
    // first because a sprite may have none.
    auto picture = [shown](const std::string& name) -> engine::Node* {
        for (engine::Node* child : shown->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite && sprite->getTexture() && sprite->getTexture()->getKey() == name) return sprite;
        }
        return nullptr;
    };
    engine::Node* skillLayer = shown->getChildByTag(GameHUD::kSkillLayerTag);
    struct Element {
        const char* what;
        engine::Node* node;
        engine::Node* parent;
        Point at;
        int z;
        int tag;  // -1: any
        Point anchor;
    };
    const Point centre(0.5f, 0.5f);
    const Point corner(0.0f, 0.0f);
    // The reticle and the selection marker are listed with their own current position, so for them
    // only parent, depth, tag and anchor are really compared.
    const Element elements[] = {
        {"top panel", picture("Display.png"), shown, Point(178, 606), 1, -1, centre},
        {"wave bar", picture("ProgressBar.png"), shown, Point(30, 10), 1, -1, corner},
        {"wave frame", picture("YuanKuang.png"), shown, Point(290, 8), 3, -1, corner},
        {"emblem", picture("Quan_Jian.png"), shown, Point(50, 46), 6, -1, centre},
        {"emblem flash", shown->getEmblemFlash(), shown, Point(50, 46), 6, 2024, centre},
        {"health", shown->getChildByTag(1), shown, Point(60, 583), 1, 1, corner},
        {"money", shown->getChildByTag(3), shown, Point(210, 583), 1, 3, corner},
        {"waves", shown->getChildByTag(4), shown, Point(360, 20), 2, 4, corner},
        {"skill layer", skillLayer, shown, Point(0, 0), 2, 80, centre},
        {"button menu", shown->getPauseToggle()->getParent(), shown, Point(0, 0), 3, -1, centre},
        {"aim circle", shown->getAimCircle(), shown, Point(20000, 16000), 1, 11, centre},
        {"aim reticle", shown->getAimReticle(), shown, shown->getAimReticle()->getPosition(), 1, 11, centre},
        {"marker", shown->getSelectionMarker(), skillLayer, shown->getSelectionMarker()->getPosition(), 3, -1, centre},
        {"icon 2", shown->getSkillIcon(2), skillLayer, iconPoint(2), 3, 100, centre},
        {"timer 2", shown->getCooldownTimer(2), skillLayer, iconPoint(2), 4, 70, centre},
        {"flash 2", shown->getReadyFlash(2), skillLayer, iconPoint(2), 4, -1, centre},
    };
    for (const Element& e : elements) {
        SCOPED_TRACE(e.what);
        ASSERT_NE(e.node, nullptr);
        EXPECT_EQ(e.node->getParent(), e.parent);
        EXPECT_EQ(e.node->getPosition(), e.at);
        EXPECT_EQ(e.node->getZOrder(), e.z);
        // A tag of -1 in the table means that the element has no agreed tag, so none is compared.
        if (e.tag >= 0) {
            EXPECT_EQ(e.node->getTag(), e.tag);
        }
        EXPECT_EQ(e.node->getAnchorPoint(), e.anchor);
    }
    const std::pair<int, float> sizes[] = {{1, 34.0f}, {3, 34.0f}, {4, 28.0f}};
    for (const auto& [tag, size] : sizes) {
        auto* label = dynamic_cast<engine::LabelTTF*>(shown->getChildByTag(tag));
        ASSERT_NE(label, nullptr) << tag;
        EXPECT_EQ(label->getFontName(), "Arial-BoldMT");
        EXPECT_EQ(label->getFontSize(), size) << tag;
    }
}

TEST_F(GameHUDTest, EveryPictureAndButtonAtHalfScaleOnAWindow320PixelsHigh) {
    engine::Director* director = engine::Director::getInstance();
    // Window size and content scale are set before the battle opens, because the scales checked
    // below are those the HUD gives its nodes while it is built.
    director->setFrameSize(engine::Size(480, 320));
    director->setContentScaleFactor(0.5f);
    ASSERT_NE(openHudBattle(), nullptr);
    std::vector<engine::Node*> halved = {hud()->getFastForwardToggle(), hud()->getPauseToggle(),
                                         hud()->getSettingsButton(),    hud()->getSelectionMarker(),
                                         hud()->getAimCircle(),         hud()->getAimReticle()};
    for (int n = 1; n <= 3; ++n) {
        halved.push_back(hud()->getSkillIcon(n));
        halved.push_back(hud()->getCooldownTimer(n));
        halved.push_back(hud()->getReadyFlash(n));
    }
    for (symbolSprite* symbol : hud()->getSymbols()) halved.push_back(symbol);
    // Compared exactly, which works because 0.5 has an exact float value. The class name tells
    // which of the collected nodes differs.
    for (engine::Node* node : halved) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getScale(), 0.5f) << node->getClassName();
    }
    // Positions stay in the design frame, and the circle keeps its size on
    // the half-size art: 128 pixels wide, a divisor of 2, half scale.
    EXPECT_EQ(hud()->getSkillIcon(1)->getPosition(), Point(916, 320));
    // Half of the art's width and half of the node scale cancel out: 1 / 2 x 0.5 gives the same
    // 0.25 as 1 / 4 at full scale. Skill ranges thus look equally large on both windows.
    EXPECT_DOUBLE_EQ(hud()->getUnitScale(), 0.25);

    press(hud()->getSettingsButton());
    SetingLayerTD* options = hud()->getOptionsLayer();
    ASSERT_NE(options, nullptr);
    // Only the buttons and toggles of the options are halved; their background stays at full
    // scale.
    EXPECT_EQ(options->getBackground()->getScale(), 1.0f);
    for (engine::Node* item :
         std::vector<engine::Node*>{options->getResumeButton(), options->getEffectToggle(), options->getMusicToggle(),
                                    options->getRestartButton(), options->getStageMenuButton()})
        EXPECT_EQ(item->getScale(), 0.5f);
    // A press on the halved toggle must still reach it, and the music going off is the proof.
    press(options->getMusicToggle());
    EXPECT_FALSE(DDPlayMusic::getIntance()->isMusicOn());
}

// Each step: where the touch goes, then the selection seen afterwards.
TEST_F(GameHUDTest, SkillIsSelectedCancelledArmedAndFiredOnlyOnARoadTile) {
    GameLayer* battle = openHudBattle();
    ASSERT_NE(battle, nullptr);
    const Point grass = grassPoint();
    // Button 1 holds skill 2, which needs a road tile. Button 2 holds skill 8, which may be cast
    // anywhere.
    Skill* first = hud()->skillOfButton(1);
    Skill* anywhere = hud()->skillOfButton(2);
    enum Phase { Began, Ended };
    struct Step {
        const char* what;
        Phase phase;
        Point at;
        int selected;
        bool armed;
        bool marker;
        int used;
    };
    // The steps form one session: each starts from the selection the step before it left, so a
    // step that is added or moved changes what the later ones must expect. `used` is the running
    // total of casts, not the casts of that step.
    const Step steps[] = {
        {"touch icon 1", Began, iconPoint(1), 99, false, true, 0},
        {"lift confirms", Ended, iconPoint(1), 99, true, true, 0},
        {"icon 1 again cancels", Began, iconPoint(1), 0, false, false, 0},
        {"touch icon 1 anew", Began, iconPoint(1), 99, false, true, 0},
        {"lift", Ended, iconPoint(1), 99, true, true, 0},
        {"another icon is a new choice", Began, iconPoint(2), 100, false, true, 0},
        {"its lift only confirms", Ended, iconPoint(2), 100, true, true, 0},
        {"back to icon 1", Began, iconPoint(1), 99, false, true, 0},
        {"lift", Ended, iconPoint(1), 99, true, true, 0},
        {"grass keeps it armed", Ended, grass, 99, true, true, 0},
        {"off the window keeps it armed", Ended, Point(-10, 300), 99, true, true, 0},
        {"the road fires", Ended, roadPoint(), 0, false, false, 1},
        {"skill 8 selected", Began, iconPoint(2), 100, false, true, 1},
        {"lift", Ended, iconPoint(2), 100, true, true, 1},
        {"skill 8 fires on grass", Ended, grass, 0, false, false, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // A began touch selects or cancels, an ended one arms or fires. Keeping them apart shows
        // that lifting the finger from the icon just chosen arms the skill but does not cast it.
        if (step.phase == Began)
            began(step.at);
        else
            ended(step.at);
        EXPECT_EQ(hud()->getSelectedSkillTag(), step.selected);
        EXPECT_EQ(hud()->isAimArmed(), step.armed);
        EXPECT_EQ(hud()->getSelectionMarker()->isVisible(), step.marker);
        // The marker's place is checked only while it is shown. Taking 98 from the selected tag
        // gives the button: 99 is button 1.
        if (step.marker) {
            EXPECT_EQ(hud()->getSelectionMarker()->getPosition(), iconPoint(step.selected - 98));
        }
        EXPECT_EQ(battle->getSkillsUsed(), step.used);
    }
    EXPECT_TRUE(first->getIsCD());
    // A cast moves the skill itself to the point that was touched, so its position tells where it
    // was fired.
    EXPECT_EQ(first->getPosition(), roadPoint());
    EXPECT_TRUE(anywhere->getIsCD());
    EXPECT_EQ(anywhere->getPosition(), grass);
    EXPECT_FALSE(hud()->skillOfButton(3)->getIsCD());
    // Cooling icons take no touch.
    frames(7);
    // Seven frames are a little more than 0.1 s, so the cooldown has had its first tick by now.
    EXPECT_FALSE(hud()->isTouchToSkill(iconPoint(1)));
    EXPECT_FALSE(hud()->isTouchToSkill(iconPoint(2)));
    EXPECT_TRUE(hud()->isTouchToSkill(iconPoint(3)));
}

// Runs the same sequence through the director's touch handling instead of the fixture's direct
// calls. A tap is a touch and its lift, so a single tap on the icon both selects and arms.
TEST_F(GameHUDTest, TapsOnTheIconAndThenTheRoadFireThroughTheBattlesTouches) {
    GameLayer* battle = openHudBattle();
    ASSERT_NE(battle, nullptr);
    engine::Director* director = engine::Director::getInstance();
    director->injectTapAt(iconPoint(1));
    EXPECT_EQ(hud()->getSelectedSkillTag(), 99);
    EXPECT_TRUE(hud()->isAimArmed());
    director->injectTapAt(grassPoint());
    // A tap on grass is a miss for skill 2 and leaves it armed, so the player can try again
    // without going back to the icon.
    EXPECT_TRUE(hud()->isAimArmed());
    director->injectTapAt(roadPoint());
    EXPECT_EQ(hud()->getSelectedSkillTag(), 0);
    EXPECT_EQ(battle->getSkillsUsed(), 1);
    EXPECT_TRUE(hud()->skillOfButton(1)->getIsCD());
}

TEST_F(GameHUDTest, ACastOnASkillStillCoolingCountsNothingAndKeepsItsCooldown) {
    GameLayer* battle = openHudBattle();
    ASSERT_NE(battle, nullptr);
    arm(1);
    ended(roadPoint());
    seconds(1.0);
    // About ten ticks of 0.5 % have passed, so the progress stands near 5. It must be above 0, or
    // the later comparison could not tell a kept cooldown from a restarted one.
    const float progress = hud()->getCooldownProgress(1);
    ASSERT_GT(progress, 0.0f);
    // As if the icon had been taken before its first tick.
    arm(1);
    ended(roadPoint());
    // The refused cast is not counted, yet it ends the selection like a real one.
    EXPECT_EQ(battle->getSkillsUsed(), 1);
    EXPECT_EQ(hud()->getSelectedSkillTag(), 0);
    // No frame runs between the two readings, so the progress must be exactly equal. A restart of
    // the cooldown would have put it back to 0.
    EXPECT_EQ(hud()->getCooldownProgress(1), progress);
    frames(7);
    // Seven more frames bring at least one tick, which shows that the refused cast did not stop
    // the cooldown either.
    EXPECT_GT(hud()->getCooldownProgress(1), progress);
}

TEST_F(GameHUDTest, AnAimPictureNarrowerThanTwoTilesDividesNothing) {
    // No aim frames: empty pictures of width 0.
    ASSERT_NE(openLoadedBattle(), nullptr);
    EXPECT_DOUBLE_EQ(hud()->getUnitScale(), 1.0);
    arm(1);
    moved(roadPoint());
    // With the unit at 1, the scale is the range of 192 over 16, which is 12.
    EXPECT_FLOAT_EQ(hud()->getAimCircle()->getScale(), 192.0f / 16.0f);
}

TEST_F(GameHUDTest, AimShowsTheRangeOnTheRoadOnlyAndParksWhenTheTouchEnds) {
    ASSERT_NE(openHudBattle(), nullptr);
    const Point grass = grassPoint();
    struct Case {
        int button;
        Point at;
        float scale;  // unit 0.25 x range / 16
        bool reticleOn;
    };
    // At a unit of 0.25 a range of 192 gives scale 3 and a range of 128 gives scale 2. Scale 0 has
    // two causes: a spot where the skill may not be cast, with the reticle off, and a whole-map
    // skill, with the reticle on.
    const Case cases[] = {
        {1, roadPoint(), 0.25f * 192.0f / 16.0f, true},
        {1, grass, 0.0f, false},
        {2, grass, 0.25f * 128.0f / 16.0f, true},  // skill 8 aims anywhere
        {3, roadPoint(), 0.0f, true},              // a whole-map skill shows no circle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        arm(c.button);
        moved(c.at);
        EXPECT_TRUE(hud()->getAimReticle()->isVisible());
        EXPECT_EQ(hud()->getAimReticle()->getPosition(), c.at);
        EXPECT_EQ(hud()->isReticleOn(), c.reticleOn);
        EXPECT_EQ(hud()->getAimReticle()->getDisplayFrameName(),
                  c.reticleOn ? "MiaoZhunKuang_On.png" : "MiaoZhunKuang_Off.png");
        EXPECT_EQ(hud()->getAimCircle()->getPosition(), c.at);
        EXPECT_FLOAT_EQ(hud()->getAimCircle()->getScale(), c.scale);
        // Touching the selected icon again cancels the choice, and the lift after it must not arm
        // anything. This brings the HUD back to no selection for the next case.
        began(iconPoint(c.button));  // cancel
        ended(iconPoint(c.button));
        EXPECT_EQ(hud()->getSelectedSkillTag(), 0);
        EXPECT_FALSE(hud()->getAimReticle()->isVisible());
        // After use the circle is parked at another far point than the one it was built at, so the
        // two positions are not interchangeable in a test.
        EXPECT_EQ(hud()->getAimCircle()->getPosition(), Point(100011, 8000));
    }
    // Without a selection moves aim nothing.
    moved(roadPoint());
    EXPECT_FALSE(hud()->getAimReticle()->isVisible());
}

TEST_F(GameHUDTest, MovesOfAnyTouchReachTheAimFromTheTouchDispatcher) {
    ASSERT_NE(openHudBattle(), nullptr);
    arm(1);
    engine::Director* director = engine::Director::getInstance();
    // Injected touches are given in window pixels, while the HUD's points are in the design frame,
    // hence the conversion.
    const Point from = director->convertToWindowPixels(Point(100, 300));
    const Point to = director->convertToWindowPixels(roadPoint());
    // Touch 3 stands for a finger that is not the first one. It goes down away from the icons, so
    // the skill stays armed and only the move can set the aim.
    director->injectTouchBegin(3, from.x, from.y);
    director->injectTouchMove(3, to.x, to.y);
    EXPECT_TRUE(hud()->getAimReticle()->isVisible());
    EXPECT_EQ(hud()->getAimCircle()->getPosition(), roadPoint());
    EXPECT_FLOAT_EQ(hud()->getAimCircle()->getScale(), 3.0f);
    // Ends the injected touch, so that none is left open when the test is over.
    director->injectTouchCancel(3);
}

TEST_F(GameHUDTest, CooldownEndsSkillDcSecondsOfGameTimeAfterTheCastAtEitherSpeed) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        ASSERT_NE(openHudBattle(), nullptr);
        Skill* skill = hud()->skillOfButton(1);
        // The scale is set after the battle has opened and put back to 1 at the end of the pass,
        // so each pass opens its battle at normal speed.
        engine::Director::getInstance()->getScheduler()->setTimeScale(scale);
        arm(1);
        ended(roadPoint());
        ASSERT_TRUE(skill->getIsCD());
        EXPECT_EQ(hud()->getCooldownTimer(1)->getPercentage(), 0.0f);

        // 100 / 20 / 10 = 0.5 % a tick of 0.1 s: 25 % after 5 s of game time.
        seconds(5.0 / scale);
        // One tick is worth 0.5 %, so the tolerance of 0.6 allows the count to be one tick off at
        // the moment of reading.
        EXPECT_NEAR(hud()->getCooldownProgress(1), 25.0f, 0.6f);
        // The timer runs against the progress: 25 % cooled leaves 75 % covered.
        EXPECT_NEAR(hud()->getCooldownTimer(1)->getPercentage(), 75.0f, 0.6f);
        EXPECT_TRUE(skill->getIsCD());

        // About 900 frames are needed at scale 1 and 450 at scale 2. The limit of 2000 only keeps
        // a cooldown that never ends from running forever.
        const int more = framesUntil([skill] { return !skill->getIsCD(); }, 2000);
        const double realSeconds = 5.0 / scale + more / 60.0;
        // Real time multiplied by the scale gives game time again, so 10 real seconds at scale 2
        // count as 20. The margin of 0.15 s covers one tick of 0.1 s and a few frames.
        EXPECT_NEAR(realSeconds * scale, 20.0, 0.15);
        // At the end of the cooldown the progress falls back to 0 rather than staying at 100, and
        // that state makes the icon touchable again.
        EXPECT_EQ(hud()->getCooldownProgress(1), 0.0f);
        EXPECT_EQ(hud()->getCooldownTimer(1)->getPercentage(), 0.0f);
        EXPECT_TRUE(hud()->isTouchToSkill(iconPoint(1)));
        // The ready flash fades in and out.
        frames(6 / static_cast<int>(scale));
        // The flash also runs in game time, so at scale 2 half as many frames, 3 instead of 6,
        // reach the same point of the fade.
        EXPECT_GT(hud()->getReadyFlash(1)->getOpacity(), 0);
        frames(30);
        EXPECT_EQ(hud()->getReadyFlash(1)->getOpacity(), 0);
        engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
    }
}

TEST_F(GameHUDTest, PauseAndFastForwardButtonsAndTheRestartThatPutsThemBack) {
    GameLayer* battle = openHudBattle();
    ASSERT_NE(battle, nullptr);
    engine::Director* director = engine::Director::getInstance();
    engine::Scheduler* scheduler = director->getScheduler();

    director->injectTapAt(hud()->getFastForwardToggle()->getPosition());
    EXPECT_EQ(scheduler->getTimeScale(), 2.0f);
    director->injectTapAt(hud()->getFastForwardToggle()->getPosition());
    EXPECT_EQ(scheduler->getTimeScale(), 1.0f);
    // Left on for the rest of the test, so that the restart below has a fast-forward to undo.
    director->injectTapAt(hud()->getFastForwardToggle()->getPosition());
    ASSERT_EQ(scheduler->getTimeScale(), 2.0f);

    director->injectTapAt(hud()->getPauseToggle()->getPosition());
    EXPECT_TRUE(hud()->isPaused());
    EXPECT_TRUE(director->isPaused());
    // Pausing twice does not stack: the single ResumeGame that follows is enough to set the
    // director going again.
    hud()->PauseGame();  // already paused: no change
    EXPECT_TRUE(hud()->isPaused());
    hud()->ResumeGame();
    EXPECT_FALSE(director->isPaused());
    // The toggle's index follows pause and resume even when they are called from code and not by a
    // press: 0 while running, 1 while paused.
    EXPECT_EQ(hud()->getPauseToggle()->getSelectedIndex(), 0u);
    hud()->PauseGame();
    EXPECT_EQ(hud()->getPauseToggle()->getSelectedIndex(), 1u);

    battle->startGameButton(nullptr);
    arm(1);
    // At this point the game is fast, paused and has a skill armed. The restart has to clear these
    // together, since a pause or a time scale left in the director would hold for the new battle
    // too.
    hud()->RestartGame(nullptr);
    EXPECT_EQ(scheduler->getTimeScale(), 1.0f);
    EXPECT_EQ(hud()->getFastForwardToggle()->getSelectedIndex(), 0u);
    EXPECT_FALSE(director->isPaused());
    EXPECT_FALSE(hud()->isPaused());
    EXPECT_EQ(hud()->getSelectedSkillTag(), 0);
    EXPECT_FALSE(hud()->isAimArmed());
    EXPECT_TRUE(DataModel::getModel()->skills.empty());  // the battle layer's reset
}

TEST_F(GameHUDTest, TheHudOutlivesItsReleaseWhileTheSceneHoldsItAndTheNextBattleCoolsFromZero) {
    ASSERT_NE(openHudBattle(), nullptr);
    // This reference keeps the old HUD alive after the battle is left, so that its count and
    // parent can still be read.
    engine::RefPtr<GameHUD> first(hud());
    arm(1);
    ended(roadPoint());
    seconds(2.0);
    // Two seconds give about 10 %, enough for a remainder carried into the next battle to be seen.
    ASSERT_GT(first->getCooldownProgress(1), 5.0f);
    engine::Director::getInstance()->injectTapAt(first->getFastForwardToggle()->getPosition());
    ASSERT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 2.0f);

    // The battle goes while the skill is still cooling.
    leaveBattle();
    // Only this test's reference is left: the scene and the singleton let go once each.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    EXPECT_EQ(first->getParent(), nullptr);
    // The model's pointer must be cleared as well, as it would otherwise still lead to a HUD that
    // the scene has let go.
    EXPECT_EQ(DataModel::getModel()->getHUD(), nullptr);
    // The fast-forward belongs to the scheduler and not to the HUD, so leaving the battle has to
    // put it back.
    EXPECT_EQ(engine::Director::getInstance()->getScheduler()->getTimeScale(), 1.0f);

    ASSERT_NE(openHudBattle(), nullptr);
    // The old HUD is still held here, so its memory cannot have been reused, and a different
    // address really means a new object.
    EXPECT_NE(hud(), first.get());
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(hud()->getCooldownProgress(n), 0.0f);
        EXPECT_EQ(hud()->getCooldownTimer(n)->getPercentage(), 0.0f);
        EXPECT_TRUE(hud()->isTouchToSkill(iconPoint(n)));
    }
    arm(1);
    ended(roadPoint());
    seconds(1.0);
    // One second gives ten ticks of 0.5 %, so about 5 %. With the 10 % of the old battle added it
    // would read about 15, and with two timers ticking it would rise twice as fast.
    EXPECT_NEAR(hud()->getCooldownProgress(1), 5.0f, 0.6f);
}

TEST_F(GameHUDTest, ButtonsMapToTheirOwnSkillsWhenTheStageHasFewerOrInvalidOnes) {
    // `buttonSkills` holds the skill id expected on buttons 1 to 3, with 0 where no button may
    // appear.
    struct Case {
        const char* what;
        std::vector<long long> ids;
        std::vector<long long> buttonSkills;  // 0: no button
    };
    // Id 0 makes no skill, so in the second case skill 8 is the only one in the model, yet it must
    // sit on button 2, in line with its record. In the third case two buttons share an id but must
    // not share a skill object, or one cast would cool both.
    const Case cases[] = {
        {"one skill", {2}, {2, 0, 0}},
        {"an invalid first record", {0, 8}, {0, 8, 0}},
        {"the same skill twice", {2, 2, 8}, {2, 2, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<gk_data::_class_Skill> records;
        for (long long id : c.ids) records.push_back(skillRecord(id, 4, 1));
        // Replaces the stage's skills before opening, since the battle makes its skills and the
        // HUD its buttons from these records.
        DataModel::getModel()->stageRecord.Skill = records;
        ASSERT_NE(openHudBattle(), nullptr);
        std::vector<Skill*> seen;
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(n);
            const long long id = c.buttonSkills[static_cast<size_t>(n - 1)];
            Skill* skill = hud()->skillOfButton(n);
            EXPECT_EQ(hud()->getSkillIcon(n) != nullptr, id != 0);
            EXPECT_EQ(hud()->isTouchToSkill(iconPoint(n)), id != 0);
            // A button that does not exist must take each call made for it without effect: a
            // cooldown start by its timer tag, a touch on its empty place, and its own tick.
            if (id == 0) {
                EXPECT_EQ(skill, nullptr);
                EXPECT_EQ(hud()->getCooldownTimer(n), nullptr);
                // Nothing to cool down, select or tick.
                hud()->showSkillCD(68 + n);
                began(iconPoint(n));
                EXPECT_EQ(hud()->getSelectedSkillTag(), 0);
                // The ticks are called by hand because nothing guarantees that the scheduler would
                // run them for an empty button. A zero step is tried as well as the usual 0.1 s.
                for (float dt : {0.1f, 0.0f}) {
                    if (n == 1) hud()->cd1Update(dt);
                    if (n == 2) hud()->cd2Update(dt);
                    if (n == 3) hud()->cd3Update(dt);
                }
                EXPECT_EQ(hud()->getCooldownProgress(n), 0.0f);
                continue;
            }
            ASSERT_NE(skill, nullptr);
            EXPECT_EQ(skill->getSkillId(), id);
            // Pointers are compared, not ids, because the case with the same skill twice has equal
            // ids on purpose.
            for (Skill* other : seen) EXPECT_NE(other, skill);
            seen.push_back(skill);
        }
        // Lets the HUD's scheduled updates run for a moment with the missing buttons.
        frames(10);
    }
}

TEST_F(GameHUDTest, WaveStripShowsAtMostFiveWavesAndMovesOnAsWavesStart) {
    struct Case {
        int waves;
        std::vector<float> xs;
    };
    // The symbols stand 140 pixels apart, from 324 leftwards: 324, 184, 44, -96, -236. The front
    // of the list is the wave due first. Eight waves still give only five symbols.
    for (const Case& c : {Case{3, {324, 184, 44}}, Case{8, {324, 184, 44, -96, -236}}}) {
        SCOPED_TRACE(c.waves);
        setUpWaveCount(c.waves);
        ASSERT_NE(openHudBattle(), nullptr);
        EXPECT_EQ(symbolXs(), c.xs);
        EXPECT_EQ(symbolNames().front(), "enemy_1.png");
        // Only with three waves is the last one already on the strip. With eight the strip ends at
        // wave 5, and the boss of wave 8 is not shown yet.
        if (c.waves == 3) {
            EXPECT_EQ(symbolNames().back(), "enemy_1.png+BOSS.png");
        }
    }

    // Eight waves: each start drops the oldest and brings the next one in
    // while there is one beyond the strip.
    symbolSprite* second = hud()->getSymbols()[1];
    // The start of wave 2 removes the symbol of wave 1 and adds that of wave 6, so the count stays
    // at five and the former second symbol becomes the front.
    hud()->updateSymbol(2);
    ASSERT_EQ(hud()->getSymbols().size(), 5u);
    EXPECT_EQ(hud()->getSymbols().front(), second);
    EXPECT_EQ(hud()->getSymbols().back()->getPositionX(), -236.0f);
    seconds(3.0);
    // After 3 s the symbols have finished moving up and stand on the same five places as at the
    // beginning.
    EXPECT_EQ(symbolXs(), (std::vector<float>{324, 184, 44, -96, -236}));
    // Waves 3 and 4 bring in the symbols of waves 7 and 8, the last there are.
    for (int wave = 3; wave <= 4; ++wave) hud()->updateSymbol(wave);
    EXPECT_EQ(hud()->getSymbols().size(), 5u);
    EXPECT_EQ(symbolNames().back(), "enemy_1.png+BOSS.png");  // wave 8
    // With nothing left to bring in, these four starts only remove: 5 symbols become 1, the one of
    // wave 8, which is now running.
    for (int wave = 5; wave <= 8; ++wave) hud()->updateSymbol(wave);
    EXPECT_EQ(hud()->getSymbols().size(), 1u);
}

TEST_F(GameHUDTest, SymbolOfTwoPicturesFadesTheFirstOutAndTheSecondIn) {
    ASSERT_NE(openHudBattle(), nullptr);
    // A symbol without pictures is not made at all, so a caller has to expect null for an empty
    // list.
    EXPECT_EQ(symbolSprite::symbolSpriteWithType({}), nullptr);
    symbolSprite* symbol = symbolSprite::symbolSpriteWithType({"enemy_1.png", "BOSS.png"});
    ASSERT_NE(symbol, nullptr);
    // The symbol has to be in the running scene before its fade can advance.
    hud()->addChild(symbol);
    EXPECT_EQ(symbol->getShownName(), "enemy_1.png");
    seconds(1.4);
    // About half of 255 after 1.4 s means that one fade lasts about 2.8 s. The margin of 8 allows
    // for the steps of single frames.
    EXPECT_NEAR(symbol->getOpacity(), 128, 8);  // fading out
    seconds(1.5);
    EXPECT_EQ(symbol->getShownName(), "BOSS.png");
    // At 2.9 s the second picture has been fading in for about 0.1 s, so it is still nearly
    // invisible. The swap happens while nothing can be seen.
    EXPECT_LT(symbol->getOpacity(), 20);  // fading in
    seconds(2.9);
    EXPECT_EQ(symbol->getShownName(), "enemy_1.png");  // the cycle starts again
    // Two fades end at about 5.6 s, so at 5.8 s the first picture is back near full opacity and
    // has just begun to fade out again.
    EXPECT_GT(symbol->getOpacity(), 235);
}

TEST_F(GameHUDTest, TheEndOfABattleOpensOneResultAndADefeatPausesAfterItsPop) {
    GameLayer* battle = openHudBattle();
    ASSERT_NE(battle, nullptr);
    battle->startGameButton(nullptr);
    // The castle starts with 5 health, so this blow ends the battle and opens the result by
    // itself. The direct call after it is the second end, which must not add another screen.
    battle->takeDamageToCastle(5);
    GAME_STATE_STRUCT values;
    hud()->showGameOverScene(kGameLost, values);  // a second end
    EXPECT_EQ(resultScreens(), 1u);
    auto* result = dynamic_cast<COverScene*>(hud()->getChildByTag(GameHUD::kResultTag));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getZOrder(), GameHUD::kResultZ);
    EXPECT_FALSE(result->isWon());
    // The screen starts at scale 0 and pops up: it overshoots past 1 by 0.5 s and rests at exactly
    // 1 by 0.65 s.
    EXPECT_EQ(result->getScale(), 0.0f);
    EXPECT_EQ(hud()->getOutcome(), kGameLost);
    seconds(0.5);
    // While the screen is still growing the game must not be paused; the pause is expected only
    // once the scale has settled.
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_GT(result->getScale(), 1.0f);
    seconds(0.15);
    EXPECT_FLOAT_EQ(result->getScale(), 1.0f);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(hud()->isPaused());
    // The pause after a defeat goes through the HUD's own state too, so the toggle shows the
    // paused picture.
    EXPECT_EQ(hud()->getPauseToggle()->getSelectedIndex(), 1u);
}

TEST_F(GameHUDTest, AWinShowsTheFirstMatchingTutorialGuideOnce) {
    using T = DDGameTutorial;
    struct Case {
        const char* what;
        std::vector<int> pending;
        int level;
        bool guideAlready;
        std::vector<int> done;   // flags that end as 2
        std::vector<int> still;  // flags that stay 1
    };
    // Only the first guide that matches takes its flags. In \"second win\" the third pair is
    // pending as well but stays so. At level 3 the first win does not match, so its flag is left
    // and the second pair is used. A guide already on screen blocks the whole step.
    const Case cases[] = {
        {"first win",
         {T::kWin, T::kFirstTD, T::kFirstBuilding},
         2,
         false,
         {T::kWin, T::kFirstTD, T::kFirstBuilding},
         {}},
        {"first win, a guide already shown", {T::kWin, T::kFirstTD}, 2, true, {}, {T::kWin, T::kFirstTD}},
        {"first win of a higher lord falls to the second",
         {T::kWin, T::kTowTD, T::kTowWin},
         3,
         false,
         {T::kTowTD, T::kTowWin},
         {T::kWin}},
        {"second win",
         {T::kTowTD, T::kTowWin, T::kThirdTD, T::kThirdWin},
         2,
         false,
         {T::kTowTD, T::kTowWin},
         {T::kThirdTD, T::kThirdWin}},
        {"fourth win", {T::kFourthTD, T::kFourthWin}, 3, false, {T::kFourthTD, T::kFourthWin}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A battle shows only one result, so each case needs a battle of its own.
        GameLayer* battle = openHudBattle();
        ASSERT_NE(battle, nullptr);
        g_iPlayerLevel = c.level;
        DDGameTutorial* tutorial = DDGameTutorial::getIntance();
        // The tutorial is a singleton and keeps its flags from the case before. Setting them to
        // done first makes sure that only the flags listed as pending can match.
        for (auto& flag : tutorial->m_mapTutorial) flag.second = T::kFlagDone;
        for (int step : c.pending) tutorial->m_mapTutorial[step] = T::kFlagPending;
        if (c.guideAlready) hud()->addChild(DDGameGuide::getIntance(), GameHUD::kGuideZ);

        GAME_STATE_STRUCT values;
        values.castleHealth = values.startHealth = 5;
        hud()->showGameOverScene(kGameWon, values);
        // Waits until the pop is over, since the defeat test shows its pause at 0.65 s.
        seconds(0.7);
        for (int step : c.done) EXPECT_EQ(tutorial->m_mapTutorial[step], T::kFlagDone) << step;
        for (int step : c.still) EXPECT_EQ(tutorial->m_mapTutorial[step], T::kFlagPending) << step;
        // Unlike a defeat, a win leaves the game running after the pop.
        EXPECT_FALSE(engine::Director::getInstance()->isPaused());
        // The guide is a shared node as well. It has to leave its parent here, or it would still
        // hang on the old HUD when the next case adds it to a new one.
        if (DDGameGuide::getIntance()->getParent()) DDGameGuide::getIntance()->removeFromParentAndCleanup(true);
    }
}

}  // namespace
}  // namespace battletest
