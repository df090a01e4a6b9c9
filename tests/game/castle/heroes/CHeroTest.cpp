/*
 * Checks the hero card by itself: what Create fills in, what UpdateInfo leaves alone, and how
 * position and window size reach the icon. The card and its icon sprite are separate objects to
 * place: Create makes the sprite without a parent, and setPosition moves the sprite while the card
 * stays at the origin. UpdateInfo works on a card already filled by Create, which supplies the id,
 * kind, level, name and type.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/nodes/Sprite.h"
#include "game/castle/heroes/CHero.h"
#include "tests/game/castle/CastleFixture.h"

namespace castletest {
namespace {

TEST_F(CastleTest, HeroCardTakesItsNameAndIconFromTheKind) {
    struct Case {
        int kind;
        const char* name;
        const char* sprite;
    };
    // Kind 7000 is unknown: both names come back empty, but Create still returns 1 and makes an
    // icon named after the number.
    const Case cases[] = {
        {7469, "庞涓", "PangJuan"},
        {7474, "蔺相如", "LinXiangRu"},
        {7478, "吴起", "WuQi"},
        {7000, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CHero hero;
        EXPECT_EQ(hero.Create(31, c.kind, 12, "猛将", 900, 120, 80, 30, 15, 10, 20, 0.0f), 1);
        EXPECT_EQ(hero.m_sName, c.name);
        EXPECT_EQ(CHero::kindSpriteName(c.kind), c.sprite);
        const std::string icon = "icon_hero_" + std::to_string(c.kind) + ".png";
        ASSERT_NE(hero.m_pIcon, nullptr);
        EXPECT_NE(hero.m_pIcon->describeExtra().find(icon), std::string::npos);
        // Whoever shows the card has to add the icon to a node.
        EXPECT_EQ(hero.m_pIcon->getParent(), nullptr);
        const std::vector<std::string>& names = RubbishBin::getInstance()->getTextureNames();
        EXPECT_NE(std::find(names.begin(), names.end(), icon), names.end());
        EXPECT_EQ(hero.m_iHeroID, 31);
        EXPECT_EQ(hero.m_iKind, c.kind);
        EXPECT_EQ(hero.m_iLevel, 12);
        EXPECT_EQ(hero.m_sType, "猛将");
        EXPECT_EQ(hero.m_iHealth, 900);
        EXPECT_EQ(hero.m_iAttack, 120);
        EXPECT_EQ(hero.m_iDefence, 80);
        EXPECT_EQ(hero.m_iHit, 30);
        EXPECT_EQ(hero.m_iCritical, 15);
        EXPECT_EQ(hero.m_iCounter, 10);
        EXPECT_EQ(hero.m_iDodge, 20);
    }
}

TEST_F(CastleTest, HeroCardUpdateReplacesOnlyTheValuesAndPositionMovesTheIcon) {
    CHero hero;
    hero.Create(5, 7471, 3, "智将", 1, 2, 3, 4, 5, 6, 7, 0.0f);
    // The new values differ from each other and from the old ones, so two swapped arguments would
    // show.
    hero.UpdateInfo(10, 20, 30, 40, 50, 60, 70, 1.5f);
    EXPECT_EQ(hero.m_iHealth, 10);
    EXPECT_EQ(hero.m_iAttack, 20);
    EXPECT_EQ(hero.m_iDefence, 30);
    EXPECT_EQ(hero.m_iHit, 40);
    EXPECT_EQ(hero.m_iCritical, 50);
    EXPECT_EQ(hero.m_iCounter, 60);
    EXPECT_EQ(hero.m_iDodge, 70);
    EXPECT_FLOAT_EQ(hero.m_fFactor, 1.5f);
    EXPECT_EQ(hero.m_iHeroID, 5);
    EXPECT_EQ(hero.m_iKind, 7471);
    EXPECT_EQ(hero.m_iLevel, 3);
    EXPECT_EQ(hero.m_sName, "王翦");
    EXPECT_EQ(hero.m_sType, "智将");

    hero.setPosition(engine::Point(120, 300));
    EXPECT_EQ(hero.m_pIcon->getPosition(), engine::Point(120, 300));
    // Code that needs the place on screen must read it from the icon.
    EXPECT_EQ(hero.getPosition(), engine::Point(0, 0));
}

TEST_F(CastleTest, HeroIconAtHalfScaleOnASmallWindow) {
    // Both settings come before Create, the call that builds and scales the icon.
    engine::Director::getInstance()->setFrameSize(engine::Size(480, 320));
    engine::Director::getInstance()->setContentScaleFactor(0.5f);
    CHero hero;
    hero.Create(1, 7470, 1, "", 0, 0, 0, 0, 0, 0, 0, 0.0f);
    ASSERT_NE(hero.m_pIcon, nullptr);
    EXPECT_EQ(hero.m_pIcon->getScale(), 0.5f);
}

}  // namespace
}  // namespace castletest
