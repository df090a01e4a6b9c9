/*
 * Plays through the gem combining screen against a loopback server: touching a stack moves up to
 * three gems into the slots, a charm raises the success rate, and the button sends the combine
 * request. Gems leave their stack as soon as they enter a slot, so the tests follow both the stack
 * counts and the slots. A reply changes the slots at once, but the screen takes input again only
 * after a short animation, which the tests step through with run. Each outcome has its own test:
 * success, failure and an error reply.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "game/items/gems/CCombineMenu.h"
#include "game/items/model/widgets/CGemItem.h"
#include "game/items/popups/CConsumableInformation.h"
#include "tests/game/items/gems/GemsFixture.h"

namespace {

using engine::Point;

class CombineMenuTest : public gemstest::GemsTest {
protected:
    // The list arrives from the server, so the stacks exist only after settle. The closing fresh
    // discards the opening requests, and later comparisons then hold just what the test itself
    // caused.
    CCombineMenu* openMenu() {
        useServer("gems.json");
        CCombineMenu* menu = open<CCombineMenu>();
        EXPECT_TRUE(settle());
        fresh();
        return menu;
    }
    // A quality of -1 matches any. Returns null when there is no such stack, which tests use to
    // show that an emptied one is gone.
    static CGemItem* stack(CCombineMenu* menu, int id, int quality = -1) {
        for (CGemItem* s : menu->stacks())
            if (s->m_id == id && (quality < 0 || s->m_quality == quality)) return s;
        return nullptr;
    }
    // Finds a stack by what it holds. This is needed for stacks made on the screen, which have id
    // 0 and cannot be found by a server id.
    static CGemItem* stackOf(CCombineMenu* menu, int kind, int quality) {
        for (CGemItem* s : menu->stacks())
            if (s->m_kind == kind && s->m_quality == quality) return s;
        return nullptr;
    }
    // A tap in the middle of a stack's box.
    void touchStack(CCombineMenu* menu, int id) {
        CGemItem* s = stack(menu, id);
        // ASSERT leaves this helper only, not the calling test, but the failure is still recorded.
        ASSERT_NE(s, nullptr) << id;
        tap(s->getPosition() + Point(38, 39));
    }
    // A kind of 0 marks an empty slot.
    static std::vector<int> slotKinds(CCombineMenu* menu) {
        return {menu->slot(0).m_kind, menu->slot(1).m_kind, menu->slot(2).m_kind};
    }
    void combine(CCombineMenu* menu) { menu->getCombineButton()->activate(); }
};

TEST_F(CombineMenuTest, ListBuildsTheGridTheCharmsAndTheRates) {
    CCombineMenu* menu = openMenu();
    ASSERT_EQ(menu->stacks().size(), 5u);
    EXPECT_EQ(menu->stacks()[0]->getPosition(), Point(560, 469));
    // Four stacks make a row: columns are 93 apart, so the fourth stands at 560 + 3 * 93 = 839,
    // and the fifth starts a row 99 lower.
    EXPECT_EQ(menu->stacks()[3]->getPosition(), Point(839, 469));
    EXPECT_EQ(menu->stacks()[4]->getPosition(), Point(560, 370));
    // Twelve stacks, three rows of four, fill a page. Index 12 is therefore back on the top row,
    // 464 to the right of the first.
    EXPECT_EQ(CCombineMenu::stackHome(12), Point(1024, 469));
    EXPECT_EQ(menu->stacks()[0]->m_count, 5);
    EXPECT_EQ(menu->rate(1), 95);
    EXPECT_EQ(menu->rate(5), 20);
    EXPECT_EQ(menu->charm(0).gem->m_id, 7663);
    EXPECT_EQ(menu->charm(0).count, 2);
    EXPECT_EQ(menu->charm(1).gem->m_fBonus, 20.0f);
    EXPECT_EQ(menu->charm(0).gem->m_name, "合成符");
    EXPECT_EQ(text(menu->charm(2).label), "0");
    EXPECT_TRUE(menu->isReady());
}

TEST_F(CombineMenuTest, SlotsRateAndCharm) {
    CCombineMenu* menu = openMenu();
    touchStack(menu, 301);
    EXPECT_EQ(slotKinds(menu), (std::vector<int>{16, 16, 16}));
    EXPECT_EQ(menu->slot(0).m_id, 301);
    // Three of the five gems are now in the slots, leaving 2.
    EXPECT_EQ(stack(menu, 301)->m_count, 2);
    EXPECT_TRUE(menu->getSlotSprite(2)->isVisible());
    EXPECT_EQ(text(menu->getRateLabel()), "95%");

    // The same stack again changes nothing.
    touchStack(menu, 301);
    EXPECT_EQ(stack(menu, 301)->m_count, 2);

    // A charm of bonus 10: at most 100%.
    tap(menu->getCharmSprite(0)->getPosition());
    EXPECT_EQ(menu->charmSlot().m_id, 7663);
    EXPECT_EQ(menu->getBonus(), 10);
    EXPECT_EQ(menu->charm(0).count, 1);
    // 95 + 10 would be 105, so the shown rate stops at 100.
    EXPECT_EQ(text(menu->getRateLabel()), "100%");
    EXPECT_EQ(text(menu->getCharmPanel()->getTitleLabel()), "合成符");
    // The other charm takes its place; the first goes back.
    tap(menu->getCharmSprite(1)->getPosition());
    EXPECT_EQ(menu->charmSlot().m_id, 7664);
    EXPECT_EQ(menu->charm(0).count, 2);
    EXPECT_EQ(menu->charm(1).count, 0);
    // Touching the charm slot returns it.
    tap(Point(408, 354));
    EXPECT_EQ(menu->charmSlot().m_id, 0);
    EXPECT_EQ(menu->charm(1).count, 1);
    EXPECT_EQ(menu->getBonus(), 0);
    EXPECT_EQ(text(menu->getRateLabel()), "95%");
    // A charm with none left is only described.
    tap(menu->getCharmSprite(2)->getPosition());
    EXPECT_EQ(menu->charmSlot().m_id, 0);

    // Another stack: the three go back to theirs, two of quality 2 come in.
    touchStack(menu, 302);
    // 2 left in the stack + 3 from the slots = 5.
    EXPECT_EQ(stack(menu, 301)->m_count, 5);
    EXPECT_EQ(slotKinds(menu), (std::vector<int>{16, 16, 0}));
    EXPECT_EQ(menu->slot(0).m_quality, 2);
    // Both of its gems went into the slots, and a stack with nothing left is removed from the
    // grid.
    EXPECT_EQ(stack(menu, 302), nullptr);
    EXPECT_EQ(menu->stacks().size(), 4u);
    EXPECT_EQ(menu->stacks()[1]->getPosition(), Point(653, 469)) << "the grid closes up";
    // With a slot still empty there is nothing to combine, so no rate is shown.
    EXPECT_EQ(text(menu->getRateLabel()), "");

    // And back: the two of quality 2 make a stack of their own with id 0.
    touchStack(menu, 303);
    CGemItem* returned = stackOf(menu, 16, 2);
    ASSERT_NE(returned, nullptr);
    // The stack these gems came from was removed when it ran out, so a new one is made, without an
    // id from the server.
    EXPECT_EQ(returned->m_id, 0);
    EXPECT_EQ(returned->m_count, 2);
    EXPECT_EQ(slotKinds(menu), (std::vector<int>{17, 17, 17}));
}

TEST_F(CombineMenuTest, ButtonChecksTheSlotsBeforeSending) {
    CCombineMenu* menu = openMenu();
    // Nothing in the slots, then two gems only: the tip, nothing sent.
    for (int round = 0; round < 2; ++round) {
        combine(menu);
        // The screen is locked while the tip shows and frees itself after it fades; nothing has to
        // be sent or answered for that.
        EXPECT_FALSE(menu->isReady());
        run(0.5);
        EXPECT_GT(menu->getMissingTip()->getOpacity(), 0);
        run(1.0);
        EXPECT_TRUE(menu->isReady());
        EXPECT_EQ(menu->getMissingTip()->getOpacity(), 0);
        // Stack 302 holds two gems, which sets up the second round with one slot short.
        if (round == 0) touchStack(menu, 302);
    }
    // Three gems of quality 6 show MAX and are not sent.
    touchStack(menu, 304);
    EXPECT_EQ(text(menu->getRateLabel()), "MAX");
    combine(menu);
    // Gems of the highest quality neither send a request nor show the tip, so the screen is not
    // locked at all.
    EXPECT_TRUE(menu->isReady());
    ASSERT_TRUE(settle());
    EXPECT_TRUE(fresh().empty());
}

TEST_F(CombineMenuTest, SuccessGivesOneGemOfTheNextQuality) {
    CCombineMenu* menu = openMenu();
    // Touching 302 and then 301 sends the two gems of quality 2 back as a stack, so that the gem
    // won below has a stack of its quality to join.
    touchStack(menu, 302);
    touchStack(menu, 301);
    ASSERT_EQ(stackOf(menu, 16, 2)->m_count, 2);
    combine(menu);
    EXPECT_TRUE(menu->isCombining());
    // While the combine runs, touching stacks leaves the slots alone.
    touchStack(menu, 303);
    EXPECT_EQ(slotKinds(menu), (std::vector<int>{16, 16, 16}));
    ASSERT_TRUE(settle());
    // bid is the id of the stack that filled the slots, and protect is the charm's id, 0 when
    // there is none.
    EXPECT_EQ(fresh(), (std::vector<std::string>{"/?ct=edit&ac=up_bs&usersn=10001&bid=301&protect=0"}));
    EXPECT_EQ(menu->slot(1).m_kind, 0);
    EXPECT_EQ(menu->slot(2).m_kind, 0);
    // The first slot's picture is hidden at once, but the slot keeps its gem until the animation
    // ends, as the kind of 16 below shows.
    EXPECT_FALSE(menu->getSlotSprite(0)->isVisible());
    EXPECT_EQ(text(menu->getRateLabel()), "");
    touchStack(menu, 303);
    EXPECT_EQ(menu->slot(0).m_kind, 16) << "still under way";
    EXPECT_FALSE(menu->isReady());
    run(1.3);
    EXPECT_TRUE(menu->isReady());
    EXPECT_FALSE(menu->isCombining());
    EXPECT_EQ(menu->slot(0).m_kind, 0);
    // The two gems returned at the start plus the one just won. The stack of quality 1 keeps 5 - 3
    // = 2.
    EXPECT_EQ(stackOf(menu, 16, 2)->m_count, 3);
    EXPECT_EQ(stack(menu, 301)->m_count, 2);
    EXPECT_EQ(menu->stacks().size(), 5u);
}

TEST_F(CombineMenuTest, FailureKeepsTwoGemsAndOneMoreCompletesThem) {
    CCombineMenu* menu = openMenu();
    touchStack(menu, 301);
    tap(menu->getCharmSprite(0)->getPosition());
    combine(menu);
    ASSERT_TRUE(settle());
    // The same stack as in the success test; the charm in protect sets this request apart, and the
    // loopback server answers it with a failure.
    EXPECT_EQ(fresh(), (std::vector<std::string>{"/?ct=edit&ac=up_bs&usersn=10001&bid=301&protect=7663"}));
    EXPECT_EQ(slotKinds(menu), (std::vector<int>{16, 16, 0}));
    EXPECT_EQ(menu->charmSlot().m_id, 0);
    // The charm left its pile when it was put in the slot, 2 - 1 = 1, and unlike a swapped charm
    // it does not come back.
    EXPECT_EQ(menu->charm(0).count, 1) << "the charm is spent";
    EXPECT_EQ(menu->getBonus(), 0);
    // Marks that two gems were left in the slots by a failure, so the next touch of their stack
    // adds one gem instead of three.
    EXPECT_TRUE(menu->isRefillPending());
    run(1.3);
    EXPECT_TRUE(menu->isReady());
    touchStack(menu, 301);
    EXPECT_EQ(slotKinds(menu), (std::vector<int>{16, 16, 16}));
    // The stack went from 5 to 2 for the first attempt and now gives one more.
    EXPECT_EQ(stack(menu, 301)->m_count, 1);
    EXPECT_FALSE(menu->isRefillPending());
}

TEST_F(CombineMenuTest, AfterAFailureAnotherStackTakesTheTwoBack) {
    CCombineMenu* menu = openMenu();
    touchStack(menu, 301);
    tap(menu->getCharmSprite(0)->getPosition());
    combine(menu);
    ASSERT_TRUE(settle());
    run(1.3);
    touchStack(menu, 303);
    // 2 in the stack + 2 from the slots = 4; the fifth gem was lost in the failure.
    EXPECT_EQ(stack(menu, 301)->m_count, 4);
    EXPECT_EQ(slotKinds(menu), (std::vector<int>{17, 17, 17}));
    EXPECT_FALSE(menu->isRefillPending());
}

TEST_F(CombineMenuTest, AnErrorReplyGivesTheScreenBack) {
    CCombineMenu* menu = openMenu();
    touchStack(menu, 303);
    combine(menu);
    ASSERT_TRUE(settle());
    EXPECT_EQ(fresh(), (std::vector<std::string>{"/?ct=edit&ac=up_bs&usersn=10001&bid=303&protect=0"}));
    // No run is needed here: an error starts no animation, so the screen is free as soon as the
    // reply is handled, with all three gems still in place.
    EXPECT_TRUE(menu->isReady());
    EXPECT_FALSE(menu->isCombining());
    EXPECT_EQ(slotKinds(menu), (std::vector<int>{17, 17, 17}));
}

TEST_F(CombineMenuTest, EmptyListSortsNothing) {
    // Made without openMenu, so no list has come in and the grid is empty when it is sorted.
    CCombineMenu* menu = CCombineMenu::create();
    m_scene->addChild(menu);
    runFrames(2);
    menu->sort_Gem();
    // With no stack of this kind and quality to join, the gem starts one with id 0 at the first
    // place of the grid.
    menu->addGem(16, 2);
    ASSERT_EQ(menu->stacks().size(), 1u);
    EXPECT_EQ(menu->stacks()[0]->m_id, 0);
    EXPECT_EQ(menu->stacks()[0]->getPosition(), Point(560, 469));
}

}  // namespace
