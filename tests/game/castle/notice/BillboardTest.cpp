/*
 * Checks the notice board from its request to its closing. Most tests queue an answer for
 * /placard.txt with placard(), open a board on an empty scene with openBoard() and run frames
 * until isLoaded() holds; only then is there a label to examine or drag. The label hangs under the
 * board's mask, which clips drawing to a horizontal band, so text height, drag limits and clip
 * rectangle are tested against each other's numbers. The last test puts the board over the real
 * title and checks that it holds back touches until it is closed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemImage.h"
#include "game/castle/notice/CBillMask.h"
#include "tests/game/core/title/TitleFixture.h"
#include "tests/platform/RecordingJavaBridge.h"

using engine::Point;
using engine::Rect;

namespace {

using titletest::TitleTest;

// Records what the scissor test is while it is drawn.
class ScissorProbe : public engine::Node {
public:
    // The new probe is handed to the autorelease pool, so a caller has to add it to a parent
    // before the pool is drained.
    static ScissorProbe* create() {
        auto* probe = new ScissorProbe();
        probe->init();
        probe->autorelease();
        return probe;
    }
    // The scissor state is read inside the visit because the mask has it on only while its
    // children are drawn. Each visit overwrites the last, so the fields hold the latest one.
    void visit() override {
        ++visits;
        enabled = engine::Scissor::isEnabled();
        band = engine::Scissor::getRectInPoints();
    }
    // Tells a probe that was never drawn from one drawn with the scissor off; both leave enabled
    // false.
    int visits = 0;
    bool enabled = false;
    Rect band;
};

class BillboardTest : public TitleTest {
protected:
    // A board on an empty scene; `frames` frames run (the first sends the request).
    CBillboard* openBoard() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        CBillboard* board = CBillboard::create();
        scene->addChild(board, 5);
        frame();
        return board;
    }
    // The reply is pasted in as raw JSON: a text must go through quoted() first, while a status
    // such as 404 or an object such as {"no_answer": true} goes in bare.
    void placard(const std::string& replyJson) {
        ruleFirst(R"({"match": "/placard.txt", "reply": )" + replyJson + "}");
    }
    // The JSON writer adds the quotes and escapes line breaks, without which a text of several
    // lines would make the rule invalid JSON.
    static std::string quoted(const std::string& text) {
        Json::StreamWriterBuilder builder;
        return Json::writeString(builder, Json::Value(text));
    }
    // A drag of one finger by dy design points, in steps.
    static void drag(float dy) {
        engine::Director* director = engine::Director::getInstance();
        const float x = 480.0f;
        // An upward drag starts low and a downward one high, which leaves room to move in either
        // direction.
        float y = dy > 0 ? 200.0f : 600.0f;  // design points, y up
        // Injected touches count y from the top, hence 640 - y: a design y of 200 is injected at
        // 440.
        director->injectTouchBegin(1, x, 640.0f - y);
        for (int i = 1; i <= 4; ++i) director->injectTouchMove(1, x, 640.0f - (y + dy * i / 4.0f));
        director->injectTouchEnd(1, x, 640.0f - (y + dy));
    }
    // A detached node has no parent, and that is tested first so that a null parent never equals a
    // null running scene.
    static bool onScene(const engine::Node* node) {
        return node->getParent() && node->getParent() == engine::Director::getInstance()->getRunningScene();
    }
};

TEST_F(BillboardTest, NoticeTextIsShownWithTheHeightOfItsLines) {
    // Each line is 38 points high, and the lines are bytes / 84 plus the line breaks, rounded up.
    // 168 bytes give exactly 2 lines, 76 points; 100 bytes with 3 breaks give 4.19, so 5 lines and
    // 190 points.
    const struct {
        const char* name;
        std::string text;
        float height;
    } cases[] = {
        {"168 bytes, one line break short of three lines", std::string(168, 'a'), 76.0f},
        {"100 bytes with 3 line breaks",
         std::string(32, 'b') + "\n" + std::string(32, 'c') + "\n" + std::string(32, 'd') + "\n" + "e", 190.0f},
        {"Chinese counts by bytes", "各位主公：\n测试服已开放。", 76.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        placard(quoted(c.text));
        CBillboard* board = openBoard();
        // openBoard() has run one frame, which sends the request; the answer must not count as
        // loaded yet.
        EXPECT_FALSE(board->isLoaded());
        ASSERT_TRUE(runUntil([&] { return board->isLoaded(); }));
        EXPECT_EQ(board->getTextHeight(), c.height);
        engine::LabelTTF* label = board->getTextLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getParent(), board->getMask());
        EXPECT_EQ(label->getFontName(), "Arial-BoldMT");
        EXPECT_EQ(label->getFontSize(), 20.0f);
        EXPECT_EQ(label->getDimensions(), engine::Size(600, c.height));
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
        // With the anchor at the top left, the position is the text's upper edge: it stays at 470
        // whatever the height, and longer texts grow downwards.
        EXPECT_EQ(label->getAnchorPoint(), Point(0, 1));
        EXPECT_EQ(label->getPosition(), Point(185, 470));

        board->closeLayer(nullptr);
        EXPECT_EQ(board->getParent(), nullptr);
    }
    const auto sentTargets = sent();
    ASSERT_FALSE(sentTargets.empty());
    EXPECT_EQ(sentTargets[0], "/placard.txt");
}

TEST_F(BillboardTest, FailedRequestShowsTheProductTitleAndTheBoardStillCloses) {
    // These are bare JSON values for placard(): no answer at all, then two HTTP error statuses.
    const char* failures[] = {R"({"no_answer": true})", "404", "502"};
    for (const char* failure : failures) {
        SCOPED_TRACE(failure);
        placard(failure);
        CBillboard* board = openBoard();
        // Before the reply the buttons do nothing.
        board->closeLayer(nullptr);
        EXPECT_TRUE(onScene(board));

        ASSERT_TRUE(runUntil([&] { return board->isLoaded(); }));
        ASSERT_NE(board->getTextLabel(), nullptr);
        EXPECT_EQ(board->getTextLabel()->getString(), "琥珀潮");
        // The fallback has a fixed box of 600 by 100. The text height stays 0 because it is worked
        // out only for a notice that arrived.
        EXPECT_EQ(board->getTextLabel()->getDimensions(), engine::Size(600, 100));
        EXPECT_EQ(board->getTextLabel()->getPosition(), Point(185, 470));
        EXPECT_EQ(board->getTextHeight(), 0.0f);

        board->closeLayer(nullptr);
        EXPECT_FALSE(onScene(board));
    }
}

TEST_F(BillboardTest, DraggingKeepsTheTextBetweenItsStartAndItsBottomAt140) {
    // The top edge may move between 470 and 140 plus the text height. For 608 points the upper
    // limit is 748, so a drag of 1000 stops there, one of 100 ends at 570 and one downwards stays
    // at 470.
    const struct {
        const char* name;
        std::string text;
        float dy;
        float top;
    } cases[] = {
        // 15 line breaks: ceil(15 / 84 + 15) = 16 lines, 608 points.
        {"long text up", std::string(15, '\n'), 1000.0f, 748.0f},
        {"long text up a little", std::string(15, '\n'), 100.0f, 570.0f},
        {"long text down", std::string(15, '\n'), -300.0f, 470.0f},
        // 76 points: the bottom bound, 216, is below the start and wins.
        {"short text", std::string(168, 'a'), 10.0f, 216.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        placard(quoted(c.text));
        CBillboard* board = openBoard();
        ASSERT_TRUE(runUntil([&] { return board->isLoaded(); }));
        drag(c.dy);
        EXPECT_FLOAT_EQ(board->getTextLabel()->getPositionY(), c.top);
    }
}

TEST_F(BillboardTest, TextIsDrawnOnlyInsideTheBandForEveryWindowHeight) {
    // The band is 150 to 480 in design points, and its pixels scale with height / 640: at 768 the
    // factor is 1.2, giving 180 and 396.
    const struct {
        float width;
        float height;
        Rect pixels;
    } frames[] = {
        {960, 640, Rect(0, 150, 960, 330)},
        {480, 320, Rect(0, 75, 480, 165)},
        {1152, 768, Rect(0, 180, 1152, 396)},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.height);
        engine::Director* director = engine::Director::getInstance();
        director->reset();
        // The size is set before the board opens, since the mask's clip rectangle is expected in
        // pixels of this window.
        director->setFrameSize(engine::Size(f.width, f.height));
        CBillboard* board = openBoard();
        EXPECT_EQ(board->getMask()->getClipRect(), f.pixels);
        ScissorProbe* probe = ScissorProbe::create();
        board->getMask()->addChild(probe);
        frame();
        // Without a visit the probe would still hold its initial values, and the checks below
        // would say nothing about drawing.
        ASSERT_GT(probe->visits, 0);
        EXPECT_TRUE(probe->enabled);
        EXPECT_NEAR(probe->band.origin.x, 0.0f, 0.01f);
        EXPECT_NEAR(probe->band.origin.y, 150.0f, 0.01f);
        EXPECT_NEAR(probe->band.size.width, 960.0f, 0.01f);
        EXPECT_NEAR(probe->band.size.height, 330.0f, 0.01f);
        // The scissor must be off again after the frame, or whatever is drawn later would be
        // clipped to the band too.
        EXPECT_FALSE(engine::Scissor::isEnabled());
    }
}

TEST_F(BillboardTest, BoardOverTheTitleTakesEveryTouchUntilClosed) {
    testsupport::RecordingJavaBridge bridge;
    // Declared after the bridge, so it is destroyed first and the bridge outlives its
    // installation.
    testsupport::RecordingJavaBridge::Installed installed(&bridge);
    GameHomeLayer* title = openTitle();
    ASSERT_NE(title, nullptr);
    CBillboard* board = title->getBillboard();
    EXPECT_EQ(board->getBackground()->getScale(), 2.0f);
    const Point start = title->getStartButton()->convertToWorldSpaceAR(Point(0, 0));
    // What a press on the start button leads to depends on the build flags: a spinner, a logInGame
    // call over the bridge, or the login layer.
    auto started = [&] {
        if (g_bPPVersion) return title->getSpinner()->isVisible();
        if (g_b360Version) return bridge.count("logInGame") > 0;
        return title->getLoginLayer() != nullptr;
    };
    // Counts the plays of one menu sound, so a tap that reached a button shows up even if nothing
    // else changed.
    auto menuSounds = [&] {
        size_t n = 0;
        for (const auto& call : audio()->getCallLog())
            n += call.kind == engine::AudioEngine::CallKind::PlayEffect && call.file == "MEU10004.mp3";
        return n;
    };

    engine::Director::getInstance()->injectTapAt(start);
    EXPECT_FALSE(started());
    EXPECT_EQ(menuSounds(), 0u);

    // The board's own OK button still works.
    engine::Director::getInstance()->injectTapAt(Point(480, 90));
    EXPECT_EQ(menuSounds(), 1u);
    frame();
    EXPECT_EQ(board->getParent(), nullptr);

    // The same point as the first tap, so the only difference is that the board is gone.
    engine::Director::getInstance()->injectTapAt(start);
    EXPECT_TRUE(started());
}

}  // namespace
