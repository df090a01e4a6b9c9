/*
 * Drives a text field with a visible cursor through taps and through the shared input dispatcher.
 * A tap on the field attaches it to the dispatcher, which then hands it inserted text and
 * deletions; a tap elsewhere, or leaving the scene, detaches it. The tests look at both ends:
 * which delegate is attached, and what the field stores and draws.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Layer.h"
#include "engine/ui/IMEDispatcher.h"
#include "game/ui/widgets/DTCursorTextField.h"
#include "tests/game/ui/UiFixture.h"

using engine::Point;

namespace {

class CursorTextFieldTest : public uitest::UiFixture {
protected:
    // The dispatcher is shared by all tests, so it is reset on both sides to keep an attached
    // field from leaking into the next one.
    void SetUp() override {
        uitest::UiFixture::SetUp();
        engine::IMEDispatcher::getInstance()->reset();
        m_field = DTCursorTextField::textFieldWithPlaceHolder("请输入账号", "Arial-BoldMT", 24);
        ASSERT_NE(m_field, nullptr);
        // With the anchor in the lower left corner the field starts exactly at (400, 300), which
        // puts inside() 10 points in from both edges.
        m_field->setAnchorPoint(Point(0, 0));
        m_field->setPosition(Point(400, 300));
        scene()->addChild(m_field);
    }
    void TearDown() override {
        engine::IMEDispatcher::getInstance()->reset();
        uitest::UiFixture::TearDown();
    }
    static engine::IMEDispatcher* ime() { return engine::IMEDispatcher::getInstance(); }
    Point inside() const { return Point(410, 310); }

    DTCursorTextField* m_field = nullptr;
};

TEST_F(CursorTextFieldTest, TapInsideOpensTheKeyboardElsewhereClosesIt) {
    engine::Sprite* cursor = m_field->getCursor();
    ASSERT_NE(cursor, nullptr);
    EXPECT_FALSE(cursor->isVisible());
    EXPECT_EQ(cursor->getContentSize(), engine::Size(4, 24));
    // The negative anchor lifts the cursor above its position by 0.4 * 24 = 9.6 points.
    EXPECT_EQ(cursor->getAnchorPoint(), Point(0.0f, -0.4f));

    tapAt(inside().x, inside().y);
    EXPECT_EQ(ime()->getAttachedDelegate(), m_field);
    EXPECT_TRUE(cursor->isVisible());
    frame();
    run(0.25);
    // Opacity runs up to 255: nearly gone after a quarter of a second and nearly full again after
    // another.
    EXPECT_LT(cursor->getOpacity(), 40);  // blinking
    run(0.25);
    EXPECT_GT(cursor->getOpacity(), 215);

    // A drag that ends far away is no tap.
    engine::Director* director = engine::Director::getInstance();
    const Point from = director->convertToWindowPixels(Point(100, 100));
    const Point to = director->convertToWindowPixels(Point(100, 140));
    // Both ends lie outside the field, so if this 40 point drag counted as a tap, the keyboard
    // would close.
    director->injectTouchBegin(0, from.x, from.y);
    director->injectTouchEnd(0, to.x, to.y);
    EXPECT_EQ(ime()->getAttachedDelegate(), m_field);

    tapAt(100, 100);
    EXPECT_FALSE(ime()->hasAttachedDelegate());
    EXPECT_FALSE(cursor->isVisible());
}

TEST_F(CursorTextFieldTest, TouchStillReachesWhatIsBelow) {
    // A swallowing layer below the field's priority still gets the tap.
    struct Below : engine::Layer {
        int touches = 0;
        // Counts the touch and claims it, as the incremented count is above zero.
        bool ccTouchBegan(engine::Touch*) override { return ++touches > 0; }
    };
    Below* below = new Below();
    below->init();
    below->autorelease();
    below->setTouchMode(engine::Layer::TouchMode::OneByOne);
    below->setTouchEnabled(true);
    scene()->addChild(below);
    tapAt(inside().x, inside().y);
    EXPECT_EQ(below->touches, 1);
    EXPECT_EQ(ime()->getAttachedDelegate(), m_field);
}

TEST_F(CursorTextFieldTest, KeepsToItsByteLimitAndMovesTheCursor) {
    // The limit counts bytes and refuses an insert as a whole. "abcd" uses 4, the 3-byte character
    // would make 7 and is dropped, "ef" fills up to 6, and "g" no longer fits.
    m_field->setLimitNum(6);
    m_field->openIME();
    const float start = m_field->getCursor()->getPositionX();
    ime()->dispatchInsertText("abcd");
    EXPECT_EQ(m_field->getString(), "abcd");
    EXPECT_GT(m_field->getCursor()->getPositionX(), start);
    ime()->dispatchInsertText("主");  // 3 bytes: over the limit
    EXPECT_EQ(m_field->getString(), "abcd");
    ime()->dispatchInsertText("ef");
    ime()->dispatchInsertText("g");
    EXPECT_EQ(m_field->getString(), "abcdef");
    ime()->dispatchDeleteBackward();
    EXPECT_EQ(m_field->getString(), "abcde");

    DTCursorTextField* plain = DTCursorTextField::textFieldWithPlaceHolder("", "Arial-BoldMT", 20);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getLimitNum(), 30);
}

TEST_F(CursorTextFieldTest, PasswordShowsOneStarPerByte) {
    m_field->openIME();
    ime()->dispatchInsertText("ab主");
    m_field->setIsPsw(true);
    EXPECT_EQ(m_field->getString(), "ab主");
    // The qualified call reads the text being drawn, while the field's own getString keeps
    // returning the real one. Two letters and a 3-byte character make five stars.
    EXPECT_EQ(m_field->engine::LabelTTF::getString(), "*****");
    ime()->dispatchInsertText("c");
    EXPECT_EQ(m_field->engine::LabelTTF::getString(), "******");
    m_field->setIsPsw(false);
    EXPECT_EQ(m_field->engine::LabelTTF::getString(), "ab主c");
}

TEST_F(CursorTextFieldTest, LeavingTheScreenClosesTheKeyboard) {
    m_field->openIME();
    ASSERT_TRUE(ime()->hasAttachedDelegate());
    m_field->removeFromParent();
    EXPECT_FALSE(ime()->hasAttachedDelegate());
    // inside() is a fixed point and does not read the field, so the tap can be repeated after the
    // removal.
    tapAt(inside().x, inside().y);
    EXPECT_FALSE(ime()->hasAttachedDelegate());
}

}  // namespace
