/*
 * Checks the stage menu by feeding it hand-written replies and reading back its nodes, labels, the
 * shared level record and the URLs sent. A screen test opens a city with openStages, usually
 * passes a reply to showRecv, then taps or advances the virtual clock. The choice of stage and
 * difficulty links the checks: it picks the level number, the prize entry and the stars. DataModel
 * and BaseAttributes are shared with the screen, so tests read results there and sometimes preset
 * values before a tap. Static rules such as level numbers and the sweep decision are checked as
 * tables, without a screen.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/nodes/MenuItemLabel.h"
#include "engine/nodes/MenuItemToggle.h"
#include "game/battle/result/COverScene.h"
#include "game/battle/scene/GameLayer.h"
#include "tests/game/battle/campaign/StageMenuFixture.h"
#include "tests/support/LogCapture.h"

using engine::Point;

namespace stagemenutest {

// Harder difficulties of one city overlap the easier ones of the next. For cities 2 to 11 the
// first number is 6 * city - 8, stage 2 adds 3, and difficulties 2 and 3 add 4 and 8: city 4,
// stage 2, difficulty 3 is 16 + 3 + 8 = 27. Cities 1 and 12 break the pattern, so the whole table
// is spelled out.
TEST_F(StageMenuTest, EveryCityStageAndDifficultyHasItsOwnLevelNumber) {
    // city -> stage 1 (d1, d2, d3), stage 2 (d1, d2, d3)
    const int table[12][6] = {
        {1, 3, 6, 2, 5, 9},       {4, 8, 12, 7, 11, 15},    {10, 14, 18, 13, 17, 21}, {16, 20, 24, 19, 23, 27},
        {22, 26, 30, 25, 29, 33}, {28, 32, 36, 31, 35, 39}, {34, 38, 42, 37, 41, 45}, {40, 44, 48, 43, 47, 51},
        {46, 50, 54, 49, 53, 57}, {52, 56, 60, 55, 59, 63}, {58, 62, 66, 61, 65, 69}, {64, 68, 71, 67, 70, 72},
    };
    std::set<int> seen;
    for (int city = 1; city <= 12; ++city) {
        for (int stage = 1; stage <= 2; ++stage) {
            for (int difficulty = 1; difficulty <= 3; ++difficulty) {
                const int lv = StageMenu::getStageIndex(city, stage, difficulty);
                // The six columns go by stage first, then difficulty: stage 2, difficulty 1 is
                // column (2 - 1) * 3 + 1 - 1 = 3, which for city 2 holds 7.
                EXPECT_EQ(lv, table[city - 1][(stage - 1) * 3 + difficulty - 1])
                    << city << "/" << stage << "/" << difficulty;
                seen.insert(lv);
            }
        }
    }
    // 72 distinct values (12 * 2 * 3) with 1 as the lowest and 72 as the highest mean that each
    // number in that range is used exactly once.
    EXPECT_EQ(seen.size(), 72u);
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 72);
    // Outside the campaign there is no level.
    const int outside[][3] = {{1, 1, 0}, {1, 1, 4}, {5, 2, -1}, {0, 1, 1}, {13, 1, 1}, {1, 0, 1}, {1, 3, 1}};
    // Each row has just one argument out of range, so the bounds are tested one at a time:
    // difficulty 0, 4 and -1, city 0 and 13, stage 0 and 3. The result 0 is a number that no valid
    // choice gives.
    for (const auto& c : outside) EXPECT_EQ(StageMenu::getStageIndex(c[0], c[1], c[2]), 0) << c[0] << c[1] << c[2];
}

TEST_F(StageMenuTest, OpeningAsksForTheCityAndTimesOutAfterFourteenTurns) {
    StageMenu* menu = openStages(3);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneStageMenu);
    EXPECT_TRUE(sent("/?ct=tower&ac=barrier&usersn=10001&city=3"));
    ASSERT_NE(menu->getLoading(), nullptr);
    EXPECT_EQ(menu->getLoading()->getPosition(), Point(480, 320));
    EXPECT_EQ(menu->getLoading()->getZOrder(), 320);
    EXPECT_EQ(menu->getTextureList(), std::vector<std::string>{"loading.png"});
    EXPECT_FALSE(menu->isTouchEnabled());

    // The two runs straddle the limit of 14 s: at 13.95 s turn 14 is already counted but no dialog
    // is up, at 14.05 s the dialog is there.
    run(13.95);
    EXPECT_TRUE(warningsOn(menu).empty());
    EXPECT_EQ(menu->getLoadingCount(), 14);
    run(0.1);
    const std::vector<DDWarningMenu*> dialogs = warningsOn(menu);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getLabel()->getString(), "连接超时。。。");
    EXPECT_EQ(dialogs[0]->getMode(), DDWarningMenu::kModeLogInAgain);
    EXPECT_EQ(dialogs[0]->getZOrder(), 320);
    EXPECT_EQ(dialogs[0]->getPosition(), Point(0, 0));
    // An unchanged angle two seconds later shows that the timeout also ended the spinning.
    const float stopped = menu->getLoading()->getRotation();
    run(2.0);
    EXPECT_EQ(menu->getLoading()->getRotation(), stopped);
}

TEST_F(StageMenuTest, AReplyInTimeBuildsTheScreenAndStopsTheTurns) {
    StageMenu* menu = openStages(2);
    ASSERT_NE(menu, nullptr);
    run(3.0);
    menu->showRecv(stageReply(fullRecord()).c_str());
    EXPECT_FALSE(menu->getLoading()->isVisible());
    EXPECT_TRUE(menu->isTouchEnabled());
    // 3 s before the reply and 14 s after it go past the timeout, so a countdown still running
    // would have put up its dialog by now.
    run(14.0);
    EXPECT_TRUE(warningsOn(menu).empty());

    // The record, its copy and the counters.
    DataModel* model = DataModel::getModel();
    EXPECT_EQ(menu->getStageRecord().prize.size(), 6u);
    EXPECT_EQ(model->stageRecord, menu->getStageRecord());
    EXPECT_EQ(model->vip, 2);
    EXPECT_EQ(model->sweep, 4);
    EXPECT_EQ(model->sweepToken_max, 3);
    EXPECT_EQ(menu->getVipLabel()->getString(), "VIP2");
    // The counter labels join two fields of the record: sweep 4 and sweep_max 5 give 4/5.
    EXPECT_EQ(menu->getSweepCountLabel()->getString(), "4/5");
    EXPECT_EQ(menu->getTokenCountLabel()->getString(), "1/3");
    EXPECT_EQ(menu->getVipLabel()->getPosition(), Point(425, 33));

    // Layout from the record: war title, leader, skills, map of stage 2.
    ASSERT_NE(menu->getLeaderIcon(), nullptr);
    EXPECT_EQ(textureOf(menu->getLeaderIcon()), "icon_hero_7470.png");
    EXPECT_EQ(menu->getLeaderIcon()->getPosition(), Point(512, 454));
    const Point skillAt[3] = {{654, 454}, {786, 454}, {868, 454}};
    const char* skillIcons[3] = {"icon_skill_1.png", "icon_skill_2.png", "icon_skill_5.png"};
    // Icons are numbered from 1 and carry that number as their tag, while the arrays here start at
    // 0: icon 3 shows the record's third skill, ID 5.
    for (int n = 1; n <= 3; ++n) {
        ASSERT_NE(menu->getSkillIcon(n), nullptr);
        EXPECT_EQ(menu->getSkillIcon(n)->getTag(), n);
        EXPECT_EQ(menu->getSkillIcon(n)->getPosition(), skillAt[n - 1]);
        EXPECT_EQ(textureOf(menu->getSkillIcon(n)->getNormalImage()), skillIcons[n - 1]);
    }
    EXPECT_EQ(textureOf(menu->getMapPicture()), "map_2_2.png");
    EXPECT_EQ(textureOf(menu->getMapInformation()), "mapInfo_2_2.png");
    // The quick win is a test build's button.
    EXPECT_EQ(menu->getQuickWinButton()->isVisible(), g_bTestVersion);
    // Going back empties this list and drops textures named on it, such as guanqiaxinxi_bg.jpg,
    // from the cache. Both sides are checked: pictures that must be on the list and pictures that
    // must stay off it.
    const std::vector<std::string>& textures = menu->getTextureList();
    for (const char* recorded :
         {"loading.png", "guanqiaxinxi_bg.jpg", "warTitle_2.png", "icon_hero_7470.png", "map_2_2.png",
          "mapInfo_2_2.png", "icon_skill_5.png", "X_button_click.png", "stageName_2_2_click.png", "diff_3_lock.png"})
        EXPECT_NE(std::find(textures.begin(), textures.end(), recorded), textures.end()) << recorded;
    for (const char* unrecorded : {"SaoDangVIP_button.png", "LittleStar.png", "s_lock.png", "icon_hero_7469.png"})
        EXPECT_EQ(std::find(textures.begin(), textures.end(), unrecorded), textures.end()) << unrecorded;
}

// A stage_2 other than 0 unlocks stage 2 and starts there; otherwise the menu starts on stage 1.
// The matching diff_1 or diff_2 is both the highest open difficulty and the one chosen, so diff_1
// = 2 on stage 1 gives difficulty 2 and, in city 4, level 20.
TEST_F(StageMenuTest, TheInitialChoiceFollowsTheStageRecord) {
    struct Case {
        const char* data;
        int stage;
        unsigned stageToggles[2];
        bool open[3];
        unsigned difficultyToggles[3];
        int difficulty;
        int lv;  // city 4
    };
    // Stage toggles show 0 for the chosen stage and 1 for the other. Difficulty toggles show 0 for
    // chosen, 1 for open and 2 for locked, so {1, 0, 2} means that 2 is chosen, 1 is open and 3 is
    // locked. In the last row the numbers are sent as strings and don't count: stage 2 stays
    // locked and difficulty 1 is the fallback.
    const Case cases[] = {
        {R"({"stage_2":0,"diff_1":1})", 1, {0, 1}, {true, false, false}, {0, 2, 2}, 1, 16},
        {R"({"stage_2":0,"diff_1":2})", 1, {0, 1}, {true, true, false}, {1, 0, 2}, 2, 20},
        {R"({"stage_2":0,"diff_1":3,"diff_2":1})", 1, {0, 1}, {true, true, true}, {1, 1, 0}, 3, 24},
        {R"({"stage_2":1,"diff_1":3,"diff_2":2})", 2, {1, 0}, {true, true, false}, {1, 0, 2}, 2, 23},
        {R"({"stage_2":7,"diff_1":3,"diff_2":3})", 2, {1, 0}, {true, true, true}, {1, 1, 0}, 3, 27},
        // A difficulty outside 1-3 opens nothing and keeps the first.
        {R"({"stage_2":0,"diff_1":0})", 1, {0, 1}, {false, false, false}, {0, 2, 2}, 1, 16},
        {R"({"stage_2":1,"diff_2":9})", 2, {1, 0}, {false, false, false}, {0, 2, 2}, 1, 19},
        {R"({"stage_2":"1","diff_1":"2"})", 1, {0, 1}, {false, false, false}, {0, 2, 2}, 1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // A fresh menu per case keeps toggles and locks from carrying over from the previous
        // reply.
        StageMenu* menu = openStages(4);
        ASSERT_NE(menu, nullptr);
        menu->showRecv(stageReply(c.data).c_str());
        EXPECT_EQ(menu->getCurrentStage(), c.stage);
        EXPECT_EQ(menu->isStage2Locked(), c.stage == 1);
        for (int s = 1; s <= 2; ++s) EXPECT_EQ(menu->getStageToggle(s)->getSelectedIndex(), c.stageToggles[s - 1]);
        for (int d = 1; d <= 3; ++d) {
            EXPECT_EQ(menu->isDifficultyOpen(d), c.open[d - 1]) << d;
            EXPECT_EQ(menu->getDifficultyToggle(d)->getSelectedIndex(), c.difficultyToggles[d - 1]) << d;
        }
        const LevelRecord* record = BaseAttributes::sharedBaseAttributes()->getLevelRecord();
        EXPECT_EQ(record->stage, c.stage);
        EXPECT_EQ(record->difficulty, c.difficulty);
        EXPECT_EQ(record->lv, c.lv);
        // Tags of the difficulties are 31 to 33, so the tag follows directly from the choice.
        EXPECT_EQ(menu->getCurrentDifficultyTag(), 30 + c.difficulty);
        // The lock beside the stage-2 toggle only while stage 2 is locked.
        if (c.stage == 1) {
            ASSERT_NE(menu->getStageLock(), nullptr);
            EXPECT_TRUE(menu->getStageLock()->isVisible());
            // This anchor makes the position the lock's lower right corner; the 32 added to x is
            // half a placeholder's width.
            EXPECT_EQ(menu->getStageLock()->getAnchorPoint(), Point(1, 0));
            EXPECT_EQ(menu->getStageLock()->getPosition(), Point(330 + 32, 270));  // placeholders are 64 wide
        } else {
            // The lock may be missing or merely hidden; either is accepted when stage 2 is open.
            EXPECT_TRUE(menu->getStageLock() == nullptr || !menu->getStageLock()->isVisible());
        }
    }
}

TEST_F(StageMenuTest, OnASmallWindowTheLockMovesAQuarterInAndTheButtonsAreHalved) {
    // Frame size and scale factor are set before the menu opens, so that the screen is built under
    // the small window's rules.
    engine::Director::getInstance()->setFrameSize(engine::Size(480, 320));
    engine::Director::getInstance()->setContentScaleFactor(0.5f);
    StageMenu* menu = openStages(1);
    ASSERT_NE(menu, nullptr);
    menu->showRecv(stageReply(R"({"stage_2":0,"diff_1":1,"Skill":[{"ID":1}],"prize":[{"gameStatus":3}]})").c_str());
    ASSERT_NE(menu->getStageLock(), nullptr);
    // The toggle is drawn at scale 0.5, so half of its drawn width is a quarter of its content
    // width. The expected offset is taken from the content size, hence the division by 4.
    const engine::Point toggle = menu->getStageToggle(2)->getPosition();
    const engine::Size picture = menu->getStageToggle(2)->getSubItems().front()->getContentSize();
    EXPECT_EQ(menu->getStageLock()->getPosition(), Point(toggle.x + picture.width / 4, toggle.y + picture.height / 4));
    EXPECT_EQ(menu->getStageLock()->getScale(), 0.5f);
    // Halved: the map (from 2.0), the back button, the toggles, the skill
    // icons, the stars (from 0.5) and the tooltip's picture; the sweep
    // buttons keep their size.
    EXPECT_EQ(menu->getMapPicture()->getScale(), 1.0f);
    EXPECT_EQ(menu->getBackButton()->getScale(), 0.5f);
    EXPECT_EQ(menu->getStageToggle(1)->getScale(), 0.5f);
    EXPECT_EQ(menu->getDifficultyToggle(3)->getScale(), 0.5f);
    EXPECT_EQ(menu->getSkillIcon(1)->getScale(), 0.5f);
    EXPECT_EQ(menu->getStar(1, 0)->getScale(), 0.25f);
    EXPECT_EQ(menu->getSkillTooltip()->getBackground()->getScale(), 0.5f);
    EXPECT_EQ(menu->getSweepButton()->getScale(), 1.0f);
    EXPECT_EQ(menu->getGreySweepButton()->getScale(), 1.0f);
}

// The prize entry is (stage - 1) * 3 + difficulty - 1. The full record opens on stage 2,
// difficulty 2, which gives 3 + 2 - 1 = 4, and entry 4 holds knife 140, exp 24 and user_exp 9.
TEST_F(StageMenuTest, PrizesStarsAndTheRewardHeroFollowTheChoice) {
    StageMenu* menu = openStages(1);
    ASSERT_NE(menu, nullptr);
    menu->showRecv(stageReply(fullRecord()).c_str());
    // Stage 2 at difficulty 2: prize 4, two stars, reward kind 9999 has no name.
    EXPECT_EQ(menu->getKnifeLabel()->getString(), "刀币  140");
    EXPECT_EQ(menu->getHeroExpLabel()->getString(), "将领  24");
    EXPECT_EQ(menu->getLordExpLabel()->getString(), "主公  9");
    // getStars returns the raw gameStatus, not a number of stars: the value 5 stands for two
    // visible stars.
    EXPECT_EQ(menu->getStars(), 5);
    EXPECT_FALSE(menu->getRewardHeroIcon()->isVisible());
    EXPECT_FALSE(menu->getRewardHeroName()->isVisible());
    EXPECT_FALSE(menu->getSweepButton()->isVisible());
    EXPECT_TRUE(menu->getGreySweepButton()->isVisible());
    // Stars of stage 2: prizes 3, 4, 5 (3, 5, 0).
    const int shown[3] = {3, 2, 0};
    // gameStatus 3 shows three stars, 5 shows two, 4 shows one and 0 shows none. Each difficulty
    // has its own row, 136 apart, with 40 between stars: difficulty 2, star 1 is at x = 56 + 136 +
    // 40 = 232.
    for (int d = 1; d <= 3; ++d) {
        for (int i = 0; i < 3; ++i) {
            engine::Sprite* star = menu->getStar(d, i);
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->isVisible(), i < shown[d - 1]) << d << " " << i;
            EXPECT_EQ(star->getPosition(), Point(56 + 136 * (d - 1) + 40 * i, 150));
            EXPECT_EQ(star->getScale(), 0.5f);
        }
    }

    // Stage 1 by tap: difficulty 3 open, prize 2 (gameStatus 4), stars 3, 2, 1.
    tapAt(centreOf(menu->getStageToggle(1)));
    const LevelRecord* record = BaseAttributes::sharedBaseAttributes()->getLevelRecord();
    // Switching the stage also moves the difficulty to the one that stage's record gives. diff_1
    // is 3, so one tap leads to difficulty 3, level 6 and prize entry 2.
    EXPECT_EQ(menu->getCurrentStage(), 1);
    EXPECT_EQ(record->stage, 1);
    EXPECT_EQ(record->difficulty, 3);
    EXPECT_EQ(record->lv, 6);
    EXPECT_EQ(textureOf(menu->getMapPicture()), "map_1_1.png");
    EXPECT_EQ(textureOf(menu->getMapInformation()), "mapInfo_1_1.png");
    EXPECT_EQ(menu->getStageToggle(1)->getSelectedIndex(), 0u);
    EXPECT_EQ(menu->getStageToggle(2)->getSelectedIndex(), 1u);
    EXPECT_EQ(menu->getKnifeLabel()->getString(), "刀币  120");
    EXPECT_EQ(menu->getStars(), 4);
    EXPECT_TRUE(menu->getStar(3, 0)->isVisible());
    EXPECT_FALSE(menu->getStar(3, 1)->isVisible());
    EXPECT_TRUE(menu->getStar(2, 1)->isVisible());

    // Difficulty 1 by tap: three stars and a reward hero, the sweep opens.
    tapAt(centreOf(menu->getDifficultyToggle(1)));
    // Stage 1, difficulty 1 is prize entry 0, with gameStatus 3 and hero 7472. A sweep asks for
    // exactly that status, so the sweep button takes the place of the grey one.
    EXPECT_EQ(record->difficulty, 1);
    EXPECT_EQ(record->lv, 1);
    EXPECT_EQ(menu->getCurrentDifficultyTag(), 31);
    EXPECT_EQ(menu->getDifficultyToggle(1)->getSelectedIndex(), 0u);
    EXPECT_EQ(menu->getDifficultyToggle(3)->getSelectedIndex(), 1u);
    EXPECT_EQ(menu->getStars(), 3);
    EXPECT_TRUE(menu->getRewardHeroIcon()->isVisible());
    EXPECT_EQ(textureOf(menu->getRewardHeroIcon()), "icon_hero_7472.png");
    EXPECT_EQ(menu->getRewardHeroName()->getString(), "荆轲");
    EXPECT_TRUE(menu->getSweepButton()->isVisible());
    EXPECT_FALSE(menu->getGreySweepButton()->isVisible());
}

TEST_F(StageMenuTest, LockedStagesAndDifficultiesSayNotYetAndChangeNothing) {
    StageMenu* menu = openStages(5);
    ASSERT_NE(menu, nullptr);
    menu->showRecv(stageReply(R"({"stage_2":0,"diff_1":2,"prize":[{"gameStatus":3},{"gameStatus":5}]})").c_str());
    // A copy, not the pointer, because the record is one shared object that a tap changes in
    // place. Comparing two pointers to it would prove nothing.
    const LevelRecord before = *BaseAttributes::sharedBaseAttributes()->getLevelRecord();
    // City 5 starts at 22, and difficulty 2 adds 4.
    EXPECT_EQ(before.lv, 26);

    tapAt(centreOf(menu->getStageToggle(2)));
    ASSERT_NE(shownPopUp(), nullptr);
    EXPECT_EQ(shownPopUp()->getLabel()->getString(), "尚未解锁");
    EXPECT_EQ(shownPopUp()->getKind(), myPopUpMenu::kKindMessage);
    EXPECT_EQ(shownPopUp()->getButtons(), 1);
    // The refused tap must leave the toggle on the picture it had, or the screen would show a
    // choice that the record doesn't hold.
    EXPECT_EQ(menu->getStageToggle(2)->getSelectedIndex(), 1u);
    EXPECT_EQ(menu->getCurrentStage(), 1);
    // The box is a single shared object, and shownPopUp only asks whether it has a parent. Left
    // open, this box would satisfy the check after the next tap as well.
    myPopUpMenu::getInstance()->removeCover();

    tapAt(centreOf(menu->getDifficultyToggle(3)));
    ASSERT_NE(shownPopUp(), nullptr);
    EXPECT_EQ(shownPopUp()->getLabel()->getString(), "尚未解锁");
    EXPECT_EQ(menu->getDifficultyToggle(1)->getSelectedIndex(), 1u);
    EXPECT_EQ(menu->getDifficultyToggle(2)->getSelectedIndex(), 0u);
    // The tapped toggle stays on its locked picture, and the earlier choice, difficulty 2, stays
    // the selected one.
    EXPECT_EQ(menu->getDifficultyToggle(3)->getSelectedIndex(), 2u);
    const LevelRecord* after = BaseAttributes::sharedBaseAttributes()->getLevelRecord();
    EXPECT_EQ(after->difficulty, before.difficulty);
    EXPECT_EQ(after->lv, before.lv);
    EXPECT_EQ(menu->getStars(), 5);
    myPopUpMenu::getInstance()->removeCover();

    // Fewer prizes than the screen shows: an empty prize, no stars.
    tapAt(centreOf(menu->getDifficultyToggle(1)));
    // The pointer leads to the live record, so the new choice is visible without fetching it
    // again.
    EXPECT_EQ(after->lv, 22);
    EXPECT_EQ(menu->getStars(), 3);
    menu->showRecv(stageReply(R"({"stage_2":0,"diff_1":3,"prize":[{"gameStatus":3}]})").c_str());
    // diff_1 = 3 picks prize entry 2 from a list that has only entry 0. The missing entry counts
    // as zeros instead of being read past the end, while difficulty 1 keeps the three stars of
    // entry 0.
    EXPECT_EQ(menu->getKnifeLabel()->getString(), "刀币  0");
    EXPECT_EQ(menu->getLordExpLabel()->getString(), "主公  0");
    EXPECT_EQ(menu->getStars(), 0);
    EXPECT_FALSE(menu->getStar(3, 0)->isVisible());
    EXPECT_TRUE(menu->getStar(1, 2)->isVisible());
}

TEST_F(StageMenuTest, TheSkillIconsShowTheirRowInTheTooltip) {
    StageMenu* menu = openStages(1);
    ASSERT_NE(menu, nullptr);
    // Two skills, the second without a t_skill row.
    menu->showRecv(stageReply(R"({"Skill":[{"ID":9},{"ID":14}],"diff_1":1})").c_str());
    // Until a skill is tapped the tooltip is hidden and holds placeholder text, which is what the
    // next checks read.
    skillInfoView* tooltip = menu->getSkillTooltip();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_FALSE(tooltip->isVisible());
    EXPECT_EQ(tooltip->getPosition(), Point(860, 270));
    EXPECT_EQ(tooltip->getZOrder(), 320);
    EXPECT_EQ(tooltip->getNameLabel()->getString(), "icon_skill_4.png");
    EXPECT_EQ(tooltip->getCooldownLabel()->getString(), "CD 10 秒");
    EXPECT_EQ(tooltip->getDescriptionLabel()->getString(), "xzx");
    EXPECT_EQ(tooltip->getDescriptionLabel()->getDimensions(), engine::Size(220, 150));
    // The icon of a skill that the reply doesn't list is null, so its getter can't be used without
    // a check.
    EXPECT_EQ(menu->getSkillIcon(3), nullptr);

    tapAt(centreOf(menu->getSkillIcon(1)));
    EXPECT_TRUE(tooltip->isVisible());
    // The tooltip stands 35 to the left of the tapped icon and keeps its height: icon 1 at 654
    // puts it at 619.
    EXPECT_EQ(tooltip->getPosition(), Point(654 - 35, 270));
    EXPECT_EQ(tooltip->getNameLabel()->getString(), "围魏救赵");
    EXPECT_EQ(tooltip->getCooldownLabel()->getString(), "技能CD 60");
    EXPECT_EQ(tooltip->getDescriptionLabel()->getString(), "援军到来。");

    tapAt(centreOf(menu->getSkillIcon(2)));
    EXPECT_EQ(tooltip->getPosition(), Point(786 - 35, 270));
    // Skill 14 has no table row. The tooltip still moves and opens, but with an empty name and a
    // cooldown of 0 instead of the text left from skill 9.
    EXPECT_EQ(tooltip->getNameLabel()->getString(), "");
    EXPECT_EQ(tooltip->getCooldownLabel()->getString(), "技能CD 0");

    // A touch anywhere else hides it.
    tapAt(Point(300, 560));
    EXPECT_FALSE(tooltip->isVisible());
}

// The order of the checks matters: sweeps left first, then stars, then action points. With no
// sweeps left, a token is offered only for a three-star result, even at 0 action points. With
// sweeps left, a lack of stars is reported before a lack of action points, as {2, 0, 0, 0} shows.
TEST_F(StageMenuTest, TheSweepDecisionAndItsMessages) {
    using D = StageMenu::SweepDecision;
    struct Case {
        int sweep;
        long long stars;
        int actionPoints;
        int tokens;
        D decision;
        const char* text;
    };
    const char* used = "主公，今天扫荡次数已经用完。";
    // The stars column takes the raw gameStatus, so only 3 passes as three stars; 5 is the larger
    // number but means two.
    const Case cases[] = {
        {1, 3, 1, 0, D::Sweep, nullptr},
        {5, 3, 20, 3, D::Sweep, nullptr},
        {0, 3, 5, 1, D::OfferToken, "主公，今天扫荡次数已经用完。\n使用扫荡令添加扫荡次数"},
        {0, 3, 0, 2, D::OfferToken, "主公，今天扫荡次数已经用完。\n使用扫荡令添加扫荡次数"},
        {0, 3, 5, 0, D::NoSweepsLeft, used},
        {0, 5, 5, 3, D::NoSweepsLeft, used},
        {2, 5, 5, 3, D::NotThreeStars, "主公，只有三星通关才能扫荡本关哦！"},
        {2, 0, 0, 0, D::NotThreeStars, "主公，只有三星通关才能扫荡本关哦！"},
        {2, 3, 0, 3, D::NoActionPoints, "主公，今天行动值已经用完。"},
    };
    for (const Case& c : cases) {
        const D decision = StageMenu::decideSweep(c.sweep, c.stars, c.actionPoints, c.tokens);
        EXPECT_EQ(decision, c.decision) << c.sweep << " " << c.stars << " " << c.actionPoints << " " << c.tokens;
        const char* text = StageMenu::sweepMessage(decision);
        // The Sweep decision has no message and gives null. Both sides turn null into an empty
        // string, since building a std::string from a null pointer is undefined.
        EXPECT_EQ(text ? std::string(text) : "", c.text ? std::string(c.text) : "");
    }
}

TEST_F(StageMenuTest, ASweepOpensTheResultThenTheTokenBoxOrTheMessage) {
    StageMenu* menu = openStages(1);
    ASSERT_NE(menu, nullptr);
    // Small starting values make the later drops easy to follow: 3 action points become 2 and 1
    // sweep becomes 0.
    g_iTDReamin = 3;
    menu->showRecv(stageReply(R"({"stage_2":0,"diff_1":1,"prize":[{"gameStatus":3}],"sweep":1,"sweep_max":5,)"
                              R"("sweepToken":1,"sweepToken_max":3})")
                       .c_str());
    ASSERT_TRUE(menu->getSweepButton()->isVisible());
    tapAt(centreOf(menu->getSweepButton()));
    auto* result = dynamic_cast<COverScene*>(menu->getChildByTag(COverScene::kLayerTag));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getZOrder(), 640);
    EXPECT_TRUE(result->isSweepMode());
    EXPECT_EQ(result->getScale(), 0.0f);
    run(0.4);
    // The layer opens with an overshoot: it starts at 0, is near 1.19 after 0.4 s and has settled
    // at 1 by 0.65 s.
    EXPECT_NEAR(result->getScale(), 1.19f, 0.05f);
    run(0.25);
    EXPECT_EQ(result->getScale(), 1.0f);
    // The recording transport gives no successful reply, so these drops are made by the client
    // itself when the sweep starts.
    EXPECT_EQ(g_iTDReamin, 2);
    EXPECT_EQ(DataModel::getModel()->sweep, 0);
    EXPECT_EQ(menu->getSweepCountLabel()->getString(), "0/5");
    // The button stays although no sweeps are left, because the next tap has to reach the decision
    // that offers a token.
    EXPECT_TRUE(menu->getSweepButton()->isVisible());
    EXPECT_TRUE(sent("/?ct=tower&ac=success&usersn=10001&lv=1&sweep=1&data=" +
                     HttpPost::encodeQueryValue(COverScene::resultData(0, 0))));
    // Takes the result layer, at z-order 640, off the menu before the button beneath it is tapped
    // again.
    result->removeFromParent();

    // No sweeps left, a token: the confirm box of kind 5 on this screen.
    tapAt(centreOf(menu->getSweepButton()));
    ASSERT_NE(shownPopUp(), nullptr);
    EXPECT_EQ(shownPopUp()->getKind(), myPopUpMenu::kKindSweepToken);
    EXPECT_EQ(shownPopUp()->getTarget(), static_cast<void*>(menu));
    EXPECT_EQ(shownPopUp()->getButtons(), 2);
    EXPECT_EQ(shownPopUp()->getLabel()->getString(), "主公，今天扫荡次数已经用完。\n使用扫荡令添加扫荡次数");
    // Its OK sends the token request.
    tapAt(centreOf(shownPopUp()->getOkItem()));
    // This request gets no successful reply either, so no sweeps are added and the token is still
    // counted. The next step therefore sets the tokens to 0 by hand.
    EXPECT_TRUE(sent("/?ct=edit&ac=special&usersn=10001&id=7662"));

    // No token either: the warning.
    DataModel::getModel()->sweepToken = 0;
    tapAt(centreOf(menu->getSweepButton()));
    const std::vector<DDWarningMenu*> dialogs = warningsOn(menu);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getLabel()->getString(), "主公，今天扫荡次数已经用完。");
    EXPECT_EQ(dialogs[0]->getZOrder(), 320);
    EXPECT_EQ(dialogs[0]->getMode(), DDWarningMenu::kModePlain);
}

TEST_F(StageMenuTest, TheTokenReplyAddsThreeSweepsForOneToken) {
    StageMenu* menu = openStages(1);
    ASSERT_NE(menu, nullptr);
    menu->showRecv(stageReply(fullRecord()).c_str());
    DataModel* model = DataModel::getModel();
    struct Case {
        const char* body;
        int sweep;
        int tokens;
        const char* log;
    };
    // The rows are one sequence on the same menu, not independent cases. From 4 sweeps and 1
    // token, the first reply gives 4 + 3 = 7 and 1 - 1 = 0, the second 7 + 3 = 10 and 0 - 1 = -1,
    // and the rest change nothing. Code and id are accepted as text or as numbers. Moving a row
    // changes the counts expected after it.
    const Case cases[] = {
        {R"(x^{"code":"200","id":"36","data":{}}^)", 7, 0, nullptr},
        {R"(x^{"code":200,"id":36}^)", 10, -1, nullptr},
        {R"(x^{"code":"200","id":"42"}^)", 10, -1, nullptr},
        {R"(x^{"code":"200","id":"37"}^)", 10, -1, "http unexpected id: 37"},
        {R"(x^{"code":"500","id":"36"}^)", 10, -1, "err code: 36, 500 in HttpPost::processError"},
        {"x^not json^", 10, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // One capture per case, so that a message logged by an earlier row can't satisfy a later
        // one.
        testsupport::LogCapture log;
        menu->onSweepTokenReply(nullptr, response(c.body));
        EXPECT_EQ(model->sweep, c.sweep);
        EXPECT_EQ(model->sweepToken, c.tokens);
        EXPECT_EQ(menu->getSweepCountLabel()->getString(), std::to_string(c.sweep) + "/5");
        EXPECT_EQ(menu->getTokenCountLabel()->getString(), std::to_string(c.tokens) + "/3");
        if (c.log) {
            EXPECT_TRUE(log.contains(c.log)) << c.log;
        }
    }
    // A failed response and a null one must both return without touching the counters, which stay
    // at the last value of the table.
    menu->onSweepTokenReply(nullptr, response("", false));
    menu->onSweepTokenReply(nullptr, nullptr);
    EXPECT_EQ(model->sweep, 10);
}

TEST_F(StageMenuTest, PlayStoresTheLevelBeforeTheBattleAsksForIt) {
    StageMenu* menu = openStages(7);
    ASSERT_NE(menu, nullptr);
    menu->showRecv(stageReply(R"({"stage_2":1,"diff_1":3,"diff_2":2})").c_str());
    // Cleared so that the 41 below can only come from the tap on play, not from the choice made
    // when the reply arrived.
    BaseAttributes::sharedBaseAttributes()->getLevelRecord()->lv = 0;
    const size_t textures = menu->getTextureList().size();
    EXPECT_GT(textures, 10u);
    tapAt(centreOf(menu->getPlayButton()));
    frame();
    // City 7 starts at 34, stage 2 adds 3 and difficulty 2 adds 4, which makes 41. The battle's
    // own request carries the same number, so it has to be stored before that scene asks.
    EXPECT_EQ(BaseAttributes::sharedBaseAttributes()->getLevelRecord()->lv, 41);
    EXPECT_NE(running<GameLayer>(), nullptr);
    EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneBattle);
    EXPECT_TRUE(sent("/?ct=tower&ac=tower&usersn=10001&lv=41"));
    EXPECT_NE(BaseAttributes::sharedBaseAttributes()->getBaseData(), nullptr);
}

TEST_F(StageMenuTest, BackClearsItsTexturesAndTheLineupKeepsThem) {
    StageMenu* menu = openStages(1);
    ASSERT_NE(menu, nullptr);
    menu->showRecv(stageReply(fullRecord()).c_str());
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    ASSERT_NE(cache->textureForKey("guanqiaxinxi_bg.jpg"), nullptr);

    // The scene switch drops the menu, so an extra reference keeps it readable afterwards. The
    // matching release comes after the last use of the pointer.
    menu->retain();
    tapAt(centreOf(menu->getLineupButton()));
    frame();
    EXPECT_NE(running<CHeroSetingScene>(), nullptr);
    EXPECT_EQ(DataModel::getModel()->getSceneId(), DataModel::kSceneHeroLineup);
    // Leaving for the lineup keeps both the list and the cached pictures; leaving by the back
    // button, further down, clears both.
    EXPECT_FALSE(menu->getTextureList().empty());
    EXPECT_NE(cache->textureForKey("guanqiaxinxi_bg.jpg"), nullptr);
    menu->release();

    menu = openStages(1);
    ASSERT_NE(menu, nullptr);
    menu->showRecv(stageReply(fullRecord()).c_str());
    menu->retain();
    tapAt(centreOf(menu->getBackButton()));
    frame();
    EXPECT_NE(running<SysMenu>(), nullptr);
    EXPECT_TRUE(menu->getTextureList().empty());
    EXPECT_EQ(cache->textureForKey("guanqiaxinxi_bg.jpg"), nullptr);
    EXPECT_EQ(cache->textureForKey("icon_skill_5.png"), nullptr);
    // This gives up the test's own reference, which kept the menu alive. The model's pointer is
    // checked only afterwards, since it becomes null when the menu goes.
    menu->release();
    EXPECT_EQ(DataModel::getModel()->getStageMenu(), nullptr);
}

TEST_F(StageMenuTest, TheQuickWinOfTestBuildsReportsAQuickPass) {
    StageMenu* menu = openStages(2);
    ASSERT_NE(menu, nullptr);
    menu->showRecv(stageReply(R"({"stage_2":0,"diff_1":2})").c_str());
    EXPECT_EQ(menu->getQuickWinButton()->isVisible(), g_bTestVersion);
    EXPECT_EQ(menu->getQuickWinButton()->getPosition(), Point(816, 270));
    // Called directly because the button is visible only in test builds, while the callback can be
    // checked in either kind.
    menu->quickWin(nullptr);
    auto* result = dynamic_cast<COverScene*>(menu->getChildByTag(COverScene::kLayerTag));
    ASSERT_NE(result, nullptr);
    // A quick pass sends sweep=2 where a sweep sends sweep=1. Level 8 is city 2, stage 1,
    // difficulty 2: 4 + 4.
    EXPECT_TRUE(sent("/?ct=tower&ac=success&usersn=10001&lv=8&sweep=2&data=" +
                     HttpPost::encodeQueryValue(COverScene::resultData(0, 0))));
}

TEST_F(StageMenuTest, TheGuidePromptedByTheTutorialFlags) {
    struct Case {
        std::map<int, int> flags;
        int level;
        int dialog;
    };
    // A result of 0 means no dialog. The level counts as much as the flags: {1, 1} gives dialog 3
    // at level 1 and none at level 2. A second flag can select or block: with 21 at 1, flag 6
    // chooses between 13 and 42, and with 23 at 1, flag 11 must be 2. Flags may be missing from
    // the map, as the empty one shows.
    const Case cases[] = {
        {{{1, 1}}, 1, 3},
        {{{1, 1}}, 2, 0},
        {{{1, 2}, {14, 1}}, 2, 15},
        {{{14, 1}}, 3, 0},
        {{{21, 1}, {6, 1}}, 2, 13},
        {{{21, 1}, {6, 2}}, 2, 42},
        {{{21, 1}, {6, 2}}, 3, 0},
        {{{23, 1}, {11, 2}}, 3, 3},
        {{{23, 1}, {11, 1}}, 3, 0},
        {{{23, 1}, {11, 2}}, 4, 0},
        {{}, 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(StageMenu::guideDialogFor(c.flags, c.level), c.dialog) << c.level;
}

// Digits above 9 are capital letters, so 35 in base 36 is Z. Base 10 writes a minus sign, while -1
// in base 16 comes out as its unsigned 64-bit pattern, sixteen Fs.
TEST_F(StageMenuTest, NumbersInAnyBaseAndTheRewardHeroNames) {
    EXPECT_EQ(StageMenu::myitoa_DD(0, 10), "0");
    EXPECT_EQ(StageMenu::myitoa_DD(1234, 10), "1234");
    EXPECT_EQ(StageMenu::myitoa_DD(-56, 10), "-56");
    EXPECT_EQ(StageMenu::myitoa_DD(255, 16), "FF");
    EXPECT_EQ(StageMenu::myitoa_DD(5, 2), "101");
    EXPECT_EQ(StageMenu::myitoa_DD(35, 36), "Z");
    EXPECT_EQ(StageMenu::myitoa_DD(-1, 16), "FFFFFFFFFFFFFFFF");
    // This value has no positive counterpart in 64 bits, so negating it as a signed number would
    // overflow.
    EXPECT_EQ(StageMenu::myitoa_DD(INT64_MIN, 10), "-9223372036854775808");
    // Bases 1 and 37 lie just outside 2 to 36, the range that the digits 0-9 and A-Z can cover,
    // and give empty text.
    EXPECT_EQ(StageMenu::myitoa_DD(10, 1), "");
    EXPECT_EQ(StageMenu::myitoa_DD(10, 37), "");
    const std::vector<std::pair<int, const char*>> names = {
        {7469, "庞涓"}, {7470, "廉颇"}, {7471, "王翦"}, {7472, "荆轲"}, {7473, "李牧"}, {7474, "蔺相如"},
        {7475, "田单"}, {7476, "赵奢"}, {7477, "白起"}, {7478, "吴起"}, {7468, ""},     {0, ""}};
    // Names cover 7469 to 7478, and 7468 tests the lower edge. An empty name goes with a hidden
    // reward hero on the menu, as kind 9999 does in the prize test.
    for (const auto& name : names) EXPECT_EQ(StageMenu::getHeroName(name.first), name.second) << name.first;
}

TEST_F(StageMenuTest, OtherRepliesAndBadTextChangeNothing) {
    StageMenu* menu = openStages(1);
    ASSERT_NE(menu, nullptr);
    testsupport::LogCapture log;
    menu->showRecv(nullptr);
    menu->showRecv("not json");
    menu->showRecv(R"({"code":"200","id":"21","data":{"stage_2":1}})");
    EXPECT_TRUE(log.contains("http unexpected id: 21"));
    // Null, text that doesn't parse and a reply with another id all stop before the screen is
    // built, so the menu is still waiting and can take a proper reply later.
    EXPECT_EQ(menu->getMenu(), nullptr);
    EXPECT_TRUE(menu->getLoading()->isVisible());
    // "id" as a number; "data" that is no object gives an empty record.
    menu->showRecv(R"({"code":200,"id":20,"data":[1,2]})");
    EXPECT_NE(menu->getMenu(), nullptr);
    // An array can't be read as the record, which therefore equals a default one. The screen is
    // still built, without skill or leader icons, and falls back to stage 1, difficulty 1, which
    // is level 1 in city 1.
    EXPECT_EQ(menu->getStageRecord(), gk_data());
    EXPECT_EQ(menu->getSkillIcon(1), nullptr);
    EXPECT_EQ(menu->getLeaderIcon(), nullptr);
    EXPECT_EQ(BaseAttributes::sharedBaseAttributes()->getLevelRecord()->lv, 1);
}

TEST_F(StageMenuTest, TheFirstBattleTutorialOpensItsGuideOnTheStageMenu) {
    g_iPlayerLevel = 1;
    // Level and flag are both set before the menu opens and gets its reply, because the choice of
    // guide depends on them. The level of 5 from the fixture would be too high for this one.
    DDGameTutorial::getIntance()->m_mapTutorial[DDGameTutorial::kFirstTD] = DDGameTutorial::kFlagPending;
    StageMenu* menu = openStages(1);
    ASSERT_NE(menu, nullptr);
    menu->showRecv(stageReply(R"({"diff_1":1})").c_str());
    DDGameGuide* guide = nullptr;
    // The guide is looked up by type among the menu's children, so the test doesn't depend on its
    // tag or its place in the list.
    for (engine::Node* child : menu->getChildren())
        if (auto* found = dynamic_cast<DDGameGuide*>(child)) guide = found;
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getZOrder(), DDGameGuide::kZOrder);
    EXPECT_EQ(guide->getPosition(), Point(0, 0));
}

}  // namespace stagemenutest
