/*
 * Covers the records around a battle: heroes, stage, result and login. Hero records are written to
 * text and read back, including from the stage's hero type into the line-up's, while the others
 * are only decoded. The tests often decode a second time into an object that is already filled,
 * because members that are absent or have the wrong type must keep their earlier values.
 */
#include <gtest/gtest.h>

#include "game/core/records/gameOver_data.h"
#include "game/core/records/gk_data.h"
#include "game/core/records/hero_data.h"
#include "game/core/records/lodin_data.h"

#include <climits>
#include <string>

namespace {

Json::Value parse(const std::string& text) {
    Json::Value root;
    EXPECT_TRUE(JsonField::parse(text.data(), text.data() + text.size(), root)) << text;
    return root;
}

// Fills either hero type with the same values, so that a stage hero and a line-up hero can be
// compared through the HeroRecord they share. Equal zeros or empty strings could hide a lost
// member, so none are used.
template <class Hero>
Hero sampleHero() {
    Hero hero;
    hero.ATKRange = 150.5;
    hero.ATKSPD = 0.1;
    hero.DEF = 45;
    hero.EVA = 12;
    hero.HP = 1200;
    hero.Hit = 95;
    hero.ID = 7471;
    hero.MoveSPD = 80.25;
    hero.Type = 1;
    hero.atk = 300;
    hero.counterAtk = 5;
    hero.critical = 8;
    hero.elseStr1 = "他说: \"跟我来!\"";
    // Backslashes, a line break, a tab and the control character 0x01 all have to be escaped in
    // JSON; the single quote does not.
    hero.elseStr2 = "路径 C:\\将军\\ 第一行\n第二行\t'单引号' \x01";
    hero.job = 3;
    // Must travel as an integer: a double cannot hold 2^63 - 1 and would round it to 2^63.
    hero.level = LLONG_MAX;
    hero.name = "赵云 \"子龙\"";
    hero.s_ID_1 = 12;
    hero.s_ID_2 = LLONG_MIN;
    // The first three escaped bytes form one character, while 0xff never occurs in UTF-8. A writer
    // that replaced bad bytes would change the string.
    hero.texture = "hero_\xe8\xb5\xb5\xff";  // bytes that are not valid UTF-8 survive too
    return hero;
}

TEST(HeroRecordTest, StageHeroSurvivesStyledTextIntoLineupHero) {
    const gk_data::_class_hero stageHero = sampleHero<gk_data::_class_hero>();
    const std::string text = stageHero.encode2string();

    hero_data::_class_hero lineupHero;
    EXPECT_TRUE(lineupHero.decode(text));
    // The two heroes are different types, so the comparison is made on their common HeroRecord
    // part.
    EXPECT_EQ(static_cast<const HeroRecord&>(lineupHero), stageHero) << text;
    EXPECT_EQ(lineupHero.name, "赵云 \"子龙\"");
    EXPECT_EQ(lineupHero.elseStr1, "他说: \"跟我来!\"");

    // All 20 keys, each with its JSON type.
    const Json::Value object = stageHero.encode();
    EXPECT_EQ(object.size(), 20u);
    EXPECT_EQ(object["ATKRange"].type(), Json::realValue);
    EXPECT_EQ(object["MoveSPD"].type(), Json::realValue);
    EXPECT_EQ(object["ID"].type(), Json::intValue);
    EXPECT_EQ(object["texture"].type(), Json::stringValue);
}

TEST(HeroRecordTest, LineupHeroSurvivesItsOwnEncoding) {
    const hero_data::_class_hero hero = sampleHero<hero_data::_class_hero>();
    hero_data::_class_hero back;
    EXPECT_TRUE(back.decode(JsonField::styled(hero.encode()).c_str()));
    EXPECT_EQ(back, hero);

    // Whole-number reals still come back as reals.
    hero_data::_class_hero whole;
    whole.ATKRange = 2.0;
    whole.MoveSPD = 0.0;
    // Starts from the filled hero on purpose. If the encoder left out a zero or an empty string,
    // the old value would remain and the comparison would fail.
    hero_data::_class_hero wholeBack = hero;
    EXPECT_TRUE(wholeBack.decode(JsonField::styled(whole.encode())));
    EXPECT_EQ(wholeBack, whole);
}

TEST(HeroRecordTest, BadTextLeavesTheLineupHeroUnchanged) {
    hero_data::_class_hero hero = sampleHero<hero_data::_class_hero>();
    testing::internal::CaptureStdout();
    // The name is complete but the brace is missing. The hero must not pick up "x" from text that
    // fails further on.
    EXPECT_FALSE(hero.decode(std::string("{\"name\": \"x\"")));
    EXPECT_FALSE(hero.decode(static_cast<const char*>(nullptr)));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "parse err!\nparse err!\n");
    // The expected value is built afresh, so a change to any compared member would show.
    EXPECT_EQ(hero, sampleHero<hero_data::_class_hero>());
}

TEST(HeroDataTest, HeroListComesFromTheObjectsOfTheArray) {
    hero_data heroes;
    heroes.decode(parse(R"({"hero": [{"ID": 7469, "ATKRange": 120, "name": "关羽"}, 3, {"ID": "7470"}]})"));
    // The 3 is dropped. The last object counts as a hero although its only member is a string
    // where an integer belongs, so it equals a newly constructed one.
    ASSERT_EQ(heroes.hero.size(), 2u);
    EXPECT_EQ(heroes.hero[0].ID, 7469);
    EXPECT_EQ(heroes.hero[0].ATKRange, 120.0);
    EXPECT_EQ(heroes.hero[0].name, "关羽");
    EXPECT_EQ(heroes.hero[1], hero_data::_class_hero());
    heroes.decode(parse(R"({"hero": {"ID": 1}})"));
    // An object in place of the array keeps both heroes, even though it looks like a single hero.
    EXPECT_EQ(heroes.hero.size(), 2u);
}

TEST(GkDataTest, DecodesSkillsHeroesPrizesAndStageValues) {
    gk_data stage;
    EXPECT_TRUE(stage.decode(parse(R"({
        "Skill": [{"ATK": 200, "CD": 30, "ID": 7, "addHP": 0, "delay": 5, "range": 3, "ratio": 50}, {"ID": 2.0}],
        "diff_1": 2, "diff_2": "1",
        "hero": [{"ID": 7475, "Type": 1, "MoveSPD": 90.5}],
        "prize": [{"gameStatus": 3}, {"exp": 10, "knife": 20, "user_exp": 30, "hero": 7477, "gameStatus": 4}],
        "stage_1": 1, "stage_2": 0
    })")));
    ASSERT_EQ(stage.Skill.size(), 2u);
    const gk_data::_class_Skill& skill = stage.Skill[0];
    EXPECT_EQ(skill.ATK, 200);
    EXPECT_EQ(skill.CD, 30);
    EXPECT_EQ(skill.ID, 7);
    EXPECT_EQ(skill.delay, 5);
    EXPECT_EQ(skill.range, 3);
    EXPECT_EQ(skill.ratio, 50);
    // 2.0 has a fraction part in the text and is not taken as an integer, so the ID stays 0.
    EXPECT_EQ(stage.Skill[1].ID, 0);
    EXPECT_EQ(stage.diff_1, 2);
    // "1" is a string and is not converted.
    EXPECT_EQ(stage.diff_2, 0);
    ASSERT_EQ(stage.hero.size(), 1u);
    EXPECT_EQ(stage.hero[0].ID, 7475);
    EXPECT_EQ(stage.hero[0].Type, 1);
    EXPECT_EQ(stage.hero[0].MoveSPD, 90.5);
    EXPECT_EQ(stage.stage_1, 1);

    // A prize with only "gameStatus": everything else stays 0.
    ASSERT_EQ(stage.prize.size(), 2u);
    EXPECT_EQ(stage.prize[0].gameStatus, 3);
    EXPECT_EQ(stage.prize[0].exp, 0);
    EXPECT_EQ(stage.prize[0].knife, 0);
    EXPECT_EQ(stage.prize[0].user_exp, 0);
    EXPECT_EQ(stage.prize[0].hero, 0);
    EXPECT_EQ(stage.prize[1].hero, 7477);
    EXPECT_EQ(stage.prize[1].user_exp, 30);

    // Assignment copies all seven members deeply.
    gk_data copy;
    copy = stage;
    EXPECT_EQ(copy, stage);
    // Changes a string inside a list element. If the copy shared its list with the original, both
    // would change and still compare equal.
    stage.hero[0].name = "changed";
    EXPECT_NE(copy, stage);
}

TEST(GameOverDataTest, DecodesTheResultAndKeepsTheHeroWhenItIsNoObject) {
    gameOver_data result;
    EXPECT_TRUE(result.decode(parse(R"({
        "UserExp": 40, "blood": 18, "exp": 25, "first": 1, "isAttain": 1, "isHero": 1, "isItem": 1,
        "money": 300, "upgrade": 1,
        "attain": [{"name": "初出茅庐"}, {"name": 5}],
        "hero": {"ID": 7472, "name": "张飞", "type": "3"},
        "item": [{"ID": 7652, "color": 2, "level": 1, "name": "铜宝箱", "quality": 2, "texture": "7652", "type": 15},
                 {"ID": 16, "type": "10"}]
    })")));
    EXPECT_EQ(result.UserExp, 40);
    EXPECT_EQ(result.blood, 18);
    EXPECT_EQ(result.exp, 25);
    EXPECT_EQ(result.first, 1);
    EXPECT_EQ(result.isAttain, 1);
    EXPECT_EQ(result.isHero, 1);
    EXPECT_EQ(result.isItem, 1);
    EXPECT_EQ(result.money, 300);
    EXPECT_EQ(result.upgrade, 1);
    ASSERT_EQ(result.attain.size(), 2u);
    EXPECT_EQ(result.attain[0].name, "初出茅庐");
    // The 5 is refused as a name, but the element is an object and so keeps its place in the list.
    EXPECT_EQ(result.attain[1].name, "");
    EXPECT_EQ(result.hero.ID, 7472);
    EXPECT_EQ(result.hero.name, "张飞");
    // In a hero "type" is text, so "3" is taken; in an item it is an integer, so "10" is refused
    // further down.
    EXPECT_EQ(result.hero.type, "3");
    ASSERT_EQ(result.item.size(), 2u);
    EXPECT_EQ(result.item[0].ID, 7652);
    EXPECT_EQ(result.item[0].color, 2);
    EXPECT_EQ(result.item[0].level, 1);
    EXPECT_EQ(result.item[0].name, "铜宝箱");
    EXPECT_EQ(result.item[0].quality, 2);
    EXPECT_EQ(result.item[0].texture, "7652");
    EXPECT_EQ(result.item[0].type, 15);
    EXPECT_EQ(result.item[1].type, 0);  // a string type is not taken

    // Null, a number, a string and an array around an object. The same result is decoded each
    // time, so the hero from the first decode has to outlast all four.
    for (const char* hero : {"null", "7473", "\"张飞\"", "[{\"ID\": 1}]"}) {
        result.decode(parse(std::string("{\"hero\": ") + hero + "}"));
        EXPECT_EQ(result.hero.ID, 7472) << hero;
        EXPECT_EQ(result.hero.name, "张飞") << hero;
    }
    // An object is decoded into the hero already there.
    result.decode(parse(R"({"hero": {"ID": 7474, "type": 3}})"));
    EXPECT_EQ(result.hero.ID, 7474);
    EXPECT_EQ(result.hero.name, "张飞");
    // The name was absent and the type came as a number, so both remain from the first decode
    // while the ID changes.
    EXPECT_EQ(result.hero.type, "3");
}

TEST(LodinDataTest, LaterLoginKeepsWhatItLeavesOutOrSendsWithAnotherType) {
    lodin_data login;
    EXPECT_TRUE(login.decode(parse(R"({"blood": 20, "knife": 5000, "level": 12, "money": 4294967300,
        "pknum": 10, "sw": 150, "sweep": 3, "sweep_max": 5, "time": 1700000000123,
        "username": "曹操", "usersn": "100234", "vip": 2})")));
    EXPECT_EQ(login.blood, 20);
    EXPECT_EQ(login.knife, 5000);
    EXPECT_EQ(login.level, 12);
    // This is 2^32 + 4; cut to 32 bits it would read 4. The time below does not fit in 32 bits
    // either.
    EXPECT_EQ(login.money, 4294967300LL);
    EXPECT_EQ(login.pknum, 10);
    EXPECT_EQ(login.sw, 150);
    EXPECT_EQ(login.sweep, 3);
    EXPECT_EQ(login.sweep_max, 5);
    EXPECT_EQ(login.time, 1700000000123LL);
    EXPECT_EQ(login.username, "曹操");
    EXPECT_EQ(login.usersn, "100234");
    EXPECT_EQ(login.vip, 2);

    // A second login into the same object. Only blood has a fitting type; the others come as a
    // string, a fraction, a number in place of text, and null.
    EXPECT_TRUE(login.decode(parse(R"({"blood": 19, "knife": "6000", "level": 12.5, "usersn": 100235,
                                       "username": null})")));
    EXPECT_EQ(login.blood, 19);
    EXPECT_EQ(login.knife, 5000);
    EXPECT_EQ(login.level, 12);
    EXPECT_EQ(login.usersn, "100234");
    EXPECT_EQ(login.username, "曹操");
    // Not in the second login at all, so the first value stands.
    EXPECT_EQ(login.vip, 2);
}

}  // namespace
