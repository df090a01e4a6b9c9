/*
 * Checks the sizes, text and descriptions of text labels, atlas labels and nine-slice sprites
 * against pictures in the nodes fixture folder. The fixture points the shared file lookup at that
 * folder and empties the texture cache before a test, then puts the lookup back afterwards. The
 * expected text sizes follow simple metrics: a Chinese character is as wide as the font size, a
 * Latin letter, digit or space half of that, and a line is 1.2 times the font size high.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/nodes/LabelAtlas.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "tests/support/EngineTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace engine;

class LabelTest : public testsupport::EngineTestFixture {
protected:
    // The old root and search paths must be read before they are overwritten, or TearDown would
    // restore the fixture values. The tests that expect nullptr for a missing picture run under
    // the Strict policy set here.
    void SetUp() override {
        EngineTestFixture::SetUp();
        m_root = FileUtils::getInstance()->getResourceRoot();
        m_paths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setResourceRoot(AT_FIXTURES_DIR "/nodes");
        FileUtils::getInstance()->setSearchPaths({});
        TextureCache::getInstance()->removeAllTextures();
        TextureCache::getInstance()->setMissingPolicy(TextureCache::MissingPolicy::Strict);
    }
    // The caches are singletons that outlive the test, so textures and frames are dropped here to
    // keep canClick.png and the fixture pictures out of later tests.
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        FileUtils::getInstance()->setResourceRoot(m_root);
        FileUtils::getInstance()->setSearchPaths(m_paths);
        EngineTestFixture::TearDown();
    }

private:
    std::string m_root;
    std::vector<std::string> m_paths;
};

// A box with both sides set wins over the text, even when the text is empty or too long. Without a
// box the widest line counts: the mixed row has four Chinese characters at 20 and five others at
// 10, so 130 by 24. With a width of 100 and no height, ten letters fit on a line and the text
// wraps to three lines, 3 * 24 = 72.
TEST_F(LabelTest, ContentSizeTable) {
    struct Case {
        const char* name;
        const char* text;
        float fontSize;
        Size dimensions;
        Size expected;
    };
    const Case cases[] = {
        {"box given", "", 20, Size(360, 82), Size(360, 82)},
        {"box given, long text", "a very long message that would not fit in the box at all", 20, Size(100, 30),
         Size(100, 30)},
        {"no box", "Name:", 20, Size(), Size(50, 24)},
        {"no box, digits", "1234", 34, Size(), Size(68, 40.8f)},
        {"chinese", "主公", 30, Size(), Size(60, 36)},
        {"mixed", "网络异常: 200", 20, Size(), Size(4 * 20 + 5 * 10, 24)},
        {"multi-line", "第一行\n第二行更长", 20, Size(), Size(100, 48)},
        {"width only wraps", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 20, Size(100, 0), Size(100, 72)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelTTF* label = LabelTTF::create(c.text, "Arial-BoldMT", c.fontSize, c.dimensions, TextHAlignment::LEFT);
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->getContentSize().width, c.expected.width, 1e-4f);
        EXPECT_NEAR(label->getContentSize().height, c.expected.height, 1e-4f);
    }
}

TEST_F(LabelTest, TextFontBoxAndAlignmentAreKept) {
    LabelTTF* label =
        LabelTTF::create("", "Arial-BoldMT", 20, Size(360, 82), TextHAlignment::LEFT, TextVAlignment::TOP);
    label->setColor(Color3B(10, 250, 10));
    EXPECT_EQ(label->getFontName(), "Arial-BoldMT");
    EXPECT_EQ(label->getFontSize(), 20.0f);
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::LEFT);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::TOP);
    EXPECT_EQ(label->getColor(), Color3B(10, 250, 10));

    label->setString("输入框为空\n第二行");
    EXPECT_EQ(label->getString(), "输入框为空\n第二行");
    EXPECT_EQ(label->getLineCount(), 2u);
    EXPECT_EQ(label->getContentSize(), Size(360, 82));  // the box stays
    EXPECT_EQ(label->getClassName(), "LabelTTF");
    // The description escapes the line break as a backslash and an n, so it stays on one line.
    EXPECT_EQ(label->describeExtra(), "text=\"输入框为空\\n第二行\"");

    // An empty size removes the box and the label measures its text again: the first line has five
    // characters, 5 * 20 = 100, and two lines make 48. Halving the font then halves the width to
    // 50.
    label->setDimensions(Size());
    EXPECT_FLOAT_EQ(label->getContentSize().width, 100.0f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 48.0f);
    label->setFontSize(10);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 50.0f);

    LabelTTF* plain = LabelTTF::create("%d", "Arial-BoldMT", 28);
    EXPECT_EQ(plain->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(plain->getAnchorPoint(), Point(0.5f, 0.5f));
}

TEST_F(LabelTest, AtlasLabelIsOneCellPerCharacter) {
    // The width is the character count times the cell width, 3 * 18 = 54. An empty string gives
    // width 0 but keeps the cell height.
    LabelAtlas* digits = LabelAtlas::create("123", "digits.png", 18, 18, '0');
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->getContentSize(), Size(54, 18));
    digits->setString("");
    EXPECT_EQ(digits->getContentSize(), Size(0, 18));
    digits->setString("90210");
    EXPECT_EQ(digits->getContentSize(), Size(90, 18));
    EXPECT_EQ(digits->getString(), "90210");
    EXPECT_EQ(digits->describeExtra(), "text=\"90210\" map=digits.png");
    EXPECT_EQ(digits->getClassName(), "LabelAtlas");
    // The 180x18 map holds ten cells, '0' to '9'.
    EXPECT_EQ(digits->cellOf('0'), 0);
    EXPECT_EQ(digits->cellOf('9'), 9);
    // The colon follows '9' in ASCII, so it would be cell 10, one past the end; the space lies
    // before '0'. Both give -1.
    EXPECT_EQ(digits->cellOf(':'), -1);
    EXPECT_EQ(digits->cellOf(' '), -1);

    EXPECT_EQ(LabelAtlas::create("1", "no_such_map.png", 18, 18, '0'), nullptr);
}

TEST_F(LabelTest, NineSliceKeepsInsetsAndStretchedSize) {
    Scale9Sprite* box = Scale9Sprite::create("panel.png");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getOriginalSize(), Size(60, 60));
    EXPECT_EQ(box->getContentSize(), Size(60, 60));
    EXPECT_EQ(box->getCenterRect(), Rect(20, 20, 20, 20));  // no insets: the middle third

    box->setPreferredSize(Size(300, 40));
    EXPECT_EQ(box->getContentSize(), Size(300, 40));
    EXPECT_EQ(box->getPreferredSize(), Size(300, 40));
    EXPECT_EQ(box->getOriginalSize(), Size(60, 60));
    EXPECT_EQ(box->describeExtra(), "texture=panel.png 300x40");

    // The second rectangle is the stretched centre, and the insets are what remains around it:
    // right 60 - 10 - 40 = 10, top 60 - 12 - 30 = 18. Its y counts from the bottom edge.
    Scale9Sprite* capped = Scale9Sprite::create("panel.png", Rect(0, 0, 60, 60), Rect(10, 12, 40, 30));
    ASSERT_NE(capped, nullptr);
    EXPECT_EQ(capped->getInsetLeft(), 10.0f);
    EXPECT_EQ(capped->getInsetRight(), 10.0f);
    EXPECT_EQ(capped->getInsetBottom(), 12.0f);
    EXPECT_EQ(capped->getInsetTop(), 18.0f);

    // The frame covers a 30x30 part of the 60x60 panel, so the original size below must come from
    // the frame and not from the texture.
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::create(TextureCache::getInstance()->addImage("panel.png"), Rect(0, 0, 30, 30)), "canClick.png");
    Scale9Sprite* framed = Scale9Sprite::createWithSpriteFrameName("canClick.png");
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getOriginalSize(), Size(30, 30));
    EXPECT_EQ(framed->describeExtra(), "frame=canClick.png 30x30");

    testsupport::LogCapture log;
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    EXPECT_TRUE(log.contains("Scale9Sprite: no sprite frame named missing.png"));
    EXPECT_EQ(Scale9Sprite::create("missing.png"), nullptr);
}

}  // namespace
