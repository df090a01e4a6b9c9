#pragma once

#include <string>

#include "engine/director/TargetedTouchDelegate.h"
#include "engine/ui/TextFieldDelegate.h"
#include "engine/ui/TextFieldTTF.h"

namespace engine {
class Sprite;
class Touch;
}  // namespace engine

// Text field with a blinking cursor, a byte limit and a password look. A tap
// on it opens the keyboard, a tap elsewhere closes it; the touch is not
// swallowed.
class DTCursorTextField : public engine::TextFieldTTF,
                          public engine::TextFieldDelegate,
                          public engine::TargetedTouchDelegate {
public:
    static constexpr int kDefaultLimit = 30;
    // A touch that moves farther than this is a drag, not a tap.
    static constexpr float kTapSlop = 20.0f;

    static DTCursorTextField* textFieldWithPlaceHolder(const char* placeholder, const char* fontName, float fontSize);

    std::string getClassName() const override { return "DTCursorTextField"; }

    void onEnter() override;
    void onExit() override;

    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;

    // Opens or closes the keyboard for this field.
    void openIME();
    void closeIME();

    // At most this many bytes of text.
    void setLimitNum(int limit) { m_limitNum = limit; }
    int getLimitNum() const { return m_limitNum; }
    // Shows one "*" per byte of text.
    void setIsPsw(bool psw);
    bool getIsPsw() const { return m_bPsw; }

    engine::Sprite* getCursor() const { return m_pCursorSprite; }

    // --- input method
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void didAttachWithIME() override;
    void didDetachWithIME() override;
    bool onTextFieldInsertText(engine::TextFieldTTF* sender, const std::string& text) override;

protected:
    DTCursorTextField() = default;
    bool initCursor();
    std::string textForDisplay() const override;

private:
    bool isInTextField(engine::Touch* touch) const;
    // Cursor at the end of the shown text.
    void placeCursor();

    engine::Sprite* m_pCursorSprite = nullptr;
    engine::Point m_beginPos;
    int m_limitNum = kDefaultLimit;
    bool m_bPsw = false;
};
