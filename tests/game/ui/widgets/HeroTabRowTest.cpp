/*
 * Builds tab rows for different levels and current tabs, checks what each row holds, then checks
 * which presses reach the callback. The set of tabs comes from tabsForLevel and goes into create
 * with the current tab and the mark's position. The current tab becomes the mark and gets no
 * button, so getButton returns null for it just as it does for a tab the level does not offer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "game/ui/widgets/HeroTabRow.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using engine::Point;

class HeroTabRowTest : public uitest::UiFixture {};

TEST_F(HeroTabRowTest, CurrentTabIsAMarkTheOthersButtonsByLevel) {
    struct Row {
        HeroTabRow::Tab current;
        int level;
        std::vector<HeroTabRow::Tab> buttons;
    };
    // Levels 3 and 4 sit on either side of the limit: below it only equipment and upgrade exist,
    // from 4 on experience and training join them.
    const Row rows[] = {
        {HeroTabRow::kEquipment, 3, {HeroTabRow::kUpgrade}},
        {HeroTabRow::kEquipment, 4, {HeroTabRow::kUpgrade, HeroTabRow::kExperience, HeroTabRow::kTraining}},
        {HeroTabRow::kUpgrade, 3, {HeroTabRow::kEquipment}},
        {HeroTabRow::kTraining, 12, {HeroTabRow::kEquipment, HeroTabRow::kUpgrade, HeroTabRow::kExperience}},
    };
    for (const Row& row : rows) {
        // The trace number reads as tab value then two digits of level, so a failure names its
        // row.
        SCOPED_TRACE(static_cast<int>(row.current) * 100 + row.level);
        HeroTabRow* tabs =
            HeroTabRow::create(row.current, "tag_mark.png", Point(70, 602), HeroTabRow::tabsForLevel(row.level), {});
        ASSERT_NE(tabs, nullptr);
        ASSERT_NE(tabs->getMark(), nullptr);
        EXPECT_EQ(tabs->getMark()->getPosition(), Point(70, 602));
        for (int i = 0; i < HeroTabRow::kTabCount; ++i) {
            const auto tab = static_cast<HeroTabRow::Tab>(i);
            const bool offered = std::find(row.buttons.begin(), row.buttons.end(), tab) != row.buttons.end();
            engine::MenuItemImage* button = tabs->getButton(tab);
            EXPECT_EQ(button != nullptr, offered) << i;
            // A missing button has been compared with the row already; going on would dereference
            // null.
            if (!button) continue;
            // Buttons keep their own height of 606, whatever point the mark was given.
            EXPECT_EQ(button->getPosition(), Point(HeroTabRow::tabX(tab), 606));
            EXPECT_EQ(button->getTag(), 100 + i);
            auto* picture = static_cast<engine::Sprite*>(button->getNormalImage());
            EXPECT_EQ(picture->getTexture()->getKey(), HeroTabRow::buttonPicture(tab));
        }
    }
}

TEST_F(HeroTabRowTest, ButtonsCallBackWithTheirTab) {
    std::vector<HeroTabRow::Tab> pressed;
    HeroTabRow* tabs =
        HeroTabRow::create(HeroTabRow::kExperience, "tag_XiLian.png", Point(334, 606), HeroTabRow::tabsForLevel(2),
                           [&](HeroTabRow::Tab tab) { pressed.push_back(tab); });
    // The row has to be in the scene for tapAt to hit it; activate and press call it directly.
    scene()->addChild(tabs);
    tabs->getButton(HeroTabRow::kUpgrade)->activate();
    tabs->press(HeroTabRow::kTraining);  // not offered below level 4
    // Pressing the current tab is ignored, so four attempts leave two entries, in the order they
    // were made.
    tabs->press(HeroTabRow::kExperience);
    tapAt(70, 606);
    frame();
    EXPECT_EQ(pressed, (std::vector<HeroTabRow::Tab>{HeroTabRow::kUpgrade, HeroTabRow::kEquipment}));
}

}  // namespace
