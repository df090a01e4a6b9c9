/*
 * Drives the engine frame by frame from a command script, without a platform main loop.
 * parseArguments() fills the options, setUp() applies them to the engine and must come before
 * run(), and run() executes the commands one by one. Frames go through step(), which advances the
 * engine by a fixed interval, reports scene changes and battle results, and then sleeps to keep
 * real pace, or in fast mode does not sleep at all.
 */
#include "host/HostRunner.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/ui/IMEDispatcher.h"
#include "game/battle/scene/GameLayer.h"
#include "game/core/app/DataModel.h"
#include "game/ui/layout/ScreenLayout.h"
#include "host/SceneDump.h"

namespace {

bool parseFrame(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    // The first number must end exactly at the x: "1280x720" passes, "12a0x720" stops at the a and
    // is refused.
    if (end != text.c_str() + x) return false;
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    // Trailing text as in "1280x720x2" fails here, and so does a missing number, which strtol
    // reads as 0. The upper bound is tested while the values are still long, before they are
    // narrowed to int.
    if (*end != '\0' || w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

double wallSeconds() {
    // The steady clock does not jump when the system time is changed. Its zero point is arbitrary,
    // so only differences between two calls mean something.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool HostRunner::parseArguments(int argc, const char* const* argv, HostOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as an option. It is taken whatever it looks like: "--script --fast" names a script
        // called --fast.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--fast") {
            options.fast = true;
        } else if (arg == "--frame") {
            if (!value(v)) return false;
            if (!parseFrame(v, options.frameWidth, options.frameHeight)) {
                error = "bad frame size \"" + v + "\" (want WIDTHxHEIGHT)";
                return false;
            }
        } else if (arg == "--script") {
            if (!value(options.scriptPath)) return false;
        } else if (arg == "--resources") {
            if (!value(options.resourceRoot)) return false;
        } else if (arg == "--writable") {
            if (!value(options.writablePath)) return false;
        } else if (arg == "--server") {
            if (!value(options.serverUrl)) return false;
        } else if (arg == "--empty") {
            options.game = false;
        } else if (arg == "--make-demo-assets") {
            if (!value(options.makeDemoAssets)) return false;
        } else if (arg == "--seconds") {
            if (!value(v)) return false;
            char* end = nullptr;
            options.maxSeconds = std::strtod(v.c_str(), &end);
            // "2.5" is read to its end and passes, "5s" stops at the s and is refused. Zero is
            // allowed and turns the extra running time in run() off.
            if (*end != '\0' || options.maxSeconds < 0) {
                error = "bad --seconds value \"" + v + "\"";
                return false;
            }
        } else if (arg == "--help" || arg == "-h") {
            // The help text travels through error with a false result, so a caller can't take
            // false alone for a wrong argument.
            error = usage();
            return false;
        } else {
            error = "unknown argument \"" + arg + "\"\n" + usage();
            return false;
        }
    }
    return true;
}

std::string HostRunner::usage() {
    return "usage: ambertide [--frame WxH] [--fast] [--script FILE] [--seconds N] [--empty]\n"
           "                 [--resources DIR] [--writable DIR] [--server URL]\n"
           "       ambertide --make-demo-assets DIR";
}

namespace {

// The folder as an absolute path, with the trailing slash it was given.
std::string absolute(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(folder, error);
    // The overload with an error code does not throw for a path that can't be resolved; the folder
    // is then used as given.
    if (error) return folder;
    // Dots are resolved by text alone, without looking at the disk: /a/b/../c/ becomes /a/c/.
    std::string text = path.lexically_normal().string();
    if (!folder.empty() && folder.back() == '/' && (text.empty() || text.back() != '/')) text += '/';
    return text;
}

}  // namespace

HostRunner::HostRunner(std::ostream& out) : m_out(out) {}

void HostRunner::setUp(const HostOptions& options) {
    // Kept because step() and run() look at the options again later.
    m_options = options;
    // Every run draws the same numbers: same script, same battle.
    engine::Random::seed(1u);
    engine::Clock::setMode(options.fast ? engine::Clock::Mode::Virtual : engine::Clock::Mode::Real);
    // Absolute: a file of the writable folder is also opened through the
    // search of the resource root, which a relative path would miss.
    if (!options.resourceRoot.empty())
        engine::FileUtils::getInstance()->setResourceRoot(absolute(options.resourceRoot));
    if (!options.writablePath.empty())
        engine::FileUtils::getInstance()->setWritablePath(absolute(options.writablePath));
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(
        engine::Size(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight)));
    // ExactFit stretches the design area over the whole frame, so a frame of another shape
    // distorts the picture but leaves no borders.
    director->setDesignResolutionSize(ScreenLayout::kDesignWidth, ScreenLayout::kDesignHeight,
                                      engine::ResolutionPolicy::ExactFit);
    director->setAnimationInterval(kFrameInterval);
    // Taken last, so that the time spent on setting up does not count against the pace of the
    // first frames.
    m_realStart = wallSeconds();
}

void HostRunner::step() {
    // Must come before the frame, so that replies which arrived while waiting are there for it.
    if (m_options.fast) waitForNetwork();
    engine::Director::getInstance()->mainLoop(kFrameInterval);
    ++m_frames;
    reportSceneChange();
    reportBattleEnd();
    // Advances by the same amount in both modes, however long the frame really took.
    m_gameTime += kFrameInterval;
    if (!m_options.fast) {
        // Keep pace with the wall clock.
        const double due = m_realStart + m_gameTime;
        // The due time is counted from the start of the run, not from the last frame, so small
        // sleep errors don't add up. After a slow frame the next ones skip the sleep until they
        // have caught up.
        const double now = wallSeconds();
        if (due > now) std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
    }
}

// On the virtual clock a frame takes no real time, so a reply from the
// server would always seem late: each frame waits (within a real-time bound)
// for the requests in flight to come back, as if the network were instant.
void HostRunner::waitForNetwork() {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    // Measured on the real clock, because the virtual one stands still during the wait. When the
    // limit passes, the frame runs with the requests still open.
    const double limit = wallSeconds() + kNetworkWaitSeconds;
    while (client->transfersInFlight() > 0 && wallSeconds() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// One line whenever another scene runs: the classes of its top nodes.
void HostRunner::reportSceneChange() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == m_lastScene) return;
    // Stored even when it is null, so a scene that comes back after a gap is reported again.
    m_lastScene = scene;
    if (!scene) return;
    m_out << "scene:";
    for (const engine::Node* child : scene->getChildren()) m_out << ' ' << SceneDump::className(child);
    m_out << '\n';
    m_out.flush();
}

// One line when a battle ends: its result and what the player did in it.
void HostRunner::reportBattleEnd() {
    const GameLayer* battle = DataModel::getModel()->getBattle();
    if (!battle) {
        // Forgetting the old battle here lets the next one be reported even if it is created at
        // the same address.
        m_reportedBattle = nullptr;
        return;
    }
    // The result state stays set in the frames after the end; remembering the battle keeps this to
    // one line for it.
    if (battle == m_reportedBattle || battle->getResultState() == kGameRunning) return;
    m_reportedBattle = battle;
    // Any state other than running or won is printed as lost.
    m_out << "battle: " << (battle->getResultState() == kGameWon ? "won" : "lost")
          << " castle=" << battle->getCastleHealth() << "/" << battle->getStartHealth()
          << " kills=" << battle->getTotalKills() << " towers=" << battle->getTowersBuilt()
          << " upgrades=" << battle->getUpgrades() << " skills=" << battle->getSkillsUsed() << '\n';
    m_out.flush();
}

void HostRunner::stepFor(double seconds, const std::function<void(double)>& perFrame) {
    // Rounds to the nearest whole frame: with an interval of 1/60 s, 0.5 s makes 30 frames. A time
    // under half an interval makes none.
    const long count = static_cast<long>(seconds / kFrameInterval + 0.5);
    for (long i = 1; i <= count && !engine::Director::getInstance()->isEnded(); ++i) {
        // Called before the frame, so input injected here is seen by that same frame. The fraction
        // runs from 1/count to exactly 1: four frames give 0.25, 0.5, 0.75 and 1.
        if (perFrame) perFrame(static_cast<double>(i) / static_cast<double>(count));
        step();
    }
}

void HostRunner::execute(const HostScript::Command& command) {
    engine::Director* director = engine::Director::getInstance();
    using Kind = HostScript::Command::Kind;
    switch (command.kind) {
    case Kind::Wait: stepFor(command.seconds); break;
    case Kind::Tap:
        director->injectTapAt(engine::Point(command.x1, command.y1));
        // The frame gives the game the chance to react before the next command runs.
        step();
        break;
    case Kind::Drag: {
        const engine::Point from(command.x1, command.y1);
        const engine::Point to(command.x2, command.y2);
        const engine::Point start = director->convertToWindowPixels(from);
        director->injectTouchBegin(0, start.x, start.y);
        // The touch begin gets a frame of its own, so that it is not handled together with the
        // first move.
        step();
        stepFor(command.seconds, [&](double t) {
            // A drag from x 100 to 300 over four frames moves to 150, 200, 250 and 300. If the
            // time rounds to no frames there are no moves, and the touch goes straight from its
            // begin to its end.
            const engine::Point p = from + (to - from) * static_cast<float>(t);
            const engine::Point pixels = director->convertToWindowPixels(p);
            director->injectTouchMove(0, pixels.x, pixels.y);
        });
        const engine::Point end = director->convertToWindowPixels(to);
        director->injectTouchEnd(0, end.x, end.y);
        step();
        break;
    }
    case Kind::Type:
        // False means that no text field took the text; the script goes on after the message, and
        // no frame is run.
        if (engine::IMEDispatcher::getInstance()->dispatchInsertText(command.text)) {
            step();
        } else {
            m_out << "type: no edit box has the focus\n";
        }
        break;
    case Kind::Back:
        director->injectBackKey();
        step();
        break;
    case Kind::Dump:
        // Runs no frame, so the dump shows the scene as the previous command left it.
        SceneDump::print(director->getRunningScene(), m_out);
        m_out.flush();
        break;
    // Only sets the flag; the loop in run() tests it before the next command.
    case Kind::Quit: m_quit = true; break;
    }
}

int HostRunner::run(const HostScript& script) {
    engine::Director* director = engine::Director::getInstance();
    // When no game was started there is no scene yet, and an empty one gives the loop something to
    // run.
    if (!director->getRunningScene()) director->runWithScene(engine::Scene::create());
    // One frame before the first command lets the first scene start and be reported.
    step();
    for (const HostScript::Command& command : script.commands()) {
        if (m_quit || director->isEnded()) break;
        execute(command);
    }
    // maxSeconds does not cut a long script short: it keeps the game running after the last
    // command until that much game time has passed. A script of 4 s with a value of 10 runs 6 s
    // more. A quit command skips this, and stepFor() itself stops once the director has ended.
    if (!m_quit && m_options.maxSeconds > 0.0 && m_gameTime < m_options.maxSeconds) {
        stepFor(m_options.maxSeconds - m_gameTime);
    }
    return 0;
}
