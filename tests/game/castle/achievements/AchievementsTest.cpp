/*
 * Follows the achievements from reply text to screen, and checks the banners that announce them.
 * Numbered members of a reply's data become AchievementVO records through achievementsFromData,
 * and the ordered list feeds an AchievementTable whose cells show title, depiction and status.
 * Cells are reused while scrolling, so one test scrolls and compares the cells in sight with their
 * records. Banners are timed by running frames and reading opacities.
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/ui/TableView.h"
#include "game/castle/achievements/AchievementCell.h"
#include "game/castle/achievements/AchievementTable.h"
#include "game/castle/achievements/AchievementVO.h"
#include "game/castle/achievements/CAchievementLayer.h"
#include "game/castle/achievements/CAchievementMenu.h"
#include "game/castle/achievements/CAchievementPopUp.h"
#include "game/core/records/JsonField.h"
#include "game/core/server/HttpPost.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using engine::Color3B;

// A text that does not parse fails the test and is named in the message, but the caller still gets
// a value and goes on.
Json::Value parse(const char* text) {
    Json::Value value;
    EXPECT_TRUE(JsonField::parse(text, text + std::strlen(text), value)) << text;
    return value;
}

std::string textureOf(engine::Node* node) {
    // The cast gives null for a null node and for one that is not a sprite, so both yield an empty
    // key, as does a sprite without a texture.
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getKey() : std::string();
}

// The lord panel's reply with the campaign achievements.
const char* const kReply43 = R"({"code":"200","id":"43","data":{)"
                             R"("1":{"complete":1,"title":"初出茅庐","depiction":"通关第一关"},)"
                             R"("2":{"complete":0,"title":"百战百胜","depiction":"胜利100次"},)"
                             R"("10":{"complete":"1","title":"登峰造极","depiction":"通关全部关卡"},)"
                             R"("3":{"complete":4294967296,"title":7,"depiction":"三星通关"},)"
                             R"("note":{"complete":1,"title":"x"}}})";

class AchievementsTest : public uitest::UiFixture {};

}  // namespace

// A member counts when its JSON type fits: complete needs an integer, so "1" and 1.0 both leave 0,
// and a text member given as a number or null stays empty. 9007199254740993 is 2^53 + 1, which a
// double cannot hold, so it must be read as a 64-bit integer all the way. An array or a bare
// string as the record leaves the defaults.
TEST_F(AchievementsTest, MembersAreTakenOnlyWithTheirTypes) {
    struct Case {
        const char* json;
        long long complete;
        const char* depiction;
        const char* title;
    };
    const Case cases[] = {
        {R"({"complete":1,"depiction":"d","title":"t"})", 1, "d", "t"},
        {R"({"complete":"1","depiction":"d","title":"t"})", 0, "d", "t"},
        {R"({"complete":1.0,"depiction":5,"title":null})", 0, "", ""},
        {R"({"complete":9007199254740993})", 9007199254740993LL, "", ""},
        {R"({"complete":-2})", -2, "", ""},
        {R"([1,2,3])", 0, "", ""},
        {R"("complete")", 0, "", ""},
    };
    for (const Case& c : cases) {
        AchievementVO* record = AchievementVO::create();
        record->decode(parse(c.json));
        EXPECT_EQ(record->complete, c.complete) << c.json;
        EXPECT_EQ(record->depiction, c.depiction) << c.json;
        EXPECT_EQ(record->title, c.title) << c.json;
    }
}

// Keys are ordered by value: as text "10" would come before "2", but here it comes last, after 3,
// though the reply lists it earlier. "note" is no number and is dropped. 4294967296 is 2^32, which
// would turn into 0 in 32 bits.
TEST_F(AchievementsTest, RecordsOfAReplyComeInTheOrderOfTheirNumbers) {
    Json::Value root = parse(kReply43);
    const AchievementList list = achievementsFromData(root["data"]);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->title, "初出茅庐");
    EXPECT_EQ(list[1]->title, "百战百胜");
    EXPECT_EQ(list[2]->title, "");  // a number, not a text
    EXPECT_EQ(list[2]->complete, 4294967296LL);
    EXPECT_EQ(list[3]->title, "登峰造极");
    EXPECT_EQ(list[3]->complete, 0);  // "1" as text

    // Neither an empty object nor an array gives records, and a key must be a plain positive
    // number: "0", a leading zero, a sign and an exponent are all refused.
    EXPECT_TRUE(achievementsFromData(parse(R"({})")).empty());
    EXPECT_TRUE(achievementsFromData(parse(R"([{"title":"a"}])")).empty());
    EXPECT_TRUE(achievementsFromData(parse(R"({"0":{},"01":{},"-1":{},"1e2":{}})")).empty());
    // A numbered member that is not an object still takes its place, as a record with an empty
    // title, so the list has two entries.
    const AchievementList odd = achievementsFromData(parse(R"({"1":"text","2":{"title":"b"}})"));
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[0]->title, "");
    EXPECT_EQ(odd[1]->title, "b");
}

TEST_F(AchievementsTest, TableShowsOneRowPerRecordOfAReply) {
    Json::Value root;
    int code = 0;
    int id = 0;
    ASSERT_TRUE(HttpPost::readEnvelope(kReply43, root, code, id));
    const AchievementList records = achievementsFromData(*HttpPost::dataObject(root));
    AchievementTable* table = AchievementTable::create(&records);
    ASSERT_NE(table, nullptr);
    m_scene->addChild(table);
    frame();

    EXPECT_EQ(table->getContentSize(), engine::Size(550, 380));
    EXPECT_EQ(table->getAnchorPoint(), engine::Point(0, 0));
    engine::TableView* view = table->getTableView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), engine::Size(702, 400));
    EXPECT_EQ(table->getCount(), 4u);
    EXPECT_EQ(view->numberOfCells(), 4u);

    struct Row {
        const char* title;
        const char* depiction;
        const char* status;
        Color3B colour;
    };
    const Color3B green(10, 245, 10);
    const Color3B yellow(245, 245, 10);
    // Row 2 had a number for its title, so the title is blank, and its 4294967296 counts as done.
    // Row 3 had complete as the text "1", which decodes to 0 and shows as not done.
    const Row rows[] = {
        {"初出茅庐", "通关第一关", "已完成", green},
        {"百战百胜", "胜利100次", "未完成", yellow},
        {"", "三星通关", "已完成", green},
        {"登峰造极", "通关全部关卡", "未完成", yellow},
    };
    for (unsigned int i = 0; i < 4; ++i) {
        // Four cells of 82 take 328 of the view's height of 400, so all are in sight and there is
        // a cell for each index.
        auto* cell = dynamic_cast<AchievementCell*>(view->cellAtIndex(i));
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->getTag(), static_cast<int>(i));
        EXPECT_EQ(cell->getContentSize(), engine::Size(550, 82));
        EXPECT_EQ(cell->getTitleLabel()->getString(), rows[i].title) << i;
        EXPECT_EQ(cell->getDepictionLabel()->getString(), rows[i].depiction) << i;
        EXPECT_EQ(cell->getStatusLabel()->getString(), rows[i].status) << i;
        EXPECT_EQ(cell->getStatusLabel()->getColor(), rows[i].colour) << i;
        // Top down: row 0 highest.
        if (i > 0) {
            EXPECT_LT(view->offsetFromIndex(i).y, view->offsetFromIndex(i - 1).y);
        }
    }
    auto* first = dynamic_cast<AchievementCell*>(view->cellAtIndex(0));
    EXPECT_EQ(textureOf(first->getBackground()), "HeiDi.png");
    EXPECT_EQ(first->getTitleLabel()->getPosition(), engine::Point(250, 60));
    EXPECT_EQ(first->getTitleLabel()->getDimensions(), engine::Size(350, 24));
    EXPECT_EQ(first->getDepictionLabel()->getPosition(), engine::Point(250, 10));
    EXPECT_EQ(first->getDepictionLabel()->getDimensions(), engine::Size(350, 48));
    EXPECT_EQ(first->getStatusLabel()->getPosition(), engine::Point(500, 41));
    EXPECT_EQ(first->getStatusLabel()->getFontName(), "Arial-BoldMT");
    EXPECT_EQ(first->getStatusLabel()->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
}

TEST_F(AchievementsTest, ReusedCellsShowTheirNewRecord) {
    AchievementList records;
    // Thirty rows of 82 are far more than a view of 400 can show, so cells have to be reused.
    // Every third record is done, so neighbours differ in status and a cell that kept its old text
    // or colour would be noticed.
    for (int i = 0; i < 30; ++i) {
        AchievementVO* record = AchievementVO::create();
        record->title = "title " + std::to_string(i);
        record->complete = i % 3 == 0 ? 1 : 0;
        records.emplace_back(record);
    }
    AchievementTable* table = AchievementTable::create(&records);
    ASSERT_NE(table, nullptr);
    m_scene->addChild(table);
    engine::TableView* view = table->getTableView();
    const std::vector<unsigned int> before = view->shownIndexes();
    ASSERT_FALSE(before.empty());
    EXPECT_LT(before.size(), records.size());

    // To the far end and back: the cells in sight are taken back and refilled.
    view->setContentOffset(view->minContainerOffset());
    frame();
    view->setContentOffset(engine::Point(0, view->minContainerOffset().y / 2));
    frame();
    EXPECT_GT(view->freeCellCount() + view->shownIndexes().size(), 0u);
    // The index alone gives the expected content: row 9 must read "title 9" and be done, row 10
    // must not be done, whatever the cell showed before.
    for (unsigned int i : view->shownIndexes()) {
        auto* cell = dynamic_cast<AchievementCell*>(view->cellAtIndex(i));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getTitleLabel()->getString(), "title " + std::to_string(i));
        EXPECT_EQ(cell->getStatusLabel()->getString(), i % 3 == 0 ? "已完成" : "未完成") << i;
        EXPECT_EQ(cell->getStatusLabel()->getColor(), i % 3 == 0 ? Color3B(10, 245, 10) : Color3B(245, 245, 10));
    }

    // One cell, refilled with a record of the other status.
    AchievementVO* done = AchievementVO::create();
    done->complete = 1;
    // A cell made without a record shows the not-done status, so updateCell with a done record has
    // to change both text and colour.
    AchievementCell* cell = AchievementCell::create(nullptr);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getStatusLabel()->getString(), "未完成");
    cell->updateCell(done);
    EXPECT_EQ(cell->getStatusLabel()->getString(), "已完成");
    EXPECT_EQ(cell->getStatusLabel()->getColor(), Color3B(10, 245, 10));

    // Having no list at all is allowed and gives a table of zero cells.
    AchievementTable* empty = AchievementTable::create(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTableView()->numberOfCells(), 0u);
}

TEST_F(AchievementsTest, BannersFadeInAfterTheWaitAndOutAgain) {
    // The banner is no child of the scene: addTo puts its background and label there instead, so
    // the RefPtr is what keeps the banner object alive between frames.
    engine::RefPtr<CAchievementPopUp> banners[2] = {CAchievementPopUp::Create("初出茅庐"),
                                                    CAchievementPopUp::Create("百战百胜")};
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(banners[k]);
        banners[k]->setPosition(CAchievementPopUp::slot(k));
        banners[k]->addTo(m_scene);
        EXPECT_EQ(banners[k]->getParent(), nullptr);
        EXPECT_EQ(banners[k]->getBackground()->getParent(), m_scene);
        EXPECT_EQ(banners[k]->getBackground()->getZOrder(), 51);
        EXPECT_EQ(banners[k]->getLabel()->getZOrder(), 52);
        EXPECT_EQ(textureOf(banners[k]->getBackground()), "TanChuDi_bg.png");
        EXPECT_EQ(banners[k]->getLabel()->getFontName(), "Arial");
        EXPECT_EQ(banners[k]->getLabel()->getFontSize(), 20.0f);
        EXPECT_EQ(banners[k]->getBackground()->getOpacity(), 0);
        EXPECT_EQ(banners[k]->getLabel()->getOpacity(), 0);
    }
    // Slots go down by 60: slot 0 is at y 600, slot 1 at 540.
    EXPECT_EQ(banners[0]->getBackground()->getPosition(), engine::Point(480, 600));
    EXPECT_EQ(banners[1]->getLabel()->getPosition(), engine::Point(480, 540));
    EXPECT_EQ(banners[1]->getLabel()->getString(), "百战百胜");

    for (auto& banner : banners) banner->PopUp();
    auto opacities = [&] {
        std::vector<int> out;
        for (auto& banner : banners) {
            out.push_back(banner->getBackground()->getOpacity());
            out.push_back(banner->getLabel()->getOpacity());
        }
        return out;
    };
    const std::vector<int> clear(4, 0);
    const std::vector<int> shown(4, 255);
    // Each run continues from the last, so the differences keep the checks at fixed times after
    // PopUp: transparent at 1.73, opaque at 1.92 and at 6.88, transparent again at 7.17. The fades
    // lie in the gaps between.
    run(1.73);  // frames of 1/60 s
    EXPECT_EQ(opacities(), clear);
    run(1.92 - 1.73);
    EXPECT_EQ(opacities(), shown);
    run(6.88 - 1.92);
    EXPECT_EQ(opacities(), shown);
    run(7.17 - 6.88);
    EXPECT_EQ(opacities(), clear);
    run(2.0);
    EXPECT_EQ(opacities(), clear);
    // Still on the screen, transparent.
    EXPECT_EQ(banners[0]->getBackground()->getParent(), m_scene);
}

TEST_F(AchievementsTest, TheLocalListOpensNothingAndThePictureQueueShowsNothing) {
    EXPECT_EQ(CAchievementMenu::create(), nullptr);
    // Two columns 224 apart, with rows 60 lower each time: index 4 is the first column of the
    // third row, 234 - 2 * 60 = 114.
    EXPECT_EQ(CAchievementMenu::rowPoint(0), engine::Point(131, 234));
    EXPECT_EQ(CAchievementMenu::rowPoint(1), engine::Point(355, 234));
    EXPECT_EQ(CAchievementMenu::rowPoint(4), engine::Point(131, 114));

    CAchievementLayer* layer = CAchievementLayer::create();
    ASSERT_NE(layer, nullptr);
    layer->showAchievement("出神入化");
    ASSERT_EQ(layer->getQueue().size(), 1u);
    // The text becomes a file name in the queue by adding ".png"; no child is made for it.
    EXPECT_EQ(layer->getQueue()[0], "出神入化.png");
    EXPECT_TRUE(layer->getChildren().empty());
    engine::Node* node = engine::Node::create();
    layer->addChild(node);
    layer->animFinish(node);
    EXPECT_TRUE(layer->getChildren().empty());
}
