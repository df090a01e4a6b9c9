/*
 * Checks the sound options panel: its layout and scale, the effect and music boxes, and how it
 * blocks the screen below until it is closed. Taps go through the director to the panel, whose
 * boxes change the switches in DDPlayMusic; the tests then read the switches, the audio engine's
 * state and call log, and the stored database row. A database has to be delivered before the panel
 * is opened, and a test that delivers none runs on the default switches, both on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/MenuItemToggle.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/ui/dialogs/CSoundOption.h"
#include "tests/game/core/audio/SoundFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Point;
using State = engine::AudioEngine::MusicState;

// A layer under the panel that counts the touches it is offered.
class CountingLayer : public engine::Layer {
public:
    // The layer comes back autoreleased, so the caller has to add it to a scene before the pool is
    // drained. Targeted layers are offered touches one by one through ccTouchBegan, the others in
    // batches through ccTouchesBegan.
    static CountingLayer* create(bool targeted) {
        CountingLayer* layer = new CountingLayer();
        layer->init();
        layer->setTouchMode(targeted ? TouchMode::OneByOne : TouchMode::AllAtOnce);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(engine::Touch*) override {
        ++began;
        // Claims the touch, as a layer that wants it would.
        return true;
    }
    void ccTouchesBegan(const std::vector<engine::Touch*>& touches) override {
        // A batch can carry several touches, and each counts.
        began += static_cast<int>(touches.size());
    }
    int began = 0;
};

class CSoundOptionTest : public SoundTest {
protected:
    // The base set-up comes first, then the director is emptied so that no scene of an earlier
    // test remains. With the placeholder policy a picture that is not on disk still gives a
    // texture, so the panel can be built without the real art.
    void SetUp() override {
        SoundTest::SetUp();
        engine::Director::getInstance()->reset();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
        m_scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(m_scene);
    }
    void TearDown() override {
        // Nodes go before the textures they show. The cache is a singleton, so the policy has to
        // be put back to Strict or it would leak into later tests.
        engine::Director::getInstance()->reset();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
        SoundTest::TearDown();
    }

    // Writes the one-row switch table as a delivered asset, where 1 is on and 0 is off. It has to
    // run before DDPlayMusic first reads its switches.
    void deliverSwitches(int effect, int music) {
        makeAssetDb(DDPlayMusic::kDbName,
                    "create table t_sound(EffectMusic integer, BgMusic integer);"
                    "insert into t_sound values(" +
                        std::to_string(effect) + ", " + std::to_string(music) + ");");
    }

    // Null is reported here but still returned, so callers have to check the result before using
    // it. The z-order 50 puts the panel above whatever the tests place on the scene at 0 and 10.
    CSoundOption* openPanel() {
        CSoundOption* panel = CSoundOption::create();
        EXPECT_NE(panel, nullptr);
        if (panel) m_scene->addChild(panel, 50);
        return panel;
    }

    // Takes a point in the design frame, whatever the window size, and runs one turn of the main
    // loop so that the results can be checked on return.
    static void tap(const Point& at) {
        engine::Director::getInstance()->injectTapAt(at);
        engine::Director::getInstance()->mainLoop();
    }

    // Gives an empty string for null, for a node that is no sprite and for a sprite without
    // texture, so a wrong node fails the comparison and does not crash.
    static std::string textureOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : std::string();
    }
    // The picture of the state the box is in now: Gou_click.png at index 0, ticked, and Gou.png at
    // index 1, not ticked.
    static std::string shownPicture(engine::MenuItemToggle* box) {
        auto* item = dynamic_cast<engine::MenuItemSprite*>(box->selectedItem());
        return item ? textureOf(item->getNormalImage()) : std::string();
    }

    engine::Scene* m_scene = nullptr;
};

TEST_F(CSoundOptionTest, LayoutInTheDesignFrameWithBothBoxesTicked) {
    deliverSwitches(1, 1);
    CSoundOption* panel = openPanel();
    ASSERT_NE(panel, nullptr);

    engine::Sprite* picture = panel->getPanel();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(textureOf(picture), "XiTongXuanXiang.png");
    EXPECT_EQ(picture->getParent(), panel);
    EXPECT_EQ(picture->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(picture->getPosition(), Point(0, 0));
    EXPECT_EQ(picture->getZOrder(), 1);

    engine::Menu* menu = panel->getMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), panel);
    EXPECT_EQ(menu->getPosition(), Point(0, 0));
    EXPECT_EQ(menu->getZOrder(), 4);

    struct Expected {
        engine::MenuItem* item;
        Point at;
    };
    const Expected items[] = {
        {panel->getBackButton(), Point(784, 504)},
        {panel->getEffectToggle(), Point(528, 360)},
        {panel->getMusicToggle(), Point(528, 270)},
    };
    for (const Expected& e : items) {
        ASSERT_NE(e.item, nullptr);
        EXPECT_EQ(e.item->getParent(), menu);
        EXPECT_EQ(e.item->getPosition(), e.at);
        EXPECT_EQ(e.item->getScale(), 1.0f);
    }
    EXPECT_EQ(picture->getScale(), 1.0f);
    EXPECT_EQ(textureOf(panel->getBackButton()->getNormalImage()), "s_back.png");
    EXPECT_EQ(textureOf(panel->getBackButton()->getSelectedImage()), "s_back_click.png");

    // Index 0 is the ticked state, so a switch that is on has index 0.
    EXPECT_EQ(panel->getEffectToggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(panel->getMusicToggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(shownPicture(panel->getMusicToggle()), "Gou_click.png");
}

TEST_F(CSoundOptionTest, BoxOfASwitchThatIsOffStartsNotTicked) {
    struct Case {
        int effect, music;
        unsigned effectIndex, musicIndex;
    };
    // The index is the reverse of the switch: effect 1 and music 0 give indexes 0 and 1. Both on
    // is left to the layout test.
    for (const Case& c : {Case{1, 0, 0, 1}, Case{0, 1, 1, 0}, Case{0, 0, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.effect) + "," + std::to_string(c.music));
        // Each round starts afresh: both copies of the database are removed, the new one is
        // delivered, and the DDPlayMusic instance is destroyed so that the next one reads the new
        // row.
        std::filesystem::remove(m_writable + DDPlayMusic::kDbName);
        std::filesystem::remove(m_assets + DDPlayMusic::kDbName);
        deliverSwitches(c.effect, c.music);
        DDPlayMusic::destroyInstance();
        // The panel is never added to the scene, so create() alone has to set the boxes.
        CSoundOption* panel = CSoundOption::create();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getEffectToggle()->getSelectedIndex(), c.effectIndex);
        EXPECT_EQ(panel->getMusicToggle()->getSelectedIndex(), c.musicIndex);
        EXPECT_EQ(shownPicture(panel->getMusicToggle()), c.musicIndex == 1 ? "Gou.png" : "Gou_click.png");
    }
}

TEST_F(CSoundOptionTest, EveryPictureAtHalfScaleOnAWindow320PixelsHigh) {
    engine::Director* director = engine::Director::getInstance();
    // The window has to be set before the panel is created, since the scale is checked straight
    // after opening: 320 of the 640 design pixels gives 0.5.
    director->setFrameSize(engine::Size(480, 320));
    director->setContentScaleFactor(0.5f);
    ASSERT_EQ(director->getWinSizeInPixels().height, 320.0f);

    CSoundOption* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPanel()->getScale(), 0.5f);
    for (engine::MenuItem* item :
         std::vector<engine::MenuItem*>{panel->getBackButton(), panel->getEffectToggle(), panel->getMusicToggle()}) {
        EXPECT_EQ(item->getScale(), 0.5f);
    }
    // Positions stay in the design frame.
    EXPECT_EQ(panel->getMusicToggle()->getPosition(), Point(528, 270));

    // The music box is still where the finger lands.
    engine::AudioEngine::getInstance()->playBackgroundMusic("BGM10002.mp3", true);
    // x 528 is beyond the 480 pixels of the window, but the tap is given in the design frame. The
    // switch starts on, so one tap turns it off.
    tap(Point(528, 270));
    EXPECT_FALSE(DDPlayMusic::getIntance()->isMusicOn());
}

TEST_F(CSoundOptionTest, MusicBoxPausesAndResumesAndStoresTheSwitch) {
    deliverSwitches(1, 1);
    CSoundOption* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Without music playing there would be nothing to pause or resume.
    audio()->playBackgroundMusic("BGM10002.mp3", true);

    tap(Point(528, 270));
    EXPECT_FALSE(DDPlayMusic::getIntance()->isMusicOn());
    EXPECT_EQ(panel->getMusicToggle()->getSelectedIndex(), 1u);
    EXPECT_EQ(audio()->getMusicState(), State::Paused);
    // Pairs are effect first, then music; only the second value may change here.
    EXPECT_EQ(storedSwitches(), (std::vector<std::pair<int, int>>{{1, 0}}));

    tap(Point(528, 270));
    EXPECT_TRUE(DDPlayMusic::getIntance()->isMusicOn());
    EXPECT_EQ(panel->getMusicToggle()->getSelectedIndex(), 0u);
    EXPECT_EQ(audio()->getMusicState(), State::Playing);
    EXPECT_EQ(storedSwitches(), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_TRUE(DDPlayMusic::getIntance()->isEffectOn());
}

TEST_F(CSoundOptionTest, EffectBoxSilencesEffectsAndStoresTheSwitch) {
    deliverSwitches(1, 1);
    ASSERT_NE(openPanel(), nullptr);

    tap(Point(528, 360));
    DDPlayMusic* music = DDPlayMusic::getIntance();
    EXPECT_FALSE(music->isEffectOn());
    EXPECT_TRUE(music->isMusicOn());
    EXPECT_EQ(storedSwitches(), (std::vector<std::pair<int, int>>{{0, 1}}));
    // Clears what was logged so far, so that only sounds played from here on are seen.
    audio()->clearCallLog();
    music->playMenuMusic(4);
    EXPECT_TRUE(playedEffects().empty());

    tap(Point(528, 360));
    EXPECT_EQ(storedSwitches(), (std::vector<std::pair<int, int>>{{1, 1}}));
    music->playMenuMusic(4);
    // The log was not cleared again, so a single entry also shows that the second tap played no
    // effect of its own.
    EXPECT_EQ(playedEffects(), std::vector<std::string>{"MEU10004.mp3"});
}

TEST_F(CSoundOptionTest, WithoutADatabaseTheSwitchStillChangesInMemory) {
    // The capture has to exist before the panel opens, to catch whatever is logged from then on.
    testsupport::LogCapture log;
    ASSERT_NE(openPanel(), nullptr);
    audio()->playBackgroundMusic("BGM10002.mp3", true);

    tap(Point(528, 270));
    EXPECT_TRUE(log.contains("open db err: 14, SetingSound.db"));
    EXPECT_FALSE(DDPlayMusic::getIntance()->isMusicOn());
    EXPECT_EQ(audio()->getMusicState(), State::Paused);
    // The failed store must not leave a new, empty database behind.
    EXPECT_TRUE(writableFiles().empty());
}

TEST_F(CSoundOptionTest, SwallowsEveryTouchUntilTheBackButtonRemovesIt) {
    deliverSwitches(1, 1);
    CountingLayer* targetedBelow = CountingLayer::create(true);
    CountingLayer* standardBelow = CountingLayer::create(false);
    // Lower numbers are served first, so this layer comes just after a menu at -128 and sees only
    // what the menus let through.
    targetedBelow->setTouchPriority(-127);
    m_scene->addChild(targetedBelow, 0);
    m_scene->addChild(standardBelow, 0);
    // A menu of the screen below, at the panel's own priority but registered first.
    bool lowerButtonPressed = false;
    engine::MenuItemImage* lower = engine::MenuItemImage::create("XuanXiang.png", "XuanXiang.png",
                                                                 [&](engine::Ref*) { lowerButtonPressed = true; });
    ASSERT_NE(lower, nullptr);
    lower->setPosition(Point(100, 100));
    m_scene->addChild(engine::Menu::create(lower), 10);

    CSoundOption* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // The back button takes the panel off the scene, which would free it. The extra reference
    // keeps it valid for the checks that follow, and release() gives it back.
    panel->retain();

    tap(Point(100, 100));  // on the button below
    tap(Point(10, 630));   // on nothing
    EXPECT_FALSE(lowerButtonPressed);
    EXPECT_EQ(targetedBelow->began, 0);
    EXPECT_EQ(standardBelow->began, 0);

    tap(Point(784, 504));
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_FALSE(panel->isRunning());
    EXPECT_FALSE(engine::Director::getInstance()->getTouchDispatcher()->isRegistered(panel));
    panel->release();

    // The same two taps again: now they reach the button and the layer, which shows that the zeros
    // above came from the panel and not from a dead screen.
    tap(Point(100, 100));
    EXPECT_TRUE(lowerButtonPressed);
    EXPECT_EQ(targetedBelow->began, 0);  // the button below swallowed it
    tap(Point(10, 630));
    EXPECT_EQ(targetedBelow->began, 1);
    // The switches were not touched.
    EXPECT_TRUE(DDPlayMusic::getIntance()->isMusicOn());
    EXPECT_TRUE(DDPlayMusic::getIntance()->isEffectOn());
}

TEST_F(CSoundOptionTest, UserCentreHookIsBoundToNoButtonAndDoesNothingOutsideThePPBuild) {
    deliverSwitches(1, 1);
    CSoundOption* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // Back button, effect box and music box: no fourth item that could call the hook.
    EXPECT_EQ(panel->getMenu()->getChildren().size(), 3u);
    // Opening the panel may have logged calls, and the empty log below must speak for the hook
    // alone.
    audio()->clearCallLog();
    panel->ppString(nullptr);
    EXPECT_EQ(panel->getParent(), m_scene);
    EXPECT_TRUE(audio()->getCallLog().empty());
}

}  // namespace
