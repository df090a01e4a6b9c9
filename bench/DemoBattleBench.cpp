// The demo's battle of level 1 simulated headless from its start button to
// its result, every frame on the virtual clock: game seconds per wall-clock
// second. Each iteration first plays host/demo/road.script from the castle
// hub up to the start button (untimed) against the loopback server on the
// demo scenario and the demo assets, so the towers stand where the road
// builds and raises them; the start tap and every frame after it are timed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/battle/scene/GameLayer.h"
#include "game/castle/hub/CMyCastle.h"
#include "game/core/app/DataModel.h"
#include "game/core/app/GameGlobals.h"
#include "game/core/audio/DDPlayMusic.h"
#include "game/core/server/HttpPost.h"
#include "game/core/stores/RubbishBin.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/DDGameTutorial.h"
#include "game/ui/widgets/GUIButton.h"
#include "host/DemoAssets.h"
#include "host/HostRunner.h"
#include "host/HostScript.h"
#include "tests/server/Scenario.h"
#include "tests/server/TestGameServer.h"

namespace {

// Prepares assets, a loopback server and a parsed script once, then plays battles one after
// another through the engine's singletons. Each iteration resets those singletons, replays the
// script untimed and hands back a battle that is ready but not started. The timed part taps the
// start button and steps the director until the result state leaves kGameRunning or the frame
// limit is hit. DemoRoad::open() has to succeed before toTheStartButton() is called, and close()
// runs on both the failed and the normal way out.
constexpr double kFrame = 1.0 / 60.0;
// 20 x 60 x 60 is 72,000 frames, or 1,200 game seconds at 1/60 s each.
constexpr long kMaxFrames = 20L * 60 * 60;  // a battle that never ends stops after 20 game minutes

// The road from the castle hub to the battle with its towers up.
std::string roadToTheStartButton() {
    // A file that cannot be opened leaves the text empty, so neither marker is found and the
    // result is an empty string, which open() reports as an error.
    std::ifstream in(std::string(AT_FIXTURES_DIR) + "/../../host/demo/road.script");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t from = text.find("# From the castle hub on");
    const size_t to = text.find("# The start button");
    if (from == std::string::npos || to == std::string::npos || to < from) return std::string();
    // The slice begins with the first marker and ends just before the second, so the tap on the
    // start button is left for the timed loop.
    return "wait 1.5\n" + text.substr(from, to - from);
}

// Runs before every battle and once more in close(), since the singletons outlive an iteration.
// The HTTP client goes before the queue is drained, so it cannot add to the queue afterwards.
void resetGame() {
    engine::HttpClient::destroyInstance();
    engine::MainThreadQueue::getInstance()->drain();
    DDGameGuide::destroyInstance();
    DDGameTutorial::destroyInstance();
    DDPlayMusic::destroyInstance();
    engine::Director::getInstance()->reset();
    engine::Clock::setMode(engine::Clock::Mode::Virtual);
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    RubbishBin::getInstance()->clearBin();
    resetPlayerState();
    HttpPost::getInstance()->resetSession();
}

class DemoRoad {
public:
    bool open(std::string& error) {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/demo_battle_bench_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made) {
            error = "no temporary folder";
            return false;
        }
        m_root = made;
        if (!DemoAssets::write(m_root + "/assets", error)) return false;
        testserver::Scenario scenario;
        if (!testserver::Scenario::loadFile(std::string(AT_FIXTURES_DIR) + "/scenarios/demo.json", scenario, &error))
            return false;
        m_server.setScenario(scenario);
        if (m_server.start() < 0) {
            error = "the loopback server did not start";
            return false;
        }
        m_script = roadToTheStartButton();
        if (m_script.empty() || !m_host.parse(m_script, error)) {
            // An empty script skips parse(), which leaves the error empty; a message from parse()
            // is kept.
            if (error.empty()) error = "host/demo/road.script has no road to the start button";
            return false;
        }
        engine::FileUtils::getInstance()->setSearchPaths({});
        return true;
    }

    // Also called after an open() that stopped part-way, when m_root may still be empty. The
    // client is destroyed by resetGame() before the server stops, and the folder goes last; the
    // error_code overload keeps a failed removal from throwing.
    void close() {
        resetGame();
        HttpPost::setBaseUrl(nullptr);
        m_server.stop();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // The castle hub up to the start button of the battle; the battle, or null.
    GameLayer* toTheStartButton() {
        resetGame();
        // Files written during one battle must not carry over into the next, or the iterations
        // would not start alike.
        std::filesystem::remove_all(m_root + "/writable");
        std::filesystem::create_directories(m_root + "/writable");
        HttpPost::setBaseUrl(m_server.baseUrl().c_str());
        HostOptions options;
        options.fast = true;
        options.resourceRoot = m_root + "/assets";
        options.writablePath = m_root + "/writable";
        m_out.str(std::string());
        HostRunner runner(m_out);
        runner.setUp(options);
        setGlobalText(g_szUserID, "20005");
        engine::Director::getInstance()->runWithScene(CMyCastle::scene());
        runner.run(m_host);
        GameLayer* battle = DataModel::getModel()->getBattle();
        // Null also covers a battle that is already running: part of it would have passed outside
        // the timing.
        return battle && battle->getStartButton() && !battle->isStarted() ? battle : nullptr;
    }

private:
    std::string m_root;
    std::string m_script;
    HostScript m_host;
    testserver::TestGameServer m_server;
    std::ostringstream m_out;
};

void BM_DemoBattle(benchmark::State& state) {
    engine::Log::setSink([](const std::string&) {});
    DemoRoad road;
    std::string error;
    if (!road.open(error)) {
        state.SkipWithError(error.c_str());
        road.close();
        engine::Log::setSink(nullptr);
        return;
    }
    double gameSeconds = 0.0;
    long battles = 0;
    long won = 0;
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        GameLayer* battle = road.toTheStartButton();
        // Timing resumes before the null check because the library does not allow ResumeTiming()
        // after SkipWithError().
        state.ResumeTiming();
        if (!battle) {
            state.SkipWithError("the road did not reach the start button");
            break;
        }
        director->injectTapAt(battle->getStartButton()->getPosition());
        long frames = 0;
        // A battle cut off by the frame limit still counts in the game seconds and in the number
        // of battles, but not as won.
        while (frames < kMaxFrames && battle->getResultState() == kGameRunning) {
            director->mainLoop(kFrame);
            ++frames;
        }
        gameSeconds += static_cast<double>(frames) * kFrame;
        ++battles;
        if (battle->getResultState() == kGameWon) ++won;
    }
    // kIsRate divides by the measured time, which UseRealTime() makes wall-clock time. For
    // example, 360 game seconds in 0.6 s give 600.
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["battle_s"] = battles ? gameSeconds / static_cast<double>(battles) : 0.0;
    state.counters["won"] = battles ? static_cast<double>(won) / static_cast<double>(battles) : 0.0;
    road.close();
    engine::Log::setSink(nullptr);
}

double minimum(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// The count is fixed at three, so the library does not pick one from the timed part alone while
// each iteration also pays for the untimed road.
BENCHMARK(BM_DemoBattle)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->ComputeStatistics("min", minimum);

}  // namespace

BENCHMARK_MAIN();
