/*
 * Puts the button strip of the castle's sub-screens on a fresh scene and checks which buttons it
 * adds, where they stand, and what a tap on one leads to. addStrip() builds the strip and unlocks
 * it for a lord level. The tap test then sends a touch through the director and steps time past
 * the switch delay. The outcome is read from g_iCurrentMenu, the running screen and the texture
 * names held by RubbishBin, all of them shared by the cases, so each case sets up its own scene
 * first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "game/castle/hub/BasicUILayout.h"
#include "tests/game/castle/CastleFixture.h"

namespace castletest {
namespace {

// The texture release registry still lists the name.
bool binHolds(const std::string& name) {
    const auto& names = RubbishBin::getInstance()->getTextureNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A sub-screen with the strip on it, as the castle-side screens add it.
BasicUILayout* addStrip(int level) {
    BasicUILayout* strip = BasicUILayout::create();
    EXPECT_NE(strip, nullptr);
    if (!strip) return nullptr;
    strip->setPosition(engine::Point(0, 0));
    engine::Director::getInstance()->getRunningScene()->addChild(strip, 31);
    // This call decides by level which of the buttons join the strip, so the layout checks need it
    // to have run.
    strip->unlockingGameMenu(level);
    return strip;
}

TEST_F(CastleTest, StripShowsTheArenaFromLevelFourAndPacksByEightyEight) {
    struct Case {
        int level;
        std::vector<float> x;  // buttons 0 to 5; -1: not added
    };
    // The x values step down by 88 from 904. At level 3 button 2 is left out and button 3 takes
    // 728; at level 4 button 2 takes 728 and button 3 moves to 904 - 3 * 88 = 640.
    const Case cases[] = {
        {1, {904, 816, -1, 728, 640, 552}},
        {3, {904, 816, -1, 728, 640, 552}},
        {4, {904, 816, 728, 640, 552, 464}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        frame();
        BasicUILayout* strip = addStrip(c.level);
        ASSERT_NE(strip, nullptr);
        const std::vector<engine::MenuItem*>& items = strip->getItems();
        ASSERT_EQ(items.size(), 7u);
        for (size_t i = 0; i < 6; ++i) {
            ASSERT_NE(items[i], nullptr);
            // Each button sits in a menu of its own, so the strip is its grandparent. A locked
            // button still exists in the list with a parent, but that parent is not on the strip.
            const bool added = items[i]->getParent()->getParent() == strip;
            EXPECT_EQ(added, c.x[i] >= 0) << i;
            if (added) {
                EXPECT_EQ(items[i]->getPosition(), engine::Point(c.x[i], 42)) << i;
                EXPECT_EQ(items[i]->getParent()->getZOrder(), BasicUILayout::kButtonZ);
            }
        }
        ASSERT_EQ(items[6]->getParent()->getParent(), strip);
        EXPECT_EQ(items[6]->getPosition(), engine::Point(60, 42));
        EXPECT_EQ(items[6]->getParent()->getZOrder(), BasicUILayout::kBackZ);
        ASSERT_NE(strip->getBacking(), nullptr);
        EXPECT_EQ(strip->getBacking()->getScale(), 2.0f);
        EXPECT_EQ(strip->getBacking()->getZOrder(), BasicUILayout::kBackingZ);
        // Every button's two pictures wait for the next switch.
        const std::vector<std::string>& names = RubbishBin::getInstance()->getTextureNames();
        for (const char* picture : {"ShangCheng.png", "CangKu_click.png", "JingJi.png", "FanHui_click.png"})
            EXPECT_NE(std::find(names.begin(), names.end(), picture), names.end()) << picture;
    }
}

TEST_F(CastleTest, StripSwitchesUnlessTheScreenIsAlreadyShowing) {
    struct Case {
        int current;         // g_iCurrentMenu before the press
        int index;           // button pressed
        const char* screen;  // null: stays
    };
    const Case cases[] = {
        {0, 0, "CEquipmentShop"}, {0, 1, "CStorageEquipment"}, {0, 2, "CTacticsMenu"},
        {0, 3, "CMosaicMenu"},    {0, 4, "CEnchantMenu"},      {0, 5, "CEquipmentMenu"},
        {105, 6, "CMyCastle"},    {105, 5, nullptr},           {102, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " / " + std::to_string(c.index));
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        frame();
        // Level 5 is past the arena's level 4, so the index in each case always finds a button
        // that is on the strip.
        BasicUILayout* strip = addStrip(5);
        ASSERT_NE(strip, nullptr);
        g_iCurrentMenu = c.current;
        clearSounds();
        engine::MenuItem* item = strip->getItems()[c.index];
        // Copied before the tap, because the item belongs to a scene that the switch is about to
        // replace.
        const int tag = item->getTag();
        RubbishBin::getInstance()->addTexturePathToBin("left_behind.png");
        // Through the menu, as the player taps it.
        engine::Director::getInstance()->injectTapAt(item->getPosition());
        frame();
        EXPECT_EQ(buttonSounds(), 1);
        EXPECT_EQ(strip->getPendingTag(), tag);
        // The two runs bracket the delay: at 0.4 seconds the strip still shows, and by 0.55 the
        // switch has fired.
        run(0.4);
        EXPECT_EQ(runningScreen(), "BasicUILayout");
        run(0.15);
        // Emptied (the screen opened then registers its own).
        if (tag != BasicUILayout::kBackTag) {
            // This also holds for the two cases that stay on their screen: the bin is emptied
            // although no new scene opens.
            EXPECT_FALSE(binHolds("left_behind.png"));
        }
        // A replaced scene starts running with the next frame, so the screen's name can be read
        // only after this one.
        frame();
        if (c.screen) {
            EXPECT_EQ(g_iCurrentMenu, tag);
            EXPECT_EQ(runningScreen(), c.screen);
        } else {
            EXPECT_EQ(g_iCurrentMenu, c.current);
            EXPECT_EQ(runningScreen(), "BasicUILayout");
        }
    }
}

}  // namespace
}  // namespace castletest
