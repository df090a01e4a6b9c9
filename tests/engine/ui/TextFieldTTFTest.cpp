/*
 * Drives a text field the way an input method does: text and backspaces go to the shared
 * IMEDispatcher, which hands them to the attached delegate, and the field asks its own delegate
 * before it changes. Recording delegates keep a list of events, so one comparison shows both the
 * outcome and the order. The last test leaves the field out and checks the dispatcher's attachment
 * rules with two bare delegates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/IMEDelegate.h"
#include "engine/ui/IMEDispatcher.h"
#include "engine/ui/TextFieldDelegate.h"
#include "engine/ui/TextFieldTTF.h"
#include "tests/engine/ui/UiTestFixture.h"

namespace {

using engine::IMEDispatcher;
using engine::TextFieldTTF;

// Returning true from a call-back refuses the step, false lets it happen. Both are logged,
// refusals with a suffix.
class FieldListener : public engine::TextFieldDelegate {
public:
    std::vector<std::string> events;
    bool refuseAttach = false;
    bool refuseDetach = false;
    std::string refuseInsert;  // refuse this text
    bool refuseDelete = false;

    bool onTextFieldAttachWithIME(TextFieldTTF*) override { return note("attach", refuseAttach); }
    bool onTextFieldDetachWithIME(TextFieldTTF*) override { return note("detach", refuseDetach); }
    bool onTextFieldInsertText(TextFieldTTF*, const std::string& text) override {
        return note("insert " + text, text == refuseInsert);
    }
    bool onTextFieldDeleteBackward(TextFieldTTF*, const std::string& deleted) override {
        return note("delete " + deleted, refuseDelete);
    }

private:
    bool note(const std::string& event, bool refuse) {
        events.push_back(event + (refuse ? " refused" : ""));
        return refuse;
    }
};

class TextFieldTTFTest : public uitest::UiTestFixture {
protected:
    TextFieldTTF* makeField() {
        TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("点击输入", "Arial", 20);
        field->setDelegate(&listener);
        return field;
    }
    FieldListener listener;
};

TEST_F(TextFieldTTFTest, AttachInsertDeleteAndDetachThroughTheDispatcher) {
    TextFieldTTF* field = makeField();
    EXPECT_TRUE(field->isShowingPlaceHolder());
    EXPECT_EQ(field->describeExtra(), "placeholder=\"点击输入\"");

    listener.refuseAttach = true;
    EXPECT_FALSE(field->attachWithIME());
    listener.refuseAttach = false;
    // The rest of the test needs the field attached, so a failure stops here.
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_TRUE(IMEDispatcher::getInstance()->isKeyboardShown());

    IMEDispatcher* ime = IMEDispatcher::getInstance();
    ime->dispatchInsertText("将军");
    listener.refuseInsert = "x";
    ime->dispatchInsertText("x");
    // The refused x never got in, so this removes 军 as one character although it takes three
    // bytes. The refused second delete keeps 将, and ok then makes it three characters in five
    // bytes.
    ime->dispatchDeleteBackward();
    listener.refuseDelete = true;
    ime->dispatchDeleteBackward();
    listener.refuseDelete = false;
    ime->dispatchInsertText("ok");
    EXPECT_EQ(field->getString(), "将ok");
    EXPECT_EQ(field->getCharCount(), 3u);
    EXPECT_EQ(field->describeExtra(), "text=\"将ok\"");
    EXPECT_EQ(ime->getContentText(), "将ok");

    // The enter key closes the input method unless the delegate refuses it.
    listener.refuseInsert = "\n";
    ime->dispatchInsertText("\n");
    EXPECT_TRUE(field->isAttachedWithIME());
    listener.refuseInsert.clear();
    listener.refuseDetach = true;
    EXPECT_FALSE(field->detachWithIME());
    listener.refuseDetach = false;
    // The insert is split at the newline: the ! goes in as its own event, the newline closes the
    // input method, and the ? after it is dropped.
    ime->dispatchInsertText("!\n?");
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(field->getString(), "将ok!");

    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"attach refused", "attach", "insert 将军", "insert x refused", "delete 军",
                                        "delete 将 refused", "insert ok", "insert \n refused", "detach refused",
                                        "insert !", "insert \n", "detach"}));
}

TEST_F(TextFieldTTFTest, SecureEntryShowsOneStarPerCharacter) {
    TextFieldTTF* field = makeField();
    field->setSecureTextEntry(true);
    field->setString("密码12");
    EXPECT_EQ(field->describeExtra(), "text=\"****\"");
    // The cast selects LabelTTF's own getString, which gives the drawn text, while the same call
    // on the field gives the real one. This depends on getString not being virtual.
    EXPECT_EQ(static_cast<engine::LabelTTF*>(field)->getString(), "****");
    EXPECT_EQ(field->getString(), "密码12");
    field->setString("");
    // The placeholder is shown as it is, not masked.
    EXPECT_EQ(static_cast<engine::LabelTTF*>(field)->getString(), "点击输入");
}

// A bare delegate, to pin the dispatcher's own rules.
class Plain : public engine::IMEDelegate {
public:
    // Not owned. Both delegates write to one list, so it must outlive them; the test declares it
    // first.
    std::vector<std::string>* log;
    std::string name;
    bool keep = false;  // refuses to let go
    Plain(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
    bool canDetachWithIME() override { return !keep; }
    void didAttachWithIME() override { log->push_back(name + " attached"); }
    void didDetachWithIME() override { log->push_back(name + " detached"); }
    void insertText(const std::string& text) override { log->push_back(name + " got " + text); }
    void deleteBackward() override { log->push_back(name + " backspace"); }
    std::string getContentText() const override { return name; }
};

TEST_F(TextFieldTTFTest, OneDelegateAtATime) {
    std::vector<std::string> log;
    IMEDispatcher* ime = IMEDispatcher::getInstance();
    Plain a(&log, "a");
    {
        // Lives in an inner scope so that it is destroyed while still attached.
        Plain b(&log, "b");
        EXPECT_TRUE(a.attachWithIME());
        // Succeeds without a second call-back: the log holds a single "a attached".
        EXPECT_TRUE(a.attachWithIME()) << "already attached";
        a.keep = true;
        EXPECT_FALSE(b.attachWithIME()) << "a does not let go";
        a.keep = false;
        // Attaching b makes a let go first, hence "a detached" before "b attached" in the log.
        EXPECT_TRUE(b.attachWithIME());
        ime->dispatchInsertText("hi");
        ime->dispatchDeleteBackward();
        EXPECT_FALSE(a.detachWithIME()) << "not attached";
    }
    // b went away while attached: the dispatcher forgot it without call-backs.
    EXPECT_FALSE(ime->hasAttachedDelegate());
    EXPECT_FALSE(ime->dispatchInsertText("lost"));
    EXPECT_EQ(ime->getContentText(), "");
    EXPECT_EQ(log, (std::vector<std::string>{"a attached", "a detached", "b attached", "b got hi", "b backspace"}));
}

}  // namespace
