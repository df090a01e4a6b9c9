/*
 * Checks the guide that leads a player through a screen, with RecordingLayer as the screen
 * beneath, listing the touches it is given. A script entry shows steps, a hint or a dialog; the
 * guide covers the screen except for its holes, swallows touches that start outside them and hands
 * on those that start inside. A hint or step ends when the touch ends in the last hole, and after
 * the last one the guide takes itself off. The final test covers the function that cuts a stencil
 * into the dark picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/RenderTexture.h"
#include "engine/scene/Layer.h"
#include "game/ui/guides/DDGameGuide.h"
#include "game/ui/guides/masked_sprite.h"
#include "tests/game/ui/guides/GuidesFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::BlendFunc;
using engine::Point;
using engine::Rect;
using engine::RenderTexture;
using guidestest::GuidesTest;
using guidestest::RecordingLayer;
using Events = std::vector<std::string>;

class DDGameGuideTest : public GuidesTest {
protected:
    void SetUp() override {
        GuidesTest::SetUp();
        // The script is written afresh for each test, because one test deletes it. The base SetUp
        // comes first, since the folders and the scene used here belong to it.
        writeAsset(DDGameGuide::kScript, fixture("GameGuide.plist"));
        m_screen = RecordingLayer::create();
        m_scene->addChild(m_screen);
    }

    // The guide as a screen shows it: taken, added at 60003 at the origin, entry shown.
    DDGameGuide* show(int n, engine::Node* parent = nullptr) {
        // There is one guide for all tests. Taking it through getIntance also removes it from its
        // former parent and empties it, so it can be added again here.
        DDGameGuide* guide = DDGameGuide::getIntance();
        guide->setPosition(Point(0, 0));
        (parent ? parent : m_screen)->addChild(guide, DDGameGuide::kZOrder);
        EXPECT_EQ(guide->showDialogBox(n), 1);
        return guide;
    }

    static void drag(const Point& from, const Point& to) {
        touch("began", from);
        touch("moved", to);
        touch("ended", to);
    }

    // What the overlay was drawn from: "<texture> <blend src>,<dst> <box>" per picture.
    static std::vector<std::string> overlayDraws(const DDGameGuide* guide) {
        std::vector<std::string> draws;
        const engine::Sprite* overlay = guide->getOverlay();
        // The overlay carries the render texture it was drawn with as its user object, so the
        // recorded draws can be read back. Without an overlay the list is empty.
        const auto* texture = overlay ? dynamic_cast<RenderTexture*>(overlay->getUserObject()) : nullptr;
        if (!texture) return draws;
        for (const RenderTexture::DrawRecord& r : texture->getRecords()) {
            if (r.depth != 0) continue;
            char line[160];
            std::snprintf(line, sizeof line, "%s %d,%d {%g,%g,%g,%g}", r.description.c_str(), r.blendFunc.src,
                          r.blendFunc.dst, r.worldBox.origin.x, r.worldBox.origin.y, r.worldBox.size.width,
                          r.worldBox.size.height);
            draws.push_back(line);
        }
        return draws;
    }

    RecordingLayer* m_screen = nullptr;
};

// The dark picture stands centred on (480, 320) at scale 8. Half its side is 32 x 8 = 256, so the
// box starts at (224, 64) and is 512 wide and high. Blend 1,0 copies it over whatever was there.
const std::string kDark =
    "texture=Image001.png 1,0 {" + std::to_string(480 - 32 * 8) + "," + std::to_string(320 - 32 * 8) + ",512,512}";
// Expected line for a hole. With these factors the stencil's colour is multiplied by the alpha
// already there and the old pixel is dropped, so a clear part of the stencil leaves a clear hole
// in the dark.
std::string holeDraw(float x, float y, float w, float h) {
    char line[96];
    std::snprintf(line, sizeof line, "texture=canClick.png %d,%d {%g,%g,%g,%g}", BlendFunc::kDstAlpha, BlendFunc::kZero,
                  x, y, w, h);
    return line;
}

TEST_F(DDGameGuideTest, StepListClickThenDragFromTheClicksHoleThenDialog) {
    DDGameGuide* guide = show(1);
    EXPECT_EQ(guide->getParent(), m_screen);
    EXPECT_EQ(guide->getZOrder(), 60003);
    EXPECT_EQ(guide->getEntryType(), 3);
    // The index counts the steps begun, so it is 1 while the first of the three is shown.
    EXPECT_EQ(guide->getStepIndex(), 1);
    EXPECT_EQ(guide->getStepCount(), 3u);

    // Click step: one hole, darkened screen with the hole cut, arrow above it.
    const Rect click(100, 100, 80, 60);
    EXPECT_EQ(guide->getHoles(), std::vector<Rect>{click});
    EXPECT_EQ(guide->getFirstRect(), click);
    EXPECT_EQ(guide->getLastRect(), click);
    EXPECT_EQ(overlayDraws(guide), (std::vector<std::string>{kDark, holeDraw(100, 100, 80, 60)}));
    ASSERT_NE(guide->getOverlay(), nullptr);
    EXPECT_EQ(guide->getOverlay()->getZOrder(), 1);
    // The picture in a render texture is stored upside down, so the overlay is flipped to match
    // the screen.
    EXPECT_TRUE(guide->getOverlay()->isFlipY());
    EXPECT_EQ(guide->getOverlay()->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(guide->getOverlay()->getContentSize(), engine::Size(960, 640));
    ASSERT_NE(guide->getPointer(), nullptr);
    EXPECT_EQ(guide->getPointer()->describeExtra(), "texture=JianTou.png");
    EXPECT_EQ(guide->getPointer()->getZOrder(), 960);
    // Middle of the hole's top edge: 100 + 80 / 2 = 140 and 100 + 60 = 160. The anchor at the
    // bottom centre makes the arrow stand on that edge.
    EXPECT_EQ(guide->getPointer()->getPosition(), Point(140, 160));
    EXPECT_EQ(guide->getPointer()->getAnchorPoint(), Point(0.5f, 0.0f));
    ASSERT_NE(guide->getHintLabel(), nullptr);
    EXPECT_EQ(guide->getHintLabel()->getString(), "点击这里建造箭塔");
    EXPECT_EQ(guide->getHintLabel()->getPosition(), Point(300, 400));
    EXPECT_EQ(guide->getHintLabel()->getZOrder(), 2);

    // Outside the hole: swallowed, nothing reaches the screen.
    tapAt(Point(500, 500));
    // This drag ends inside the hole but starts outside, so it must not count: the start decides
    // who gets the touch.
    drag(Point(700, 350), Point(120, 120));
    EXPECT_TRUE(m_screen->events.empty());
    EXPECT_FALSE(guide->isPassThrough());
    EXPECT_EQ(guide->getStepIndex(), 1);

    // Inside: handed to the screen's multi-touch handlers; ending inside finishes the step.
    drag(Point(120, 120), Point(130, 125));
    EXPECT_EQ(m_screen->events, (Events{"began 120,120", "moved 130,125", "ended 130,125"}));
    EXPECT_TRUE(guide->isPassThrough());

    // Drag step: the hole list keeps the click's hole, so the drag starts there.
    const Rect target(600, 300, 100, 100);
    EXPECT_EQ(guide->getStepIndex(), 2);
    EXPECT_EQ(guide->getHoles(), (std::vector<Rect>{click, target}));
    EXPECT_EQ(guide->getFirstRect(), click);
    EXPECT_EQ(guide->getLastRect(), target);
    EXPECT_EQ(overlayDraws(guide),
              (std::vector<std::string>{kDark, holeDraw(100, 100, 80, 60), holeDraw(600, 300, 100, 100)}));
    engine::Sprite* hand = guide->getPointer();
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->describeExtra(), "texture=Shou.png");
    EXPECT_EQ(hand->getZOrder(), 50001);
    // The hand starts at the centre of the first hole: 100 + 40 = 140 and 100 + 30 = 130.
    EXPECT_EQ(hand->getPosition(), Point(140, 130));
    EXPECT_EQ(hand->getAnchorPoint(), Point(0.3f, 1.0f));
    EXPECT_TRUE(hand->isFlipY());
    EXPECT_FLOAT_EQ(hand->getScale(), 0.5f);
    EXPECT_EQ(guide->getHintLabel()->getString(), "拖到这里");
    // 0.4 s wait, then 520 x 200 points at 220 per second.
    run(0.4 + 557.14 / 220.0 + 0.05);
    // The way is the root of 520 x 520 + 200 x 200, about 557.14 points, so the move takes about
    // 2.53 s and the whole run about 2.98 s. It ends at the centre of the target, (650, 350).
    EXPECT_NEAR(hand->getPositionX(), 650, 0.5);
    EXPECT_NEAR(hand->getPositionY(), 350, 0.5);

    m_screen->events.clear();
    drag(Point(140, 130), Point(650, 350));
    EXPECT_EQ(m_screen->events, (Events{"began 140,130", "moved 650,350", "ended 650,350"}));

    // Dialog step: overlay and hand gone, the hint text emptied.
    EXPECT_EQ(guide->getStepIndex(), 3);
    EXPECT_EQ(guide->getOverlay(), nullptr);
    EXPECT_EQ(guide->getPointer(), nullptr);
    EXPECT_EQ(guide->getHintLabel()->getString(), "");
    ASSERT_TRUE(guide->isDialogShowing());
    EXPECT_EQ(guide->getDialogBox()->describeExtra(), "texture=XinShou_DuiHuaKuang.png");
    EXPECT_EQ(guide->getDialogBox()->getPosition(), Point(480, 215));
    EXPECT_EQ(guide->getPortrait()->describeExtra(), "texture=icon_hero_7469.png");
    EXPECT_EQ(guide->getPortrait()->getPosition(), Point(136, 260));
    EXPECT_EQ(guide->getContinueArrow()->getPosition(), Point(828, 168));
    EXPECT_EQ(guide->getDialogText()->getString(), "主公，做得好！");
    EXPECT_EQ(guide->getDialogText()->getPosition(), Point(540, 220));
    EXPECT_EQ(guide->getDialogText()->getDimensions(), engine::Size(600, 130));

    // Tapping the box ends the list: the guide leaves the screen and touches reach it again.
    tapAt(Point(480, 215));
    EXPECT_EQ(guide->getParent(), nullptr);
    EXPECT_TRUE(guide->getHoles().empty());
    EXPECT_FALSE(guide->isPassThrough());
    EXPECT_EQ(guide->getDialogBox(), nullptr);
    m_screen->events.clear();
    tapAt(Point(500, 500));
    EXPECT_EQ(m_screen->events, (Events{"began 500,500", "ended 500,500"}));
}

TEST_F(DDGameGuideTest, MenuHoleLetsTheMenuBelowTakeTheTouchAndEndsTheHint) {
    int pressed = 0;
    engine::MenuItemImage* button =
        engine::MenuItemImage::create("ChuZheng_button.png", "", [&](engine::Ref*) { ++pressed; });
    button->setPosition(Point(450, 460));
    m_screen->addChild(engine::Menu::createWithItem(button));

    DDGameGuide* guide = show(2);
    ASSERT_TRUE(guide->isDialogShowing());
    EXPECT_TRUE(guide->getHoles().empty());
    tapAt(Point(450, 460));  // no hole yet: swallowed
    EXPECT_EQ(pressed, 0);

    tapAt(Point(480, 215));  // the dialog gives way to the entry's click hint
    EXPECT_FALSE(guide->isDialogShowing());
    EXPECT_EQ(guide->getHoles(), std::vector<Rect>{Rect(400, 420, 100, 80)});
    EXPECT_TRUE(guide->isMenuHole());
    ASSERT_NE(guide->getPointer(), nullptr);
    // Middle of the hole's right edge: 400 + 100 = 500 and 420 + 40 = 460, with the arrow turned
    // by 90 to suit.
    EXPECT_EQ(guide->getPointer()->getPosition(), Point(500, 460));
    EXPECT_FLOAT_EQ(guide->getPointer()->getRotation(), 90.0f);
    EXPECT_EQ(guide->getHintLabel()->getString(), "出征");

    tapAt(Point(300, 300));
    EXPECT_EQ(pressed, 0);
    // The menu takes this touch itself, yet the guide must notice it and end the hint.
    tapAt(Point(450, 460));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(guide->getParent(), nullptr);
    EXPECT_EQ(guide->getOverlay(), nullptr);
    EXPECT_EQ(guide->getPointer(), nullptr);
    EXPECT_TRUE(m_screen->events.empty()) << "a menu hole hands nothing to the layer";
}

TEST_F(DDGameGuideTest, SingleHintsEndWhenTheTouchEndsInTheLastHole) {
    struct Case {
        int entry;
        std::vector<Rect> holes;
        Point from, to;
        const char* pointer;
    };
    // Entry 4 has two holes, so its first and last differ and the touch must travel between them;
    // entry 5 has one hole that is both.
    const Case cases[] = {
        {4, {Rect(100, 450, 60, 60), Rect(700, 450, 60, 60)}, Point(130, 480), Point(730, 480), "texture=Shou.png"},
        {5, {Rect(700, 450, 60, 60)}, Point(730, 480), Point(735, 470), "texture=JianTou.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        m_screen->events.clear();
        DDGameGuide* guide = show(c.entry);
        tapAt(Point(480, 215));
        EXPECT_EQ(guide->getHoles(), c.holes);
        ASSERT_NE(guide->getPointer(), nullptr);
        EXPECT_EQ(guide->getPointer()->describeExtra(), c.pointer);
        EXPECT_EQ(guide->getFirstRect(), c.holes.front());
        EXPECT_EQ(guide->getLastRect(), c.holes.back());

        // Ending outside the last hole does not finish the hint.
        touch("began", c.from);
        // The touch began in the first hole and ends in none, so the layer has its began but the
        // hint stays and can be tried again.
        touch("ended", Point(400, 100));
        EXPECT_EQ(guide->getParent(), m_screen);
        drag(c.from, c.to);
        EXPECT_EQ(guide->getParent(), nullptr);
        const std::string from = std::to_string(int(c.from.x)) + "," + std::to_string(int(c.from.y));
        const std::string to = std::to_string(int(c.to.x)) + "," + std::to_string(int(c.to.y));
        // Two begans with one moved and one ended: the first belongs to the touch that was given
        // up outside.
        EXPECT_EQ(m_screen->events, (Events{"began " + from, "began " + from, "moved " + to, "ended " + to}))
            << "the first touch's end outside the hole is not handed on";
    }
    // The click hint's arrow stands below its hole, turned over.
    DDGameGuide* guide = show(5);
    tapAt(Point(480, 215));
    // Middle of the hole's bottom edge: 700 + 30 = 730 and the hole's own y, 450.
    EXPECT_EQ(guide->getPointer()->getPosition(), Point(730, 450));
    EXPECT_FLOAT_EQ(guide->getPointer()->getRotation(), 180.0f);
}

TEST_F(DDGameGuideTest, DialogOnlyEntryStaysWithoutHolesUntilTheScreenCleansItUp) {
    DDGameGuide* guide = show(3);
    // Type -1 comes with an entry that has a dialog and no hint, so nothing follows the dialog and
    // the guide does not finish by itself.
    EXPECT_EQ(guide->getEntryType(), -1);
    EXPECT_EQ(guide->getDialogText()->getString(), "欢迎来到三国");
    tapAt(Point(480, 215));
    EXPECT_FALSE(guide->isDialogShowing());
    EXPECT_EQ(guide->getParent(), m_screen);
    EXPECT_TRUE(guide->getHoles().empty());
    EXPECT_EQ(guide->getOverlay(), nullptr);
    tapAt(Point(0, 0));
    tapAt(Point(480, 215));
    EXPECT_TRUE(m_screen->events.empty()) << "still swallowing";

    // The next screen takes the guide: it leaves this one, and no dialog comes along.
    show(3);
    // This call is itself part of what is tested: getIntance takes the guide off its parent and
    // clears its children, so the checks below must come after it.
    EXPECT_EQ(DDGameGuide::getIntance(), guide);
    EXPECT_EQ(guide->getParent(), nullptr);
    EXPECT_EQ(guide->getDialogBox(), nullptr);
    EXPECT_TRUE(guide->getChildren().empty());
}

TEST_F(DDGameGuideTest, GuideOnTheSceneHandsTouchesToNoOne) {
    DDGameGuide* guide = DDGameGuide::getIntance();
    // Called while it has no parent, the guide puts itself on the running scene, at the same
    // z-order as on a screen.
    ASSERT_EQ(guide->showDialogBox(5), 1);
    EXPECT_EQ(guide->getParent(), m_scene);
    EXPECT_EQ(guide->getZOrder(), 60003);
    tapAt(Point(480, 215));
    drag(Point(730, 480), Point(730, 480));
    EXPECT_TRUE(m_screen->events.empty());
    EXPECT_EQ(guide->getParent(), nullptr) << "the hint still completes";

    // Under a node that is no layer, likewise.
    engine::Node* holder = engine::Node::create();
    m_scene->addChild(holder);
    show(5, holder);
    tapAt(Point(480, 215));
    drag(Point(730, 480), Point(730, 480));
    EXPECT_TRUE(m_screen->events.empty());
    EXPECT_EQ(guide->getParent(), nullptr);
}

TEST_F(DDGameGuideTest, MissingScriptOrEntryTakesTheGuideOffTheScreen) {
    struct Case {
        const char* what;
        bool script;
        int entry;
        const char* logLine;
    };
    // The order matters: the script, once removed, is not put back, so the case that needs it
    // comes first.
    const Case cases[] = {
        {"missing entry", true, 99, "guide entry missing: G99"},
        {"missing script", false, 1, "err get data from file: GameGuide.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.script) std::filesystem::remove(m_assets + DDGameGuide::kScript);
        // Removed as well, so that no copy left in this folder can stand in for the one in the
        // assets.
        std::filesystem::remove(m_writable + DDGameGuide::kScript);
        m_screen->events.clear();
        testsupport::LogCapture log;
        DDGameGuide* guide = DDGameGuide::getIntance();
        // Added beforehand, so that the failing call has to take the guide off again; if it
        // stayed, it would go on swallowing touches.
        m_screen->addChild(guide, DDGameGuide::kZOrder);
        EXPECT_EQ(guide->showDialogBox(c.entry), 0);
        EXPECT_TRUE(log.contains(c.logLine));
        EXPECT_EQ(guide->getParent(), nullptr);
        tapAt(Point(480, 215));
        EXPECT_EQ(m_screen->events, (Events{"began 480,215", "ended 480,215"}));

        // With no parent it would go onto the running scene; it does not stay there either.
        EXPECT_EQ(guide->showDialogBox(c.entry), 0);
        EXPECT_EQ(guide->getParent(), nullptr);
    }
}

TEST_F(DDGameGuideTest, AStepOfNoKnownKindIsSkipped) {
    testsupport::LogCapture log;
    DDGameGuide* guide = show(6);
    EXPECT_TRUE(log.contains("guide step 0 of G6 has no kind: 99"));
    // Step 0 was skipped and step 1 is showing; the skipped step is counted too, hence 2.
    EXPECT_EQ(guide->getStepIndex(), 2);
    EXPECT_EQ(guide->getHoles(), std::vector<Rect>{Rect(100, 100, 80, 60)});
    // Middle of the hole's left edge: x 100 and 100 + 30 = 130, with the arrow turned by 270.
    EXPECT_EQ(guide->getPointer()->getPosition(), Point(100, 130));
    EXPECT_FLOAT_EQ(guide->getPointer()->getRotation(), 270.0f);
}

TEST_F(DDGameGuideTest, MaskedSpriteCutsTheStencilIntoTheMask) {
    engine::Sprite* mask = engine::Sprite::create("Image001.png");
    mask->setScale(8.0f);
    engine::Sprite* stencil = engine::Sprite::create("canClick.png");
    // The mask is given no position here, yet kDark expects it centred on the screen, so
    // masked_sprite has to place it.
    engine::Sprite* result = masked_sprite(mask, stencil, Point(200, 150));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->isFlipY());
    EXPECT_EQ(result->getContentSize(), engine::Size(960, 640));
    const auto* texture = dynamic_cast<RenderTexture*>(result->getUserObject());
    ASSERT_NE(texture, nullptr);
    std::vector<std::string> draws;
    for (const RenderTexture::DrawRecord& r : texture->getRecords()) {
        char line[160];
        std::snprintf(line, sizeof line, "%s %d,%d {%g,%g,%g,%g}", r.description.c_str(), r.blendFunc.src,
                      r.blendFunc.dst, r.worldBox.origin.x, r.worldBox.origin.y, r.worldBox.size.width,
                      r.worldBox.size.height);
        draws.push_back(line);
    }
    // The 64 by 64 stencil is centred on the given point: 200 - 32 = 168 and 150 - 32 = 118.
    EXPECT_EQ(draws, (std::vector<std::string>{kDark, holeDraw(168, 118, 64, 64)}));
    EXPECT_EQ(masked_sprite(nullptr, stencil, Point()), nullptr);
}

}  // namespace
