// What the largest server replies cost on the main thread, as a share of
// the 16.7 ms frame ("frame_%"): the login (the server client's parse and
// login record, then the title's reading of its members), the enemy and
// tower tables (parsed and decoded into DataModel) and the battle set-up
// with 99 waves (the server client's routing, then the battle's typed
// reading of "data"; beside it the reading through a value tree, and its
// copy through styled text apart). Beside each, the worst the list limits
// and the 1 MiB body cap allow. frame_% is CPU time per reply over the
// frame.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "engine/net/HttpClient.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/records/JsonField.h"
#include "game/core/records/enemy_data.h"
#include "game/core/records/game_data.h"
#include "game/core/records/tower_data.h"
#include "game/core/server/HttpPost.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr size_t kBodyCap = engine::HttpClient::kDefaultMaxResponseBodySize;

void reportFrameShare(benchmark::State& state, size_t bytes) {
    // Seconds per iteration over the frame, in percent.
    state.counters["frame_%"] = benchmark::Counter(
        kFrameSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = static_cast<double>(bytes);
}

std::string envelope(int id, const std::string& data) {
    return R"({"code":"200","id":")" + std::to_string(id) + R"(","data":)" + data + "}";
}

// Adds comma-separated copies of `element` while the text stays under `budget` bytes.
std::string fillList(const std::string& element, size_t budget, size_t most = static_cast<size_t>(-1)) {
    std::string list = "[";
    for (size_t n = 0; n < most && list.size() + element.size() + 2 < budget; ++n) {
        if (n) list += ",";
        list += element;
    }
    return list + "]";
}

std::string name63() {
    std::string name;
    for (int i = 0; i < 21; ++i) name += "赵";  // 63 bytes
    return name;
}

std::string loginReply() {
    return envelope(3, R"({"blood":120,"knife":2000000000,"level":99,"money":2000000000,"pknum":15,"sw":2000000000,)"
                       R"("sweep":10,"sweep_max":10,"time":1700000000,"username":")" +
                           name63() + R"(","usersn":"100000000000000000001","vip":12})");
}

// The login filled up to the body cap with empty lists.
std::string loginReplyAtCap() {
    const std::string login = loginReply();
    const std::string head = login.substr(0, login.size() - 2);
    return head + R"(,"pad":)" + fillList("[]", kBodyCap - head.size() - 16) + "}}";
}

std::string enemyRecord(int id) {
    return R"({"air":)" + std::to_string(id % 2) + R"(,"cValue":12,"damage":2,"hp":125000,"id":)" + std::to_string(id) +
           R"(,"moveSpeed":1.25,"name":"重甲骑兵统领","price":150,"skill":)" + std::to_string(id) +
           R"(,"skillBase":{"CD":6,"addHp":50,"addSpeed":1.5,"cutDamage":0.25,"dizzy":0.3,"dodge":20,)"
           R"("dueation":4,"eType":6,"phOver":1,"produceCount":3,"radius":2},"texture":"enemy_boss_)" +
           std::to_string(id) + R"("})";
}

// Every kind the battle knows (ids 1-28 and the bosses 1000-1024), or as
// many records as the list limit takes.
std::string enemyReply(size_t records) {
    std::string list = "[";
    for (size_t i = 0; i < records; ++i) {
        const int id = records <= 53 ? (i < 28 ? static_cast<int>(i) + 1 : 1000 + static_cast<int>(i) - 28)
                                     : static_cast<int>(i) + 1;
        if (i) list += ",";
        list += enemyRecord(id);
    }
    return envelope(23, R"({"enemy":)" + list + "]}");
}

// Empty records up to the body cap: all but the limit are parsed only.
std::string enemyReplyAtCap() {
    const std::string head = envelope(23, R"({"enemy":)");
    return head.substr(0, head.size() - 1) + fillList("{}", kBodyCap - head.size() - 8) + "}}";
}

std::string towerReply() {
    std::string data = "{";
    const char* kinds[] = {"ArrowTower", "GiantHammerTower", "PoisonTower", "TrebuchetTower"};
    for (int k = 0; k < 4; ++k) {
        if (k) data += ",";
        data += std::string("\"") + kinds[k] + "\":[";
        for (int level = 1; level <= 5; ++level) {
            if (level > 1) data += ",";
            data += R"({"air":1,"atk":125.5,"atkSpeed":1.25,"id":)" + std::to_string(k * 10 + level) +
                    R"(,"price":350,"range":3.5,"retard":0.35,"retardTime":2.5,"splashDis":2,"upgradePrice":500})";
        }
        data += "]";
    }
    return envelope(24, data + "}");
}

std::string waveReply(size_t groups, size_t ids, size_t budget) {
    std::string group = R"({"ID":[)";
    for (size_t i = 0; i < ids; ++i) group += (i ? "," : "") + std::to_string(1000 + i % 25);
    group += R"(],"time":1.5,"waypoint":2,"wtime":4.0})";
    const std::string wave =
        R"({"count":8,"enem":)" + fillList(group, budget / 99, groups) + R"(,"t_count":3,"w_time":5.0})";
    return envelope(100, R"({"ATM":5,"HTM":5,"Hp":20,"PTM":5,"TTM":5,"money":1500,"wave":)" +
                             fillList(wave, budget, game_data::kMaxWaves) + "}");
}

void prepare() {
    resetPlayerState();
    DataModel::getModel()->setSceneId(DataModel::kSceneBattle);
}

void loginOnce(const std::string& text) {
    HttpPost::getInstance()->parseMsg(text.c_str());
    // The title then reads its members from the same text.
    Json::Value members[4];
    JsonField::parseMembers(text.data(), text.data() + text.size(),
                            {{"code"}, {"id"}, {"data", "username"}, {"data", "version"}}, members);
    benchmark::DoNotOptimize(members);
}

void runLogin(benchmark::State& state, const std::string& text) {
    DataModel::getModel()->setSceneId(0);
    resetPlayerState();
    for (auto _ : state) loginOnce(text);
    reportFrameShare(state, text.size());
}

void BM_Login(benchmark::State& state) { runLogin(state, loginReply()); }
void BM_LoginAtBodyCap(benchmark::State& state) { runLogin(state, loginReplyAtCap()); }

void runTables(benchmark::State& state, const std::string& text) {
    prepare();
    for (auto _ : state) {
        HttpPost::getInstance()->parseMsg(text.c_str());
        benchmark::DoNotOptimize(DataModel::getModel()->enemyTable.enemy.data());
    }
    reportFrameShare(state, text.size());
}

void BM_EnemyTableEveryKind(benchmark::State& state) { runTables(state, enemyReply(53)); }
void BM_EnemyTableAtListLimit(benchmark::State& state) { runTables(state, enemyReply(enemy_data::kMaxEnemies)); }
void BM_EnemyTableAtBodyCap(benchmark::State& state) { runTables(state, enemyReplyAtCap()); }
void BM_TowerTables(benchmark::State& state) { runTables(state, towerReply()); }

// The server client's routing, then the battle's typed reading of "data".
void runSetup(benchmark::State& state, const std::string& text) {
    prepare();
    for (auto _ : state) {
        HttpPost::getInstance()->parseMsg(text.c_str());
        game_data setup;
        JsonField::decodeMember(text.data(), text.data() + text.size(), {"data"}, setup);
        benchmark::DoNotOptimize(setup.wave.data());
    }
    reportFrameShare(state, text.size());
}

// The same with the battle reading the envelope as a value tree and decoding from it.
void runSetupTree(benchmark::State& state, const std::string& text) {
    prepare();
    for (auto _ : state) {
        HttpPost::getInstance()->parseMsg(text.c_str());
        Json::Value root;
        int code = 0;
        int id = 0;
        HttpPost::readEnvelope(text.c_str(), root, code, id);
        game_data setup;
        if (const Json::Value* data = HttpPost::dataObject(root)) setup.decode(*data);
        benchmark::DoNotOptimize(setup.wave.data());
    }
    reportFrameShare(state, text.size());
}

// The typed reading alone, without the routing.
void runSetupTypedOnly(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        game_data setup;
        JsonField::decodeMember(text.data(), text.data() + text.size(), {"data"}, setup);
        benchmark::DoNotOptimize(setup.wave.data());
    }
    reportFrameShare(state, text.size());
}

// The battle's copy of its set-up into DataModel: encode, styled text, decode.
void runSetupCopy(benchmark::State& state, const std::string& text) {
    Json::Value root;
    int code = 0;
    int id = 0;
    HttpPost::readEnvelope(text.c_str(), root, code, id);
    game_data setup;
    if (const Json::Value* data = HttpPost::dataObject(root)) setup.decode(*data);
    for (auto _ : state) {
        game_data copy;
        copy.decode(JsonField::styled(setup.encode()));
        benchmark::DoNotOptimize(copy.wave.data());
    }
    reportFrameShare(state, text.size());
}

// 99 waves of 8 groups (the default count) of 12 enemies.
std::string setup99() { return waveReply(8, 12, kBodyCap); }

// The most the list limits decode within the body cap: 99 waves of 64
// groups, each as many one-digit ids as fit (about 75; a group takes 256).
std::string setupAtCap() {
    const size_t groups = game_data::kMaxWaves * game_data::_class_wave::kMaxGroups;
    const size_t ids = (kBodyCap - 512) / groups / 2 - 8;
    std::string group = R"({"ID":[)";
    for (size_t i = 0; i < ids; ++i) group += i ? ",1" : "1";
    group += "]}";
    std::string wave = R"({"enem":[)";
    for (size_t g = 0; g < game_data::_class_wave::kMaxGroups; ++g) wave += (g ? "," : "") + group;
    wave += "]}";
    std::string waves = "[";
    for (size_t w = 0; w < game_data::kMaxWaves; ++w) waves += (w ? "," : "") + wave;
    return envelope(100, R"({"ATM":5,"HTM":5,"Hp":20,"PTM":5,"TTM":5,"money":1500,"wave":)" + waves + "]}");
}

void BM_BattleSetup99Waves(benchmark::State& state) { runSetup(state, setup99()); }
void BM_BattleSetupAtBodyCap(benchmark::State& state) { runSetup(state, setupAtCap()); }
void BM_BattleSetup99WavesTree(benchmark::State& state) { runSetupTree(state, setup99()); }
void BM_BattleSetupAtBodyCapTree(benchmark::State& state) { runSetupTree(state, setupAtCap()); }
void BM_BattleSetup99WavesTypedOnly(benchmark::State& state) { runSetupTypedOnly(state, setup99()); }
void BM_BattleSetupCopy99Waves(benchmark::State& state) { runSetupCopy(state, setup99()); }
void BM_BattleSetupCopyAtBodyCap(benchmark::State& state) { runSetupCopy(state, setupAtCap()); }

}  // namespace

BENCHMARK(BM_Login)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoginAtBodyCap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemyTableEveryKind)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemyTableAtListLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EnemyTableAtBodyCap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TowerTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleSetup99Waves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleSetupAtBodyCap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleSetup99WavesTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleSetupAtBodyCapTree)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleSetup99WavesTypedOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleSetupCopy99Waves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattleSetupCopyAtBodyCap)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
