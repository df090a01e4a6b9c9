/*
 * Runs scripts through the host runner against small hand-built scenes and checks what reaches the
 * nodes and what the runner prints. Each test sets the runner up, puts a scene on the director,
 * parses a script and runs it to the end; output goes to a string stream instead of the console.
 * The director, clock, texture cache and input dispatcher are shared by the whole process, so the
 * tests put back the state they change.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/director/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "host/HostRunner.h"
#include "host/HostScript.h"

namespace {

// A layer that records the touches it claims, in design points.
class RecordingLayer : public engine::Layer {
public:
    // The autorelease pool owns the new layer until a scene takes it, so whoever reads it after
    // the run has to retain it.
    static RecordingLayer* create() {
        auto* layer = new RecordingLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool init() override {
        if (!Layer::init()) return false;
        // One-by-one mode sends each touch to ccTouchBegan and its companions below, instead of
        // delivering touches in sets.
        setTouchMode(TouchMode::OneByOne);
        setTouchEnabled(true);
        return true;
    }
    std::string getClassName() const override { return "RecordingLayer"; }
    // Returning true claims the touch; without that the moved and ended calls for it would not
    // follow.
    bool ccTouchBegan(engine::Touch* touch) override {
        events.push_back("began " + format(touch->getLocation()));
        return true;
    }
    // Moves are only counted: a drag makes dozens of them, and their number is what shows its
    // pacing.
    void ccTouchMoved(engine::Touch* touch) override { ++moves; }
    void ccTouchEnded(engine::Touch* touch) override { events.push_back("ended " + format(touch->getLocation())); }
    void keyBackClicked() override { events.push_back("back"); }

    // Rounds to whole points, so that tiny errors from converting between window pixels and design
    // points don't upset the comparison.
    static std::string format(const engine::Point& p) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f,%.0f", p.x, p.y);
        return text;
    }

    std::vector<std::string> events;
    int moves = 0;
};

class HostRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::Clock::reset();
    }
    // A scene or clock mode left by a runner would carry over into the next test, so both are put
    // back here as well as at the start.
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::Clock::setMode(engine::Clock::Mode::Virtual);
    }

    // Sets the runner up before building the scene, then returns the layer, which the scene owns.
    // The keypad must be enabled for the script's back command to reach keyBackClicked; tag 7 and
    // z order 3 turn up again in the expected dump.
    RecordingLayer* runScene(HostRunner& runner, const HostOptions& options) {
        runner.setUp(options);
        auto* scene = engine::Scene::create();
        auto* layer = RecordingLayer::create();
        layer->setKeypadEnabled(true);
        layer->setTag(7);
        scene->addChild(layer, 3);
        engine::Director::getInstance()->runWithScene(scene);
        return layer;
    }
};

TEST_F(HostRunnerTest, ScriptedTapDragAndBackReachTheSceneAtDesignPoints) {
    // The same script runs in a full-size and a half-size window and must give the same design
    // points in both.
    for (const char* frame : {"960x640", "480x320"}) {
        // SetUp runs once per test, not per pass, so the second window size needs its own reset.
        engine::Director::getInstance()->reset();
        HostOptions options;
        options.fast = true;
        std::string error;
        const char* args[] = {"ambertide", "--frame", frame};
        // The count includes the program name, as in main.
        ASSERT_TRUE(HostRunner::parseArguments(3, args, options, error));
        std::ostringstream out;
        HostRunner runner(out);
        RecordingLayer* layer = runScene(runner, options);
        // Keeps the layer alive for the checks after the run, whatever becomes of its scene; the
        // release at the end of the pass balances it.
        layer->retain();

        HostScript script;
        // The tap after quit is there to be ignored: it must add neither an event nor a frame.
        ASSERT_TRUE(script.parse("tap 100 200\ndrag 10 20 110 20 0.5\nback\nwait 1\nquit\ntap 1 1\n", error));
        EXPECT_EQ(runner.run(script), 0);

        const std::vector<std::string> expected = {"began 100,200", "ended 100,200", "began 10,20", "ended 110,20",
                                                   "back"};
        EXPECT_EQ(layer->events, expected) << frame;
        // Half a second of dragging at 60 frames a second gives 30 moves.
        EXPECT_EQ(layer->moves, 30) << frame;
        // 1 start frame, tap, drag (begin + 30 + end), back, 1 s of waiting; nothing after quit.
        EXPECT_EQ(runner.frames(), 1 + 1 + 32 + 1 + 60) << frame;
        layer->release();
    }
}

TEST_F(HostRunnerTest, DumpPrintsTheRunningTree) {
    HostOptions options;
    options.fast = true;
    std::ostringstream out;
    HostRunner runner(out);
    RecordingLayer* layer = runScene(runner, options);
    auto* child = engine::Node::create();
    child->setPosition(12, 34);
    child->setVisible(false);
    // A hidden child with a negative z order and its own tag shows that the dump prints these
    // values and doesn't skip invisible nodes.
    layer->addChild(child, -2, 9);

    HostScript script;
    std::string error;
    ASSERT_TRUE(script.parse("dump\n", error));
    runner.run(script);
    // Compares the whole output, so a change to the dump's format has to be made here too. Each
    // level of the tree is indented by two spaces, and the heading names the layer's class rather
    // than the plain scene's.
    EXPECT_EQ(out.str(),
              "scene: RecordingLayer\n"
              "Scene tag=-1 z=0 pos=(0,0) visible=1\n"
              "  RecordingLayer tag=7 z=3 pos=(0,0) visible=1\n"
              "    Node tag=9 z=-2 pos=(12,34) visible=0\n");
}

TEST_F(HostRunnerTest, EmptyScriptRunsAnEmptySceneForTheGivenTime) {
    HostOptions options;
    options.fast = true;
    options.maxSeconds = 2.0;
    std::ostringstream out;
    HostRunner runner(out);
    runner.setUp(options);
    // Taken from the engine's clock, not the wall clock, so the two seconds are engine time and a
    // fast run can finish sooner.
    const double start = engine::Clock::now();
    // With no commands to end it, the run lasts until maxSeconds; the runner also has to supply a
    // scene, as none was set.
    EXPECT_EQ(runner.run(HostScript()), 0);
    ASSERT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_NEAR(engine::Clock::now() - start, 2.0, 1e-6);
}

}  // namespace

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemLabel.h"

namespace {

TEST_F(HostRunnerTest, ScriptedTapPressesAMenuItemAndTheDumpShowsIt) {
    HostOptions options;
    options.fast = true;
    std::ostringstream out;
    HostRunner runner(out);
    runner.setUp(options);

    int pressed = 0;
    auto* scene = engine::Scene::create();
    auto* label = engine::LabelTTF::create("开始", "Arial-BoldMT", 20);
    auto* item = engine::MenuItemLabel::create(label, [&](engine::Ref*) { ++pressed; });
    item->setPosition(480, 260);
    item->setTag(4);
    auto* menu = engine::Menu::createWithItem(item);
    // With the menu at the origin, the item's position is also its position in the scene, which is
    // where the script taps.
    menu->setPosition(0, 0);
    scene->addChild(menu, 4);
    engine::Director::getInstance()->runWithScene(scene);

    HostScript script;
    std::string error;
    // The first tap lands away from the item and must not press it; the second hits its centre,
    // hence a count of exactly 1.
    ASSERT_TRUE(script.parse("tap 100 100\ntap 480 260\ndump\n", error));
    runner.run(script);
    EXPECT_EQ(pressed, 1);
    const std::string dump = out.str();
    EXPECT_NE(dump.find("Scene tag=-1 z=0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("  Menu tag=-1 z=4"), std::string::npos) << dump;
    EXPECT_NE(dump.find("    MenuItemLabel tag=4 z=0 pos=(480,260) visible=1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("开始"), std::string::npos) << dump;
}

}  // namespace

#include "engine/nodes/Scale9Sprite.h"
#include "engine/resources/TextureCache.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/IMEDispatcher.h"

namespace {

TEST_F(HostRunnerTest, TypedTextGoesToTheTappedEditBoxAndPasswordsStayHidden) {
    auto* textures = engine::TextureCache::getInstance();
    // The edit boxes need a background, and a placeholder will do for it, so the test doesn't
    // depend on the real picture.
    textures->setMissingPolicy(engine::TextureCache::MissingPolicy::Placeholder);
    HostOptions options;
    options.fast = true;
    std::ostringstream out;
    HostRunner runner(out);
    runner.setUp(options);

    auto* scene = engine::Scene::create();
    auto* account = engine::EditBox::create(engine::Size(300, 40), engine::Scale9Sprite::create("canClick.png"));
    account->setPosition(550, 394);
    auto* password = engine::EditBox::create(engine::Size(300, 40), engine::Scale9Sprite::create("canClick.png"));
    password->setPosition(550, 329);
    password->setInputFlag(engine::EditBox::InputFlag::Password);
    scene->addChild(account);
    scene->addChild(password);
    engine::Director::getInstance()->runWithScene(scene);

    HostScript script;
    std::string error;
    // The first text is typed before a box has been tapped, so it goes nowhere and the runner says
    // so. After that each tap moves the focus, and type takes the rest of its line, spaces
    // included.
    ASSERT_TRUE(script.parse("type nobody\ntap 550 394\ntype lord 主公\ntap 550 329\ntype s3cret\ndump\n", error));
    runner.run(script);
    EXPECT_EQ(account->getText(), "lord 主公");
    EXPECT_EQ(password->getText(), "s3cret");
    const std::string printed = out.str();
    EXPECT_NE(printed.find("type: no edit box has the focus"), std::string::npos);
    EXPECT_NE(printed.find("lord 主公"), std::string::npos) << printed;
    // The account's text in the same output proves that the dump does print what boxes hold, so
    // the missing password is hidden and not just left out with everything else.
    EXPECT_EQ(printed.find("s3cret"), std::string::npos) << printed;
    // Clears the focus left on the password box, which would otherwise outlast this scene.
    engine::IMEDispatcher::getInstance()->reset();
    textures->setMissingPolicy(engine::TextureCache::MissingPolicy::Strict);
}

}  // namespace
