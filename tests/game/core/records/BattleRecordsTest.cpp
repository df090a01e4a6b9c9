/*
 * Pins down how the enemy, tower and battle set-up records read JSON. A number with a fraction
 * part is refused for an integer member, an integer is accepted for a real one, and a missing or
 * wrongly typed member keeps the value it had. Lists are replaced as a whole and only by an array,
 * and elements of the wrong kind are dropped, which moves later ones forward. The set-up record is
 * also written out and read back, so its encoder and decoder are tested against each other.
 */
#include <gtest/gtest.h>

#include "game/core/records/enemy_data.h"
#include "game/core/records/game_data.h"
#include "game/core/records/tower_data.h"

#include <climits>
#include <string>

namespace {

// Uses EXPECT because ASSERT cannot return from a function with a result. After a parse failure
// the test goes on with whatever root holds, and the message shows the text.
Json::Value parse(const std::string& text) {
    Json::Value root;
    EXPECT_TRUE(JsonField::parse(text.data(), text.data() + text.size(), root)) << text;
    return root;
}

TEST(EnemyDataTest, DecodesEnemyKindsWithTheirTypeRules) {
    enemy_data table;
    EXPECT_TRUE(table.decode(parse(R"({"enemy": [
        {"air": 1, "cValue": 4, "damage": 2, "hp": 300, "id": 1001, "moveSpeed": 1.25, "name": "弓兵",
         "price": 15, "skill": 3, "texture": "enemy_3",
         "skillBase": {"CD": 6, "addHp": 50, "addSpeed": 0.5, "cutDamage": 1, "dizzy": 2.5, "dodge": 20,
                       "dueation": 4, "eType": 2, "phOver": 1, "produceCount": 3, "radius": 2}},
        {"moveSpeed": 2, "hp": 3.5},
        "not an enemy",
        {"skillBase": [1, 2], "name": 7}
    ]})")));
    // Four elements give three records: the string is dropped, so the fourth element is found at
    // index 2. The size is asserted first because the lines below index into the list.
    ASSERT_EQ(table.enemy.size(), 3u);

    const enemy_data::_class_enemy& boss = table.enemy[0];
    EXPECT_EQ(boss.air, 1);
    EXPECT_EQ(boss.cValue, 4);
    EXPECT_EQ(boss.damage, 2);
    EXPECT_EQ(boss.hp, 300);
    EXPECT_EQ(boss.id, 1001);
    EXPECT_EQ(boss.moveSpeed, 1.25);
    EXPECT_EQ(boss.name, "弓兵");
    EXPECT_EQ(boss.price, 15);
    EXPECT_EQ(boss.skill, 3);
    EXPECT_EQ(boss.texture, "enemy_3");
    EXPECT_EQ(boss.skillBase.CD, 6);
    EXPECT_EQ(boss.skillBase.addHp, 50);
    EXPECT_EQ(boss.skillBase.addSpeed, 0.5);
    EXPECT_EQ(boss.skillBase.cutDamage, 1.0);  // integer taken as a real
    EXPECT_EQ(boss.skillBase.dizzy, 2.5);
    EXPECT_EQ(boss.skillBase.dodge, 20);
    EXPECT_EQ(boss.skillBase.dueation, 4);
    EXPECT_EQ(boss.skillBase.eType, 2);
    EXPECT_EQ(boss.skillBase.phOver, 1);
    EXPECT_EQ(boss.skillBase.produceCount, 3);
    EXPECT_EQ(boss.skillBase.radius, 2);

    // Integer speed becomes a real; a real health is not taken.
    EXPECT_EQ(table.enemy[1].moveSpeed, 2.0);
    // 3.5 is refused rather than rounded, which leaves the starting value 0.
    EXPECT_EQ(table.enemy[1].hp, 0);
    EXPECT_EQ(table.enemy[1].name, "轻甲兵");
    EXPECT_EQ(table.enemy[1].texture, "");

    // Wrong types inside an element leave its constructor values.
    EXPECT_EQ(table.enemy[2], enemy_data::_class_enemy());
    EXPECT_EQ(table.enemy[2].name, "轻甲兵");
}

TEST(EnemyDataTest, EnemyListIsReplacedOnlyByAnArray) {
    enemy_data table;
    table.decode(parse(R"({"enemy": [{"id": 1}, {"id": 2}]})"));
    ASSERT_EQ(table.enemy.size(), 2u);
    // Covers a missing key, an object, null, a string, and a root that is itself an array. Each
    // leaves the two enemies of the first decode in place.
    for (const char* data : {R"({})", R"({"enemy": {"id": 3}})", R"({"enemy": null})", R"({"enemy": "x"})", "[]"}) {
        table.decode(parse(data));
        ASSERT_EQ(table.enemy.size(), 2u) << data;
        EXPECT_EQ(table.enemy[1].id, 2) << data;
    }
    table.decode(parse(R"({"enemy": [{"id": 3}]})"));
    // The new list takes the place of the old one; appending would give three.
    ASSERT_EQ(table.enemy.size(), 1u);
    EXPECT_EQ(table.enemy[0].id, 3);
}

TEST(TowerDataTest, FourListsInLevelOrderEachReplacedOnlyByAnArray) {
    tower_data towers;
    towers.decode(parse(R"({
        "ArrowTower": [{"air": 1, "atk": 10, "atkSpeed": 1.5, "id": 21, "price": 70, "range": 2.5,
                        "retard": 0.3, "retardTime": 2, "splashDis": 0, "upgradePrice": 90},
                       {"id": 22, "atk": 14.5, "price": "90"}],
        "GiantHammerTower": [{"id": 51}],
        "PoisonTower": [{"id": 31}, 5, {"id": 32}],
        "TrebuchetTower": [{"id": 41, "splashDis": 2}]
    })"));
    ASSERT_EQ(towers.ArrowTower.size(), 2u);
    const TowerLevelRecord& first = towers.ArrowTower[0];
    EXPECT_EQ(first.air, 1);
    EXPECT_EQ(first.atk, 10.0);
    EXPECT_EQ(first.atkSpeed, 1.5);
    EXPECT_EQ(first.id, 21);
    EXPECT_EQ(first.price, 70);
    EXPECT_EQ(first.range, 2.5);
    // Exact comparison works even for 0.3, since the parser and the compiler both round it to the
    // same nearest double.
    EXPECT_EQ(first.retard, 0.3);
    EXPECT_EQ(first.retardTime, 2.0);
    EXPECT_EQ(first.splashDis, 0);
    EXPECT_EQ(first.upgradePrice, 90);
    EXPECT_EQ(towers.ArrowTower[1].id, 22);
    EXPECT_EQ(towers.ArrowTower[1].atk, 14.5);
    EXPECT_EQ(towers.ArrowTower[1].price, 0);  // a string price is not taken
    ASSERT_EQ(towers.GiantHammerTower.size(), 1u);
    EXPECT_EQ(towers.GiantHammerTower[0].id, 51);
    ASSERT_EQ(towers.PoisonTower.size(), 2u);
    // The 5 between the two objects takes no place, so id 32 is at index 1 and not 2.
    EXPECT_EQ(towers.PoisonTower[1].id, 32);
    ASSERT_EQ(towers.TrebuchetTower.size(), 1u);
    EXPECT_EQ(towers.TrebuchetTower[0].splashDis, 2);

    // Holds the four lists as they were, for comparison after a decode that touches them in
    // different ways.
    const tower_data before = towers;
    towers.decode(parse(R"({"ArrowTower": {"id": 1}, "PoisonTower": [], "TrebuchetTower": null})"));
    EXPECT_EQ(towers.ArrowTower, before.ArrowTower);
    EXPECT_EQ(towers.GiantHammerTower, before.GiantHammerTower);
    // An empty array is still an array and clears its list. The object, the null and the missing
    // key leave the other three lists as they were.
    EXPECT_TRUE(towers.PoisonTower.empty());
    EXPECT_EQ(towers.TrebuchetTower, before.TrebuchetTower);
}

// Builds a set-up out of values that are easy to damage on the way through text: zero, a negative
// number, both ends of the 64-bit range, repeated IDs, and lists with nothing in them.
game_data sampleSetup() {
    game_data setup;
    setup.ATM = 3;
    setup.HTM = 0;
    setup.Hp = 15;
    setup.PTM = -1;
    setup.TTM = 5;
    // This is 2^32; a 32-bit step anywhere on the way would turn it into 0.
    setup.money = 4294967296LL;
    game_data::_class_wave first;
    first.count = 2;
    first.t_count = 4;
    first.w_time = 12.75;
    game_data::_class_wave::_class_enem group;
    group.ID = {1, 1, 1002, LLONG_MAX, LLONG_MIN};
    // 0.1 has no exact binary form, so the text needs enough digits to give back the same double.
    group.time = 0.1;
    group.waypoint = 4;
    group.wtime = 2.0;
    first.enem.push_back(group);
    // push_back stored a copy, so the same variable can be changed into the second group. That
    // group has no IDs and still has the wtime of 2.0.
    group.ID.clear();
    group.time = 1e-7;
    group.waypoint = 2;
    first.enem.push_back(group);
    setup.wave.push_back(first);
    game_data::_class_wave empty;
    empty.w_time = 0.0;
    setup.wave.push_back(empty);
    return setup;
}

TEST(GameDataTest, EncodedTextDecodesBackToAnEqualRecord) {
    const game_data setup = sampleSetup();
    const std::string text = JsonField::styled(setup.encode());

    game_data copy;
    EXPECT_TRUE(copy.decode(text));
    EXPECT_EQ(copy, setup) << text;
    // The same text through the const char* overload, decoded over a record that is already
    // filled: the lists must not grow.
    EXPECT_TRUE(copy.decode(text.c_str()));
    EXPECT_EQ(copy, setup);

    // Decoding over an earlier set-up replaces every member, lists included.
    game_data other;
    // Five waves have to shrink to two, and ATM has to go from 9 to 3.
    other.wave.resize(5);
    other.ATM = 9;
    EXPECT_TRUE(other.decode(text));
    EXPECT_EQ(other, setup);

    // Each level encodes exactly its own keys with their JSON types.
    const Json::Value object = setup.encode();
    // Json::Value returns names sorted by byte value, so capitals come before small letters and
    // "HTM" before "Hp".
    EXPECT_EQ(object.getMemberNames(), (std::vector<std::string>{"ATM", "HTM", "Hp", "PTM", "TTM", "money", "wave"}));
    EXPECT_EQ(object["money"].type(), Json::intValue);
    const Json::Value wave = setup.wave[0].encode();
    EXPECT_EQ(wave.getMemberNames(), (std::vector<std::string>{"count", "enem", "t_count", "w_time"}));
    EXPECT_EQ(wave["w_time"].type(), Json::realValue);
    const Json::Value group = setup.wave[0].enem[1].encode();
    EXPECT_EQ(group.getMemberNames(), (std::vector<std::string>{"ID", "time", "waypoint", "wtime"}));
    EXPECT_EQ(group["ID"].type(), Json::arrayValue);
    // The value is 2.0, yet it has to stay a real and not turn into an integer.
    EXPECT_EQ(group["wtime"].type(), Json::realValue);
    // A wave without groups writes an empty array, not null. Null would not replace an existing
    // list when read back.
    EXPECT_EQ(setup.wave[1].encode()["enem"].type(), Json::arrayValue);
}

TEST(GameDataTest, WavesAndGroupsStartFromTheirConstructorValues) {
    game_data setup;
    EXPECT_EQ(setup.ATM, 1);
    EXPECT_EQ(setup.HTM, 1);
    EXPECT_EQ(setup.Hp, 20);
    EXPECT_EQ(setup.PTM, 1);
    EXPECT_EQ(setup.TTM, 1);
    EXPECT_EQ(setup.money, 500);
    EXPECT_TRUE(setup.decode(parse(R"({"money": 800, "wave": [
        {"enem": [{"ID": [1, "2", 3]}, {"ID": [], "waypoint": 3.0, "time": 2}, 17]},
        [],
        {"count": 1, "t_count": 0, "w_time": 9, "enem": {"ID": [1]}}
    ]})")));
    EXPECT_EQ(setup.money, 800);
    EXPECT_EQ(setup.Hp, 20);
    // The empty array between the two objects is dropped, so the third input element becomes
    // wave[1].
    ASSERT_EQ(setup.wave.size(), 2u);

    const game_data::_class_wave& wave = setup.wave[0];
    EXPECT_EQ(wave.count, 8);
    EXPECT_EQ(wave.t_count, 3);
    EXPECT_EQ(wave.w_time, 5.0);
    ASSERT_EQ(wave.enem.size(), 2u);
    // The string "2" is left out of the list instead of being converted, and the IDs around it
    // close up.
    EXPECT_EQ(wave.enem[0].ID, (std::vector<long long>{1, 3}));
    EXPECT_EQ(wave.enem[0].time, 1.0);
    EXPECT_EQ(wave.enem[0].waypoint, 1);
    EXPECT_EQ(wave.enem[0].wtime, 1.0);
    EXPECT_TRUE(wave.enem[1].ID.empty());
    EXPECT_EQ(wave.enem[1].waypoint, 1);  // 3.0 is not an integer
    EXPECT_EQ(wave.enem[1].time, 2.0);

    EXPECT_EQ(setup.wave[1].count, 1);
    EXPECT_EQ(setup.wave[1].t_count, 0);
    EXPECT_EQ(setup.wave[1].w_time, 9.0);
    EXPECT_TRUE(setup.wave[1].enem.empty());  // an object is not a list
}

TEST(GameDataTest, WaveObjectInPlaceOfAnArrayKeepsTheWaves) {
    game_data setup = sampleSetup();
    const game_data before = setup;
    // True means only that the input was accepted; it does not say that anything was taken from
    // it.
    EXPECT_TRUE(setup.decode(parse(R"({"wave": {"count": 1}})")));
    EXPECT_EQ(setup, before);
}

TEST(GameDataTest, TextThatIsNotJsonReturnsFalseAndChangesNothing) {
    game_data setup = sampleSetup();
    const game_data before = setup;
    // Empty text, JSON inside "^" marks, an object that is never closed, and text that is no JSON
    // at all. The second and third hold a readable ATM of 2, which must not get into the record.
    for (const char* text : {"", "^{\"ATM\": 2}", "{\"ATM\": 2", "ATM=2"}) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(setup.decode(std::string(text))) << text;
        EXPECT_FALSE(setup.decode(text)) << text;
        // One capture spans both overloads, so the message is expected twice.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "parse err!\nparse err!\n") << text;
        EXPECT_EQ(setup, before) << text;
    }
    testing::internal::CaptureStdout();
    // The cast selects the const char* overload, which treats null as a parse error.
    EXPECT_FALSE(setup.decode(static_cast<const char*>(nullptr)));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "parse err!\n");
    EXPECT_EQ(setup, before);
    // JSON that is not an object parses and decodes nothing.
    EXPECT_TRUE(setup.decode(std::string("[1, 2]")));
    EXPECT_EQ(setup, before);
}

}  // namespace
