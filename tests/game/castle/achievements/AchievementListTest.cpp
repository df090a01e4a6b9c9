/*
 * Builds the local achievement list from a small Achievement.db written by the test and checks
 * what ends up in the layer. The list is opened through a subclass, put in the scene, then filled
 * by buildList; showTab swaps its rows for those of the other table. Results are read from the
 * layer's direct children, as label texts and texture keys. Without the database the list must
 * stay empty and log the failed open.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "game/castle/achievements/CAchievementMenu.h"
#include "tests/game/ui/guides/GuidesFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// The local list, opened by hand: nothing in the game opens it.
struct OpenedList : CAchievementMenu {
    // Calls the base layer's init by its qualified name, so whatever init CAchievementMenu has is
    // passed over.
    bool open() { return engine::Layer::init(); }
};

std::string textureOf(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : std::string();
}

int labelsWith(engine::Node* layer, const std::string& text) {
    int n = 0;
    for (engine::Node* child : layer->getChildren())
        if (auto* label = dynamic_cast<engine::LabelTTF*>(child)) n += label->getString() == text;
    return n;
}

class AchievementListTest : public guidestest::GuidesTest {};

}  // namespace

TEST_F(AchievementListTest, TabsShowTheRowsOfTheirTable) {
    makeAssetDb("Achievement.db",
                "create table TD(id integer, text text, name text, picture text, done text);"
                "insert into TD values(1, '通关第一关', '初出茅庐', 'a1.png', '1');"
                "insert into TD values(2, '胜利100次', '百战百胜', 'a2.png', '0');"
                "insert into TD values(3, '三星', '登峰', 'a3.png', '2');"
                "create table PK(id integer, text text, name text, picture text, done text);"
                "insert into PK values(1, '竞技一胜', '初试锋芒', 'p1.png', '0');");
    auto* list = new OpenedList();
    ASSERT_TRUE(list->open());
    m_scene->addChild(list);
    // The scene holds the list from addChild on, so the test can give up the reference that came
    // with new.
    list->release();
    list->buildList();

    EXPECT_EQ(list->getShownTab(), CAchievementMenu::kTabCampaign);
    EXPECT_EQ(list->rowCount(), 3u);
    EXPECT_EQ(labelsWith(list, "初出茅庐"), 1);
    EXPECT_EQ(labelsWith(list, "胜利100次"), 1);
    int covers = 0;
    for (engine::Node* child : list->getChildren()) {
        if (textureOf(child) == "\xBA\xDA\xD5\xD6.png") ++covers;
        // Pictures sit 92 left of their row's point. Record 2 is in the second column; record 3
        // wraps to the first, 60 lower, at y 174.
        if (textureOf(child) == "a2.png") {
            EXPECT_EQ(child->getPosition(), engine::Point(355 - 92, 234));
        }
        if (textureOf(child) == "a3.png") {
            EXPECT_EQ(child->getPosition(), engine::Point(131 - 92, 174));
        }
    }
    EXPECT_EQ(covers, 1);  // only the row not done

    list->showTab(CAchievementMenu::kTabArena);
    EXPECT_EQ(list->rowCount(), 1u);
    // The campaign rows must be gone from the layer, not just covered by the new ones.
    EXPECT_EQ(labelsWith(list, "初出茅庐"), 0);
    EXPECT_EQ(labelsWith(list, "初试锋芒"), 1);
}

TEST_F(AchievementListTest, WithoutTheDatabaseTheListStaysEmpty) {
    testsupport::LogCapture log;
    auto* list = new OpenedList();
    ASSERT_TRUE(list->open());
    m_scene->addChild(list);
    list->release();
    list->buildList();
    EXPECT_EQ(list->rowCount(), 0u);
    EXPECT_TRUE(log.contains("err open db file: Achievement.db"));
}
