/*
 * Checks how an edit box gains and loses the keyboard focus, takes typed text, limits its length
 * and hides passwords. Taps from the fixture give a box the focus, or a test attaches it directly;
 * text then goes to the IME dispatcher, which passes it to the attached box. A shared listener
 * writes down what the boxes report, so a test can compare the whole order of events. Boxes join
 * one scene, created with the first of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/IMEDispatcher.h"
#include "tests/engine/ui/UiTestFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::EditBox;
using engine::IMEDispatcher;
using engine::Point;
using engine::Size;

// Turns each callback into one line such as "#1 changed lord", with the box's tag in front. Boxes
// share the one list, so the order of events between two boxes can be checked as well.
class Listener : public engine::EditBoxDelegate {
public:
    std::vector<std::string> events;
    void editBoxEditingDidBegin(EditBox* box) override { events.push_back(name(box) + " began"); }
    void editBoxEditingDidEnd(EditBox* box) override { events.push_back(name(box) + " ended"); }
    void editBoxTextChanged(EditBox* box, const std::string& text) override {
        events.push_back(name(box) + " changed " + text);
    }
    void editBoxReturn(EditBox* box) override { events.push_back(name(box) + " return"); }

private:
    static std::string name(EditBox* box) { return "#" + std::to_string(box->getTag()); }
};

// Every description of the subtree, as the host's tree dump prints them.
std::string dumpTree(const engine::Node* node) {
    std::string dump = node->getClassName() + " " + node->describeExtra() + "\n";
    // A label's text is added on its own line, so text that a child label displays is found even
    // if its description leaves it out.
    if (auto* label = dynamic_cast<const engine::LabelTTF*>(node)) dump += label->getString() + "\n";
    for (const engine::Node* child : node->getChildren()) dump += dumpTree(child);
    return dump;
}

class EditBoxTest : public uitest::UiTestFixture {
protected:
    // A login-style box: 300 x 40 on "canClick.png", at most 20 characters.
    EditBox* addBox(int tag, const Point& at) {
        // The first box creates the scene and later ones join it; a second scene would take the
        // first box off the screen.
        if (!scene) scene = runEmptyScene();
        EditBox* box = EditBox::create(Size(300, 40), engine::Scale9Sprite::create("canClick.png"));
        box->setTag(tag);
        box->setFont("Arial-BoldMT", 24);
        box->setFontColor(engine::Color3B::white());
        box->setPlaceholderFontColor(engine::Color3B::white());
        box->setMaxLength(20);
        box->setPosition(at);
        box->setDelegate(&listener);
        scene->addChild(box, 256);
        return box;
    }

    // Text goes to whichever box has the focus, not to a box the test names. The result is dropped
    // here; a test that needs it calls the dispatcher itself.
    static void type(const std::string& text) { IMEDispatcher::getInstance()->dispatchInsertText(text); }

    engine::Scene* scene = nullptr;
    Listener listener;
};

TEST_F(EditBoxTest, ATapFocusesTheBoxAndTypedTextArrives) {
    EditBox* account = addBox(1, Point(550, 394));
    EditBox* password = addBox(2, Point(550, 329));
    EXPECT_EQ(account->getBackground()->boundingBox(), engine::Rect(0, 0, 300, 40));
    // With no box attached the dispatcher returns false and the text is lost; it isn't kept for
    // the box that gets the focus next.
    EXPECT_FALSE(IMEDispatcher::getInstance()->dispatchInsertText("lost")) << "no box has the focus";

    tap(Point(420, 400));  // inside the account box (400..700 x 374..414)
    EXPECT_TRUE(account->isEditing());
    EXPECT_EQ(IMEDispatcher::getInstance()->getAttachedDelegate(), account);
    type("lord");
    type("01");
    EXPECT_EQ(account->getText(), "lord01");

    // The other box takes the focus over; the first one's editing ends.
    tap(Point(690, 320));
    EXPECT_TRUE(password->isEditing());
    EXPECT_FALSE(account->isEditing());
    type("pw");
    EXPECT_EQ(password->getText(), "pw");
    EXPECT_EQ(account->getText(), "lord01");

    // A tap beside the boxes, on a hidden box or a disabled one opens nothing new.
    account->setVisible(false);
    tap(Point(420, 400));
    tap(Point(100, 100));
    EXPECT_TRUE(password->isEditing());
    // Disabling the box that is being edited ends its editing at once, and the tap that follows
    // can't open it again.
    password->setEnabled(false);
    EXPECT_FALSE(IMEDispatcher::getInstance()->hasAttachedDelegate());
    tap(Point(690, 320));
    EXPECT_FALSE(password->isEditing());

    // "#1 ended" must come before "#2 began", so two boxes are never in editing together. The taps
    // on the hidden box, the empty spot and the disabled box leave no event.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"#1 began", "#1 changed lord", "#1 changed lord01", "#1 ended",
                                                         "#2 began", "#2 changed pw", "#2 ended"}));
}

TEST_F(EditBoxTest, ReturnKeyAndLeavingTheSceneEndTheEditing) {
    EditBox* box = addBox(1, Point(480, 320));
    box->setInputMode(EditBox::InputMode::SingleLine);
    box->setReturnType(EditBox::KeyboardReturnType::Done);
    ASSERT_TRUE(box->attachWithIME());
    type("ab\ncd");  // the line break is the return key; the rest is lost
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_FALSE(box->isEditing());
    // The listener hears of the end of editing before the return. The line break is not part of
    // the reported text.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"#1 began", "#1 changed ab", "#1 ended", "#1 return"}));

    // A multi-line box keeps line breaks as text.
    box->setInputMode(EditBox::InputMode::Any);
    box->attachWithIME();
    type("\nx");
    EXPECT_EQ(box->getText(), "ab\nx");
    EXPECT_TRUE(box->isEditing());

    // Cleared so that the last check sees only what the removal causes: one "ended" and no
    // "return", since no return key was pressed.
    listener.events.clear();
    box->removeFromParent();
    EXPECT_FALSE(IMEDispatcher::getInstance()->hasAttachedDelegate());
    EXPECT_EQ(listener.events, std::vector<std::string>{"#1 ended"});
}

TEST_F(EditBoxTest, MaximumLengthCountsCharactersNotBytes) {
    EditBox* box = addBox(1, Point(480, 320));
    box->attachWithIME();
    // The steps build on each other in one box: 2 characters, then 2 + 16 = 18, then room for only
    // 2 of the next 3, then none. Counted in bytes, the limit of 20 would already cut the second
    // step.
    const struct {
        const char* typed;
        const char* text;
    } steps[] = {
        {"主公", "主公"},                              // 2 characters, 6 bytes
        {"abcdefghijklmnop", "主公abcdefghijklmnop"},  // 18
        {"琥珀潮", "主公abcdefghijklmnop琥珀"},        // stops at 20, between characters
        {"x", "主公abcdefghijklmnop琥珀"},             // full
    };
    for (const auto& step : steps) {
        type(step.typed);
        EXPECT_EQ(box->getText(), step.text) << step.typed;
    }
    // Backspace takes a whole character; then one more fits again.
    IMEDispatcher::getInstance()->dispatchDeleteBackward();
    EXPECT_EQ(box->getText(), "主公abcdefghijklmnop琥");
    // The backspace left 19 characters, so the first of these two fits and the second is dropped.
    type("潮汐");
    EXPECT_EQ(box->getText(), "主公abcdefghijklmnop琥潮");

    // 21 characters typed at once: the box keeps 20.
    box->setText("");
    type("一二三四五六七八九十一二三四五六七八九十廿");
    EXPECT_EQ(box->getText(), "一二三四五六七八九十一二三四五六七八九十");
}

TEST_F(EditBoxTest, PasswordTextIsNeverShownDescribedOrLogged) {
    // Capturing starts before the box exists, so what is logged while it is created and set up is
    // searched too.
    testsupport::LogCapture capture;
    EditBox* box = addBox(1, Point(480, 320));
    box->setPlaceHolder("Password:");
    box->setInputFlag(EditBox::InputFlag::Password);
    box->setInputMode(EditBox::InputMode::SingleLine);
    // The placeholder is readable even with the password flag set, because only entered text is
    // masked.
    EXPECT_EQ(box->describeExtra(), "placeholder=\"Password:\"");

    tap(Point(480, 320));
    type("s3cr");
    type("et宝");
    IMEDispatcher::getInstance()->dispatchDeleteBackward();
    type("宝!");
    EXPECT_EQ(box->getText(), "s3cret宝!");
    // One star for each character, not for each byte: "s3cret宝!" has 8 characters but 10 bytes in
    // UTF-8.
    EXPECT_EQ(box->getDisplayedText(), "********");
    EXPECT_EQ(box->describeExtra(), "text=\"********\"");

    const std::string dump = dumpTree(scene);
    EXPECT_NE(dump.find("********"), std::string::npos) << dump;
    // Searches for pieces of the password, because a log line for one insertion would hold only a
    // part of it. "cret" spans two insertions and so finds the joined text, while "s3c" and "宝"
    // also find a single one.
    for (const char* secret : {"s3c", "cret", "宝"}) {
        EXPECT_EQ(dump.find(secret), std::string::npos) << dump;
        for (const std::string& line : capture.lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    // A text set by the game is hidden the same way; turning the flag off shows it.
    box->setText("pw");
    EXPECT_EQ(dumpTree(box).find("pw"), std::string::npos);
    box->setInputFlag(EditBox::InputFlag::None);
    EXPECT_EQ(box->describeExtra(), "text=\"pw\"");
}

}  // namespace
